/*
 * Tests that PrepareLineFacts, run after a scene table is installed, keeps for each line the facts
 * the engine's own line functions would compute at run time. Those facts are the bounded text
 * copy, character classes, alternative hint, bracket balance, call detection and the alternatives
 * of call lines, with their resolved scenes and look-up work. The facts are rebuilt for every
 * installation. Each test builds a table with SceneTableBuilder, installs it, then calls
 * PrepareLineFacts before reading FactsOfLine.
 */
#include "engine/line_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/call_commands.h"
#include "engine/line_interpreter.h"
#include "fixtures/scene_table_builder.h"
#include "scenario/scene_table.h"
#include "tests/engine_fixture.h"

namespace {

class LineFactsTest : public EngineTest {
 protected:
  // Reinstalls the builtin table so the tables these tests install are not left in place for later
  // tests.
  void TearDown() override {
    InstallSceneTable(BuiltinSceneTable());
    EngineTest::TearDown();
  }
};

// The facts found at installation are what the run's own functions give on the
// line's bounded copy, for every kind of line.
TEST_F(LineFactsTest, AgreeWithTheRunsFunctionsOnTheBoundedCopy) {
  // The cases cover plain text, calls, conditions, unbalanced brackets, "|" appearing only inside
  // a multibyte character, and lines longer than the line capacity.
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
  // Facts come from whatever table is installed at this moment, so this call must follow Install.
  PrepareLineFacts();
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].substr(0, 30));
    // Scene 1 is "first"; line indexes count from zero.
    const LineFacts* facts = FactsOfLine(1, static_cast<int32_t>(i));
    ASSERT_NE(facts, nullptr);
    // The expected copy keeps at most kLineCapacity - 1 bytes, leaving room for the terminator;
    // the 5000-byte line is cut here.
    const std::string copy = lines[i].substr(0, kLineCapacity - 1);
    EXPECT_EQ(std::string(facts->text, facts->length), copy);
    std::vector<CharClass> classes(kLineCapacity);
    ClassifyText(copy.c_str(), classes.data());
    // The loop runs to k == length, so the class stored for the terminator position is compared
    // too.
    for (int32_t k = 0; k <= facts->length; ++k) ASSERT_EQ(facts->classes[k], classes[k]) << k;
    EXPECT_EQ(facts->mayHoldAlternatives, copy.find_first_of("|(") != std::string::npos);
    EXPECT_EQ(facts->bracketsBalance,
              CheckBrackets(copy.c_str(), facts->length, classes.data()) == 0);
    EXPECT_EQ(facts->isCall, IsCallCommand(copy.c_str(), classes.data()));
    int32_t position = 0;
    int32_t count = 0;
    CallAlternative a{};
    // Only call lines are walked; NextCallAlternative advances position itself, and non-call lines
    // must report zero alternatives.
    while (facts->isCall && NextCallAlternative(copy.c_str(), classes.data(), position, a)) {
      ++count;
    }
    EXPECT_EQ(facts->alternativeCount, count);
  }
  // Asking for a line past the last one, or for scene 2, which was added with no lines, gives
  // null.
  EXPECT_EQ(FactsOfLine(1, static_cast<int32_t>(lines.size())), nullptr);
  EXPECT_EQ(FactsOfLine(2, 0), nullptr);
}

// A call line keeps its alternatives, read once, with the scenes they name; their
// texts outlive the reading of every other line.
TEST_F(LineFactsTest, CallLinesKeepTheirAlternatives) {
  // Expected shape of one alternative: in these cases a numeric token has zero look-up work, and a
  // number naming no scene resolves to scene 0.
  struct Alternative {
    bool conditional;
    std::string left, right, token;
    CallModifier modifier;
    int32_t scene;
    int64_t lookUpWork;
  };
  const struct {
    const char* line;
    bool isCall;
    std::vector<Alternative> alternatives;
  } cases[] = {
      {"text", false, {}},
      {"text <%a==1>x", false, {}},
      {"{000002}", true, {{false, "", "", "000002", kCall, 2, 0}}},
      {"{&+second}", true, {{false, "", "", "&+second", kRaisePriority, 2, 7 * 2}}},
      {"{000009}", true, {{false, "", "", "000009", kCall, 0, 0}}},
      {"{<%a==1>000002;first}",
       true,
       {{true, "%a", "1", "000002", kCall, 2, 0}, {false, "", "", "first", kCall, 1, 6 * 2}}},
      {"{<%a==1", true, {}},  // an unclosed condition ends the alternatives
  };
  SceneTableBuilder table;
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  table.Add("first", lines);
  table.Add("second");
  table.Install();
  PrepareLineFacts();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.line);
    const LineFacts* facts = FactsOfLine(1, static_cast<int32_t>(i));
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->isCall, c.isCall);
    ASSERT_EQ(facts->alternativeCount, static_cast<int32_t>(c.alternatives.size()));
    for (size_t k = 0; k < c.alternatives.size(); ++k) {
      const CallAlternative& got = facts->alternatives[k];
      const Alternative& want = c.alternatives[k];
      EXPECT_EQ(got.conditional, want.conditional) << k;
      // Left and right are compared only for conditional alternatives; unconditional ones are not
      // required to set them.
      if (want.conditional) {
        EXPECT_STREQ(got.left, want.left.c_str()) << k;
        EXPECT_STREQ(got.right, want.right.c_str()) << k;
      }
      EXPECT_STREQ(got.token, want.token.c_str()) << k;
      EXPECT_EQ(got.modifier, want.modifier) << k;
      EXPECT_EQ(got.scene, want.scene) << k;
      EXPECT_EQ(got.lookUpWork, want.lookUpWork) << k;
    }
  }
}

// Facts belong to one installation: a table installed later, even at the same
// addresses, gets its own.
TEST_F(LineFactsTest, FollowEveryInstallation) {
  for (const char* text : {"one line", "{000001}", "another (line|text)"}) {
    SCOPED_TRACE(text);
    // A fresh builder on each pass, so each installation replaces the last one and FactsOfLine
    // must show the new text.
    SceneTableBuilder table;
    table.Add("only", {text});
    table.Install();
    PrepareLineFacts();
    ASSERT_NE(FactsOfLine(1, 0), nullptr);
    EXPECT_STREQ(FactsOfLine(1, 0)->text, text);
  }
}

}  // namespace
