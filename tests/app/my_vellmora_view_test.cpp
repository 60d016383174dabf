// The view: regeneration from the start name, and word wrapping without a
// horizontal scroll bar.
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "app/resource.h"
#include "app_fixture.h"

class VellmoraView : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
};

TEST_F(VellmoraView, RegenerationRightAfterStartBeginsAtSceneOne) {
  View()->SetWindowText("old text");
  // The program's own text before the command shows that the view is replaced, and it does not
  // mark the document modified.
  Frame()->RouteCommand(ID_REGENERATION);
  EXPECT_EQ(StartName(), "");
  EXPECT_EQ(ViewText(), Story());
  EXPECT_FALSE(Document()->IsModified());
}

TEST_F(VellmoraView, HasNoHorizontalScrollingStyle) {
  EXPECT_EQ(View()->Style() & (ES_AUTOHSCROLL | WS_HSCROLL), 0u);
  // Neither horizontal bit may be set, while at least one of the multiline and vertical-scroll
  // bits must be.
  EXPECT_NE(View()->Style() & (ES_MULTILINE | WS_VSCROLL), 0u);
}

TEST_F(VellmoraView, LongLinesWrapWithoutAHorizontalScrollBar) {
  std::string line;
  // Eighty five-character words make one 400-character line, which must wrap in a 400-pixel-wide
  // window.
  for (int i = 0; i < 80; ++i) line += "word ";
  View()->SetWindowText(line.c_str());
  Window()->resize(400, 300);
  QApplication::processEvents();
  EXPECT_FALSE(Edit()->horizontalScrollBar()->isVisible());
  // A maximum of 0 means there is nothing to scroll sideways, even if the bar were shown.
  EXPECT_EQ(Edit()->horizontalScrollBar()->maximum(), 0);
  QTextBlock block = Edit()->document()->firstBlock();
  ASSERT_NE(block.layout(), nullptr);
  EXPECT_GT(block.layout()->lineCount(), 1);
  // Every wrapped line ends at a word boundary: after a space.
  for (int i = 0; i + 1 < block.layout()->lineCount(); ++i) {
    QTextLine wrapped = block.layout()->lineAt(i);
    // Every line but the last ends with a space, so no word is split.
    EXPECT_EQ(block.text().at(wrapped.textStart() + wrapped.textLength() - 1), QChar(' '));
  }
}
