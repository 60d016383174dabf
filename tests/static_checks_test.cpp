// The static checks of --check and --lint, black-box: tests/fixtures/mistakes.scn
// holds a common mistake on each line, and each is reported at its line and column
// with its check; tests/fixtures/clean.scn uses every form as meant, and it, the
// built-in scenario and the guide's lighthouse give no warning.
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/cli_fixture.h"

namespace {

const fs::path kFixtures = fs::path(VELLMORAS_SOURCE_DIR) / "tests" / "fixtures";

using Finding = std::tuple<int, int, std::string>;  // line, column (0: none), check

// The warnings of a --check or --lint output, by line, column and check.
std::set<Finding> Warnings(const std::string& out) {
  static const std::regex kFinding(R"(^[^:]+:(\d+)(?::(\d+))?: warning: .* \[([a-z-]+)\]$)");
  std::set<Finding> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kFinding)) {
      found.insert({std::stoi(m[1]), m[2].matched ? std::stoi(m[2]) : 0, m[3]});
    }
  }
  return found;
}

// What the static checks find in mistakes.scn: each at its line and column.
const std::set<Finding> kStaticFindings = {
    {9, 0, "no-end"},                  // scene 6 without @branch 7
    {11, 0, "untold-line"},            // a line of scene 7
    {15, 8, "bracket-mismatch"},       // I said (hello
    {16, 4, "prose-syntax"},           // Tea; then
    {17, 11, "prose-syntax"},          // 3 < 4
    {18, 10, "prose-syntax"},          // (softly)
    {19, 13, "prose-syntax"},          // {000009} in mid-line
    {20, 2, "prose-syntax"},           // an indented call
    {21, 2, "prose-syntax"},           // an indented directive
    {22, 1, "bad-condition"},          // no closing ">"
    {23, 8, "bad-condition"},          // "=" for "=="
    {24, 8, "bad-condition"},          // <%coins < 3>
    {25, 2, "bad-condition"},          // <3==3>
    {26, 5, "not-a-number"},           // [%n=a few]
    {27, 9, "not-a-number"},           // [%beer+=plenty]
    {28, 17, "raw-form"},              // groups 11 deep
    {29, 1086, "raw-form"},            // "|" past byte 1024
    {30, 1093, "unchecked-brackets"},  // "(" past byte 1024
    {31, 10, "raw-form"},              // a group after "/"
    {32, 3, "raw-form"},               // [a+b]
    {33, 2, "unassigned-variable"},    // [keepr]
    {34, 2, "unknown-name"},           // {tavren}
    {37, 12, "lone-carriage-return"},  // First part.\rSecond part.
    {41, 17, "never-holds"},           // @branch 11 <mood<calm>
    {42, 0, "last-scene-target"},      // @branch 12, the last scene
    {44, 2, "endless-call"},           // 10 calls 11 ...
    {46, 2, "endless-call"},           // ... and 11 calls 10
};

// And what the stories add.
const std::set<Finding> kStoryFindings = {
    {15, 0, "engine-message"},       // the bracket message
    {34, 0, "engine-message"},       // the not-found message
    {35, 0, "variable-store-full"},  // the 81st variable
};

class StaticChecksTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    for (const char* name : {"mistakes.scn", "clean.scn"}) {
      fs::copy_file(kFixtures / name, dir_ / name);
    }
    fs::copy_file(fs::path(VELLMORAS_SOURCE_DIR) / "docs" / "examples" / "lighthouse.scn",
                  dir_ / "lighthouse.scn");
  }
};

}  // namespace

TEST_F(StaticChecksTest, CheckListsEachMistakeAtItsLineAndColumnAndStillExitsZero) {
  const Result r = Run({"--check", "--scenario", "mistakes.scn"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Warnings(r.out), kStaticFindings) << r.out;
  EXPECT_NE(r.out.find("Scenario: mistakes.scn (loads, with " +
                       std::to_string(kStaticFindings.size()) + " warnings)\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("(valid)"), std::string::npos);
  EXPECT_NE(r.out.find("Scenes "), std::string::npos);  // the figures follow
}

TEST_F(StaticChecksTest, LintAddsTheStoryFindingsToTheSameStaticOnes) {
  const Result r = Run({"--lint", "--scenario", "mistakes.scn", "--seed", "1", "--stories", "20"});
  EXPECT_EQ(r.status, 1) << r.err;
  std::set<Finding> expected = kStaticFindings;
  expected.insert(kStoryFindings.begin(), kStoryFindings.end());
  EXPECT_EQ(Warnings(r.out), expected) << r.out;
  // The variable that the full store could not create is not "printed before
  // anything set it"; one that nothing sets has its static finding only.
  EXPECT_EQ(r.out.find("[unset-variable]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("mistakes.scn:34:2: warning: call of \"tavren\" names no scene; did you "
                       "mean \"tavern\" (line 12)? [unknown-name]\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("mistakes.scn:33:2: warning: nothing in the file sets \"keepr\", so it "
                       "always prints its own name; did you mean \"keeper\" (line 13)? "
                       "[unassigned-variable]\n"),
            std::string::npos);
}

TEST_F(StaticChecksTest, TheLanguagesOwnFormsGiveNoFinding) {
  for (const std::vector<std::string>& scenario : std::vector<std::vector<std::string>>{
           {"--scenario", "clean.scn"}, {"--scenario", "lighthouse.scn"}, {}}) {
    const std::string name = scenario.empty() ? "built-in" : scenario[1];
    SCOPED_TRACE(name);
    std::vector<std::string> check = {"--check"};
    check.insert(check.end(), scenario.begin(), scenario.end());
    const Result checked = Run(check);
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, "");
    EXPECT_TRUE(checked.out.starts_with("Scenario: " + name + " (valid)\n")) << checked.out;
    std::vector<std::string> lint = {"--lint", "--seed", "1", "--stories", "200"};
    lint.insert(lint.end(), scenario.begin(), scenario.end());
    const Result linted = Run(lint);
    EXPECT_EQ(linted.status, 0) << linted.out;
    EXPECT_EQ(Warnings(linted.out), std::set<Finding>{}) << linted.out;
    if (!scenario.empty()) {
      EXPECT_EQ(linted.out, "0 warnings, 0 notes\n");
    }
  }
}

TEST_F(StaticChecksTest, NamesAndTextsFromTheScenarioAreQuotedWithControlBytesEscaped) {
  WriteFile(dir_ / "esc.scn",
            "@scene 1 start\n@branch 8\n@scene 2 s\n@scene 3 s\n@scene 4 s\n@scene 5 s\n"
            "@scene 6 finished\n@branch 7\n@scene 7 end\n@scene 8 story\n"
            "{na\x1b\x07me}\n"
            "[ti\x1b\x07tle]\n@scene 9 closing\n");
  const Result r = Run({"--check", "--scenario", "esc.scn"});
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("call of \"na\\e\\ame\" names no scene"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sets \"ti\\e\\atle\""), std::string::npos) << r.out;
}
