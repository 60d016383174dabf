// Conditions: «left op right», comparing variables and literals.
//
// Every caller evaluates in three steps: ParseCondition, CompareOperands,
// ConditionHolds. Evaluating never creates or changes a variable.
#pragma once

#include <cstdint>

#include "engine/text_scan.h"

enum class ConditionOperator : int32_t {
  Equal = 0,           // "=="
  NotEqual = 1,        // "!="
  LessOrEqual = -2,    // "<="
  Less = -3,           // "<"
  GreaterOrEqual = 2,  // ">="
  Greater = 3,         // ">"
  None = 99,           // the left operand ran to the end of the text: never holds
};

enum class Relation : int32_t {
  Unequal = 0,  // only from comparing texts
  Equal = 1,
  Less = -3,
  Greater = 3,
};

// Reads a condition from text[position] (just after its "<"): left operand, operator,
// right operand and the closing ">". left and right hold 4096 bytes. position ends
// after the ">", or on the terminator when the text ends first. Returns 0; closed,
// when given, tells whether a single-byte ">" closed the condition.
int ParseCondition(const char* text, const CharClass* classes, int32_t& position, char* left,
                   char* right, ConditionOperator& op, bool* closed = nullptr);
Relation CompareOperands(const char* left, const char* right);
Relation CompareWithRight(double left, const char* right);
Relation CompareNumbers(double a, double b);
int ConditionHolds(ConditionOperator op, Relation relation);
// The operator as an author writes it ("==", "<=", ...); "" for None.
const char* OperatorText(ConditionOperator op);
