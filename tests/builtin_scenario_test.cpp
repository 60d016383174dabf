// The built-in scenario: its shape and size, the cycle through plots and variants,
// the start names that readers may type, and a lint over thousands of stories.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene_state.h"
#include "engine/work_budget.h"
#include "text/cp932.h"

namespace {

namespace fs = std::filesystem;

// Scene numbers that the skeleton fixes.
constexpr int32_t kPlotChoiceScene = 13;

class BuiltinScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSceneTable(BuiltinSceneTable());
    engineSettings = EngineSettings{};
    ClearScriptedRandom();
    folder_ = fs::temp_directory_path() /
              ("vellmoras-builtin-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    UseStatisticsFile((folder_ / "vellmoras_e.dat").string());
    StartEngine(20261215);
  }
  void TearDown() override {
    engineSettings = EngineSettings{};
    fs::remove_all(folder_);
  }

  static std::string Story() { return std::string(storyBuffer.text, storyBuffer.position); }
  static std::string StoryUtf8() {
    std::string out;
    Cp932ToUtf8ForDisplay(Story(), out);
    return out;
  }
  // Targets of the block of scene n, in record order.
  static std::vector<int32_t> Targets(int32_t n) {
    const SceneRecord* block = SceneHeader(n);
    std::vector<int32_t> targets;
    for (int32_t k = 0; k < BlockRecordCount(block); ++k) targets.push_back(block[k].target);
    return targets;
  }
  // The scene a header's line calls by six digits, or 0.
  static int32_t CalledScene(int32_t n, int line) {
    const char* text = SceneHeader(n)->textLines[line];
    int32_t scene = 0;
    if (std::sscanf(text, "{%6d}", &scene) != 1) return 0;
    return scene;
  }
  static int32_t Visits(int32_t n) { return sceneState.visits[n - 1]; }

  fs::path folder_;
};

std::vector<std::string> Lines(const std::string& story) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < story.size()) {
    size_t end = story.find("\r\n", start);
    if (end == std::string::npos) end = story.size();
    lines.push_back(story.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

TEST_F(BuiltinScenarioTest, SystemScenesKeepTheirNamesAndRoles) {
  const char* const japanese[] = {"小説生成初回",
                                  "早朝の時間帯に起動",
                                  "昼間の時間帯に起動",
                                  "深夜の時間帯に起動",
                                  "ダミー",
                                  "全小説生成終了",
                                  "終了"};
  for (int32_t n = 1; n <= 7; ++n) {
    std::string cp932;
    ASSERT_TRUE(Utf8ToCp932(japanese[n - 1], cp932));
    EXPECT_EQ(FindSceneByName(cp932.c_str(), sceneNames), n);
  }
  EXPECT_EQ(Targets(1), std::vector<int32_t>{14});
  EXPECT_EQ(Targets(6), std::vector<int32_t>{7});
  EXPECT_EQ(Targets(kPlotChoiceScene).size(), 8u);
  EXPECT_STREQ(sceneNames[13], "vellmora_novels");
  EXPECT_STREQ(sceneNames[16], "No");
  EXPECT_STREQ(sceneNames[21], "soup");
}

TEST_F(BuiltinScenarioTest, EightStoriesTellEightPlotsThenTheCycleStartsAgain) {
  const std::vector<int32_t> heads = Targets(kPlotChoiceScene);
  for (int story = 1; story <= 9; ++story) {
    GenerateStory("");
    if (story == 8) {
      for (int32_t head : heads) EXPECT_EQ(Visits(head), 1) << "plot head " << head;
    }
  }
  int twice = 0;
  for (int32_t head : heads) twice += Visits(head) == 2;
  EXPECT_EQ(twice, 1);
}

TEST_F(BuiltinScenarioTest, TheFirstStoriesOfAPlotTellEachOfItsVariants) {
  const std::vector<int32_t> heads = Targets(kPlotChoiceScene);
  for (int story = 0; story < 24; ++story) GenerateStory("");
  for (int32_t head : heads) {
    SCOPED_TRACE(head);
    const std::vector<int32_t> variants = Targets(CalledScene(head, 1));
    ASSERT_GE(variants.size(), 2u);
    // Each plot has been told three times: a two-variant plot once more than its
    // variants, the three-variant plot once per variant.
    int32_t total = 0;
    for (int32_t v : variants) {
      EXPECT_GE(Visits(v), 1) << "variant " << v;
      total += Visits(v);
    }
    EXPECT_EQ(total, 3);
  }
}

TEST_F(BuiltinScenarioTest, StartNamesGiveWhatTheReaderExpects) {
  GenerateStory("vellmora_novels");
  const std::string novels = StoryUtf8();
  EXPECT_NE(novels.find("Vellmoras Stories"), std::string::npos);
  EXPECT_NE(novels.find("Vellmoras English version"), std::string::npos);
  EXPECT_NE(novels.find("  1."), std::string::npos);

  std::string earlyMorning;
  ASSERT_TRUE(Utf8ToCp932("早朝の時間帯に起動", earlyMorning));
  GenerateStory(earlyMorning.c_str());
  EXPECT_NE(StoryUtf8().find("Vellmoras English version"), std::string::npos);

  GenerateStory("Novel_generation");
  const std::string plotOnly = StoryUtf8();
  EXPECT_NE(plotOnly.find("Vellmoras Stories"), std::string::npos);
  EXPECT_NE(plotOnly.find("  2."), std::string::npos);
  EXPECT_EQ(plotOnly.find("Vellmoras English version"), std::string::npos);

  GenerateStory("soup");
  EXPECT_EQ(Story(), "");
}

// Reads many stories as the programs make them, with the statistics flowing from
// one to the next, and fails on anything a reader should never see.
TEST_F(BuiltinScenarioTest, StoriesReadCleanly) {
  std::set<std::string> sceneNameSet;
  for (int32_t n = 14; n <= InstalledSceneCount(); ++n) {
    if (std::string(sceneNames[n - 1]).find('_') != std::string::npos) {
      sceneNameSet.insert(sceneNames[n - 1]);
    }
  }
  constexpr int kStories = 2000;
  for (int i = 0; i < kStories; ++i) {
    if (i % 100 == 0) SeedRandom(static_cast<uint32_t>(i * 7919));
    GenerateStory("");
    const std::string story = StoryUtf8();
    SCOPED_TRACE("story " + std::to_string(i) + ":\n" + story);
    ASSERT_LT(storyBuffer.position, kStoryCapacity - 1);
    // Every story ends at the end scene, far from the work budget.
    ASSERT_EQ(LastRunEnd(), RunEnd::kEndScene);
    ASSERT_LT(WorkDone(), kWorkBudget / 100);
    // A story that ran to its end closes with the credit line and the rule.
    ASSERT_GE(story.size(), 13u);
    ASSERT_EQ(story.substr(story.size() - 13), "-----------\r\n");
    ASSERT_EQ(story.find_first_of("[]{}<>|~"), std::string::npos);
    // Every scene name past the system scenes holds an underscore; prose never does.
    if (story.find('_') != std::string::npos) {
      for (const std::string& name : sceneNameSet) ASSERT_EQ(story.find(name), std::string::npos);
    }
    for (const std::string& line : Lines(story)) {
      const size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      ASSERT_EQ(line.find("  ", first), std::string::npos) << "doubled space: " << line;
      ASSERT_FALSE(line[first] >= 'a' && line[first] <= 'z') << "lower case start: " << line;
    }
  }
}

// With trace lines on, every print of a variable reports its slot; slot -1 means
// the story printed a variable that was never set.
TEST_F(BuiltinScenarioTest, NoStoryPrintsAVariableBeforeItIsSet) {
  engineSettings.traceVariables = true;
  std::string unset;
  ASSERT_TRUE(Utf8ToCp932("変数サーチ番号: -1", unset));
  for (int i = 0; i < 1000; ++i) {
    if (i % 100 == 0) SeedRandom(static_cast<uint32_t>(i * 104729));
    GenerateStory("");
    ASSERT_EQ(Story().find(unset), std::string::npos) << "story " << i << ":\n" << StoryUtf8();
  }
}

// A returning reader must never meet the same paragraph twice in one story, even
// once the statistics hold a long history: the least-seen choice must not be able
// to pick an option again that the story has already told. Four fresh histories,
// each grown over many stories in a row.
TEST_F(BuiltinScenarioTest, NoStoryPrintsALongLineTwice) {
  constexpr int kHistories = 4;
  constexpr int kStoriesPerHistory = 150;
  constexpr size_t kLongLine = 40;  // characters
  const auto characters = [](const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  };
  for (int history = 0; history < kHistories; ++history) {
    StartEngine(static_cast<uint32_t>(1000 + history));  // nothing saved: a fresh history
    for (int i = 0; i < kStoriesPerHistory; ++i) {
      GenerateStory("");
      const std::string story = StoryUtf8();
      std::set<std::string> seen;
      for (const std::string& line : Lines(story)) {
        if (characters(line) < kLongLine) continue;
        ASSERT_TRUE(seen.insert(line).second)
            << "history " << history << ", story " << i << " repeats: " << line << "\n"
            << story;
      }
    }
  }
}
