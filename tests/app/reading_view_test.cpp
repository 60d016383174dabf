// Reading the story: a column of about 80 characters that the margins keep in a
// wide window while the text wraps at the viewport's edge, the system's font at a
// readable size, zoom with Ctrl and the mouse wheel in the editable view, and the
// zoom and the window's placement kept in the profile for the next start.
#include <QAccessible>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include "app/resource.h"
#include "app_fixture.h"
#include "framework/reading_text_edit.h"

namespace {

// A paragraph of ordinary English with no line end of its own.
QString LongParagraph() {
  QString text;
  for (int i = 0; i < 12; ++i) {
    text += QStringLiteral(
        "The kettle on my stove had been my grandmother's, black iron and heavy as a "
        "full bucket, with a lid that rang like a bell when you lifted it. ");
  }
  return text;
}

}  // namespace

class ReadingView : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
  ReadingTextEdit* Reader() const { return dynamic_cast<ReadingTextEdit*>(Edit()); }
  void Resize(int width, int height) {
    Window()->resize(width, height);
    QCoreApplication::processEvents();
  }
  // Turns the mouse wheel over the text by eighths of a degree (120 a notch).
  void Wheel(int angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(Edit()->viewport()->rect().center());
    QWheelEvent event(at, Edit()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Edit()->viewport(), &event);
  }
  // The characters of each line the first block is laid out in, but its last.
  std::vector<int> FullLineLengths() const {
    std::vector<int> lengths;
    const QTextLayout* layout = Edit()->document()->firstBlock().layout();
    for (int i = 0; i + 1 < layout->lineCount(); ++i)
      lengths.push_back(layout->lineAt(i).textLength());
    return lengths;
  }
};

TEST_F(ReadingView, MarginsKeepLinesNearEightyCharactersAndTheTextWrapsAtTheViewportsEdge) {
  Edit()->setPlainText(LongParagraph());
  bool sawNarrow = false;
  bool sawWide = false;
  for (int width : {420, 640, 800, 1280, 1920, 2400}) {
    SCOPED_TRACE(width);
    Resize(width, 700);
    QWidget* viewport = Edit()->viewport();
    const QMargins margins = Reader()->Margins();
    const int least = static_cast<int>(Edit()->document()->documentMargin());
    EXPECT_GT(least, 0);
    EXPECT_EQ(margins.left(), margins.right());
    EXPECT_GE(margins.left(), least);
    // The text is laid out for the viewport's width: nothing hides past its edge.
    const QTextLayout* text = Edit()->document()->firstBlock().layout();
    ASSERT_GT(text->lineCount(), 1);
    EXPECT_NEAR(text->lineAt(0).width(), viewport->width() - 2 * least, 1);
    EXPECT_FALSE(Edit()->horizontalScrollBar()->isVisible());
    const std::vector<int> lengths = FullLineLengths();
    ASSERT_FALSE(lengths.empty());
    const int available = viewport->width() + margins.left() + margins.right();
    if (available >= Reader()->ColumnWidth() + 2 * least) {
      // Wide: the column, whatever the width, and lines of about 80 characters.
      sawWide = true;
      EXPECT_LE(std::abs(viewport->width() - Reader()->ColumnWidth()), 1);
      for (int length : lengths) {
        EXPECT_GE(length, 65);
        EXPECT_LE(length, 95);
      }
    } else {
      // Narrow: the least margins, and the text takes the rest.
      sawNarrow = true;
      EXPECT_EQ(margins.left(), least);
      for (int length : lengths) EXPECT_LT(length, 95);
    }
  }
  EXPECT_TRUE(sawNarrow);
  EXPECT_TRUE(sawWide);
}

TEST_F(ReadingView, ReadsInTheSystemsFontAtAReadableSizeAndNamesItselfToScreenReaders) {
  const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  EXPECT_EQ(Edit()->font().family(), system.family());
  EXPECT_GE(Edit()->font().pointSizeF(), std::max(12.0, system.pointSizeF()));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Edit());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Story"));
  EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
}

TEST_F(ReadingView, CtrlWheelZoomsTheEditableTextWithinBounds) {
  ASSERT_FALSE(Edit()->isReadOnly());
  const qreal size = Edit()->font().pointSizeF();
  const int lines = Edit()->verticalScrollBar()->value();
  Wheel(2 * 120, Qt::ControlModifier);
  EXPECT_EQ(Reader()->Zoom(), 120);
  EXPECT_DOUBLE_EQ(Edit()->font().pointSizeF(), size * 1.2);
  // A touchpad turns the wheel by parts of a notch: they add up.
  Wheel(60, Qt::ControlModifier);
  EXPECT_EQ(Reader()->Zoom(), 120);
  Wheel(60, Qt::ControlModifier);
  EXPECT_EQ(Reader()->Zoom(), 130);
  Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(Reader()->Zoom(), 120);
  // Without Ctrl the wheel scrolls and leaves the size.
  Wheel(-120, Qt::NoModifier);
  EXPECT_EQ(Reader()->Zoom(), 120);
  EXPECT_GT(Edit()->verticalScrollBar()->value(), lines);
  Wheel(100 * 120, Qt::ControlModifier);
  EXPECT_EQ(Reader()->Zoom(), ReadingTextEdit::kMaxZoom);
  Wheel(-100 * 120, Qt::ControlModifier);
  EXPECT_EQ(Reader()->Zoom(), ReadingTextEdit::kMinZoom);
  // Zooming changes the size of the text only: nothing to save, nothing to undo.
  EXPECT_FALSE(Document()->IsModified());
  EXPECT_FALSE(Edit()->document()->isUndoAvailable());
}

// The program ends (its window goes) and starts again: the zoom the user chose and
// the window's size and position come back from the profile.
TEST_F(ReadingView, ZoomAndWindowPlacementAreKeptForTheNextStart) {
  Wheel(5 * 120, Qt::ControlModifier);
  const qreal zoomedSize = Edit()->font().pointSizeF();
  Window()->setGeometry(40, 50, 900, 640);
  QCoreApplication::processEvents();
  const QRect placed = Window()->geometry();
  theApp.DestroyDocuments();
  QFile profile(ProfilePath());
  ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(profile.readAll().contains("Zoom=150"));

  ASSERT_TRUE(Start());
  EXPECT_EQ(Reader()->Zoom(), 150);
  EXPECT_DOUBLE_EQ(Edit()->font().pointSizeF(), zoomedSize);
  EXPECT_EQ(Window()->geometry(), placed);
}

struct KeptZoomCase {
  const char* name;
  QVariant kept;
  int zoom;
};

// A kept zoom is used within its bounds, and at any zoom the first story is shown
// from its first line.
TEST_F(ReadingView, AKeptZoomIsUsedWithinItsBounds) {
  const KeptZoomCase kCases[] = {
      {"none", QVariant(), ReadingTextEdit::kDefaultZoom},
      {"not a number", QStringLiteral("large"), ReadingTextEdit::kDefaultZoom},
      {"too large", 100000, ReadingTextEdit::kMaxZoom},
      {"too small", -5, ReadingTextEdit::kMinZoom},
      {"kept", 70, 70},
  };
  for (const KeptZoomCase& c : kCases) {
    SCOPED_TRACE(c.name);
    theApp.DestroyDocuments();
    if (c.kept.isValid()) {
      Profile().setValue(kViewZoomKey, c.kept);
    } else {
      Profile().remove(kViewZoomKey);
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(Reader()->Zoom(), c.zoom);
    EXPECT_EQ(Edit()->verticalScrollBar()->value(), 0);
  }
}
