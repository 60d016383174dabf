#include "engine/text_scan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "text/byte_class.h"
#include "text/utf8.h"

namespace {

// Lead kind of lead byte `lead` followed by `trail`, by the code page 932 blocks.
CharClass LeadKind(unsigned lead, unsigned trail) {
  if (lead == 0x81) return CharClass::LeadSymbol;
  if (lead == 0x82) {
    if (trail >= 0x4F && trail <= 0x59) return CharClass::LeadDigit;
    if (trail >= 0x60 && trail <= 0x9A) return CharClass::LeadLatin;
    if (trail >= 0x9F && trail <= 0xF1) return CharClass::LeadHiragana;
  }
  if (lead == 0x83 && trail >= 0x40 && trail <= 0x95) return CharClass::LeadKatakana;
  return CharClass::LeadOther;
}

// The byte-by-byte classification, for a text that may hold double-byte characters.
void ClassifyDoubleByteText(const char* text, CharClass* classes, int32_t capacity) {
  int32_t i = 0;
  while (i < capacity) {
    const char b = text[i];
    if (b == '\0') {
      classes[i] = CharClass::End;
      return;
    }
    if (!IsLeadByte(b)) {
      classes[i++] = CharClass::SingleByte;
      continue;
    }
    if (i + 1 >= capacity) {
      classes[i] = CharClass::LeadOther;
      return;
    }
    const char t = text[i + 1];
    if (t == '\0') {
      classes[i] = CharClass::LeadOther;
      classes[i + 1] = CharClass::End;
      return;
    }
    classes[i] = LeadKind(static_cast<unsigned char>(b), static_cast<unsigned char>(t));
    classes[i + 1] = CharClass::Trail;
    i += 2;
  }
}

}  // namespace

// The whole text is classified, however long, so that no parser ever reads a class
// that was not computed for this text. A lead byte never takes the terminator as its
// trail: a character cut in half is LeadOther. A text without a byte above 0x7F
// holds no lead byte: every byte is SingleByte.
void ClassifyText(const char* text, CharClass* classes, int32_t capacity) {
  if (capacity <= 0) return;
  const auto length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(capacity)));
  if (IsAscii(std::string_view(text, static_cast<size_t>(length)))) {
    std::fill(classes, classes + length, CharClass::SingleByte);
    if (length < capacity) classes[length] = CharClass::End;
    return;
  }
  ClassifyDoubleByteText(text, classes, capacity);
}

// strcspn stops at the terminator as well; a stop value that is part of a
// double-byte character is passed over.
char ReadToken(const char* text, const CharClass* classes, int32_t& position, const char* stops,
               char* token) {
  const char* from = text + position;
  int32_t n = 0;
  for (;;) {
    n += static_cast<int32_t>(std::strcspn(from + n, stops));
    if (n >= kTokenLimit) {
      n = kTokenLimit;
      break;
    }
    if (from[n] == '\0' || classes[position + n] == CharClass::SingleByte) break;
    ++n;
  }
  std::memcpy(token, from, static_cast<size_t>(n));
  token[n] = '\0';
  position += n;
  return n == kTokenLimit ? '\0' : text[position];
}

int CompareText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return 1;
  // At the first difference only b's end gives -1 (a's end, or any other byte, 1);
  // equal bytes end the comparison at their common terminator.
  for (int32_t k = 0; k < kCompareLimit; ++k) {
    if (a[k] != b[k]) return b[k] == '\0' ? -1 : 1;
    if (a[k] == '\0') return 0;
  }
  return 1;
}
