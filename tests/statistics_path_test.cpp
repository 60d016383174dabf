// Where the statistics file is: a bare name, no name, a path that cannot take a
// file, one that is no regular file, a link, the longest names.
#include "tests/statistics_fixture.h"

TEST_F(StatisticsTest, BareNameLivesInTheCurrentFolder) {
  const std::string before = std::filesystem::current_path();
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  UseStatisticsFile("vellmoras_e.dat");  // the default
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
  UseStatisticsFile("");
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
    UseStatisticsFile(target);
    StartEngine(5);
    const ChildSave child = SaveInChild([] { return true; });
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(child.output, "");
    EXPECT_NE(child.notes, "");  // what the command-line program would say
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(std::filesystem::is_empty(isFolder));
  }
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
    UseStatisticsFile(target);
    sceneState.visits[0] = 9;
    StartEngine(9);
    EXPECT_TRUE(AllCountersZero());
    const std::string note = Shown(target) +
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

// A link is followed as the kernel follows it: the file it points to is read and
// replaced in its own folder, and the link stays as it was. Through a link to
// nothing, nothing is created.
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
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_symlink(path, error));
    EXPECT_EQ(std::filesystem::read_symlink(path, error).string(), c.link);
    if (!c.exists) {
      EXPECT_FALSE(std::filesystem::exists(target));
      EXPECT_FALSE(std::filesystem::exists(target + ".lock"));
      EXPECT_EQ(Notes(), std::vector<std::string>{Shown(path) +
                                                  ": a symbolic link to nothing; no file is "
                                                  "created through it, and the visit statistics "
                                                  "were not saved"});
      continue;
    }
    EXPECT_EQ(ReadFile(target).substr(0, 25), Record(11, 3));
    EXPECT_TRUE(std::filesystem::exists(target + ".lock"));  // beside the file itself
    EXPECT_TRUE(Notes().empty());
  }
}

// The file names nearest the limit save, and their lock, temporaries and copy stay
// within it; the name is never cut for the file itself.
TEST_F(StatisticsTest, LongestFileNamesSave) {
  for (size_t length :
       {size_t{240}, size_t{249}, size_t{250}, size_t{251}, size_t{254}, size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name = folder + "/" + std::string(length, 'v');
    UseStatisticsFile(name);
    WriteFile(name, "not statistics");
    StartEngine(14);
    sceneState.visits[0] = static_cast<int32_t>(length);
    SaveStatistics();
    EXPECT_EQ(ReadFile(name).substr(0, 25), Record(static_cast<long>(length), 1));
    const std::vector<std::string> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("its bytes are kept as"), std::string::npos);
    const std::string copy = KeptCopyOf(notes[0]);
    EXPECT_EQ(ReadFile(copy), "not statistics");
    EXPECT_TRUE(copy.ends_with(".bad"));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::remove(entry.path());
    }
  }
}
