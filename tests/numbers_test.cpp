/*
 * Unit tests for two number helpers: ReadDecimal, which reads the leading decimal number of a C
 * string into a double and returns whether it found one, and FormatWhole, which writes a double
 * with no decimals into a bounded buffer and returns the length written. Each table-driven test
 * traces the case's text or expected bytes, so a failing row is named. The printf test builds its
 * expected bytes with snprintf "%.0f", which makes the C library the reference.
 */
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Leading whitespace and a sign are skipped, and reading stops at the first byte that cannot
// continue the number: "1e" and "1e+" keep 1, "0x10" reads only the 0, and "1,5" stops at the
// comma.
TEST(ReadDecimal, TakesTheLeadingDecimalNumberOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12}, {"  3.25", 3.25}, {"\t\n 7", 7}, {"-1", -1},      {"+2", 2},
      {".5", 0.5},   {"5.", 5},        {"1e3", 1000}, {"2E-1", 0.2},   {"1e", 1},
      {"1e+", 1},    {"1.5e2x", 150},  {"0x10", 0},   {"0X1F", 0},     {"3 chapters", 3},
      {"1,5", 1},    {"007", 7},       {"0.5", 0.5},  {"-.25", -0.25}, {"1e-999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 99;
    EXPECT_TRUE(ReadDecimal(c.text, value));
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

// inf, nan and infinity are refused, and a sign or point with no digit after it is not a number.
TEST(ReadDecimal, TextWithoutALeadingNumberLeavesTheValue) {
  const char* const texts[] = {"",  "abc", "inf", "nan", "-inf", "infinity", "-",
                               "+", ".",   "-.",  " ",   "e5",   "x1",       "\x82\x50"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The sentinel 42 shows that a refused text leaves value untouched.
    double value = 42;
    EXPECT_FALSE(ReadDecimal(text, value));
    EXPECT_EQ(value, 42);
  }
}

// Out of range is still a number: the result is ±HUGE_VAL or 0, a 20-digit exponent must not wrap,
// and 400 nines times 1e-50 is still near 1e350.
TEST(ReadDecimal, NumbersPastTheRangeOfADoubleOverflowOrVanish) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"1e999", HUGE_VAL},
      {"-1e999", -HUGE_VAL},
      {"0.0001e-400", 0},
      {std::string(400, '9'), HUGE_VAL},
      {std::string(400, '9') + "e-50", HUGE_VAL},
      {"1e99999999999999999999", HUGE_VAL},
      {"1e-99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 42;
    EXPECT_TRUE(ReadDecimal(c.text.c_str(), value));
    EXPECT_EQ(value, c.value);
  }
}

TEST(FormatWhole, PrintsWithoutDecimals) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"},   {1, "1"},         {3.25, "3"},        {3.5, "4"},
               {-1, "-1"}, {12345, "12345"}, {-4321.2, "-4321"}, {1e15, "1000000000000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char out[64];
    EXPECT_EQ(FormatWhole(c.value, out, sizeof out), static_cast<int32_t>(strlen(c.text)));
    EXPECT_STREQ(out, c.text);
  }
}

// Small whole numbers take a formatter of their own: every value, whole or not,
// near the edges of that path or past them, gives printf's bytes.
TEST(FormatWhole, GivesTheBytesOfPrintf) {
  // 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it rounds to 1.0, yet
  // printf prints "0". -0.0 prints as "-0".
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.5,
                                2.5,
                                -2.5,
                                1e15,
                                -1e15,
                                1e15 - 1,
                                1 - 1e15,
                                999999999999999.5,
                                1e16,
                                9007199254740993.0,
                                1e-300,
                                -1e-300,
                                DBL_MAX,
                                DBL_MIN,
                                HUGE_VAL,
                                -HUGE_VAL,
                                NAN,
                                -NAN,
                                0.49999999999999994};
  // Powers of 7 below 1e15, each with its negation, a tie at v + 0.5, a quarter below, and the
  // next double toward zero.
  for (double v = 1; v < 1e15; v *= 7) {
    for (double d : {v, -v, v + 0.5, v - 0.25, std::nextafter(v, 0.0)}) values.push_back(d);
  }
  for (int i = -1000; i <= 1000; ++i) values.push_back(i);
  for (const double value : values) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.0f", value);
    SCOPED_TRACE(expected);
    char out[400];
    EXPECT_EQ(FormatWhole(value, out, sizeof out), static_cast<int32_t>(strlen(expected)));
    EXPECT_STREQ(out, expected);
    // An 8-byte buffer must hold the first 7 bytes of printf's text and a terminator.
    char cut[8];
    FormatWhole(value, cut, sizeof cut);
    EXPECT_EQ(std::string(cut), std::string(expected).substr(0, sizeof cut - 1));
  }
}

TEST(FormatWhole, CutsToTheAreaAndStaysTerminated) {
  char small[4] = {'x', 'x', 'x', 'x'};
  // When the text is cut, the return is the length actually written, 3 here, not the full 5.
  EXPECT_EQ(FormatWhole(12345, small, sizeof small), 3);
  EXPECT_STREQ(small, "123");
  char one[1] = {'x'};
  // A one-byte area gets only the terminator.
  EXPECT_EQ(FormatWhole(7, one, 1), 0);
  EXPECT_EQ(one[0], '\0');

  char wide[400];
  // DBL_MAX is about 1.8e308, so it has 309 whole digits; the minus sign makes 310.
  EXPECT_EQ(FormatWhole(DBL_MAX, wide, sizeof wide), 309);
  EXPECT_EQ(FormatWhole(-DBL_MAX, wide, sizeof wide), 310);
}
