// The byte knowledge of text/: every scanner asks these functions, so each is
// checked against an independent statement of what it should say, over every byte
// value or over texts that hold the awkward cases (cut characters, NUL trail bytes).
#include "text/byte_class.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "text/cp932.h"
#include "text/utf8.h"

TEST(ByteClass, DigitsBlanksSpacesAndLeadBytesAsTheCLocaleAndTheCodePageSay) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const auto c = static_cast<char>(b);
    // Plain C locale: only ASCII bytes are digits or white space.
    const bool ascii = b < 0x80;
    EXPECT_EQ(IsDigit(c), ascii && std::isdigit(b) != 0);
    EXPECT_EQ(IsSpace(c), ascii && std::isspace(b) != 0);
    EXPECT_EQ(IsBlank(c), b == ' ' || b == '\t');
    EXPECT_EQ(IsLeadByte(c), (b >= 0x80 && b <= 0x9F) || b >= 0xE0);
    EXPECT_EQ(IsUtf8Continuation(c), b >= 0x80 && b <= 0xBF);
  }
}

TEST(ByteClass, DigitsAreANonEmptyRunOfDecimalDigitsOnly) {
  const struct {
    std::string text;
    bool digits;
  } cases[] = {
      {"", false},      {"0", true},
      {"000123", true}, {"12a", false},
      {" 1", false},    {"1 ", false},
      {"-1", false},    {"\x82\x4F", false},                // full-width 0
      {"+1", false},    {std::string("1\0002", 3), false},  // a NUL inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(IsDigits(c.text), c.digits);
  }
}

TEST(CharacterCounts, CodePage932AndUtf8CountWhatTheirSteppingSteps) {
  const struct {
    std::string text;
    size_t cp932;
  } cp932Cases[] = {
      {"", 0},
      {"abc", 3},
      {"\x82\xA0\x82\xA2", 2},         // two hiragana
      {"a\x82", 2},                    // a lead byte cut off by the end counts alone
      {std::string("\x82\0b", 3), 3},  // a NUL never serves as a trail byte
      {"\x80\x40x", 2},                // 0x80 leads a pair even without a character
      {"\xA0\xDF", 2},                 // half-width bytes are single
      {"\x82\x7C\x7C", 2},             // a trail byte "|" belongs to its character
  };
  for (const auto& c : cp932Cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Cp932CharacterCount(c.text), c.cp932);
  }
  EXPECT_EQ(Utf8CharacterCount(""), 0u);
  EXPECT_EQ(Utf8CharacterCount("caf\xC3\xA9 \xE3\x82\xA2\xF0\x9F\x98\x80"), 7u);
}
