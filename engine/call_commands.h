// Call commands: "{" [";"] ["<" condition] [prefix] reference "}" with alternatives.
#pragma once

#include <cstdint>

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

// One alternative of a call command as NextCallAlternative reads it.
struct CallAlternative {
  bool conditional;       // it has a condition
  bool applies;           // it has none, or its condition holds now
  CallModifier modifier;  // given by the token's prefix
  const char* token;      // the whole token, in a work area that the next read overwrites
  const char* reference;  // the token after its prefix
  const char* left;       // the condition's operands, when conditional, in work areas
  const char* right;      // that the next read overwrites
};

// True when the line is a call command: its first byte is a single-byte "{".
bool IsCallCommand(const char* line, const CharClass* classes);
// Reads the alternative of a call command that begins at line[position] (0 for the
// first) and leaves position where the next one would begin. False when no further
// alternative begins there. Evaluating a condition changes no variable.
bool NextCallAlternative(const char* line, const CharClass* classes, int32_t& position,
                         CallAlternative& alternative);
// 0 with kCall when the line is no call command; -1 when no alternative applies
// (modifier not set); otherwise the modifier and the scene number of the chosen
// reference, or 0 after appending the not-found message to the line buffer.
int32_t ParseCallCommand(const char* line, const CharClass* classes, CallModifier& modifier);
// True when the line's ParseCallCommand result and modifier depend on the line and
// the installed table alone, and are then set in scene and modifier: the line is no
// call, or a call without conditions whose reference is a number naming a scene.
bool FindConstantCall(const char* line, int32_t length, const CharClass* classes, int32_t& scene,
                      CallModifier& modifier);
// True when text begins with six ASCII digits: a reference by number.
bool IsSceneNumberReference(const char* text);
// The scene number that a reference by number gives: 10000*d2 + ... + d6, whether or
// not such a scene exists.
int32_t SceneNumberOfReference(const char* text);
// Six leading digits give 10000*d2 + ... + d6 (0 when above the scene count);
// otherwise the scene of that exact name, or 0.
int32_t ResolveSceneReference(const char* text);
