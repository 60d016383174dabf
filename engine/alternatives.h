// Random alternatives: top-level "|" choices and parenthesised groups.
//
// Both operations work on one NUL-terminated text of at most 4096 bytes and never
// lengthen it. Each keeps its own static work areas: ExpandGroupsOnce calls
// PickAlternative in the middle of a scan that still needs its own classes.
#pragma once

#include <cstdint>

#include "engine/text_scan.h"
#include "text/limits.h"  // kSeparatorScanLimit, kGroupPassLimit

// Writes one top-level alternative of text into result (4096 bytes). Draws one
// random value when the text has a top-level separator in its first 1024 bytes,
// none otherwise. Returns 0.
int PickAlternative(const char* text, char* result);
// Replaces the groups of text (in a 4096-byte buffer) level by level. Returns 0.
int ExpandGroups(char* text);
// Charges the work that PickAlternative and then ExpandGroups charge for a text of
// length bytes that holds neither "|" nor "(": one look through it for each. A
// print of such a value, which skips both, charges this, so that it costs what
// reducing it would.
void ChargePlainTextReduction(int32_t length);

// Number of top-level separators among the first 1024 bytes.
int CountSeparators(const char* text, const CharClass* classes, char separator);
// 1 when a pass of ExpandGroups is to run: a single-byte "(" before the first "/"
// and outside square brackets.
int HasOpenGroup(const char* text, const CharClass* classes);
// One pass: copies source into result with every group replaced by one alternative.
void ExpandGroupsOnce(const char* source, const CharClass* classes, char* result);
