#include "engine/call_commands.h"

#include <cstdio>
#include <cstring>

#include "engine/conditions.h"
#include "engine/run_observer.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/work_budget.h"
#include "scenario/scene_table.h"

namespace {

// Digits of a scene reference by number; the first one does not count.
constexpr int kReferenceDigits = 6;
// Room for the message around the token.
constexpr int32_t kMessageExtra = 64;

// "scene "%s" not found" in English; in code page 932
// "シナリオ「%s」が定義されていません。".
constexpr char kNotFoundEnglish[] = "scene %1c%s%1c not found";
constexpr char kNotFoundJapanese[] =
    "\x83\x56\x83\x69\x83\x8a\x83\x49\x81\x75%s\x81\x76\x82\xaa\x92\xe8\x8b\x60"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42";

// Work areas of this file alone, overwritten by every call command.
char token[EngineSettings::kTokenLimit + 1];
char leftOperand[EngineSettings::kTokenLimit + 1];
char rightOperand[EngineSettings::kTokenLimit + 1];
char message[EngineSettings::kTokenLimit + 1 + kMessageExtra];

bool IsSyntax(const char* line, const CharClass* classes, int32_t p, char c) {
  return classes[p] == CharClass::SingleByte && line[p] == c;
}

// Where the right operand begins after the operator at operatorAt: "=" and "!"
// take the byte after them as well, "<" and ">" a following "="; never past the end.
int32_t RightOperandStart(const char* line, int32_t operatorAt) {
  const char op = line[operatorAt];
  if (op == '\0') return operatorAt;
  int32_t p = operatorAt + 1;
  if (op == '=' || op == '!') {
    if (line[p] != '\0') ++p;
  } else if (line[p] == '=') {
    ++p;
  }
  return p;
}

// After ParseCondition read the condition that begins at start: whether a single-
// byte ">" closed it. Without one the alternative has no defined token.
bool ConditionClosed(const char* line, const CharClass* classes, int32_t start) {
  const int32_t operatorAt = start + static_cast<int32_t>(std::strlen(leftOperand));
  const int32_t closeAt =
      RightOperandStart(line, operatorAt) + static_cast<int32_t>(std::strlen(rightOperand));
  return IsSyntax(line, classes, closeAt, '>');
}

// The modifier of a token's prefix, and the prefix length.
CallModifier ReadPrefix(const char* text, int32_t& length) {
  length = 1;
  switch (text[0]) {
    case '!':
      return kDisable;
    case '#':
      return kEnable;
    case '*':
      return kClearPriority;
    case '&':
      if (text[1] == '+' || text[1] == '-') {
        length = 2;
        return text[1] == '+' ? kRaisePriority : kLowerPriority;
      }
      return kSetPriority;
    default:
      length = 0;
      return kCall;
  }
}

void AppendNotFound(const char* name) {
  if (runObserver != nullptr) runObserver->MessageWritten(EngineMessage::SceneNotFound);
  if (engineSettings.englishMessages) {
    std::snprintf(message, sizeof message, kNotFoundEnglish, '"', name, '"');
  } else {
    std::snprintf(message, sizeof message, kNotFoundJapanese, name);
  }
  AppendTextToLine(message);
}

}  // namespace

bool IsCallCommand(const char* line, const CharClass* classes) {
  return IsSyntax(line, classes, 0, '{');
}

// alternative -> ["{"] [";"] ["<" condition ">"] [prefix] reference
// After an alternative the position stands on the byte that ended its token, so
// every alternative moves it forward, and it never passes the terminator.
bool NextCallAlternative(const char* line, const CharClass* classes, int32_t& p,
                         CallAlternative& alternative) {
  if (!IsSyntax(line, classes, p, '{') && !IsSyntax(line, classes, p, '<') &&
      !IsSyntax(line, classes, p, ';')) {
    return false;
  }
  if (line[p] == '{') ++p;
  if (IsSyntax(line, classes, p, ';')) ++p;
  if (line[p] == '\0') return false;
  alternative.conditional = IsSyntax(line, classes, p, '<');
  alternative.applies = true;
  alternative.left = leftOperand;
  alternative.right = rightOperand;
  if (alternative.conditional) {
    const int32_t start = ++p;
    ConditionOperator op = ConditionOperator::None;
    ParseCondition(line, classes, p, leftOperand, rightOperand, op);
    if (!ConditionClosed(line, classes, start)) return false;
    alternative.applies = ConditionHolds(op, CompareOperands(leftOperand, rightOperand)) == 1;
  }
  ReadToken(line, classes, p, "}<;", token);
  int32_t prefix = 0;
  alternative.modifier = ReadPrefix(token, prefix);
  alternative.token = token;
  alternative.reference = token + prefix;
  return true;
}

// call -> "{" alternative { alternative } "}"
// The first alternative without a condition, or whose condition holds, is chosen.
int32_t ParseCallCommand(const char* line, const CharClass* classes, CallModifier& modifier) {
  if (!IsCallCommand(line, classes)) {
    modifier = kCall;
    return 0;
  }
  int32_t p = 0;
  CallAlternative alternative{};
  while (NextCallAlternative(line, classes, p, alternative)) {
    if (!alternative.applies) continue;
    modifier = alternative.modifier;
    const int32_t scene = ResolveSceneReference(alternative.reference);
    if (scene == 0) AppendNotFound(alternative.token);
    return scene;
  }
  return -1;
}

// Without a single-byte "<" no condition is read and the first alternative is
// chosen; a reference by number is then found from the line and the installed table
// alone. A reference by name is left to the run, which charges its look-up to the
// run's work, and so is one that names no scene, whose message the run writes.
bool FindConstantCall(const char* line, int32_t length, const CharClass* classes, int32_t& scene,
                      CallModifier& modifier) {
  modifier = kCall;
  if (!IsCallCommand(line, classes)) {
    scene = 0;
    return true;
  }
  for (int32_t p = 0; p < length; ++p) {
    if (IsSyntax(line, classes, p, '<')) return false;
  }
  int32_t p = 0;
  CallAlternative alternative{};
  if (!NextCallAlternative(line, classes, p, alternative)) {
    scene = -1;
    return true;
  }
  if (!IsSceneNumberReference(alternative.reference)) return false;
  modifier = alternative.modifier;
  scene = ResolveSceneReference(alternative.reference);
  return scene != 0;
}

bool IsSceneNumberReference(const char* text) {
  int32_t digits = 0;
  while (digits < kReferenceDigits && text[digits] >= '0' && text[digits] <= '9') ++digits;
  return digits == kReferenceDigits;
}

int32_t SceneNumberOfReference(const char* text) {
  int32_t scene = 0;
  for (int32_t i = 1; i < kReferenceDigits; ++i) scene = scene * 10 + (text[i] - '0');
  return scene;
}

// Six leading digits name a scene by number (the first digit does not count);
// anything else is a name. A number beyond the installed scenes names none. A name
// is charged to the run's work as if compared in full with every scene's name.
int32_t ResolveSceneReference(const char* text) {
  if (text == nullptr) return 0;
  int32_t scene = 0;
  if (IsSceneNumberReference(text)) {
    scene = SceneNumberOfReference(text);
  } else {
    const auto length = static_cast<int64_t>(strnlen(text, EngineSettings::kTokenLimit));
    ChargeWork((length + 1) * InstalledSceneCount());
    scene = FindSceneByName(text, sceneNames);
  }
  return scene <= InstalledSceneCount() ? scene : 0;
}
