// UTF-8 as the files, the command line and the widgets use it.
#pragma once

#include <cstddef>
#include <string_view>

// The byte-order mark a UTF-8 file may begin with.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True for a byte that continues a UTF-8 sequence (10xxxxxx), never one that begins one.
inline bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Characters (code points) of well-formed UTF-8 text: its bytes that begin a sequence.
size_t Utf8CharacterCount(std::string_view text);

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is malformed
// (overlong forms, surrogates, values above U+10FFFF, a sequence cut short).
size_t Utf8SequenceLength(std::string_view text, size_t i);

// Bytes the sequence that lead begins claims: 1 below 0x80, then 2, 3 or 4 by its
// high bits (the sequence itself may still be malformed).
size_t Utf8LengthFromLead(unsigned char lead);

// Offset of the first byte that does not belong to a well-formed UTF-8 sequence,
// or std::string_view::npos when the whole text is well formed.
size_t FindInvalidUtf8(std::string_view text);

// Bytes before the first byte above 0x7F, or the whole length.
size_t AsciiPrefixLength(std::string_view text);

// True when text holds no byte above 0x7F: the same bytes in UTF-8 and code page 932.
bool IsAscii(std::string_view text);

// True when bytes begin with a UTF-8 byte-order mark, or are well-formed UTF-8
// holding at least one byte beyond ASCII: a file that is to be read as UTF-8 (any
// other file is read as code page 932).
bool IsUtf8Document(std::string_view bytes);

// The text without a leading byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);
