// The text edit of the edit view, made for reading: the system's font at a size
// comfortable to read, a column of text that the margins keep near 80 characters
// wide in a wide window, and zoom with Ctrl and the mouse wheel (which Qt's own
// edit offers only when it is read-only).
//
// The text wraps at the viewport's edge, which is the column's: margins outside
// the viewport grow with the width, and the viewport never gets wider than the
// column. In a narrow window the margins keep a small minimum.
#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <functional>

class ReadingTextEdit : public QPlainTextEdit {
 public:
  // Zoom, in percent of the reading font's size.
  static constexpr int kMinZoom = 50;
  static constexpr int kMaxZoom = 400;
  static constexpr int kDefaultZoom = 100;
  // The zoom one notch of the mouse wheel adds or takes away.
  static constexpr int kZoomStep = 10;
  // Characters of ordinary English text a line of the column holds.
  static constexpr int kColumnCharacters = 80;

  explicit ReadingTextEdit(QWidget* parent = nullptr);

  int Zoom() const { return zoom_; }
  // Sets the zoom, kept within kMinZoom and kMaxZoom; the font follows.
  void SetZoom(int percent);
  // Called with the new zoom after the user has zoomed with the wheel.
  void SetZoomChanged(std::function<void(int)> zoomChanged) {
    zoomChanged_ = std::move(zoomChanged);
  }
  // The width of the text column the margins keep the viewport to, in pixels.
  int ColumnWidth() const;
  // The margins beside the viewport.
  QMargins Margins() const { return viewportMargins(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateMargins();

  QFont readingFont_;
  int zoom_ = kDefaultZoom;
  int wheelRemainder_ = 0;  // eighths of a degree not yet turned into zoom
  bool updatingMargins_ = false;
  std::function<void(int)> zoomChanged_;
};

// The font for reading: the system's general font, at a comfortable size at least.
QFont ReadingFont();
