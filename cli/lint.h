// vellmoras-cli --lint: the scenario checks for authors, on the installed scenario.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// The scenario file name that findings on the built-in scenario name: its source's.
constexpr char kBuiltinScenarioFile[] = "vellmoras.scn";

struct LintReport {
  std::string text;  // one line per finding, then "N warnings, M notes"
  int32_t warnings = 0;
  std::string tracefile;  // with coverage: the lcov tracefile of the stories
};

// The static warnings of the installed scenario, whose source is file, without
// their count: what --check lists (the notes are --lint's).
using CheckReport = LintReport;
CheckReport CheckScenario(const std::string& file);

// Checks the installed scenario, whose source is file: first from the scenario
// itself, then in stories generated with seed. With coverageSource (the path the
// tracefile's SF: line names), also counts what the stories reached: the report
// then holds the tracefile, and its findings notes at what was never or rarely
// reached.
LintReport LintScenario(const std::string& file, int64_t stories, std::time_t seed,
                        const std::optional<std::string>& coverageSource = std::nullopt);
