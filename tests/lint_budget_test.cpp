// The stories of --lint stop at a work budget of their own, counted as the engine
// counts work: the same seed stops at the same story with the same findings, and a
// note says after how many stories the checks stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/lint_findings.h"
#include "cli/story_checks.h"
#include "engine/settings.h"
#include "scenario/scenario_parser.h"
#include "tests/scene_fixture.h"

namespace {

class LintBudgetTest : public SceneTableTest {
 protected:
  void Load(const std::string& story) {
    std::vector<ScenarioError> errors;
    ASSERT_TRUE(
        ParseScenario("@scene 1 start\n@branch 8\n@scene 2 s\n@scene 3 s\n@scene 4 s\n@scene 5 s\n"
                      "@scene 6 finished\n@branch 7\n@scene 7 end\n@scene 8 story\n" +
                          story + "@scene 9 closing\n",
                      scenario_, errors));
    loaded_ = std::make_unique<LoadedSceneTable>(scenario_);
    InstallSceneTable(loaded_->table());
  }

  // The findings' text and the stories told, for 1000 stories asked.
  std::pair<std::string, int64_t> Lint() {
    LintFindings findings;
    const int64_t told = RunStoryChecks(findings, 1000, 5, {});
    return {findings.Format("f.scn", told), told};
  }

  ScenarioSource scenario_;
  std::unique_ptr<LoadedSceneTable> loaded_;
};

}  // namespace

TEST_F(LintBudgetTest, StopsAfterTheSameStoryWithANote) {
  engineSettings.workBudget = 100000;  // each story below spends it whole
  Load("(a|b|c) (d|e)\n{000008}\n");
  const auto [findings, told] = Lint();
  EXPECT_EQ(told, kLintBudgetStories);
  EXPECT_NE(findings.find("f.scn:1: note: the checks stopped after 10 of 1000 stories, when "
                          "their work budget of 1000000 bytes scanned was spent"),
            std::string::npos)
      << findings;
  EXPECT_NE(findings.find("(in 10 of 10 stories) [run-limit]"), std::string::npos) << findings;
  EXPECT_EQ(Lint(), std::make_pair(findings, told));  // the same seed, the same findings
}

TEST_F(LintBudgetTest, ALightScenarioTellsEveryStory) {
  engineSettings.workBudget = 100000;
  Load("(a|b|c) (d|e)\n");
  const auto [findings, told] = Lint();
  EXPECT_EQ(told, 1000);
  EXPECT_EQ(findings.find("[lint-budget]"), std::string::npos) << findings;
}
