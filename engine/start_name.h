// The start name: the name of the scene a story begins at, as the first line of a
// document or of a file gives it (code page 932). Both programs take it by these
// rules, so a file names the same scene in either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/limits.h"  // kStartNameLimit

// The start name that text's first line gives: its first 255 bytes, up to the first
// carriage return or NUL. A line that ends with a bare line feed runs on into the
// next, up to the limit.
std::string_view FirstLineStartName(std::string_view text);

// Reads from the file at path only the bytes that can hold its start name, so a
// file of any size, a device or a pipe costs at most kStartNameLimit bytes, and
// sets name to the start name they give. False, with errno set, when the file
// cannot be opened or read.
bool ReadStartNameFile(const std::string& path, std::string& name);
