/*
 * Turns a dialog template's font and its dialog-unit rectangles into a Qt font and pixel
 * rectangles. DialogFont registers the font substitutions once, then builds the font; BaseUnitsOf
 * measures that font's base units; DialogUnitsToPixels scales each coordinate by those units.
 */
#include "framework/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

struct FontSubstitute {
  const char* family;
  const char* substitutes[2];
};

// Windows fonts that dialog templates name, and the metric-compatible fonts that
// stand in for them here.
const FontSubstitute kFontSubstitutes[] = {
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAゴシック"}},
    {"MS PGothic", {"IPAPGothic", "IPAゴシック"}},
    {"ＭＳ ゴシック", {"IPAGothic", "IPAゴシック"}},
    {"MS Gothic", {"IPAGothic", "IPAゴシック"}},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAMincho"}},
    {"ＭＳ 明朝", {"IPAMincho", "IPAPMincho"}},
};

// The static flag limits the registration to the first DialogFont call in the process.
void InstallFontSubstitutes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const FontSubstitute& font : kFontSubstitutes) {
    QStringList substitutes;
    for (const char* name : font.substitutes) substitutes << QString::fromUtf8(name);
    QFont::insertSubstitutions(QString::fromUtf8(font.family), substitutes);
  }
}

// Integer a * b / c, rounded to nearest.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLength = sizeof kAlphabet - 1;

}  // namespace

QFont DialogFont(const char* name, int pointSize) {
  InstallFontSubstitutes();
  QFont font(QString::fromUtf8(name));
  font.setPointSize(pointSize);
  return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(QString::fromLatin1(kAlphabet));
  // The width is the rounded average over all 52 letters: a width of 364 gives 364/26 = 14, then
  // (14+1)/2 = 7.
  return {(width / (kAlphabetLength / 2) + 1) / 2, metrics.height()};
}

// A horizontal unit is a quarter of base.x and a vertical unit an eighth of base.y: with base.x 7,
// x 10 gives (70+2)/4 = 18 pixels.
QRect DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy) {
  return QRect(MulDiv(x, base.x, 4), MulDiv(y, base.y, 8), MulDiv(cx, base.x, 4),
               MulDiv(cy, base.y, 8));
}
