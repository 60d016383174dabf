#include "engine/line_interpreter.h"

#include <cstring>

#include "engine/alternatives.h"
#include "engine/conditions.h"
#include "engine/numbers.h"
#include "engine/run_observer.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/variables.h"
#include "text/byte_class.h"

namespace {

// Bytes that, as single-byte characters, the per-byte scan of a line acts on.
constexpr auto kScanSyntax = BytesWithRole(kLineSyntax);

char nameArea[kTokenSize];
char valueArea[kTokenSize];
char reducedValue[kLineCapacity];
char leftOperand[kLineCapacity];
char rightOperand[kLineCapacity];

// The state of one line; nothing of it reaches the next line.
struct LineScan {
  const char* line;
  const CharClass* classes;
  int32_t position = 0;
  int conditionOpen = 1;
  int32_t braceDepth = 0;
  int32_t outputCount = 0;
  // Bytes before the terminator, at most kLineCapacity - 1; the scan never passes them.
  int32_t length = 0;

  char At() const { return line[position]; }
  bool Single() const { return classes[position] == CharClass::SingleByte; }
  bool SingleIs(char c) const { return Single() && At() == c; }
};

// A single-byte "~" is output as a space.
char Visible(const LineScan& s) { return s.SingleIs('~') ? ' ' : s.At(); }

// literal -> "-" any*: the whole line verbatim, "~" as a space.
void InterpretLiteralLine(LineScan& s) {
  for (; s.position < kLineCapacity && s.At() != '\0'; ++s.position) AppendToLine(Visible(s));
  FlushLine();
}

// "[name=value]": a value in parentheses is stored as written and resolved at
// each print; any other value is reduced once, now, also when the flag is closed.
void Assign(LineScan& s) {
  ++s.position;
  ReadToken(s.line, s.classes, s.position, "]", valueArea);
  if (valueArea[0] == '(') {
    if (s.conditionOpen) AssignVariable(nameArea, valueArea);
    return;
  }
  PickAlternative(valueArea, reducedValue);
  ExpandGroups(reducedValue);
  if (s.conditionOpen) AssignVariable(nameArea, reducedValue);
}

// "[name+=number]" and "[name-=number]": a text without a number adds nothing.
void AddNumber(LineScan& s, double sign) {
  s.position += 2;
  ReadToken(s.line, s.classes, s.position, "]", valueArea);
  double number = 0;
  ReadDecimal(valueArea, number);
  if (s.conditionOpen) AddToVariable(nameArea, sign * number);
}

// "[name++]", "[name--]": the position ends after the second sign.
void Step(LineScan& s, double amount) {
  if (s.conditionOpen) AddToVariable(nameArea, amount);
  s.position += 2;
}

void InterpretVariableForm(LineScan& s) {
  double sign = 1;
  switch (ReadVariableForm(s.line, s.classes, s.position, nameArea, sign)) {
    case VariableForm::kPrint:
      if (s.conditionOpen) s.outputCount += PrintVariable(nameArea);
      break;
    case VariableForm::kAssign:
      Assign(s);
      break;
    case VariableForm::kAdd:
      AddNumber(s, sign);
      break;
    case VariableForm::kStep:
      Step(s, sign);
      break;
    case VariableForm::kNone:
      break;  // after a lone sign the scan goes on with the next byte as text
  }
}

// Bytes from the position on that the per-byte scan would only hide or print as
// they are: up to the terminator or a single-byte syntax character. Trail bytes
// and lead bytes are plain whatever their value.
int32_t PlainRunLength(const LineScan& s) {
  if (s.Single() && HasRole(s.At(), kLineSyntax)) return 0;  // a syntax byte right here
  int32_t end = s.position;
  for (;;) {
    end += static_cast<int32_t>(std::strcspn(s.line + end, kScanSyntax.data()));
    if (end >= s.length || s.classes[end] == CharClass::SingleByte) break;
    ++end;  // a syntax value as part of a double-byte character
  }
  return (end < s.length ? end : s.length) - s.position;
}

// A run of plain bytes at once, as the per-byte scan would: hidden inside braces,
// dropped under a closed condition, printed otherwise. The position ends after it.
void InterpretPlainRun(LineScan& s, int32_t length) {
  if (s.braceDepth == 0 && s.conditionOpen) {
    s.outputCount += AppendBytesToLine(s.line + s.position, length);
  }
  s.position += length;
}

// Cases that depend on depth and flag: hidden, a variable form, or output.
void InterpretVisibleByte(LineScan& s) {
  if (s.braceDepth != 0) return;
  if (s.SingleIs('[')) {
    InterpretVariableForm(s);
    return;
  }
  if (s.conditionOpen) s.outputCount += AppendToLine(Visible(s));
}

// "<" condition ">": the flag takes its truth; the byte after the ">" is then
// handled as visible text or a variable form only.
void InterpretCondition(LineScan& s) {
  ++s.position;
  ConditionOperator op = ConditionOperator::None;
  ParseCondition(s.line, s.classes, s.position, leftOperand, rightOperand, op);
  s.conditionOpen = ConditionHolds(op, CompareOperands(leftOperand, rightOperand));
  if (runObserver != nullptr) {
    runObserver->ConditionEvaluated(ConditionSite::Line, leftOperand, op, rightOperand,
                                    s.conditionOpen != 0);
  }
  if (s.At() != '\0') InterpretVisibleByte(s);
}

// One step of the per-byte scan, on a byte that is not the terminator.
void InterpretByte(LineScan& s) {
  if (s.Single()) {
    switch (s.At()) {
      case '-':
        if (s.line[s.position + 1] != '\0') break;
        JoinNextLine();
        return;
      case '/':
        BreakLine();
        s.outputCount = 0;
        return;
      case ';':
        s.conditionOpen = 1;
        return;
      case '{':
        ++s.braceDepth;
        return;
      case '}':
        --s.braceDepth;
        return;
      case '<':
        InterpretCondition(s);
        return;
      default:
        break;
    }
  }
  InterpretVisibleByte(s);
}

}  // namespace

void InterpretLine(const char* line, int32_t length, const CharClass* classes) {
  LineScan s{line, classes};
  s.length = length;
  if (s.SingleIs('-')) {
    InterpretLiteralLine(s);
    return;
  }
  if (s.SingleIs('#')) {  // paragraph -> "#" any*
    StartParagraph();
    return;
  }
  // Every step leaves the position on the byte it handled last, or on the terminator.
  while (s.position < s.length) {
    const int32_t plain = PlainRunLength(s);
    if (plain > 0) {
      InterpretPlainRun(s, plain);
      continue;
    }
    InterpretByte(s);
    if (s.At() == '\0') break;
    ++s.position;
  }
  if (s.outputCount != 0) {
    FlushLine();
  } else {
    CancelJoin();
  }
}

namespace {

void WriteBracketMessage(const char* line, const int32_t (&balance)[kCheckedBracketKinds]) {
  if (runObserver != nullptr) runObserver->MessageWritten(EngineMessage::BracketMismatch);
  const bool english = engineSettings.englishMessages;
  // 「メッセージ「」, 「」の」 and 「（ ）数が不正です。」 and the like, in code page 932.
  static const char* const kJapaneseMismatch[kCheckedBracketKinds] = {
      "\x81\x69 \x81\x6A\x90\x94\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7\x81\x42",
      "\x81\x6D \x81\x6E\x90\x94\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7\x81\x42",
      "\x81\x6F \x81\x70\x90\x94\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7\x81\x42",
  };
  static const char* const kEnglishMismatch[kCheckedBracketKinds] = {
      " mismatch found at count of ()",
      " mismatch found at count of []",
      " mismatch found at count of {}",
  };
  AppendTextToLine(english ? "illegal parenthesis in message \""
                           : "\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57\x81\x75");
  AppendTextToLine(line);
  AppendTextToLine(english ? "\"" : "\x81\x76\x82\xCC");
  for (int k = 0; k < kCheckedBracketKinds; ++k) {
    if (balance[k] != 0) AppendTextToLine(english ? kEnglishMismatch[k] : kJapaneseMismatch[k]);
  }
  FlushLine();
}

}  // namespace

namespace {

// Counts the brackets among line[0..length) up to the limit into balance; true when
// every count balances. Only the counts are compared: order and nesting are not
// looked at.
bool CountBrackets(const char* line, int32_t length, const CharClass* classes,
                   int32_t (&balance)[kCheckedBracketKinds]) {
  const int32_t end = length < kBracketCheckLimit ? length : kBracketCheckLimit;
  for (int32_t i = 0; i < end; ++i) {
    const ByteInfo& b = InfoOf(line[i]);
    if ((b.roles & kCheckedBracket) != 0 && classes[i] == CharClass::SingleByte) {
      balance[b.bracketKind] += b.bracketStep;
    }
  }
  return balance[0] == 0 && balance[1] == 0 && balance[2] == 0;
}

}  // namespace

// variable -> "[" name ("]" | "=" value "]" | ("+=" | "-=") number "]" | "++" | "--")
VariableForm ReadVariableForm(const char* line, const CharClass* classes, int32_t& position,
                              char* name, double& sign) {
  ++position;
  ReadToken(line, classes, position, "=+-]", name);
  const char at = line[position];
  const char next = at == '\0' ? '\0' : line[position + 1];
  sign = at == '-' ? -1 : 1;
  switch (at) {
    case ']':
      return VariableForm::kPrint;
    case '=':
      return VariableForm::kAssign;
    case '+':
    case '-':
      if (next == '=') return VariableForm::kAdd;
      if (next == at) return VariableForm::kStep;
      return VariableForm::kNone;
    default:
      return VariableForm::kNone;
  }
}

bool BracketsBalance(const char* line, int32_t length, const CharClass* classes) {
  int32_t balance[kCheckedBracketKinds] = {0, 0, 0};
  return CountBrackets(line, length, classes, balance);
}

int CheckBrackets(const char* line, int32_t length, const CharClass* classes) {
  int32_t balance[kCheckedBracketKinds] = {0, 0, 0};
  if (CountBrackets(line, length, classes, balance)) return 0;
  WriteBracketMessage(line, balance);
  return 1;
}
