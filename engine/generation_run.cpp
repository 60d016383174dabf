#include "engine/generation_run.h"

#include <cstdint>
#include <cstring>

#include "engine/alternatives.h"
#include "engine/branch_selection.h"
#include "engine/call_commands.h"
#include "engine/call_stack.h"
#include "engine/line_facts.h"
#include "engine/line_interpreter.h"
#include "engine/run_observer.h"
#include "engine/scene_state.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/text_scan.h"
#include "engine/variables.h"
#include "engine/work_budget.h"
#include "scenario/scene_table.h"

namespace {

// Work charged per byte of a taken line: its bytes pass through several steps
// (classes, bracket check, call parse, interpretation), and a line dense with
// brackets and marks costs about this many bytes' scanning per byte.
constexpr int64_t kLineWork = 16;

// Work areas of the run: a line reduced by its alternatives and groups, and its classes.
CharClass expandedClasses[kLineCapacity];
char expandedLine[kLineCapacity];

RunEnd lastRunEnd = RunEnd::kEndScene;

// The start scene last found, for its name and the table it was found in: a program
// asks for the same name run after run, and a look-up walks every scene's name.
struct StartLookUp {
  uint32_t table = 0;  // SceneTableGeneration() when found; 0: nothing found yet
  char name[kStartNameLimit + 1];
  int32_t scene = 0;
};
StartLookUp lastStart;

// The scene of that name, or the start scene when none has it.
int32_t StartScene(const char* name) {
  if (name == nullptr) name = "";
  if (lastStart.table == SceneTableGeneration() && std::strcmp(name, lastStart.name) == 0) {
    return lastStart.scene;
  }
  int32_t scene = FindSceneByName(name, sceneNames);
  if (scene == 0 || scene > InstalledSceneCount()) scene = kStartScene;
  const size_t length = strnlen(name, sizeof lastStart.name);
  if (length < sizeof lastStart.name) {  // a longer name is looked up every time
    std::memcpy(lastStart.name, name, length + 1);
    lastStart.table = SceneTableGeneration();
    lastStart.scene = scene;
  }
  return scene;
}

// Where the run stands. One cursor per scene, kept in the scene's header, is
// shared by every activation of that scene; the facts of the scene's lines are
// looked up once per entry.
struct Position {
  int32_t scene = 0;
  SceneRecord* block = nullptr;
  const LineFacts* lines = nullptr;
  int32_t lineCount = 0;

  Position() = default;
  Position(int32_t n, SceneRecord* header) : scene(n), block(header) {
    lines = FactsOfScene(n, lineCount);
  }
  // The line under the cursor, or null past the scene's last line.
  const LineFacts* Line() const {
    const int32_t cursor = block->cursor;
    return cursor >= 0 && cursor < lineCount ? lines + cursor : nullptr;
  }
};

void ResetRun() {
  PrepareLineFacts();
  ClearStory();
  ClearLine();
  ResetCallStack();
  ResetVariableStore();
  ResetWork();
  // Every installed scene has its header at sceneHeaders[n - 1].
  const int32_t scenes = InstalledSceneCount();
  for (int32_t n = 1; n <= scenes; ++n) sceneHeaders[n - 1]->cursor = 0;
  ResetSceneStateForRun(scenes);
}

// False when the scene does not exist: the run cannot go on.
bool Enter(Position& at, int32_t scene) {
  SceneRecord* block = SceneHeader(scene);
  if (block == nullptr) return false;
  at = Position{scene, block};
  return true;
}

// The scene has no line left: its cursor goes back to 0, its visits rise, and the
// run moves to a branch, back to the caller, or to the finished scene. False when
// the run ends here.
bool EndScene(Position& at) {
  at.block->cursor = 0;
  CountVisit(at.scene);
  int32_t next = ChooseBranch(at.block);
  if (runObserver != nullptr) {
    runObserver->SceneEnded(at.scene, next);
    if (next != 0) runObserver->BranchTaken(at.scene, next);
  }
  if (next == kEndScene) return false;
  if (next == 0) {
    SceneRecord* callerBlock = nullptr;
    next = PopCall(&callerBlock);
    if (runObserver != nullptr) runObserver->Returned(next);
    if (next == kEndScene) return false;
    if (next == 0) next = kFinishedScene;
  }
  return Enter(at, next);
}

// The next line of the run, with the cursor already past it; null, with how the
// run ended, when it ends while looking for one: at the end scene, when the scene
// ends in a row spend the step limit, or when they spend the work budget.
const LineFacts* TakeLine(Position& at, RunEnd& end) {
  for (int32_t ends = 0; ends < kStepLimit; ++ends) {
    const LineFacts* line = at.Line();
    if (line != nullptr) {
      if (runObserver != nullptr) runObserver->LineTaken(at.scene, at.block->cursor);
      ++at.block->cursor;
      return line;
    }
    end = RunEnd::kEndScene;
    if (!EndScene(at)) return nullptr;
    end = RunEnd::kWorkBudget;
    if (WorkBudgetSpent()) return nullptr;
  }
  end = RunEnd::kStepLimit;
  return nullptr;
}

// A line without any "|" or "(" byte has neither a separator nor a group: its steps
// were read when the table was installed. Any other line is reduced, then read.
void RunTextPipeline(const LineFacts& line) {
  if (!line.mayHoldAlternatives) {
    RunPreparedLine(line);
    return;
  }
  PickAlternative(line.text, expandedLine);
  ExpandGroups(expandedLine);
  const auto expandedLength = static_cast<int32_t>(strnlen(expandedLine, kLineCapacity - 1));
  ClassifyText(expandedLine, expandedClasses);
  InterpretLine(expandedLine, expandedLength, expandedClasses);
}

// The scene a call command chooses now (-1: none applies); 0 for any other line.
int32_t CallOf(const LineFacts& line, CallModifier& modifier) {
  if (!line.isCall) return 0;
  return ChooseCallAlternative(line.alternatives, line.alternativeCount, modifier);
}

// One taken line: a text line, a call, a modifier, or nothing. False when a call
// of the end scene ends the run.
bool ProcessLine(const LineFacts& line, Position& at) {
  ChargeWork(kLineWork * line.length);
  if (!line.bracketsBalance) {
    CheckBrackets(line.text, line.length, line.classes);  // writes the message
    return true;
  }
  CallModifier modifier = kCall;
  const int32_t scene = CallOf(line, modifier);
  if (scene != 0 && runObserver != nullptr) runObserver->CallChosen(scene, modifier);
  if (scene < 0 || scene > InstalledSceneCount()) return true;
  if (modifier != kCall) {
    if (scene > 0) ApplySceneModifier(modifier, scene);
    return true;
  }
  if (scene == 0) {
    RunTextPipeline(line);
    return true;
  }
  if (scene == kEndScene) return false;  // whether disabled or not
  if (sceneState.disabled[scene - 1] != 0) return true;
  SceneRecord* const called = SceneHeader(scene);
  PushCall(at.scene, at.block, scene, called);
  at = Position{scene, called};  // a called scene keeps its cursor
  return true;
}

// One line per pass from the start scene until the end scene is reached or the
// step limit or the work budget is spent. Returns how the run ended.
RunEnd Walk(Position& at) {
  for (int32_t taken = 0; taken < kStepLimit; ++taken) {
    RunEnd end = RunEnd::kEndScene;
    const LineFacts* line = TakeLine(at, end);
    if (line == nullptr) return end;
    if (!ProcessLine(*line, at)) return RunEnd::kEndScene;
    if (WorkBudgetSpent()) return RunEnd::kWorkBudget;
  }
  return RunEnd::kStepLimit;
}

bool StoryIsFull() { return storyBuffer.position >= kStoryCapacity - 1; }

}  // namespace

// Reset, start scene, then the walk. The line buffer is never flushed here: what
// is left in it when the run ends is not part of the story.
void GenerateStory(const char* startName) {
  ResetRun();
  const int32_t start = StartScene(startName);
  Position at{};
  lastRunEnd = Enter(at, start) ? Walk(at) : RunEnd::kEndScene;
  if (StoryIsFull()) lastRunEnd = RunEnd::kStoryFull;
}

RunEnd LastRunEnd() { return lastRunEnd; }
