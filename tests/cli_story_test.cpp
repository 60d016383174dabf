// The stories vellmoras-cli tells: the start name, the output's encoding and
// separators, the seed, the built-in scenario against its source.
#include "tests/cli_fixture.h"

// Each case writes start.txt, runs the test scenario through Story and checks which scene's word
// the story prints and what standard error says; an empty err means the name was found or, as for
// an empty first line, silently taken as no name.
TEST_F(CliStoryTest, FirstLineOfFileNamesTheStartSceneAsTheDesktopTakesIt) {
  const std::string unknown = "vellmoras-cli: no scene is named \"";
  const std::string atSceneOne = "\"; starting at scene 1";
  struct Case {
    const char* what;
    std::string firstLine;
    const char* word;
    std::string err;  // what standard error says
  } cases[] = {
      {"CR LF", "ninth\r\nplain\r\n", "nine", ""},
      {"no line end", "ninth", "nine", ""},
      {"bare LF", "ninth\nplain\n", "nine", ""},
      {"an empty first line", "\r\nninth", "eight", ""},
      {"cut to 255 bytes", std::string(300, 'n') + "\r\n", "long", ""},
      {"254 bytes name no scene", std::string(254, 'n'), "eight",
       unknown + std::string(254, 'n') + atSceneOne + "\n"},
  };
  // All cases reuse the one start.txt; WriteFile truncates it, so no case sees bytes of the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_ / "start.txt", c.firstLine);
    const Result r = Story({"start.txt", "--seed", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // "eight" is printed by scene 8, where scene 1 branches, so finding it marks a story that
    // began at scene 1 and not at a named scene.
    EXPECT_NE(r.out.find(c.word), std::string::npos) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_NE(Story({"--start", "ninth"}).out.find("nine"), std::string::npos);
  EXPECT_NE(Story({"-s", "\xE5\xA7\x8B\xE3\x82\x81"}).out.find("japanese"), std::string::npos);
  // A name of no scene: the story from scene 1, and one line that says so.
  const Result nowhere = Story({"--start", "nowhere", "--seed", "1"});
  EXPECT_EQ(nowhere.status, 0);
  // Same seed with and without the unknown name: equal output shows the fallback is exactly the
  // unnamed start.
  EXPECT_EQ(nowhere.out, Story({"--seed", "1"}).out);
  EXPECT_EQ(nowhere.err, unknown + "nowhere" + atSceneOne + "\n");
  // --start is cut as a first line is: 300 bytes name the scene of 255.
  EXPECT_NE(Story({"--start", std::string(300, 'n')}).out.find("long"), std::string::npos);
  // Scene 10's name is 255 bytes of 'n', so 254 of them match no scene and the story starts at
  // scene 1.
  EXPECT_NE(Story({"--start", std::string(254, 'n')}).out.find("eight"), std::string::npos);
}

// The same scene printed twice: text mode must give the scenario's UTF-8 bytes with LF only, while
// --raw gives other bytes ending in CR LF.
TEST_F(CliStoryTest, OutputIsUtf8WithLfUnlessRaw) {
  const Result text = Story({"--start", "\xE5\xA7\x8B\xE3\x82\x81"});
  const Result raw = Story({"--start", "\xE5\xA7\x8B\xE3\x82\x81", "--raw"});
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("japanese \xE3\x80\x8C\xE3\x82\xBD\xE3\x83\xA9\xE3\x80\x8D\n"),
            std::string::npos);
  EXPECT_EQ(text.out.find('\r'), std::string::npos);
  EXPECT_NE(raw.out.find("japanese \x81\x75\x83\x5C\x83\x89\x81\x76\r\n"), std::string::npos);
}

// With --count 3 there are exactly two separators, between the stories and none after the last.
TEST_F(CliStoryTest, StoriesAreSeparatedByAFormFeedLine) {
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "text");
    std::vector<std::string> args = {"--count", "3"};
    if (raw) args.push_back("--raw");
    const Result r = Story(args);
    EXPECT_EQ(r.status, 0);
    const std::string separator = raw ? "\f\r\n" : "\f\n";
    EXPECT_EQ(Count(r.out, "\f"), 2u);
    EXPECT_EQ(Count(r.out, separator), 2u);
    // The first story is everything before the first separator; it must end with its mode's line
    // end, so the form feed stands on a line of its own.
    const std::string first = r.out.substr(0, r.out.find(separator));
    EXPECT_NE(first.find("eight"), std::string::npos);
    EXPECT_TRUE(first.ends_with(raw ? "\r\n" : "\n"));
    EXPECT_EQ(raw, first.find('\r') != std::string::npos);
  }
}

// --no-save with no scenario file: Files() stays empty, so not even a lock file is made.
TEST_F(CliTest, SeedRepeatsARunExactly) {
  const Result a = Run({"--seed", "12345", "--count", "3", "--no-save"});
  const Result b = Run({"--seed", "12345", "--count", "3", "--no-save"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.err, "");
  EXPECT_TRUE(Files().empty());
}

// Only T's low 15 and 8 bits count: a number beyond 2^63 - 1, or beyond 2^64 - 1
// (taken modulo 2^64), tells the same story as its low bits.
TEST_F(CliTest, SeedOfAnySizeCountsByItsLowBits) {
  const Result five = Run({"--seed", "5", "--no-save"});
  ASSERT_EQ(five.status, 0) << five.err;
  for (const char* seed : {"0005", "9223372036854775813", "18446744073709551621",
                           "340282366920938463463374607431768211461"}) {  // 2^63, 2^64, 2^128 + 5
    SCOPED_TRACE(seed);
    const Result r = Run({"--seed", seed, "--no-save"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, five.out);
  }
  // A neighbouring seed must differ, or the equalities above would prove nothing.
  EXPECT_NE(Run({"--seed", "6", "--no-save"}).out, five.out);
}

TEST_F(CliTest, BuiltInScenarioEqualsItsSourceLoadedAtRunTime) {
  for (const char* seed : {"0", "1", "777", "1700000000"}) {
    SCOPED_TRACE(seed);
    // --raw compares the bytes as generated; --stats x.dat keeps the loaded run from naming a file
    // beside the source, and --no-save writes none.
    const Result builtIn = Run({"--seed", seed, "--count", "4", "--no-save", "--raw"});
    const Result loaded = Run({"--scenario", VELLMORAS_SCENARIO_SOURCE, "--stats", "x.dat",
                               "--seed", seed, "--count", "4", "--no-save", "--raw"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(builtIn.out, loaded.out);
  }
}
