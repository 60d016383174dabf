// Saltmere's sentences are chosen in pieces (alternatives and groups), and two
// pieces that do not fit together give faults that the scenario checks cannot see:
// a word printed twice ("the the"), "hisself" from a pronoun joined to "self", an
// article that does not fit its noun, a doubled full stop, a double space, or a
// sentence that goes on in lower case after its full stop. Several hundred stories
// from fixed seeds are read for each of these patterns.
#include <cctype>
#include <sstream>

#include "tests/cli_fixture.h"

namespace {

constexpr int kStoriesPerSeed = 300;
const char* const kSeeds[] = {"1", "2"};

struct Word {
  std::string text;    // as printed
  std::string lower;   // lower case
  std::string before;  // what stands between the previous word and this one
};

std::vector<Word> Words(const std::string& line) {
  std::vector<Word> words;
  std::string gap;
  for (size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (std::isalpha(c) == 0) {
      gap += line[i++];
      continue;
    }
    Word word;
    while (i < line.size() &&
           (std::isalpha(static_cast<unsigned char>(line[i])) != 0 || line[i] == '\'')) {
      word.text += line[i];
      word.lower += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
      ++i;
    }
    word.before = gap;
    gap.clear();
    words.push_back(word);
  }
  return words;
}

bool StartsWithAny(const std::string& word, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes) {
    if (word.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The faults of one printed line, one description each.
std::vector<std::string> Faults(const std::string& line) {
  std::vector<std::string> faults;
  const size_t text = line.find_first_not_of(' ');
  if (text != std::string::npos && line.find("  ", text) != std::string::npos) {
    faults.push_back("a double space");
  }
  for (size_t dots = line.find(".."); dots != std::string::npos; dots = line.find("..", dots + 3)) {
    const bool ellipsis = line.compare(dots, 3, "...") == 0;
    if (!ellipsis) faults.push_back("a doubled full stop");
  }
  if (line.find_first_of("[]{}()|<>~") != std::string::npos) {
    faults.push_back("a character of the scenario's syntax");
  }
  const std::vector<Word> words = Words(line);
  for (size_t i = 1; i < words.size(); ++i) {
    const Word& prev = words[i - 1];
    const Word& word = words[i];
    // A pronoun variable joined to "self" gives "hisself" for every man.
    if (word.lower == "hisself" || word.lower == "theirselves") {
      faults.push_back("\"" + word.text + "\"");
    }
    if (word.before == " " && word.lower == prev.lower && word.lower != "had" &&
        word.lower != "that") {
      faults.push_back("\"" + word.text + "\" twice");
    }
    // "A" in mid-sentence is the letter, not the article ("the letters A and V").
    const bool article =
        prev.text == "a" ||
        (prev.text == "A" && (prev.before.empty() || prev.before.back() == '"' ||
                              prev.before.find_first_of(".!?") != std::string::npos));
    if (word.before == " " && article &&
        std::string("aeiou").find(word.lower[0]) != std::string::npos &&
        !StartsWithAny(word.lower, {"uni", "use", "usu", "one", "once", "eu"})) {
      faults.push_back("\"" + prev.text + " " + word.text + "\"");
    }
    if (word.before == " " && prev.lower == "an" &&
        std::string("aeiou").find(word.lower[0]) == std::string::npos &&
        !StartsWithAny(word.lower, {"hour", "honest", "heir"})) {
      faults.push_back("\"an " + word.text + "\"");
    }
    // A sentence ends after a word of two or more letters; an initial (R.N.L.I.,
    // Nurse T.) does not end one.
    const bool stop = word.before.size() == 2 &&
                      std::string(".!?").find(word.before[0]) != std::string::npos &&
                      word.before[1] == ' ';
    if (stop && prev.text.size() >= 2 && std::islower(static_cast<unsigned char>(word.text[0]))) {
      faults.push_back("a sentence that begins \"" + word.text + "\"");
    }
  }
  return faults;
}

using SaltmereProse = CliTest;

}  // namespace

TEST_F(SaltmereProse, TheFaultTableFindsWhatItLooksFor) {
  const struct {
    const char* line;
    const char* fault;  // nullptr: no fault
  } cases[] = {
      {"We went down to the the harbour.", "\"the\" twice"},
      {"It had had its day, and that that was all.", nullptr},
      {"She ate a apple.", "\"a apple\""},
      {"He came from a university up north, a one-off.", nullptr},
      {"It took an minute.", "\"an minute\""},
      {"It took an hour.", nullptr},
      {"He had trusted him with it.. But she knew.", "a doubled full stop"},
      {"\"I see water...\" Then she stopped.", nullptr},
      {"We sat  down.", "a double space"},
      {"  1.", nullptr},
      {"It was over. and then it began.", "a sentence that begins \"and\""},
      {"Mugs that had R.N.L.I. on them, and Nurse T. attending.", nullptr},
      {"The gull took [cake].", "a character of the scenario's syntax"},
      {"Kit went back to the wall by hisself.", "\"hisself\""},
      {"Cut in the sill were the letters A and V. A island, too.", "\"A island\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<std::string> faults = Faults(c.line);
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults.front(), c.fault);
    }
  }
}

TEST_F(SaltmereProse, NoStoryPrintsABrokenSentence) {
  for (const char* seed : kSeeds) {
    const Result run = Run({"--scenario", "saltmere", "--fresh", "--seed", seed, "--count",
                            std::to_string(kStoriesPerSeed)});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("\xE3\x80\x80", 0) == 0) line.erase(0, 3);  // the paragraph indent
      for (const std::string& fault : Faults(line)) {
        ADD_FAILURE() << "seed " << seed << ": " << fault << " in: " << line;
      }
    }
  }
}
