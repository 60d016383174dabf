// The edit view: code page 932 text in and out, bounded copies, and line ends.
#include "app_fixture.h"

class EditView : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
};

struct CopyCase {
  int size;
  std::string expected;
};

// With the view holding "abcdef", a size of 4 yields "abc": at most size minus one text bytes plus
// the terminator, and the returned count excludes the terminator; size 1 leaves only the
// terminator.
TEST_F(EditView, GetWindowTextCopiesAtMostSizeMinusOneBytes) {
  View()->SetWindowText("abcdef");
  const CopyCase kCases[] = {{1, ""}, {2, "a"}, {4, "abc"}, {7, "abcdef"}, {100, "abcdef"}};
  for (const CopyCase& c : kCases) {
    SCOPED_TRACE(c.size);
    char buffer[101];
    // The '#' fill shows whether anything was written at or beyond index size.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int copied = View()->GetWindowText(buffer, c.size);
    EXPECT_EQ(copied, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(buffer[c.size], '#');
  }
  char untouched = '#';
  // A size of zero writes nothing, not even a terminator, and returns 0.
  EXPECT_EQ(View()->GetWindowText(&untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
}

TEST_F(EditView, ShowsCodePage932AndGivesBackTheSameBytes) {
  const std::string bytes = "\x82\xA0\x82\xA2\r\n\x81\x40indent\xFF";
  View()->SetWindowText(bytes.c_str());
  // The trailing 0xFF byte has no code page 932 meaning and shows as U+FFFD, yet ViewText still
  // returns it unchanged.
  EXPECT_EQ(Edit()->toPlainText(), QString::fromUtf8("あい\n\u3000indent\uFFFD"));
  EXPECT_EQ(ViewText(), bytes);
}

// After an edit, CR LF text still comes back with CR LF, and LF-only text with lone LF.
TEST_F(EditView, EditedTextKeepsTheLineEndsOfItsText) {
  View()->SetWindowText("one\r\ntwo");
  Edit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(Edit(), "!");
  EXPECT_EQ(ViewText(), "one\r\ntwo!");
  View()->SetWindowText("one\ntwo");
  Edit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(Edit(), "!");
  EXPECT_EQ(ViewText(), "one\ntwo!");
}

TEST_F(EditView, TypedCharactersWithoutCodePage932FormBecomeQuestionMarks) {
  View()->SetWindowText("");
  // The emoji counts as one character and becomes a single '?', as the accented letter does.
  Edit()->insertPlainText(QString::fromUtf8("a\U0001F600b\u00E9"));
  EXPECT_EQ(ViewText(), "a?b?");
}
