// vellmoras-cli --lint --coverage FILE: exact counts over the lint's stories, an
// lcov tracefile that genhtml accepts, and notes at what was never or rarely reached.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

constexpr char kFrame[] =
    "@scene 1 start\n@branch 8\n@scene 2 spare\n@scene 3 spare\n@scene 4 spare\n"
    "@scene 5 spare\n@scene 6 finished\n@branch 7\n@scene 7 end\n";

// Scene 8's lines run once per story; scene 9 always branches to scene 10; scene
// 11 and scene 12 are never reached (no call names scene 12).
constexpr char kReached[] =
    "@scene 8 main\n"               // 10
    "Every story has this line.\n"  // 11
    "{pick}\n"                      // 12
    "[%never=0]\n"                  // 13
    "@scene 9 pick\n"               // 14
    "@branch 10\n"                  // 15
    "@branch 11 <%never==1>\n"      // 16
    "@scene 10 taken\n"             // 17
    "Taken every time.\n"           // 18
    "@scene 11 never\n"             // 19
    "Never told.\n"                 // 20
    "Nor this.\n"                   // 21
    "@scene 12 lost\n"              // 22
    "Lost line.\n";                 // 23

class CoverageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vellmoras-coverage-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  Result Run(const std::string& command) const {
    Result r;
    const int raw = std::system(
        ("cd " + Quote(dir_.string()) + " && " + command + " >out.txt 2>err.txt").c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(dir_ / "out.txt");
    r.err = ReadFile(dir_ / "err.txt");
    return r;
  }

  fs::path dir_;
};

TEST_F(CoverageTest, CountsEachLineAndBranchExactly) {
  Write("c.scn", std::string(kFrame) + kReached);
  const Result r = Run(std::string(VELLMORAS_CLI_PATH) +
                       " --lint --scenario c.scn --seed 1 --stories 50 --coverage c.info");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(dir_ / "c.info"), "TN:\nSF:" + (dir_ / "c.scn").string() +
                                           "\n"
                                           "DA:11,50\nDA:12,50\nDA:13,50\nDA:18,50\n"
                                           "DA:20,0\nDA:21,0\nDA:23,0\n"
                                           "BRDA:2,1,0,50\nBRDA:8,6,0,50\n"
                                           "BRDA:15,9,0,50\nBRDA:16,9,1,0\n"
                                           "BRF:4\nBRH:3\nLF:7\nLH:4\nend_of_record\n");
  // Notes, never warnings: the lint still passes.
  EXPECT_NE(r.out.find("c.scn:16: note: no story took the branch to \"never\" in 50 stories "
                       "[never-reached]\n"
                       "c.scn:20: note: no story took this line or the 1 after it (to line 21) "
                       "in 50 stories [never-reached]\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("c.scn:23: note: no story took this line in 50 stories [never-reached]\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("0 warnings,"), std::string::npos) << r.out;

  // genhtml turns it into pages of the scenario's own source.
  const Result html = Run("genhtml --quiet --branch-coverage --output-directory html c.info");
  EXPECT_EQ(html.status, 0) << html.out << html.err;
  EXPECT_TRUE(fs::exists(dir_ / "html" / "index.html"));
  std::string page;  // the scenario's page, wherever genhtml put it
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "html")) {
    if (entry.path().filename() == "c.scn.gcov.html") page = ReadFile(entry.path());
  }
  EXPECT_NE(page.find("Lost line."), std::string::npos);
}

// A branch that about 1 in 200 stories takes is rare; the counts of the two
// branches add up to the stories that reached their branch point.
TEST_F(CoverageTest, NotesRareBranches) {
  std::string draw = "[%r=1";
  for (int i = 0; i < 199; ++i) draw += "|0";
  Write("r.scn", std::string(kFrame) + "@scene 8 main\n" + draw +
                     "]\n{pick}\n@scene 9 pick\n@branch 10 <%r==0>\n@branch 11 <%r==1>\n"
                     "@scene 10 common\nCommon.\n@scene 11 rare\nRare.\n"
                     "@scene 12 after\n");  // the last scene is no branch target
  const Result r = Run(std::string(VELLMORAS_CLI_PATH) +
                       " --lint --scenario r.scn --seed 3 --stories 1000 --coverage r.info");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string info = ReadFile(dir_ / "r.info");
  std::smatch common, rare;
  ASSERT_TRUE(std::regex_search(info, common, std::regex("BRDA:14,9,0,([0-9]+)\n"))) << info;
  ASSERT_TRUE(std::regex_search(info, rare, std::regex("BRDA:15,9,1,([0-9]+)\n"))) << info;
  const int rareCount = std::stoi(rare[1]);
  EXPECT_EQ(std::stoi(common[1]) + rareCount, 1000);
  ASSERT_GT(rareCount, 0);
  ASSERT_LT(rareCount, 10);
  EXPECT_NE(r.out.find("r.scn:15: note: the branch to \"rare\" was taken in " +
                       std::to_string(rareCount) +
                       " of the 1000 stories that reached its branch point (under 1%) "
                       "[rarely-taken]\n"),
            std::string::npos)
      << r.out;
}

// The tracefile never replaces the scenario it describes.
TEST_F(CoverageTest, RefusesToOverwriteTheScenario) {
  Write("c.scn", std::string(kFrame) + kReached);
  const Result r =
      Run(std::string(VELLMORAS_CLI_PATH) + " --lint --scenario c.scn --coverage ./c.scn");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("is the scenario file itself"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "c.scn"), std::string(kFrame) + kReached);
}

}  // namespace
