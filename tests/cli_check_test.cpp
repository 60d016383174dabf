// The scenario's figures (--check) and the reader's history (--seen).
#include "tests/cli_fixture.h"

TEST_F(CliTest, CheckPrintsTheFiguresAndGeneratesNothing) {
  // With no --scenario the check names the built-in scenario, then prints its scene and
  // variable-name figures.
  const Result builtIn = Run({"--check"});
  EXPECT_EQ(builtIn.status, 0);
  EXPECT_NE(builtIn.out.find("Scenario: built-in (valid)\n"), std::string::npos);
  EXPECT_NE(builtIn.out.find("\nScenes "), std::string::npos);
  EXPECT_NE(builtIn.out.find("\nVariable names "), std::string::npos);
  WriteFile(dir_ / "small.scn",
            "@scene 1 a\n@scene 2 b\n@scene 3 c\n@scene 4 d\n@scene 5 e\n@scene 6 f\n"
            "@scene 7 g\nHello.\n");
  const Result file = Run({"--check", "--scenario", "small.scn"});
  EXPECT_EQ(file.status, 0);
  EXPECT_NE(file.out.find("Scenes                                      7\n"), std::string::npos)
      << file.out;
  // Only the scenario is left: --check writes no statistics file beside it.
  EXPECT_EQ(Files(), std::vector<std::string>{"small.scn"});
}

namespace {

// A branch point, scene 8, chooses between scene 9 and scene 10, the last scene,
// whose visits the statistics file does not keep.
const char kSeenScenario[] =
    "@scene 1 first\n@branch 8\n@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n@scene 5 s5\n"
    "@scene 6 finished\n@branch 7\n@scene 7 end\n"
    "@scene 8 choice\n@branch 9\n@branch 10\n"
    "@scene 9 left\nwent left\n@scene 10 right\nwent right\n";

}  // namespace

TEST_F(CliTest, SeenShowsAFreshAGrownAndABadHistory) {
  WriteFile(dir_ / "s.scn", kSeenScenario);
  const std::vector<std::string> seen = {"--seen", "--scenario", "s.scn"};
  // No s.scn.dat exists yet. Scene 1 branches to 8, which branches to 9 and 10, so four scenes are
  // reachable.
  const Result fresh = Run(seen);
  EXPECT_EQ(fresh.status, 0);
  EXPECT_EQ(fresh.out,
            "Statistics file: s.scn.dat (none yet: no story told)\n"
            "\n"
            "choice\n"
            "  left               0  never seen\n"
            "  right              -  not recorded\n"
            "\n"
            "Stories told: 0\n"
            "Scenes seen: 0 of the 4 that scene 1 reaches\n");
  // Showing the history creates no statistics file.
  EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});

  // Three stories with seed 1 save their visits to s.scn.dat, the default path beside the
  // scenario.
  ASSERT_EQ(Run({"--scenario", "s.scn", "--count", "3", "--seed", "1"}).status, 0);
  const std::string stats = ReadFile(dir_ / "s.scn.dat");
  const Result grown = Run(seen);
  EXPECT_EQ(grown.status, 0);
  // With a history present the header line carries no parenthesis, and a blank line follows it.
  EXPECT_EQ(grown.out.substr(0, grown.out.find("choice")), "Statistics file: s.scn.dat\n\n");
  EXPECT_NE(grown.out.find("\nStories told: 3\nScenes seen: 4 of the 4 that scene 1 reaches\n"),
            std::string::npos)
      << grown.out;
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat"), stats);  // never written

  WriteFile(dir_ / "bad.dat", "not a statistics file\n");
  // --stats points at a file that holds no statistics of this scenario. The run still exits 0 and
  // shows every count as empty.
  const Result bad = Run({"--seen", "--scenario", "s.scn", "--stats", "bad.dat"});
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(bad.out.substr(0, bad.out.find('\n')),
            "Statistics file: bad.dat (not this scenario's statistics: shown as an empty history)");
  EXPECT_NE(bad.out.find("left               0  never seen\n"), std::string::npos);
  // The file that is not this scenario's statistics is left byte for byte as it was.
  EXPECT_EQ(ReadFile(dir_ / "bad.dat"), "not a statistics file\n");
}
