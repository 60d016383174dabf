#include "engine/text_scan.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// Lead bytes of code page 932: 0x80..0x9F and 0xE0..0xFF.
constexpr std::array<bool, 256> kLeadBytes = [] {
  std::array<bool, 256> lead{};
  for (int b = 0x80; b < 0x100; ++b) lead[b] = b <= 0x9F || b >= 0xE0;
  return lead;
}();

bool IsLead(unsigned char byte) { return kLeadBytes[byte]; }

// True when text[0..length) holds no byte above 0x7F, and so no lead byte: then
// every byte is SingleByte. Eight bytes at a time, the last few one by one.
bool IsSingleByteText(const char* text, int32_t length) {
  constexpr int32_t kWord = sizeof(uint64_t);
  uint64_t high = 0;
  int32_t i = 0;
  for (; i + kWord <= length; i += kWord) {
    uint64_t word = 0;
    std::memcpy(&word, text + i, kWord);
    high |= word;
  }
  for (; i < length; ++i) high |= static_cast<unsigned char>(text[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

// The byte-by-byte classification, for a text that may hold double-byte characters.
void ClassifyDoubleByteText(const char* text, CharClass* classes, int32_t capacity) {
  int32_t i = 0;
  while (i < capacity) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == 0) {
      classes[i] = CharClass::End;
      return;
    }
    if (!IsLead(b)) {
      classes[i++] = CharClass::SingleByte;
      continue;
    }
    if (i + 1 >= capacity) {
      classes[i] = CharClass::LeadOther;
      return;
    }
    const unsigned char t = static_cast<unsigned char>(text[i + 1]);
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

// SingleByte at every position but one End, which moves to each new terminator:
// describing another single-byte text costs two stores, not a fill.
class SingleByteClasses {
 public:
  const CharClass* Describe(int32_t length) {
    if (end_ < 0) std::fill(std::begin(classes_), std::end(classes_), CharClass::SingleByte);
    if (end_ >= 0) classes_[end_] = CharClass::SingleByte;
    end_ = length;
    classes_[end_] = CharClass::End;
    return classes_;
  }

 private:
  CharClass classes_[EngineSettings::kLineCapacity];
  int32_t end_ = -1;
};

SingleByteClasses singleByteClasses;

// The set of stop characters of one ReadToken call, one bit per byte value.
class StopSet {
 public:
  explicit StopSet(const char* stops) {
    for (const char* s = stops; *s != '\0'; ++s) {
      const auto b = static_cast<unsigned char>(*s);
      bits_[b >> 6] |= uint64_t{1} << (b & 63);
    }
  }
  bool Has(char byte) const {
    const auto b = static_cast<unsigned char>(byte);
    return ((bits_[b >> 6] >> (b & 63)) & 1) != 0;
  }

 private:
  uint64_t bits_[4] = {0, 0, 0, 0};
};

}  // namespace

int IsLeadByte(int byte) {
  return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFF);
}

// The whole text is classified, not only its first kClassifyLimit bytes, so that no
// parser ever reads a class that was not computed for this text. A lead byte never
// takes the terminator as its trail: a character cut in half is LeadOther.
void ClassifyText(const char* text, CharClass* classes, int32_t capacity) {
  if (capacity <= 0) return;
  const auto length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(capacity)));
  if (IsSingleByteText(text, length)) {
    std::fill(classes, classes + length, CharClass::SingleByte);
    if (length < capacity) classes[length] = CharClass::End;
    return;
  }
  ClassifyDoubleByteText(text, classes, capacity);
}

const CharClass* ClassifyLine(const char* text, int32_t length, CharClass* classes) {
  const bool terminated =
      length >= 0 && length < EngineSettings::kLineCapacity && text[length] == '\0';
  if (terminated && IsSingleByteText(text, length)) return singleByteClasses.Describe(length);
  ClassifyDoubleByteText(text, classes, EngineSettings::kLineCapacity);
  return classes;
}

namespace {

// ReadToken byte by byte: for a token that reaches kTokenLimit bytes.
char ReadTokenByBytes(const char* text, const CharClass* classes, int32_t& position,
                      const char* stops, char* token) {
  const StopSet stopSet(stops);
  int32_t n = 0;
  while (n < EngineSettings::kTokenLimit) {
    const char b = text[position];
    if (b == '\0') break;
    if (stopSet.Has(b) && classes[position] == CharClass::SingleByte) {
      token[n] = '\0';
      return b;
    }
    token[n++] = b;
    ++position;
  }
  token[n] = '\0';
  return 0;
}

}  // namespace

// strcspn finds the stop, passing over a stop value that is part of a double-byte
// character, and the token is then copied at once. The search reads no further
// than the token's end, never the rest of the text: a line of many short tokens
// costs its length, not its length for every token. A token that reaches
// kTokenLimit bytes is read again byte by byte, which cuts it there.
char ReadToken(const char* text, const CharClass* classes, int32_t& position, const char* stops,
               char* token) {
  const char* from = text + position;
  int32_t end = 0;
  for (;;) {
    end += static_cast<int32_t>(std::strcspn(from + end, stops));
    if (end >= EngineSettings::kTokenLimit) {
      return ReadTokenByBytes(text, classes, position, stops, token);
    }
    if (from[end] == '\0' || classes[position + end] == CharClass::SingleByte) break;
    ++end;
  }
  std::memcpy(token, from, static_cast<size_t>(end));
  token[end] = '\0';
  position += end;
  return text[position];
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
