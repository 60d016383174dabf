// cp932_table_generator: asks the build host's iconv how it converts every code page
// 932 character and every Unicode code point, and writes the tables of
// text/cp932_table.h as C++, so that no program needs iconv at run time and every
// build (the web page's too) converts exactly as the host's C library does.
//
//   cp932_table_generator OUTPUT.cpp
//
// It refuses (exit status 1, nothing written) a host whose iconv disagrees with the
// engine about what one character is: a byte that the engine takes as a lead byte
// must not convert alone, and a pair converts only when it begins with a lead byte.
// It also refuses conversions that the tables cannot hold (a character of more than
// one code point, a code point beyond U+FFFF that has a form).
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/byte_class.h"
#include "text/cp932_table.h"

namespace {

constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;
constexpr uint32_t kLastBmp = 0xFFFF;

struct Conversion {
  bool ok = false;
  std::string bytes;
};

// One whole input through cd from a fresh state; ok only when all of it converted.
Conversion Convert(iconv_t cd, const char* input, size_t size) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[32];
  char* in = const_cast<char*>(input);
  size_t inLeft = size;
  char* out = buffer;
  size_t outLeft = sizeof buffer;
  Conversion c;
  if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return c;
  if (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return c;
  c.ok = true;
  c.bytes.assign(buffer, static_cast<size_t>(out - buffer));
  return c;
}

// The one code point that a code page 932 character decodes to, or kNoCharacter.
// Sets failed when iconv gives something the tables cannot hold.
uint16_t Decode(iconv_t cd, const char* bytes, size_t size, bool& failed) {
  const Conversion c = Convert(cd, bytes, size);
  if (!c.ok) return cp932_table::kNoCharacter;
  uint32_t codePoint = 0;
  if (c.bytes.size() != sizeof codePoint) {
    std::fprintf(stderr, "cp932_table_generator: %zu byte(s) from 0x%02X%s decode to %zu bytes\n",
                 size, static_cast<unsigned char>(bytes[0]), size == 2 ? " and its trail" : "",
                 c.bytes.size());
    failed = true;
    return cp932_table::kNoCharacter;
  }
  std::memcpy(&codePoint, c.bytes.data(), sizeof codePoint);
  if (codePoint > kLastBmp || codePoint == cp932_table::kNoCharacter) {
    std::fprintf(stderr, "cp932_table_generator: a character decodes to U+%04X\n", codePoint);
    failed = true;
    return cp932_table::kNoCharacter;
  }
  return static_cast<uint16_t>(codePoint);
}

struct Tables {
  uint16_t single[256] = {};
  std::vector<int> leads;                              // lead bytes with a row, in order
  std::vector<std::vector<uint16_t>> rows;             // one per entry of leads
  std::vector<std::pair<uint16_t, uint16_t>> encoded;  // code point, bytes
  std::vector<std::pair<uint32_t, uint32_t>> dropped;  // ranges of code points
};

bool ReadDecoding(Tables& t) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("cp932_table_generator: iconv_open(\"UTF-32LE\", \"CP932\")");
    return false;
  }
  bool failed = false;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    t.single[b] = Decode(cd, &byte, 1, failed);
    if (IsLeadByte(byte) && t.single[b] != cp932_table::kNoCharacter) {
      std::fprintf(stderr, "cp932_table_generator: lead byte 0x%02X converts alone\n", b);
      failed = true;
    }
  }
  for (int lead = 0; lead < 256; ++lead) {
    std::vector<uint16_t> row(256, cp932_table::kNoCharacter);
    bool any = false;
    for (int trail = 0; trail < 256; ++trail) {
      if (t.single[lead] != cp932_table::kNoCharacter) break;  // not the start of a pair
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      row[trail] = Decode(cd, pair, 2, failed);
      any = any || row[trail] != cp932_table::kNoCharacter;
    }
    if (!any) continue;
    if (!IsLeadByte(static_cast<char>(lead))) {
      std::fprintf(stderr, "cp932_table_generator: pairs begin with 0x%02X, no lead byte\n", lead);
      failed = true;
    }
    t.leads.push_back(lead);
    t.rows.push_back(row);
  }
  iconv_close(cd);
  return !failed;
}

bool ReadEncoding(Tables& t) {
  iconv_t cd = iconv_open("CP932", "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("cp932_table_generator: iconv_open(\"CP932\", \"UTF-32LE\")");
    return false;
  }
  bool failed = false;
  for (uint32_t u = 0; u <= kLastCodePoint; ++u) {
    if (u >= kFirstSurrogate && u <= kLastSurrogate) continue;
    char input[sizeof u];
    std::memcpy(input, &u, sizeof u);
    const Conversion c = Convert(cd, input, sizeof input);
    if (!c.ok) continue;
    if (c.bytes.empty()) {  // a code point that converts to nothing at all
      if (!t.dropped.empty() && t.dropped.back().second + 1 == u) {
        t.dropped.back().second = u;
      } else {
        t.dropped.emplace_back(u, u);
      }
      continue;
    }
    const auto b0 = static_cast<unsigned char>(c.bytes[0]);
    const bool single = c.bytes.size() == 1 && !IsLeadByte(c.bytes[0]);
    const bool pair = c.bytes.size() == 2 && IsLeadByte(c.bytes[0]);
    if (u > kLastBmp || (!single && !pair)) {
      std::fprintf(stderr, "cp932_table_generator: U+%04X encodes to %zu byte(s) from 0x%02X\n", u,
                   c.bytes.size(), b0);
      failed = true;
      continue;
    }
    const uint16_t bytes =
        single ? b0 : static_cast<uint16_t>(b0 << 8 | static_cast<unsigned char>(c.bytes[1]));
    t.encoded.emplace_back(static_cast<uint16_t>(u), bytes);
  }
  iconv_close(cd);
  return !failed;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Values as C++ initialisers, eight to a line.
template <typename T>
void List(std::string& out, const std::vector<T>& values, int digits) {
  for (size_t i = 0; i < values.size(); ++i) {
    out += i % 8 == 0 ? "\n    " : " ";
    out += Hex(values[i], digits) + ",";
  }
  out += "\n";
}

std::string Source(const Tables& t) {
  std::string out =
      "// Generated by tools/cp932_table_generator from the build host's iconv \"CP932\".\n"
      "#include \"text/cp932_table.h\"\n\nnamespace cp932_table {\n\n";
  out += "const uint16_t kSingleBytes[256] = {";
  List(out, std::vector<uint16_t>(t.single, t.single + 256), 4);
  std::vector<int> rowOfLead(256, -1);
  for (size_t r = 0; r < t.leads.size(); ++r) rowOfLead[t.leads[r]] = static_cast<int>(r);
  out += "};\n\nconst int16_t kRowOfLead[256] = {";
  for (int b = 0; b < 256; ++b)
    out += (b % 16 == 0 ? "\n    " : " ") + std::to_string(rowOfLead[b]) + ",";
  out += "\n};\n\nconst uint16_t kPairs[" + std::to_string(t.rows.size()) + "][256] = {\n";
  for (size_t r = 0; r < t.rows.size(); ++r) {
    out += "  // lead byte " + Hex(static_cast<unsigned>(t.leads[r]), 2) + "\n  {";
    List(out, t.rows[r], 4);
    out += "  },\n";
  }
  std::vector<uint16_t> points, bytes;
  for (const auto& [u, b] : t.encoded) {
    points.push_back(u);
    bytes.push_back(b);
  }
  out += "};\n\nconst size_t kEncodedCount = " + std::to_string(points.size()) + ";\n";
  out += "const uint16_t kEncodedCodePoints[] = {";
  List(out, points, 4);
  out += "};\nconst uint16_t kEncodedBytes[] = {";
  List(out, bytes, 4);
  out += "};\n\nconst size_t kDroppedRangeCount = " + std::to_string(t.dropped.size()) + ";\n";
  out += "const uint32_t kDroppedRanges[][2] = {";
  for (const auto& [first, last] : t.dropped)
    out += "\n    {" + Hex(first, 4) + ", " + Hex(last, 4) + "},";
  if (t.dropped.empty()) out += "{0, 0}";  // never read: the count is 0
  out += "\n};\n\n}  // namespace cp932_table\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cp932_table_generator OUTPUT.cpp\n");
    return 2;
  }
  Tables t;
  if (!ReadDecoding(t) || !ReadEncoding(t)) return 1;
  const std::string source = Source(t);
  const std::string temporary = std::string(argv[1]) + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    std::perror(temporary.c_str());
    return 1;
  }
  const bool written = std::fwrite(source.data(), 1, source.size(), f) == source.size();
  if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::perror(argv[1]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
