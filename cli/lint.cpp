#include "cli/lint.h"

#include "cli/coverage.h"
#include "cli/lint_findings.h"
#include "cli/static_checks.h"
#include "cli/story_checks.h"

LintReport LintScenario(const std::string& file, int64_t stories, std::time_t seed,
                        const std::optional<std::string>& coverageSource) {
  LintFindings findings;
  RunStaticChecks(findings);
  std::optional<CoverageCounts> coverage;
  if (coverageSource) coverage.emplace();
  RunStoryChecks(findings, stories, seed, coverage ? &*coverage : nullptr);
  std::string tracefile;
  if (coverage) {
    coverage->AddNotes(findings, stories);
    tracefile = coverage->Tracefile(*coverageSource);
  }
  return LintReport{findings.Format(file, stories), findings.Warnings(), tracefile};
}
