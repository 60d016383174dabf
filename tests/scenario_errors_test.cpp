// The scenario parser's words for the load errors an author cannot see in the
// file: a TAB where a directive wants a space, and characters without a code page
// 932 form, each named by its code point and column (in characters), invisible or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_parser.h"

namespace {

// Scenes 1 to 7, lines 1 to 7.
std::string Frame() {
  std::string text;
  for (int n = 1; n <= 7; ++n)
    text += "@scene " + std::to_string(n) + " s" + std::to_string(n) + "\n";
  return text;
}

}  // namespace

TEST(ScenarioErrors, NameTheInvisibleAndTheirColumn) {
  struct Case {
    const char* what;
    std::string line;  // line 8
    std::string message;
  };
  // Columns count characters, not bytes: in the no-break space case each quotation mark is three
  // UTF-8 bytes but one column, so the space is at column 6; a TAB right after "@scene" is column
  // 7.
  const std::vector<Case> cases = {
      {"TAB after a directive word", "@scene\t8 eight",
       "a TAB after \"@scene\" at column 7; a directive's parts are separated by a single space"},
      {"TAB after @branch", "@branch\t2",
       "a TAB after \"@branch\" at column 8; a directive's parts are separated by a single space"},
      {"TAB after the scene number", "@scene 8\teight",
       "a TAB after the scene number at column 9; a directive's parts are separated by a single "
       "space"},
      {"TAB after the branch target", "@branch 2\t<%x==1>",
       "a TAB after the branch target at column 10; a directive's parts are separated by a "
       "single space"},
      {"byte-order mark in mid-file", "I said \xEF\xBB\xBFhello.",
       "the character U+FEFF (a byte-order mark, invisible) at column 8 has no code page 932 "
       "form; delete it"},
      {"no-break space, after double-byte characters", "\xE2\x80\x9Cyes\xE2\x80\x9D\xC2\xA0no",
       "the character U+00A0 (a no-break space, which looks like a space) at column 6 has no "
       "code page 932 form; delete it"},
      {"visible character", "I said, \xE2\x80\x9COl\xC3\xA9.\xE2\x80\x9D",
       "the character U+00E9 \"\xC3\xA9\" at column 12 has no code page 932 form; replace it"},
      {"in a name", "@scene 8 caf\xC3\xA9",
       "the character U+00E9 \"\xC3\xA9\" at column 13 has no code page 932 form; replace it"},
      {"in a literal @@ line", "@@x\xE2\x80\x8B",
       "the character U+200B (invisible) at column 4 has no code page 932 form; delete it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = Frame();
    if (c.line.starts_with("@branch")) text = "@scene 1 s1\n" + c.line + "\n";
    if (c.line.starts_with("@branch")) {
      for (int n = 2; n <= 7; ++n) text += "@scene " + std::to_string(n) + " s\n";
    } else if (!c.line.starts_with("@scene")) {
      text += "@scene 8 s8\n";
    }
    if (!c.line.starts_with("@branch")) text += c.line + "\n";
    ScenarioSource scenario;
    std::vector<ScenarioError> errors;
    // Only the first error is checked, and its message must match in full.
    ASSERT_FALSE(ParseScenario(text, scenario, errors));
    ASSERT_FALSE(errors.empty());
    // The expected line follows the placement above: 2 for @branch, 8 for @scene, 9 for any other
    // line.
    const int32_t line = c.line.starts_with("@branch") ? 2 : c.line.starts_with("@scene") ? 8 : 9;
    EXPECT_EQ(errors[0].line, line);
    EXPECT_EQ(errors[0].message, c.message);
  }
}
