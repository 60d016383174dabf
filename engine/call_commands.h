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

// 0 with kCall when the line is no call command; -1 when no alternative applies
// (modifier not set); otherwise the modifier and the scene number of the chosen
// reference, or 0 after appending the not-found message to the line buffer.
int32_t ParseCallCommand(const char* line, const CharClass* classes, CallModifier& modifier);
// Six leading digits give 10000*d2 + ... + d6 (0 when above the scene count);
// otherwise the scene of that exact name, or 0.
int32_t ResolveSceneReference(const char* text);
