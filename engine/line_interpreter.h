// The line interpreter: one scenario text line into the line buffer and the story.
#pragma once

#include <cstdint>

#include "engine/text_scan.h"

// Interprets a line already reduced by PickAlternative and ExpandGroups: line[length]
// is its terminator, length is below kLineCapacity, and classes are this very text's.
void InterpretLine(const char* line, int32_t length, const CharClass* classes);
// The forms of a bracket that names a variable.
enum class VariableForm {
  kPrint,   // "[name]"
  kAssign,  // "[name=value]"
  kAdd,     // "[name+=number]", "[name-=number]"
  kStep,    // "[name++]", "[name--]"
  kNone,    // the name ends the line, or a lone sign follows it
};
// Reads the bracket whose "[" is at line[position]: its name into name (kTokenLimit
// + 1 bytes) and its form from the bytes after the name, where position is left.
// sign is -1 for "-=" and "--", else 1.
VariableForm ReadVariableForm(const char* line, const CharClass* classes, int32_t& position,
                              char* name, double& sign);
// 0 when the counts of "()", "[]" and "{}" among the first kBracketCheckLimit bytes
// of line[0..length) balance; otherwise writes and flushes the bracket message and
// returns 1.
int CheckBrackets(const char* line, int32_t length, const CharClass* classes);
// True when CheckBrackets would find nothing to report; writes nothing.
bool BracketsBalance(const char* line, int32_t length, const CharClass* classes);
