#include "text/quote.h"

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The letter of a C0 control's usual escape, or 0 for one shown in hex.
char EscapeLetter(unsigned char c) {
  switch (c) {
    case 0x07:
      return 'a';
    case 0x08:
      return 'b';
    case 0x09:
      return 't';
    case 0x0a:
      return 'n';
    case 0x0b:
      return 'v';
    case 0x0c:
      return 'f';
    case 0x0d:
      return 'r';
    case 0x1b:
      return 'e';
    default:
      return 0;
  }
}

void AppendHex(std::string& out, const char* prefix, uint32_t value, int digits) {
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHexDigits[(value >> shift) & 0xf];
}

// Appends the escape of the single byte c (a control, DEL, a quote, a backslash or
// a byte outside well-formed UTF-8), or c itself.
void AppendByte(std::string& out, unsigned char c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (const char letter = EscapeLetter(c); letter != 0) {
    out += '\\';
    out += letter;
  } else if (c < 0x20 || c >= 0x7f) {
    AppendHex(out, "\\x", c, 2);
  } else {
    out += static_cast<char>(c);
  }
}

}  // namespace

std::string QuoteForMessage(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : Utf8SequenceLength(text, i);
    if (length <= 1) {
      AppendByte(out, lead);
      ++i;
      continue;
    }
    // U+0080..U+009F are written C2 80..C2 9F: the C1 controls.
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xc2 && second < 0xa0) {
      AppendHex(out, "\\u", second, 4);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out += '"';
  return out;
}
