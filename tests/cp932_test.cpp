#include "text/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "text/utf8.h"

namespace {

constexpr size_t kNpos = std::string_view::npos;
const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

TEST(FindInvalidUtf8, AcceptsWellFormedAndFindsTheFirstMalformedByte) {
  struct Case {
    std::string text;
    size_t bad;
  } cases[] = {
      {"", kNpos},
      {"plain ascii ~\\", kNpos},
      {"caf\xC3\xA9 \xE3\x82\xA2 \xF0\x9F\x98\x80", kNpos},  // 2, 3 and 4 bytes
      {"a\x80", 1},                                          // lone continuation byte
      {"ab\xC0\x80", 2},                                     // overlong NUL
      {"\xE0\x80\x80", 0},                                   // overlong 3-byte form
      {"x\xED\xA0\x80", 1},                                  // surrogate
      {"\xF4\x90\x80\x80", 0},                               // above U+10FFFF
      {"\xE3\x82", 0},                                       // cut short by the end
      {"ok\xFF", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindInvalidUtf8(c.text), c.bad);
  }
}

TEST(Utf8ToCp932, ConvertsAsciiUnchangedAndJapaneseToDoubleBytes) {
  std::string out;
  ASSERT_TRUE(Utf8ToCp932("a~\\[x] \xE3\x82\xA2\xE3\x80\x8C\xE3\x80\x80", out));
  EXPECT_EQ(out, "a~\\[x] \x83\x41\x81\x75\x81\x40");  // ア 「 and the full-width space
}

// Both directions pass ASCII through without iconv: that holds only because iconv
// itself maps every ASCII byte to the same byte both ways.
TEST(Cp932, IconvMapsEveryAsciiByteToItselfBothWays) {
  std::string ascii;
  for (int b = 1; b < 0x80; ++b) ascii += static_cast<char>(b);
  for (const auto& [to, from] : {std::pair{"CP932", "UTF-8"}, std::pair{"UTF-8", "CP932"}}) {
    SCOPED_TRACE(from);
    iconv_t cd = iconv_open(to, from);
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(ascii.size(), '\0');
    char* in = ascii.data();
    size_t inLeft = ascii.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    EXPECT_EQ(iconv(cd, &in, &inLeft, &outPtr, &outLeft), 0u);
    iconv_close(cd);
    EXPECT_EQ(out, ascii);
  }
  std::string converted;
  ASSERT_TRUE(Utf8ToCp932(ascii, converted));
  EXPECT_EQ(converted, ascii);
  converted.clear();
  ASSERT_TRUE(Cp932ToUtf8(ascii, converted));
  EXPECT_EQ(converted, ascii);
}

TEST(Utf8ToCp932, ReportsWhereAConversionStops) {
  struct Case {
    std::string text;
    size_t offset;
    bool invalidInput;
    std::string convertedBefore;
  } cases[] = {
      {"ab\xF0\x9F\x98\x80z", 2, false, "ab"},    // an emoji has no code page 932 form
      {"ab\xFFz", 2, true, "ab"},                 // malformed UTF-8
      {"\xE3\x82\xA2\xC3", 3, true, "\x83\x41"},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    ConversionError error;
    EXPECT_FALSE(Utf8ToCp932(c.text, out, &error));
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_EQ(error.invalidInput, c.invalidInput);
    EXPECT_EQ(out, c.convertedBefore);
  }
}

TEST(Cp932ToUtf8, RoundTripsAndRejectsInvalidBytes) {
  std::string utf8;
  ASSERT_TRUE(Cp932ToUtf8("x\x83\x41\x83\x5C", utf8));  // the trail byte of ソ is "\"
  EXPECT_EQ(utf8, "x\xE3\x82\xA2\xE3\x82\xBD");
  std::string back;
  ASSERT_TRUE(Utf8ToCp932(utf8, back));
  EXPECT_EQ(back, "x\x83\x41\x83\x5C");

  std::string out;
  ConversionError error;
  EXPECT_FALSE(Cp932ToUtf8("ab\x80", out, &error));
  EXPECT_EQ(error.offset, 2u);
  EXPECT_TRUE(error.invalidInput);
}

// A lead byte and the byte after it are one character, as the engine reads them,
// whether or not they form a character of code page 932: one U+FFFD stands for both.
TEST(Cp932ToUtf8ForDisplay, ShowsEveryCharacterWithoutAFormAsOneReplacement) {
  struct Case {
    std::string cp932;
    std::string utf8;
  } cases[] = {
      {"plain\r\n", "plain\r\n"},
      {"A\x80\x40"
       "B",
       "A" + kReplacement + "B"},
      {"A\x81", "A" + kReplacement},      // lead byte at the end
      {"\x81\x20x", kReplacement + "x"},  // lead byte before a space: one character
      {std::string("\x81\0x", 3), kReplacement + std::string("\0x", 2)},  // never with NUL
      {"\xA0z", kReplacement + "z"},  // no lead byte, no character
      {"\xFD\xFE\xFF", kReplacement + kReplacement},
      {"\x83\x41\xA1", "\xE3\x82\xA2\xEF\xBD\xA1"},  // half-width katakana is one byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp932);
    std::string out;
    Cp932ToUtf8ForDisplay(c.cp932, out);
    EXPECT_EQ(out, c.utf8);
  }
}

TEST(Cp932ToUtf8ForDisplay, ConvertsTextLongerThanOneChunk) {
  std::string cp932, expected;
  for (int i = 0; i < 10000; ++i) {
    cp932 += "\x83\x41";
    expected += "\xE3\x82\xA2";
  }
  cp932 += "\x80";
  expected += kReplacement;
  std::string out;
  Cp932ToUtf8ForDisplay(cp932, out);
  EXPECT_EQ(out, expected);
}
