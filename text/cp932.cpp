#include "text/cp932.h"

#include <algorithm>
#include <cstdint>

#include "text/byte_class.h"
#include "text/cp932_table.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The code point of the character at text[i] whose length is length, or kNoCharacter.
uint16_t CodePointAt(std::string_view text, size_t i, size_t length) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (length == 1) return cp932_table::kSingleBytes[b];
  const int16_t row = cp932_table::kRowOfLead[b];
  if (row < 0) return cp932_table::kNoCharacter;
  return cp932_table::kPairs[row][static_cast<unsigned char>(text[i + 1])];
}

void AppendUtf8(uint32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | codePoint >> 6);
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {  // the tables hold nothing beyond U+FFFF
    out += static_cast<char>(0xE0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// The code point of the well-formed UTF-8 sequence of length bytes at text[i].
uint32_t DecodeUtf8(std::string_view text, size_t i, size_t length) {
  const auto byte = [&](size_t k) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[i + k]));
  };
  static constexpr uint32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  uint32_t codePoint = byte(0) & kLeadBits[length];
  for (size_t k = 1; k < length; ++k) codePoint = codePoint << 6 | (byte(k) & 0x3F);
  return codePoint;
}

// Appends the code page 932 form of codePoint; false when it has none.
bool AppendCp932(uint32_t codePoint, std::string& out) {
  const uint16_t* begin = cp932_table::kEncodedCodePoints;
  const uint16_t* end = begin + cp932_table::kEncodedCount;
  const uint16_t* found = std::lower_bound(begin, end, codePoint);
  if (found != end && *found == codePoint) {
    const uint16_t bytes = cp932_table::kEncodedBytes[found - begin];
    if (bytes >= 0x100) out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
    return true;
  }
  for (size_t r = 0; r < cp932_table::kDroppedRangeCount; ++r) {
    const uint32_t* range = cp932_table::kDroppedRanges[r];
    if (codePoint >= range[0] && codePoint <= range[1]) return true;  // converts to nothing
  }
  return false;
}

// Converts code page 932 to UTF-8, appending to out. At a sequence that is not a
// character: with replace, U+FFFD stands for it (one byte, or a lead byte and its
// trail) and the conversion goes on after it; otherwise it stops there. Returns
// where it stopped.
size_t Decode(std::string_view cp932, std::string& out, bool replace) {
  size_t i = 0;
  while (i < cp932.size()) {
    const size_t plain = AsciiPrefixLength(cp932.substr(i));  // the same bytes in both
    out.append(cp932.data() + i, plain);
    i += plain;
    if (i == cp932.size()) break;
    const size_t length = Cp932CharacterLength(cp932, i);
    const uint16_t codePoint = CodePointAt(cp932, i, length);
    if (codePoint != cp932_table::kNoCharacter) {
      AppendUtf8(codePoint, out);
    } else if (replace) {
      out += kReplacementCharacter;
    } else {
      return i;
    }
    i += length;
  }
  return i;
}

}  // namespace

size_t Cp932CharacterLength(std::string_view text, size_t i) {
  return IsLeadByte(text[i]) && i + 1 < text.size() && text[i + 1] != '\0' ? 2 : 1;
}

size_t Cp932CharacterCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i += Cp932CharacterLength(text, i)) ++n;
  return n;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out, ConversionError* error) {
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t plain = AsciiPrefixLength(utf8.substr(i));  // the same bytes in both
    out.append(utf8.data() + i, plain);
    i += plain;
    if (i == utf8.size()) break;
    const size_t length = Utf8SequenceLength(utf8, i);
    if (length == 0) {
      if (error != nullptr) *error = ConversionError{i, true};
      return false;
    }
    if (!AppendCp932(DecodeUtf8(utf8, i, length), out)) {
      if (error != nullptr) *error = ConversionError{i, false};
      return false;
    }
    i += length;
  }
  return true;
}

// A malformed byte goes alone; a character without a form goes whole.
void Utf8ToCp932Lossy(std::string_view utf8, std::string& out) {
  while (!utf8.empty()) {
    ConversionError error;
    if (Utf8ToCp932(utf8, out, &error)) break;
    out += '?';
    if (error.offset >= utf8.size()) break;
    const size_t length = error.invalidInput ? 1 : Utf8SequenceLength(utf8, error.offset);
    const size_t skip = error.offset + (length == 0 ? 1 : length);
    utf8.remove_prefix(skip < utf8.size() ? skip : utf8.size());
  }
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out, ConversionError* error) {
  const size_t stop = Decode(cp932, out, false);
  if (stop == cp932.size()) return true;
  if (error != nullptr) *error = ConversionError{stop, true};
  return false;
}

void Cp932ToUtf8ForDisplay(std::string_view cp932, std::string& out) { Decode(cp932, out, true); }
