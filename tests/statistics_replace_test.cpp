// How a save replaces the statistics file: what killed saves left, the file's
// permissions, owner and group, and the copy of a file that is no statistics file.
#include "tests/statistics_fixture.h"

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
