// The texts a user reads about the programs say what the code does: the manual
// pages' synopses and options are the option table's, and the README, the manual
// pages and --help give the defaults that the code uses. A new option, or a
// changed limit, fails here until the manual says so too.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "text/limits.h"

namespace {

std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(VELLMORAS_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The arguments of a roff request line, with "..." as one argument.
std::vector<std::string> RequestArguments(const std::string& rest) {
  std::vector<std::string> args;
  std::string current;
  bool quoted = false, any = false;
  for (const char c : rest) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) args.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args.push_back(current);
  return args;
}

// What one line of a manual page shows, as plain text: a font request's words
// (.B, .I joined by spaces; .BR, .RB, .IR, .RI, .BI, .IB alternate fonts without
// a space), or a text line as it stands; escapes for "-" and the joiners dropped.
std::string Shown(const std::string& line) {
  std::string text = line;
  if (line.starts_with(".")) {
    const size_t space = line.find(' ');
    const std::string request = line.substr(1, space == std::string::npos ? space : space - 1);
    const std::vector<std::string> args =
        RequestArguments(space == std::string::npos ? "" : line.substr(space + 1));
    const bool together = request.size() == 2;
    text.clear();
    for (const std::string& arg : args) text += (text.empty() || together ? "" : " ") + arg;
  }
  for (const std::string escape : {"\\c", "\\&", "\\fR", "\\fP"}) {
    for (size_t at; (at = text.find(escape)) != std::string::npos;) text.erase(at, escape.size());
  }
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  return text;
}

// The lines of section name (".SH name") of a manual page.
std::vector<std::string> Section(const std::string& page, const std::string& name) {
  std::vector<std::string> lines;
  bool inside = false;
  for (const std::string& line : Lines(page)) {
    if (line.starts_with(".SH ")) {
      inside = line == ".SH " + name;
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

// The synopsis lines of a manual page (separated by .br).
std::vector<std::string> Synopsis(const std::string& page) {
  std::vector<std::string> lines(1);
  for (const std::string& line : Section(page, "SYNOPSIS")) {
    if (line == ".br") {
      lines.emplace_back();
      continue;
    }
    const std::string shown = Shown(line);
    if (shown.empty()) continue;
    lines.back() += (lines.back().empty() ? "" : " ") + shown;
  }
  return lines;
}

// The tags of the OPTIONS section: the line after each .TP.
std::set<std::string> OptionTags(const std::string& page) {
  std::set<std::string> tags;
  const std::vector<std::string> lines = Section(page, "OPTIONS");
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == ".TP") tags.insert(Shown(lines[i + 1]));
  }
  return tags;
}

// A text with every run of white space (line ends too) as one space.
std::string Flowing(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

// A manual page as flowing plain text.
std::string PageText(const std::string& page) {
  std::string text;
  for (const std::string& line : Lines(page)) {
    if (!line.starts_with(".\\\"")) text += Shown(line) + "\n";
  }
  return Flowing(text);
}

}  // namespace

TEST(UserTexts, TheCommandLineManualHasTheOptionTablesSynopsisAndOptions) {
  const std::string page = ReadSourceFile("man/vellmoras-cli.6.in");
  EXPECT_EQ(Synopsis(page), SynopsisLines());
  std::set<std::string> expected = {"FILE"};
  for (const CliOptionName& o : CliOptionNames()) {
    std::string tag = o.shortName.empty() ? o.longName : o.shortName + ", " + o.longName;
    expected.insert(o.valueName.empty() ? tag : tag + " " + o.valueName);
  }
  EXPECT_EQ(OptionTags(page), expected);
}

TEST(UserTexts, HelpBeginsWithTheSynopsisOfEveryMode) {
  const std::vector<std::string> help = Lines(HelpText());
  const std::vector<std::string> synopsis = SynopsisLines();
  ASSERT_GE(help.size(), synopsis.size());
  EXPECT_EQ(help[0], kUsageLine);
  for (size_t i = 1; i < synopsis.size(); ++i) EXPECT_EQ(help[i], "       " + synopsis[i]);
  for (const std::string mode : {"--check", "--lint", "--seen", "--web"}) {
    EXPECT_NE(HelpText().find("       vellmoras-cli " + mode), std::string::npos) << mode;
  }
}

TEST(UserTexts, TheDesktopManualDocumentsHelpAndVersion) {
  const std::string page = ReadSourceFile("man/vellmoras.6.in");
  const std::vector<std::string> synopsis = Synopsis(page);
  EXPECT_EQ(synopsis, (std::vector<std::string>{"vellmoras [--scenario NAME|FILE] [FILE]",
                                                "vellmoras --help", "vellmoras --version"}));
  EXPECT_EQ(OptionTags(page),
            (std::set<std::string>{"FILE", "--scenario NAME|FILE", "--help", "--version"}));
}

// Each default as the code has it, in every text that gives it.
TEST(UserTexts, ReadmeManualsAndHelpGiveTheDefaultsTheCodeUses) {
  const std::string startLimit = "at most " + std::to_string(kStartNameLimit) + " bytes";
  const std::string statistics = kDefaultStatisticsPath;
  const std::string stories = std::to_string(CliOptions{}.stories);
  const struct {
    std::string where, text, phrase;
  } cases[] = {
      {"README.md", Flowing(ReadSourceFile("README.md")), startLimit},
      {"README.md", Flowing(ReadSourceFile("README.md")), "`" + statistics + "`"},
      {"README.md", Flowing(ReadSourceFile("README.md")), "runs " + stories + " stories"},
      {"vellmoras.6", PageText(ReadSourceFile("man/vellmoras.6.in")), startLimit},
      {"vellmoras.6", PageText(ReadSourceFile("man/vellmoras.6.in")), statistics},
      {"vellmoras-cli.6", PageText(ReadSourceFile("man/vellmoras-cli.6.in")), startLimit},
      {"vellmoras-cli.6", PageText(ReadSourceFile("man/vellmoras-cli.6.in")), statistics},
      {"vellmoras-cli.6", PageText(ReadSourceFile("man/vellmoras-cli.6.in")),
       "(default " + stories + ")"},
      {"--help", Flowing(HelpText()), startLimit},
      {"--help", Flowing(HelpText()), "default " + statistics},
      {"--help", Flowing(HelpText()), "(default " + stories + ")"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(c.text.find(c.phrase), std::string::npos) << c.where << " lacks: " << c.phrase;
  }
}
