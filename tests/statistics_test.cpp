#include "engine/statistics.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

  // Names in the folder other than the statistics file (left-over temporaries).
  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path() != path) names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string folder;
  std::string path;
};

// What a save in a child process did.
struct ChildSave {
  int exitCode = -1;   // 0: the counters stayed, 1: they rose (a save succeeded), else setup failed
  std::string output;  // everything the child wrote to stdout and stderr
};

// Forks, runs prepare (which returns false when it cannot set the child up) and
// SaveStatistics in the child, and collects its exit code and what the save wrote.
// The child then silences its output and lifts its file size limit, so that the
// program's own exit (coverage data among it) neither fails nor shows up.
ChildSave SaveInChild(const std::function<bool()>& prepare) {
  ChildSave result;
  std::FILE* output = std::tmpfile();
  if (output == nullptr) return result;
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
    std::exit(code);
  }
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  std::rewind(output);
  for (int c = std::getc(output); c != EOF; c = std::getc(output))
    result.output += static_cast<char>(c);
  std::fclose(output);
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
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(std::filesystem::is_empty(isFolder));
  }
}

TEST_F(StatisticsTest, StrayFilesBesideTheFileDoNotBlockTheSave) {
  // The temporary name is new for every save: neither a folder at the old fixed
  // name nor a temporary that a killed save left behind stands in the way.
  WriteFile(path, Records(kRecords));
  ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0700), 0);
  WriteFile(path + ".Ab3dEf", "left by a killed save");
  StartEngine(6);
  SaveStatistics();
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
  EXPECT_EQ(ReadFile(path + ".Ab3dEf"), "left by a killed save");
  EXPECT_EQ(OtherFiles().size(), 2u);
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
  };
  std::vector<Case> cases = {
      {"folder not writable", 0555, 0666, DropPrivileges, false},
      {"read-only file", 0777, 0444, DropPrivileges, false},
      {"writable file and folder", 0777, 0666, DropPrivileges, true},
  };
  const rlim_t size = old.size();
  for (rlim_t bytes : {rlim_t{0}, rlim_t{1}, rlim_t{24}, rlim_t{25}, rlim_t{4095}, rlim_t{4096},
                       rlim_t{4097}, rlim_t{8192}, size / 2, size - 1}) {
    cases.push_back(
        {"file size limit " + std::to_string(bytes), 0700, 0600, fileSizeLimit(bytes), false});
  }
  cases.push_back({"file size limit at the file's size", 0700, 0600, fileSizeLimit(size), true});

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
