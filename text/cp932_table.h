// Code page 932 as the build host's iconv "CP932" converts it, character by
// character, in both directions: tables that tools/cp932_table_generator writes at
// build time, so that no program opens iconv at run time.
//
// A character is one byte, or a lead byte (IsLeadByte) and the byte after it: the
// generator refuses a host whose iconv sees it otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cp932_table {

// Stands for "not a character": U+FFFF is no character of code page 932.
constexpr uint16_t kNoCharacter = 0xFFFF;

// The code point of each single byte, or kNoCharacter (every lead byte among them).
extern const uint16_t kSingleBytes[256];
// For each byte, its row of kPairs when pairs that begin with it are characters, else -1.
extern const int16_t kRowOfLead[256];
// The code point of each pair, by row (its lead byte) and trail byte, or kNoCharacter.
extern const uint16_t kPairs[][256];

// The code points that have a form, in ascending order, each with its bytes in
// kEncodedBytes: a value below 0x100 is a single byte, any other a lead byte (high)
// and its trail byte (low). All of them lie below U+10000.
extern const size_t kEncodedCount;
extern const uint16_t kEncodedCodePoints[];
extern const uint16_t kEncodedBytes[];

// Code points that iconv converts to no bytes at all (the Unicode tag characters
// in the C libraries seen so far), as inclusive ranges in ascending order.
extern const size_t kDroppedRangeCount;
extern const uint32_t kDroppedRanges[][2];

}  // namespace cp932_table
