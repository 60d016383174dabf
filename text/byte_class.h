// What each byte value is to the scanners of code page 932 text: one table that
// every scanner reads, so that no two of them can disagree about a byte.
//
// A byte's syntax roles count only where it stands as a single-byte character:
// the trail byte of a double-byte character is never syntax, whatever its value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Roles of a byte value, one bit each.
enum ByteRole : uint16_t {
  kLeadByte = 1 << 0,        // 0x80..0x9F and 0xE0..0xFF: opens a double-byte character
  kDigit = 1 << 1,           // "0".."9"
  kBlank = 1 << 2,           // space and tab: the blanks within a line
  kSpace = 1 << 3,           // space, tab, LF, VT, FF and CR: white space as C's isspace
  kLineSyntax = 1 << 4,      // "-/;{}<[~": the line interpreter acts on it
  kCheckedBracket = 1 << 5,  // "()[]{}": counted by the bracket check of a scenario line
  kAlternative = 1 << 6,     // "|" or "(": a line may hold alternatives or a group
};

// Bracket kinds in the order of the counters that track them: the bracket check
// counts the first kCheckedBracketKinds, alternatives all kBracketKinds.
constexpr int kCheckedBracketKinds = 3;
constexpr int kBracketKinds = 4;
constexpr char kBracketPairs[kBracketKinds][2] = {{'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}};

struct ByteInfo {
  uint16_t roles = 0;
  int8_t bracketKind = 0;  // index into kBracketPairs, for a bracket
  int8_t bracketStep = 0;  // +1 for an opener, -1 for a closer, 0 for every other byte
};

namespace byte_class_detail {

constexpr void Mark(std::array<ByteInfo, 256>& table, const char* bytes, uint16_t role) {
  for (const char* b = bytes; *b != '\0'; ++b) table[static_cast<unsigned char>(*b)].roles |= role;
}

constexpr std::array<ByteInfo, 256> BuildByteTable() {
  std::array<ByteInfo, 256> table{};
  for (int b = 0x80; b < 0x100; ++b) {
    if (b <= 0x9F || b >= 0xE0) table[b].roles |= kLeadByte;
  }
  Mark(table, "0123456789", kDigit);
  Mark(table, " \t", kBlank);
  Mark(table, " \t\n\v\f\r", kSpace);
  Mark(table, "-/;{}<[~", kLineSyntax);
  Mark(table, "()[]{}", kCheckedBracket);
  Mark(table, "|(", kAlternative);
  for (int8_t k = 0; k < kBracketKinds; ++k) {
    for (int8_t side = 0; side < 2; ++side) {
      ByteInfo& info = table[static_cast<unsigned char>(kBracketPairs[k][side])];
      info.bracketKind = k;
      info.bracketStep = side == 0 ? 1 : -1;
    }
  }
  return table;
}

}  // namespace byte_class_detail

// The one byte table.
inline constexpr std::array<ByteInfo, 256> kByteTable = byte_class_detail::BuildByteTable();

// The byte values with a role, in ascending order and NUL-terminated: a stop set
// for strcspn.
constexpr std::array<char, 256> BytesWithRole(uint16_t role) {
  std::array<char, 256> bytes{};
  int n = 0;
  for (int b = 1; b < 256; ++b) {
    if ((kByteTable[b].roles & role) != 0) bytes[n++] = static_cast<char>(b);
  }
  return bytes;
}

inline const ByteInfo& InfoOf(char byte) { return kByteTable[static_cast<unsigned char>(byte)]; }
inline bool HasRole(char byte, uint16_t role) { return (InfoOf(byte).roles & role) != 0; }
inline bool IsLeadByte(char byte) { return HasRole(byte, kLeadByte); }
inline bool IsDigit(char byte) { return HasRole(byte, kDigit); }
inline bool IsBlank(char byte) { return HasRole(byte, kBlank); }
inline bool IsSpace(char byte) { return HasRole(byte, kSpace); }
// True when text is not empty and holds decimal digits only.
inline bool IsDigits(std::string_view text) {
  for (const char byte : text) {
    if (!IsDigit(byte)) return false;
  }
  return !text.empty();
}
// True when any byte of text has the role, wherever it stands (a trail byte too).
inline bool HoldsByteWithRole(std::string_view text, uint16_t role) {
  for (const char byte : text) {
    if (HasRole(byte, role)) return true;
  }
  return false;
}
