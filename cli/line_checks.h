// The static checks of one scenario line, read as a run will read it: with the
// engine's own scanners (byte classes, tokens, conditions, variable forms, call
// alternatives, groups), each alternative and group in turn instead of one drawn
// at random. What the reading finds stands at the byte of its cause.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/lint_findings.h"
#include "engine/conditions.h"
#include "engine/text_scan.h"

struct LineFinding {
  int32_t offset = 0;  // byte of the text where the cause stands
  LintCheck check = LintCheck::ProseSyntax;
  std::string message;
};

// Which of a variable's three values a form names.
enum class VariableKind { kText, kNumber, kUseCount };

struct VariableUse {
  std::string name;  // code page 932, without its prefix
  VariableKind kind = VariableKind::kText;
  int32_t offset = 0;
};

// A well-formed condition: what it compares, for the checks that need the whole
// scenario (can it ever hold?).
struct ConditionUse {
  std::string left, right;
  ConditionOperator op = ConditionOperator::None;
  int32_t offset = 0;  // of its first byte after "<"
};

struct LineReading {
  std::vector<LineFinding> findings;
  std::vector<VariableUse> printed;  // outside braces: the reader sees them
  std::vector<VariableUse> set;      // assignments of a non-empty text, and numbers
  std::vector<ConditionUse> conditions;
};

// Reads a text line (not a call command) of length bytes and its classes.
void ReadTextLine(const char* text, int32_t length, const CharClass* classes, LineReading& reading);
// Reads a call command: its alternatives' conditions and what follows its "}".
void ReadCallLine(const char* text, const CharClass* classes, LineReading& reading);
// Reads a branch condition (the text after its "<").
void ReadBranchCondition(const char* text, LineReading& reading);
// The variable a condition operand names, and which of its values; false for a literal.
bool OperandVariable(const std::string& operand, bool bothPlain, bool left, VariableUse& use);
