// The start name: the name of the scene a story begins at, as the first line of a
// document or of a file gives it (code page 932). Both programs take it by these
// rules, so a file names the same scene in either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/limits.h"  // kStartNameLimit

// The start name that text's first line gives: its first 255 bytes, up to the first
// carriage return, line feed or NUL. A line may end with CR LF, CR or LF alone.
std::string_view FirstLineStartName(std::string_view text);

// Bytes of a file's beginning that hold its start name whatever its encoding: a
// UTF-8 byte-order mark and 255 characters of up to four bytes each, for the 255
// bytes of code page 932 they become.
constexpr size_t kStartNameHeadBytes = 3 + 4 * static_cast<size_t>(kStartNameLimit);

// The start name that a file's first bytes give. A file that is UTF-8 (it begins
// with a byte-order mark, or is well-formed UTF-8 holding a byte beyond ASCII) is
// converted to code page 932 before its first line is cut, a character without a
// form there becoming "?"; every other file is taken as code page 932 bytes. head
// holds the file's first kStartNameHeadBytes bytes, or all of a shorter file
// (wholeFile): a UTF-8 character that the head cut in two is left out, and nothing
// of a whole file is.
std::string StartNameFromFileHead(std::string_view head, bool wholeFile);

// Reads from the file at path only its first kStartNameHeadBytes, so a file of any
// size, a device or a pipe costs no more, and sets name to the start name they give.
// False, with errno set, when the file cannot be opened or read.
bool ReadStartNameFile(const std::string& path, std::string& name);
