// The checks of vellmoras-cli --lint that watch stories: the installed scenario
// runs through the engine itself, with a RunObserver, from a fresh history and on
// a history that grows story after story. No statistics file is read or written.
#pragma once

#include <cstdint>
#include <ctime>

#include "cli/coverage.h"
#include "cli/lint_findings.h"

// Characters (a double-byte character counts once) from which a line printed twice
// in one story is a finding.
constexpr int32_t kRepeatedLineCharacters = 40;

// Starts the engine with seed and no statistics file, then generates stories:
// the first half each from a fresh history, the rest on one growing history.
// coverage, when given, counts the lines and branches the stories take.
void RunStoryChecks(LintFindings& findings, int64_t stories, std::time_t seed,
                    CoverageCounts* coverage = nullptr);
