// The line interpreter: one scenario text line into the line buffer and the story.
#pragma once

#include "engine/text_scan.h"

// Interprets a line already reduced by PickAlternative and ExpandGroups, in a
// 4096-byte area, with classes computed for this very text.
void InterpretLine(const char* line, const CharClass* classes);
// The same for a line whose length is known: line[length] is its terminator and
// length is below 4096.
void InterpretLine(const char* line, int32_t length, const CharClass* classes);
// 0 when the counts of "()", "[]" and "{}" among the first 1024 bytes balance;
// otherwise writes and flushes the bracket message and returns 1.
int CheckBrackets(const char* line, const CharClass* classes);
// The same for a line whose terminator is line[length].
int CheckBrackets(const char* line, int32_t length, const CharClass* classes);
