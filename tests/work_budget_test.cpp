#include "engine/work_budget.h"

#include <string>

#include "engine/generation_run.h"
#include "tests/scene_fixture.h"

namespace {

// Levels of parentheses in the value: as many as a print expands.
constexpr int kLevels = 10;
// Prints of the variable on one line: "p" and 1364 times "[d]" fill it, and the
// bracket check's limit of 1024 bytes falls between two prints.
constexpr int kPrintsPerLine = 1364;

// A value of about 1000 bytes, groups ten levels deep. Beginning with "(", it is
// stored as written, and each print expands all ten levels again and draws
// between "x" and "y".
std::string DeepValue() {
  const int outer = kLevels - 1;
  return std::string(outer, '(') + std::string(980, 'v') + "(x|y)" + std::string(outer, ')');
}

std::string PrintLine() {
  std::string line = "p";
  for (int i = 0; i < kPrintsPerLine; ++i) line += "[d]";
  return line;
}

class WorkBudgetTest : public SceneTableTest {
 protected:
  // Scene 1 assigns the value and calls scene 8, which prints it on one line and
  // calls itself: only a limit ends the run.
  void BuildPathologicalScenario() {
    table.Add("start", {"[d=" + DeepValue() + "]", "{000008}"});
    table.FillTo(5);
    table.Add("finished", {}, {{7}});
    table.Add("end");
    table.Add("loop", {PrintLine(), "{000008}"});
    table.Install();
  }
  static std::string StoryText() { return std::string(storyBuffer.text); }
};

}  // namespace

TEST_F(WorkBudgetTest, EndsThePathologicalRunWithTheStoryMadeSoFar) {
  BuildPathologicalScenario();
  GenerateStory("");
  EXPECT_EQ(LastRunEnd(), RunEnd::kWorkBudget);
  EXPECT_GE(WorkDone(), kWorkBudget);
  // The run stops after the line that spent the budget: every line of the story is
  // a whole printed line.
  const std::string story = StoryText();
  ASSERT_FALSE(story.empty());
  EXPECT_EQ(story.substr(story.size() - 2), "\r\n");
  EXPECT_EQ(story.find('('), std::string::npos);
}

TEST_F(WorkBudgetTest, SameSeedSpendsTheBudgetAtTheSamePlace) {
  BuildPathologicalScenario();
  engineSettings.workBudget = kWorkBudget / 50;
  SeedRandom(42);
  GenerateStory("");
  const std::string first = StoryText();
  const int64_t firstWork = WorkDone();
  EXPECT_EQ(LastRunEnd(), RunEnd::kWorkBudget);
  SeedRandom(42);
  GenerateStory("");
  EXPECT_EQ(StoryText(), first);
  EXPECT_EQ(WorkDone(), firstWork);
  // A different seed draws other alternatives but spends the budget alike.
  SeedRandom(43);
  GenerateStory("");
  EXPECT_NE(StoryText(), first);
  EXPECT_EQ(LastRunEnd(), RunEnd::kWorkBudget);
}

// A tiny budget: the line that reaches it is finished and flushed, and no further
// line is taken.
TEST_F(WorkBudgetTest, LineThatSpendsTheBudgetIsTheLastOne) {
  table.Add("start", {"one", "two", "three"});
  table.FillTo(5);
  table.Add("finished", {}, {{7}});
  table.Add("end");
  table.Install();
  engineSettings.workBudget = 1;
  GenerateStory("");
  EXPECT_EQ(StoryText(), "one\r\n");
  EXPECT_EQ(LastRunEnd(), RunEnd::kWorkBudget);
  engineSettings.workBudget = kWorkBudget;
  GenerateStory("");
  EXPECT_EQ(StoryText(), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(LastRunEnd(), RunEnd::kEndScene);
}

// Scene ends charge their branch records, so a run that only passes through scenes
// without lines reaches a small budget before the step limit.
TEST_F(WorkBudgetTest, SceneEndsWithoutLinesSpendTheBudget) {
  table.Add("start", {}, {{8}});
  table.FillTo(5);
  table.Add("finished", {}, {{7}});
  table.Add("end");
  table.Add("loop", {}, {{1}});
  table.Install();
  engineSettings.workBudget = 1000;
  GenerateStory("");
  EXPECT_EQ(LastRunEnd(), RunEnd::kWorkBudget);
  EXPECT_LT(sceneState.visits[0] + sceneState.visits[7], kStepLimit);
}
