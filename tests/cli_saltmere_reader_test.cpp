// Saltmere keeps a daily reader in new stories: one history grown over 120 stories
// (one statistics file, a fixed seed) is read as that reader reads it, story after
// story, and the last twenty must still hold lines and word sequences that no
// earlier story had; no story is told twice, and none repeats a long line. The
// scenario's own checks find nothing to warn of.
#include <cctype>
#include <set>
#include <sstream>

#include "tests/cli_fixture.h"

namespace {

constexpr int kStories = 120;
constexpr int kWindowFirst = 101;     // the last twenty stories, 1-based
constexpr size_t kShortestLine = 20;  // shorter lines (section numbers) do not count
constexpr size_t kLongLine = 40;      // a line this long is never printed twice in a story
constexpr double kNewLinesGoal = 0.30;
constexpr double kNewGramsGoal = 0.20;
constexpr size_t kGram = 5;

std::string Strip(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The story's lines that count: stripped, at least kShortestLine bytes. The
// full-width indent is three bytes of UTF-8 and is stripped as well.
std::vector<std::string> CountedLines(const std::string& story) {
  std::vector<std::string> lines;
  std::istringstream in(story);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("\xE3\x80\x80", 0) == 0) line.erase(0, 3);
    line = Strip(line);
    if (line.size() >= kShortestLine) lines.push_back(line);
  }
  return lines;
}

// Every run of kGram lower-case words (letters and apostrophes) of the story.
std::set<std::string> WordGrams(const std::string& story) {
  std::vector<std::string> words;
  std::string word;
  for (char c : story + " ") {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((lower >= 'a' && lower <= 'z') || lower == '\'') {
      word += lower;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  std::set<std::string> grams;
  for (size_t i = 0; i + kGram <= words.size(); ++i) {
    std::string gram;
    for (size_t k = 0; k < kGram; ++k) gram += words[i + k] + " ";
    grams.insert(gram);
  }
  return grams;
}

std::vector<std::string> SplitStories(const std::string& out) {
  std::vector<std::string> stories;
  size_t start = 0;
  for (size_t feed; (feed = out.find("\f\n", start)) != std::string::npos; start = feed + 2) {
    stories.push_back(out.substr(start, feed - start));
  }
  stories.push_back(out.substr(start));
  return stories;
}

using SaltmereReader = CliTest;

}  // namespace

TEST_F(SaltmereReader, AHundredAndTwentyStoriesInARowStayNewToTheirReader) {
  const Result run = Run({"--scenario", "saltmere", "--stats", "reader.dat", "--seed", "1",
                          "--count", std::to_string(kStories)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> stories = SplitStories(run.out);
  ASSERT_EQ(stories.size(), static_cast<size_t>(kStories));

  std::set<std::string> seenLines, seenGrams, seenStories;
  double newLines = 0, newGrams = 0;
  for (size_t n = 0; n < stories.size(); ++n) {
    SCOPED_TRACE("story " + std::to_string(n + 1));
    const std::vector<std::string> lines = CountedLines(stories[n]);
    const std::set<std::string> grams = WordGrams(stories[n]);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(seenStories.insert(stories[n]).second) << "told twice word for word";
    std::set<std::string> longLines;
    size_t freshLines = 0, freshGrams = 0;
    for (const std::string& line : lines) {
      if (line.size() >= kLongLine) {
        EXPECT_TRUE(longLines.insert(line).second) << "printed twice: " << line;
      }
      freshLines += seenLines.count(line) == 0;
    }
    for (const std::string& gram : grams) freshGrams += seenGrams.count(gram) == 0;
    if (n + 1 >= kWindowFirst) {
      newLines += static_cast<double>(freshLines) / static_cast<double>(lines.size());
      newGrams += static_cast<double>(freshGrams) / static_cast<double>(grams.size());
    }
    seenLines.insert(lines.begin(), lines.end());
    seenGrams.insert(grams.begin(), grams.end());
  }
  const double window = kStories - kWindowFirst + 1;
  EXPECT_GE(newLines / window, kNewLinesGoal);
  EXPECT_GE(newGrams / window, kNewGramsGoal);
}

TEST_F(SaltmereReader, TheChecksFindNothingToWarnOf) {
  const Result lint = Run({"--lint", "--scenario", "saltmere", "--seed", "1"});
  EXPECT_EQ(lint.status, 0) << lint.out;
  const size_t lastLine = lint.out.rfind('\n', lint.out.size() - 2);
  EXPECT_EQ(lint.out.substr(lastLine + 1, 11), "0 warnings,") << lint.out;
}
