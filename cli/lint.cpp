/*
 * Runs the scenario checks at two depths. CheckScenario gathers only the static findings and
 * prints their warnings with no count line. LintScenario passes the variables that the static pass
 * found set on to the story checks, and adds coverage notes and a tracefile only when a coverage
 * source is given.
 */
#include "cli/lint.h"

#include <vector>

#include "cli/coverage.h"
#include "cli/lint_findings.h"
#include "cli/static_checks.h"
#include "cli/story_checks.h"

CheckReport CheckScenario(const std::string& file) {
  LintFindings findings;
  RunStaticChecks(findings);
  return CheckReport{findings.FormatFindings(file, 0, true), findings.Warnings(), ""};
}

LintReport LintScenario(const std::string& file, int64_t stories, std::time_t seed,
                        const std::optional<std::string>& coverageSource) {
  LintFindings findings;
  std::vector<KnownName> setVariables;
  RunStaticChecks(findings, &setVariables);
  std::optional<CoverageCounts> coverage;
  if (coverageSource) coverage.emplace();
  const int64_t told =
      RunStoryChecks(findings, stories, seed, setVariables, coverage ? &*coverage : nullptr);
  std::string tracefile;
  if (coverage) {
    // The notes need the number of stories actually told, so they are added only after the story
    // checks return.
    coverage->AddNotes(findings, told);
    tracefile = coverage->Tracefile(*coverageSource);
  }
  return LintReport{findings.Format(file, told), findings.Warnings(), tracefile};
}
