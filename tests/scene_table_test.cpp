/*
 * Checks the scene table lookups: finding a scene by name in a nullptr-terminated list, mapping a
 * 1-based scene number to its header, telling empty records apart and counting one block's
 * records. Scene numbers start at 1, and 0 or nullptr means nothing was found.
 */
#include "scenario/scene_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list ends at the first nullptr, so "hidden" past it is never found. The repeated "alpha"
// shows that the first match wins, and "" names scene 4.
const char* const kNames[] = {"alpha", "beta", "alpha", "", nullptr, "hidden", nullptr};
const char* const kEmptyList[] = {nullptr};
const char* const kCondition[] = {"%x==1>", nullptr};
const char* const kLabel[] = {"[label]", nullptr};

}  // namespace

TEST(FindSceneByName, MatchesExactlyAndTakesTheFirst) {
  struct Case {
    const char* name;
    int32_t scene;
  } cases[] = {
      {"alpha", 1}, {"beta", 2}, {"alpha ", 0}, {"beta\r", 0}, {"Alpha", 0},
      {"alp", 0},   {"", 4},     {"hidden", 0}, {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(FindSceneByName(c.name, kNames), c.scene);
  }
}

TEST(FindSceneByName, EmptyNameFindsNothingWhenNoSceneIsUnnamed) {
  const char* const names[] = {"a", "b", nullptr};
  EXPECT_EQ(FindSceneByName("", names), 0);
}

TEST(FindSceneByName, NoListFindsNothing) { EXPECT_EQ(FindSceneByName("alpha", nullptr), 0); }

TEST(FindSceneByName, ExaminesAtMostTheLookupLimitOfNames) {
  std::vector<const char*> names(kNameLookupLimit + 2, "other");
  names.back() = nullptr;
  // Positions 0 and kNameLookupLimit - 1 are found as scenes 1 and kNameLookupLimit. At
  // kNameLookupLimit the name lies past the limit, so the result is 0.
  for (int32_t at : {int32_t{0}, kNameLookupLimit - 1, kNameLookupLimit}) {
    SCOPED_TRACE(at);
    names[at] = "wanted";
    EXPECT_EQ(FindSceneByName("wanted", names.data()), at < kNameLookupLimit ? at + 1 : 0);
    names[at] = "other";
  }
}

TEST(SceneHeader, GivesTheInstalledScenesHeadersAndNullOutsideThem) {
  SceneRecord scenes[3][2] = {};
  SceneRecord* headers[] = {scenes[0], scenes[1], scenes[2], nullptr};
  const char* const names[] = {"a", "b", "c", nullptr};
  // Three headers before the nullptr give a count of 3. Scene n maps to headers[n - 1], and
  // numbers below 1 or above the count give nullptr.
  InstallSceneTable(SceneTable{headers, names});
  EXPECT_EQ(InstalledSceneCount(), 3);
  const struct {
    int32_t n;
    SceneRecord* header;
  } cases[] = {{-1, nullptr}, {0, nullptr}, {1, scenes[0]}, {3, scenes[2]}, {4, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(SceneHeader(c.n), c.header);
  }
  // Reinstalls the built-in table so later tests see its 394 scenes.
  InstallSceneTable(BuiltinSceneTable());
  EXPECT_EQ(InstalledSceneCount(), 394);
}

TEST(IsEmptyRecord, EveryFieldCounts) {
  EXPECT_TRUE(IsEmptyRecord(SceneRecord{}));
  EXPECT_FALSE(IsEmptyRecord(SceneRecord{kLabel, nullptr, nullptr, 0, 0}));
  // kEmptyList holds only nullptr, yet its non-null pointer alone makes the record non-empty.
  EXPECT_FALSE(IsEmptyRecord(SceneRecord{nullptr, kEmptyList, nullptr, 0, 0}));
  EXPECT_FALSE(IsEmptyRecord(SceneRecord{nullptr, nullptr, kCondition, 0, 0}));
  EXPECT_FALSE(IsEmptyRecord(SceneRecord{nullptr, nullptr, nullptr, 3, 0}));
  EXPECT_FALSE(IsEmptyRecord(SceneRecord{nullptr, nullptr, nullptr, 0, 1}));
}

TEST(BlockRecordCount, StopsAtTerminatorLabelOrLines) {
  // The first record counts whatever it holds, so an all-zero header still gives 1.
  SceneRecord allZeroHeader[] = {{}, {}};
  EXPECT_EQ(BlockRecordCount(allZeroHeader), 1);

  // Records after the first stay in the block unless they are empty, labelled or carry a line
  // list. Here the empty fourth record ends the block at 3.
  SceneRecord branches[] = {{nullptr, kEmptyList, nullptr, 2, 0},
                            {nullptr, nullptr, kCondition, 0, 0},  // condition only: belongs
                            {nullptr, nullptr, nullptr, 3, 0},
                            {}};
  EXPECT_EQ(BlockRecordCount(branches), 3);

  SceneRecord endsAtLines[] = {{nullptr, nullptr, nullptr, 2, 0},
                               {nullptr, kEmptyList, nullptr, 3, 0}};  // empty list still ends it
  EXPECT_EQ(BlockRecordCount(endsAtLines), 1);

  SceneRecord endsAtLabel[] = {{nullptr, nullptr, nullptr, 2, 0},
                               {nullptr, nullptr, nullptr, 4, 0},
                               {kLabel, nullptr, nullptr, 5, 0}};
  EXPECT_EQ(BlockRecordCount(endsAtLabel), 2);
}

TEST(BlockRecordCount, BlockWithoutTerminatorStopsAfterOneHundredRecords) {
  static SceneRecord runOn[150];
  for (SceneRecord& r : runOn) r = SceneRecord{nullptr, nullptr, nullptr, 1, 0};
  EXPECT_EQ(BlockRecordCount(runOn), kMaxBlockRecords);
}
