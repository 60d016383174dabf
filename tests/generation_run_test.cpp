/*
 * Runs GenerateStory over small scene tables built with SceneTableBuilder and checks the story
 * buffer, the per-scene visit counts, the scene flags, the call stack and LastRunEnd.
 * AddSystemScenes lays out the fixed scenes 1, 6 and 7 that every table here shares, and
 * BuildSkeleton adds a plot choice with numbered parts on top of them. Each test installs its
 * table before generating. sceneState is kept between runs unless a test resets it, so visit
 * counts add up across GenerateStory calls. The last test attaches a RecordingObserver through
 * runObserver and checks the order of hook calls against an unobserved run.
 */
#include "engine/generation_run.h"

#include <string>
#include <vector>

#include "engine/run_observer.h"
#include "tests/scene_fixture.h"

namespace {

// These are the scene numbers that BuildSkeleton's first two Adds give the plots, right after
// scene 7; other tests that add their own scenes 8 and 9 use them as branch targets too.
constexpr int32_t kPlotA = 8;
constexpr int32_t kPlotB = 9;

// Scenes 1, 6 and 7 with their fixed roles; scene 1 gets the given lines and
// branches, and fillers lead up to scene 7.
void AddSystemScenes(SceneTableBuilder& table, std::vector<std::string> startLines = {},
                     std::vector<Branch> startBranches = {}) {
  // This is scene 1. FillTo(5) pads the table so that the next Add becomes scene 6, which branches
  // to the end scene 7.
  table.Add("start", std::move(startLines), std::move(startBranches));
  table.FillTo(5);
  table.Add("finished", {}, {{7}});
  table.Add("end");
}

// The skeleton of the built-in scenario: 1 -> top scene 14, which calls the plot
// choice 13 and then the closing scene 16; each plot numbers its parts through
// scene 17, which resets the number on its first call in a run.
void BuildSkeleton(SceneTableBuilder& table) {
  // Scene 1's only branch goes to the top scene 14, so the story text comes from what scene 14
  // calls.
  AddSystemScenes(table, {}, {{14}});
  table.Add("plot a", {"Plot A", "{000017}", "The fox ran.", "{000017}", "The owl sang."});
  table.Add("plot b", {"Plot B", "{000017}", "Only one part."});
  table.FillTo(12);
  table.Add("plots", {}, {{kPlotA}, {kPlotB}});  // 13
  table.Add("top", {"{000013}", "{000016}"});    // 14
  table.Add("number reset", {"[%No=0]"});        // 15
  table.Add("closing", {"/", "-The end."});      // 16
  // The initial_flag guard lets only the first call in a run reset No through scene 15 and set the
  // flag through scene 18. Every call then increments No and writes a blank line, the number and
  // another blank line, as "  1." in kStoryA shows.
  table.Add("numbering", {"{<%initial_flag==0>000015}", "{<%initial_flag==0>000018}", "[%No++]",
                          "/", "~~[%No].", "/"});      // 17
  table.Add("numbering flag", {"[%initial_flag=1]"});  // 18
  table.Install();
}

// This is the expected story when the plot choice picks plot A. Every line ends in "\r\n", and
// each "/" line of scene 17 shows as an empty line.
const char kStoryA[] =
    "Plot A\r\n"
    "\r\n"
    "  1.\r\n"
    "\r\n"
    "The fox ran.\r\n"
    "\r\n"
    "  2.\r\n"
    "\r\n"
    "The owl sang.\r\n"
    "\r\n"
    "-The end.\r\n";

const char kStoryB[] =
    "Plot B\r\n"
    "\r\n"
    "  1.\r\n"
    "\r\n"
    "Only one part.\r\n"
    "\r\n"
    "-The end.\r\n";

// The table used by the tests is inherited from SceneTableTest.
class GenerateStoryTest : public SceneTableTest {
 protected:
  // Scenes are numbered from 1, so scene n's count sits at index n - 1.
  static int32_t Visits(int32_t scene) { return sceneState.visits[scene - 1]; }
  // This reads up to the first NUL, so it needs the story buffer to be NUL-terminated after a run.
  static std::string StoryText() { return std::string(storyBuffer.text); }
};

}  // namespace

TEST_F(GenerateStoryTest, SkeletonRunsFromStartToEnd) {
  BuildSkeleton(table);
  // ScriptedRandomLeft below checks that all three scripted values were consumed, no more and no
  // fewer.
  ScriptRandom({0, 0, 0});  // scene 1's branch, the plot tie, scene 6's branch
  GenerateStory("");
  EXPECT_EQ(ScriptedRandomLeft(), 0);
  EXPECT_EQ(StoryText(), kStoryA);
  EXPECT_EQ(LastRunEnd(), RunEnd::kEndScene);
  EXPECT_EQ(storyBuffer.position, static_cast<int32_t>(sizeof kStoryA - 1));
  // Every scene end counts once, also for scenes only passed through.
  const int32_t visits[][2] = {{1, 1},  {6, 1},  {7, 0},  {kPlotA, 1}, {kPlotB, 0}, {13, 1},
                               {14, 1}, {15, 1}, {16, 1}, {17, 2},     {18, 1}};
  // Scene 17 ends twice because plot A calls it twice. Scene 7 never ends, since the run stops on
  // reaching it. Scene 6 counts although it only branches on.
  for (const auto& v : visits) {
    SCOPED_TRACE(v[0]);
    EXPECT_EQ(Visits(v[0]), v[1]);
  }

  // The next run prefers the plot not yet seen and forgets the variables.
  GenerateStory("");
  // No values are scripted for this run. Plot B wins with 0 visits against plot A's 1, and its
  // part number restarts at 1 because the variables were cleared, while visits carry over and
  // scene 17 reaches 3.
  EXPECT_EQ(StoryText(), kStoryB);
  EXPECT_EQ(Visits(kPlotB), 1);
  EXPECT_EQ(Visits(17), 3);
}

TEST_F(GenerateStoryTest, EmptyOrUnknownStartNameStartsAtSceneOne) {
  BuildSkeleton(table);
  // The null pointer is taken like an unknown name. "start " with its trailing space does not
  // match scene 1's name, yet the run still starts at scene 1.
  for (const char* name : {"", "nobody", "start", "start ", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name ? name : "(null)");
    // Clearing the visits gives each name the same tie between the plots, so the scripted zeros
    // pick plot A again.
    sceneState = SceneState{};
    ScriptRandom({0, 0, 0});
    GenerateStory(name);
    EXPECT_EQ(StoryText(), kStoryA);
  }
}

TEST_F(GenerateStoryTest, StartAtAPlotRunsOnlyThatPlot) {
  BuildSkeleton(table);
  GenerateStory("plot b");
  EXPECT_EQ(StoryText(), "Plot B\r\n\r\n  1.\r\n\r\nOnly one part.\r\n");
  EXPECT_EQ(Visits(1), 0);
  // The run never enters scene 1, yet scene 6 follows the started scene just as it follows scene
  // 1, so the closing scene 16 is never reached.
  EXPECT_EQ(Visits(6), 1);
}

TEST_F(GenerateStoryTest, StartAtTheEndOrFinishedSceneGivesAnEmptyStory) {
  BuildSkeleton(table);
  GenerateStory("end");
  EXPECT_EQ(StoryText(), "");
  EXPECT_EQ(Visits(7), 1);  // ended once, then scene 6 led back to it
  EXPECT_EQ(Visits(6), 1);
  GenerateStory("finished");
  EXPECT_EQ(StoryText(), "");
  // Arriving at scene 7 through scene 6's branch leaves its count at 1; only starting there
  // counted it.
  EXPECT_EQ(Visits(7), 1);
  EXPECT_EQ(Visits(6), 2);
}

// Tables without the fixed scenes: a run whose next scene does not exist ends there.
TEST_F(GenerateStoryTest, SmallTablesEndWhereTheNextSceneIsMissing) {
  const struct {
    const char* what;
    int32_t scenes;
    const char* story;
    int32_t startVisits;
  } cases[] = {
      {"empty table", 0, "", 0},
      {"no finished scene", 2, "a\r\nb\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneTableBuilder small;
    // With no scenes, FillTo(0) adds nothing and the story stays empty. With two, scene 1 writes
    // its lines and the run stops where scene 6 would be.
    if (c.scenes > 0) small.Add("start", {"a", "b"});
    small.FillTo(c.scenes);
    small.Install();
    sceneState = SceneState{};
    GenerateStory("");
    EXPECT_EQ(StoryText(), c.story);
    EXPECT_EQ(Visits(1), c.startVisits);
  }
}

TEST_F(GenerateStoryTest, CallOfTheEndSceneEndsTheRunEvenWhenDisabled) {
  // Scene 7 is disabled first, yet calling it still ends the run, so "after" is never written and
  // scene 1 never ends.
  AddSystemScenes(table, {"before", "{!000007}", "{000007}", "after"});
  table.Install();
  GenerateStory("");
  EXPECT_EQ(StoryText(), "before\r\n");
  EXPECT_EQ(Visits(1), 0);  // the run ended inside scene 1
  EXPECT_EQ(callStack.total, 0);
}

TEST_F(GenerateStoryTest, DisabledOnlyBlocksCallsAndBranches) {
  AddSystemScenes(table, {"{!000009}", "{000009}", "{000008}", "back"});
  // Scene 8 disables scenes 1 and 6. Returning into scene 1 and then moving on to scene 6 are
  // neither calls nor branches, so both still happen.
  table.Add("callee", {"{!000001}", "{!000006}", "in 8"});  // 8
  table.Add("blocked", {"never"});                          // 9
  table.Install();
  GenerateStory("");
  EXPECT_EQ(StoryText(), "in 8\r\nback\r\n");
  EXPECT_EQ(callStack.total, 1);  // the call of the disabled scene 9 made no entry
  EXPECT_EQ(Visits(6), 1);        // entered although disabled
  // The flag stays in sceneState after the run ends; the next run clears it, as the modifier test
  // checks.
  EXPECT_EQ(sceneState.disabled[1 - 1], 1);
}

TEST_F(GenerateStoryTest, ModifiersChangeSceneStateForTheRun) {
  const struct {
    std::vector<std::string> lines;
    int32_t disabled;
    int32_t priority;
  } cases[] = {
      {{"{!000008}"}, 1, 0},
      {{"{!000008}", "{#000008}"}, 0, 0},
      {{"{&000008}"}, 0, 1},
      {{"{&+000008}", "{&+000008}", "{&+000008}", "{&-000008}"}, 0, 2},
      {{"{&-000008}"}, 0, 0},
      {{"{&+000008}", "{&+000008}", "{*000008}"}, 0, 0},
      {{"{!000500}", "{&000500}"}, 0, 0},  // no such scene: only the messages
  };
  // In these cases "!" sets disabled and "#" clears it. "&" sets priority 1, "&+" and "&-" step
  // it, never below 0 as the lone "&-" shows, and "*" sets it back to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    // Each case needs a fresh builder, because Add only appends and the target must be scene 8.
    table = SceneTableBuilder{};
    AddSystemScenes(table, c.lines);
    table.Add("target");
    table.Install();
    GenerateStory("");
    EXPECT_EQ(sceneState.disabled[8 - 1], c.disabled);
    EXPECT_EQ(sceneState.priority[8 - 1], c.priority);
    GenerateStory("end");  // every run starts from cleared flags
    EXPECT_EQ(sceneState.disabled[8 - 1], 0);
    EXPECT_EQ(sceneState.priority[8 - 1], 0);
  }
}

TEST_F(GenerateStoryTest, PriorityStepsBranchChoice) {
  AddSystemScenes(table, {"{&000009}"}, {{kPlotA}, {kPlotB}});
  table.Add("a", {"A"});
  table.Add("b", {"B"});
  table.Install();
  // With 50 visits to plot B, visits alone would favour plot A, as the second run of the first
  // test shows; the priority set on scene 9 outweighs that.
  sceneState.visits[kPlotB - 1] = 50;
  GenerateStory("");
  EXPECT_EQ(StoryText(), "B\r\n");
}

TEST_F(GenerateStoryTest, SelfCallingSceneEndsOnlyAtTheStepLimit) {
  AddSystemScenes(table, {"{000001}", "tick"});
  table.Install();
  GenerateStory("");
  std::string expected;
  // The expected story holds kStepLimit / 2 ticks, matching the kStepLimit / 2 call stack entries
  // checked below.
  for (int i = 0; i < kStepLimit / 2; ++i) expected += "tick\r\n";
  EXPECT_EQ(StoryText(), expected);
  EXPECT_EQ(Visits(1), kStepLimit / 2 - 1);  // the last activation never ends
  EXPECT_EQ(callStack.total, kStepLimit / 2);
  EXPECT_EQ(LastRunEnd(), RunEnd::kStepLimit);
}

TEST_F(GenerateStoryTest, LineAfterTheStepLimitIsNeverTaken) {
  std::vector<std::string> lines;
  for (int i = 0; i <= kStepLimit; ++i) lines.push_back(std::to_string(i));
  AddSystemScenes(table, lines);
  table.Install();
  GenerateStory("");
  const std::string story = StoryText();
  EXPECT_EQ(story.substr(0, 6), "0\r\n1\r\n");
  EXPECT_EQ(story.substr(story.size() - 7), "29999\r\n");
  EXPECT_EQ(story.find("30000"), std::string::npos);
  EXPECT_EQ(Visits(1), 0);
  EXPECT_EQ(LastRunEnd(), RunEnd::kStepLimit);
}

TEST_F(GenerateStoryTest, SceneEndsWithoutLinesEndAtTheStepLimit) {
  AddSystemScenes(table, {}, {{8}});
  table.Add("loop", {}, {{1}});
  table.Install();
  GenerateStory("");
  EXPECT_EQ(StoryText(), "");
  // Scenes 1 and 8 branch to each other with no lines, so every step is a scene end and their
  // visits together reach exactly kStepLimit.
  EXPECT_EQ(Visits(1) + Visits(8), kStepLimit);
  EXPECT_EQ(LastRunEnd(), RunEnd::kStepLimit);
}

TEST_F(GenerateStoryTest, RejectedLineIsSkippedNotRetried) {
  AddSystemScenes(table, {"(a", "b"});
  table.Install();
  GenerateStory("");
  EXPECT_EQ(StoryText(),
            "illegal parenthesis in message \"(a\" mismatch found at count of ()\r\n"
            "b\r\n");
}

TEST_F(GenerateStoryTest, NotFoundMessageJoinsTheNextFlushedLine) {
  AddSystemScenes(table, {"{nowhere}", "{000500}", "text"});
  table.Install();
  GenerateStory("");
  // Each message goes into the line buffer with no line break, so both precede "text" on the one
  // flushed line.
  EXPECT_EQ(StoryText(), "scene \"nowhere\" not foundscene \"000500\" not foundtext\r\n");
}

TEST_F(GenerateStoryTest, MessageAfterTheLastFlushIsDropped) {
  AddSystemScenes(table, {"text", "{nowhere}"});
  table.Install();
  GenerateStory("");
  EXPECT_EQ(StoryText(), "text\r\n");
  // The message still waits in the line buffer after the run. The next run starts from an empty
  // line, so the message never reaches the story.
  EXPECT_GT(lineBuffer.length, 0);
  GenerateStory("");
  EXPECT_EQ(StoryText(), "text\r\n");
}

TEST_F(GenerateStoryTest, OverlongLineIsCutToTheLineCapacity) {
  const std::string line(kLineCapacity + 900, 'a');
  AddSystemScenes(table, {line, std::string("(") + line});
  table.Install();
  GenerateStory("");
  const std::string story = StoryText();
  // Only kLineCapacity - 1 characters of the overlong line fit before its "\r\n".
  const std::string kept(kLineCapacity - 1, 'a');
  EXPECT_EQ(story.substr(0, kept.size() + 2), kept + "\r\n");
  EXPECT_NE(story.find("illegal parenthesis in message \"(aaa"), std::string::npos);
}

// A story that reaches the story capacity says so, whatever then ended the run.
TEST_F(GenerateStoryTest, FullStoryIsTheEndItReports) {
  // Scene 1 calls itself and writes a line of full line capacity on each pass, so the story buffer
  // fills and position stops one short of kStoryCapacity.
  const std::string line(kLineCapacity - 1, 'a');
  AddSystemScenes(table, {"{000001}", line});
  table.Install();
  GenerateStory("");
  EXPECT_EQ(storyBuffer.position, kStoryCapacity - 1);
  EXPECT_EQ(LastRunEnd(), RunEnd::kStoryFull);
}

namespace {

// Writes down what the hooks report, one entry per call.
class RecordingObserver : public RunObserver {
 public:
  void LineTaken(int32_t scene, int32_t index) override {
    events.push_back("line " + std::to_string(scene) + "." + std::to_string(index));
  }
  void BranchTaken(int32_t scene, int32_t target) override {
    events.push_back("branch " + std::to_string(scene) + ">" + std::to_string(target));
  }
  void UnsetVariablePrinted(const char* name) override {
    events.push_back(std::string("unset ") + name);
  }
  // Flushes with lineEnds false are marked "(joined)".
  void LineFlushed(const char* text, int32_t length, bool lineEnds) override {
    events.push_back("flush " + std::string(text, static_cast<size_t>(length)) +
                     (lineEnds ? "" : " (joined)"));
  }
  void MessageWritten(EngineMessage message) override {
    events.push_back(message == EngineMessage::SceneNotFound ? "not found" : "brackets");
  }
  std::vector<std::string> events;
};

}  // namespace

// The hooks report each step where it happens, and a run without an observer is
// the same run: the observer only watches.
TEST_F(GenerateStoryTest, ObserverSeesLinesBranchesPrintsFlushesAndMessages) {
  // Scene 1's lines cover an unset plain variable, a missing scene, an unset % variable, an
  // unbalanced bracket and a set variable; the scene then branches to scene 8.
  AddSystemScenes(table, {"[x]-", "{nowhere}", "[%y]", "(a", "[x=1][x]"}, {{kPlotA}});
  table.Add("a", {"A"});
  table.Install();
  GenerateStory("");
  const std::string unobserved = StoryText();
  RecordingObserver observer;
  // runObserver points at a stack object, so it is set back to null before observer goes out of
  // scope.
  runObserver = &observer;
  GenerateStory("");
  runObserver = nullptr;
  EXPECT_EQ(StoryText(), unobserved);
  // As the flushes show, the unset "x" prints as its own name and the unset "%y" as 0. No branch
  // is reported from scene 8 on to scene 6.
  const std::vector<std::string> expected = {
      "line 1.0",
      "unset x",
      "flush x (joined)",  // a final "-" joins the next flush
      "line 1.1",
      "not found",  // the message waits for the next flush
      "line 1.2",
      "unset y",
      "flush scene \"nowhere\" not found0",
      "line 1.3",
      "brackets",
      "flush illegal parenthesis in message \"(a\" mismatch found at count of ()",
      "line 1.4",
      "flush 1",
      "branch 1>8",
      "line 8.0",
      "flush A",
      "branch 6>7",
  };
  EXPECT_EQ(observer.events, expected);
}
