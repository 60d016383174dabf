// Standard streams that are closed, full, or gone, and a file size limit: every mode
// says when its output was lost and exits 1, and nothing ends by a signal.
#include <sys/stat.h>

#include "tests/cli_fixture.h"

TEST_F(CliStoryTest, EveryModeSaysWhenItsOutputIsLost) {
  struct Case {
    const char* shell;
    const char* err;
  } cases[] = {
      {"CLI --version > /dev/full", "(No space left on device)"},
      {"CLI --help > /dev/full", "(No space left on device)"},
      {"CLI --check --scenario s.scn > /dev/full", "(No space left on device)"},
      {"CLI --lint --scenario s.scn --stories 2 > /dev/full", "(No space left on device)"},
      {"CLI --seen --scenario s.scn > /dev/full", "(No space left on device)"},
      {"CLI --seen --scenario s.scn >&-", "(Bad file descriptor)"},
      {"CLI --help >&-", "(Bad file descriptor)"},
      {"CLI --scenario s.scn >&-", "(Bad file descriptor)"},
      {"CLI --scenario s.scn > /dev/full", "cannot write to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shell);
    const Result r = Shell(dir_, c.shell);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("vellmoras-cli: cannot write to standard output", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});  // no story counted
  }
}

// A reader that goes away (`| head`) and a file size limit are write errors with a
// message and exit status 1, not deaths by SIGPIPE or SIGXFSZ; the statistics are
// not counted for stories that never arrived.
TEST_F(CliStoryTest, BrokenPipeAndFileSizeLimitAreWriteErrors) {
  Result r = Shell(
      dir_, "CLI --scenario s.scn -n 20000 | head -c 10 > /dev/null; (exit ${PIPESTATUS[0]})");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vellmoras-cli: cannot write to standard output\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});
  r = Shell(dir_, "(ulimit -f 1; CLI --scenario s.scn -n 2000 > out.txt)");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vellmoras-cli: cannot write to standard output\n");
  fs::remove(dir_ / "out.txt");
  EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});
}

// With standard input and error closed, nothing the program opens takes their
// numbers: a message meant for standard error never lands in the lock file.
TEST_F(CliStoryTest, ClosedStandardStreamsTakeNoFileOfTheProgram) {
  WriteFile(dir_ / "s.scn.dat", "not statistics\n");  // the save writes a note
  const Result r = Shell(dir_, "CLI --scenario s.scn > out.txt <&- 2>&-");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat.lock"), "");
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat.bad"), "not statistics\n");
  EXPECT_FALSE(ReadFile(dir_ / "out.txt").empty());
  EXPECT_EQ(Shell(dir_, "CLI --scenario s.scn <&- >&- 2>&-").status, 1);
}

TEST_F(CliStoryTest, EmptyStatisticsPathIsAUsageError) {
  const Result r = Run({"--scenario", "s.scn", "--stats", ""});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("vellmoras-cli: --stats needs a file name, not \"\"\n", 0), 0u) << r.err;
  EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});
}

// --seen says what a path that gave no history is, and shows counts below 0 as such.
TEST_F(CliStoryTest, SeenSaysWhatTheFileIs) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo.dat").c_str(), 0666), 0);
  ASSERT_EQ(::mkdir((dir_ / "folder.dat").c_str(), 0777), 0);
  WriteFile(dir_ / "notes.dat", "my notes\n");
  struct Case {
    const char* stats;
    const char* says;
  } cases[] = {
      {"fifo.dat", "fifo.dat (a FIFO, not a statistics file: not read; shown as an empty history)"},
      {"folder.dat",
       "folder.dat (a folder, not a statistics file: not read; shown as an empty history)"},
      {"notes.dat", "notes.dat (not this scenario's statistics: shown as an empty history)"},
      {"none.dat", "none.dat (none yet: no story told)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stats);
    const Result r = Run({"--seen", "--scenario", "s.scn", "--stats", c.stats});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(std::string("Statistics file: ") + c.says + "\n", 0), 0u) << r.out;
  }
  std::string negative = "          -5           1\n";
  for (int i = 1; i < 10; ++i) negative += "           0           1\n";
  WriteFile(dir_ / "negative.dat", negative);
  const Result r = Run({"--seen", "--scenario", "s.scn", "--stats", "negative.dat"});
  EXPECT_NE(r.out.find("Stories told: -5 (below 0: the file was edited)\n"), std::string::npos)
      << r.out;
}
