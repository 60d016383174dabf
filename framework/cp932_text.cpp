/*
 * Converts between Qt's Unicode strings and code page 932 bytes by way of UTF-8, using the
 * conversions in the text modules. FromUtf8Document reads UTF-8 files.
 */
#include "framework/cp932_text.h"

#include "text/cp932.h"
#include "text/utf8.h"

QString FromCp932(std::string_view cp932) {
  std::string utf8;
  // Bytes that are not code page 932 come out as U+FFFD.
  Cp932ToUtf8ForDisplay(cp932, utf8);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::string out;
  // Characters that have no code page 932 form become "?".
  Utf8ToCp932Lossy(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), out);
  return out;
}

bool ToCp932Exactly(const QString& text, std::string& out, QString* missing) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view view(utf8.constData(), static_cast<size_t>(utf8.size()));
  ConversionError error;
  if (Utf8ToCp932(view, out, &error)) return true;
  // The offset is checked against the view so the substring stays inside the text.
  if (missing != nullptr && error.offset < view.size()) {
    // Malformed input counts as one byte; a character without a form goes whole.
    const size_t length = error.invalidInput ? 1 : Utf8SequenceLength(view, error.offset);
    *missing = QString::fromUtf8(view.substr(error.offset, length == 0 ? 1 : length));
  }
  return false;
}

QString FromUtf8Document(std::string_view bytes) {
  // A leading byte-order mark would otherwise show as a character.
  bytes = WithoutByteOrderMark(bytes);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
