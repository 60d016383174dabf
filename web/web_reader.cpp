// The web reader's side of the engine: what the page (web/page.js) calls, through
// the module's ccall, to tell stories with the same engine as vellmoras-cli.
//
// The reader's history is the statistics file itself, in the module's in-memory
// file system at the path the page gives: the page copies it there from the
// browser's local storage and back, under a Web Lock, around ReaderSave, so that
// the engine's own load, merge and save rules keep it.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/story_text.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene_state.h"
#include "engine/start_name.h"
#include "engine/statistics_records.h"
#include "scenario/scenario_parser.h"
#include "text/cp932.h"
#include "text/quote.h"

namespace {

std::string message;  // what the last call has to tell the reader, UTF-8
std::string story;    // the last story, UTF-8 with LF line ends
std::string startName;

// Layout flags as one number for the page: bit 0 joinNextLine, 1 atLineStart,
// 2 indentPending.
constexpr int kJoinBit = 1, kLineStartBit = 2, kIndentBit = 4;

}  // namespace

extern "C" {

// Installs the scenario source (UTF-8) named name, or the built-in scenario when
// source is null. 0 when it is installed; 1 with ReaderMessage holding its
// errors, one "NAME:LINE: message" a line, as vellmoras-cli --check words them.
EMSCRIPTEN_KEEPALIVE int ReaderUseScenario(const char* name, const char* source, int size) {
  static std::unique_ptr<LoadedSceneTable> loaded;
  message.clear();
  if (source == nullptr) {
    InstallSceneTable(BuiltinSceneTable());
    return 0;
  }
  ScenarioSource scenario;
  std::vector<ScenarioError> errors;
  if (!ParseScenario(std::string_view(source, static_cast<size_t>(size)), scenario, errors)) {
    for (const ScenarioError& e : errors) message += FormatScenarioError(name, e) + "\n";
    return 1;
  }
  loaded = std::make_unique<LoadedSceneTable>(scenario);
  InstallSceneTable(loaded->table());
  return 0;
}

// Starts the engine as a program run does, with time standing in for the clock
// (the page's #seed=T, or now) and the history file at historyPath ("" for none:
// an empty history that is never saved, as --fresh).
EMSCRIPTEN_KEEPALIVE void ReaderStart(double time, const char* historyPath) {
  const auto now = static_cast<std::time_t>(time);
  if (historyPath[0] == '\0') {
    StartEngineWithoutStatistics(now);
    return;
  }
  UseStatisticsFile(historyPath);
  StartEngine(now);
}

// Takes the start name (UTF-8, cut as --start cuts it) for the stories to come.
// 0 when it names a scene or is empty; 1 when it names none (the stories start at
// scene 1, as in the other programs), with ReaderMessage saying so.
EMSCRIPTEN_KEEPALIVE int ReaderStartName(const char* utf8) {
  message.clear();
  std::string converted;
  if (!Utf8ToCp932(utf8, converted)) {
    startName.clear();
    message = "The start name " + QuoteForMessage(utf8) +
              " has a character without a code page 932 form; starting at scene 1.";
    return 1;
  }
  startName = FirstLineStartName(converted);
  if (startName.empty() || FindSceneByName(startName.c_str(), sceneNames) != 0) return 0;
  message = "No scene is named " + QuoteForMessage(utf8) + "; starting at scene 1.";
  startName.clear();
  return 1;
}

// Tells one story from the start name and returns it as vellmoras-cli prints it.
EMSCRIPTEN_KEEPALIVE const char* ReaderStory() {
  GenerateStory(startName.c_str());
  story.clear();
  AppendStoryText(
      std::string_view(storyBuffer.text, strnlen(storyBuffer.text, sizeof storyBuffer.text)), false,
      story);
  return story.c_str();
}

// Tells count stories and keeps none: the engine's speed in this browser.
EMSCRIPTEN_KEEPALIVE void ReaderGenerateMany(int count) {
  for (int i = 0; i < count; ++i) GenerateStory(startName.c_str());
}

// Saves the history file, merged with what it holds now (the page has just copied
// the stored history there). Whatever befell the file is not the reader's concern
// here: the page keeps the file's text, not the file.
EMSCRIPTEN_KEEPALIVE void ReaderSave() {
  SaveStatistics();
  TakeStatisticsNotes();
}

// 1 when the file at path reads as a history of the installed scenario.
EMSCRIPTEN_KEEPALIVE int ReaderCheckHistory(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  static StoredCounters counters;
  const bool good = ReadStatisticsRecords(file, StatisticsRecordCount(), counters);
  std::fclose(file);
  return good ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* ReaderMessage() { return message.c_str(); }

// What steers the next story besides the history: the random source's state and
// the layout flags the last story left.
EMSCRIPTEN_KEEPALIVE uint32_t ReaderRandomState() { return RandomState(); }

EMSCRIPTEN_KEEPALIVE int ReaderLayoutFlags() {
  const LayoutFlags flags = CurrentLayoutFlags();
  return (flags.joinNextLine != 0 ? kJoinBit : 0) | (flags.atLineStart != 0 ? kLineStartBit : 0) |
         (flags.indentPending != 0 ? kIndentBit : 0);
}

EMSCRIPTEN_KEEPALIVE void ReaderRestore(uint32_t randomState, int layoutFlags) {
  SeedRandom(randomState);
  RestoreLayoutFlags({(layoutFlags & kJoinBit) != 0 ? 1 : 0,
                      (layoutFlags & kLineStartBit) != 0 ? 1 : 0,
                      (layoutFlags & kIndentBit) != 0 ? 1 : 0});
}

// Every scene's visits, in scene order, separated by spaces: with the random state
// and the layout flags, all that a story depends on (the last scene's too, which
// the history file never holds).
EMSCRIPTEN_KEEPALIVE const char* ReaderVisits() {
  message.clear();
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    if (n > 1) message += ' ';
    message += std::to_string(sceneState.visits[n - 1]);
  }
  return message.c_str();
}

// Sets every scene's visits from a list as ReaderVisits gives it; scenes the list
// leaves out, and what is no number, count 0.
EMSCRIPTEN_KEEPALIVE void ReaderSetVisits(const char* list) {
  const char* p = list;
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    char* end = nullptr;
    const long visits = std::strtol(p, &end, 10);
    const bool read = end != p && visits >= 0 && visits <= INT32_MAX;
    SetStoredCounters(n, read ? static_cast<int32_t>(visits) : 0, 0);
    if (end != p) p = end;
  }
}

// Records of the history file: one per scene but the last.
EMSCRIPTEN_KEEPALIVE int ReaderRecordCount() { return StatisticsRecordCount(); }
EMSCRIPTEN_KEEPALIVE int ReaderSceneCount() { return InstalledSceneCount(); }

}  // extern "C"
