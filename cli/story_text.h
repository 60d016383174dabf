// How a story leaves vellmoras-cli: raw (code page 932, CR LF, as the engine made
// it) or for reading (UTF-8, LF; a byte sequence that is not code page 932 shows
// as U+FFFD).
#pragma once

#include <string>
#include <string_view>

// Appends the story as it is written to standard output.
void AppendStoryText(std::string_view story, bool raw, std::string& out);
// What follows every story but the last: a form feed and a line end.
std::string_view StorySeparator(bool raw);
