/*
 * Tests the engine's choice among alternatives by scripting the next random values and checking
 * both the resulting text and how many values were drawn. PickAlternative keeps one top-level
 * "|"-separated alternative. ExpandGroups replaces each parenthesized group with one of its
 * alternatives, outermost first, and rescans what it put in. HasOpenGroup and CountSeparators are
 * checked on their own, using a classification from ClassifyText.
 */
#include "engine/alternatives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/settings.h"
#include "tests/engine_fixture.h"

namespace {

// Scripts the next random values (ScriptRandom takes a braced list only).
void ScriptValues(const std::vector<int>& v) {
  // Only the first three values are taken; no case here scripts more than two.
  switch (v.size()) {
    case 0:
      ScriptRandom({});
      break;
    case 1:
      ScriptRandom({v[0]});
      break;
    case 2:
      ScriptRandom({v[0], v[1]});
      break;
    default:
      ScriptRandom({v[0], v[1], v[2]});
      break;
  }
}

class Alternatives : public EngineTest {
 protected:
  // PickAlternative of text with the given random values scripted; draws counts
  // the values taken.
  std::string Pick(const std::string& text, const std::vector<int>& values, int& draws) {
    ScriptValues(values);
    const uint64_t before = RandomDrawCount();
    // The buffer is filled with '#' rather than zeros, so the comparison depends on
    // PickAlternative writing its own terminator.
    std::vector<char> result(kLineCapacity, '#');
    PickAlternative(text.c_str(), result.data());
    draws = static_cast<int>(RandomDrawCount() - before);
    return result.data();
  }

  std::string Expand(const std::string& text, const std::vector<int>& values, int& draws) {
    ScriptValues(values);
    const uint64_t before = RandomDrawCount();
    std::vector<char> buffer(kLineCapacity, '\0');
    // The zero-filled buffer supplies the terminator, and ExpandGroups rewrites the text in place.
    text.copy(buffer.data(), text.size());
    ExpandGroups(buffer.data());
    draws = static_cast<int>(RandomDrawCount() - before);
    return buffer.data();
  }
};

struct Case {
  std::string text;
  int random;  // -1: no value scripted
  std::string expected;
  int draws;
};

}  // namespace

TEST_F(Alternatives, PickAlternativeKeepsOneTopLevelAlternative) {
  // The cases fit a choice of r * count / 32768. With two alternatives, 16383 gives 0 and 16384
  // gives 1. With three, 10922 * 3 = 32766 gives 0 and 10923 * 3 = 32769 gives 1. A separator
  // counts only at bracket depth zero, so a stray ")" hides the separators after it until a "("
  // brings the depth back.
  const Case cases[] = {
      {"", -1, "", 0},
      {"plain text", -1, "plain text", 0},
      {"a|b", 0, "a", 1},
      {"a|b", 16383, "a", 1},
      {"a|b", 16384, "b", 1},
      {"a|b", 32767, "b", 1},
      {"a|b|c", 10922, "a", 1},
      {"a|b|c", 10923, "b", 1},
      {"a|b|c", 21845, "b", 1},
      {"a|b|c", 21846, "c", 1},
      {"a|b|c", 32767, "c", 1},
      {"|a", 0, "", 1},
      {"|a", 32767, "a", 1},
      {"a|", 32767, "", 1},
      {"a||b", 16383, "", 1},
      {"x(a|b)y|z", 0, "x(a|b)y", 1},
      {"x(a|b)y|z", 32767, "z", 1},
      {"a[b|c]d|e", 0, "a[b|c]d", 1},
      {"{a|b}|<c|d>", 32767, "<c|d>", 1},
      {"a)|b", -1, "a)|b", 0},
      {"a>b|c", -1, "a>b|c", 0},
      {"a)(|b", 0, "a)(", 1},
      {"a)(|b", 32767, "b", 1},
      {"[x=(a|b)]", -1, "[x=(a|b)]", 0},
      {"a\x83\x7C"
       "b",
       -1,
       "a\x83\x7C"
       "b",
       0},  // trail byte 0x7C is no separator
      {"\x83\x7C|\x83\x7C", 32767, "\x83\x7C", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " r=" << c.random);
    int draws = 0;
    // No value is scripted here, and such cases expect no draw at all.
    const std::vector<int> values = c.random < 0 ? std::vector<int>{} : std::vector<int>{c.random};
    EXPECT_EQ(Pick(c.text, values, draws), c.expected);
    EXPECT_EQ(draws, c.draws);
  }
}

TEST_F(Alternatives, OnlySeparatorsInTheFirst1024BytesCount) {
  const std::string longFirst(kSeparatorScanLimit, 'x');
  int draws = 0;
  // The separator sits at index kSeparatorScanLimit, just past the scan, so the text has one
  // alternative and nothing is drawn.
  EXPECT_EQ(Pick(longFirst + "|y", {}, draws), longFirst + "|y");
  EXPECT_EQ(draws, 0);

  // The last counted alternative runs past byte 1024 and ends at the next separator.
  const std::string middle(1100, 'm');
  // Only the "|" at index 1 is seen, which gives two alternatives. 32767 picks the second, which
  // still ends at the later "|".
  EXPECT_EQ(Pick("a|" + middle + "|tail", {32767}, draws), middle);
  EXPECT_EQ(draws, 1);
}

TEST_F(Alternatives, LongTextsComeBackWholeAndTerminated) {
  const std::string longest(kLineCapacity - 1, 'q');
  int draws = 0;
  EXPECT_EQ(Pick(longest, {}, draws), longest);
  EXPECT_EQ(Expand(longest, {}, draws), longest);
  std::string groups = "(a|b)" + std::string(kLineCapacity - 6, 'g');
  // Replacing "(a|b)" with "b" shortens the full-length text by four bytes.
  EXPECT_EQ(Expand(groups, {32767}, draws), "b" + groups.substr(5));
}

TEST_F(Alternatives, ExpandGroupsReplacesGroupsLevelByLevel) {
  // "(a|b)/(c|d)" expands both groups even though "a/(b|c)" is left whole: once a "(" before the
  // first "/" starts the expansion, groups after the slash are expanded too. Twelve nested levels
  // come out as "((a))", so ten levels are removed.
  struct GroupCase {
    std::string text;
    std::vector<int> random;
    std::string expected;
    int draws;
  } cases[] = {
      {"", {}, "", 0},
      {"x (a|b|c) y", {0}, "x a y", 1},
      {"x (a|b|c) y", {32767}, "x c y", 1},
      {"say (softly) yes", {}, "say softly yes", 0},
      {"(a|b)(c|d)", {0, 32767}, "ad", 2},
      {"(a|b)(c|d)", {32767, 0}, "bc", 2},
      {"((a|b)|c)", {0, 32767}, "b", 2},
      {"((a|b)|c)", {32767}, "c", 1},
      {"[x=(a|b)]", {}, "[x=(a|b)]", 0},
      {"[x=(a|b)] (c|d)", {32767}, "[x=(a|b)] d", 1},
      {"a/(b|c)", {}, "a/(b|c)", 0},
      {"(a|b)/(c|d)", {0, 0}, "a/c", 2},
      {"(a|b", {32767}, "b", 1},
      {"x(a<b|c>|d)", {0}, "xa<b|c>", 1},
      {"(a[b|c]|d)", {0}, "a[b|c]", 1},
      {"](a|b)", {}, "](a|b)", 0},  // the stray "]" keeps the pass from opening a group
      {"x\x81(b|c", {}, "x\x81(b|c", 0},
      {"((((((((((((a))))))))))))", {}, "((a))", 0},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.text);
    int draws = 0;
    EXPECT_EQ(Expand(c.text, c.random, draws), c.expected);
    EXPECT_EQ(draws, c.draws);
  }
}

TEST_F(Alternatives, HasOpenGroupLooksBeforeTheFirstSlashAndOutsideSquareBrackets) {
  struct OpenCase {
    const char* text;
    int open;
  } cases[] = {{"(a)", 1},   {"a/(b)", 0},    {"[(x)]", 0},    {"[a](b)", 1},
               {"x](b)", 1}, {"[[a]](b)", 1}, {"no group", 0}, {"\x81(", 0}};
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The array has 32 entries, more than the length of any case text here.
    CharClass classes[32];
    ClassifyText(c.text, classes, 32);
    // "x](b)" counts as open here, even though ExpandGroups leaves "](a|b)" unchanged.
    EXPECT_EQ(HasOpenGroup(c.text, classes), c.open);
  }
}

TEST_F(Alternatives, CountSeparatorsCountsOnlyTopLevelSeparators) {
  struct CountCase {
    const char* text;
    int count;
  } cases[] = {{"", 0},      {"a|b|c", 2},     {"(a|b)|c", 1}, {"a)|b", 0},
               {"a)(|b", 1}, {"{|}<|>[|]", 0}, {"\x83|", 0},   {"||", 2}};
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.text);
    CharClass classes[32];
    ClassifyText(c.text, classes, 32);
    EXPECT_EQ(CountSeparators(c.text, classes, '|'), c.count);
  }
}
