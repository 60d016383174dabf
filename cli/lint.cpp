#include "cli/lint.h"

#include "cli/lint_findings.h"
#include "cli/static_checks.h"
#include "cli/story_checks.h"

LintReport LintScenario(const std::string& file, int64_t stories, std::time_t seed) {
  LintFindings findings;
  RunStaticChecks(findings);
  RunStoryChecks(findings, stories, seed);
  return LintReport{findings.Format(file, stories), findings.Warnings()};
}
