/*
 * Tests ChooseBranch, which picks one target from a scene's branch block. Each test builds a scene
 * table, sets visits, priorities, disabled flags and variables in sceneState, and scripts the
 * random values so that every draw is known. Shares tries every random value to show how one draw
 * divides among tied targets. Together the cases show the order of selection: the highest priority
 * first, then conditions, then the fewest visits. Exactly one draw is made whenever a candidate
 * remains, and the result is 0 with no draw when none does.
 */
#include "engine/branch_selection.h"

#include <map>

#include "tests/scene_fixture.h"

namespace {

class ChooseBranchTest : public SceneTableTest {
 protected:
  // Scene 22 branches to the given records; scenes up to 30 exist.
  SceneRecord* Block(std::vector<Branch> branches) {
    // Scenes 1 to 21 are filled first, so the Add gives the header its number, 22; filling to 30
    // makes targets 23 to 30 exist.
    table.FillTo(21);
    table.Add("choice", {}, std::move(branches));
    table.FillTo(30);
    table.Install();
    return table.Header(22);
  }

  static void SetVisits(std::initializer_list<std::pair<int32_t, int32_t>> visits) {
    // The arrays of sceneState are indexed by scene number minus one.
    for (auto [scene, count] : visits) sceneState.visits[scene - 1] = count;
  }

  // Choice for one scripted random value.
  static int32_t ChooseWith(const SceneRecord* block, int r) {
    ScriptRandom({r});
    return ChooseBranch(block);
  }

  // How many of the 32768 random values choose each target.
  static std::map<int32_t, int> Shares(const SceneRecord* block) {
    std::map<int32_t, int> shares;
    // r runs from 0 to kRandomMax, one scripted draw per call, so the counts add up to 32768.
    for (int r = 0; r <= kRandomMax; ++r) ++shares[ChooseWith(block, r)];
    return shares;
  }
};

}  // namespace

TEST_F(ChooseBranchTest, LeastVisitedTargetsTieAndOneDrawPicks) {
  SceneRecord* soup = Block({{23}, {24}, {25}, {26}});
  SetVisits({{23, 4}, {24, 2}, {25, 2}, {26, 5}});
  const struct {
    int r;
    int32_t target;
  } cases[] = {{0, 24}, {16383, 24}, {16384, 25}, {32767, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    EXPECT_EQ(ChooseWith(soup, c.r), c.target);
    EXPECT_EQ(ScriptedRandomLeft(), 0);
  }
  // With 24 raised to three visits, 25 is the only one least visited, and both extreme values give
  // it.
  SetVisits({{24, 3}});
  const uint64_t before = RandomDrawCount();
  EXPECT_EQ(ChooseWith(soup, 0), 25);
  EXPECT_EQ(ChooseWith(soup, 32767), 25);
  EXPECT_EQ(RandomDrawCount() - before, 2u);  // a lone candidate still draws
}

TEST_F(ChooseBranchTest, TiesShareTheRandomValuesAsTheFormulaGives) {
  // 10923 + 10923 + 10922 = 32768; the odd value goes to the earlier targets.
  const std::map<int32_t, int> three = {{23, 10923}, {24, 10923}, {25, 10922}};
  EXPECT_EQ(Shares(Block({{23}, {24}, {25}})), three);
}

TEST_F(ChooseBranchTest, EightStoriesGetAnEqualShare) {
  std::map<int32_t, int> expected;
  std::vector<Branch> stories;
  for (int32_t target = 23; target <= 30; ++target) {
    stories.push_back({target});
    // 32768 / 8 = 4096, so eight tied targets split the values evenly.
    expected[target] = 4096;
  }
  EXPECT_EQ(Shares(Block(stories)), expected);
}

TEST_F(ChooseBranchTest, TargetListedTwiceCountsTwice) {
  // Target 23 appears first and third, so it takes both of their shares: 21845 values against
  // 10923 for 24.
  const std::map<int32_t, int> shares = {{23, 10923 + 10922}, {24, 10923}};
  EXPECT_EQ(Shares(Block({{23}, {24}, {23}})), shares);
}

TEST_F(ChooseBranchTest, NoCandidateGivesZeroWithoutADraw) {
  table.FillTo(20);
  const int32_t lone = table.Add("lone header without target");
  const int32_t disabled = table.Add("every target disabled", {}, {{25}, {26}});
  const int32_t failing = table.Add("the only condition fails", {}, {{27, "%x==1>"}});
  table.FillTo(30);
  table.Install();
  sceneState.disabled[25 - 1] = 1;
  sceneState.disabled[26 - 1] = 1;
  for (int32_t scene : {lone, disabled, failing}) {
    SCOPED_TRACE(scene);
    const uint64_t before = RandomDrawCount();
    EXPECT_EQ(ChooseBranch(table.Header(scene)), 0);
    EXPECT_EQ(RandomDrawCount(), before);
  }
}

TEST_F(ChooseBranchTest, HigherPriorityWinsOverFewerVisits) {
  SceneRecord* block = Block({{23}, {24}, {25}});
  SetVisits({{23, 0}, {24, 1000}, {25, 0}});
  sceneState.priority[24 - 1] = 1;
  EXPECT_EQ(ChooseWith(block, 0), 24);
  EXPECT_EQ(ChooseWith(block, 32767), 24);

  // A disabled target neither is chosen nor raises the maximum.
  sceneState.priority[25 - 1] = 5;
  sceneState.disabled[25 - 1] = 1;
  EXPECT_EQ(ChooseWith(block, 32767), 24);
}

TEST_F(ChooseBranchTest, MaximumPriorityIsTakenBeforeConditions) {
  SceneRecord* block = Block({{23}, {24, "%open==1>"}});
  sceneState.priority[24 - 1] = 1;
  // The maximum priority, 1, comes from 24 even while its condition fails, so 23, at priority 0,
  // is dropped, and nothing remains.
  EXPECT_EQ(ChooseWith(block, 0), 0);  // 23 is eligible, but of a lower priority
  AssignVariable("%open", "1");
  EXPECT_EQ(ChooseWith(block, 0), 24);
}

TEST_F(ChooseBranchTest, ConditionsDecideEligibility) {
  SceneRecord* block = Block({{23, "soup==corn>"}, {24, "soup!=corn>"}});
  AssignVariable("soup", "corn");
  EXPECT_EQ(ChooseWith(block, 32767), 23);
  AssignVariable("soup", "tomato");
  EXPECT_EQ(ChooseWith(block, 0), 24);
}

TEST_F(ChooseBranchTest, VisitsBeyondTheCeilingNeverQualify) {
  SceneRecord* block = Block({{23}, {24}});
  // The ceiling lies between these values: 99999999 visits still qualify, while 100000000 and
  // 100000001 do not.
  SetVisits({{23, 100000000}, {24, 100000001}});
  EXPECT_EQ(ChooseWith(block, 0), 0);
  SetVisits({{24, 99999999}});
  EXPECT_EQ(ChooseWith(block, 0), 24);
}
