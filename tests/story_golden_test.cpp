// Golden stories: runs of whole scenarios from a fixed start, reduced to one hash.
//
// A hash pins every byte of many consecutive stories together with the random
// draws each story made and the visits it left behind, so that work on the engine's
// speed cannot change a story without this test noticing.
//
// Updating a hash: a change of the built-in scenario (scenario/vellmoras.scn), of
// the shaped scenario (fixtures/story_scenario.h) or of the edge scenario below
// changes its stories, and so its hash, on purpose. Check the new stories (e.g.
// `vellmoras-cli --seed 20261215 --count 3`), then copy the "actual" hash that the
// failing test prints into the constant here, and run the test once with
// VELLMORAS_WRITE_GOLDEN=1 in the environment to write the first stories anew.
// Never update a hash for an engine change that was meant to keep the stories as
// they are.
//
// Beside each hash, tests/golden/ keeps the run's first story as its bytes: when a
// story changes, the test shows the first line where it differs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene_state.h"
#include "fixtures/scene_table_builder.h"
#include "fixtures/story_scenario.h"

namespace {

namespace fs = std::filesystem;

constexpr std::time_t kStartTime = 20261215;
constexpr int kStories = 200;

constexpr uint64_t kBuiltinGolden = 0x8e9b506fc6c07cd2ull;
constexpr uint64_t kShapedGolden = 0xe70d1ac326285c12ull;
constexpr uint64_t kEdgeEnglishGolden = 0xf4a059e6a8e7a2f3ull;
constexpr uint64_t kEdgeJapaneseGolden = 0x3aaff5a988e96ba5ull;

// FNV-1a over 64 bits.
class Fnv1a {
 public:
  void Bytes(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= static_cast<unsigned char>(data[i]);
      hash_ *= 1099511628211ull;
    }
  }
  void Number(uint64_t value) {
    for (int k = 0; k < 8; ++k) {
      const char byte = static_cast<char>(value >> (8 * k));
      Bytes(&byte, 1);
    }
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

// Scene 1 leads to scene 14, whose lines put text where a fast path could go
// wrong: syntax bytes as trail bytes of double-byte characters, separators and
// brackets beyond the scan limits, lines cut at the line capacity, a lead byte
// before the terminator, unbalanced brackets, nested groups, and variables whose
// values hold alternatives.
void BuildEdgeScenario(SceneTableBuilder& table) {
  const std::string longText(1100, 'a');
  table.Add("start", {}, {{14}});
  table.FillTo(5);
  table.Add("finished", {}, {{7}});
  table.Add("end");
  table.FillTo(13);
  table.Add("edge",
            {
                "\x83|\x83(\x83[ trail bytes |second\x83| alternative",
                "(\x82\xA0|\x82\xA2) and (x|(y|z)|[w]) and [ (not a group) ] end",
                "[name=\x82\xA0\x82\xA2|(b|c)d|e]",
                "[%D count=12]<name==\x82\xA0\x82\xA2>kana [name];other [name] [%Dcount]",
                longText + "|after the scan limit",
                "x|" + longText + "(",
                "y|" + longText + "|" + std::string(3000, 'b') + "|" + std::string(2000, 'c'),
                std::string(5000, 'd') + "(",
                "cut at the end\x82",
                "unbalanced (here",
                "unbalanced ] and } and (",
                "\x81\x69 full-width brackets \x81\x6A| and (one|two) / new line",
                "-literal (a|b) ~ kept",
                "#",
                "  own indent (p|q|r|s)",
                "[place=the (old|new) (mill|harbour)] at [place]; again [place]",
                "slash / then (group|set)",
                "<%count>=12>big (x|y);small",
                "joined -",
                "(a|b|c|d|e|f|g|h)(1|2|3)(\x83(|\x83))",
            });
  table.Install();
}

// The bytes of a story line as they can be shown: printable ASCII as it is, any
// other byte as \xNN.
std::string Visible(const std::string& line) {
  std::string shown;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

std::string Line(const std::string& text, size_t index) {
  std::istringstream in(text);
  std::string line;
  for (size_t i = 0; i <= index; ++i) {
    if (!std::getline(in, line)) return "(no such line)";
  }
  if (line.ends_with('\r')) line.pop_back();  // every line of a story ends with CR LF
  return Visible(line);
}

// Where two stories part: the first line that differs, as each has it (without its
// CR), with the line before it for context.
std::string StoryDiff(const std::string& kept, const std::string& now) {
  size_t line = 0;
  size_t i = 0;
  while (i < kept.size() && i < now.size() && kept[i] == now[i]) {
    if (kept[i] == '\n') ++line;
    ++i;
  }
  std::ostringstream diff;
  diff << "the first story differs from the kept one at line " << line + 1 << " (byte " << i
       << "; kept " << kept.size() << " bytes, now " << now.size() << "):\n";
  if (line > 0) diff << "    " << Line(kept, line - 1) << "\n";
  diff << "  - " << Line(kept, line) << "\n  + " << Line(now, line) << "\n";
  return diff.str();
}

class StoryGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engineSettings = EngineSettings{};
    ClearScriptedRandom();
    folder_ = fs::temp_directory_path() /
              ("vellmoras-golden-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    UseStatisticsFile((folder_ / "vellmoras_e.dat").string());
  }
  void TearDown() override {
    InstallSceneTable(BuiltinSceneTable());
    engineSettings = EngineSettings{};
    fs::remove_all(folder_);
  }

  // Starts the engine at kStartTime and hashes kStories stories from scene 1: each
  // story's length and bytes and its random draws, then every scene's visits. The
  // first story's bytes go to first.
  static uint64_t HashStories(std::string& first) {
    StartEngine(kStartTime);
    Fnv1a hash;
    for (int i = 0; i < kStories; ++i) {
      const uint64_t drawsBefore = RandomDrawCount();
      GenerateStory("");
      hash.Number(static_cast<uint64_t>(storyBuffer.position));
      hash.Bytes(storyBuffer.text, static_cast<size_t>(storyBuffer.position));
      hash.Number(RandomDrawCount() - drawsBefore);
      if (i == 0) first.assign(storyBuffer.text, static_cast<size_t>(storyBuffer.position));
    }
    for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
      hash.Number(static_cast<uint64_t>(sceneState.visits[n - 1]));
    }
    return hash.Value();
  }

  // The hash of the stories, and the first story against tests/golden/NAME.txt.
  static void ExpectGolden(uint64_t expected, const char* name) {
    std::string first;
    const uint64_t actual = HashStories(first);
    const fs::path kept = fs::path(VELLMORAS_GOLDEN_DIR) / (std::string(name) + ".txt");
    if (std::getenv("VELLMORAS_WRITE_GOLDEN") != nullptr) {
      std::ofstream(kept, std::ios::binary) << first;
    }
    std::ifstream in(kept, std::ios::binary);
    const std::string keptStory(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(actual, expected) << "actual hash: 0x" << std::hex << actual;
    if (keptStory != first) ADD_FAILURE() << kept.string() << ": " << StoryDiff(keptStory, first);
  }

  fs::path folder_;
};

TEST_F(StoryGoldenTest, BuiltinScenarioStoriesStayTheSame) {
  InstallSceneTable(BuiltinSceneTable());
  ExpectGolden(kBuiltinGolden, "builtin");
}

TEST_F(StoryGoldenTest, ShapedScenarioStoriesStayTheSame) {
  SceneTableBuilder table;
  BuildStoryScenario(table);
  ExpectGolden(kShapedGolden, "shaped");
}

TEST_F(StoryGoldenTest, EdgeScenarioStoriesStayTheSameInBothLanguages) {
  SceneTableBuilder table;
  BuildEdgeScenario(table);
  {
    SCOPED_TRACE("English messages");
    ExpectGolden(kEdgeEnglishGolden, "edge_english");
  }
  {
    SCOPED_TRACE("Japanese messages");
    engineSettings.englishMessages = false;
    ExpectGolden(kEdgeJapaneseGolden, "edge_japanese");
  }
}

}  // namespace
