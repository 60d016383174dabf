// Fixture of the statistics file's tests: a table of 394 scenes installed, the file
// in a temporary folder of its own, and helpers that write records, read files back
// and run a save in a child process.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_start.h"
#include "engine/statistics.h"
#include "files/statistics_notes.h"
#include "tests/scene_fixture.h"

constexpr int32_t kScenes = 394;
constexpr int32_t kRecords = kScenes - 1;

inline std::string Record(long visits, long saveCount, const char* lineEnd = "\n") {
  char text[64];
  std::snprintf(text, sizeof text, "%12ld%12ld%s", visits, saveCount, lineEnd);
  return text;
}

// A path as the notes show it: in double quotes (the tests' paths hold no byte
// that needs an escape).
inline std::string Shown(const std::string& path) { return "\"" + path + "\""; }

// The copy that a "kept as" note names: the note's last text in quotes.
inline std::string KeptCopyOf(const std::string& note) {
  const size_t end = note.rfind('"');
  const size_t start = end == 0 || end == std::string::npos ? end : note.rfind('"', end - 1);
  if (start == std::string::npos) return {};
  return note.substr(start + 1, end - start - 1);
}

// Records for scenes 1..count with visits 10 * scene and saveCount 2.
inline std::string Records(int32_t count, const char* lineEnd = "\n") {
  std::string text;
  for (int32_t scene = 1; scene <= count; ++scene) text += Record(10L * scene, 2, lineEnd);
  return text;
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class StatisticsTest : public SceneTableTest {
 protected:
  void SetUp() override {
    SceneTableTest::SetUp();
    std::string pattern = testing::TempDir() + "vellmoras-statistics-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/vellmoras_e.dat";
    UseStatisticsFile(path);
    table.FillTo(kScenes);
    table.Install();
    TakeStatisticsNotes();  // none left from an earlier test
  }

  void TearDown() override {
    ::chmod(folder.c_str(), 0700);
    std::filesystem::remove_all(folder);
    SceneTableTest::TearDown();
  }

  // True when every stored counter is 0.
  static bool AllCountersZero() {
    for (int32_t i = 0; i < kMaxScenes; ++i) {
      if (sceneState.visits[i] != 0 || sceneState.saveCount[i] != 0) return false;
    }
    return true;
  }

  // Names in the folder other than the statistics file and its lock file (left-over
  // temporaries, copies), sorted.
  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path() != path && entry.path() != path + ".lock") {
        names.push_back(entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The notes since the last call, each as DescribeStatisticsNote says it.
  static std::vector<std::string> Notes() {
    std::vector<std::string> lines;
    for (const StatisticsNote& note : TakeStatisticsNotes()) {
      lines.push_back(DescribeStatisticsNote(note));
    }
    return lines;
  }

  std::string folder;
  std::string path;
};

// What a save in a child process did.
struct ChildSave {
  int exitCode = -1;   // 0: the counters stayed, 1: they rose (a save succeeded), else setup failed
  std::string output;  // everything the child wrote to stdout and stderr
  std::string notes;   // the save's notes, one DescribeStatisticsNote line each
};

// Forks, runs prepare (which returns false when it cannot set the child up) and
// SaveStatistics in the child, and collects its exit code and what the save wrote.
// The child then silences its output and lifts its file size limit, so that its
// notes and the program's own exit (coverage data among it) neither fail nor show up.
ChildSave SaveInChild(const std::function<bool()>& prepare);

// In a child running as the superuser, becomes "nobody", for whom permissions
// hold; anyone else keeps their identity.
bool DropPrivileges();
