// A save that cannot go through leaves the old file as it was: a read-only file, a
// file size limit, a full disk.
#include "tests/statistics_fixture.h"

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
      // Written in place: the folder takes no new file, but the file may be written.
      {"folder not writable", 0555, 0666, DropPrivileges, true, ""},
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
    EXPECT_EQ(child.notes, c.note.empty() ? "" : Shown(path) + c.note);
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
    EXPECT_EQ(Notes(),
              std::vector<std::string>{
                  Shown(path) + ": the file is read-only; the visit statistics were not saved"});
    EXPECT_TRUE(OtherFiles().empty());
  }
}
