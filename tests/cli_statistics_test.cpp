// The statistics file as vellmoras-cli uses it: where it is saved, what trouble it
// reports, what is counted, and runs that share it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tests/cli_fixture.h"

TEST_F(CliStoryTest, StatisticsAreSavedOnceAtTheEndBesideTheScenario) {
  const Result r = Run({"--scenario", "s.scn", "--count", "3", "--seed", "9"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Files(), (std::vector<std::string>{"s.scn", "s.scn.dat", "s.scn.dat.lock"}));
  const std::string stats = ReadFile(dir_ / "s.scn.dat");
  EXPECT_EQ(Count(stats, "\n"), 10u);                       // scenes minus one
  EXPECT_EQ(Count(stats, "           1\n"), 10u) << stats;  // one save
  const std::string before = stats;
  EXPECT_EQ(Run({"--scenario", "s.scn", "--no-save"}).status, 0);
  EXPECT_EQ(ReadFile(dir_ / "s.scn.dat"), before);
  EXPECT_EQ(Run({"--scenario", "s.scn", "--stats", "other.dat"}).status, 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"other.dat", "other.dat.lock", "s.scn", "s.scn.dat",
                                               "s.scn.dat.lock"}));
}

// What befell the statistics file is told on standard error, one line naming the
// path; the stories are still told. A file left alone by its kind or permissions is
// no failure; a save that could not write fails the run (status 1).
TEST_F(CliStoryTest, StatisticsTroubleIsOneLineOnStandardError) {
  WriteFile(dir_ / "notes.txt", "My notes\n");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  ASSERT_EQ(Run({"--scenario", "s.scn", "--stats", "ro.dat"}).status, 0);
  fs::permissions(dir_ / "ro.dat", fs::perms::owner_read | fs::perms::group_read);
  const std::string ro = ReadFile(dir_ / "ro.dat");
  struct Case {
    const char* stats;
    std::string err;
    int status;
  } cases[] = {
      {"notes.txt",
       "\"notes.txt\": not a statistics file of this scenario; its bytes are kept as "
       "\"notes.txt.bad\"",
       0},
      {"folder",
       "\"folder\": not a regular file; the visit statistics are neither read from it nor saved",
       0},
      {"fifo",
       "\"fifo\": not a regular file; the visit statistics are neither read from it nor saved", 0},
      {"ro.dat", "\"ro.dat\": the file is read-only; the visit statistics were not saved", 0},
      {"missing/x.dat",
       "\"missing/x.dat\": the visit statistics could not be saved (No such file or directory)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stats);
    const Result r = Run({"--scenario", "s.scn", "--stats", c.stats});
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find("eight"), std::string::npos);
    EXPECT_EQ(r.err, "vellmoras-cli: " + c.err + "\n");
  }
  EXPECT_EQ(ReadFile(dir_ / "notes.txt.bad"), "My notes\n");
  EXPECT_EQ(Count(ReadFile(dir_ / "notes.txt"), "           1\n"), 10u);
  EXPECT_EQ(ReadFile(dir_ / "ro.dat"), ro);
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"fifo", "folder", "notes.txt", "notes.txt.bad",
                                      "notes.txt.lock", "ro.dat", "ro.dat.lock", "s.scn"}));
}

// Stories that never reached standard output were never read: nothing is counted.
TEST_F(CliStoryTest, StoriesThatCannotBeWrittenAreNotCounted) {
  const Result r = Run({"--scenario", "s.scn"}, "", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vellmoras-cli: cannot write to standard output\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"s.scn"});
}

// Rounds of programs started together on one statistics file: every story and every
// save is counted.
TEST_F(CliStoryTest, ParallelRunsShareTheStatisticsFile) {
  constexpr int kRounds = 5;
  constexpr int kProcesses = 8;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> runs;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::execl(VELLMORAS_CLI_PATH, "vellmoras-cli", "--scenario", "s.scn", nullptr);
        ::_exit(127);
      }
      runs.push_back(pid);
    }
    for (const pid_t pid : runs) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  const std::string stats = ReadFile(dir_ / "s.scn.dat");
  char first[32];
  std::snprintf(first, sizeof first, "%12d%12d\n", kRounds * kProcesses, kRounds * kProcesses);
  EXPECT_EQ(stats.substr(0, 25), first);
  char saves[16];
  std::snprintf(saves, sizeof saves, "%12d\n", kRounds * kProcesses);
  EXPECT_EQ(Count(stats, saves), 10u) << stats;
  EXPECT_EQ(Files(), (std::vector<std::string>{"s.scn", "s.scn.dat", "s.scn.dat.lock"}));
}
