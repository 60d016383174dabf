// The one start-file rule of both programs: where a file's first line ends, and
// which files are converted from UTF-8 before it is cut.
#include "engine/start_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "scenario/scene_table.h"

namespace {

// 早朝の時間帯に起動, the name of the built-in scene 2, in both encodings.
const std::string kMorningUtf8 =
    "\xE6\x97\xA9\xE6\x9C\x9D\xE3\x81\xAE\xE6\x99\x82\xE9\x96\x93\xE5\xB8\xAF\xE3\x81\xAB\xE8"
    "\xB5\xB7\xE5\x8B\x95";
const std::string kMorningCp932 =
    "\x91\x81\x92\xA9\x82\xCC\x8E\x9E\x8A\xD4\x91\xD1\x82\xC9\x8B\x4E\x93\xAE";

struct HeadCase {
  const char* name;
  std::string head;
  bool wholeFile;
  std::string startName;
};

}  // namespace

TEST(StartName, FirstLineEndsAtCarriageReturnOrLineFeedAndFitsTheLimit) {
  const std::string longLine(300, 'a');
  const HeadCase kCases[] = {
      {"CR LF", "soup\r\nrest\r\n", true, "soup"},
      {"LF alone, as Linux editors write", "soup\nrest\n", true, "soup"},
      {"CR alone", "soup\rrest", true, "soup"},
      {"no line end", "soup", true, "soup"},
      {"empty first line", "\nsoup\n", true, ""},
      {"NUL", std::string("so\0up\n", 6), true, "so"},
      {"over 255 bytes", longLine + "\n", true, longLine.substr(0, 255)},
      {"empty file", "", true, ""},
  };
  for (const HeadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StartNameFromFileHead(c.head, c.wholeFile), c.startName);
  }
}

TEST(StartName, Utf8FilesAreConvertedBeforeTheFirstLineIsCut) {
  // 300 times "あ" on one line: 900 bytes of UTF-8, cut by the head in a character.
  std::string manyA;
  for (int i = 0; i < 300; ++i) manyA += "\xE3\x81\x82";
  std::string manyACp932;
  for (int i = 0; i < 127; ++i) manyACp932 += "\x82\xA0";
  const std::string cutHead = (manyA + "\n").substr(0, 400);  // ends inside a character
  const HeadCase kCases[] = {
      {"UTF-8, LF", kMorningUtf8 + "\nrest\n", true, kMorningCp932},
      {"UTF-8, CR LF, byte-order mark", "\xEF\xBB\xBF" + kMorningUtf8 + "\r\n", true,
       kMorningCp932},
      {"UTF-8 beyond ASCII after the first line", "soup\n\xE3\x81\x82\n", true, "soup"},
      {"code page 932 as it stands", kMorningCp932 + "\n", true, kMorningCp932},
      {"UTF-8 without a code page 932 form", "a\xF0\x9F\x98\x80z\n", true, "a?z"},
      {"UTF-8 cut in a character by the head", cutHead, false, manyACp932 + "\x82"},
      // The whole file is there: its last byte belongs to it, even one that would
      // begin a UTF-8 character (half-width katakana "ｿﾗ" in code page 932).
      {"short code page 932 file ending in 0xD7", "\xBF\xD7", true, "\xBF\xD7"},
      {"short file ending in a lone UTF-8 lead byte", "ab\xE3", true, "ab\xE3"},
  };
  for (const HeadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StartNameFromFileHead(c.head, c.wholeFile), c.startName);
  }
  // Either encoding of the first line names the same scene.
  EXPECT_EQ(FindSceneByName(kMorningCp932.c_str(), BuiltinSceneTable().sceneNames), 2);
}

// The file is read only as far as its head: a device without end costs no more, and
// a pipe gives as much as a file.
TEST(StartName, ReadingAFileTakesItsHeadOnly) {
  std::string name = "unchanged";
  EXPECT_TRUE(ReadStartNameFile("/dev/zero", name));
  EXPECT_EQ(name, "");
  char path[] = "/tmp/start-name-test-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string bytes = kMorningUtf8 + "\n" + std::string(5000, 'x');
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  EXPECT_TRUE(ReadStartNameFile(path, name));
  EXPECT_EQ(name, kMorningCp932);
  std::remove(path);
  EXPECT_FALSE(ReadStartNameFile("/nonexistent/start.txt", name));
}
