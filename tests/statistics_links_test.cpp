// Links and races: the kernel decides which links a save follows, nothing is made
// through a link to nothing, and the file replaced is the file that was opened.
#include "files/derived_names.h"
#include "files/file_replace.h"
#include "tests/statistics_fixture.h"

namespace {

constexpr char kProtectedSymlinks[] = "/proc/sys/fs/protected_symlinks";

// Sets fs.protected_symlinks for the life of the object and restores it after.
class ProtectedSymlinks {
 public:
  explicit ProtectedSymlinks(const std::string& value) {
    old_ = ReadFile(kProtectedSymlinks);
    std::ofstream out(kProtectedSymlinks);
    out << value;
    out.flush();
    set_ = !old_.empty() && out.good() && ReadFile(kProtectedSymlinks).starts_with(value);
  }
  ~ProtectedSymlinks() {
    if (!old_.empty()) std::ofstream(kProtectedSymlinks) << old_;
  }
  bool set() const { return set_; }

 private:
  std::string old_;
  bool set_ = false;
};

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// In a sticky world-writable folder, a link that another user planted is not
// followed by the superuser's save, as the kernel refuses `echo x > link`: root's
// file keeps its text, and neither a copy nor a lock appears beside it. A dangling
// link planted there makes nothing either.
TEST_F(StatisticsTest, LinkPlantedInAStickyFolderIsNotFollowedPastTheKernel) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) {
    GTEST_SKIP() << "needs the superuser and a user \"nobody\" to plant the link";
  }
  const ProtectedSymlinks protect("1");
  if (!protect.set()) GTEST_SKIP() << "fs.protected_symlinks cannot be set on this machine";
  const std::string sticky = folder + "/sticky";
  const std::string victim = folder + "/v.txt";
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(sticky.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  WriteFile(victim, "root's own text\n");
  struct Case {
    const char* what;
    std::string target;
  } cases[] = {
      {"link to root's file", victim},
      {"link to nothing", folder + "/new.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = sticky + "/vellmoras_e.dat";
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // The kernel's own answer for a plain write through the link.
    EXPECT_LT(::open(link.c_str(), O_WRONLY | O_CREAT, 0644), 0);
    UseStatisticsFile(link);
    StartEngine(3);
    sceneState.visits[0] += 1;
    SaveStatistics();
    EXPECT_EQ(ReadFile(victim), "root's own text\n");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"sticky", "v.txt"}));
    EXPECT_EQ(Names(sticky), std::vector<std::string>{"vellmoras_e.dat"});
    EXPECT_EQ(Notes().size(), 1u);
  }
}

// Between the opening and the rename another file may take the name (a FIFO, a link,
// a file of someone else's): the save then replaces nothing and leaves it there.
TEST_F(StatisticsTest, FileReplacedIsTheFileThatWasOpened) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> put;
    mode_t type;
  } cases[] = {
      {"FIFO", [](const std::string& at) { return ::mkfifo(at.c_str(), 0666) == 0; }, S_IFIFO},
      {"link", [](const std::string& at) { return ::symlink("/etc/passwd", at.c_str()) == 0; },
       S_IFLNK},
      {"another file", [](const std::string& at) { return (WriteFile(at, "another"), true); },
       S_IFREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool existed : {true, false}) {
      ::unlink(path.c_str());
      if (existed) WriteFile(path, Records(kRecords));
      const FileInFolder file = OpenInFolder(path);
      ASSERT_EQ(file.kind, existed ? FileKind::kRegular : FileKind::kMissing);
      ASSERT_EQ(::unlink(path.c_str()) == 0, existed);
      ASSERT_TRUE(c.put(path));
      const int error = ReplaceFile(file, [](std::FILE* out) { return std::fputs("x", out) >= 0; });
      EXPECT_EQ(error, kFileChanged);
      struct stat info {};
      ASSERT_EQ(::lstat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & S_IFMT, c.type);
      EXPECT_TRUE(OtherFiles().empty());  // the temporary is gone again
    }
  }
}

// A derived name is never the file's own name nor another derived name, also for the
// longest names, and for names that end as a derived name does.
TEST(DerivedName, NeverTheFilesOwnNameNorAnotherHelpers) {
  const std::vector<std::string> suffixes = {".lock",
                                             ".bad",
                                             ".bad.1",
                                             ".bad.12",
                                             ".vellmoras-temp-Ab3dEf12",
                                             ".vellmoras-journal-Ab3dEf12Ab3d"};
  for (const std::string& ending : {std::string(), std::string(".bad"), std::string(".lock")}) {
    for (size_t length = 200; length <= 255; ++length) {
      const std::string name = std::string(length - ending.size(), 'v') + ending;
      std::vector<std::string> derived;
      for (const std::string& suffix : suffixes) {
        const std::string d = DerivedName(name, suffix);
        EXPECT_LE(d.size(), 255u);
        EXPECT_NE(d, name) << length << ending << suffix;
        EXPECT_TRUE(d.ends_with(suffix));
        derived.push_back(d);
      }
      std::sort(derived.begin(), derived.end());
      EXPECT_EQ(std::adjacent_find(derived.begin(), derived.end()), derived.end());
    }
  }
}

// The 255-byte name that ends in ".bad" is no copy of itself: its bytes are kept
// under another name, and the file itself then holds the statistics.
TEST_F(StatisticsTest, NameEndingLikeACopyIsNotItsOwnCopy) {
  for (const char* ending : {".bad", ".lock"}) {
    SCOPED_TRACE(ending);
    const std::string name = std::string(255 - std::strlen(ending), 'v') + ending;
    const std::string path = folder + "/" + name;
    UseStatisticsFile(path);
    WriteFile(path, "not statistics");
    StartEngine(14);
    sceneState.visits[0] = 5;
    SaveStatistics();
    EXPECT_EQ(ReadFile(path).substr(0, 25), Record(5, 1));
    const std::vector<std::string> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    const std::string copy = KeptCopyOf(notes[0]);
    EXPECT_NE(copy, path);
    EXPECT_EQ(ReadFile(copy), "not statistics");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::remove(entry.path());
    }
  }
}
