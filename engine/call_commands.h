// Call commands: "{" [";"] ["<" condition] [prefix] reference "}" with alternatives.
#pragma once

#include <cstdint>

#include "engine/conditions.h"
#include "engine/text_scan.h"

enum CallModifier : int32_t {
  kCall = 0,           // no prefix: call the scene
  kDisable = 1,        // "!"
  kEnable = 2,         // "#"
  kSetPriority = 3,    // "&" not followed by "+" or "-"
  kRaisePriority = 4,  // "&+"
  kLowerPriority = 5,  // "&-", never below 0
  kClearPriority = 6,  // "*"
};

// One alternative of a call command as NextCallAlternative reads it. Its texts are
// in work areas that the next read overwrites.
struct CallAlternative {
  bool conditional;      // it has a condition
  ConditionOperator op;  // the condition's operator, when conditional
  const char* left;      // the condition's operands, when conditional
  const char* right;
  CallModifier modifier;  // given by the token's prefix
  const char* token;      // the whole token
  const char* reference;  // the token after its prefix
  int32_t scene;          // the scene the reference names in the installed table, or 0
  int64_t lookUpWork;     // the work of finding it: a reference by name is looked up
};

// call -> "{" alternative { alternative } "}"
// The one way to read a call command. A line that is no call command gives 0 with
// kCall. Otherwise the first alternative that applies counts: its modifier, and its
// scene, or 0 after the not-found message was appended to the line buffer when it
// names none. -1 when no alternative applies (modifier not set). Neither reads nor
// changes the scenes' state. The run reads the same alternatives once per installed
// table (NextCallAlternative) and chooses among them (ChooseCallAlternative).
int32_t ParseCallCommand(const char* line, const CharClass* classes, CallModifier& modifier);
// The scene that a reference names in the installed table: six leading digits give
// 10000*d2 + ... + d6 (the first digit does not count, bytes after the sixth are
// ignored), anything else is a name matched exactly. 0 when it names no scene,
// a number beyond the installed scenes included.
int32_t ResolveSceneReference(const char* text);

// True when the line is a call command: its first byte is a single-byte "{".
bool IsCallCommand(const char* line, const CharClass* classes);
// Reads the alternative of a call command that begins at line[position] (0 for the
// first) and leaves position where the next one would begin. False when no further
// alternative begins there. Reading evaluates nothing and writes no message.
bool NextCallAlternative(const char* line, const CharClass* classes, int32_t& position,
                         CallAlternative& alternative);
// True when the alternative has no condition, or its condition holds now.
bool CallAlternativeApplies(const CallAlternative& alternative);
// The first of the alternatives read before that applies is chosen, as
// ParseCallCommand chooses; its look-up is charged to the run's work. Returns its
// scene and sets modifier, or returns 0 after appending the not-found message when
// it names no scene; -1 when none applies (modifier not set).
int32_t ChooseCallAlternative(const CallAlternative* alternatives, int32_t count,
                              CallModifier& modifier);
// True when text begins with six ASCII digits: a reference by number.
bool IsSceneNumberReference(const char* text);
// The scene number that a reference by number gives: 10000*d2 + ... + d6, whether or
// not such a scene exists.
int32_t SceneNumberOfReference(const char* text);
