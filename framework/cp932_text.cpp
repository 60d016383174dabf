#include "framework/cp932_text.h"

#include "scenario/cp932.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Length of the well-formed UTF-8 sequence whose lead byte is lead.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

std::string_view Utf8View(const QByteArray& utf8) {
  return std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()));
}

// Converts well-formed UTF-8, putting "?" for each character that has no form.
std::string Utf8ToCp932Lossy(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    ConversionError error;
    if (Utf8ToCp932(utf8, out, &error)) break;
    out += '?';
    if (error.offset >= utf8.size()) break;
    // A malformed byte goes alone; a character without a form goes whole.
    size_t length = error.invalidInput
                        ? 1
                        : Utf8SequenceLength(static_cast<unsigned char>(utf8[error.offset]));
    size_t skip = error.offset + length;
    utf8.remove_prefix(skip < utf8.size() ? skip : utf8.size());
  }
  return out;
}

}  // namespace

QString FromCp932(std::string_view cp932) {
  std::string utf8;
  Cp932ToUtf8ForDisplay(cp932, utf8);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text) { return Utf8ToCp932Lossy(Utf8View(text.toUtf8())); }

bool ToCp932Exactly(const QString& text, std::string& out, QString* missing) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view view = Utf8View(utf8);
  ConversionError error;
  if (Utf8ToCp932(view, out, &error)) return true;
  if (missing != nullptr && error.offset < view.size()) {
    const size_t length = Utf8SequenceLength(static_cast<unsigned char>(view[error.offset]));
    *missing = QString::fromUtf8(view.substr(error.offset, length));
  }
  return false;
}

bool IsUtf8Document(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) return true;
  if (FindInvalidUtf8(bytes) != std::string_view::npos) return false;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

std::string DocumentBytesToCp932(std::string_view bytes) {
  if (!IsUtf8Document(bytes)) return std::string(bytes);
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  return Utf8ToCp932Lossy(bytes);
}

QString FromUtf8Document(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A lead byte among the last three bytes whose sequence runs past the end is cut.
std::string DocumentHeadToCp932(std::string_view head) {
  for (size_t back = 1; back <= 3 && back <= head.size(); ++back) {
    const auto byte = static_cast<unsigned char>(head[head.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    if (byte >= 0xC0 && Utf8SequenceLength(byte) > back) head.remove_suffix(back);
    break;
  }
  return DocumentBytesToCp932(head);
}
