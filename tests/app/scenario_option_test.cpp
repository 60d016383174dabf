// vellmoras --scenario NAME|FILE: the option's parsing beside the shell's FILE,
// a story from the named scenario with its own statistics file, and a scenario
// that does not load ending the start with a message.
#include "app/scenario_option.h"

#include <QDir>
#include <QFileInfo>

#include "app_fixture.h"
#include "scenario/scene_table.h"

namespace {

// scenario is nullopt when no scenario is taken; error is true when the parse left a message in
// info.error.
struct ParseCase {
  QStringList arguments;
  std::optional<QString> scenario;
  QString file;
  bool error;
};

// The option may come as one word with "=" or as two, and on either side of the file; the word
// after it is taken even if it starts with dashes; a lone option is an error; after "--", even
// "--scenario" is the file.
const ParseCase kParseCases[] = {
    {{"--scenario", "saltmere"}, "saltmere", "", false},
    {{"--scenario=my.scn", "start.txt"}, "my.scn", "start.txt", false},
    {{"start.txt", "--scenario", "my.scn"}, "my.scn", "start.txt", false},
    {{"--scenario", "--odd"}, "--odd", "", false},
    {{"--scenario"}, std::nullopt, "", true},
    {{"--", "--scenario"}, std::nullopt, "--scenario", false},
    {{"start.txt"}, std::nullopt, "start.txt", false},
};

// Seven scenes; only scene 2 has a text line, so the story the test expects is that line.
constexpr char kScenario[] =
    "@scene 1 start\n@branch 2\n@scene 2 story\nA harbour story.\n"
    "@scene 3 s\n@scene 4 s\n@scene 5 s\n@scene 6 finished\n@branch 7\n@scene 7 end\n";

class ScenarioOption : public AppFixture {
 protected:
  void TearDown() override {
    AppFixture::TearDown();
    // The built-in table is put back, so a scenario loaded by one test cannot reach the next.
    InstallSceneTable(BuiltinSceneTable());
  }
};

}  // namespace

TEST(ScenarioOptionParse, TakesTheOptionBesideTheShellFile) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    CVellmorasCommandLineInfo info;
    ParseCommandLineArguments(c.arguments, info);
    EXPECT_EQ(info.scenario, c.scenario);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(!info.error.isEmpty(), c.error);
  }
}

TEST_F(ScenarioOption, TellsTheScenariosStoryAndKeepsItsCountsBesideIt) {
  WriteFile("harbour.scn", kScenario);
  ASSERT_TRUE(Start({"--scenario", "harbour.scn"}));
  EXPECT_EQ(ViewText(), "A harbour story.\r\n");
  // The statistics file is named after the scenario file with ".dat" added.
  EXPECT_EQ(engineSettings.statisticsPath, "harbour.scn.dat");
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ScenarioOption, AScenarioThatDoesNotLoadEndsTheStartWithAMessage) {
  WriteFile("broken.scn", "@scene 1 start\n@brnach 2\n");
  const struct {
    QStringList arguments;
    const char* shown;
  } cases[] = {
      {{"--scenario", "broken.scn"}, "broken.scn:2:"},
      {{"--scenario", "no-such-scenario"}, "no-such-scenario.scn"},
      {{"--scenario"}, "--scenario needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    errors_.clear();
    // A failed start leaves no frame and exactly one message.
    EXPECT_FALSE(Start(c.arguments));
    EXPECT_EQ(Frame(), nullptr);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(c.shown)) << errors_[0].toStdString();
    // After a failed start, the statistics path is still the default.
    EXPECT_EQ(engineSettings.statisticsPath, kDefaultStatisticsPath);
  }
  // None of the failed starts writes the default statistics file.
  EXPECT_FALSE(QFileInfo::exists(WorkPath("vellmoras_e.dat")));
}

TEST_F(ScenarioOption, TheWindowShowsASaltmereStory) {
  ASSERT_TRUE(Start({"--scenario", VELLMORAS_SALTMERE_SOURCE}));
  EXPECT_EQ(Window()->windowTitle(), "Vellmoras");
  EXPECT_EQ(ViewText(), Story());
  // The story is expected to contain a line starting with "  1.".
  EXPECT_NE(ViewText().find("  1."), std::string::npos);
  Window()->resize(900, 640);
  QDir().mkpath(VELLMORAS_SCREENSHOT_DIR);
  // The screenshot is saved under VELLMORAS_SCREENSHOT_DIR, which mkpath has made first.
  EXPECT_TRUE(Window()->grab().save(VELLMORAS_SCREENSHOT_DIR "/saltmere_window.png"));
}
