// The checks of vellmoras-cli --lint that watch stories: the installed scenario
// runs through the engine itself, with a RunObserver, from a fresh history and on
// a history that grows story after story. No statistics file is read or written.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "cli/coverage.h"
#include "cli/lint_findings.h"
#include "cli/nearest_name.h"

// Characters (a double-byte character counts once) from which a line printed twice
// in one story is a finding.
constexpr int32_t kRepeatedLineCharacters = 40;

// The work that the stories of one lint may do at most, in stories' work budgets
// (engineSettings.workBudget, bytes scanned as the engine counts them): the
// stories stop, whatever their number, once that much is spent. It depends on what
// the runs do alone, never on a clock, so the same seed gives the same findings;
// it is sized so that any scenario lints within about a minute: a story that
// spends a whole budget takes about a second at most.
constexpr int64_t kLintBudgetStories = 10;

// Starts the engine with seed and no statistics file, then generates stories:
// the first half each from a fresh history, the rest on one growing history.
// setVariables are the variables that some line sets, with that line; coverage, when
// given, counts the lines and branches the stories take. Returns the number of
// stories told: fewer than asked when the lint's work budget ran out.
int64_t RunStoryChecks(LintFindings& findings, int64_t stories, std::time_t seed,
                       const std::vector<KnownName>& setVariables,
                       CoverageCounts* coverage = nullptr);
