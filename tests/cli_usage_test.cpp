// The command line itself: usage errors, --help and --version, files that cannot
// be read, scenarios that are refused.
#include "tests/cli_fixture.h"

// Each usage error is one line that says what was wrong, then the usage line and
// where to read more; nothing runs and nothing is written.
TEST_F(CliTest, UsageErrorsExitTwoWithTheirMessageAndAUsageLine) {
  // start.txt exists so the cases that name it as FILE fail on the option combination rather than
  // on a missing file; the check after the loop relies on it being the only file.
  WriteFile(dir_ / "start.txt", "vellmora_novels\r\n");
  // Each case pairs an argument list with the message expected between the "vellmoras-cli: "
  // prefix and the usage line.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--count", "0"}, "--count needs a whole number from 1, not \"0\""},
      {{"--count", "-1"}, "--count needs a whole number from 1, not \"-1\""},
      {{"--count", "x"}, "--count needs a whole number from 1, not \"x\""},
      {{"--count"}, "--count needs a value"},
      {{"-n", "2x"}, "-n needs a whole number from 1, not \"2x\""},
      {{"--count", "99999999999"}, "--count needs a whole number from 1, not \"99999999999\""},
      {{"--seed", "-5"}, "--seed needs a whole number from 0, not \"-5\""},
      {{"--seed", "abc"}, "--seed needs a whole number from 0, not \"abc\""},
      {{"--seed"}, "--seed needs a value"},
      {{"--raw=yes"}, "--raw takes no value"},
      {{"--stats"}, "--stats needs a value"},
      {{"--scenario"}, "--scenario needs a value"},
      {{"start.txt", "--start", "x"},
       "FILE and --start both name the start scene; give one of them"},
      {{"a.txt", "b.txt"}, "more than one FILE (\"a.txt\" and \"b.txt\")"},
      {{"--check", "start.txt"}, "FILE does not go with --check"},
      {{"--start", "\xFF"},
       "--start: \"\\xff\" is not UTF-8 or has a character without a code page 932 form"},
      {{"--start", "\xF0\x9F\x98\x80"},
       "--start: \"\xF0\x9F\x98\x80\" is not UTF-8 or has a character without a code page 932 "
       "form"},
      {{"--lint", "--seen"}, "--seen does not go with --lint"},
      {{"--check", "--lint"}, "--lint does not go with --check"},
      {{"--lint", "start.txt"}, "FILE does not go with --lint"},
      {{"--lint", "--count", "3"}, "--count does not go with --lint"},
      {{"--lint", "--stats", "x.dat"}, "--stats does not go with --lint"},
      {{"--lint", "--stories", "0"}, "--stories needs a whole number from 1, not \"0\""},
      {{"--lint", "--stories", "x"}, "--stories needs a whole number from 1, not \"x\""},
      {{"--stories", "5"}, "--stories goes only with --lint"},
      {{"--seen", "--seed", "1"}, "--seed does not go with --seen"},
      {{"--seen", "--no-save"}, "--no-save does not go with --seen"},
      {{"--check", "--raw"}, "--raw does not go with --check"},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Joins the arguments with trailing spaces so a failing expectation shows which case it came
    // from.
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Result r = Run(c.args);
    // Usage errors exit with status 2, apart from status 1 for a file that cannot be read.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The whole of stderr is compared: the prefixed message, the usage line and the hint about
    // --help, each ending in a newline.
    EXPECT_EQ(r.err, "vellmoras-cli: " + c.message +
                         "\nusage: vellmoras-cli [OPTIONS] [FILE]\n"
                         "Try 'vellmoras-cli --help' for more.\n");
  }
  // Checked once, after every case has run, so any case that wrote a statistics file would show up
  // here.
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
    // At least two occurrences per option: one where it is described and one in an example
    // command.
    EXPECT_GE(Count(help.out, option), 2u);  // described, and used in an example
  }
  // The short form -h must print exactly the same text as --help.
  EXPECT_EQ(Run({"-h"}).out, help.out);
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind at position 0 is a prefix test: the version line starts with the program name and a
  // space, and the version itself is not pinned.
  EXPECT_EQ(version.out.rfind("vellmoras-cli ", 0), 0u);
}

TEST_F(CliTest, AFileThatCannotBeReadExitsOne) {
  const Result r = Run({"missing.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos);
  // The failed run leaves the directory with no files in it.
  EXPECT_TRUE(Files().empty());
  const Result s = Run({"--scenario", "missing.scn"});
  EXPECT_EQ(s.status, 1);
  // A missing scenario file gets an exact message, file name first, then the system's error text.
  EXPECT_EQ(s.err, "vellmoras-cli: missing.scn: No such file or directory\n");
  EXPECT_TRUE(Files().empty());
}

// A scenario file past the size limit is refused without being read whole; a
// start-name file is read only as far as its name, whatever its size.
TEST_F(CliTest, ReadsAreBounded) {
  const fs::path huge = dir_ / "huge.scn";
  WriteFile(huge, "@scene 1 a\n");
  // The size becomes 64 << 20 = 67,108,864 bytes plus 1 = 67,108,865, one byte over the limit.
  // resize_file fills the extended part with zeros.
  fs::resize_file(huge, (size_t{64} << 20) + 1);
  const Result big = Run({"--scenario", "huge.scn"});
  EXPECT_EQ(big.status, 1);
  EXPECT_EQ(big.err,
            "vellmoras-cli: huge.scn: larger than 64 MiB; a scenario file is at most "
            "that size\n");
  // /dev/zero never ends: read whole, it would exhaust memory. Its name is empty.
  const Result zero = Run({"/dev/zero", "--no-save", "--seed", "1"});
  EXPECT_EQ(zero.status, 0);
  EXPECT_EQ(zero.err, "");
  // An empty start name gives the same output as naming no FILE at all with the same seed.
  EXPECT_EQ(zero.out, Run({"--no-save", "--seed", "1"}).out);
  // A pipe gives its first line as a file does.
  const Result piped = Run({"/dev/stdin", "--no-save", "--seed", "1"}, "soup\r\nmore");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, "");  // the soup choice prints nothing
}

TEST_F(CliTest, AnInvalidScenarioExitsOneNamingFileAndLine) {
  std::string block;  // 1 MB of bytes of every value, repeated to 50 MB
  // The top byte of i times the constant gives varied byte values. The loop makes 1 << 20 =
  // 1,048,576 bytes.
  for (uint32_t i = 0; i < 1u << 20; ++i) block += static_cast<char>((i * 2654435761u) >> 24);
  std::string junk;
  // 50 copies give 52,428,800 bytes, under the 64 MiB limit, so the file is parsed and rejected
  // for its content rather than its size.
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir_ / c.file, c.text);
    const Result r = Run({"--scenario", c.file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Only the start of stderr is compared, since later errors differ. The first 200 bytes are
    // printed on failure.
    EXPECT_EQ(r.err.rfind(c.firstError, 0), 0u) << r.err.substr(0, 200);
    // A rejected scenario must not leave a statistics file named after it.
    EXPECT_FALSE(fs::exists(dir_ / (std::string(c.file) + ".dat")));
    // Each case file is removed so that the final Files() check sees an empty directory.
    fs::remove(dir_ / c.file);
  }
  WriteFile(dir_ / "bad.scn", "@scene 2 b\n");
  const Result check = Run({"--check", "--scenario", "bad.scn"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "");
  // --check reports the same kind of located error, here a file whose first scene is numbered 2.
  EXPECT_EQ(check.err.rfind("bad.scn:1: scene number \"2\" out of sequence", 0), 0u) << check.err;
  fs::remove(dir_ / "bad.scn");
  EXPECT_TRUE(Files().empty());
}
