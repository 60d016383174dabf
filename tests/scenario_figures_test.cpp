/*
 * Tests ComputeScenarioFigures, which walks a loaded SceneTable and counts its scenes, lines,
 * records, variable names and the part each scene plays in the plot, and FormatScenarioFigures,
 * which prints those counts as rows. Each case writes scenario source, parses it with
 * ParseScenario, lays it out with LoadedSceneTable and computes figures from that table; the
 * fixture does this for kSource before each test. The last test checks the same counts on the
 * built-in table.
 */
#include "cli/scenario_figures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "scenario/scenario_parser.h"

namespace {

// Scenes 1 to 17: scene 8 holds one line of every kind, scene 9 a conditional
// branch point, scene 17 is the numbering scene "numbering".
const char kSource[] =
    "@scene 1 s1\n@label L\n@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n@scene 5 s5\n"
    "@scene 6 s6\n@scene 7 s7\n"
    "@scene 8 plot\n"
    "{000009}\n"
    "{100017}\n"
    "{<%flag==0>000017}\n"
    "{numbering}\n"
    "[%No++]\n"
    "[soup=tomato soup]\n"
    "[%Dcount+=2]\n"
    "/\n"
    "@empty\n"
    " I ate [soup]~and -\n"
    "\xE3\x80\x8C\xE3\x83\xBC\xE3\x80\x8D\n"  // 「ー」: the trail byte of ー is "["
    "[x]\n"
    "<$soup>=1>shown\n"
    "-literal [y] ~ -\n"
    "[a][b=1]\n"
    "@scene 9 choice\n@branch 10 <%flag==1>\n@branch 11\n"
    "@scene 10 s10\n@scene 11 s11\n@scene 12 s12\n@scene 13 s13\n@scene 14 s14\n"
    "@scene 15 s15\n@scene 16 s16\n@scene 17 numbering\n";

// The figures of a scenario source, which must parse.
ScenarioFigures FiguresOf(const std::string& source) {
  // EXPECT_TRUE, because gtest's ASSERT macros only work in functions that return void; a failed
  // parse is still reported.
  ScenarioSource scenario;
  std::vector<ScenarioError> errors;
  EXPECT_TRUE(ParseScenario(source, scenario, errors)) << errors.size();
  const LoadedSceneTable loaded(scenario);
  return ComputeScenarioFigures(loaded.table());
}

class ScenarioFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScenarioSource scenario;
    std::vector<ScenarioError> errors;
    ASSERT_TRUE(ParseScenario(kSource, scenario, errors));
    loaded_ = std::make_unique<LoadedSceneTable>(scenario);
    figures_ = ComputeScenarioFigures(loaded_->table());
  }
  std::unique_ptr<LoadedSceneTable> loaded_;
  ScenarioFigures figures_;
};

}  // namespace

TEST_F(ScenarioFiguresTest, CountsSizeAndShape) {
  const ScenarioFigures& f = figures_;
  // Only scene 8 has lines, its 15 running from "{000009}" to "[a][b=1]". Scene 9's header plus
  // one more branch is the only block of 2 records. The label is scene 1's, the condition scene
  // 9's, and "numbering" has 9 characters.
  EXPECT_EQ(f.scenes, 17);
  EXPECT_EQ(f.scenesWithLines, 1);
  EXPECT_EQ(f.linesInAll, 15);
  EXPECT_EQ(f.mostLinesInOneScene, 15);
  EXPECT_EQ(f.longestLine, 19);  // " I ate [soup]~and -"
  EXPECT_EQ(f.longestSceneName, 9);
  EXPECT_EQ(f.blocksByRecordCount, (std::map<int32_t, int32_t>{{1, 16}, {2, 1}}));
  EXPECT_EQ(f.recordsWithLabels, 1);
  EXPECT_EQ(f.recordsWithConditions, 1);
}

TEST_F(ScenarioFiguresTest, CountsLinesByKind) {
  const ScenarioFigures& f = figures_;
  // 000009 and 100017 are the six-digit calls; the conditional and the by-name call make up the
  // four. The line kinds add up: 4 + 3 + 1 + 1 + 6 = 15.
  EXPECT_EQ(f.callLines, 4);
  EXPECT_EQ(f.callsSixDigits, 2);
  EXPECT_EQ(f.callsSixDigitsBeginningWithZero, 1);
  EXPECT_EQ(f.callsWithCondition, 1);
  EXPECT_EQ(f.callsByName, 1);
  EXPECT_EQ(f.callsOfScene17, 3);  // 100017 (the first digit does not count), conditional, by name
  // [%No++] is the increment, [soup=tomato soup] the assignment and [%Dcount+=2] the other
  // arithmetic; "[a][b=1]" holds two brackets and counts as text.
  EXPECT_EQ(f.assignmentLines, 3);
  EXPECT_EQ(f.assignments, 1);
  EXPECT_EQ(f.increments, 1);
  EXPECT_EQ(f.otherArithmetic, 1);
  EXPECT_EQ(f.slashLines, 1);
  EXPECT_EQ(f.emptyLines, 1);
  EXPECT_EQ(f.textLines, 6);
  EXPECT_EQ(f.textPrintingVariables, 3);  // [soup], [x], [a]
  EXPECT_EQ(f.textBeginningWithSpace, 1);
  EXPECT_EQ(f.textEndingWithHyphen, 1);  // not the literal line
  EXPECT_EQ(f.textWithDoubleByte, 1);
  EXPECT_EQ(f.textUsingTilde, 2);
}

TEST_F(ScenarioFiguresTest, CountsDistinctVariableNamesWithoutPrefixes) {
  // Prefixes are dropped before names are compared, so soup, written with and without $, counts
  // once.
  EXPECT_EQ(figures_.variableNames, 7);         // flag No soup count x a b
  EXPECT_EQ(figures_.numericVariableNames, 3);  // flag No count
}

TEST_F(ScenarioFiguresTest, PrintsOneRowPerQuantity) {
  const std::string table = FormatScenarioFigures(figures_);
  // Each label is padded to one width so the values line up; rows under a heading start with two
  // spaces.
  for (const char* row : {"Scenes                                      17\n",
                          "Blocks of 1 record                          16\n",
                          "Blocks of 2 records                         1\n",
                          "  calls of scene 17                         3\n",
                          "  numeric                                   3\n"}) {
    EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
  }
}

TEST(ComputeScenarioFigures, EmptyTableHasNoFigures) {
  SceneRecord* const headers[] = {nullptr};
  const char* const names[] = {nullptr};
  const ScenarioFigures f = ComputeScenarioFigures(SceneTable{headers, names});
  EXPECT_EQ(f.scenes, 0);
  EXPECT_TRUE(f.blocksByRecordCount.empty());
}

// One line at a time: how bracket and condition forms are counted and which
// variable names they give.
TEST(ComputeScenarioFigures, CountsEachBracketAndConditionForm) {
  // A bracket is an assignment only as the whole line and a complete update: "[n+5]", "[n-]" and
  // "[n+-]" are text naming nothing, and "[$s=a] tail" is text whose s still counts. Conditions
  // give names even unclosed, as "<%a" does, and a % prefix makes a name numeric.
  const struct {
    const char* line;
    int32_t assignmentLines, otherArithmetic, textLines, printing, names, numeric;
  } cases[] = {
      {"[n-=1]", 1, 1, 0, 0, 1, 0},      {"[n--]", 1, 1, 0, 0, 1, 0},
      {"[n+=2]", 1, 1, 0, 0, 1, 0},      {"[%n++]", 1, 0, 0, 0, 1, 1},
      {"[n+5]", 0, 0, 1, 0, 0, 0},       {"[n-]", 0, 0, 1, 0, 0, 0},
      {"[n+", 0, 0, 1, 0, 0, 0},         {"[unclosed", 0, 0, 1, 0, 0, 0},
      {"[$s=a] tail", 0, 0, 1, 0, 1, 0}, {"<%a<=%b>x", 0, 0, 1, 0, 2, 2},
      {"<%a>=3>x", 0, 0, 1, 0, 1, 1},    {"<%a<3>x", 0, 0, 1, 0, 1, 1},
      {"<a!=b>x", 0, 0, 1, 0, 1, 0},     {"<1==$b>x", 0, 0, 1, 0, 1, 0},
      {"<%a", 0, 0, 1, 0, 1, 1},         {"[n+-]", 0, 0, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string source;
    // Seven frame scenes come first, so the line under test sits in scene 8.
    for (int scene = 1; scene <= 7; ++scene) source += "@scene " + std::to_string(scene) + " s\n";
    source += std::string("@scene 8 plot\n") + c.line + "\n";
    const ScenarioFigures f = FiguresOf(source);
    EXPECT_EQ(f.assignmentLines, c.assignmentLines);
    EXPECT_EQ(f.otherArithmetic, c.otherArithmetic);
    EXPECT_EQ(f.textLines, c.textLines);
    EXPECT_EQ(f.textPrintingVariables, c.printing);
    EXPECT_EQ(f.variableNames, c.names);
    EXPECT_EQ(f.numericVariableNames, c.numeric);
  }
}

// A call is counted by the reference after its prefix, as a run resolves it.
TEST(ComputeScenarioFigures, CountsACallByTheReferenceAfterItsPrefix) {
  std::string source;
  for (int scene = 1; scene <= 16; ++scene) source += "@scene " + std::to_string(scene) + " s\n";
  // Scene 17 is named numbering, so "&+numbering" resolves to it; with "*100017" that makes two
  // calls of scene 17, while "!000009" is the six-digit call that begins with zero.
  source += "@scene 17 numbering\n{!000009}\n{&+numbering}\n{*100017}\n";
  const ScenarioFigures f = FiguresOf(source);
  EXPECT_EQ(f.callLines, 3);
  EXPECT_EQ(f.callsSixDigits, 2);
  EXPECT_EQ(f.callsSixDigitsBeginningWithZero, 1);
  EXPECT_EQ(f.callsByName, 1);
  EXPECT_EQ(f.callsOfScene17, 2);
}

// Scene 13 chooses plot head 22, whose lineless choice 23 offers variants 24 and
// 25; the variants call an assignment scene, a section of prose and a section that
// calls further; frame scenes 14 and 15 have lines, 16 to 21 none.
TEST(ComputeScenarioFigures, SortsScenesWithLinesByTheirPartInThePlot) {
  std::string source;
  for (int scene = 1; scene <= 12; ++scene) source += "@scene " + std::to_string(scene) + " s\n";
  source +=
      "@scene 13 plots\n@branch 22\n"
      "@scene 14 frame\n{000013}\n@scene 15 frame2\n[title=T]\n"
      "@scene 16 s\n@scene 17 s\n@scene 18 s\n@scene 19 s\n@scene 20 s\n@scene 21 s\n"
      "@scene 22 head\n{000017}\n{000023}\n"
      "@scene 23 variant_choice\n@branch 24\n@branch 25\n"
      "@scene 24 variant_a\n{000026}\n{000027}\n{000028}\n"
      "@scene 25 variant_b\n{000027}\n"
      "@scene 26 setting\n[place=Ness]\n[%n++]\n"
      "@scene 27 prose\nIt rained at [place].\n"
      "@scene 28 with_calls\n[hour=noon]\n{000029}\nAt [hour] we left.\n"
      "@scene 29 detail_choice\n@branch 26\n";
  const ScenarioFigures f = FiguresOf(source);
  // The scenes with lines are 14, 15, 22 and 24 to 28; 23 and 29 hold only branches and take no
  // part. Scene 26 is called by variant_a and branched to by 29, yet counts once.
  EXPECT_EQ(f.frameScenes, 2);
  EXPECT_EQ(f.plotHeads, 1);
  EXPECT_EQ(f.variants, 2);
  EXPECT_EQ(f.assignmentScenes, 1);  // a lone assignment scene, however it is reached
  EXPECT_EQ(f.sectionsOfProse, 1);
  EXPECT_EQ(f.sectionsWithCalls, 1);  // an assignment line does not make a scene one
  // The six parts split the scenes with lines without overlap or gap: 2 + 1 + 2 + 1 + 1 + 1 = 8.
  const int32_t sorted = f.frameScenes + f.plotHeads + f.variants + f.assignmentScenes +
                         f.sectionsOfProse + f.sectionsWithCalls;
  EXPECT_EQ(sorted, f.scenesWithLines);
  EXPECT_NE(FormatScenarioFigures(f).find("Sections with calls                         1\n"),
            std::string::npos);
}

// Without a plot choice that names scenes, nothing counts as a head or a variant.
TEST_F(ScenarioFiguresTest, FindsNoPlotsWithoutAPlotChoice) {
  EXPECT_EQ(figures_.plotHeads, 0);
  EXPECT_EQ(figures_.variants, 0);
  EXPECT_EQ(figures_.sectionsWithCalls, 1);  // scene 8
}

// The built-in scenario as its description gives it.
TEST(ComputeScenarioFigures, BuiltinScenarioHasTheDescribedSizeAndShape) {
  const ScenarioFigures f = ComputeScenarioFigures(BuiltinSceneTable());
  // The counts agree: block sizes add up to 394 scenes, line kinds to 1766 lines (474 + 129 + 4 +
  // 1 + 1158), and the six parts to 343 scenes with lines.
  EXPECT_EQ(f.scenes, 394);
  EXPECT_EQ(f.scenesWithLines, 343);
  EXPECT_EQ(f.linesInAll, 1766);
  EXPECT_EQ(f.mostLinesInOneScene, 25);
  EXPECT_EQ(f.longestLine, 261);
  EXPECT_EQ(f.longestSceneName, 49);
  const std::map<int32_t, int32_t> blocks = {{1, 357}, {2, 22}, {3, 5},  {4, 5}, {5, 1},
                                             {6, 1},   {8, 1},  {12, 1}, {32, 1}};
  EXPECT_EQ(f.blocksByRecordCount, blocks);
  EXPECT_EQ(f.recordsWithLabels, 2);
  EXPECT_EQ(f.recordsWithConditions, 0);

  EXPECT_EQ(f.callLines, 474);
  EXPECT_EQ(f.callsSixDigits, 470);
  EXPECT_EQ(f.callsSixDigitsBeginningWithZero, 470);
  EXPECT_EQ(f.callsWithCondition, 2);
  EXPECT_EQ(f.callsByName, 2);
  EXPECT_EQ(f.callsOfScene17, 130);
  EXPECT_EQ(f.assignmentLines, 129);
  // 128 assignments and 1 increment make the 129 assignment lines.
  EXPECT_EQ(f.assignments, 128);
  EXPECT_EQ(f.increments, 1);
  EXPECT_EQ(f.otherArithmetic, 0);
  EXPECT_EQ(f.slashLines, 4);
  EXPECT_EQ(f.emptyLines, 1);
  EXPECT_EQ(f.textLines, 1158);
  EXPECT_EQ(f.textPrintingVariables, 199);
  EXPECT_EQ(f.textBeginningWithSpace, 23);
  EXPECT_EQ(f.textEndingWithHyphen, 15);
  EXPECT_EQ(f.textWithDoubleByte, 8);
  EXPECT_EQ(f.textUsingTilde, 2);
  EXPECT_EQ(f.variableNames, 23);
  EXPECT_EQ(f.numericVariableNames, 2);

  EXPECT_EQ(f.frameScenes, 8);
  EXPECT_EQ(f.plotHeads, 8);
  EXPECT_EQ(f.variants, 17);
  EXPECT_EQ(f.assignmentScenes, 103);
  EXPECT_EQ(f.sectionsOfProse, 170);
  EXPECT_EQ(f.sectionsWithCalls, 37);
}
