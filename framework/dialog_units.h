// Dialog units: a dialog template's measure, tied to its font. A horizontal unit
// is a quarter of the font's average character width, a vertical unit an eighth
// of its character height, so a dialog keeps its proportions with any font.
#pragma once

#include <QFont>
#include <QRect>

// The font of a dialog template. A Windows font name the system does not have is
// replaced by a metric-compatible one (IPA fonts for the MS Japanese fonts).
QFont DialogFont(const char* name, int pointSize);

struct DialogBaseUnits {
  int x;  // average character width in pixels
  int y;  // character height in pixels
};

DialogBaseUnits BaseUnitsOf(const QFont& font);
// A rectangle in dialog units, in pixels.
QRect DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy);
