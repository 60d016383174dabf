// The scenario source format (.scn): UTF-8 text in, a scene table in code page 932
// out. The build compiles the built-in scenario with it (tools/scenario_compiler)
// and the command-line program loads a scenario file with it at run time.
//
// docs/scenario-format.md describes the format and the scenario language for
// authors. What the parser keeps to: a line is taken without its LF or CR LF; a
// UTF-8 byte-order mark at the very start is dropped; "@#" is a comment, "@@" a
// scenario line without its first "@", "@word" a directive (scene, label, nolines,
// branch, empty) and anything else a scenario line of the current scene, verbatim.
// Texts are converted to code page 932 here, so every limit in bytes is one of
// code page 932. The first @branch of a scene fills its header's target and
// condition; each further one adds a branch record. Every error is collected (up
// to kMaxReportedErrors) with its line; any error fails the whole file.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/scene_table.h"
#include "text/limits.h"  // kMaxScenarioTextBytes

// Errors reported for one file before the parser gives up on the rest.
constexpr size_t kMaxReportedErrors = 50;

struct ScenarioBranch {
  int32_t target = 0;
  bool hasCondition = false;
  std::string condition;  // code page 932, without the opening "<"
  int32_t sourceLine = 0;
};

// One scene as the source describes it; every text is in code page 932.
struct ScenarioScene {
  std::string name;
  std::vector<std::string> labels;
  std::vector<std::string> lines;
  bool nullLines = false;                // "@nolines": null line list instead of an empty one
  std::vector<ScenarioBranch> branches;  // the first fills the header
  int32_t sourceLine = 0;                // line of its "@scene"
  std::vector<int32_t> lineSources;      // line of the source of each of lines
};

struct ScenarioSource {
  std::vector<ScenarioScene> scenes;  // scene n at index n - 1
};

struct ScenarioError {
  int32_t line = 0;  // 1-based line of the source
  std::string message;
};

// Parses UTF-8 source text. Returns true with scenario filled when the text has
// no error; otherwise false with every error found (at most kMaxReportedErrors
// and one saying that more were left out), in line order.
bool ParseScenario(std::string_view utf8, ScenarioSource& scenario,
                   std::vector<ScenarioError>& errors);

// "FILE:LINE: message".
std::string FormatScenarioError(std::string_view file, const ScenarioError& error);

// A scene table that owns its storage: per scene its header record, one record per
// further branch and an all-zero terminator; null-terminated header, name, label,
// line and condition lists. Headers are writable (cursor). Not copyable: the table
// points into the object itself.
// The shape of a scene's block, for everything that builds scene tables (the
// loader below and the build-time compiler): its header, which carries the first
// branch, one record per further branch, then the all-zero terminator.
// Records of scene s's block, the terminator included.
size_t BlockSize(const ScenarioScene& s);
// The branch that record k of s's block carries, or null: the header of a scene
// without branches carries none, and the terminator (k = BlockSize(s) - 1) is empty.
const ScenarioBranch* BlockBranch(const ScenarioScene& s, size_t k);

class LoadedSceneTable {
 public:
  explicit LoadedSceneTable(const ScenarioSource& scenario);
  LoadedSceneTable(const LoadedSceneTable&) = delete;
  LoadedSceneTable& operator=(const LoadedSceneTable&) = delete;

  const SceneTable& table() const { return table_; }

 private:
  const char* const* List(const std::vector<std::string>& texts);
  const char* const* ListOfOne(const std::string& text);
  // A copy of text with its terminator, end to end with the others in blocks that
  // never move: a scenario of many short lines costs its bytes, not a string each.
  const char* Keep(std::string_view text);

  std::vector<std::unique_ptr<char[]>> textBlocks_;  // every text, stable in place
  char* nextText_ = nullptr;                         // where the next one goes
  size_t textRoom_ = 0;                              // bytes left in the last block
  std::deque<std::vector<const char*>> lists_;       // null-terminated lists
  std::deque<std::vector<int32_t>> lineSources_;     // and the branch records' lines
  std::vector<SceneSource> sources_;
  std::vector<SceneRecord> records_;
  std::vector<SceneRecord*> headers_;
  std::vector<const char*> names_;
  SceneTable table_{};
};

// Reads and parses the file at path. On failure fills errors (a file that cannot
// be read gives one error at line 0) and returns false.
bool LoadScenarioFile(const std::string& path, ScenarioSource& scenario,
                      std::vector<ScenarioError>& errors);
// Appends the bytes of the file at path to content. False, with the reason, when
// it cannot be opened or read, or holds more than kMaxScenarioFileBytes.
bool ReadScenarioFile(const std::string& path, std::string& content, std::string& reason);
