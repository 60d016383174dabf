#include "engine/line_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/call_commands.h"
#include "engine/line_interpreter.h"
#include "samples/scene_table_builder.h"
#include "scenario/scene_table.h"
#include "tests/engine_fixture.h"

namespace {

class LineFactsTest : public EngineTest {
 protected:
  void TearDown() override {
    InstallSceneTable(BuiltinSceneTable());
    EngineTest::TearDown();
  }
};

// The facts found at installation are what the run's own functions give on the
// line's bounded copy, for every kind of line.
TEST_F(LineFactsTest, AgreeWithTheRunsFunctionsOnTheBoundedCopy) {
  const std::vector<std::string> lines = {
      "plain text",
      "",
      "a|b",
      "(x|y) z",
      "\x82\x60|\x82\x7C",  // "|" only as a trail byte
      "[name=value]",
      "{000002}",
      "{second}",
      "{!000002}",
      "{no such scene}",
      "{<%a==1>000002}",
      "{;000003}",
      "(unbalanced",
      "\x82\x60(",
      std::string(5000, 'a'),
      std::string(4094, 'a') + "\x82\x60",  // a character cut by the line's capacity
  };
  SceneTableBuilder table;
  table.Add("first", lines);
  table.Add("second");
  table.Add("third");
  table.Install();
  PrepareLineFacts();
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].substr(0, 30));
    const LineFacts* facts = FactsOfLine(1, static_cast<int32_t>(i));
    ASSERT_NE(facts, nullptr);
    const std::string copy = lines[i].substr(0, kLineCapacity - 1);
    EXPECT_EQ(std::string(facts->text, facts->length), copy);
    std::vector<CharClass> classes(kLineCapacity);
    ClassifyText(copy.c_str(), classes.data());
    for (int32_t k = 0; k <= facts->length; ++k) ASSERT_EQ(facts->classes[k], classes[k]) << k;
    EXPECT_EQ(facts->mayHoldAlternatives, copy.find_first_of("|(") != std::string::npos);
    EXPECT_EQ(facts->bracketsBalance,
              CheckBrackets(copy.c_str(), facts->length, classes.data()) == 0);
    ClearLine();
    if (facts->callKnown) {
      CallModifier modifier = kCall;
      EXPECT_EQ(facts->call, ParseCallCommand(copy.c_str(), classes.data(), modifier));
      EXPECT_EQ(facts->modifier, modifier);
      EXPECT_EQ(Line(), "");  // a known call never has a message to write
    }
  }
  EXPECT_EQ(FactsOfLine(1, static_cast<int32_t>(lines.size())), nullptr);
  EXPECT_EQ(FactsOfLine(2, 0), nullptr);
}

TEST_F(LineFactsTest, OnlyCallsWithoutConditionsThatNameASceneByNumberAreKnown) {
  const struct {
    const char* line;
    bool known;
    int32_t call;
  } cases[] = {
      {"text", true, 0},       {"{000002}", true, 2},         {"{second}", false, 0},
      {"{&+000002}", true, 2}, {"{<%a==1>000002}", false, 0}, {"{nothing}", false, 0},
      {"{000009}", false, 0},  {"text <%a==1>x", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SceneTableBuilder table;
    table.Add("first", {c.line});
    table.Add("second");
    table.Install();
    PrepareLineFacts();
    const LineFacts* facts = FactsOfLine(1, 0);
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->callKnown, c.known);
    if (c.known) {
      EXPECT_EQ(facts->call, c.call);
    }
  }
}

// Facts belong to one installation: a table installed later, even at the same
// addresses, gets its own.
TEST_F(LineFactsTest, FollowEveryInstallation) {
  for (const char* text : {"one line", "{000001}", "another (line|text)"}) {
    SCOPED_TRACE(text);
    SceneTableBuilder table;
    table.Add("only", {text});
    table.Install();
    PrepareLineFacts();
    ASSERT_NE(FactsOfLine(1, 0), nullptr);
    EXPECT_STREQ(FactsOfLine(1, 0)->text, text);
  }
}

}  // namespace
