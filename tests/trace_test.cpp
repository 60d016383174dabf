// vellmoras-cli --trace: the events of a story on standard error, and stories that
// stay byte for byte what they are without it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

// Splits text at LF; a last line without LF is kept, and no empty line is added after a final LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A scenario with one event of each kind: scene 8 sets a number, calls a scene that
// assigns a group, prints it joined to the next line and branches (one branch's
// condition fails); back in scene 8 a condition, a group, a "|" choice, a call
// command whose first alternative fails and whose second disables a scene, and a
// line with a tab.
constexpr char kFixture[] =
    "@scene 1 start\n@branch 8\n@scene 2 spare\n@scene 3 spare\n@scene 4 spare\n"
    "@scene 5 spare\n@scene 6 finished\n@branch 7\n@scene 7 end\n"
    "@scene 8 main\n"                    // 10
    "[%n=2]\n"                           // 11
    "{greet}\n"                          // 12
    "<%n==2>two;three\n"                 // 13
    "It is (red|red).\n"                 // 14
    "Pick a|Pick a\n"                    // 15
    "{;<%n==5>nowhere;<%n==2>!spare}\n"  // 16
    "Tab\there\n"                        // 17
    "@scene 9 greet\n"                   // 18
    "[who=(Ann|Ann)]\n"                  // 19
    "Hello [who]-\n"                     // 20
    ".\n"                                // 21
    "@branch 10\n"                       // 22
    "@branch 11 <%n==3>\n"               // 23
    "@scene 10 left\n"                   // 24
    "left\n"                             // 25
    "@scene 11 right\n"                  // 26
    "right\n";                           // 27

// Each test gets its own folder named from the process id and the test name, so parallel runs and
// earlier failures do not collide.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vellmoras-trace-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Written in binary so the scenario keeps its LF line ends, which the expected FILE:LINE
    // numbers depend on.
    std::ofstream(dir_ / "t.scn", std::ios::binary) << kFixture;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the command-line program inside the test folder, so the relative scenario name and the
  // FILE part of each trace line are plain file names. Standard output and standard error go to
  // separate files that are read back as bytes.
  Result Run(const std::vector<std::string>& args) const {
    std::string command = "cd " + Quote(dir_.string()) + " && " + VELLMORAS_CLI_PATH;
    for (const std::string& a : args) command += " " + Quote(a);
    command += " >out.bin 2>err.txt";
    Result r;
    const int raw = std::system(command.c_str());
    // Any exit other than a normal one, such as death by a signal, is reported as status -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(dir_ / "out.bin");
    r.err = ReadFile(dir_ / "err.txt");
    return r;
  }

  fs::path dir_;
};

// Draws differ from seed to seed; everything else of the trace is fixed.
std::string WithoutDraws(const std::string& line) {
  // Draw numbers depend on the seed, so each is replaced by "draw D" before comparing.
  return std::regex_replace(line, std::regex("draw [0-9]+"), "draw D");
}

TEST_F(TraceTest, TellsEveryEventAtItsLine) {
  // The expected trace has to hold for all three seeds; only the draw numbers and the picked
  // alternative may differ.
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(seed);
    const Result r = Run({"--scenario", "t.scn", "--trace", "--seed", seed, "--no-save"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Hello Ann.\nleft\ntwothree\nIt is red.\nPick a\nTab\there\n");
    std::vector<std::string> trace;
    for (const std::string& line : Lines(r.err)) trace.push_back(WithoutDraws(line));
    // Where both alternatives print the same text, either may be drawn, so the expected line takes
    // whichever index the trace shows. Any other wording still fails the comparison.
    const std::vector<std::string> expected = {
        "t.scn:1: story 1 begins",
        "t.scn:1: scene 1 \"start\" entered",
        "t.scn:1: scene 1 \"start\" ends (visits now 1)",
        "t.scn:2: candidate scene 8 \"main\": visits 0, priority 0, not disabled",
        "t.scn:2: branch to scene 8 \"main\": draw D picks tie 1 of 1",
        "t.scn:10: scene 8 \"main\" entered",
        "t.scn:11: assignment \"%n\" = 2",
        "t.scn:12: call of scene 9 \"greet\"",
        "t.scn:18: scene 9 \"greet\" entered",
        "t.scn:19: assignment \"who\" = \"(Ann|Ann)\"",
        trace.size() > 10 && trace[10].find("1 of 2") != std::string::npos
            ? "t.scn:20: group alternative 1 of 2: \"Ann\""
            : "t.scn:20: group alternative 2 of 2: \"Ann\"",
        "t.scn:20: printed \"Hello Ann\" (joined to the next)",
        "t.scn:21: printed \".\"",
        "t.scn:18: scene 9 \"greet\" ends (visits now 1)",
        "t.scn:22: candidate scene 10 \"left\": visits 0, priority 0, not disabled",
        "t.scn:23: candidate scene 11 \"right\": visits 0, priority 0, not disabled, "
        "condition \"%n\" == \"3\" fails",
        "t.scn:22: branch to scene 10 \"left\": draw D picks tie 1 of 1",
        "t.scn:24: scene 10 \"left\" entered",
        "t.scn:25: printed \"left\"",
        "t.scn:24: scene 10 \"left\" ends (visits now 1)",
        "t.scn:12: return to scene 8 \"main\"",
        "t.scn:13: condition \"%n\" == \"2\" holds",
        "t.scn:13: printed \"twothree\"",
        trace.size() > 23 && trace[23].find("1 of 2") != std::string::npos
            ? "t.scn:14: group alternative 1 of 2: \"red\""
            : "t.scn:14: group alternative 2 of 2: \"red\"",
        "t.scn:14: printed \"It is red.\"",
        trace.size() > 25 && trace[25].find("1 of 2") != std::string::npos
            ? "t.scn:15: alternative 1 of 2: \"Pick a\""
            : "t.scn:15: alternative 2 of 2: \"Pick a\"",
        "t.scn:15: printed \"Pick a\"",
        "t.scn:16: call condition \"%n\" == \"5\" fails",
        "t.scn:16: call condition \"%n\" == \"2\" holds",
        "t.scn:16: call command disables scene 2 \"spare\"",
        "t.scn:17: printed \"Tab\\there\"",  // control bytes escaped
        "t.scn:10: scene 8 \"main\" ends (visits now 1)",
        "t.scn:10: nothing to return to: on to scene 6 \"finished\"",
        "t.scn:7: scene 6 \"finished\" entered",
        "t.scn:7: scene 6 \"finished\" ends (visits now 1)",
        "t.scn:8: candidate scene 7 \"end\": visits 0, priority 0, not disabled",
        "t.scn:8: branch to scene 7 \"end\": draw D picks tie 1 of 1",
        "t.scn:7: story 1 ends: the end scene was reached",
    };
    // The whole trace is compared as one sequence, so a missing, extra or reordered event fails.
    EXPECT_EQ(trace, expected);
  }
}

// Visits, priorities, disabled targets, ties and the draw: the soup choice of the
// guide with a history, a raised priority and a disabled scene.
TEST_F(TraceTest, BranchPointShowsEveryCandidate) {
  // Scene 8 disables scene 9 and raises the priority of scene 10 before its branch point lists
  // scenes 9, 10 and 11.
  std::ofstream(dir_ / "b.scn", std::ios::binary)
      << "@scene 1 start\n@branch 8\n@scene 2 x\n@scene 3 x\n@scene 4 x\n@scene 5 x\n"
         "@scene 6 finished\n@branch 7\n@scene 7 end\n"
         "@scene 8 soup\n{!000009}\n{&+000010}\n@branch 9\n@branch 10\n@branch 11\n"
         "@scene 9 tomato\n@scene 10 corn\n@scene 11 leek\n";
  const Result r = Run({"--scenario", "b.scn", "--trace", "--seed", "5", "--no-save"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string err = WithoutDraws(r.err);
  // The lines must appear together and in this order: both call commands, the end of the scene,
  // one candidate line per branch with visits, priority and disabled state, then the chosen
  // branch.
  EXPECT_NE(err.find("b.scn:11: call command disables scene 9 \"tomato\"\n"
                     "b.scn:12: call command raises the priority of scene 10 \"corn\"\n"
                     "b.scn:10: scene 8 \"soup\" ends (visits now 1)\n"
                     "b.scn:13: candidate scene 9 \"tomato\": visits 0, priority 0, disabled\n"
                     "b.scn:14: candidate scene 10 \"corn\": visits 0, priority 1, not disabled\n"
                     "b.scn:15: candidate scene 11 \"leek\": visits 0, priority 0, not disabled\n"
                     "b.scn:14: branch to scene 10 \"corn\": draw D picks tie 1 of 1\n"),
            std::string::npos)
      << r.err;
}

// Stories with and without --trace are the same bytes, over many seeds and stories
// on a growing history, and every trace line begins with FILE:LINE.
TEST_F(TraceTest, StoriesAreUnchanged) {
  // These runs give no --scenario, so every trace line is expected to name vellmoras.scn, followed
  // by a line number that starts with 1 to 9.
  const std::regex traceLine("^vellmoras\\.scn:[1-9][0-9]*: .+$");
  for (int seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<std::string> common = {
        "--seed", std::to_string(seed * 7919), "--count", "20", "--no-save", "--stats", "none.dat"};
    const Result plain = Run(common);
    std::vector<std::string> traced = common;
    traced.push_back("--trace");
    const Result withTrace = Run(traced);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(withTrace.status, 0) << withTrace.err;
    EXPECT_EQ(plain.out, withTrace.out);
    // Without --trace nothing at all goes to standard error.
    EXPECT_EQ(plain.err, "");
    const std::vector<std::string> lines = Lines(withTrace.err);
    // At least 100 trace lines per story on average over the 20 stories, so a trace that only
    // covers a few events fails.
    EXPECT_GT(lines.size(), 20u * 100);
    for (const std::string& line : lines) {
      ASSERT_TRUE(std::regex_match(line, traceLine)) << line;
    }
  }
  // Checked after all 50 runs: none of them created the statistics file.
  EXPECT_FALSE(fs::exists(dir_ / "none.dat"));
}

}  // namespace
