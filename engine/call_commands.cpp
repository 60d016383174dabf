#include "engine/call_commands.h"

#include <cstdio>
#include <cstring>

#include "engine/conditions.h"
#include "engine/run_observer.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/work_budget.h"
#include "scenario/scene_table.h"
#include "text/byte_class.h"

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
char token[kTokenSize];
char leftOperand[kTokenSize];
char rightOperand[kTokenSize];
char message[kTokenSize + kMessageExtra];

bool IsSyntax(const char* line, const CharClass* classes, int32_t p, char c) {
  return classes[p] == CharClass::SingleByte && line[p] == c;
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

// A reference by name is charged to the run's work as if compared in full with
// every scene's name.
int64_t LookUpWork(const char* reference) {
  if (IsSceneNumberReference(reference)) return 0;
  const auto length = static_cast<int64_t>(strnlen(reference, kTokenLimit));
  return (length + 1) * InstalledSceneCount();
}

// The chosen alternative: its modifier, its look-up charged, the not-found message
// when it names no scene.
int32_t TakeAlternative(const CallAlternative& alternative, CallModifier& modifier) {
  modifier = alternative.modifier;
  ChargeWork(alternative.lookUpWork);
  if (alternative.scene == 0) AppendNotFound(alternative.token);
  return alternative.scene;
}

}  // namespace

int32_t ParseCallCommand(const char* line, const CharClass* classes, CallModifier& modifier) {
  if (!IsCallCommand(line, classes)) {
    modifier = kCall;
    return 0;
  }
  int32_t position = 0;
  CallAlternative alternative{};
  while (NextCallAlternative(line, classes, position, alternative)) {
    if (CallAlternativeApplies(alternative)) return TakeAlternative(alternative, modifier);
  }
  return -1;
}

int32_t ResolveSceneReference(const char* text) {
  const int32_t scene = IsSceneNumberReference(text) ? SceneNumberOfReference(text)
                                                     : FindSceneByName(text, sceneNames);
  return scene <= InstalledSceneCount() ? scene : 0;
}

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
  alternative.op = ConditionOperator::None;
  alternative.left = leftOperand;
  alternative.right = rightOperand;
  if (alternative.conditional) {
    ++p;
    bool closed = false;
    ParseCondition(line, classes, p, leftOperand, rightOperand, alternative.op, &closed);
    if (!closed) return false;
  }
  ReadToken(line, classes, p, "}<;", token);
  int32_t prefix = 0;
  alternative.modifier = ReadPrefix(token, prefix);
  alternative.token = token;
  alternative.reference = token + prefix;
  alternative.scene = ResolveSceneReference(alternative.reference);
  alternative.lookUpWork = LookUpWork(alternative.reference);
  return true;
}

bool CallAlternativeApplies(const CallAlternative& alternative) {
  if (!alternative.conditional) return true;
  const bool holds =
      ConditionHolds(alternative.op, CompareOperands(alternative.left, alternative.right)) == 1;
  if (runObserver != nullptr) {
    runObserver->ConditionEvaluated(ConditionSite::Call, alternative.left, alternative.op,
                                    alternative.right, holds);
  }
  return holds;
}

int32_t ChooseCallAlternative(const CallAlternative* alternatives, int32_t count,
                              CallModifier& modifier) {
  for (int32_t i = 0; i < count; ++i) {
    if (CallAlternativeApplies(alternatives[i])) return TakeAlternative(alternatives[i], modifier);
  }
  return -1;
}

bool IsSceneNumberReference(const char* text) {
  int32_t digits = 0;
  while (digits < kReferenceDigits && IsDigit(text[digits])) ++digits;
  return digits == kReferenceDigits;
}

int32_t SceneNumberOfReference(const char* text) {
  int32_t scene = 0;
  for (int32_t i = 1; i < kReferenceDigits; ++i) scene = scene * 10 + (text[i] - '0');
  return scene;
}
