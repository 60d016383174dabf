#include "engine/conditions.h"

#include "engine/numbers.h"
#include "engine/settings.h"
#include "engine/variables.h"

namespace {

// An operand keeps at most this many bytes, so that it fits the callers' areas.
constexpr int32_t kOperandLimit = kLineCapacity - 1;

// The token reader may copy kTokenLimit bytes: operands are read here first.
char operandToken[kTokenSize];

enum class OperandKind { Plain, Numeric, UseCount };

OperandKind KindOf(const char* operand) {
  if (operand[0] == '%') return OperandKind::Numeric;
  if (operand[0] == '$') return OperandKind::UseCount;
  return OperandKind::Plain;
}

// Reads one operand up to a stop character into out, cut to kOperandLimit bytes.
void ReadOperand(const char* text, const CharClass* classes, int32_t& position, const char* stops,
                 char* out) {
  ReadToken(text, classes, position, stops, operandToken);
  int32_t i = 0;
  for (; i < kOperandLimit && operandToken[i] != '\0'; ++i) out[i] = operandToken[i];
  out[i] = '\0';
}

// Moves one byte on, but never past the terminator.
void Advance(const char* text, int32_t& position) {
  if (text[position] != '\0') ++position;
}

// The operator at text[position]; "=" and "!" always take the byte after them.
ConditionOperator ReadOperator(const char* text, int32_t& position) {
  switch (text[position]) {
    case '=':
    case '!': {
      const bool equal = text[position] == '=';
      Advance(text, position);
      Advance(text, position);
      return equal ? ConditionOperator::Equal : ConditionOperator::NotEqual;
    }
    case '<':
    case '>': {
      const bool less = text[position] == '<';
      Advance(text, position);
      const bool orEqual = text[position] == '=';
      if (orEqual) Advance(text, position);
      if (less) return orEqual ? ConditionOperator::LessOrEqual : ConditionOperator::Less;
      return orEqual ? ConditionOperator::GreaterOrEqual : ConditionOperator::Greater;
    }
    default:
      return ConditionOperator::None;
  }
}

// A literal that does not begin with a number compares as 0.
double LiteralValue(const char* literal) {
  double value = 0;
  ReadDecimal(literal, value);
  return value;
}

// The numeric value or use count of a prefixed operand; 0 for a missing variable.
double PrefixedValue(const char* operand) {
  const int slot = FindVariable(operand + 1);
  if (slot < 0) return 0;
  if (KindOf(operand) == OperandKind::Numeric) return variableStore.number[slot];
  return variableStore.useCount[slot];
}

}  // namespace

// condition -> left ("==" | "!=" | "<=" | "<" | ">=" | ">") right ">"
int ParseCondition(const char* text, const CharClass* classes, int32_t& position, char* left,
                   char* right, ConditionOperator& op, bool* closed) {
  ReadOperand(text, classes, position, "!=><", left);
  op = ReadOperator(text, position);
  if (op == ConditionOperator::None) {
    right[0] = '\0';
    if (closed != nullptr) *closed = false;
    return 0;
  }
  ReadOperand(text, classes, position, ">", right);
  if (closed != nullptr) {
    *closed = text[position] == '>' && classes[position] == CharClass::SingleByte;
  }
  Advance(text, position);
  return 0;
}

Relation CompareOperands(const char* left, const char* right) {
  const OperandKind leftKind = KindOf(left);
  if (leftKind == OperandKind::Plain && KindOf(right) == OperandKind::Plain) {
    const int slot = FindVariable(left);
    if (slot < 0) return right[0] == '\0' ? Relation::Equal : Relation::Unequal;
    return CompareText(variableStore.value[slot], right) == 0 ? Relation::Equal : Relation::Unequal;
  }
  const double leftValue =
      leftKind == OperandKind::Plain ? LiteralValue(left) : PrefixedValue(left);
  return CompareWithRight(leftValue, right);
}

Relation CompareWithRight(double left, const char* right) {
  const double rightValue =
      KindOf(right) == OperandKind::Plain ? LiteralValue(right) : PrefixedValue(right);
  return CompareNumbers(left, rightValue);
}

// Unordered numbers (a NaN on either side) count as equal.
Relation CompareNumbers(double a, double b) {
  if (a < b) return Relation::Less;
  if (a > b) return Relation::Greater;
  return Relation::Equal;
}

int ConditionHolds(ConditionOperator op, Relation relation) {
  switch (op) {
    case ConditionOperator::Equal:
      return relation == Relation::Equal;
    case ConditionOperator::NotEqual:
      return relation == Relation::Unequal || relation == Relation::Less ||
             relation == Relation::Greater;
    case ConditionOperator::LessOrEqual:
      return relation == Relation::Equal || relation == Relation::Less;
    case ConditionOperator::Less:
      return relation == Relation::Less;
    case ConditionOperator::GreaterOrEqual:
      return relation == Relation::Equal || relation == Relation::Greater;
    case ConditionOperator::Greater:
      return relation == Relation::Greater;
    case ConditionOperator::None:
      return 0;
  }
  return 0;
}

const char* OperatorText(ConditionOperator op) {
  switch (op) {
    case ConditionOperator::Equal:
      return "==";
    case ConditionOperator::NotEqual:
      return "!=";
    case ConditionOperator::LessOrEqual:
      return "<=";
    case ConditionOperator::Less:
      return "<";
    case ConditionOperator::GreaterOrEqual:
      return ">=";
    case ConditionOperator::Greater:
      return ">";
    case ConditionOperator::None:
      break;
  }
  return "";
}
