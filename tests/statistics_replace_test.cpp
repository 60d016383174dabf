// How a save replaces the statistics file: what killed saves left, the file's
// permissions, owner and group, and the copy of a file that is no statistics file.
#include "tests/statistics_fixture.h"

// The temporary name is new for every save, so no stray file or folder stands in its
// way. Under the lock a save removes what killed saves left, and only what is
// provably theirs: a regular file named "NAME.vellmoras-temp-" and eight letters or
// digits, unchanged for ten minutes, that holds statistics or a journal of this
// scenario. Everything else stays, however near its name or content.
TEST_F(StatisticsTest, SaveRemovesTheTemporariesOfKilledSavesAndNothingElse) {
  WriteFile(path, Records(kRecords));
  const std::string mark = path + ".vellmoras-temp-";
  const auto age = [](const std::string& at, time_t seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    return ::utimensat(AT_FDCWD, at.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
  };
  struct Case {
    std::string name;
    std::string content;
    time_t age;
    bool removed;
  } cases[] = {
      {mark + "Ab3dEf12", Records(20), 3600, false},                      // not this scenario's
      {mark + "Ab3dEf13", Records(kRecords), 3600, true},                 // a killed save's
      {mark + "Ab3dEf14", "vellmoras journal 1 393\n1 4\n", 3600, true},  // a killed journal's
      {mark + "Ab3dEf15", Records(kRecords), 60, false},                  // maybe a save under way
      {mark + "Ab3dEf16", "a file of the user's", 3600, false},
      {mark + "Ab3dEf1", Records(kRecords), 3600, false},  // one letter short
      {mark + "Ab3dEf1_7", Records(kRecords), 3600, false},
      {path + ".save-Ab3dEf", Records(kRecords), 3600, false},  // a person's name
      {path + ".save-backup", Records(kRecords), 3600, false},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, c.content);
    ASSERT_TRUE(age(c.name, c.age));
  }
  ASSERT_EQ(::mkdir((mark + "Zz9yXw00").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(path.c_str(), (mark + "Qq1wEr00").c_str()), 0);
  ASSERT_TRUE(age(mark + "Qq1wEr00", 3600));
  StartEngine(6);
  SaveStatistics();
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));  // a temporary's visits are no journal's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::filesystem::exists(c.name), !c.removed);
  }
  EXPECT_TRUE(std::filesystem::is_directory(mark + "Zz9yXw00"));
  EXPECT_TRUE(std::filesystem::is_symlink(mark + "Qq1wEr00"));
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
// save first copies it to NAME.bad, or when that name is taken to NAME.bad.1,
// NAME.bad.2 ..., never over an older copy (even one the superuser could write).
TEST_F(StatisticsTest, FileThatIsNoStatisticsFileIsKeptAsBadBeforeTheSave) {
  const std::string bad = path + ".bad";
  WriteFile(bad, "an older copy");
  ASSERT_EQ(::chmod(bad.c_str(), 0444), 0);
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
  int copy = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.content);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    StartEngine(11);
    EXPECT_TRUE(AllCountersZero());
    EXPECT_TRUE(Notes().empty());  // nothing is done to the file before a save
    sceneState.visits[0] = 2;
    SaveStatistics();
    const std::string kept = bad + "." + std::to_string(++copy);
    EXPECT_EQ(ReadFile(kept), c.content);
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(ReadFile(bad), "an older copy");
    EXPECT_EQ(ReadFile(path).substr(0, 50), Record(2, 1) + Record(0, 1));
    EXPECT_EQ(Notes(),
              std::vector<std::string>{
                  Shown(path) + ": not a statistics file of this scenario; its bytes are kept as " +
                  Shown(kept)});
    SaveStatistics();  // a statistics file now: the copies stay as they are
    EXPECT_EQ(ReadFile(kept), c.content);
    EXPECT_TRUE(Notes().empty());
  }
}
