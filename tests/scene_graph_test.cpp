#include "cli/scene_graph.h"

#include <gtest/gtest.h>

#include "tests/scene_fixture.h"

namespace {

// Scene 1 branches to 8; scene 8 calls 9 by number and, under a condition, "ten"
// by name, disables 11 and names a scene that does not exist; 9 branches to 10 or
// 11 (10 twice); 12 is reached by nothing.
class SceneGraphTest : public SceneTableTest {
 protected:
  void SetUp() override {
    SceneTableTest::SetUp();
    table.Add("first", {}, {{8}});
    table.FillTo(5);
    table.Add("finished", {}, {{7}});
    table.Add("end");
    table.Add("eight", {"{000009}", "{<%x==1>ten;!000011}", "text", "{nowhere}"});
    table.Add("nine", {}, {{10}, {11}, {10}});
    table.Add("ten");
    table.Add("eleven");
    table.Add("twelve");
    table.Install();
  }
};

}  // namespace

TEST_F(SceneGraphTest, ListsEveryAlternativeOfEveryCallCommand) {
  const std::vector<SceneCall> calls = ListSceneCalls();
  ASSERT_EQ(calls.size(), 4u);
  const struct {
    int32_t lineIndex, alternative;
    bool conditional;
    CallModifier modifier;
    bool byName;
    const char* reference;
    int32_t target;
  } expected[] = {
      {0, 0, false, kCall, false, "000009", 9},
      {1, 0, true, kCall, true, "ten", 10},
      {1, 1, false, kDisable, false, "000011", 11},
      {3, 0, false, kCall, true, "nowhere", 0},
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].scene, 8);
    EXPECT_EQ(calls[i].lineIndex, expected[i].lineIndex);
    EXPECT_EQ(calls[i].alternative, expected[i].alternative);
    EXPECT_EQ(calls[i].conditional, expected[i].conditional);
    EXPECT_EQ(calls[i].modifier, expected[i].modifier);
    EXPECT_EQ(calls[i].byName, expected[i].byName);
    EXPECT_EQ(calls[i].reference, expected[i].reference);
    EXPECT_EQ(calls[i].target, expected[i].target);
  }
}

TEST_F(SceneGraphTest, BranchTargetsAreListedOnceInRecordOrder) {
  EXPECT_EQ(BranchTargets(9), (std::vector<int32_t>{10, 11}));
  EXPECT_EQ(BranchTargets(1), (std::vector<int32_t>{8}));
  EXPECT_TRUE(BranchTargets(10).empty());
  EXPECT_TRUE(IsBranchPoint(9));
  EXPECT_FALSE(IsBranchPoint(1));
}

// A disabling alternative leads nowhere; a call or branch does; scenes 6 and 7 count
// as reached.
TEST_F(SceneGraphTest, ReachesWhatCallsAndBranchesLeadTo) {
  const std::vector<bool> reached = ReachableScenes(ListSceneCalls());
  const std::vector<bool> expected = {true, false, false, false, false, true,
                                      true, true,  true,  true,  true,  false};
  EXPECT_EQ(reached, expected);
  table.Add("thirteen", {"{!000012}"});
  table.Install();
  EXPECT_FALSE(ReachableScenes(ListSceneCalls())[11]);
}
