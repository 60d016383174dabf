// The author's guide shows, for the common mistakes of tests/fixtures/mistakes.scn,
// what the tool says of each: this test makes that table from the tool's real
// output and fails, showing the table it made, whenever the guide's differs.
#include <cstring>
#include <regex>
#include <sstream>
#include <vector>

#include "tests/cli_fixture.h"

namespace {

const fs::path kSource = VELLMORAS_SOURCE_DIR;
constexpr char kBegin[] = "<!-- mistakes table: made by tests/guide_mistakes_test.cpp -->\n";
constexpr char kEnd[] = "<!-- end of the mistakes table -->\n";
// Characters of a source line that the table shows at most.
constexpr size_t kShownCharacters = 44;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A table cell's code span: "|" escaped, a carriage return shown as \r, a long
// line cut after kShownCharacters characters.
std::string Cell(const std::string& text, bool cut) {
  std::string cell;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80 && cut && ++characters > kShownCharacters) {
      cell += "…";
      break;
    }
    cell += text[i] == '|' ? "\\|" : text[i] == '\r' ? "\\r" : std::string(1, text[i]);
  }
  return "`" + cell + "`";
}

// One row per warning: the source line it is about, and the tool's line.
std::string MistakesTable(const std::string& source, const std::string& lint) {
  static const std::regex kWarning(R"(^mistakes\.scn:(\d+)(:\d+)?: warning: .*)");
  const std::vector<std::string> lines = Lines(source);
  std::string table =
      "| The line of `mistakes.scn` | What `vellmoras-cli --lint` says of it |\n|---|---|\n";
  for (const std::string& finding : Lines(lint)) {
    std::smatch m;
    if (!std::regex_match(finding, m, kWarning)) continue;
    const size_t line = std::stoul(m[1]);
    table += "| " + Cell(line <= lines.size() ? lines[line - 1] : "", true) + " | " +
             Cell(finding, false) + " |\n";
  }
  return table;
}

}  // namespace

TEST_F(CliTest, TheGuidesTableOfMistakesIsTheToolsOwnOutput) {
  fs::copy_file(kSource / "tests" / "fixtures" / "mistakes.scn", dir_ / "mistakes.scn");
  const Result lint =
      Run({"--lint", "--scenario", "mistakes.scn", "--seed", "1", "--stories", "20"});
  ASSERT_EQ(lint.status, 1) << lint.err;
  const std::string made = MistakesTable(ReadFile(dir_ / "mistakes.scn"), lint.out);
  const std::string guide = ReadFile(kSource / "docs" / "scenario-format.md");
  const size_t begin = guide.find(kBegin);
  const size_t end = guide.find(kEnd);
  ASSERT_NE(begin, std::string::npos) << "the guide has no line " << kBegin;
  ASSERT_NE(end, std::string::npos) << "the guide has no line " << kEnd;
  const size_t first = begin + std::strlen(kBegin);
  EXPECT_EQ(guide.substr(first, end - first), made)
      << "the guide's table of mistakes differs from the tool's output; the table is now:\n"
      << made;
}
