#include "engine/line_interpreter.h"

#include <cstring>
#include <string_view>

#include "engine/alternatives.h"
#include "engine/conditions.h"
#include "engine/numbers.h"
#include "engine/run_observer.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/variables.h"
#include "engine/work_budget.h"
#include "text/byte_class.h"

namespace {

// Bytes that, as single-byte characters, the per-byte scan of a line acts on.
constexpr auto kScanSyntax = BytesWithRole(kLineSyntax);

// Work areas of the reading: a token as ReadToken copies it, and the operands.
char nameArea[kTokenSize];
char valueArea[kTokenSize];
char leftOperand[kLineCapacity];
char rightOperand[kLineCapacity];
// Work areas of a run: a value reduced, and the steps of a line read at run time.
char reducedValue[kLineCapacity];
LineStep lineSteps[MaxLineSteps(kLineCapacity)];
char lineStepBytes[MaxLineStepBytes(kLineCapacity)];

// Where the steps of one line go while it is read, within the callers' capacities.
struct StepWriter {
  LineStep* steps;
  int32_t count = 0;
  int32_t capacity = 0;
  char* bytes;
  int32_t used = 0;
  int32_t byteCapacity = 0;

  void Add(const LineStep& step) {
    if (count < capacity) steps[count++] = step;
  }
  // Copies text with its terminator; returns its offset.
  int32_t Keep(const char* text) {
    const int32_t at = used;
    for (int32_t i = 0; used < byteCapacity - 1 && text[i] != '\0'; ++i) bytes[used++] = text[i];
    if (used < byteCapacity) bytes[used++] = '\0';
    return at;
  }
  // Bytes printed: joined to the text step just before, when there is one.
  void Print(const char* text, int32_t length) {
    const bool joins = count > 0 && steps[count - 1].kind == LineStepKind::kText &&
                       steps[count - 1].text + steps[count - 1].second == used;
    if (!joins) {
      if (count == capacity) return;
      Add(LineStep{LineStepKind::kText, ConditionOperator::None, used, 0});
    }
    const int32_t n = length < byteCapacity - used ? length : byteCapacity - used;
    if (n <= 0) return;
    std::memcpy(bytes + used, text, static_cast<size_t>(n));
    used += n;
    steps[count - 1].second += n;
  }
  void Mark(LineStepKind kind) { Add(LineStep{kind, ConditionOperator::None, 0, 0}); }
  // Copies a number's bytes; returns their offset.
  int32_t KeepNumber(double number) {
    const int32_t at = used;
    if (byteCapacity - used < static_cast<int32_t>(sizeof number)) return at;
    std::memcpy(bytes + used, &number, sizeof number);
    used += static_cast<int32_t>(sizeof number);
    return at;
  }
};

// The state of reading one line; nothing of it reaches the next line.
struct LineScan {
  const char* line;
  const CharClass* classes;
  StepWriter& out;
  int32_t position = 0;
  int32_t braceDepth = 0;
  // Bytes before the terminator, at most kLineCapacity - 1; the scan never passes them.
  int32_t length = 0;

  char At() const { return line[position]; }
  bool Single() const { return classes[position] == CharClass::SingleByte; }
  bool SingleIs(char c) const { return Single() && At() == c; }
};

// A single-byte "~" is output as a space.
char Visible(const LineScan& s) { return s.SingleIs('~') ? ' ' : s.At(); }

// literal -> "-" any*: the whole line verbatim, "~" as a space.
void ReadLiteralLine(LineScan& s) {
  for (; s.position < kLineCapacity && s.At() != '\0'; ++s.position) {
    const char visible = Visible(s);
    s.out.Print(&visible, 1);
  }
  s.out.Mark(LineStepKind::kFlush);
}

// "[name=value]": the value as written; the run reduces it, unless it holds neither
// a "|" nor a "(" byte: PickAlternative and ExpandGroups would then only look for
// them, and the run charges those looks' work (the value's bytes and terminator,
// twice).
void ReadAssign(LineScan& s) {
  ++s.position;
  ReadToken(s.line, s.classes, s.position, "]", valueArea);
  const std::string_view value(valueArea);
  LineStep step{LineStepKind::kAssign, ConditionOperator::None, s.out.Keep(nameArea), 0};
  if (!HoldsByteWithRole(value, kAlternative)) step.kind = LineStepKind::kStore;
  step.second = s.out.Keep(valueArea);
  s.out.Add(step);
}

// A step adding amount to the variable whose name is in nameArea.
void AddStep(LineScan& s, double amount) {
  LineStep step{LineStepKind::kAdd, ConditionOperator::None, s.out.Keep(nameArea), 0};
  step.second = s.out.KeepNumber(amount);
  s.out.Add(step);
}

// "[name+=number]" and "[name-=number]": a text without a number adds nothing.
void ReadAddNumber(LineScan& s, double sign) {
  s.position += 2;
  ReadToken(s.line, s.classes, s.position, "]", valueArea);
  double number = 0;
  ReadDecimal(valueArea, number);
  AddStep(s, sign * number);
}

void ReadVariableStep(LineScan& s) {
  double sign = 1;
  switch (ReadVariableForm(s.line, s.classes, s.position, nameArea, sign)) {
    case VariableForm::kPrint:
      s.out.Add(LineStep{LineStepKind::kPrint, ConditionOperator::None, s.out.Keep(nameArea), 0});
      break;
    case VariableForm::kAssign:
      ReadAssign(s);
      break;
    case VariableForm::kAdd:
      ReadAddNumber(s, sign);
      break;
    case VariableForm::kStep:  // "[name++]", "[name--]": the position ends after the second sign
      AddStep(s, sign);
      s.position += 2;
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

// A run of plain bytes at once: hidden inside braces, printed otherwise (while the
// condition holds). The position ends after it.
void ReadPlainRun(LineScan& s, int32_t length) {
  if (s.braceDepth == 0) s.out.Print(s.line + s.position, length);
  s.position += length;
}

// Cases that depend on depth: hidden, a variable form, or output.
void ReadVisibleByte(LineScan& s) {
  if (s.braceDepth != 0) return;
  if (s.SingleIs('[')) {
    ReadVariableStep(s);
    return;
  }
  const char visible = Visible(s);
  s.out.Print(&visible, 1);
}

// "<" condition ">": the condition's truth from here on; the byte after the ">" is
// then handled as visible text or a variable form only.
void ReadCondition(LineScan& s) {
  ++s.position;
  ConditionOperator op = ConditionOperator::None;
  ParseCondition(s.line, s.classes, s.position, leftOperand, rightOperand, op);
  LineStep step{LineStepKind::kCondition, op, s.out.Keep(leftOperand), 0};
  step.second = s.out.Keep(rightOperand);
  s.out.Add(step);
  if (s.At() != '\0') ReadVisibleByte(s);
}

// One step of the per-byte scan, on a byte that is not the terminator.
void ReadByte(LineScan& s) {
  if (s.Single()) {
    switch (s.At()) {
      case '-':
        if (s.line[s.position + 1] != '\0') break;
        s.out.Mark(LineStepKind::kJoin);
        return;
      case '/':
        s.out.Mark(LineStepKind::kBreak);
        return;
      case ';':
        s.out.Mark(LineStepKind::kOpen);
        return;
      case '{':
        ++s.braceDepth;
        return;
      case '}':
        --s.braceDepth;
        return;
      case '<':
        ReadCondition(s);
        return;
      default:
        break;
    }
  }
  ReadVisibleByte(s);
}

void ReadSteps(LineScan& s) {
  if (s.SingleIs('-')) {
    ReadLiteralLine(s);
    return;
  }
  if (s.SingleIs('#')) {  // paragraph -> "#" any*
    s.out.Mark(LineStepKind::kParagraph);
    return;
  }
  // Every step leaves the position on the byte it handled last, or on the terminator.
  while (s.position < s.length) {
    const int32_t plain = PlainRunLength(s);
    if (plain > 0) {
      ReadPlainRun(s, plain);
      continue;
    }
    ReadByte(s);
    if (s.At() == '\0') break;
    ++s.position;
  }
  s.out.Mark(LineStepKind::kEnd);
}

// "[name=value]" at run time: a value in parentheses is stored as written and
// resolved at each print; any other value is reduced once, now, also when the
// condition does not hold.
void RunAssign(const char* name, const char* value, bool conditionOpen) {
  if (value[0] == '(') {
    if (conditionOpen) AssignVariable(name, value);
    return;
  }
  PickAlternative(value, reducedValue);
  ExpandGroups(reducedValue);
  if (conditionOpen) AssignVariable(name, reducedValue);
}

double AmountOf(const LineStep& step, const char* bytes) {
  double amount = 0;
  std::memcpy(&amount, bytes + step.second, sizeof amount);
  return amount;
}

bool RunCondition(const LineStep& step, const char* bytes) {
  const char* left = bytes + step.text;
  const char* right = bytes + step.second;
  const int holds = ConditionHolds(step.op, CompareOperands(left, right));
  if (runObserver != nullptr) {
    runObserver->ConditionEvaluated(ConditionSite::Line, left, step.op, right, holds != 0);
  }
  return holds != 0;
}

}  // namespace

int32_t ReadLineSteps(const char* line, int32_t length, const CharClass* classes, LineStep* steps,
                      char* bytes, int32_t& byteCount) {
  StepWriter out{steps, 0, MaxLineSteps(length), bytes, 0, MaxLineStepBytes(length)};
  LineScan s{line, classes, out};
  s.length = length;
  ReadSteps(s);
  byteCount = out.used;
  return out.count;
}

// outputCount only ever tells whether the line printed anything since its last
// break.
void RunLineSteps(const LineStep* steps, int32_t count, const char* bytes) {
  bool conditionOpen = true;
  int32_t outputCount = 0;
  for (const LineStep* step = steps; step != steps + count; ++step) {
    const char* text = bytes + step->text;
    switch (step->kind) {
      case LineStepKind::kText:
        if (conditionOpen) outputCount += AppendBytesToLine(text, step->second);
        break;
      case LineStepKind::kPrint:
        if (conditionOpen) outputCount += PrintVariable(text);
        break;
      case LineStepKind::kAssign:
        RunAssign(text, bytes + step->second, conditionOpen);
        break;
      case LineStepKind::kStore:  // the looks for "|" and for "(" of a reduction
        ChargeWork(2 * (static_cast<int64_t>(strnlen(bytes + step->second, kLineCapacity)) + 1));
        if (conditionOpen) AssignVariable(text, bytes + step->second);
        break;
      case LineStepKind::kAdd:
        if (conditionOpen) AddToVariable(text, AmountOf(*step, bytes));
        break;
      case LineStepKind::kCondition:
        conditionOpen = RunCondition(*step, bytes);
        break;
      case LineStepKind::kOpen:
        conditionOpen = true;
        break;
      case LineStepKind::kBreak:
        BreakLine();
        outputCount = 0;
        break;
      case LineStepKind::kJoin:
        JoinNextLine();
        break;
      case LineStepKind::kParagraph:
        StartParagraph();
        break;
      case LineStepKind::kFlush:
        FlushLine();
        break;
      case LineStepKind::kEnd:
        if (outputCount != 0) {
          FlushLine();
        } else {
          CancelJoin();
        }
        break;
    }
  }
}

void InterpretLine(const char* line, int32_t length, const CharClass* classes) {
  int32_t byteCount = 0;
  const int32_t count = ReadLineSteps(line, length, classes, lineSteps, lineStepBytes, byteCount);
  RunLineSteps(lineSteps, count, lineStepBytes);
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
