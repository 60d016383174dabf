// The statistics file survives a kill at any moment of a save: a helper process
// (statistics_saver) saves in a loop and is killed after delays spread over many
// saves; the file left behind is always one whole file, the old one or a new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/engine_start.h"
#include "engine/scene_state.h"
#include "engine/statistics.h"
#include "fixtures/scene_table_builder.h"

namespace {

constexpr int32_t kScenes = 394;
constexpr int32_t kRecords = kScenes - 1;
// Kills, and the step between their delays after the saver is ready: 200 kills
// spread over 0 to 10 ms, many saves' worth.
constexpr int kKills = 200;
constexpr auto kDelayStep = std::chrono::microseconds(50);

// Round 0 of the saver: visits i and saveCount 0 for stored scene i.
void WriteRoundZero(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (int32_t i = 0; i < kRecords; ++i) {
    char record[32];
    std::snprintf(record, sizeof record, "%12ld%12ld\n", static_cast<long>(i), 0L);
    out << record;
  }
}

// Starts the saver on path and waits for it to be ready; returns its process id.
pid_t StartSaver(const std::string& path) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(ready[1], STDOUT_FILENO);
    const std::string scenes = std::to_string(kScenes);
    ::execl(VELLMORAS_STATISTICS_SAVER_PATH, "statistics_saver", path.c_str(), scenes.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  char line[6];
  const bool started = pid > 0 && ::read(ready[0], line, sizeof line) == sizeof line;
  ::close(ready[0]);
  if (!started && pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

// The saver's round of the loaded counters, or -1 when they belong to no round.
int32_t LoadedRound() {
  const int32_t round = sceneState.saveCount[0];
  for (int32_t i = 0; i < kRecords; ++i) {
    if (sceneState.saveCount[i] != round || sceneState.visits[i] != round * 1000 + i) return -1;
  }
  return round;
}

}  // namespace

TEST(StatisticsKillTest, KilledSaveLeavesTheOldFileOrTheNewOneWhole) {
  std::string pattern = testing::TempDir() + "vellmoras-kill-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  const std::string path = folder + "/vellmoras_e.dat";
  SceneTableBuilder table;  // the saver's table, so that the records counted are its
  table.FillTo(kScenes);
  table.Install();
  StartEngineWithoutStatistics(0);

  int oldFiles = 0;
  int newFiles = 0;
  int leftTemporaries = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    WriteRoundZero(path);
    const pid_t saver = StartSaver(path);
    ASSERT_GT(saver, 0) << "the saver did not start";
    std::this_thread::sleep_for(kDelayStep * kill);
    ::kill(saver, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself";

    ASSERT_TRUE(LoadStatistics(path.c_str())) << "torn or missing statistics file";
    const int32_t round = LoadedRound();
    ASSERT_GE(round, 0) << "the records belong to different saves";
    (round == 0 ? oldFiles : newFiles) += 1;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path() == path || entry.path() == path + ".lock") continue;
      ++leftTemporaries;  // a save killed before its rename
      std::filesystem::remove(entry.path());
    }
  }
  std::filesystem::remove_all(folder);
  // Both outcomes occur: the kills land before the first rename and after it. A
  // left temporary shows that kills also landed in the middle of a save.
  EXPECT_GT(oldFiles, 0);
  EXPECT_GT(newFiles, 0);
  EXPECT_GT(leftTemporaries, 0);
  RecordProperty("old_files", oldFiles);
  RecordProperty("new_files", newFiles);
  RecordProperty("left_temporaries", leftTemporaries);
  std::printf("kills %d: old file %d, new file %d, temporaries left %d\n", kKills, oldFiles,
              newFiles, leftTemporaries);
}
