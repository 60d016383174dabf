// The scenario author's checks (--lint).
#include "tests/cli_fixture.h"

namespace {

// Scenes 1 to 7 on lines 1 to 13 (1 passes through 2 to 5 to 8, 6 branches to 7),
// then "@scene 8 story" on line 14: a fixture's own lines begin on line 15. A
// closing scene follows them, so that no branch targets the last scene, whose
// visits are never stored.
std::string LintScenario(const std::string& rest) {
  int scenes = 8;
  for (size_t at = rest.find("@scene "); at != std::string::npos;
       at = rest.find("@scene ", at + 1)) {
    ++scenes;
  }
  return "@scene 1 start\n@branch 2\n@scene 2 s2\n@branch 3\n@scene 3 s3\n@branch 4\n"
         "@scene 4 s4\n@branch 5\n@scene 5 s5\n@branch 8\n"
         "@scene 6 finished\n@branch 7\n@scene 7 end\n@scene 8 story\n" +
         rest + "@scene " + std::to_string(scenes + 1) + " closing\n";
}

}  // namespace

class CliLintTest : public CliTest {
 protected:
  Result Lint(const std::string& scenario, std::vector<std::string> args = {}) const {
    WriteFile(dir_ / "f.scn", scenario);
    args.insert(args.begin(), {"--lint", "--scenario", "f.scn", "--seed", "1"});
    return Run(args);
  }
};

// One small scenario per check, each showing its finding at its line.
TEST_F(CliLintTest, EachCheckReportsAtItsLine) {
  const std::string paragraph = "This line is long enough to count as a paragraph of prose.";
  std::string printsOfD = "p";  // a deep group printed 1364 times on one line
  for (int i = 0; i < 1364; ++i) printsOfD += "[d]";
  struct Case {
    const char* check;
    std::string body;  // from line 15
    std::string finding;
  } cases[] = {
      {"unknown-name by name", "{nowhere}\ntext\n",
       "f.scn:15:2: warning: call of \"nowhere\" names no scene [unknown-name]"},
      {"unknown-name by number", "{&000099}\n",
       "f.scn:15:3: warning: call of \"000099\" names no scene; the scenario has 9 scenes "
       "[unknown-name]"},
      {"shadowed-name", "{twin}\n@scene 9 twin\none\n@scene 10 twin\ntwo\n",
       "f.scn:15:2: warning: call of \"twin\" always reaches scene 9 (line 16); scene 10 "
       "(line 18) of the same name never by it [shadowed-name]"},
      {"endless-call", "{000008}\nloop\n",
       "f.scn:15:2: warning: scene \"story\" calls itself without a condition: only the step "
       "limit ends the story [endless-call]"},
      {"unreachable", "@scene 9 lonely\nalone\n",
       "f.scn:15: note: scene 9 \"lonely\" is reached from scene 1 by no call or branch "
       "[unreachable]"},
      {"duplicate-name", "{000009}\n{000010}\n@scene 9 same\n@scene 10 same\n",
       "f.scn:18: note: scene 10 bears the name \"same\" of scene 9 (line 17); no call uses "
       "the name [duplicate-name]"},
      {"unset-variable", "[%count] of [hat]\n[hat=cap]\n",
       "f.scn:15: warning: variable \"hat\" printed before anything set it (line 16 sets it) "
       "(in 4 of 4 stories) [unset-variable]"},
      {"repeated-line", "{000009}\n{000009}\n@scene 9 paragraph\n" + paragraph + "\n",
       "f.scn:18: warning: the line \"This line is long enough to co...\" was printed a "
       "second time in a story (in 4 of 4 stories) [repeated-line]"},
      {"repeated-choice",
       "{&000010}\n{000009}\n{000009}\n@scene 9 pick\n@branch 10\n@branch 11\n"
       "@scene 10 ten\nten\n@scene 11 eleven\neleven\n",
       "f.scn:18: note: branch point \"pick\" took the branch to \"ten\" twice in a story (in "
       "4 of 4 stories) [repeated-choice]"},
      {"run-limit at the step limit", "{000008}\nloop\n",
       "f.scn:16: warning: the story ended at the step limit of 30000 lines or scene ends (in 4 "
       "of 4 stories) [run-limit]"},
      {"run-limit at the story's capacity", "", ""},  // filled in below
      {"run-limit at the work budget",
       "[d=" + std::string(9, '(') + std::string(980, 'v') + "(x|y)" + std::string(9, ')') + "]\n" +
           printsOfD + "\n{000008}\n",
       "f.scn:16: warning: the story ended when the run had spent its work budget of 250000000 "
       "bytes scanned (in 4 of 4 stories) [run-limit]"},
      {"engine-message, brackets", "(a\n",
       "f.scn:15: warning: the story holds the bracket message (in 4 of 4 stories) "
       "[engine-message]"},
      {"engine-message, not found", "{nowhere}\ntext\n",
       "f.scn:15: warning: the story holds the scene-not-found message (in 4 of 4 stories) "
       "[engine-message]"},
  };
  std::string wall;  // scene 8 calls scene 9 a hundred times: lines 15 to 114
  for (int i = 0; i < 100; ++i) wall += "{000009}\n";
  cases[10].body = wall + "@scene 9 wall\n" + std::string(4000, 'w') + "\n";
  cases[10].finding =
      "f.scn:116: warning: the story reached the story buffer's capacity of 327670 bytes and "
      "was cut (in 4 of 4 stories) [run-limit]";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    const Result r = Lint(LintScenario(c.body), {"--stories", "4"});
    EXPECT_NE(r.out.find(c.finding + "\n"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.status, c.finding.find(": warning: ") != std::string::npos ? 1 : 0);
    EXPECT_TRUE(r.out.ends_with(" notes\n"));
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"f.scn"});  // no statistics file
}

// Calls by name and by condition, variables set before their print, a choice
// made once, short lines and rules printed twice, a 39-character line of
// double-byte characters twice: nothing to report.
TEST_F(CliLintTest, ACleanScenarioHasNoFinding) {
  const std::string aLine39 = std::string(39, 'x');
  std::string wide39;                                     // 39 characters, 78 bytes
  for (int i = 0; i < 39; ++i) wide39 += "\xE3\x81\x82";  // あ
  const Result r =
      Lint(LintScenario("[hat=cap][%count=2]\n"
                        "{<%count==0>000008}\n"
                        "{pick}\n"
                        "{closing}\n"
                        "[%count] [hat]\n" +
                        aLine39 + "\n" + aLine39 + "\n" + wide39 + "\n" + wide39 + "\n" +
                        std::string(60, '-') + "\n" + std::string(60, '-') +
                        "\n"
                        "@scene 9 pick\n@branch 10\n@branch 11\n"
                        "@scene 10 ten\nten\n@scene 11 eleven\neleven\n"));
  EXPECT_EQ(r.out, "0 warnings, 0 notes\n") << r.out;
  EXPECT_EQ(r.status, 0);
}

// The same seed gives the same findings; no statistics file is read or written.
TEST_F(CliLintTest, SeedRepeatsTheFindingsAndNoStatisticsFileCounts) {
  const std::string scenario = LintScenario(
      "{000009}\n{000009}\n{000009}\n@scene 9 pick\n@branch 10\n@branch 11\n"
      "@scene 10 ten\n[x] ten\n@scene 11 eleven\neleven\n");
  const Result first = Lint(scenario, {"--stories", "50"});
  EXPECT_EQ(first.status, 1);
  EXPECT_NE(first.out.find("of 50 stories) [repeated-choice]"), std::string::npos) << first.out;
  std::string history;  // a history in which scene 10 was seen 1000 times: read, it would change
  for (int scene = 1; scene <= 10; ++scene) history += scene == 10 ? "1000 0\n" : "0 0\n";
  WriteFile(dir_ / "f.scn.dat", history);
  WriteFile(dir_ / "vellmoras_e.dat", history);
  EXPECT_EQ(Lint(scenario, {"--stories", "50"}).out, first.out);
  EXPECT_EQ(ReadFile(dir_ / "f.scn.dat"), history);
  EXPECT_EQ(Files(), (std::vector<std::string>{"f.scn", "f.scn.dat", "vellmoras_e.dat"}));
}

// The built-in scenario gives no warning; its notes (system scenes nothing names,
// names borne twice) are expected.
TEST_F(CliLintTest, BuiltInScenarioHasNoWarning) {
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(seed);
    const Result r = Run({"--lint", "--seed", seed});
    EXPECT_EQ(r.out.find(": warning: "), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_TRUE(last.starts_with("0 warnings, ")) << last;
  }
}
