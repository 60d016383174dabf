// The built-in scenario as the build compiled it equals its source loaded at run
// time: the compiler writes exactly the table that the parser builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_parser.h"

namespace {

std::vector<std::string> Texts(const char* const* list) {
  std::vector<std::string> texts;
  for (; list != nullptr && *list != nullptr; ++list) texts.emplace_back(*list);
  return texts;
}

void ExpectSameRecord(const SceneRecord& a, const SceneRecord& b) {
  EXPECT_EQ(a.labelLines == nullptr, b.labelLines == nullptr);
  EXPECT_EQ(Texts(a.labelLines), Texts(b.labelLines));
  EXPECT_EQ(a.textLines == nullptr, b.textLines == nullptr);
  EXPECT_EQ(Texts(a.textLines), Texts(b.textLines));
  EXPECT_EQ(a.condition == nullptr, b.condition == nullptr);
  EXPECT_EQ(Texts(a.condition), Texts(b.condition));
  EXPECT_EQ(a.target, b.target);
}

// The compiled table keeps the source line of every scene and scenario line.
void ExpectSameSource(const SceneSource& a, const SceneSource& b, size_t lines) {
  EXPECT_EQ(a.sceneLine, b.sceneLine);
  ASSERT_EQ(a.lines == nullptr, b.lines == nullptr);
  for (size_t i = 0; i < lines; ++i) EXPECT_EQ(a.lines[i], b.lines[i]) << "line " << i;
}

}  // namespace

TEST(ScenarioCompiler, BuiltInTableEqualsItsSourceLoadedAtRunTime) {
  ASSERT_NE(BuiltinSceneTable().sceneSources, nullptr);
  ScenarioSource scenario;
  std::vector<ScenarioError> errors;
  ASSERT_TRUE(LoadScenarioFile(VELLMORAS_SCENARIO_SOURCE, scenario, errors));
  const LoadedSceneTable loaded(scenario);
  const SceneTable& runTime = loaded.table();
  const SceneTable& built = BuiltinSceneTable();
  int32_t n = 0;
  for (; runTime.sceneHeaders[n] != nullptr; ++n) {
    SCOPED_TRACE("scene " + std::to_string(n + 1));
    ASSERT_NE(built.sceneHeaders[n], nullptr);
    ASSERT_NE(built.sceneNames[n], nullptr);
    EXPECT_STREQ(built.sceneNames[n], runTime.sceneNames[n]);
    ExpectSameSource(built.sceneSources[n], runTime.sceneSources[n],
                     Texts(runTime.sceneHeaders[n]->textLines).size());
    const int32_t records = BlockRecordCount(runTime.sceneHeaders[n]);
    ASSERT_EQ(BlockRecordCount(built.sceneHeaders[n]), records);
    for (int32_t k = 0; k <= records; ++k) {  // the terminator too
      ExpectSameRecord(built.sceneHeaders[n][k], runTime.sceneHeaders[n][k]);
      if (k > 0) {
        EXPECT_EQ(built.sceneHeaders[n][k].cursor, 0);  // a header's belongs to the run
      }
    }
  }
  EXPECT_EQ(built.sceneHeaders[n], nullptr);
  EXPECT_EQ(built.sceneNames[n], nullptr);
  EXPECT_GE(n, kEndScene);
}
