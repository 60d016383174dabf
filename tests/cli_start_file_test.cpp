// vellmoras-cli FILE takes a start file by the desktop program's one rule: the
// first line ends at CR or LF, and a UTF-8 file is converted to code page 932
// before it is cut, so either encoding of a name starts at its scene.
#include "tests/cli_fixture.h"

TEST_F(CliStoryTest, Utf8AndCodePage932StartFilesNameTheSameScene) {
  const std::string utf8 = "\xE5\xA7\x8B\xE3\x82\x81";  // 始め, scene 11's name
  const std::string cp932 = "\x8E\x6E\x82\xDF";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8, LF", utf8 + "\nmore\n"},
      {"UTF-8, CR LF", utf8 + "\r\nmore\r\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8 + "\n"},
      {"code page 932, LF", cp932 + "\nmore\n"},
      {"code page 932, no line end", cp932},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_ / "start.txt", c.bytes);
    const Result r = Story({"start.txt", "--seed", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("japanese"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}
