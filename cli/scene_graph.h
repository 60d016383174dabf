// The installed scenario as a graph: which scenes each scene calls and branches
// to, read with the engine's own call-command parser. --lint and --seen share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/call_commands.h"
#include "scenario/scene_table.h"

// One alternative of a call command of the scenario.
struct SceneCall {
  int32_t scene = 0;        // the scene whose line holds it
  int32_t lineIndex = 0;    // the line's index in that scene's textLines
  int32_t alternative = 0;  // 0 for the line's first alternative
  bool conditional = false;
  CallModifier modifier = kCall;
  bool byName = false;    // the reference is a name, not six digits
  std::string reference;  // code page 932, without the prefix
  int32_t target = 0;     // the scene it names, or 0 for none
  int32_t offset = 0;     // byte of the line where the reference begins
  const char* text = "";  // the line (code page 932), for columns
};

// Every alternative of every call command of the installed scenario, in scene and
// line order.
std::vector<SceneCall> ListSceneCalls();
// The scenes that a block (its header at block[0]) branches to, in record order,
// each once.
std::vector<int32_t> BranchTargets(const SceneRecord* block);
// The same for the block of scene n of the installed table; none when there is no
// scene n.
std::vector<int32_t> BranchTargets(int32_t n);
// True when scene n's block offers a choice: two or more scenes to branch to.
bool IsBranchPoint(int32_t n);
// Per scene (index n - 1): whether a run from scene 1 can enter it through calls
// and branches. Scene 6, which the run enters whenever nothing is left to return
// to, counts as reached; scene 7 ends the run and leads nowhere.
std::vector<bool> ReachableScenes(const std::vector<SceneCall>& calls);
// The source line of scene n's "@scene", or 0 when the table has no source.
int32_t SceneSourceLine(int32_t n);
// The source line of line index of scene n, or 0 when the table has no source.
int32_t LineSourceLine(int32_t n, int32_t index);
// The source line of record of scene n's block (its "@branch"), or the scene's
// "@scene" line when the scene has no "@branch"; 0 when the table has no source.
int32_t BranchSourceLine(int32_t n, int32_t record);
// The 1-based column, in characters of the source line, of byte offset of a scenario
// line's text (code page 932): a double-byte character counts once, and a line that
// begins with "@" was written "@@".
int32_t LineColumn(const char* text, int32_t offset);
// The same for byte offset of the condition of a branch to target, written
// "@branch TARGET <CONDITION" (TARGET in decimal, without leading zeros).
int32_t ConditionColumn(int32_t target, const char* condition, int32_t offset);
// Scene n's name in UTF-8.
std::string SceneNameUtf8(int32_t n);
// Scene n's name in UTF-8, quoted for a message.
std::string QuotedSceneName(int32_t n);
// A code page 932 text of the scenario in UTF-8, quoted for a message.
std::string QuotedText(const std::string& cp932);
