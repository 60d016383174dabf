// Start-up of the story engine, once per process before the first run.
#pragma once

#include <ctime>

// Seeds the random source from now, clears every scene's state, loads the
// statistics file, prepares the variable store and the installed table's line
// facts. Runs once per process (a second call starts again from the file).
void StartEngine(std::time_t now = std::time(nullptr));
// StartEngine with no statistics file from now on: every counter starts at 0 and
// a save writes nothing (the lint, the history view, fuzzers and benchmarks).
void StartEngineWithoutStatistics(std::time_t now);
