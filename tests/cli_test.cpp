// Black-box tests of vellmoras-cli: the built program is run as a user runs it,
// and its standard output bytes, standard error and exit status are checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// status is -1 when the program did not exit normally, so a death by signal never matches an
// expected 0, 1 or 2; out and err hold the exact bytes.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Single-quotes an argument for the shell; each embedded quote closes the string, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'. Other bytes, such as 0xFF or a newline, pass
// through unchanged.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Reads the whole file in binary; a file that does not exist gives an empty string, which tests
// use as "nothing was written".
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next line runs the program.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Searching again from p + 1 counts overlapping matches: "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// Every test runs the program in a fresh working folder of its own.
class CliTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so concurrent test processes and
  // different tests never share a folder; remove_all first clears one left by an earlier run that
  // was killed.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vellmoras-cli-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program; a non-empty input reaches its standard input through a pipe,
  // and its standard output goes to output (a path from the working folder).
  Result Run(const std::vector<std::string>& args, const std::string& input = "",
             const std::string& output = "out.bin") const {
    // Every run starts in dir_, so relative paths such as s.scn, and any statistics file the
    // program puts beside them, land in the test's folder.
    std::string command = "cd " + Quote(dir_.string()) + " && ";
    if (!input.empty()) {
      WriteFile(dir_ / "in.bin", input);
      // Only non-empty input is piped; with empty input the program inherits the test process's
      // own standard input.
      command += "cat in.bin | ";
    }
    command += Quote(VELLMORAS_CLI_PATH);
    for (const std::string& a : args) command += " " + Quote(a);
    // When output is a device such as /dev/full, out.bin is never created and r.out reads as
    // empty.
    command += " >" + Quote(output) + " 2>err.txt";
    Result r;
    // std::system returns a wait status; the shell's exit status is that of its last command, the
    // program, since cat comes first in the pipeline.
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(dir_ / "out.bin");
    r.err = ReadFile(dir_ / "err.txt");
    // The capture files are removed after every run, so Files() afterwards lists only what the
    // program itself left.
    fs::remove(dir_ / "out.bin");
    fs::remove(dir_ / "err.txt");
    fs::remove(dir_ / "in.bin");
    return r;
  }

  // The files the program left in its working folder.
  std::vector<std::string> Files() const {
    // Sorted, so comparisons with a literal list do not depend on the order the directory gives.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Set by SetUp before each test and removed by TearDown; every helper builds its paths from it.
  fs::path dir_;
};

}  // namespace

// start.txt exists so that cases giving a file name fail for their usage, not because the file is
// missing.
TEST_F(CliTest, UsageErrorsExitTwoWithAUsageLine) {
  WriteFile(dir_ / "start.txt", "vellmora_novels\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-x"},
      {"--count", "0"},
      {"--count", "-1"},
      {"--count", "x"},
      {"--count"},
      {"-n", "2x"},
      {"--count", "99999999999"},
      {"--seed", "-5"},
      {"--seed", "abc"},
      {"--seed"},
      {"--raw=yes"},
      {"--stats"},
      {"--scenario"},
      {"start.txt", "--start", "x"},
      {"a.txt", "b.txt"},
      {"--check", "start.txt"},
      {"--start", "\xFF"},
      {"--start", "\xF0\x9F\x98\x80"},
      {"--lint", "--seen"},
      {"--check", "--lint"},
      {"--lint", "start.txt"},
      {"--lint", "--count", "3"},
      {"--lint", "--stats", "x.dat"},
      {"--lint", "--stories", "0"},
      {"--lint", "--stories", "x"},
      {"--stories", "5"},
      {"--seen", "--seed", "1"},
      {"--seen", "--no-save"},
      {"--check", "--raw"},
  };
  // Every case must exit 2 with nothing on standard output and the usage line somewhere in
  // standard error.
  for (const std::vector<std::string>& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: vellmoras-cli [OPTIONS] [FILE]"), std::string::npos) << r.err;
  }
  // A refused command line creates no statistics or lock file.
  EXPECT_EQ(Files(), std::vector<std::string>{"start.txt"});  // no statistics written
}

TEST_F(CliTest, HelpShowsEveryOptionWithAnExampleAndVersionExitZero) {
  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option :
       {"--start", "--count", "--raw", "--seed", "--stats", "--no-save", "--scenario", "--check",
        "--lint", "--stories", "--seen", "--help", "--version"}) {
    SCOPED_TRACE(option);
    // Each option must appear at least twice in the help text.
    EXPECT_GE(Count(help.out, option), 2u);  // described, and used in an example
  }
  // -h is the short form and must print byte for byte the same help.
  EXPECT_EQ(Run({"-h"}).out, help.out);
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vellmoras-cli ", 0), 0u);
}

// A missing FILE stops the run with status 1 before any story is told, so no statistics file
// appears.
TEST_F(CliTest, AFileThatCannotBeReadExitsOne) {
  const Result r = Run({"missing.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos);
  EXPECT_TRUE(Files().empty());
  // The message is the program name, the path and the system's error text.
  const Result s = Run({"--scenario", "missing.scn"});
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "vellmoras-cli: missing.scn: No such file or directory\n");
  EXPECT_TRUE(Files().empty());
}

// A scenario file past the size limit is refused without being read whole; a
// start-name file is read only as far as its name, whatever its size.
TEST_F(CliTest, ReadsAreBounded) {
  // One valid scene line, then the file is extended with zero bytes to 64 MiB + 1 byte, one past
  // the limit, so the refusal can only come from the size.
  const fs::path huge = dir_ / "huge.scn";
  WriteFile(huge, "@scene 1 a\n");
  fs::resize_file(huge, (size_t{64} << 20) + 1);
  const Result big = Run({"--scenario", "huge.scn"});
  EXPECT_EQ(big.status, 1);
  EXPECT_EQ(big.err,
            "vellmoras-cli: huge.scn: larger than 64 MiB; a scenario file is at most "
            "that size\n");
  // /dev/zero never ends: read whole, it would exhaust memory. Its name is empty.
  const Result zero = Run({"/dev/zero", "--no-save", "--seed", "1"});
  // /dev/zero has no line end, yet the run ends with status 0 and the same story as no start name,
  // so reading stops early.
  EXPECT_EQ(zero.status, 0);
  EXPECT_EQ(zero.err, "");
  EXPECT_EQ(zero.out, Run({"--no-save", "--seed", "1"}).out);
  // A pipe gives its first line as a file does.
  const Result piped = Run({"/dev/stdin", "--no-save", "--seed", "1"}, "soup\r\nmore");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, "");  // the soup choice prints nothing
}

TEST_F(CliTest, AnInvalidScenarioExitsOneNamingFileAndLine) {
  std::string block;  // 1 MB of bytes of every value, repeated to 50 MB
  for (uint32_t i = 0; i < 1u << 20; ++i) block += static_cast<char>((i * 2654435761u) >> 24);
  std::string junk;
  for (int i = 0; i < 50; ++i) junk += block;
  struct Case {
    const char* file;
    std::string text;
    const char* firstError;
  } cases[] = {
      {"empty.scn", "", "empty.scn:1: scene 1, 6, 7 missing"},
      {"target.scn",
       "@scene 1 a\n@branch 99999\n@scene 2 b\n@scene 3 c\n@scene 4 d\n@scene 5 e\n"
       "@scene 6 f\n@scene 7 g\n",
       "target.scn:2: branch target 99999 names no scene; the file has scenes 1 to 7\n"},
      {"junk.scn", junk, "junk.scn:1: "},
      {"long.scn", "@scene 1 a\n" + std::string(5000, 'x') + "\n", "long.scn:2: scenario line of"},
  };
  // Each file must exit 1, print no story, begin standard error with file:line, and leave no .dat
  // beside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir_ / c.file, c.text);
    const Result r = Run({"--scenario", c.file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(c.firstError, 0), 0u) << r.err.substr(0, 200);
    EXPECT_FALSE(fs::exists(dir_ / (std::string(c.file) + ".dat")));
    fs::remove(dir_ / c.file);
  }
  WriteFile(dir_ / "bad.scn", "@scene 2 b\n");
  const Result check = Run({"--check", "--scenario", "bad.scn"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err.rfind("bad.scn:1: scene number \"2\" out of sequence", 0), 0u) << check.err;
  fs::remove(dir_ / "bad.scn");
  EXPECT_TRUE(Files().empty());
}

// --check on the built-in scenario prints its figures and status 0, and tells no story.
TEST_F(CliTest, CheckPrintsTheFiguresAndGeneratesNothing) {
  const Result builtIn = Run({"--check"});
  EXPECT_EQ(builtIn.status, 0);
  EXPECT_NE(builtIn.out.find("Scenario: built-in (valid)\n"), std::string::npos);
  EXPECT_NE(builtIn.out.find("\nScenes "), std::string::npos);
  EXPECT_NE(builtIn.out.find("\nVariable names "), std::string::npos);
  WriteFile(dir_ / "small.scn",
            "@scene 1 a\n@scene 2 b\n@scene 3 c\n@scene 4 d\n@scene 5 e\n@scene 6 f\n"
            "@scene 7 g\nHello.\n");
  const Result file = Run({"--check", "--scenario", "small.scn"});
  EXPECT_EQ(file.status, 0);
  // The figure is right-aligned in a fixed-width column, so the exact padding is part of the
  // check.
  EXPECT_NE(file.out.find("Scenes                                      7\n"), std::string::npos)
      << file.out;
  // --check writes no statistics file or lock.
  EXPECT_EQ(Files(), std::vector<std::string>{"small.scn"});
}

namespace {

// A scenario of the tests' own: scene 1 leads to "plain"; "ninth", a scene with a
// name of 255 bytes and one with a Japanese name print their own words.
std::string TestScenario() {
  // Scene 1 branches to 8 ("eight") and scene 6 to 7; scene 9 prints "nine", scene 10, named by
  // 255 'n' bytes, prints "long", and scene 11 prints the Japanese line.
  return "@scene 1 first\n@branch 8\n@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n@scene 5 s5\n"
         "@scene 6 finished\n@branch 7\n@scene 7 end\n"
         "@scene 8 plain\neight\n"
         "@scene 9 ninth\nnine\n"
         "@scene 10 " +
         std::string(255, 'n') +
         "\nlong\n"
         "@scene 11 \xE5\xA7\x8B\xE3\x82\x81\n"                          // 始め
         "japanese \xE3\x80\x8C\xE3\x82\xBD\xE3\x83\xA9\xE3\x80\x8D\n";  // 「ソラ」
}

}  // namespace

// Each test gets s.scn written into its fresh folder before the body runs.
class CliStoryTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile(dir_ / "s.scn", TestScenario());
  }
  // A run on the test scenario that reads and writes no statistics.
  Result Story(std::vector<std::string> args) const {
    // Appended after the caller's arguments; --no-save with --stats none.dat keeps the runs from
    // reading or writing s.scn.dat.
    args.insert(args.end(), {"--scenario", "s.scn", "--no-save", "--stats", "none.dat"});
    return Run(args);
  }
};

// Here a name runs to the first carriage return: with only LF line ends the whole text, shown with
// its newline escaped and cut with "...", names no scene, the story starts at scene 1 and the
// message adds the reason.
TEST_F(CliStoryTest, FirstLineOfFileNamesTheStartSceneAsTheDesktopTakesIt) {
  const std::string unknown = "vellmoras-cli: no scene is named \"";
  const std::string atSceneOne = "\"; starting at scene 1";
  const std::string bareLineFeed =
      " (a name runs to the first carriage return, and the file's first line ends with a bare "
      "line feed: the whole text was taken)";
  struct Case {
    const char* what;
    std::string firstLine;
    const char* word;
    std::string err;  // what standard error says
  } cases[] = {
      {"CR LF", "ninth\r\nplain\r\n", "nine", ""},
      {"no line end", "ninth", "nine", ""},
      {"bare LF: the whole text names no scene", "ninth\nplain\n", "eight",
       unknown + "ninth\\n..." + atSceneOne + bareLineFeed + "\n"},
      {"an empty first line", "\r\nninth", "eight", ""},
      {"cut to 255 bytes", std::string(300, 'n') + "\r\n", "long", ""},
      {"254 bytes name no scene", std::string(254, 'n'), "eight",
       unknown + std::string(254, 'n') + atSceneOne + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_ / "start.txt", c.firstLine);
    const Result r = Story({"start.txt", "--seed", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.word), std::string::npos) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
  // -s is the short form of --start and takes the UTF-8 name directly.
  EXPECT_NE(Story({"--start", "ninth"}).out.find("nine"), std::string::npos);
  EXPECT_NE(Story({"-s", "\xE5\xA7\x8B\xE3\x82\x81"}).out.find("japanese"), std::string::npos);
  // A name of no scene: the story from scene 1, and one line that says so.
  const Result nowhere = Story({"--start", "nowhere", "--seed", "1"});
  EXPECT_EQ(nowhere.status, 0);
  EXPECT_EQ(nowhere.out, Story({"--seed", "1"}).out);
  EXPECT_EQ(nowhere.err, unknown + "nowhere" + atSceneOne + "\n");
  // --start is cut as a first line is: 300 bytes name the scene of 255.
  EXPECT_NE(Story({"--start", std::string(300, 'n')}).out.find("long"), std::string::npos);
  // 254 bytes fall one short of scene 10's name, so scene 1's story ("eight") follows.
  EXPECT_NE(Story({"--start", std::string(254, 'n')}).out.find("eight"), std::string::npos);
}

TEST_F(CliStoryTest, OutputIsUtf8WithLfUnlessRaw) {
  const Result text = Story({"--start", "\xE5\xA7\x8B\xE3\x82\x81"});
  const Result raw = Story({"--start", "\xE5\xA7\x8B\xE3\x82\x81", "--raw"});
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("japanese \xE3\x80\x8C\xE3\x82\xBD\xE3\x83\xA9\xE3\x80\x8D\n"),
            std::string::npos);
  // Text mode must hold no CR anywhere, not just on this line.
  EXPECT_EQ(text.out.find('\r'), std::string::npos);
  EXPECT_NE(raw.out.find("japanese \x81\x75\x83\x5C\x83\x89\x81\x76\r\n"), std::string::npos);
}

TEST_F(CliStoryTest, StoriesAreSeparatedByAFormFeedLine) {
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "text");
    std::vector<std::string> args = {"--count", "3"};
    if (raw) args.push_back("--raw");
    const Result r = Story(args);
    EXPECT_EQ(r.status, 0);
    const std::string separator = raw ? "\f\r\n" : "\f\n";
    // Three stories, so exactly two form feeds, each followed by the mode's line end.
    EXPECT_EQ(Count(r.out, "\f"), 2u);
    EXPECT_EQ(Count(r.out, separator), 2u);
    const std::string first = r.out.substr(0, r.out.find(separator));
    EXPECT_NE(first.find("eight"), std::string::npos);
    EXPECT_TRUE(first.ends_with(raw ? "\r\n" : "\n"));
    // Only raw output contains CR.
    EXPECT_EQ(raw, first.find('\r') != std::string::npos);
  }
}

TEST_F(CliStoryTest, StatisticsAreSavedOnceAtTheEndBesideTheScenario) {
  // No --stats, so the statistics file goes beside the scenario, s.scn.dat, with s.scn.dat.lock
  // next to it.
  const Result r = Run({"--scenario", "s.scn", "--count", "3", "--seed", "9"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Files(), (std::vector<std::string>{"s.scn", "s.scn.dat", "s.scn.dat.lock"}));
  const std::string stats = ReadFile(dir_ / "s.scn.dat");
  // Eleven scenes give ten lines.
  EXPECT_EQ(Count(stats, "\n"), 10u);                       // scenes minus one
  // Each line ends with a 12-wide field that is 1 after this one save, though three stories were
  // told.
  EXPECT_EQ(Count(stats, "           1\n"), 10u) << stats;  // one save
  const std::string before = stats;
  // --no-save leaves the existing file byte for byte as it was.
  EXPECT_EQ(Run({"--scenario", "s.scn", "--no-save"}).status, 0);
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat"), before);
  // --stats sends the statistics to other.dat, with its own lock, beside the earlier files.
  EXPECT_EQ(Run({"--scenario", "s.scn", "--stats", "other.dat"}).status, 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"other.dat", "other.dat.lock", "s.scn", "s.scn.dat",
                                               "s.scn.dat.lock"}));
}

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
  EXPECT_NE(Run({"--seed", "6", "--no-save"}).out, five.out);
}

TEST_F(CliTest, BuiltInScenarioEqualsItsSourceLoadedAtRunTime) {
  for (const char* seed : {"0", "1", "777", "1700000000"}) {
    SCOPED_TRACE(seed);
    const Result builtIn = Run({"--seed", seed, "--count", "4", "--no-save", "--raw"});
    const Result loaded = Run({"--scenario", VELLMORAS_SCENARIO_SOURCE, "--stats", "x.dat",
                               "--seed", seed, "--count", "4", "--no-save", "--raw"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(builtIn.out, loaded.out);
  }
}

namespace {

// Scenes 1 to 7 on lines 1 to 13 (1 passes through 2 to 5 to 8, 6 branches to 7),
// then "@scene 8 story" on line 14: a fixture's own lines begin on line 15.
std::string LintScenario(const std::string& rest) {
  return "@scene 1 start\n@branch 2\n@scene 2 s2\n@branch 3\n@scene 3 s3\n@branch 4\n"
         "@scene 4 s4\n@branch 5\n@scene 5 s5\n@branch 8\n"
         "@scene 6 finished\n@branch 7\n@scene 7 end\n@scene 8 story\n" +
         rest;
}

}  // namespace

class CliLintTest : public CliTest {
 protected:
  Result Lint(const std::string& scenario, std::vector<std::string> args = {}) const {
    WriteFile(dir_ / "f.scn", scenario);
    // The lint options come first and the caller's follow; seed 1 fixes which stories are read, so
    // findings repeat.
    args.insert(args.begin(), {"--lint", "--scenario", "f.scn", "--seed", "1"});
    return Run(args);
  }
};

// One small scenario per check, each showing its finding at its line.
TEST_F(CliLintTest, EachCheckReportsAtItsLine) {
  // The repeated-line finding quotes this line by its first 30 characters followed by "...".
  const std::string paragraph = "This line is long enough to count as a paragraph of prose.";
  // Each of the 1364 prints of d expands its deeply nested value, so the run spends its work
  // budget before the story ends.
  std::string printsOfD = "p";  // a deep group printed 1364 times on one line
  for (int i = 0; i < 1364; ++i) printsOfD += "[d]";
  struct Case {
    const char* check;
    std::string body;  // from line 15
    std::string finding;
  } cases[] = {
      {"unknown-name by name", "{nowhere}\ntext\n",
       "f.scn:15: warning: call of \"nowhere\" names no scene [unknown-name]"},
      {"unknown-name by number", "{&000099}\n",
       "f.scn:15: warning: call of \"000099\" names no scene; the scenario has 8 scenes "
       "[unknown-name]"},
      {"shadowed-name", "{twin}\n@scene 9 twin\none\n@scene 10 twin\ntwo\n",
       "f.scn:15: warning: call of \"twin\" always reaches scene 9 (line 16); scene 10 "
       "(line 18) of the same name never by it [shadowed-name]"},
      {"endless-call", "{000008}\nloop\n",
       "f.scn:15: warning: scene \"story\" calls itself without a condition: only the step "
       "limit ends the story [endless-call]"},
      {"unreachable", "@scene 9 lonely\nalone\n",
       "f.scn:15: note: scene 9 \"lonely\" is reached from scene 1 by no call or branch "
       "[unreachable]"},
      {"duplicate-name", "{000009}\n{000010}\n@scene 9 same\n@scene 10 same\n",
       "f.scn:18: note: scene 10 bears the name \"same\" of scene 9 (line 17); no call uses "
       "the name [duplicate-name]"},
      {"unset-variable", "[%count] of [hat]\n[hat=cap]\n",
       "f.scn:15: warning: variable \"count\" printed before anything set it (in 4 of 4 "
       "stories) [unset-variable]"},
      {"repeated-line", "{000009}\n{000009}\n@scene 9 paragraph\n" + paragraph + "\n",
       "f.scn:18: warning: the line \"This line is long enough to co...\" was printed a "
       "second time in a story (in 4 of 4 stories) [repeated-line]"},
      {"repeated-choice",
       "{&000010}\n{000009}\n{000009}\n@scene 9 pick\n@branch 10\n@branch 11\n"
       "@scene 10 ten\nten\n@scene 11 eleven\neleven\n",
       "f.scn:18: note: branch point \"pick\" took the branch to \"ten\" twice in a story (in "
       "4 of 4 stories) [repeated-choice]"},
      {"run-limit at the step limit", "{000008}\nloop\n",
       "f.scn:16: warning: the story ended at the step limit of 30000 lines or scene ends (in 4 "
       "of 4 stories) [run-limit]"},
      {"run-limit at the story's capacity", "", ""},  // filled in below
      {"run-limit at the work budget",
       "[d=" + std::string(9, '(') + std::string(980, 'v') + "(x|y)" + std::string(9, ')') + "]\n" +
           printsOfD + "\n{000008}\n",
       "f.scn:16: warning: the story ended when the run had spent its work budget of 250000000 "
       "bytes scanned (in 4 of 4 stories) [run-limit]"},
      {"engine-message, brackets", "(a\n",
       "f.scn:15: warning: the story holds the bracket message (in 4 of 4 stories) "
       "[engine-message]"},
      {"engine-message, not found", "{nowhere}\ntext\n",
       "f.scn:15: warning: the story holds the scene-not-found message (in 4 of 4 stories) "
       "[engine-message]"},
  };
  std::string wall;  // scene 8 calls scene 9 a hundred times: lines 15 to 114
  for (int i = 0; i < 100; ++i) wall += "{000009}\n";
  // cases[10] is the capacity placeholder; 100 prints of 4001 bytes are 400,100 bytes, above the
  // 327,670-byte capacity, so the story is cut.
  cases[10].body = wall + "@scene 9 wall\n" + std::string(4000, 'w') + "\n";
  cases[10].finding =
      "f.scn:116: warning: the story reached the story buffer's capacity of 327670 bytes and "
      "was cut (in 4 of 4 stories) [run-limit]";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    // --stories 4 makes every count read "in 4 of 4 stories".
    const Result r = Lint(LintScenario(c.body), {"--stories", "4"});
    EXPECT_NE(r.out.find(c.finding + "\n"), std::string::npos) << r.out << r.err;
    // A case whose expected finding is a warning expects status 1; one with a note expects 0.
    EXPECT_EQ(r.status, c.finding.find(": warning: ") != std::string::npos ? 1 : 0);
    // The summary line ends every report.
    EXPECT_TRUE(r.out.ends_with(" notes\n"));
  }
  // Lint writes no statistics file and no lock.
  EXPECT_EQ(Files(), std::vector<std::string>{"f.scn"});  // no statistics file
}

// Calls by name and by condition, variables set before their print, a choice
// made once, short lines and rules printed twice, a 39-character line of
// double-byte characters twice: nothing to report.
TEST_F(CliLintTest, ACleanScenarioHasNoFinding) {
  const std::string aLine39 = std::string(39, 'x');
  // Equal in characters to aLine39 but twice its bytes; neither is reported as a repeated line
  // while the 58-byte paragraph elsewhere is, so the length counts characters.
  std::string wide39;                                     // 39 characters, 78 bytes
  for (int i = 0; i < 39; ++i) wide39 += "\xE3\x81\x82";  // あ
  // count is set to 2 first, so the call guarded by count==0 is never taken and scene 8 never
  // calls itself.
  const Result r =
      Lint(LintScenario("[hat=cap][%count=2]\n"
                        "{<%count==0>000008}\n"
                        "{pick}\n"
                        "[%count] [hat]\n" +
                        aLine39 + "\n" + aLine39 + "\n" + wide39 + "\n" + wide39 + "\n" +
                        std::string(60, '-') + "\n" + std::string(60, '-') +
                        "\n"
                        "@scene 9 pick\n@branch 10\n@branch 11\n"
                        "@scene 10 ten\nten\n@scene 11 eleven\neleven\n"));
  // With nothing found, the summary is the whole output.
  EXPECT_EQ(r.out, "0 warnings, 0 notes\n") << r.out;
  EXPECT_EQ(r.status, 0);
}

// The same seed gives the same findings; no statistics file is read or written.
TEST_F(CliLintTest, SeedRepeatsTheFindingsAndNoStatisticsFileCounts) {
  // Scene 8 calls the two-way branch point three times, so some branch is taken twice in every
  // story and the finding never depends on the seed; [x] prints a variable nothing sets.
  const std::string scenario = LintScenario(
      "{000009}\n{000009}\n{000009}\n@scene 9 pick\n@branch 10\n@branch 11\n"
      "@scene 10 ten\n[x] ten\n@scene 11 eleven\neleven\n");
  const Result first = Lint(scenario, {"--stories", "50"});
  EXPECT_EQ(first.status, 1);
  EXPECT_NE(first.out.find("of 50 stories) [repeated-choice]"), std::string::npos) << first.out;
  // Ten lines, one per scene, with scene 10's first count at 1000.
  std::string history;  // a history in which scene 10 was seen 1000 times: read, it would change
  for (int scene = 1; scene <= 10; ++scene) history += scene == 10 ? "1000 0\n" : "0 0\n";
  WriteFile(dir_ / "f.scn.dat", history);
  WriteFile(dir_ / "vellmoras_e.dat", history);
  // The same history at f.scn.dat and vellmoras_e.dat changes nothing, so lint reads neither.
  EXPECT_EQ(Lint(scenario, {"--stories", "50"}).out, first.out);
  EXPECT_EQ(ReadFile(dir_ / "f.scn.dat"), history);
  // Neither file was written, and no lock file was made.
  EXPECT_EQ(Files(), (std::vector<std::string>{"f.scn", "f.scn.dat", "vellmoras_e.dat"}));
}

// The built-in scenario gives no warning; its notes (system scenes nothing names,
// names borne twice) are expected.
TEST_F(CliLintTest, BuiltInScenarioHasNoWarning) {
  for (const char* seed : {"1", "2", "3"}) {
    SCOPED_TRACE(seed);
    const Result r = Run({"--lint", "--seed", seed});
    EXPECT_EQ(r.out.find(": warning: "), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
    // Searching back from size - 2 skips the final newline and finds the start of the last line.
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_TRUE(last.starts_with("0 warnings, ")) << last;
  }
}

namespace {

// A branch point, scene 8, chooses between scene 9 and scene 10, the last scene,
// whose visits the statistics file does not keep.
const char kSeenScenario[] =
    "@scene 1 first\n@branch 8\n@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n@scene 5 s5\n"
    "@scene 6 finished\n@branch 7\n@scene 7 end\n"
    "@scene 8 choice\n@branch 9\n@branch 10\n"
    "@scene 9 left\nwent left\n@scene 10 right\nwent right\n";

}  // namespace

// Scene 1 reaches 8, 9 and 10, so four scenes count as reachable; scenes 2 to 7 do not.
TEST_F(CliTest, SeenShowsAFreshAGrownAndABadHistory) {
  WriteFile(dir_ / "s.scn", kSeenScenario);
  const std::vector<std::string> seen = {"--seen", "--scenario", "s.scn"};
  const Result fresh = Run(seen);
  EXPECT_EQ(fresh.status, 0);
  EXPECT_EQ(fresh.out,
            "Statistics file: s.scn.dat (none yet: no story told)\n"
            "\n"
            "choice\n"
            "  left               0  never seen\n"
            "  right              -  not recorded\n"
            "\n"
            "Stories told: 0\n"
            "Scenes seen: 0 of the 4 that scene 1 reaches\n");
  // --seen on a missing file creates neither it nor a lock.
  EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});

  // Three stories make the history that --seen then reads.
  ASSERT_EQ(Run({"--scenario", "s.scn", "--count", "3", "--seed", "1"}).status, 0);
  const std::string stats = ReadFile(dir_ / "s.scn.dat");
  const Result grown = Run(seen);
  EXPECT_EQ(grown.status, 0);
  // Once the file exists, its header line carries no note in parentheses.
  EXPECT_EQ(grown.out.substr(0, grown.out.find("choice")), "Statistics file: s.scn.dat\n\n");
  EXPECT_NE(grown.out.find("\nStories told: 3\nScenes seen: 4 of the 4 that scene 1 reaches\n"),
            std::string::npos)
      << grown.out;
  // --seen only reads the file.
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat"), stats);  // never written

  WriteFile(dir_ / "bad.dat", "not a statistics file\n");
  const Result bad = Run({"--seen", "--scenario", "s.scn", "--stats", "bad.dat"});
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(bad.out.substr(0, bad.out.find('\n')),
            "Statistics file: bad.dat (not this scenario's statistics: shown as an empty history)");
  EXPECT_NE(bad.out.find("left               0  never seen\n"), std::string::npos);
  // Unlike a story run, --seen leaves a foreign file in place, with no .bad copy.
  EXPECT_EQ(ReadFile(dir_ / "bad.dat"), "not a statistics file\n");
}

// What befell the statistics file is told on standard error, one line naming the
// path; the stories are still told and the run succeeds.
TEST_F(CliStoryTest, StatisticsTroubleIsOneLineOnStandardError) {
  WriteFile(dir_ / "notes.txt", "My notes\n");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  // A first run creates ro.dat; its write permission is removed only afterwards.
  ASSERT_EQ(Run({"--scenario", "s.scn", "--stats", "ro.dat"}).status, 0);
  fs::permissions(dir_ / "ro.dat", fs::perms::owner_read | fs::perms::group_read);
  const std::string ro = ReadFile(dir_ / "ro.dat");
  struct Case {
    const char* stats;
    std::string err;
  } cases[] = {
      {"notes.txt",
       "notes.txt: not a statistics file of this scenario; its bytes are kept as notes.txt.bad"},
      {"folder",
       "folder: not a regular file; the visit statistics are neither read from it nor saved"},
      {"fifo", "fifo: not a regular file; the visit statistics are neither read from it nor saved"},
      {"ro.dat", "ro.dat: the file is read-only; the visit statistics were not saved"},
      {"missing/x.dat",
       "missing/x.dat: the visit statistics could not be saved (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stats);
    const Result r = Run({"--scenario", "s.scn", "--stats", c.stats});
    // Every case still tells the story, which prints "eight" from scene 1.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("eight"), std::string::npos);
    EXPECT_EQ(r.err, "vellmoras-cli: " + c.err + "\n");
  }
  // The foreign bytes were moved to notes.txt.bad, and notes.txt now holds a new history of one
  // save.
  EXPECT_EQ(ReadFile(dir_ / "notes.txt.bad"), "My notes\n");
  EXPECT_EQ(Count(ReadFile(dir_ / "notes.txt"), "           1\n"), 10u);
  EXPECT_EQ(ReadFile(dir_ / "ro.dat"), ro);
  // Nothing was written into the folder.
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"fifo", "folder", "notes.txt", "notes.txt.bad",
                                      "notes.txt.lock", "ro.dat", "ro.dat.lock", "s.scn"}));
}

// Stories that never reached standard output were never read: nothing is counted.
TEST_F(CliStoryTest, StoriesThatCannotBeWrittenAreNotCounted) {
  // The program's standard output is /dev/full, so every write fails.
  const Result r = Run({"--scenario", "s.scn"}, "", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vellmoras-cli: cannot write to standard output\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});
}

// Rounds of programs started together on one statistics file: every story and every
// save is counted.
TEST_F(CliStoryTest, ParallelRunsShareTheStatisticsFile) {
  constexpr int kRounds = 5;
  // 5 rounds of 8 processes make 40 runs, each telling one story and saving once.
  constexpr int kProcesses = 8;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> runs;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // The stories go to /dev/null, not the test's own output.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        // The child runs the program directly, not through Run, so it must enter the test folder
        // itself; _exit skips the handlers and destructors the test process would otherwise run in
        // the child.
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::execl(VELLMORAS_CLI_PATH, "vellmoras-cli", "--scenario", "s.scn", nullptr);
        ::_exit(127);
      }
      runs.push_back(pid);
    }
    // All eight of a round are waited for before the next round starts.
    for (const pid_t pid : runs) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  const std::string stats = ReadFile(dir_ / "s.scn.dat");
  char first[32];
  std::snprintf(first, sizeof first, "%12d%12d\n", kRounds * kProcesses, kRounds * kProcesses);
  // The first 25 bytes are two 12-wide fields and a newline, each field holding 40.
  EXPECT_EQ(stats.substr(0, 25), first);
  char saves[16];
  // The save counter reads 40 on all ten lines, so no save was lost to another process.
  std::snprintf(saves, sizeof saves, "%12d\n", kRounds * kProcesses);
  EXPECT_EQ(Count(stats, saves), 10u) << stats;
  // All runs leave just the one file and its one lock.
  EXPECT_EQ(Files(), (std::vector<std::string>{"s.scn", "s.scn.dat", "s.scn.dat.lock"}));
}
