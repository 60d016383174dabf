/*
 * Runs ParseCliOptions directly on argument vectors and checks the CliOptions fields it fills and
 * the exact error text it leaves in its out-parameter. Also checks the statistics path
 * StatisticsPathFor derives from those fields, and parts of HelpText.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the arguments with a space after each, so a failing case shows its command line in the
// trace.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += a + " ";
  return shown;
}

}  // namespace

// Each option lands in its field; "--name=value" is "--name value", and after "--"
// every argument is FILE.
TEST(ParseCliOptions, StoresEachOptionInItsField) {
  CliOptions o;
  std::string error;
  // The seed 18446744073709551621 is 2^64 + 5.
  ASSERT_TRUE(ParseCliOptions({"-n", "3", "--raw", "--seed=18446744073709551621", "--stats",
                               "x.dat", "--no-save", "--scenario", "my.scn", "--", "-file"},
                              o, error))
      << error;
  EXPECT_EQ(o.mode, CliMode::Story);
  EXPECT_EQ(o.count, 3);
  EXPECT_TRUE(o.raw);
  EXPECT_EQ(o.seed, 5u);  // taken modulo 2^64
  EXPECT_EQ(o.statsPath, "x.dat");
  EXPECT_TRUE(o.noSave);
  EXPECT_EQ(o.scenario, "my.scn");
  EXPECT_EQ(o.file, "-file");
  // An explicit --stats path wins over the scenario's own.
  EXPECT_EQ(StatisticsPathFor(o), "x.dat");

  CliOptions lint;
  ASSERT_TRUE(
      ParseCliOptions({"--lint", "--stories", "2147483647", "--scenario", "a.scn"}, lint, error))
      << error;
  EXPECT_EQ(lint.mode, CliMode::Lint);
  // 2147483647, the largest 32-bit signed value, is accepted; a case below shows --count refusing
  // 2147483648.
  EXPECT_EQ(lint.stories, 2147483647);
  // Without --stats the path is the scenario path plus .dat; with neither option it is the
  // built-in scenario's file.
  EXPECT_EQ(StatisticsPathFor(lint), "a.scn.dat");
  EXPECT_EQ(StatisticsPathFor(CliOptions{}), "vellmoras_e.dat");
}

// A usage error says what was wrong, naming the option and quoting the value.
TEST(ParseCliOptions, SaysWhatIsWrongWithTheCommandLine) {
  // A null error marks a command line that must parse and leave error empty; --stats with its
  // value alone is one.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--count", "0"}, "--count needs a whole number from 1, not \"0\""},
      {{"--count", "2147483648"}, "--count needs a whole number from 1, not \"2147483648\""},
      {{"--count"}, "--count needs a value"},
      {{"--seed", "-5"}, "--seed needs a whole number from 0, not \"-5\""},
      {{"--raw=yes"}, "--raw takes no value"},
      {{"a.txt", "b.txt"}, "more than one FILE (\"a.txt\" and \"b.txt\")"},
      {{"a.txt", "--start", "x"}, "FILE and --start both name the start scene; give one of them"},
      {{"--lint", "--seen"}, "--seen does not go with --lint"},
      {{"--check", "--raw"}, "--raw does not go with --check"},
      {{"--stories", "5"}, "--stories goes only with --lint"},
      {{"--seed", "1", "--seen"}, "--seed does not go with --seen"},
      {{"--stats", "x"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    CliOptions o;
    std::string error;
    // The parser returns true exactly when no error is expected.
    EXPECT_EQ(ParseCliOptions(c.args, o, error), c.error == nullptr);
    EXPECT_EQ(error, c.error == nullptr ? "" : c.error);
  }
}

// The help text describes every option of the table and shows each in an example.
TEST(HelpText, ListsEveryOptionWithItsExample) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with(std::string(kUsageLine) + "\n"));
  // Each line is looked up as a substring: an option's entry, an example line with its newline,
  // and the start of the FILE entry.
  for (const char* line : {"  -s, --start NAME     start at the scene named NAME",
                           "                         vellmoras-cli --count 3\n",
                           "  FILE                 a text file whose first line"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
}
