#include "framework/reading_text_edit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// The smallest size text is read at; a system font that is larger stays as it is.
constexpr qreal kReadingPointSize = 12;
constexpr int kReadingPixelSize = 16;

// Ordinary English text, whose average advance measures a character of the column.
constexpr char kSampleText[] =
    "The quick brown fox jumps over the lazy dog, and then it runs away again.";

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

QFont ZoomedFont(QFont font, int percent) {
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * percent / 100);
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, font.pixelSize() * percent / 100));
  }
  return font;
}

}  // namespace

QFont ReadingFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(std::max(font.pointSizeF(), kReadingPointSize));
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(font.pixelSize(), kReadingPixelSize));
  }
  return font;
}

ReadingTextEdit::ReadingTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), readingFont_(ReadingFont()) {
  // The margins are the text's page, not the window's background.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setFont(readingFont_);
  // Space around the text within the column: above the first line, below the last
  // and at its sides. Set once, while there is nothing to undo: a change of the
  // margin is a step of the document's undo history.
  document()->setDocumentMargin(std::round(QFontMetricsF(readingFont_).height() / 2));
  document()->clearUndoRedoStacks();
}

void ReadingTextEdit::SetZoom(int percent) {
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  setFont(ZoomedFont(readingFont_, zoom_));
}

int ReadingTextEdit::ColumnWidth() const {
  const QFontMetricsF metrics(font());
  const QString sample = QString::fromLatin1(kSampleText);
  const qreal character = metrics.horizontalAdvance(sample) / sample.size();
  return static_cast<int>(
      std::ceil(kColumnCharacters * character + 2 * document()->documentMargin()));
}

void ReadingTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  UpdateMargins();
}

void ReadingTextEdit::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateMargins();
}

// The side margins share what the column leaves of the width between the frame
// and the scroll bar; at least the space the text keeps within the column.
void ReadingTextEdit::UpdateMargins() {
  if (updatingMargins_) return;
  QScopedValueRollback<bool> updating(updatingMargins_, true);
  const QMargins margins = viewportMargins();
  const int available = viewport()->width() + margins.left() + margins.right();
  const int least = static_cast<int>(document()->documentMargin());
  const int side = std::max(least, (available - ColumnWidth()) / 2);
  if (margins.left() == side && margins.right() == side) return;
  setViewportMargins(side, 0, side, 0);
  // The edit lays its text out again when it hears of the viewport's new width,
  // which a viewport not yet shown does not tell it: it is told here.
  QResizeEvent resized(viewport()->size(), QSize());
  QPlainTextEdit::resizeEvent(&resized);
}

void ReadingTextEdit::wheelEvent(QWheelEvent* event) {
  if ((event->modifiers() & Qt::ControlModifier) == 0) {
    QPlainTextEdit::wheelEvent(event);
    return;
  }
  event->accept();
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / kWheelNotch;
  if (notches == 0) return;
  wheelRemainder_ -= notches * kWheelNotch;
  const int before = zoom_;
  SetZoom(zoom_ + notches * kZoomStep);
  if (zoom_ != before && zoomChanged_) zoomChanged_(zoom_);
}
