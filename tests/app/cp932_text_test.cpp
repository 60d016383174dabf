// Code page 932 at the edge of the widgets: which files are read as UTF-8, and which
// texts code page 932 can hold.
#include "framework/cp932_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/start_name.h"
#include "text/utf8.h"

struct DocumentCase {
  const char* name;
  std::string bytes;
  bool utf8;
  std::string startName;  // its first line in code page 932
  QString text;           // the text of a UTF-8 document
};

TEST(DocumentBytes, Utf8DocumentsAreReadAsUtf8WithoutTheirByteOrderMark) {
  const DocumentCase kCases[] = {
      {"ASCII", "plain\r\n", false, "plain", {}},
      {"code page 932", "\x82\xA0\x82\xA2", false, "\x82\xA0\x82\xA2", {}},
      {"UTF-8 Japanese", "\xE3\x81\x82", true, "\x82\xA0", QString::fromUtf8("\u3042")},
      {"byte-order mark, ASCII",
       "\xEF\xBB\xBF"
       "abc",
       true, "abc", "abc"},
      {"UTF-8 without a code page 932 form",
       "a\xF0\x9F\x98\x80"
       "b",
       true, "a?b", QString::fromUtf8("a\U0001F600b")},
      {"byte-order mark, then not UTF-8",
       "\xEF\xBB\xBF\xFF"
       "a",
       true, "?a", QString::fromUtf8("\uFFFDa")},
      {"empty", "", false, "", {}},
  };
  for (const DocumentCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsUtf8Document(c.bytes), c.utf8);
    EXPECT_EQ(StartNameFromFileHead(c.bytes, true), c.startName);
    if (c.utf8) {
      EXPECT_EQ(FromUtf8Document(c.bytes), c.text);
    }
  }
}

struct ExactCase {
  const char* text;  // UTF-8
  bool fits;
  const char* missing;  // the first character without a form (UTF-8)
};

TEST(ExactConversion, NamesTheFirstCharacterCodePage932CannotHold) {
  const ExactCase kCases[] = {
      {"plain \u3042\u3000\u65E5\u672C", true, ""},
      {"caf\u00E9", false, "\u00E9"},
      {"\u00BD of it", false, "\u00BD"},
      {"12 \u20AC", false, "\u20AC"},
      {"a\U0001F600b\u00E9", false, "\U0001F600"},
  };
  for (const ExactCase& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string out;
    QString missing;
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(ToCp932Exactly(text, out, &missing), c.fits);
    EXPECT_EQ(missing, QString::fromUtf8(c.missing));
    if (c.fits) {
      EXPECT_EQ(out, ToCp932(text));
    }
  }
}

// A lead byte takes the byte after it, as the engine reads the text: the two are
// one character, shown as one replacement.
TEST(DisplayText, InvalidBytesShowAsReplacementCharacters) {
  EXPECT_EQ(FromCp932("a\xA0"
                      "b"),
            QString::fromUtf8("a\uFFFDb"));
  EXPECT_EQ(FromCp932("a\xFF"
                      "b"),
            QString::fromUtf8("a\uFFFD"));
  EXPECT_EQ(ToCp932(QString::fromUtf8("\u3000x")), "\x81\x40x");
}
