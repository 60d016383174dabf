// Saves that cannot have the lock: their visits go to journals beside the file,
// which every load counts and the next save with the lock folds in, exactly.
#include "tests/statistics_fixture.h"

namespace {

// Journals beside the file.
size_t JournalCount(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".vellmoras-journal-") != std::string::npos) ++count;
  }
  return count;
}

}  // namespace

// Processes that cannot have the lock, because another holds it or because it can
// never be had (its name is a folder), each add visits of their own; none is lost,
// none is counted twice, and nothing was written over the file meanwhile.
TEST_F(StatisticsTest, JournalsKeepEveryVisitWithoutTheLock) {
  constexpr int kProcesses = 6;
  struct Case {
    const char* what;
    std::function<int()> blockLock;  // returns a descriptor to close, or -1
    std::function<void()> freeLock;
  } cases[] = {
      {"lock held by another process",
       [this] {
         const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
         return fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? fd : -1;
       },
       [] {}},
      {"lock that can never be had (a folder)",
       [this] { return ::mkdir((path + ".lock").c_str(), 0700) == 0 ? -2 : -1; },
       [this] { ::rmdir((path + ".lock").c_str()); }},
  };
  engineSettings.statisticsLockWait = std::chrono::milliseconds(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((path + ".lock").c_str());
    const std::string before = Records(kRecords);
    WriteFile(path, before);
    const int held = c.blockLock();
    ASSERT_NE(held, -1);
    for (int p = 0; p < kProcesses; ++p) {
      const ChildSave child = SaveInChild([p] {
        StartEngine(p);
        sceneState.visits[0] += 1;          // every process: one story
        sceneState.visits[1 + p] += p + 1;  // and visits of its own
        return true;
      });
      EXPECT_EQ(child.exitCode, 0);  // the file's counters stay: nothing was saved to it
      EXPECT_NE(
          child.notes.find("this run's visits were kept in \"" + path + ".vellmoras-journal-"),
          std::string::npos)
          << child.notes;
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(JournalCount(folder), size_t{kProcesses});
    // Every load counts the journals.
    StartEngine(1);
    EXPECT_EQ(lastStatisticsLoad.journals, kProcesses);
    EXPECT_EQ(sceneState.visits[0], 10 + kProcesses);
    for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(sceneState.visits[1 + p], 10 * (p + 2) + p + 1);
    EXPECT_EQ(sceneState.saveCount[0], 2);
    // A save that still cannot have the lock adds one more journal of its own visits.
    sceneState.visits[100] += 7;
    SaveStatistics();
    EXPECT_EQ(JournalCount(folder), size_t{kProcesses + 1});
    TakeStatisticsNotes();
    // Once the lock can be had, the next save folds every journal in and removes it.
    if (held >= 0) ::close(held);
    c.freeLock();
    StartEngine(2);
    EXPECT_EQ(sceneState.visits[100], 1010 + 7);
    SaveStatistics();
    EXPECT_EQ(JournalCount(folder), 0u);
    EXPECT_TRUE(Notes().empty());
    std::string expected = Record(10 + kProcesses, 3);
    for (int32_t scene = 2; scene <= kRecords; ++scene) {
      const int p = scene - 2;
      const long extra = p < kProcesses ? p + 1 : (scene == 101 ? 7 : 0);
      expected += Record(10L * scene + extra, 3);
    }
    EXPECT_EQ(ReadFile(path), expected);
    StartEngine(3);
    EXPECT_EQ(lastStatisticsLoad.journals, 0);
    EXPECT_EQ(sceneState.visits[0], 10 + kProcesses);
  }
}

// A journal is counted only when it is a journal of this scenario; anything else of
// a journal's name is left alone, neither counted nor removed.
TEST_F(StatisticsTest, OnlyJournalsOfThisScenarioAreCounted) {
  WriteFile(path, Records(kRecords));
  const std::string mark = path + ".vellmoras-journal-";
  struct Case {
    std::string name;
    std::string content;
    bool counted;
  } cases[] = {
      {mark + "aaaaaaaaaaaa", "vellmoras journal 1 393\n1 5\n7 2\n", true},
      {mark + "bbbbbbbbbbbb", "vellmoras journal 1 392\n1 5\n", false},  // another scenario's
      {mark + "cccccccccccc", "vellmoras journal 1 393\n1 -5\n", false},
      {mark + "dddddddddddd", "vellmoras journal 1 393\n394 5\n", false},
      {mark + "eeeeeeeeeeee", "vellmoras journal 1 393\n1 5", false},   // cut short
      {mark + "fffffffffff", "vellmoras journal 1 393\n1 5\n", false},  // not our name
      {mark + "gggggggggggg", "vellmoras journal 1 393\n1 2147483647\n", true},
  };
  for (const Case& c : cases) WriteFile(c.name, c.content);
  ASSERT_EQ(::symlink((mark + "aaaaaaaaaaaa").c_str(), (mark + "hhhhhhhhhhhh").c_str()), 0);
  StartEngine(4);
  EXPECT_EQ(lastStatisticsLoad.journals, 2);
  EXPECT_EQ(sceneState.visits[0], 2147483647);  // clamped, not wrapped
  EXPECT_EQ(sceneState.visits[6], 72);
  SaveStatistics();
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(c.name), !c.counted) << c.name;
  EXPECT_TRUE(std::filesystem::is_symlink(mark + "hhhhhhhhhhhh"));
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(2147483647, 3));
}
