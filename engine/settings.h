// Compiled-in settings and capacities of the story engine.
//
// Every capacity lives here, each with what it bounds. The switches are fields of
// the one EngineSettings instance, engineSettings, so that the programs and the
// tests can change them before a run; there is no configuration file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct EngineSettings {
  // Bound of both loops of a generation run: lines taken, and scene ends in a row.
  static constexpr int32_t kStepLimit = 30000;
  // Bound of the work of a run, in bytes scanned (see engine/work_budget.h): far
  // above what a story of the built-in scenario needs, and reached within about a
  // second by the heaviest scenario.
  static constexpr int64_t kWorkBudget = 250'000'000;
  // Bytes of the story buffer, terminator included.
  static constexpr int32_t kStoryCapacity = 327670;
  // Bytes of the line buffer and of every working copy of a line, terminator included.
  static constexpr int32_t kLineCapacity = 4096;
  // Most bytes the token reader copies into one token (token areas hold one more).
  static constexpr int32_t kTokenLimit = 4096;
  // Bytes of a variable's name or value buffer, without the extra terminator byte.
  static constexpr int32_t kVariableTextSize = 4096;
  // Slots in the variable store.
  static constexpr int32_t kMaxVariables = 80;
  // Entries in the call stack ring.
  static constexpr int32_t kCallStackSize = 1000;

  // Scenario error messages in English; off gives the Japanese texts.
  bool englishMessages = true;
  // Variable creation, string assignment and print look-ups also write trace lines.
  bool traceVariables = false;
  // Loading or saving a document regenerates the story from the text's first line.
  bool regenerateOnLoadAndSave = true;
  // The work budget of every run: kWorkBudget, lowered only by tests.
  int64_t workBudget = kWorkBudget;
  // The visit statistics file, opened by this path (relative: the current directory).
  // Empty: no file, so that nothing is read or written.
  std::string statisticsPath = "vellmoras_e.dat";
  // Longest wait of a save for another process's save of the same file to end.
  std::chrono::milliseconds statisticsLockWait{5000};
};

extern EngineSettings engineSettings;
