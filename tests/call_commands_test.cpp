#include "engine/call_commands.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tests/scene_fixture.h"

namespace {

constexpr int32_t kScenes = 20;
constexpr int32_t kNoResult = 99;  // modifier value that no call command sets

struct Case {
  const char* line;
  int32_t scene;
  int32_t modifier;     // kNoResult: left unset
  const char* message;  // what the line buffer holds afterwards
};

class CallCommandTest : public SceneTableTest {
 protected:
  void SetUp() override {
    SceneTableTest::SetUp();
    table.FillTo(12);
    table.Add("soup");              // 13
    table.Add("\x83\x7d\x83\x56");  // 14: a name whose first trail byte is "}"
    table.FillTo(kScenes);
    table.Install();
  }

  // Reads the line from a 4096-byte area with ParseCallCommand.
  int32_t Parse(const std::string& line) {
    Load(line);
    modifier = static_cast<CallModifier>(kNoResult);
    return ParseCallCommand(area, classes, modifier);
  }

  // Reads all of the line's alternatives first and then chooses among them, as the
  // run does with the line's prepared facts: 0 with kCall for no call command.
  int32_t ReadAllThenChoose(const std::string& line) {
    Load(line);
    modifier = static_cast<CallModifier>(kNoResult);
    if (!IsCallCommand(area, classes)) {
      modifier = kCall;
      return 0;
    }
    std::deque<std::string> texts;  // the alternatives' texts, kept past the next read
    std::vector<CallAlternative> read;
    int32_t position = 0;
    CallAlternative a{};
    while (NextCallAlternative(area, classes, position, a)) {
      a.left = texts.emplace_back(a.left).c_str();
      a.right = texts.emplace_back(a.right).c_str();
      const auto prefix = a.reference - a.token;
      a.token = texts.emplace_back(a.token).c_str();
      a.reference = a.token + prefix;
      read.push_back(a);
    }
    return ChooseCallAlternative(read.data(), static_cast<int32_t>(read.size()), modifier);
  }

  void Load(const std::string& line) {
    std::memset(area, 0, sizeof area);
    std::strncpy(area, line.c_str(), sizeof area - 1);
    ClassifyText(area, classes, kLineCapacity);
  }

  // Each line from an empty line buffer: its result, modifier and message.
  template <size_t N>
  void ExpectCases(const Case (&cases)[N]) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      ClearLine();
      EXPECT_EQ(Parse(c.line), c.scene);
      EXPECT_EQ(modifier, c.modifier);
      EXPECT_EQ(std::string(lineBuffer.text), c.message);
      // The run's way, from the alternatives read once, gives the same.
      ClearLine();
      EXPECT_EQ(ReadAllThenChoose(c.line), c.scene);
      EXPECT_EQ(modifier, c.modifier);
      EXPECT_EQ(std::string(lineBuffer.text), c.message);
    }
  }

  char area[kLineCapacity] = {};
  CharClass classes[kLineCapacity] = {};
  CallModifier modifier = kCall;
};

}  // namespace

TEST_F(CallCommandTest, ReferencesPrefixesAndAlternatives) {
  const Case cases[] = {
      {"{000013}", 13, kCall, ""},
      {"{000013 and more}", 13, kCall, ""},
      {"{900013}", 13, kCall, ""},   // the first digit does not count
      {"{0000140}", 14, kCall, ""},  // digits past the sixth belong to no number
      {"{000014x}", 14, kCall, ""},
      {"{000020}", 20, kCall, ""},  // the last installed scene
      {"{00013}", 0, kCall, "scene \"00013\" not found"},
      {"{000000}", 0, kCall, "scene \"000000\" not found"},
      {"{000021}", 0, kCall, "scene \"000021\" not found"},  // beyond the installed scenes
      {"{099999}", 0, kCall, "scene \"099999\" not found"},
      {"{soup}", 13, kCall, ""},
      {"{soup }", 0, kCall, "scene \"soup \" not found"},
      {"{\x83\x7d\x83\x56}", 14, kCall, ""},
      {"{}", 0, kCall, "scene \"\" not found"},
      {"{;}", 0, kCall, "scene \"\" not found"},
      {"{000013", 13, kCall, ""},
      {"{!000013}", 13, kDisable, ""},
      {"{#soup}", 13, kEnable, ""},
      {"{&000013}", 13, kSetPriority, ""},
      {"{&+000013}", 13, kRaisePriority, ""},
      {"{&-000013}", 13, kLowerPriority, ""},
      {"{*000013}", 13, kClearPriority, ""},
      {"{&!000013}", 0, kSetPriority, "scene \"&!000013\" not found"},
      {"{!000099}", 0, kDisable, "scene \"!000099\" not found"},
      {" {000013}", 0, kCall, ""},
      {"x{000013}", 0, kCall, ""},
      {"\x83\x7b{000013}", 0, kCall, ""},
  };
  ExpectCases(cases);
}

TEST_F(CallCommandTest, FirstApplyingAlternativeWins) {
  const Case cases[] = {
      {"{<%x==1>000013;000014}", 14, kCall, ""},
      {"{<%x==0>000099;000013}", 0, kCall, "scene \"000099\" not found"},
      {"{000013<%x==1>000014}", 13, kCall, ""},
      {"{<%x==1>000013<%x==0>000014}", 14, kCall, ""},
      {"{<%x==1>000013;<%x==2>000014}", -1, kNoResult, ""},
      {"{<%x==1>000013}", -1, kNoResult, ""},
      {"{<%x==0>}", 0, kCall, "scene \"\" not found"},
      {"{<%x==0>", 0, kCall, "scene \"\" not found"},
      {"{000013;}", 13, kCall, ""},
      {"{<%x==1>000013}{000014}", -1, kNoResult, ""},  // "}" ends the alternatives
      {"{<%x==1>000013}x", -1, kNoResult, ""},
  };
  ExpectCases(cases);
}

TEST_F(CallCommandTest, ConditionWithoutClosingBracketYieldsNothing) {
  for (const char* line : {"{<%x==0", "{<%x==0}", "{<%x=", "{<%x!", "{<a>", "{<a=>", "{<", "{;<"}) {
    SCOPED_TRACE(line);
    ClearLine();
    EXPECT_EQ(Parse(line), -1);
    EXPECT_EQ(lineBuffer.length, 0);
  }
  EXPECT_EQ(Parse("{<a>=>000013}"), 13);  // the operator ">=", then the closing ">"
}

TEST_F(CallCommandTest, NumberingSceneCallsOnlyTheFirstTime) {
  EXPECT_EQ(Parse("{<%initial_flag==0>000015}"), 15);
  EXPECT_EQ(modifier, kCall);
  AssignVariable("%initial_flag", "1");
  EXPECT_EQ(Parse("{<%initial_flag==0>000015}"), -1);
  EXPECT_EQ(modifier, kNoResult);
}

TEST_F(CallCommandTest, NotFoundMessageInJapanese) {
  engineSettings.englishMessages = false;
  EXPECT_EQ(Parse("{#nowhere}"), 0);
  EXPECT_EQ(modifier, kEnable);
  EXPECT_STREQ(lineBuffer.text,
               "\x83\x56\x83\x69\x83\x8a\x83\x49\x81\x75#nowhere\x81\x76\x82\xaa\x92\xe8\x8b\x60"
               "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42");
}

TEST_F(CallCommandTest, ParsingNeverTouchesSceneState) {
  for (const char* line : {"{!000013}", "{&+000013}", "{000013}", "{!000500}"}) {
    Parse(line);
  }
  EXPECT_EQ(sceneState.disabled[13 - 1], 0);
  EXPECT_EQ(sceneState.priority[13 - 1], 0);
}

TEST_F(CallCommandTest, LongTokenIsNamedInFull) {
  const std::string name(kLineCapacity - 3, 'n');
  EXPECT_EQ(Parse(std::string("{") + name + "}"), 0);
  // The message is cut by the line buffer, never beyond it.
  EXPECT_EQ(lineBuffer.length, kLineCapacity - 1);
  EXPECT_EQ(std::string(lineBuffer.text, 7), "scene \"");
}

// The scene an alternative names, and the work of finding it: a name is charged as
// compared in full with every scene's name, a number nothing.
TEST(CallAlternative, NamesASceneByDigitsOrName) {
  const struct {
    const char* text;
    int32_t scene;
    int64_t work;
  } cases[] = {{"000394", 394, 0},
               {"900394", 394, 0},
               {"099999", 0, 0},
               {"00039", 0, 6 * (kMaxScenes - 2)},
               {"", 0, 1 * (kMaxScenes - 2)},
               {"start", 1, 6 * (kMaxScenes - 2)},
               {"000001x", 1, 0}};
  SceneTableBuilder table;
  table.Add("start");
  table.FillTo(kMaxScenes - 2);
  table.Install();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string line = std::string("{") + c.text + "}";
    CharClass classes[16];
    ClassifyText(line.c_str(), classes, 16);
    int32_t position = 0;
    CallAlternative a{};
    ASSERT_TRUE(NextCallAlternative(line.c_str(), classes, position, a));
    EXPECT_EQ(a.scene, c.scene);
    EXPECT_EQ(a.lookUpWork, c.work);
    EXPECT_EQ(ResolveSceneReference(c.text), c.scene);
  }
  InstallSceneTable(BuiltinSceneTable());
}

// Every alternative of a line, read one after another without acting on any: its
// condition (and whether it holds now), its modifier and its reference.
TEST_F(CallCommandTest, AlternativesAreReadOneByOne) {
  struct Alternative {
    bool conditional;
    bool applies;
    int32_t modifier;
    std::string token;
    std::string reference;
  };
  struct Line {
    const char* text;
    std::vector<Alternative> alternatives;
  } lines[] = {
      {"{000013}", {{false, true, kCall, "000013", "000013"}}},
      {"{<%x==1>soup;&+nowhere}",
       {{true, false, kCall, "soup", "soup"},
        {false, true, kRaisePriority, "&+nowhere", "nowhere"}}},
      {"{!soup<%x==0>#000013}",
       {{false, true, kDisable, "!soup", "soup"}, {true, true, kEnable, "#000013", "000013"}}},
      {"{<%x==1 soup}", {}},  // an unclosed condition ends the reading
      {"text {soup}", {}},    // no call command: nothing begins at the first byte
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.text);
    std::strncpy(area, l.text, sizeof area - 1);
    ClassifyText(area, classes, kLineCapacity);
    int32_t position = 0;
    CallAlternative a{};
    std::vector<Alternative> read;
    while (NextCallAlternative(area, classes, position, a)) {
      read.push_back({a.conditional, CallAlternativeApplies(a), a.modifier, a.token, a.reference});
    }
    ASSERT_EQ(read.size(), l.alternatives.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].conditional, l.alternatives[i].conditional) << i;
      EXPECT_EQ(read[i].applies, l.alternatives[i].applies) << i;
      EXPECT_EQ(read[i].modifier, l.alternatives[i].modifier) << i;
      EXPECT_EQ(read[i].token, l.alternatives[i].token) << i;
      EXPECT_EQ(read[i].reference, l.alternatives[i].reference) << i;
    }
    EXPECT_EQ(std::string(lineBuffer.text), "");  // reading writes no message
  }
}
