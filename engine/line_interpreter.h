// The line interpreter: one scenario text line into the line buffer and the story.
#pragma once

#include <cstdint>

#include "engine/conditions.h"
#include "engine/text_scan.h"

// Interprets a line already reduced by PickAlternative and ExpandGroups: line[length]
// is its terminator, length is below kLineCapacity, and classes are this very text's.
// The same as ReadLineSteps followed by RunLineSteps.
void InterpretLine(const char* line, int32_t length, const CharClass* classes);

// What the interpreter does with a line, read once: the per-byte scan depends on the
// line's bytes alone, and only whether a condition holds and what variables hold
// depend on the run. A run then walks the steps (RunLineSteps) instead of the bytes.
enum class LineStepKind : uint8_t {
  kText,       // bytes printed while the condition holds ("~" already a space)
  kPrint,      // "[name]": the variable printed while the condition holds
  kAssign,     // "[name=value]": the value reduced (or kept, in parentheses), then stored
  kStore,      // "[name=value]" without a "|" or "(" byte: stored as written, the work
               // of the reduction's looks charged
  kAdd,        // "[name+=n]", "[name-=n]", "[name++]", "[name--]": number added
  kCondition,  // "<left op right>": the condition's truth from now on
  kOpen,       // ";": the condition holds again
  kBreak,      // "/": the line ends here, with a line end
  kJoin,       // a final "-": the next line continues this one
  kParagraph,  // a line beginning with "#"
  kFlush,      // the end of a line beginning with "-" (printed verbatim)
  kEnd,        // the end of any other line: flushed when it printed something
};
struct LineStep {
  LineStepKind kind;
  ConditionOperator op;  // kCondition
  int32_t text;          // offset in the steps' bytes: the text, the name or the left operand
  int32_t second;        // kText: its length; offset in the bytes of kAssign's and kStore's
                         // value, kCondition's right operand and kAdd's amount (a double)
};
// True for the kinds whose second is an offset in the bytes.
constexpr bool HasSecondText(LineStepKind kind) {
  return kind == LineStepKind::kAssign || kind == LineStepKind::kStore ||
         kind == LineStepKind::kCondition || kind == LineStepKind::kAdd;
}
// Steps and bytes a line of length bytes can need at most.
constexpr int32_t MaxLineSteps(int32_t length) { return length + 2; }
constexpr int32_t MaxLineStepBytes(int32_t length) { return 3 * length + 10; }
// Reads line as InterpretLine takes it into steps (MaxLineSteps(length) entries) and
// their texts into bytes (MaxLineStepBytes(length)); returns the steps and sets
// byteCount to the bytes used. Writes nothing else.
int32_t ReadLineSteps(const char* line, int32_t length, const CharClass* classes, LineStep* steps,
                      char* bytes, int32_t& byteCount);
// Does what the steps say, as InterpretLine does for the line they were read from.
void RunLineSteps(const LineStep* steps, int32_t count, const char* bytes);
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
