// Every capacity and limit of Vellmoras, one line each. Values that follow from
// another are written as that other value, never restated.
#pragma once

#include <cstddef>
#include <cstdint>

// Scenes a scene table may hold: the size of the per-scene state arrays.
constexpr int32_t kMaxScenes = 396;
// Most records in one scene block, header included.
constexpr int32_t kMaxBlockRecords = 100;
// Most name entries a scene look-up by name examines.
constexpr int32_t kNameLookupLimit = 10000;
// Bytes of the line buffer and of every working copy of a line, terminator included.
constexpr int32_t kLineCapacity = 4096;
// Bytes a scenario text may hold: a line's working copy less its terminator.
constexpr size_t kMaxScenarioTextBytes = kLineCapacity - 1;
// Bytes of the story buffer, terminator included.
constexpr int32_t kStoryCapacity = 327670;
// Most bytes the token reader copies into one token.
constexpr int32_t kTokenLimit = 4096;
// Bytes of a token area (an operand, a name, a value read by the token reader):
// kTokenLimit and the terminator.
constexpr int32_t kTokenSize = kTokenLimit + 1;
// Bytes of a variable's name or value buffer, without the extra terminator byte.
constexpr int32_t kVariableTextSize = 4096;
// Slots in the variable store.
constexpr int32_t kMaxVariables = 80;
// Entries in the call stack ring.
constexpr int32_t kCallStackSize = 1000;
// Bound of both loops of a generation run: lines taken, and scene ends in a row.
constexpr int32_t kStepLimit = 30000;
// Bound of the work of a run, in bytes scanned (see engine/work_budget.h): far above
// what a story of the built-in scenario needs, and reached within about a second by
// the heaviest scenario.
constexpr int64_t kWorkBudget = 250'000'000;
// Bytes of a scenario file at most: far beyond any scenario of kMaxScenes scenes.
constexpr size_t kMaxScenarioFileBytes = size_t{64} << 20;
// Leading bytes of a text over which its top-level "|" separators are counted.
constexpr int32_t kSeparatorScanLimit = 1024;
// Leading bytes of a scenario line whose bracket counts are checked.
constexpr int32_t kBracketCheckLimit = 1024;
// Passes the group expansion makes over one text at most.
constexpr int32_t kGroupPassLimit = 10;
// Byte positions a text comparison examines.
constexpr int32_t kCompareLimit = 4096;
// Most bytes of a start name taken from a first line: a document's text is read into
// 256 bytes, terminator included.
constexpr int32_t kStartNameLimit = 256 - 1;
// The visit statistics file of the built-in scenario, in the current directory.
constexpr char kDefaultStatisticsPath[] = "vellmoras_e.dat";
