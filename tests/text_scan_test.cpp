/*
 * Checks the byte scanner that gives each position of a line a CharClass, reads tokens that end at
 * a single-byte stop character, and compares texts byte by byte. The Classify helper pads the text
 * into a zeroed line-sized buffer and a class array filled with a marker, so every test can see
 * both the classes written and where writing stopped. ReadToken is always fed the classes
 * ClassifyText produced for the same text, because it uses them to tell a trail byte from a real
 * stop. CompareText is tested on its own, including null arguments and names that reach
 * kCompareLimit.
 */
#include "engine/text_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings.h"
#include "text/byte_class.h"

namespace {

using C = CharClass;
constexpr C S = C::SingleByte;
constexpr C T = C::Trail;
// A marker value in every untouched entry, so a test can tell that ClassifyText wrote nothing
// there.
constexpr C kUntouched = static_cast<C>(42);

// Classes of text (which may hold bytes of any value) in a 4096-entry array that
// starts out filled with kUntouched.
std::vector<C> Classify(const std::string& text) {
  // The zero-filled buffer is the text's terminator: copy below adds none, so any text shorter
  // than kLineCapacity ends at the first padding byte.
  std::vector<char> buffer(kLineCapacity, '\0');
  text.copy(buffer.data(), text.size());
  std::vector<C> classes(kLineCapacity, kUntouched);
  ClassifyText(buffer.data(), classes.data());
  return classes;
}

}  // namespace

TEST(ClassifyText, GivesEveryByteItsClassAndStopsAtTheTerminator) {
  struct Case {
    std::string text;
    std::vector<C> expected;  // up to and including End
  } cases[] = {
      {"", {C::End}},
      {"[%No]", {S, S, S, S, S, C::End}},
      {"\x81\x5B", {C::LeadSymbol, T, C::End}},
      {"\x82\x4F", {C::LeadDigit, T, C::End}},
      {"\x82\x59", {C::LeadDigit, T, C::End}},
      {"\x82\x4E", {C::LeadOther, T, C::End}},
      {"\x82\x5A", {C::LeadOther, T, C::End}},
      {"\x82\x5F", {C::LeadOther, T, C::End}},
      {"\x82\x60", {C::LeadLatin, T, C::End}},
      {"\x82\x9A", {C::LeadLatin, T, C::End}},
      {"\x82\x9B", {C::LeadOther, T, C::End}},
      {"\x82\x9F", {C::LeadHiragana, T, C::End}},
      {"\x82\xF1", {C::LeadHiragana, T, C::End}},
      {"\x82\xF2", {C::LeadOther, T, C::End}},
      {"\x83\x3F", {C::LeadOther, T, C::End}},
      {"\x83\x40", {C::LeadKatakana, T, C::End}},
      {"\x83\x95", {C::LeadKatakana, T, C::End}},
      {"\x83\x96", {C::LeadOther, T, C::End}},
      {"\x88\x9F", {C::LeadOther, T, C::End}},
      {"\x80\x41", {C::LeadOther, T, C::End}},
      {"\xFF\x41", {C::LeadOther, T, C::End}},
      {"\xE0\x40\xFD\x40", {C::LeadOther, T, C::LeadOther, T, C::End}},
      {"\xA0\xB1\xDF\x7F", {S, S, S, S, C::End}},
      {"a\x81\x7C|", {S, C::LeadSymbol, T, S, C::End}},
      {"\x81\x81\x81", {C::LeadSymbol, T, C::LeadOther, C::End}},  // last one cut in half
      {"a\x82", {S, C::LeadOther, C::End}},
  };
  // Every class up to End must match, and the entry after End must still hold the marker, proving
  // that classification stops at the terminator.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const std::vector<C> classes = Classify(c.text);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(static_cast<int>(classes[i]), static_cast<int>(c.expected[i])) << "at " << i;
    }
    EXPECT_EQ(classes[c.expected.size()], kUntouched);
  }
}

// A character whose lead byte sits at 2047 and whose trail sits at 2048 must still pair, and bytes
// far past 2048 up to the terminator at 3000 must all be classified.
TEST(ClassifyText, ClassifiesTextsPastTheClassicLimitWhole) {
  constexpr int32_t kClassicLimit = 2048;  // positions the classic classification covered
  std::string text(3000, 'a');
  text[kClassicLimit - 1] = '\x82';  // a double-byte character across that limit
  text[kClassicLimit] = '\x60';
  text[2500] = '|';
  const std::vector<C> classes = Classify(text);
  EXPECT_EQ(classes[kClassicLimit - 2], S);
  EXPECT_EQ(classes[kClassicLimit - 1], C::LeadLatin);
  EXPECT_EQ(classes[kClassicLimit], T);
  EXPECT_EQ(classes[kClassicLimit + 1], S);
  EXPECT_EQ(classes[2500], S);
  EXPECT_EQ(classes[2999], S);
  EXPECT_EQ(classes[3000], C::End);
  EXPECT_EQ(classes[3001], kUntouched);
}

// With capacity 8 and no terminator in the first 8 bytes, only those 8 entries are written and no
// End is added.
TEST(ClassifyText, NeverWritesPastItsCapacity) {
  const char text[] = "abcdefghij";  // no terminator within the capacity
  C classes[9];
  std::fill(std::begin(classes), std::end(classes), kUntouched);
  ClassifyText(text, classes, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(classes[i], S);
  EXPECT_EQ(classes[8], kUntouched);

  // With capacity 4, the lead byte at index 3 has no room for its trail entry and is classed
  // LeadOther, as a lead before the terminator is.
  const char lead[] = "abc\x82\x60";  // a lead byte in the last entry gets no trail entry
  std::fill(std::begin(classes), std::end(classes), kUntouched);
  ClassifyText(lead, classes, 4);
  EXPECT_EQ(classes[3], C::LeadOther);
  EXPECT_EQ(classes[4], kUntouched);
}

// The lead ranges are 0x80 to 0x9F and 0xE0 to 0xFF; 0xA0 to 0xDF are single bytes.
TEST(IsLeadByte, TakesBothRangesWhole) {
  struct Case {
    int byte;
    int lead;
  } cases[] = {{0x00, 0}, {0x41, 0}, {0x7F, 0}, {0x80, 1}, {0x81, 1}, {0x9F, 1}, {0xA0, 0},
               {0xA1, 0}, {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 1}, {0xFF, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(IsLeadByte(static_cast<char>(c.byte)), c.lead != 0);
  }
}

// ReadToken returns the stop character it met, or 0 at the terminator, and leaves position on that
// stop. A stop byte classed as a trail, such as the 0x5D after 0x81, belongs to the token. An
// empty stop set reads to the end.
TEST(ReadToken, CopiesUpToASingleByteStopWithoutConsumingIt) {
  struct Case {
    const char* text;
    int32_t start;
    const char* stops;
    const char* token;
    char result;
    int32_t end;
  } cases[] = {
      {"ab]c", 0, "]", "ab", ']', 2},
      {"ab]c", 2, "]", "", ']', 2},
      {"[%No++]", 1, "=+-]", "%No", '+', 4},
      {"[soup=tomato soup]", 1, "=+-]", "soup", '=', 5},
      {"[soup=tomato soup]", 6, "]", "tomato soup", ']', 17},
      {"%No == 3>", 0, "!=><", "%No ", '=', 4},
      {"abc", 0, "]", "abc", 0, 3},
      {"abc", 3, "]", "", 0, 3},
      {"a\x81]b]", 0, "]", "a\x81]b", ']', 4},  // trail byte 0x5D is no "]"
      {"\x83|x|", 0, "|", "\x83|x", '|', 3},
      {"x]", 0, "", "x]", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    CharClass classes[64];
    ClassifyText(c.text, classes, 64);
    char token[kTokenSize];
    int32_t position = c.start;
    EXPECT_EQ(ReadToken(c.text, classes, position, c.stops, token), c.result);
    EXPECT_STREQ(token, c.token);
    EXPECT_EQ(position, c.end);
  }
}

// A run of kTokenLimit + 100 bytes gives a token of exactly kTokenLimit bytes plus its terminator,
// position kTokenLimit and result 0, because no stop was met.
TEST(ReadToken, CutsATokenAtTheTokenLimit) {
  const int32_t length = kTokenLimit + 100;
  std::vector<char> text(length + 1, 'a');
  text[length] = '\0';
  std::vector<CharClass> classes(length + 1);
  ClassifyText(text.data(), classes.data(), length + 1);
  std::vector<char> token(kTokenSize, 'x');
  int32_t position = 0;
  EXPECT_EQ(ReadToken(text.data(), classes.data(), position, "]", token.data()), 0);
  EXPECT_EQ(position, kTokenLimit);
  EXPECT_EQ(token[kTokenLimit], '\0');
  EXPECT_EQ(std::string(token.data()).size(), static_cast<size_t>(kTokenLimit));
}

// The result is 0 for equal texts, 1 when a sorts before b and -1 when it sorts after; for example
// "abc" against "abd" gives 1. Case matters, and a null on either side gives 1.
TEST(CompareText, IsExactBytewiseEquality) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"abc", "abc", 0},
      {"abc", "abcd", 1},
      {"abcd", "abc", -1},
      {"abc", "abd", 1},
      {"", "", 0},
      {"", "a", 1},
      {"a", "", -1},
      {"Soup", "soup", 1},
      {"bid club", "bid club", 0},
      {"\x82\xA0", "\x82\xA0", 0},
      {nullptr, "a", 1},
      {"a", nullptr, 1},
      {nullptr, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)"));
    EXPECT_EQ(CompareText(c.a, c.b), c.result);
  }
}

// A text of kCompareLimit bytes or more is unequal even to an identical copy, while kCompareLimit
// - 1 bytes still compare equal.
TEST(CompareText, TextsEqualOverTheWholeLimitCountAsUnequal) {
  const std::string shorter(kCompareLimit - 1, 'q');
  EXPECT_EQ(CompareText(shorter.c_str(), shorter.c_str()), 0);
  const std::string limit(kCompareLimit, 'q');
  EXPECT_EQ(CompareText(limit.c_str(), std::string(limit).c_str()), 1);
  const std::string longer(kCompareLimit + 10, 'q');
  EXPECT_EQ(CompareText(longer.c_str(), longer.c_str()), 1);
}
