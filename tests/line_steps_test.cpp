// The interpreter's steps: read once per installed table into pools, or at run time
// for a reduced line, they must do the same, and reading never writes past the
// capacities it names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/line_facts.h"
#include "engine/line_interpreter.h"
#include "engine/random.h"
#include "engine/variables.h"
#include "fixtures/scene_table_builder.h"
#include "scenario/scene_table.h"
#include "tests/engine_fixture.h"

namespace {

class LineSteps : public EngineTest {
 protected:
  void TearDown() override {
    InstallSceneTable(BuiltinSceneTable());
    EngineTest::TearDown();
  }

  // A fresh line, story and store holding x = "v" and %n = 1, and the same draws.
  static void Reset() {
    ClearStory();
    ClearLine();
    ResetLayoutFlags();
    atLineStart = 1;
    ResetVariableStore();
    AssignVariable("x", "v");
    AssignVariable("%n", "1");
    SeedRandom(5);
  }
  // What the store holds, as text, for comparing two runs.
  static std::string Variables() {
    std::string all;
    for (int32_t i = 0; i < variableStore.count; ++i) {
      all += std::string(variableStore.name[i]) + "=" + variableStore.value[i] + "/" +
             std::to_string(variableStore.number[i]) + "/" +
             std::to_string(variableStore.useCount[i]) + ";";
    }
    return all;
  }
};

// Each line sits at a different place in the pools: the steps kept there, or the
// line itself when it is plain text, must
// print, assign, test and lay out as reading the same line at run time does. (A line
// with "|" or "(" keeps no steps: the run reduces it first, then reads it.)
TEST_F(LineSteps, KeptInPoolsDoWhatReadingAtRunTimeDoes) {
  const std::vector<std::string> lines = {
      "plain text",  // plain text lines keep no steps: first, second and last
      "",
      "~~[%n].",
      "[x] and [y] and [%n] and [%Dn]",
      "[z=plain value][z]",
      "<x==v>shown;always",
      "<x!=v>hidden;shown<%n>=1>[%n++][%n]",
      "<%n<1>[w=never][w]",
      "{hidden [x] text}shown",
      "one/two/",
      "joined -",
      "-a literal [x] <line> ~",
      "#a paragraph",
      "[%n+=2.5][%n-=1][%n--][%n]",
      "[a+b][c-d][e+]",
      "<a",
      "\x81\x5B[x]\x81\x7E~\x82\xA0",  // trail bytes of "[" and "~" values
      std::string(5000, 'a'),
  };
  SceneTableBuilder table;
  table.Add("first", lines);
  table.Install();
  PrepareLineFacts();
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].substr(0, 40));
    const LineFacts* facts = FactsOfLine(1, static_cast<int32_t>(i));
    ASSERT_NE(facts, nullptr);
    ASSERT_TRUE(facts->bracketsBalance && !facts->mayHoldAlternatives);
    EXPECT_EQ(facts->plainText, i < 2 || i + 1 == lines.size());
    EXPECT_EQ(facts->stepCount > 0, !facts->plainText);
    Reset();
    RunPreparedLine(*facts);
    const std::string kept = Story() + "|" + Line() + "|" + Variables();
    const int32_t keptJoin = joinNextLine;
    Reset();
    InterpretLine(facts->text, facts->length, facts->classes);
    EXPECT_EQ(kept, Story() + "|" + Line() + "|" + Variables());
    EXPECT_EQ(keptJoin, joinNextLine);
  }
}

// The densest lines a line buffer holds: every step and byte of the reading stays
// within MaxLineSteps and MaxLineStepBytes, and the reading reaches the line's end.
TEST_F(LineSteps, ReadingStaysWithinItsCapacities) {
  const char* const units[] = {"[a]", "<a==b>", "[a=b]", "[a+=1]", "[a++]", "~",   "<",
                               "[",   "/",      ";",     "<=",     "[]",    "[=]", "x/"};
  for (const char* unit : units) {
    SCOPED_TRACE(unit);
    std::string line;
    while (line.size() + std::strlen(unit) < static_cast<size_t>(kLineCapacity)) line += unit;
    const auto length = static_cast<int32_t>(line.size());
    std::vector<CharClass> classes(line.size() + 1);
    ClassifyText(line.c_str(), classes.data(), length + 1);
    constexpr int32_t kCanary = 64;
    std::vector<LineStep> steps(static_cast<size_t>(MaxLineSteps(length) + kCanary));
    std::vector<char> bytes(static_cast<size_t>(MaxLineStepBytes(length) + kCanary), '\x7F');
    for (LineStep& step : steps) step.kind = LineStepKind::kOpen;
    int32_t byteCount = -1;
    const int32_t count =
        ReadLineSteps(line.c_str(), length, classes.data(), steps.data(), bytes.data(), byteCount);
    ASSERT_GT(count, 0);
    EXPECT_LE(count, MaxLineSteps(length));
    EXPECT_LE(byteCount, MaxLineStepBytes(length));
    EXPECT_EQ(steps[static_cast<size_t>(count - 1)].kind, LineStepKind::kEnd);
    for (int32_t k = 0; k < kCanary; ++k) {
      ASSERT_EQ(bytes[static_cast<size_t>(MaxLineStepBytes(length) + k)], '\x7F');
      ASSERT_EQ(steps[static_cast<size_t>(MaxLineSteps(length) + k)].kind, LineStepKind::kOpen);
    }
  }
}

}  // namespace
