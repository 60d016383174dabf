#include "text/quote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_parser.h"

TEST(QuoteForMessage, EscapesEveryByteThatCouldSteerATerminal) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"Opening", "\"Opening\""},
      // A title-setting and screen-clearing sequence, as a hostile file would hold it.
      {"\x1b]0;pwned\a\x1b[2J", "\"\\e]0;pwned\\a\\e[2J\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"\b\t\n\v\f\r", "\"\\b\\t\\n\\v\\f\\r\""},
      {"\x01\x1f\x7f", "\"\\x01\\x1f\\x7f\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      // C1 controls in UTF-8 (U+009B is a one-character CSI), then U+00A0 as it stands.
      {"\xc2\x9b"
       "2J\xc2\x80\xc2\xa0",
       "\"\\u009b2J\\u0080\xc2\xa0\""},
      // Bytes outside well-formed UTF-8: a lone CSI byte, a cut sequence, an overlong form.
      {"\x9b"
       "2J",
       "\"\\x9b2J\""},
      {"\xe3\x81", "\"\\xe3\\x81\""},
      {"\xc0\xaf", "\"\\xc0\\xaf\""},
      {"\xe3\x81\x82 \xf0\x9f\x8c\x99", "\"\xe3\x81\x82 \xf0\x9f\x8c\x99\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(QuoteForMessage(c.text), c.quoted);
  }
}

// A scenario's unknown directive reaches standard error only quoted.
TEST(QuoteForMessage, QuotesAnUnknownDirectiveOfAScenario) {
  ScenarioSource scenario;
  std::vector<ScenarioError> errors;
  ASSERT_FALSE(ParseScenario("@\x1b]0;pwned\a\x1b[2J\n", scenario, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].message.rfind("unknown directive \"@\\e]0;pwned\\a\\e[2J\"; use", 0), 0u)
      << errors[0].message;
}
