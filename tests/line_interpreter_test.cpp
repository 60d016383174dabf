/*
 * Tests InterpretLine on single lines: the story text it writes, the variables it changes,
 * conditions, line joins, paragraph marks and CheckBrackets messages. The fixture copies each text
 * into a zeroed buffer of kLineCapacity bytes, classifies it and interprets it. Engine globals
 * such as atLineStart, indentPending, joinNextLine, storyBuffer and variableStore carry over from
 * one Interpret call to the next inside a test. Because of that, the order of calls in each test
 * is part of what it checks.
 */
#include "engine/line_interpreter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/text_scan.h"
#include "engine/variables.h"
#include "tests/engine_fixture.h"

namespace {

class LineInterpreter : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    atLineStart = 1;  // the story line before is complete
  }

  // Interprets text as one line in a 4096-byte area, classified for this text.
  static void Interpret(const std::string& text) {
    // The buffer is zero-filled and the copy takes at most capacity - 1 bytes, so the line is
    // always terminated even when the text is longer.
    std::vector<char> line(kLineCapacity, '\0');
    text.copy(line.data(), kLineCapacity - 1);
    std::vector<CharClass> classes(kLineCapacity);
    ClassifyText(line.data(), classes.data());
    // strnlen, bounded by size - 1, gives the length of the possibly truncated copy.
    InterpretLine(line.data(), static_cast<int32_t>(strnlen(line.data(), line.size() - 1)),
                  classes.data());
  }

  // Classifies just the text plus its terminator, passing that count as the bound. It returns
  // CheckBrackets' result, 0 or 1, while any mismatch message goes to the story.
  static int Check(const std::string& text) {
    std::vector<CharClass> classes(text.size() + 1);
    ClassifyText(text.c_str(), classes.data(), static_cast<int32_t>(classes.size()));
    return CheckBrackets(text.c_str(), static_cast<int32_t>(text.size()), classes.data());
  }

  static double Number(const char* name) {
    const int slot = FindVariable(name);
    // Returns -999 for a missing variable, so "never created" can be told apart from a stored
    // zero.
    return slot < 0 ? -999 : variableStore.number[slot];
  }
};

}  // namespace

TEST_F(LineInterpreter, NumberingSceneWritesItsNumberedLine) {
  for (const char* line : {"[%No++]", "/", "~~[%No].", "/"}) Interpret(line);
  EXPECT_EQ(Story(), "\r\n  1.\r\n\r\n");
  // The four lines write an empty line, then "  1." with "~~" giving two spaces, then an empty
  // line; the counter No starts unset and becomes 1.
  EXPECT_EQ(Number("No"), 1);

  ClearStory();
  indentPending = 1;  // two leading spaces stand for the indent
  for (const char* line : {"[%No++]", "/", "~~[%No].", "/"}) Interpret(line);
  // A pending indent adds no extra prefix here and is cleared.
  EXPECT_EQ(Story(), "\r\n  2.\r\n\r\n");
  EXPECT_EQ(indentPending, 0);
}

TEST_F(LineInterpreter, SingleLinesGiveTheirStoryText) {
  // With %n set to 1, "<%n==1>" conditions are open and "<%n==2>" ones are closed in the cases
  // below.
  AssignVariable("%n", "1");
  struct Case {
    std::string line;
    std::string story;
  } cases[] = {
      {"plain text", "plain text\r\n"},
      {"[%initial_flag=1]", ""},
      {"text/", "text\r\n"},
      {"/text", "\r\ntext\r\n"},
      {"a/b/", "a\r\nb\r\n"},
      {"{note}shown", "shown\r\n"},
      {"}x{y", "y\r\n"},
      {"{<%n==1>x}shown", "shown\r\n"},
      {"{<%n==2>x}shown", ""},
      {"{<%n==1>}shown", ""},
      {"<%n==1>/text", "/text\r\n"},
      {"<%n==1>;text", ";text\r\n"},
      {"<%n==1><%n==2>", "<%n==2>\r\n"},
      {"{a/b}", "\r\n"},
      {"<%n==2>a/b", "\r\n"},
      {"[a+b]", "b]\r\n"},
      {"[a-]", "]\r\n"},
      {"-", "-\r\n"},
      {"-[x] {y}~z;<a>/", "-[x] {y} z;<a>/\r\n"},
      {"a~b", "a b\r\n"},
      {"a-b", "a-b\r\n"},
      {"#text", ""},
      {"\x81\x5B\x81\x7E\x83\x7B\x83\x7D\x81\x5D", "\x81\x5B\x81\x7E\x83\x7B\x83\x7D\x81\x5D\r\n"},
      {"\x81/x", "\x81/x\r\n"},  // trail byte "/" breaks nothing
      {"text<%n==1>", "text\r\n"},
      {"text<%n==1", "text\r\n"},
      {"text<", "text\r\n"},
      {"[x", ""},
      {"[x]", "x\r\n"},
      {"<%n==2>[x]", ""},
      {"[%n]<%n==1>[%n]", "11\r\n"},
      {"[%Dn]", "\x82\x50\r\n"},
      {"I had <%n==1>one cup<%n==2>two cups;.", "I had one cup.\r\n"},
  };
  // Story and indent are reset per case but the variable store is not; every case must leave the
  // line buffer empty and no join pending.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearStory();
    indentPending = 0;
    Interpret(c.line);
    EXPECT_EQ(Story(), c.story);
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(joinNextLine, 0);
  }
}

TEST_F(LineInterpreter, ChainOfConditionsLeavesTheLastOneInCharge) {
  const char* line = "I had <%n==1>one cup<%n==2>two cups;.";
  const struct {
    const char* value;
    const char* story;
  } cases[] = {{"1", "I had one cup.\r\n"}, {"2", "I had two cups.\r\n"}, {"0", "I had .\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ClearStory();
    AssignVariable("%n", c.value);
    Interpret(line);
    EXPECT_EQ(Story(), c.story);
  }
}

TEST_F(LineInterpreter, VariableFormsChangeTheStore) {
  Interpret("[soup=tomato soup]");
  EXPECT_STREQ(variableStore.value[FindVariable("soup")], "tomato soup");
  EXPECT_EQ(joinNextLine, 0);
  struct Case {
    const char* line;
    const char* name;
    double number;
  } cases[] = {
      {"[%k++]", "k", 1},    {"[%k++]", "k", 2},    {"[%k--]", "k", 1},    {"[%k+=2.5]", "k", 3.5},
      {"[%k-=0.5]", "k", 3}, {"[%k+=abc]", "k", 3}, {"[%j+=abc]", "j", 0}, {"[%a++x]", "a", 1},
      {"[%m+=4", "m", 4},    {"[%m-=", "m", 4},     {"[%m=7", "m", 7},     {"[%m=%9]", "m", 7},
      {"[%m++", "m", 8},     {"[%m+", "m", 8},      {"[%m+ =1]", "m", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Interpret(c.line);
    EXPECT_EQ(Number(c.name), c.number);
  }
  // An assignment left unclosed still stores its value.
  Interpret("[x=abc");
  EXPECT_STREQ(variableStore.value[FindVariable("x")], "abc");
  Interpret("[k++]");  // no "%": nothing
  EXPECT_EQ(Number("k"), 3);
}

TEST_F(LineInterpreter, AClosedConditionChangesNothing) {
  AssignVariable("x", "no");
  Interpret("<%n==2>[x=yes][%k++][new=1][x]");
  EXPECT_STREQ(variableStore.value[FindVariable("x")], "no");
  EXPECT_EQ(FindVariable("k"), -1);
  EXPECT_EQ(FindVariable("new"), -1);
  EXPECT_EQ(Story(), "");
}

TEST_F(LineInterpreter, AssignedValuesAreReducedOnceOrKeptWhole) {
  // The scripted draw picks the last choice, and exactly one draw is spent for the whole value.
  ScriptRandom({32767});
  const uint64_t before = RandomDrawCount();
  Interpret("[drink=tea|coffee]");
  EXPECT_EQ(RandomDrawCount() - before, 1u);
  EXPECT_STREQ(variableStore.value[FindVariable("drink")], "coffee");

  // Parentheses keep the value whole; it is reduced each time it is printed, so the scripted draws
  // 0 and 32767 give "tea", then "coffee".
  Interpret("[drink=(tea|coffee)]");
  EXPECT_STREQ(variableStore.value[FindVariable("drink")], "(tea|coffee)");
  ScriptRandom({0, 32767});
  Interpret("[drink], [drink]");
  EXPECT_EQ(Story(), "tea, coffee\r\n");

  ScriptRandom({0});  // reduced even while the flag is closed
  const uint64_t closed = RandomDrawCount();
  Interpret("<%n==1>[side=rice|bread]");
  EXPECT_EQ(RandomDrawCount() - closed, 1u);
  // The draw is spent even though nothing is assigned, which keeps the random sequence the same
  // whether or not the condition is open.
  EXPECT_EQ(FindVariable("side"), -1);
}

TEST_F(LineInterpreter, JoinedLinesBuildOneStoryLine) {
  // A trailing "-" joins the next line onto the same story line, so the four lines give one output
  // line.
  for (const char* line : {"I saw a cat-", ", and -", "a dog-", "."}) Interpret(line);
  EXPECT_EQ(Story(), "I saw a cat, and a dog.\r\n");

  ClearStory();
  Interpret("first-");
  Interpret("{hidden, and -");  // outputs nothing: no open story line is left
  EXPECT_EQ(joinNextLine, 0);
  Interpret("<%n==2>, and -");
  EXPECT_EQ(joinNextLine, 0);
  // The hidden and closed lines cleared the join and printed nothing, so "second" continues the
  // still-open line directly.
  Interpret("second");
  EXPECT_EQ(Story(), "firstsecond\r\n");
}

TEST_F(LineInterpreter, ParagraphMarkEndsAnOpenLineAndIndentsTheNext) {
  Interpret("#");
  EXPECT_EQ(Story(), "");
  EXPECT_EQ(indentPending, 1);
  Interpret("Once upon a time.");
  // "#" prints nothing but sets indentPending, and the next printed line gets the indent prefix.
  EXPECT_EQ(Story(), "\x81\x40Once upon a time.\r\n");

  ClearStory();
  Interpret("open-");
  Interpret("# rest ignored [%k++]");
  // "#" ends the open line "open" and ignores the rest of its text, including "[%k++]".
  EXPECT_EQ(Story(), "open\r\n");
  EXPECT_EQ(FindVariable("k"), -1);
  Interpret(
      "\x81\x40"
      "Already indented");
  // A line that already begins with the indent prefix is not given a second one.
  EXPECT_EQ(Story(),
            "open\r\n\x81\x40"
            "Already indented\r\n");

  ClearStory();
  ResetLayoutFlags();  // as at process start: the first story begins with an empty line
  Interpret("#");
  EXPECT_EQ(Story(), "\r\n");
}

TEST_F(LineInterpreter, TextLeftInTheLineBufferWaitsForOutput) {
  AppendTextToLine("message. ");
  Interpret("[%k++]");
  EXPECT_EQ(Story(), "");
  // Text waiting in the line buffer stays there while a line prints nothing, and the next printed
  // line is written after it.
  EXPECT_EQ(Line(), "message. ");
  Interpret("Next.");
  EXPECT_EQ(Story(), "message. Next.\r\n");
}

TEST_F(LineInterpreter, LongLinesStayInsideTheirBuffers) {
  Interpret(std::string(kLineCapacity + 10, 'w'));
  // The story holds capacity - 1 characters plus the two bytes of "\r\n".
  EXPECT_EQ(storyBuffer.position, kLineCapacity - 1 + 2);
  ClearStory();
  const std::string value(kLineCapacity - 10, 'v');
  Interpret("[s=" + value + "]");
  EXPECT_EQ(std::string(variableStore.value[FindVariable("s")]).size(), value.size());
  // Unclosed forms as long as the whole buffer produce no story text.
  Interpret("[%" + std::string(kLineCapacity, 'n'));
  Interpret("<" + std::string(kLineCapacity, 'c'));
  EXPECT_EQ(Story(), "");
}

TEST_F(LineInterpreter, CheckBracketsComparesCountsOnly) {
  struct Case {
    std::string line;
    int result;
    std::string story;
  } cases[] = {
      {"", 0, ""},
      {")(", 0, ""},
      {"a>b<c", 0, ""},
      {"[x=(a|b)] {y}", 0, ""},
      {"\x81[", 0, ""},  // a trail byte is no bracket
      {std::string(1024, 'a') + "(", 0, ""},
      {"(a", 1, "illegal parenthesis in message \"(a\" mismatch found at count of ()\r\n"},
      {"[x=(a|b", 1,
       "illegal parenthesis in message \"[x=(a|b\" mismatch found at count of () mismatch "
       "found at count of []\r\n"},
      {"[soup=tomato soup", 1,
       "illegal parenthesis in message \"[soup=tomato soup\" mismatch found at count of []\r\n"},
      {"}", 1, "illegal parenthesis in message \"}\" mismatch found at count of {}\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    ClearStory();
    EXPECT_EQ(Check(c.line), c.result);
    EXPECT_EQ(Story(), c.story);
  }
}

TEST_F(LineInterpreter, CheckBracketsInJapanese) {
  engineSettings.englishMessages = false;
  // With englishMessages false the message is in Japanese, and each of the three mismatched pairs
  // still adds a sentence of its own.
  EXPECT_EQ(Check("({[x"), 1);
  EXPECT_EQ(Story(),
            "\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57\x81\x75"
            "({[x"
            "\x81\x76\x82\xCC"
            "\x81\x69 \x81\x6A\x90\x94\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7\x81\x42"
            "\x81\x6D \x81\x6E\x90\x94\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7\x81\x42"
            "\x81\x6F \x81\x70\x90\x94\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7\x81\x42\r\n");
}

TEST_F(LineInterpreter, TheBracketMessageJoinsTheLineAndTakesTheIndent) {
  AppendTextToLine("before ");
  indentPending = 1;
  Check("(");
  // The message is appended after text already waiting in the line buffer and takes the pending
  // indent prefix.
  EXPECT_EQ(Story(),
            "\x81\x40"
            "before illegal parenthesis in message \"(\" mismatch found at count of ()\r\n");
}
