/*
 * Checks and measures UTF-8 byte strings. Utf8SequenceLength validates one sequence from its lead
 * byte and a narrowed range for the second byte, and FindInvalidUtf8 walks the text sequence by
 * sequence with it. AsciiPrefixLength serves IsAscii, and IsUtf8Document combines the byte-order
 * mark test, FindInvalidUtf8 and IsAscii to choose how a file is read.
 */
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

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
    // For lead E0 a second byte of 0x9F is rejected, because E0 9F BF would spell U+07FF, which
    // fits in two bytes.
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;   // no overlong forms
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Compared as a difference so that a sequence cut off by the text's end returns 0 instead of
  // reading past it; i must be below text.size().
  if (text.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (!IsUtf8Continuation(text[i + k])) return 0;
  }
  return length;
}

size_t Utf8CharacterCount(std::string_view text) {
  size_t n = 0;
  // On malformed text this counts every byte that is not a continuation, so a stray lead byte
  // counts as one character.
  for (const char byte : text) n += IsUtf8Continuation(byte) ? 0 : 1;
  return n;
}

size_t Utf8LengthFromLead(unsigned char lead) {
  if (lead < 0x80) return 1;
  // Continuation bytes and C0, C1 also yield 2 here; only Utf8SequenceLength rejects them.
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

size_t FindInvalidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

// Eight bytes at a time while none of them is above 0x7F, then one by one.
size_t AsciiPrefixLength(std::string_view text) {
  constexpr size_t kWord = sizeof(uint64_t);
  size_t i = 0;
  for (; i + kWord <= text.size(); i += kWord) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, kWord);
    // The mask holds every byte's high bit, so the word loop stops at the first word holding a
    // byte of 0x80 or more, and the byte loop then finds which byte it is.
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

bool IsAscii(std::string_view text) { return AsciiPrefixLength(text) == text.size(); }

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  return text;
}

bool IsUtf8Document(std::string_view bytes) {
  // A byte-order mark decides alone, even when malformed bytes follow it.
  if (bytes.starts_with(kUtf8ByteOrderMark)) return true;
  return FindInvalidUtf8(bytes) == std::string_view::npos && !IsAscii(bytes);
}
