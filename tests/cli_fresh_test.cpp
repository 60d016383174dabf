// vellmoras-cli --fresh (an empty history, nothing read or saved) and the line that
// points a story run's FILE that holds a scenario to --scenario FILE.
#include "tests/cli_fixture.h"

namespace {

// The stories of the test scenario's branch point depend on the history: with
// three choices, the counts decide which one a story tells.
std::string ChoiceScenario() {
  return "@scene 1 first\n@branch 8\n@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n@scene 5 s5\n"
         "@scene 6 finished\n@branch 7\n@scene 7 end\n"
         "@scene 8 choice\n@branch 9\n@branch 10\n@branch 11\n"
         "@scene 9 a\nalpha\n@scene 10 b\nbravo\n@scene 11 c\ncharlie\n@scene 12 last\n";
}

}  // namespace

TEST_F(CliTest, FreshIgnoresAndKeepsTheStatisticsFileBesideTheScenario) {
  WriteFile(dir_ / "s.scn", ChoiceScenario());
  // A history of its own: five stories saved beside the scenario.
  ASSERT_EQ(Run({"--scenario", "s.scn", "--count", "5", "--seed", "3"}).status, 0);
  const std::string history = ReadFile(dir_ / "s.scn.dat");
  ASSERT_FALSE(history.empty());
  const std::vector<std::string> files = Files();

  const Result empty = Run({"--scenario", "s.scn", "--count", "4", "--seed", "1", "--no-save",
                            "--stats", "nowhere.dat"});
  const Result withHistory =
      Run({"--scenario", "s.scn", "--count", "4", "--seed", "1", "--no-save"});
  ASSERT_EQ(empty.status, 0);
  ASSERT_NE(empty.out, withHistory.out) << "the history must change these stories";
  for (int i = 0; i < 2; ++i) {
    const Result fresh = Run({"--scenario", "s.scn", "--count", "4", "--seed", "1", "--fresh"});
    EXPECT_EQ(fresh.status, 0);
    EXPECT_EQ(fresh.err, "");
    EXPECT_EQ(fresh.out, empty.out) << "run " << i;
  }
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat"), history);
  EXPECT_EQ(Files(), files);  // nothing created, nothing removed

  // The built-in scenario's vellmoras_e.dat alike, even when it is unreadable.
  WriteFile(dir_ / "vellmoras_e.dat", "not statistics\n");
  const Result builtin = Run({"--seed", "7", "--fresh"});
  EXPECT_EQ(builtin.status, 0);
  EXPECT_EQ(builtin.err, "");
  EXPECT_EQ(builtin.out, Run({"--seed", "7", "--fresh"}).out);
  EXPECT_EQ(ReadFile(dir_ / "vellmoras_e.dat"), "not statistics\n");
}

TEST_F(CliTest, FreshGoesWithStoriesOnlyAndNotWithStats) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--fresh", "--stats", "x.dat"},
                                             {"--fresh", "--check"},
                                             {"--fresh", "--lint"},
                                             {"--fresh", "--seen"},
                                             {"--fresh=yes"}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
    EXPECT_NE(r.err.find("usage: vellmoras-cli"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_NE(Run({"--help"}).out.find("--fresh"), std::string::npos);
}

TEST_F(CliTest, AFileThatHoldsAScenarioIsPointedToScenario) {
  struct Case {
    const char* name;
    const char* content;
    bool hinted;
  };
  const Case cases[] = {
      {"story.scn", "vellmora_novels\n", true},  // the name says it
      {"first.txt", "@scene 1 start\n@branch 8\n", true},
      {"comment.txt", "@# my scenario\n@scene 1 start\n", true},
      {"bom.txt", "\xEF\xBB\xBF@scene 1 start\r\n", true},
      {"nolines.txt", "@nolines\n", true},
      {"start.txt", "vellmora_novels\r\n", false},
      {"at.txt", "@scenery\n", false},  // no directive word
      {"scn.txt.bak", "@ a line\n", false},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / c.name, c.content);
    const Result r = Run({c.name, "--seed", "1", "--fresh"});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_FALSE(r.out.empty()) << c.name;  // the run goes on
    const std::string hint = std::string("vellmoras-cli: \"") + c.name +
                             "\" looks like a scenario; did you mean --scenario \"" + c.name +
                             "\"?\n";
    EXPECT_EQ(r.err.find(hint) != std::string::npos, c.hinted) << c.name << ": " << r.err;
  }
  // A name with control bytes is shown escaped.
  WriteFile(dir_ / "\x1b[2J.scn", "x\n");
  const Result escaped = Run({"\x1b[2J.scn", "--seed", "1", "--fresh"});
  EXPECT_NE(escaped.err.find("\"\\e[2J.scn\" looks like a scenario"), std::string::npos)
      << escaped.err;
  EXPECT_EQ(escaped.err.find('\x1b'), std::string::npos);
}
