// vellmoras-cli --scenario NAME|FILE: a NAME is an installed scenario (here the
// build tree's, linked to the repository's scenario folder) with its statistics in
// NAME.dat here; a path, a .scn name or a file of that name here is a file.
#include "cli_fixture.h"

namespace {

constexpr char kHarbour[] =
    "@scene 1 start\n@branch 2\n@scene 2 story\nA harbour story.\n"
    "@scene 3 s\n@scene 4 s\n@scene 5 s\n@scene 6 finished\n@branch 7\n@scene 7 end\n";

using CliInstalledScenario = CliTest;

}  // namespace

TEST_F(CliInstalledScenario, ANameFindsTheInstalledScenarioWithItsCountsHere) {
  const Result named = Run({"--scenario", "saltmere", "--seed", "3"});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_FALSE(named.out.empty());
  EXPECT_TRUE(fs::exists(dir_ / "saltmere.dat"));
  const Result source = Run({"--scenario", VELLMORAS_SALTMERE_SOURCE, "--seed", "3", "--no-save"});
  EXPECT_EQ(source.out, named.out);
}

TEST_F(CliInstalledScenario, AFileHereOrAPathIsAFile) {
  WriteFile(dir_ / "saltmere", kHarbour);
  WriteFile(dir_ / "harbour.scn", kHarbour);
  const struct {
    const char* argument;
    const char* statistics;
  } cases[] = {{"saltmere", "saltmere.dat"},
               {"harbour.scn", "harbour.scn.dat"},
               {"./harbour.scn", "harbour.scn.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    fs::remove(dir_ / c.statistics);
    const Result r = Run({"--scenario", c.argument});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A harbour story.\n");
    EXPECT_TRUE(fs::exists(dir_ / c.statistics));
  }
}

TEST_F(CliInstalledScenario, AnUnknownNameSaysWhereItWasLookedFor) {
  for (const char* mode : {"--count", "--check", "--lint"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args = {"--scenario", "no-such-tale", mode};
    if (std::string(mode) == "--count") args.push_back("1");
    const Result r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no-such-tale.scn"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("share/vellmoras/scenarios"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-tale.dat"));
}
