// The statistics file at the engine's start: what is read, what counts as a
// statistics file, and how the counters start and read back after a save.
#include "tests/statistics_fixture.h"

// Every scene's fields are set to nonzero values first, so the asserts below show that the start
// itself wrote the zeros; the record count is one less than the scene count because the last scene
// is never stored.
TEST_F(StatisticsTest, StartClearsEverySceneAndCountsOneRecordLessThanScenes) {
  for (int32_t i = 0; i < kScenes; ++i) {
    sceneState.disabled[i] = 1;
    sceneState.priority[i] = 2;
    sceneState.visits[i] = 3;
    sceneState.saveCount[i] = 4;
  }
  StartEngine(1000);
  EXPECT_EQ(StatisticsRecordCount(), kRecords);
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
    // The start draws (now & 0xff) + 10 numbers before it returns; for example, 0x12345678 has low
    // byte 0x78, which is 120, so 130 draws. A restart with the same time must give the same first
    // draw, so the seed depends on nothing but now.
    EXPECT_EQ(RandomDrawCount() - before, static_cast<uint64_t>((now & 0xff) + 10));
    const int first = DrawRandom();
    StartEngine(now);  // the same second gives the same sequence
    EXPECT_EQ(DrawRandom(), first);
  }
}

TEST_F(StatisticsTest, SavedFileReadsBackAtTheNextStart) {
  StartEngine(1);
  // Scene i gets visits 7 * i + 1, so scene 0 holds 1. Scene 4 is then set to -5 to show that a
  // negative count also survives the round trip.
  for (int32_t i = 0; i < kScenes; ++i) sceneState.visits[i] = 7 * i + 1;
  sceneState.visits[4] = -5;
  SaveStatistics();

  const std::string saved = ReadFile(path);
  // Each record is two 12-wide fields and a line end, 25 bytes, so a full file is kRecords * 25
  // bytes.
  ASSERT_EQ(saved.size(), static_cast<size_t>(kRecords) * 25);
  EXPECT_EQ(saved.substr(0, 25), Record(1, 1));
  EXPECT_EQ(saved.substr(4 * 25, 25), Record(-5, 1));
  EXPECT_TRUE(OtherFiles().empty());

  // The state is wiped before each start so every value comes from the file. The save count read
  // back is exits - 1 because each earlier save added one; after the third save, record 0 holds 3.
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
  // Scene 1 in Records has visits 10 and save count 2, so an accepted file must show those. The 99
  // in the unstored last scene must come back as 0 after the start. A rejected file leaves every
  // counter at 0, and LoadStatistics reports false.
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
  // The final record holds only visits 77. Its save count stays 0, while the record before it
  // keeps its 2.
  WriteFile(path, Records(kRecords - 1) + "  77");
  StartEngine(4);
  EXPECT_EQ(sceneState.visits[kRecords - 1], 77);
  EXPECT_EQ(sceneState.saveCount[kRecords - 1], 0);
  EXPECT_EQ(sceneState.saveCount[kRecords - 2], 2);
}

TEST_F(StatisticsTest, MissingFileStartsFromZeroAndTheFirstSaveCreatesIt) {
  // The 5 set before the start shows that the start zeroes counters even when no file exists. The
  // first save then writes every record as visits 0 and save count 1.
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
  // 2147483647 is the largest int32 value. The save leaves it there instead of wrapping, while
  // record 0 goes from 2 to 3.
  WriteFile(path, Records(kRecords - 1) + Record(7, 2147483647));
  StartEngine(5);
  SaveStatistics();
  EXPECT_EQ(ReadFile(path).substr((kRecords - 1) * 25), Record(7, 2147483647));
  EXPECT_EQ(sceneState.saveCount[kRecords - 1], 2147483647);
  EXPECT_EQ(sceneState.saveCount[0], 3);
}

TEST_F(StatisticsTest, StartOnATableWithoutScenesLeavesTheFileAlone) {
  const std::string old = Records(kRecords);
  WriteFile(path, old);
  // Both arrays hold nothing but their null terminator, so the table has no scenes. Start and save
  // must then leave the file unchanged, byte for byte.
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
  // The second child saves, without any start, to a path where no file exists. It exits with 0
  // only if no file appears there.
  const std::string missing = folder + "/absent.dat";
  UseStatisticsFile(missing);
  EXPECT_EXIT(
      {
        SaveStatistics();
        const bool created = std::filesystem::exists(missing);
        std::filesystem::remove_all(folder);
        std::exit(created ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}
