// Compiled-in settings of the story engine.
//
// Every capacity lives in text/limits.h. The switches are fields of
// the one EngineSettings instance, engineSettings, so that the programs and the
// tests can change them before a run; there is no configuration file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "text/limits.h"

struct EngineSettings {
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
  std::string statisticsPath = kDefaultStatisticsPath;
  // Longest wait of a save for another process's save of the same file to end.
  std::chrono::milliseconds statisticsLockWait{5000};
};

extern EngineSettings engineSettings;
