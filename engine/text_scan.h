// Text scanning: byte classes of code page 932 text, tokens and comparison.
//
// Before any syntax is looked for, every byte of a text gets a CharClass. Only a
// SingleByte byte can be a syntax character: the trail byte of a double-byte
// character never opens a bracket or stops a token, whatever its value.
#pragma once

#include <cstdint>

#include "text/limits.h"

enum class CharClass : int8_t {
  End = 0,           // the terminating NUL
  SingleByte = 1,    // any other byte that is not a lead byte
  LeadSymbol = 2,    // lead byte 0x81
  LeadDigit = 3,     // 0x82 with trail 0x4F..0x59
  LeadLatin = 4,     // 0x82 with trail 0x60..0x9A
  LeadHiragana = 5,  // 0x82 with trail 0x9F..0xF1
  LeadKatakana = 6,  // 0x83 with trail 0x40..0x95
  LeadOther = 7,     // every other lead byte
  Trail = -1,        // the byte after a lead byte
};

// Fills classes[0..] for text up to and including its terminator, writing at most
// capacity entries. A lead byte directly before the terminator is LeadOther and the
// terminator stays End.
void ClassifyText(const char* text, CharClass* classes, int32_t capacity = kLineCapacity);
// Copies from text[position] (text is terminated) into token up to the first
// SingleByte byte that is in stops, or the terminator, or kTokenLimit bytes; terminates the token
// (token holds kTokenSize bytes). Returns the stop character, or 0 at the terminator or the
// limit. position is left on the stop character (not consumed).
char ReadToken(const char* text, const CharClass* classes, int32_t& position, const char* stops,
               char* token);
// 0 when equal; -1 when b ends while a goes on; 1 otherwise (also for a missing text,
// and for two texts equal over kCompareLimit bytes).
int CompareText(const char* a, const char* b);
