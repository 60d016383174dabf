// Code page 932 at the edge of the widgets: which files are read as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "framework/cp932_text.h"

struct DocumentCase {
  const char* name;
  std::string bytes;
  bool utf8;
  std::string cp932;
};

TEST(DocumentBytes, Utf8DocumentsAreConvertedAndOthersKept) {
  const DocumentCase kCases[] = {
      {"ASCII", "plain\r\n", false, "plain\r\n"},
      {"code page 932", "\x82\xA0\x82\xA2", false, "\x82\xA0\x82\xA2"},
      {"UTF-8 Japanese", "\xE3\x81\x82", true, "\x82\xA0"},
      {"byte-order mark, ASCII", "\xEF\xBB\xBF" "abc", true, "abc"},
      {"UTF-8 without a code page 932 form", "a\xF0\x9F\x98\x80" "b", true, "a?b"},
      {"byte-order mark, then not UTF-8", "\xEF\xBB\xBF\xFF" "a", true, "?a"},
      {"empty", "", false, ""},
  };
  for (const DocumentCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsUtf8Document(c.bytes), c.utf8);
    EXPECT_EQ(DocumentBytesToCp932(c.bytes), c.cp932);
  }
}

TEST(DisplayText, InvalidBytesShowAsReplacementCharacters) {
  EXPECT_EQ(FromCp932("a\xFF" "b"), QString::fromUtf8("a\uFFFDb"));
  EXPECT_EQ(ToCp932(QString::fromUtf8("\u3000x")), "\x81\x40x");
}
