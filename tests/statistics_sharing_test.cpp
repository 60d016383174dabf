// Processes that share one statistics file: a save merges what the file holds
// now, parallel saves lose nothing, and a lock held too long does not cost the save.
#include "tests/statistics_fixture.h"

// Another process saved between this one's start and its save: the save writes the
// file's visits plus what this process added, and the file's saveCount plus one. A
// later save of the same process adds only what came after the first.
TEST_F(StatisticsTest, SaveAddsWhatThisProcessCountedToWhatTheFileHoldsNow) {
  WriteFile(path, Records(kRecords));  // visits 10 * scene, saveCount 2
  StartEngine(7);
  sceneState.visits[0] += 3;
  sceneState.visits[1] -= 1;
  std::string other;
  for (int32_t scene = 1; scene <= kRecords; ++scene) other += Record(100L * scene, 5);
  WriteFile(path, other);

  SaveStatistics();
  std::string saved = ReadFile(path);
  EXPECT_EQ(saved.substr(0, 25), Record(103, 6));
  EXPECT_EQ(saved.substr(25, 25), Record(199, 6));
  EXPECT_EQ(saved.substr(2 * 25, 25), Record(300, 6));
  EXPECT_EQ(sceneState.visits[0], 103);  // the merged history steers the next stories
  EXPECT_EQ(sceneState.saveCount[2], 6);

  sceneState.visits[0] += 1;
  SaveStatistics();
  EXPECT_EQ(ReadFile(path).substr(0, 50), Record(104, 7) + Record(199, 7));
  EXPECT_TRUE(Notes().empty());
}

// Rounds of processes that start together, each counting one story (scene 1) and
// one visit of a scene of its own, and saving at once: no visit and no save is lost
// whatever the interleaving.
TEST_F(StatisticsTest, ParallelProcessesLoseNoVisitAndNoSave) {
  constexpr int kRounds = 10;
  constexpr int kProcesses = 8;
  for (int round = 0; round < kRounds; ++round) {
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(go[1]);
        char byte = 0;
        [[maybe_unused]] const ssize_t started = ::read(go[0], &byte, 1);  // all at once
        StartEngine(round);
        sceneState.visits[0] += 1;
        sceneState.visits[1 + p] += 1;
        SaveStatistics();
        ::_exit(TakeStatisticsNotes().empty() && sceneState.saveCount[0] > 0 ? 0 : 1);
      }
      children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);  // the children's read returns: they start together
    for (const pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
  }
  StartEngine(8);
  ASSERT_TRUE(LoadStatistics(path.c_str()));
  EXPECT_EQ(sceneState.visits[0], kRounds * kProcesses);
  for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(sceneState.visits[1 + p], kRounds);
  for (int32_t i = 0; i < kRecords; ++i) ASSERT_EQ(sceneState.saveCount[i], kRounds * kProcesses);
  EXPECT_TRUE(OtherFiles().empty());
  std::printf("%d rounds of %d processes: scene 1 kept %d of %d visits, saveCount %d\n", kRounds,
              kProcesses, sceneState.visits[0], kRounds * kProcesses, sceneState.saveCount[0]);
}

// A lock that another process holds past the wait does not cost the visits: they go
// to a journal beside the file, and nothing is written over the file.
TEST_F(StatisticsTest, LockHeldTooLongSendsTheVisitsToAJournal) {
  engineSettings.statisticsLockWait = std::chrono::milliseconds(50);
  WriteFile(path, Records(kRecords));
  const int held = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a lock of its own open file: it conflicts
  StartEngine(15);
  sceneState.visits[0] += 3;
  SaveStatistics();
  ::close(held);
  EXPECT_EQ(ReadFile(path), Records(kRecords));
  const std::vector<std::string> notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind(Shown(path) + ": cannot lock " + Shown(path + ".lock") +
                               " (another process held it too long); this run's visits "
                               "were kept in \"" +
                               path + ".vellmoras-journal-",
                           0),
            0u)
      << notes[0];
}
