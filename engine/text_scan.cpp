#include "engine/text_scan.h"

#include "engine/settings.h"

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

bool IsStop(char byte, const char* stops) {
  for (const char* s = stops; *s != '\0'; ++s) {
    if (*s == byte) return true;
  }
  return false;
}

}  // namespace

int IsLeadByte(int byte) {
  return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFF);
}

// The whole text is classified, not only its first kClassifyLimit bytes, so that no
// parser ever reads a class that was not computed for this text. A lead byte never
// takes the terminator as its trail: a character cut in half is LeadOther.
void ClassifyText(const char* text, CharClass* classes, int32_t capacity) {
  int32_t i = 0;
  while (i < capacity) {
    const unsigned b = static_cast<unsigned char>(text[i]);
    if (b == 0) {
      classes[i] = CharClass::End;
      return;
    }
    if (!IsLeadByte(static_cast<int>(b))) {
      classes[i++] = CharClass::SingleByte;
      continue;
    }
    if (i + 1 >= capacity) {
      classes[i] = CharClass::LeadOther;
      return;
    }
    const unsigned t = static_cast<unsigned char>(text[i + 1]);
    if (t == 0) {
      classes[i] = CharClass::LeadOther;
      classes[i + 1] = CharClass::End;
      return;
    }
    classes[i] = LeadKind(b, t);
    classes[i + 1] = CharClass::Trail;
    i += 2;
  }
}

char ReadToken(const char* text, const CharClass* classes, int32_t& position, const char* stops,
               char* token) {
  int32_t n = 0;
  while (n < EngineSettings::kTokenLimit) {
    const char b = text[position];
    if (b == '\0') break;
    if (classes[position] == CharClass::SingleByte && IsStop(b, stops)) {
      token[n] = '\0';
      return b;
    }
    token[n++] = b;
    ++position;
  }
  token[n] = '\0';
  return 0;
}

int CompareText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return 1;
  for (int32_t k = 0; k < kCompareLimit; ++k) {
    if (a[k] == '\0' && b[k] == '\0') return 0;
    if (a[k] == '\0') return 1;
    if (b[k] == '\0') return -1;
    if (a[k] != b[k]) return 1;
  }
  return 1;
}
