#include "engine/statistics.h"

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
#include "engine/statistics_report.h"
#include "tests/scene_fixture.h"

namespace {

constexpr int32_t kScenes = 394;
constexpr int32_t kRecords = kScenes - 1;

std::string Record(long visits, long saveCount, const char* lineEnd = "\n") {
  char text[64];
  std::snprintf(text, sizeof text, "%12ld%12ld%s", visits, saveCount, lineEnd);
  return text;
}

// Records for scenes 1..count with visits 10 * scene and saveCount 2.
std::string Records(int32_t count, const char* lineEnd = "\n") {
  std::string text;
  for (int32_t scene = 1; scene <= count; ++scene) text += Record(10L * scene, 2, lineEnd);
  return text;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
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
    engineSettings.statisticsPath = path;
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

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Forks, runs prepare (which returns false when it cannot set the child up) and
// SaveStatistics in the child, and collects its exit code and what the save wrote.
// The child then silences its output and lifts its file size limit, so that its
// notes and the program's own exit (coverage data among it) neither fail nor show up.
ChildSave SaveInChild(const std::function<bool()>& prepare) {
  ChildSave result;
  std::FILE* output = std::tmpfile();
  std::FILE* notes = std::tmpfile();
  if (output == nullptr || notes == nullptr) return result;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::fileno(output), STDOUT_FILENO);
    ::dup2(::fileno(output), STDERR_FILENO);
    if (!prepare()) ::_exit(3);
    const int32_t before = sceneState.saveCount[0];
    SaveStatistics();
    const int code = sceneState.saveCount[0] == before ? 0 : 1;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    for (const StatisticsNote& note : TakeStatisticsNotes()) {
      std::fprintf(notes, "%s\n", DescribeStatisticsNote(note).c_str());
    }
    std::exit(code);
  }
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.output = ReadAll(output);
  result.notes = ReadAll(notes);
  return result;
}

// In a child running as the superuser, becomes "nobody", for whom permissions
// hold; anyone else keeps their identity.
bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return false;
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
         ::setuid(nobody->pw_uid) == 0;
}

}  // namespace

TEST_F(StatisticsTest, StartClearsEverySceneAndCountsOneRecordLessThanScenes) {
  for (int32_t i = 0; i < kScenes; ++i) {
    sceneState.disabled[i] = 1;
    sceneState.priority[i] = 2;
    sceneState.visits[i] = 3;
    sceneState.saveCount[i] = 4;
  }
  StartEngine(1000);
  EXPECT_EQ(statisticsRecordCount, kRecords);
  for (int32_t i = 0; i < kScenes; ++i) {
    ASSERT_EQ(sceneState.disabled[i], 0);
    ASSERT_EQ(sceneState.priority[i], 0);
  }
  EXPECT_TRUE(AllCountersZero());
}

TEST_F(StatisticsTest, SeedsFromTheTimeAndDiscardsItsLowByteAndTen) {
  for (std::time_t now :
       {std::time_t{0}, std::time_t{255}, std::time_t{0x12345678}, std::time_t{1700000000}}) {
    SCOPED_TRACE(now);
    const uint64_t before = RandomDrawCount();
    StartEngine(now);
    EXPECT_EQ(RandomDrawCount() - before, static_cast<uint64_t>((now & 0xff) + 10));
    const int first = DrawRandom();
    StartEngine(now);  // the same second gives the same sequence
    EXPECT_EQ(DrawRandom(), first);
  }
}

TEST_F(StatisticsTest, SavedFileReadsBackAtTheNextStart) {
  StartEngine(1);
  for (int32_t i = 0; i < kScenes; ++i) sceneState.visits[i] = 7 * i + 1;
  sceneState.visits[4] = -5;
  SaveStatistics();

  const std::string saved = ReadFile(path);
  ASSERT_EQ(saved.size(), static_cast<size_t>(kRecords) * 25);
  EXPECT_EQ(saved.substr(0, 25), Record(1, 1));
  EXPECT_EQ(saved.substr(4 * 25, 25), Record(-5, 1));
  EXPECT_TRUE(OtherFiles().empty());

  for (int exits = 2; exits <= 3; ++exits) {
    SCOPED_TRACE(exits);
    sceneState = SceneState{};
    StartEngine(2);
    EXPECT_EQ(sceneState.visits[0], 1);
    EXPECT_EQ(sceneState.visits[4], -5);
    EXPECT_EQ(sceneState.visits[kRecords - 1], 7 * (kRecords - 1) + 1);
    EXPECT_EQ(sceneState.visits[kScenes - 1], 0);  // the last scene is never stored
    EXPECT_EQ(sceneState.saveCount[0], exits - 1);
    EXPECT_EQ(sceneState.saveCount[kRecords - 1], exits - 1);
    EXPECT_EQ(sceneState.saveCount[kScenes - 1], 0);
    SaveStatistics();
  }
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(1, 3));
}

TEST_F(StatisticsTest, TakesTheFileWholeOrNotAtAll) {
  const std::string full = Records(kRecords);
  const std::string allButLast = Records(kRecords - 1);
  struct Case {
    const char* what;
    std::string content;
    bool accepted;
  } cases[] = {
      {"exact", full, true},
      {"CR LF line ends", Records(kRecords, "\r\n"), true},
      {"no final line end", full.substr(0, full.size() - 1), true},
      {"trailing blank lines", full + "\n\r\n  \n\n", true},
      {"trailing text", full + "the end\n", true},
      {"numbers without line breaks",
       [&] {
         std::string s;
         for (int32_t scene = 1; scene <= kRecords; ++scene)
           s += std::string(" ") + std::to_string(10 * scene) + "\t2";
         return s;
       }(),
       true},
      {"plus signs and every kind of white space",
       [&] {
         std::string s;
         for (int32_t scene = 1; scene <= kRecords; ++scene)
           s += "\f+" + std::to_string(10 * scene) + "\v+2\t\r\n";
         return s;
       }(),
       true},
      {"last record has one number", allButLast + "       3930", true},
      {"largest numbers", allButLast + "  2147483647 -2147483648\n", true},
      {"one record short", allButLast, false},
      {"one record per scene", Records(kScenes), false},
      {"empty", "", false},
      {"junk in the middle", Records(100) + "junk\n" + Records(kRecords - 100), false},
      {"visits above 32 bits", allButLast + "  2147483648           2\n", false},
      {"saveCount below 32 bits", allButLast + "        3930 -2147483649\n", false},
      {"twelve digits", Records(10) + "999999999999           2\n" + Records(kRecords - 11), false},
      {"thirteen digits split", allButLast + "1234567890123\n", false},
      {"trailing number", full + "5\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.content);
    sceneState.visits[kScenes - 1] = 99;
    StartEngine(3);
    if (!c.accepted) {
      EXPECT_TRUE(AllCountersZero());
      EXPECT_FALSE(LoadStatistics(path.c_str()));
      continue;
    }
    EXPECT_TRUE(LoadStatistics(path.c_str()));
    EXPECT_EQ(sceneState.visits[0], 10);
    EXPECT_EQ(sceneState.saveCount[0], 2);
    EXPECT_EQ(sceneState.visits[kScenes - 1], 0);
  }
}

TEST_F(StatisticsTest, RecordWithOneNumberAtTheEndKeepsItsSaveCountAtZero) {
  WriteFile(path, Records(kRecords - 1) + "  77");
  StartEngine(4);
  EXPECT_EQ(sceneState.visits[kRecords - 1], 77);
  EXPECT_EQ(sceneState.saveCount[kRecords - 1], 0);
  EXPECT_EQ(sceneState.saveCount[kRecords - 2], 2);
}

TEST_F(StatisticsTest, MissingFileStartsFromZeroAndTheFirstSaveCreatesIt) {
  sceneState.visits[0] = 5;
  StartEngine(5);
  EXPECT_TRUE(AllCountersZero());
  EXPECT_FALSE(LoadStatistics(nullptr));
  SaveStatistics();
  EXPECT_EQ(ReadFile(path), [] {
    std::string s;
    for (int32_t i = 0; i < kRecords; ++i) s += Record(0, 1);
    return s;
  }());
}

TEST_F(StatisticsTest, SaveCountStopsAtItsLargestValue) {
  WriteFile(path, Records(kRecords - 1) + Record(7, 2147483647));
  StartEngine(5);
  SaveStatistics();
  EXPECT_EQ(ReadFile(path).substr((kRecords - 1) * 25), Record(7, 2147483647));
  EXPECT_EQ(sceneState.saveCount[kRecords - 1], 2147483647);
  EXPECT_EQ(sceneState.saveCount[0], 3);
}

TEST_F(StatisticsTest, BareNameLivesInTheCurrentFolder) {
  const std::string before = std::filesystem::current_path();
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  engineSettings.statisticsPath = "vellmoras_e.dat";  // the default
  WriteFile(path, Records(kRecords));
  StartEngine(5);
  SaveStatistics();
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(sceneState.visits[0], 10);
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
  EXPECT_TRUE(OtherFiles().empty());
}

// An empty path names no file: the start reads nothing (not even a file in the
// current folder) and the save writes nothing.
TEST_F(StatisticsTest, EmptyPathReadsAndWritesNothing) {
  const std::string before = std::filesystem::current_path();
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  WriteFile(path, Records(kRecords));
  engineSettings.statisticsPath.clear();
  StartEngine(5);
  EXPECT_EQ(sceneState.visits[0], 0);  // the file in the folder holds 10
  sceneState.visits[0] = 7;
  SaveStatistics();
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(sceneState.saveCount[1], 0);
  EXPECT_EQ(ReadFile(path), Records(kRecords));
  EXPECT_TRUE(OtherFiles().empty());
}

// A path that names a folder, or one in a folder that does not exist, cannot take
// the file: the save stays silent, creates nothing and keeps the counters.
TEST_F(StatisticsTest, SaveToAPathThatCannotTakeTheFileIsSilent) {
  const std::string isFolder = folder + "/a folder";
  ASSERT_EQ(::mkdir(isFolder.c_str(), 0700), 0);
  for (const std::string& target : {isFolder, folder + "/missing/vellmoras_e.dat"}) {
    SCOPED_TRACE(target);
    engineSettings.statisticsPath = target;
    StartEngine(5);
    const ChildSave child = SaveInChild([] { return true; });
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(child.output, "");
    EXPECT_NE(child.notes, "");  // what the command-line program would say
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(std::filesystem::is_empty(isFolder));
  }
}

// The temporary name is new for every save, so no stray file or folder stands in its
// way. Under the lock a save removes what killed saves left, regular files named
// "NAME.save-" and six letters or digits, and nothing else however near its name.
TEST_F(StatisticsTest, SaveRemovesTheTemporariesOfKilledSavesAndNothingElse) {
  WriteFile(path, Records(kRecords));
  const std::vector<std::string> keptFiles = {".Ab3dEf",       ".backup",      ".save-Ab3dE",
                                              ".save-Ab3dEfg", ".save-Ab3d_f", ".lock.save-Ab3dEf"};
  for (const std::string& suffix : keptFiles) WriteFile(path + suffix, "a file of the user's");
  ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((path + ".save-Zz9yXw").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("elsewhere", (path + ".save-Qq1wEr").c_str()), 0);
  WriteFile(path + ".save-Ab3dEf", Records(20));  // killed before its rename
  WriteFile(path + ".save-000000", "");           // killed before its first write
  StartEngine(6);
  SaveStatistics();
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
  for (const std::string& suffix : keptFiles) {
    EXPECT_EQ(ReadFile(path + suffix), "a file of the user's") << suffix;
  }
  std::vector<std::string> expected = {"vellmoras_e.dat.save-Qq1wEr", "vellmoras_e.dat.save-Zz9yXw",
                                       "vellmoras_e.dat.tmp"};
  for (const std::string& suffix : keptFiles) expected.push_back("vellmoras_e.dat" + suffix);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(OtherFiles(), expected);
  EXPECT_TRUE(Notes().empty());
}

TEST_F(StatisticsTest, SaveKeepsTheFilesPermissions) {
  WriteFile(path, Records(kRecords));
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  StartEngine(6);
  SaveStatistics();
  struct stat saved {};
  ASSERT_EQ(::stat(path.c_str(), &saved), 0);
  EXPECT_EQ(saved.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
}

// Each case blocks the save in a child process (the superuser's child becomes
// "nobody" where permissions matter); the save must stay silent, keep the counters
// and leave the old file as it was, with no temporary behind. The last cases are
// controls: the same injection with room enough lets the save through.
TEST_F(StatisticsTest, FailedSaveLeavesTheOldFileAsItWas) {
  const std::string old = Records(kRecords);
  const std::string saved = [] {
    std::string s;
    for (int32_t scene = 1; scene <= kRecords; ++scene) s += Record(10L * scene, 3);
    return s;
  }();
  const auto fileSizeLimit = [](rlim_t bytes) {
    return [bytes] {
      std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG, as on a full disk
      const rlimit limit{bytes, RLIM_INFINITY};
      return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
  };
  struct Case {
    std::string what;
    mode_t folderMode;
    mode_t fileMode;
    std::function<bool()> prepare;
    bool saves;
    std::string note;  // what the save's note says after the path, or "" for none
  };
  std::vector<Case> cases = {
      {"folder not writable", 0555, 0666, DropPrivileges, false,
       ": its folder is read-only; the visit statistics were not saved\n"},
      {"read-only file", 0777, 0444, DropPrivileges, false,
       ": the file is read-only; the visit statistics were not saved\n"},
      {"writable file and folder", 0777, 0666, DropPrivileges, true, ""},
  };
  const rlim_t size = old.size();
  for (rlim_t bytes : {rlim_t{0}, rlim_t{1}, rlim_t{24}, rlim_t{25}, rlim_t{4095}, rlim_t{4096},
                       rlim_t{4097}, rlim_t{8192}, size / 2, size - 1}) {
    cases.push_back({"file size limit " + std::to_string(bytes), 0700, 0600, fileSizeLimit(bytes),
                     false, ": the visit statistics could not be saved (File too large)\n"});
  }
  cases.push_back(
      {"file size limit at the file's size", 0700, 0600, fileSizeLimit(size), true, ""});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, old);
    ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    StartEngine(6);
    const ChildSave child = SaveInChild(c.prepare);
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(child.exitCode, c.saves ? 1 : 0);
    EXPECT_EQ(child.output, "");
    EXPECT_EQ(child.notes, c.note.empty() ? "" : path + c.note);
    EXPECT_EQ(ReadFile(path), c.saves ? saved : old);
    EXPECT_TRUE(OtherFiles().empty());
    ::chmod(path.c_str(), 0600);
  }
}

// Unmounts the tmpfs at its folder when the test ends, however it ends.
struct TmpfsMount {
  std::string at;
  ~TmpfsMount() {
    if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
  }
};

TEST_F(StatisticsTest, SaveOntoAFullDiskLeavesTheOldFileAsItWas) {
  // The statistics live on a small tmpfs whose space a filler file takes up.
  TmpfsMount disk;
  if (::mount("none", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
    GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << std::strerror(errno);
  }
  disk.at = folder;
  const std::string old = Records(kRecords);
  WriteFile(path, old);
  const std::string filler = folder + "/filler";
  {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  StartEngine(6);
  const ChildSave child = SaveInChild([] { return true; });
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.output, "");
  EXPECT_EQ(ReadFile(path), old);

  ::unlink(filler.c_str());
  EXPECT_TRUE(OtherFiles().empty());
  SaveStatistics();  // with room again the save goes through
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
}

TEST_F(StatisticsTest, StartOnATableWithoutScenesLeavesTheFileAlone) {
  const std::string old = Records(kRecords);
  WriteFile(path, old);
  SceneRecord* const noHeaders[] = {nullptr};
  const char* const noNames[] = {nullptr};
  InstallSceneTable(SceneTable{noHeaders, noNames});
  StartEngine(1);
  SaveStatistics();
  EXPECT_EQ(ReadFile(path), old);
}

TEST_F(StatisticsTest, ProcessWithoutStartLeavesTheFileAlone) {
  // A fresh process: the death-test child runs only this test, so StartEngine
  // never ran in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string old = Records(kRecords);
  WriteFile(path, old);
  EXPECT_EXIT(
      {
        SaveStatistics();
        const bool untouched = ReadFile(path) == old;
        std::filesystem::remove_all(folder);  // the child's own folder
        std::exit(untouched ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  const std::string missing = folder + "/absent.dat";
  engineSettings.statisticsPath = missing;
  EXPECT_EXIT(
      {
        SaveStatistics();
        const bool created = std::filesystem::exists(missing);
        std::filesystem::remove_all(folder);
        std::exit(created ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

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

// A folder, device, FIFO or socket (or a link to one) is never opened in a way that
// could block, never read as statistics and never replaced; the counters start at 0
// and the save writes nothing anywhere.
TEST_F(StatisticsTest, PathThatIsNoRegularFileIsNeitherReadNorReplaced) {
  const auto socketAt = [](const std::string& at) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (at.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, at.c_str(), at.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
  };
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
    mode_t type;
  } cases[] = {
      {"folder", [](const std::string& at) { return ::mkdir(at.c_str(), 0777) == 0; }, S_IFDIR},
      {"FIFO", [](const std::string& at) { return ::mkfifo(at.c_str(), 0666) == 0; }, S_IFIFO},
      {"socket", socketAt, S_IFSOCK},
      {"device (the superuser only)",
       [](const std::string& at) {
         return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       S_IFCHR},
      {"link to a FIFO",
       [](const std::string& at) {
         return ::mkfifo((at + "-fifo").c_str(), 0666) == 0 &&
                ::symlink((at + "-fifo").c_str(), at.c_str()) == 0;
       },
       S_IFLNK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = folder + "/" + c.what;
    if (!c.make(target)) {
      std::printf("%s: cannot be made here (%s)\n", c.what, std::strerror(errno));
      continue;
    }
    const std::vector<std::string> before = OtherFiles();
    engineSettings.statisticsPath = target;
    sceneState.visits[0] = 9;
    StartEngine(9);
    EXPECT_TRUE(AllCountersZero());
    const std::string note = target +
                             ": not a regular file; the visit statistics are neither read from "
                             "it nor saved";
    EXPECT_EQ(Notes(), std::vector<std::string>{note});
    sceneState.visits[0] = 4;
    SaveStatistics();
    EXPECT_EQ(Notes(), std::vector<std::string>{note});
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    EXPECT_EQ(OtherFiles(), before);  // neither a temporary, a copy nor a lock
    EXPECT_FALSE(std::filesystem::exists(target + ".lock"));
  }
}

// A link is followed: the file it points to is read and replaced in its own folder
// (a missing one is created there), and the link stays as it was.
TEST_F(StatisticsTest, LinkIsFollowedToTheFileItNamesAndStaysALink) {
  ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0700), 0);
  struct Case {
    const char* what;
    std::string link;    // the link's text
    std::string target;  // the file it leads to, from the folder
    bool exists;
  } cases[] = {
      {"relative, same folder", "real.dat", "real.dat", true},
      {"relative, other folder", "sub/real.dat", "sub/real.dat", true},
      {"absolute", folder + "/sub/abs.dat", "sub/abs.dat", true},
      {"to a link", "sub/hop", "sub/final.dat", true},
      {"to nothing yet", "sub/new.dat", "sub/new.dat", false},
  };
  ASSERT_EQ(::symlink("final.dat", (folder + "/sub/hop").c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = folder + "/" + c.target;
    if (c.exists) WriteFile(target, Records(kRecords));
    ::unlink(path.c_str());
    ASSERT_EQ(::symlink(c.link.c_str(), path.c_str()), 0);
    StartEngine(10);
    EXPECT_EQ(sceneState.visits[0], c.exists ? 10 : 0);
    sceneState.visits[0] += 1;
    SaveStatistics();
    EXPECT_EQ(ReadFile(target).substr(0, 25), c.exists ? Record(11, 3) : Record(1, 1));
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_symlink(path, error));
    EXPECT_EQ(std::filesystem::read_symlink(path, error).string(), c.link);
    EXPECT_TRUE(std::filesystem::exists(target + ".lock"));  // beside the file itself
    EXPECT_TRUE(Notes().empty());
  }
}

// A file that does not read as statistics of this scenario keeps its bytes: the
// save first copies it to NAME.bad (over an older copy), then replaces it.
TEST_F(StatisticsTest, FileThatIsNoStatisticsFileIsKeptAsBadBeforeTheSave) {
  const std::string bad = path + ".bad";
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"notes", "My notes\n"},
      {"another scenario's file", Records(kRecords - 1)},
      {"one record per scene", Records(kScenes)},
      {"a number out of range", Records(kRecords - 1) + "  2147483648           2\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.content);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteFile(bad, "an older copy");
    StartEngine(11);
    EXPECT_TRUE(AllCountersZero());
    EXPECT_TRUE(Notes().empty());  // nothing is done to the file before a save
    sceneState.visits[0] = 2;
    SaveStatistics();
    EXPECT_EQ(ReadFile(bad), c.content);
    EXPECT_EQ(std::filesystem::status(bad).permissions(), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::group_read);
    EXPECT_EQ(ReadFile(path).substr(0, 50), Record(2, 1) + Record(0, 1));
    EXPECT_EQ(Notes(),
              std::vector<std::string>{
                  path + ": not a statistics file of this scenario; its bytes are kept as " + bad});
    SaveStatistics();  // a statistics file now: the copy stays as it is
    EXPECT_EQ(ReadFile(bad), c.content);
    EXPECT_TRUE(Notes().empty());
  }
}

// Whoever runs the program, the superuser too, a file with no write permission bit
// is left as it is.
TEST_F(StatisticsTest, FileWithoutAnyWriteBitIsLeftAsItIsWhoeverRuns) {
  const std::string old = Records(kRecords);
  for (mode_t mode : {0444, 0400, 0500, 0000}) {
    SCOPED_TRACE(mode);
    ::chmod(path.c_str(), 0600);
    WriteFile(path, old);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    StartEngine(12);
    sceneState.visits[0] += 1;
    SaveStatistics();
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Notes(), std::vector<std::string>{
                           path + ": the file is read-only; the visit statistics were not saved"});
    EXPECT_TRUE(OtherFiles().empty());
  }
}

// The written file keeps the old one's permission bits, and its owner and group
// where the process may set them (the superuser may).
TEST_F(StatisticsTest, SavedFileKeepsTheOldFilesModeOwnerAndGroup) {
  const passwd* nobody = ::getpwnam("nobody");
  const bool mayChown = ::geteuid() == 0 && nobody != nullptr;
  for (mode_t mode : {0600, 0640, 0664, 0606, 0200}) {
    SCOPED_TRACE(mode);
    WriteFile(path, Records(kRecords));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    if (mayChown) {
      ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    StartEngine(13);
    SaveStatistics();
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took its place
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
  }
}

// The file names nearest the limit save, and their lock, temporaries and copy stay
// within it; the name is never cut for the file itself.
TEST_F(StatisticsTest, LongestFileNamesSave) {
  for (size_t length :
       {size_t{240}, size_t{249}, size_t{250}, size_t{251}, size_t{254}, size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name = folder + "/" + std::string(length, 'v');
    engineSettings.statisticsPath = name;
    WriteFile(name, "not statistics");
    StartEngine(14);
    sceneState.visits[0] = static_cast<int32_t>(length);
    SaveStatistics();
    EXPECT_EQ(ReadFile(name).substr(0, 25), Record(static_cast<long>(length), 1));
    const std::vector<std::string> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("its bytes are kept as"), std::string::npos);
    const std::string copy = notes[0].substr(notes[0].rfind(' ') + 1);
    EXPECT_EQ(ReadFile(copy), "not statistics");
    EXPECT_TRUE(copy.ends_with(".bad"));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::remove(entry.path());
    }
  }
}

// A lock that another process holds past the wait does not cost the save: it goes
// ahead without the lock, and says so.
TEST_F(StatisticsTest, LockHeldTooLongIsNotedAndTheSaveGoesAhead) {
  engineSettings.statisticsLockWait = std::chrono::milliseconds(50);
  WriteFile(path, Records(kRecords));
  const int held = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a lock of its own open file: it conflicts
  StartEngine(15);
  SaveStatistics();
  ::close(held);
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
  EXPECT_EQ(Notes(), std::vector<std::string>{path + ": cannot lock " + path +
                                              ".lock (another process held it too long); saved "
                                              "without the lock"});
}
