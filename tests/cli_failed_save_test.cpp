// Files that vellmoras-cli could not write: a statistics save that failed fails the
// run with the reason, a tracefile that may not be written says what the path
// holds, and every path in these messages is quoted with its control bytes escaped.
#include <sys/stat.h>

#include "tests/cli_fixture.h"

namespace {

// The program under a file size limit of 0, its standard error passed on by a
// process without that limit (a limited one could not write it into err.txt).
constexpr char kUnderNoFileSize[] =
    "bash -c 'ulimit -f 0; exec \"$0\" --scenario s.scn --seed 3' CLI 2>&1 >/dev/null | cat >&2; "
    "(exit ${PIPESTATUS[0]})";

}  // namespace

// The save fails before it changes anything: the old file, whatever it held, stays
// as it was, with no temporary or copy beside it; the reason is told and the status
// is 1.
TEST_F(CliStoryTest, StatisticsSaveThatFailsFailsTheRun) {
  ASSERT_EQ(Run({"--scenario", "s.scn"}).status, 0);
  const std::string stored = ReadFile(dir_ / "s.scn.dat");
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"a statistics file", stored},
      {"a file that is no statistics file", "my notes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir_ / "s.scn.dat", c.content);
    const Result r = Shell(dir_, kUnderNoFileSize);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vellmoras-cli: \"s.scn.dat\": the visit statistics could not be saved (File too "
              "large)\n");
    EXPECT_EQ(ReadFile(dir_ / "s.scn.dat"), c.content);
    EXPECT_EQ(Files(), (std::vector<std::string>{"s.scn", "s.scn.dat", "s.scn.dat.lock"}));
  }
  // Without the limit the same save goes through.
  EXPECT_EQ(Shell(dir_, "CLI --scenario s.scn > /dev/null").status, 0);
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat.bad"), "my notes\n");
}

// The --stats path and the names of what the save made beside it reach the terminal
// only quoted: a control byte in them is an escape, never the byte itself.
TEST_F(CliStoryTest, StatisticsNotesQuoteTheirPaths) {
  const std::string folder = "a\x1b]0;x\a";
  fs::create_directory(dir_ / folder);
  WriteFile(dir_ / "line\nbreak", "my notes\n");
  struct Case {
    std::string stats;
    std::string err;
    int status;
  } cases[] = {
      {folder,
       "\"a\\e]0;x\\a\": not a regular file; the visit statistics are neither read from it nor "
       "saved",
       0},
      {"line\nbreak",
       "\"line\\nbreak\": not a statistics file of this scenario; its bytes are kept as "
       "\"line\\nbreak.bad\"",
       0},
      {"no\tfolder/s.dat",
       "\"no\\tfolder/s.dat\": the visit statistics could not be saved (No such file or "
       "directory)",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stats);
    const Result r = Run({"--scenario", "s.scn", "--stats", c.stats});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "vellmoras-cli: " + c.err + "\n");
  }
  EXPECT_EQ(ReadFile(dir_ / "line\nbreak.bad"), "my notes\n");
}

// A tracefile is written only where a file may be: the message says what the path
// holds instead, and it stays as it was.
TEST_F(CliStoryTest, TracefileThatMayNotBeWrittenSaysWhy) {
  ASSERT_EQ(::symlink("nowhere", (dir_ / "dangling").c_str()), 0);
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  WriteFile(dir_ / "kept.info", "kept\n");
  fs::permissions(dir_ / "kept.info", fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    const char* coverage;
    const char* reason;
  } cases[] = {
      {"dangling", "a symbolic link to nothing; no file is created through it"},
      {"folder", "not a regular file"},
      {"fifo", "not a regular file"},
      {"kept.info", "Permission denied"},
      {"no folder/c.info", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coverage);
    const Result r =
        Run({"--lint", "--scenario", "s.scn", "--stories", "2", "--coverage", c.coverage});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vellmoras-cli: \"" + std::string(c.coverage) +
                         "\": cannot write the coverage tracefile (" + c.reason + ")\n");
  }
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_EQ(ReadFile(dir_ / "kept.info"), "kept\n");
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"dangling", "fifo", "folder", "kept.info", "s.scn"}));
  // The same run into a new file succeeds.
  const Result r = Run({"--lint", "--scenario", "s.scn", "--stories", "2", "--coverage", "c.info"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "c.info").rfind("TN:", 0), 0u);
}
