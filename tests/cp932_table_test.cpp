// The generated code page 932 tables against the C library's iconv, for every
// character both ways: the conversions of text/cp932 give what iconv gives.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "text/byte_class.h"
#include "text/cp932.h"

namespace {

// One iconv direction, opened once for a whole test.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    EXPECT_NE(cd_, reinterpret_cast<iconv_t>(-1));
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The input from a fresh state; false when not all of it converts.
  bool Convert(const std::string& input, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const bool ok = iconv(cd_, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
                    inLeft == 0 && iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == 0;
    out.assign(buffer, static_cast<size_t>(outPtr - buffer));
    return ok;
  }

 private:
  iconv_t cd_;
};

std::string Utf8Of(uint32_t u) {
  std::string s;
  if (u < 0x80) return std::string(1, static_cast<char>(u));
  if (u < 0x800) {
    s += static_cast<char>(0xC0 | u >> 6);
  } else if (u < 0x10000) {
    s += static_cast<char>(0xE0 | u >> 12);
    s += static_cast<char>(0x80 | (u >> 6 & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | u >> 18);
    s += static_cast<char>(0x80 | (u >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (u >> 6 & 0x3F));
  }
  return s + static_cast<char>(0x80 | (u & 0x3F));
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (const char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(c));
    out += b;
  }
  return out;
}

// Compares one code page 932 character with iconv; counts the characters it holds.
void ExpectDecodesAsIconv(Iconv& decoder, const std::string& cp932, int& characters) {
  std::string expected;
  const bool converts = decoder.Convert(cp932, expected);
  std::string out;
  ConversionError error;
  const bool ok = Cp932ToUtf8(cp932, out, &error);
  EXPECT_EQ(ok, converts) << Hex(cp932);
  if (converts) {
    EXPECT_EQ(out, expected) << Hex(cp932);
    ++characters;
  } else {
    EXPECT_EQ(error.offset, 0u) << Hex(cp932);
    EXPECT_TRUE(error.invalidInput);
  }
}

}  // namespace

TEST(Cp932Table, DecodesEveryByteAndEveryPairAsIconv) {
  Iconv decoder("UTF-8", "CP932");
  int characters = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string single(1, static_cast<char>(b));
    ExpectDecodesAsIconv(decoder, single, characters);
    if (!IsLeadByte(single[0])) continue;
    for (int t = 1; t < 256; ++t) {
      ExpectDecodesAsIconv(decoder, single + static_cast<char>(t), characters);
    }
  }
  EXPECT_GT(characters, 7000);  // the table is not empty
}

// Where no single byte converts alone, a pair is one character: iconv and the
// engine agree on the lead bytes.
TEST(Cp932Table, ALeadByteNeverConvertsAloneAndOtherBytesNeverBeginAPair) {
  Iconv decoder("UTF-8", "CP932");
  std::string out;
  for (int b = 0; b < 256; ++b) {
    const std::string single(1, static_cast<char>(b));
    if (IsLeadByte(single[0])) {
      EXPECT_FALSE(decoder.Convert(single, out)) << b;
    } else {
      EXPECT_EQ(Cp932CharacterLength(single + "\x40", 0), 1u);
    }
  }
}

TEST(Cp932Table, EncodesEveryCodePointAsIconv) {
  Iconv encoder("CP932", "UTF-8");
  int withForm = 0;
  for (uint32_t u = 0; u <= 0x10FFFF; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;  // surrogates are no UTF-8
    const std::string utf8 = Utf8Of(u);
    std::string expected;
    const bool converts = encoder.Convert(utf8, expected);
    std::string out;
    ConversionError error;
    const bool ok = Utf8ToCp932(utf8, out, &error);
    ASSERT_EQ(ok, converts) << "U+" << std::hex << u;
    if (converts) {
      ASSERT_EQ(out, expected) << "U+" << std::hex << u;
      ++withForm;
    } else {
      ASSERT_EQ(error.offset, 0u);
      ASSERT_FALSE(error.invalidInput);
    }
  }
  EXPECT_GT(withForm, 7000);
}

// The tables are used a character at a time: a text converts as its characters do,
// also where a character has no bytes at all (U+E0001, a tag) or stops the text.
TEST(Cp932Table, ConvertsTextsAsIconvDoes) {
  const std::string texts[] = {
      "plain", "\xE3\x82\xA2\xE3\x80\x8C\xE3\x80\x80x\xEF\xBD\xA1",
      "a\xF3\xA0\x80\x81"
      "b",
      "\xE2\x80\x94\xE2\x88\x92\xEF\xBD\x9E",  // dash, minus, wave: the maker's choices
      "ok\xF0\x9F\x98\x80"};
  Iconv encoder("CP932", "UTF-8"), decoder("UTF-8", "CP932");
  for (const std::string& text : texts) {
    SCOPED_TRACE(Hex(text));
    std::string expected, out, back, backExpected;
    const bool converts = encoder.Convert(text, expected);
    EXPECT_EQ(Utf8ToCp932(text, out), converts);
    if (!converts) continue;
    EXPECT_EQ(out, expected);
    ASSERT_TRUE(decoder.Convert(out, backExpected));
    EXPECT_TRUE(Cp932ToUtf8(out, back));
    EXPECT_EQ(back, backExpected);
  }
}
