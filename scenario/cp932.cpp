#include "scenario/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Bytes converted per call of iconv into the output area.
constexpr size_t kChunkSize = 4096;
constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts input from offset on, appending to out, until the end or the first
  // sequence that does not convert. Returns the offset where it stopped and sets
  // invalid when it stopped at a malformed or unconvertible sequence.
  size_t Run(std::string_view input, size_t offset, std::string& out, bool& invalid) {
    char* in = const_cast<char*>(input.data()) + offset;
    size_t inLeft = input.size() - offset;
    invalid = false;
    char chunk[kChunkSize];
    while (inLeft > 0) {
      char* outPtr = chunk;
      size_t outLeft = sizeof chunk;
      size_t done = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(chunk, static_cast<size_t>(outPtr - chunk));
      if (done != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      invalid = true;  // EILSEQ, or EINVAL: a sequence cut short by the end
      break;
    }
    return input.size() - inLeft;
  }

 private:
  iconv_t cd_;
};

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is malformed.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;   // no overlong forms
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

bool Convert(const char* to, const char* from, std::string_view input, std::string& out,
             ConversionError* error) {
  Converter converter(to, from);
  bool invalid = true;
  size_t stop = 0;
  if (converter.ok()) stop = converter.Run(input, 0, out, invalid);
  if (!invalid) return true;
  if (error != nullptr) *error = ConversionError{stop, true};
  return false;
}

// Bytes 0x00 to 0x7F are the same characters in code page 932 and in UTF-8, so a
// text without any other byte needs no converter.
bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

size_t FindInvalidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out, ConversionError* error) {
  const size_t bad = FindInvalidUtf8(utf8);
  const std::string_view valid = utf8.substr(0, bad);
  ConversionError stop;
  if (!Convert("CP932", "UTF-8", valid, out, &stop)) {
    if (error != nullptr) *error = ConversionError{stop.offset, false};
    return false;
  }
  if (bad == std::string_view::npos) return true;
  if (error != nullptr) *error = ConversionError{bad, true};
  return false;
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out, ConversionError* error) {
  return Convert("UTF-8", "CP932", cp932, out, error);
}

void Cp932ToUtf8ForDisplay(std::string_view cp932, std::string& out) {
  if (IsAscii(cp932)) {
    out += cp932;
    return;
  }
  Converter converter("UTF-8", "CP932");
  size_t offset = 0;
  while (offset < cp932.size()) {
    bool invalid = true;
    if (converter.ok()) offset = converter.Run(cp932, offset, out, invalid);
    if (!invalid) break;
    out += kReplacementCharacter;
    ++offset;  // the sequence's first byte stands for it; the next byte starts afresh
  }
}
