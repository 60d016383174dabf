/*
 * Turns each engine event of a story into one line "file:line: text" on out_, as a RunObserver.
 * where_ holds the source line of the event in hand: LineTaken, Entered, Returned and SceneEnded
 * move it, and each Emit uses it. Branch conditions and the branch draw are only stored as they
 * arrive, and TraceBranchPoint prints them when SceneEnded comes, after which both are cleared.
 * BeginStory must come before a story's events and EndStory after them.
 */
#include "cli/trace.h"

#include <cstring>
#include <utility>

#include "cli/scene_graph.h"
#include "engine/conditions.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/scene_state.h"
#include "engine/variables.h"
#include "scenario/scene_table.h"
#include "text/cp932.h"
#include "text/quote.h"

namespace {

// A scenario text (code page 932) quoted for a trace line.
std::string Quoted(std::string_view cp932) {
  // The text is converted from code page 932 to UTF-8 first, so that QuoteForMessage works on what
  // the reader will see.
  std::string utf8;
  Cp932ToUtf8ForDisplay(cp932, utf8);
  return QuoteForMessage(utf8);
}

// 'scene 24 "corn_soup"'
std::string SceneLabel(int32_t n) {
  // A number outside the installed scenes has no name to look up, so only the number is shown.
  if (n < 1 || n > InstalledSceneCount()) return "scene " + std::to_string(n);
  return "scene " + std::to_string(n) + " " + QuoteForMessage(SceneNameUtf8(n));
}

// '"%x" == "1"', or '"x" (no operator)'
std::string ConditionText(const char* left, ConditionOperator op, const char* right) {
  if (op == ConditionOperator::None) return Quoted(left) + " (no operator)";
  return Quoted(left) + " " + OperatorText(op) + " " + Quoted(right);
}

std::string Number(double value) {
  // FormatWhole writes into this fixed buffer, and the return copies the text into a std::string.
  char text[400];
  FormatWhole(value, text, sizeof text);
  return text;
}

std::string ModifierText(int32_t scene, CallModifier modifier) {
  const std::string label = SceneLabel(scene);
  switch (modifier) {
    // A plain call leaves the switch and gets the wording below; each other modifier returns its
    // own wording here.
    case kCall:
      break;
    case kDisable:
      return "call command disables " + label;
    case kEnable:
      return "call command enables " + label;
    case kSetPriority:
      return "call command sets the priority of " + label + " to 1";
    case kRaisePriority:
      return "call command raises the priority of " + label;
    case kLowerPriority:
      return "call command lowers the priority of " + label;
    case kClearPriority:
      return "call command sets the priority of " + label + " to 0";
  }
  // The end scene is tested first, so its call reads as the story's end whatever the disabled
  // flags hold.
  if (scene == kEndScene) return "call of " + label + ": the story ends";
  // The flags are indexed from 0, so scene n's flag is disabled[n - 1].
  if (sceneState.disabled[scene - 1] != 0) return "call of " + label + ": disabled, no effect";
  return "call of " + label;
}

// True when the block's record k takes part in a choice with its condition
// evaluated: it names a scene and has a condition (as the choice reads them).
bool HasEvaluatedCondition(const SceneRecord& record) {
  // condition[0] being non-null means the record carries at least one condition.
  return record.target >= 1 && record.target <= InstalledSceneCount() &&
         record.condition != nullptr && record.condition[0] != nullptr;
}

}  // namespace

StoryTrace::StoryTrace(std::string file, std::FILE* out) : file_(std::move(file)), out_(out) {}

void StoryTrace::Emit(int32_t line, const std::string& text) {
  std::fprintf(out_, "%s:%d: %s\n", file_.c_str(), line, text.c_str());
}

void StoryTrace::BeginStory(int64_t story, const std::string& startName) {
  story_ = story;
  branchConditions_.clear();
  drawnRecord_ = -1;
  // A start name that finds no installed scene (0, or a number past the count) falls back to
  // kStartScene.
  int32_t start = FindSceneByName(startName.c_str(), sceneNames);
  if (start == 0 || start > InstalledSceneCount()) start = kStartScene;
  where_ = SceneSourceLine(start);
  Emit(where_, "story " + std::to_string(story) + " begins");
  // Entered emits the "entered" line and sets where_ again, to the same scene's source line.
  Entered(start);
}

void StoryTrace::EndStory(RunEnd end) {
  const char* how = "";
  switch (end) {
    case RunEnd::kEndScene:
      how = "the end scene was reached";
      break;
    case RunEnd::kStepLimit:
      how = "the step limit was reached";
      break;
    case RunEnd::kWorkBudget:
      how = "the work budget was spent";
      break;
    case RunEnd::kStoryFull:
      how = "the story buffer is full; the story was cut";
      break;
  }
  Emit(where_, "story " + std::to_string(story_) + " ends: " + how);
  // Flushing at each story's end puts that story's whole trace on out_ before the next story
  // begins.
  std::fflush(out_);
}

void StoryTrace::LineTaken(int32_t scene, int32_t index) { where_ = LineSourceLine(scene, index); }

void StoryTrace::UnsetVariablePrinted(const char* name) {
  Emit(where_, "variable " + Quoted(name) + " printed before anything set it");
}

void StoryTrace::LineFlushed(const char* text, int32_t length, bool lineEnds) {
  // lineEnds false means the next flush continues the same story line.
  Emit(where_, "printed " + Quoted(std::string_view(text, static_cast<size_t>(length))) +
                   (lineEnds ? "" : " (joined to the next)"));
}

void StoryTrace::MessageWritten(EngineMessage message) {
  switch (message) {
    case EngineMessage::SceneNotFound:
      return Emit(where_, "engine message: scene not found");
    case EngineMessage::BracketMismatch:
      return Emit(where_, "engine message: the brackets do not balance; the line is dropped");
    case EngineMessage::StoreFull:
      return Emit(where_,
                  "engine message: the variable store is full; the variable is not created");
  }
}

void StoryTrace::Entered(int32_t scene) {
  where_ = SceneSourceLine(scene);
  Emit(where_, SceneLabel(scene) + " entered");
}

void StoryTrace::CallChosen(int32_t scene, CallModifier modifier) {
  // A negative scene means the call command found no alternative that applies.
  if (scene < 0) {
    Emit(where_, "call command: no alternative applies, no effect");
    return;
  }
  Emit(where_, ModifierText(scene, modifier));
  // Only a plain call into an enabled scene other than the end scene enters it; this test reads
  // the same disabled flag that ModifierText reported.
  if (modifier == kCall && scene != kEndScene && sceneState.disabled[scene - 1] == 0) {
    Entered(scene);
  }
}

// The scene returned to continues after its call line, whose cursor is past it.
void StoryTrace::Returned(int32_t scene) {
  // Scene 0 means there is no caller left, so the story goes on to kFinishedScene.
  if (scene == 0) {
    Emit(where_, "nothing to return to: on to " + SceneLabel(kFinishedScene));
    Entered(kFinishedScene);
    return;
  }
  if (scene == kEndScene) {
    Emit(where_, "return to " + SceneLabel(scene) + ": the story ends");
    return;
  }
  const SceneRecord* header = SceneHeader(scene);
  const int32_t cursor = header != nullptr ? header->cursor : 0;
  // The cursor is already past the call line, so cursor - 1 is that line; a cursor of 0 or a
  // missing header falls back to the scene's own line.
  where_ = cursor > 0 ? LineSourceLine(scene, cursor - 1) : SceneSourceLine(scene);
  Emit(where_, "return to " + SceneLabel(scene));
}

void StoryTrace::SceneEnded(int32_t scene, int32_t next) {
  where_ = SceneSourceLine(scene);
  Emit(where_, SceneLabel(scene) + " ends (visits now " +
                   std::to_string(sceneState.visits[scene - 1]) + ")");
  // This must run before the clearing below, because it reads branchConditions_ and drawnRecord_.
  TraceBranchPoint(scene, next);
  branchConditions_.clear();
  drawnRecord_ = -1;
  // Next 0 or the end scene enters nothing more.
  if (next != 0 && next != kEndScene) Entered(next);
}

// Every record that names a scene, at its "@branch" line, then the choice.
void StoryTrace::TraceBranchPoint(int32_t scene, int32_t next) {
  const SceneRecord* block = SceneHeader(scene);
  const int32_t records = BlockRecordCount(block);
  // Conditions were stored in the order the choice evaluated them. Each record that
  // HasEvaluatedCondition accepts takes the next one, and the size test stops reading past a
  // shorter list.
  size_t condition = 0;
  bool anyTarget = false;
  for (int32_t k = 0; k < records; ++k) {
    const SceneRecord& record = block[k];
    // A record with target 0 names no scene and is not a candidate.
    if (record.target == 0) continue;
    anyTarget = true;
    std::string text = "candidate " + SceneLabel(record.target);
    if (record.target >= 1 && record.target <= InstalledSceneCount()) {
      const int32_t i = record.target - 1;
      text += ": visits " + std::to_string(sceneState.visits[i]) + ", priority " +
              std::to_string(sceneState.priority[i]) +
              (sceneState.disabled[i] != 0 ? ", disabled" : ", not disabled");
    }
    if (HasEvaluatedCondition(record) && condition < branchConditions_.size()) {
      const BranchCondition& c = branchConditions_[condition++];
      text += ", condition " + c.text + (c.holds ? " holds" : " fails");
    }
    Emit(BranchSourceLine(scene, k), text);
  }
  if (!anyTarget) return;
  // Next 0 or no recorded draw means the choice found no candidate.
  if (next == 0 || drawnRecord_ < 0) {
    Emit(where_, "no branch: no candidate qualifies");
    return;
  }
  // The tie the draw picks, as the choice computes it (clamped alike).
  int64_t tie = static_cast<int64_t>(drawTies_ * (drawValue_ / (kRandomMax + 1.0)));
  if (tie >= drawTies_) tie = drawTies_ - 1;
  if (tie < 0) tie = 0;
  Emit(BranchSourceLine(scene, drawnRecord_),
       "branch to " + SceneLabel(next) + ": draw " + std::to_string(drawValue_) + " picks tie " +
           std::to_string(tie + 1) + " of " + std::to_string(drawTies_));
}

// Only stored here; the draw is printed by TraceBranchPoint once SceneEnded arrives.
void StoryTrace::BranchDrawn(int32_t record, int32_t ties, int draw) {
  drawnRecord_ = record;
  drawTies_ = ties;
  drawValue_ = draw;
}

void StoryTrace::AlternativeTaken(int32_t pick, int32_t count, const char* chosen, bool group) {
  // pick counts from 0, so it is printed plus one.
  Emit(where_, std::string(group ? "group alternative " : "alternative ") +
                   std::to_string(pick + 1) + " of " + std::to_string(count) + ": " +
                   Quoted(chosen));
}

void StoryTrace::ConditionEvaluated(ConditionSite site, const char* left, ConditionOperator op,
                                    const char* right, bool holds) {
  const std::string text = ConditionText(left, op, right);
  // Branch conditions are held back, to be paired with their candidate records in
  // TraceBranchPoint.
  if (site == ConditionSite::Branch) {
    branchConditions_.push_back({text, holds});
    return;
  }
  Emit(where_, std::string(site == ConditionSite::Call ? "call condition " : "condition ") + text +
                   (holds ? " holds" : " fails"));
}

void StoryTrace::VariableChanged(const char* writtenName, int slot) {
  const VariableStore& s = variableStore;
  // A name written with a leading '%' is numeric and reads number[slot]; any other name is text,
  // read by its stored length valueLength[slot].
  const bool numeric = writtenName[0] == '%';
  const std::string value =
      numeric ? Number(s.number[slot])
              : Quoted(std::string_view(s.value[slot], static_cast<size_t>(s.valueLength[slot])));
  Emit(where_, "assignment " + Quoted(writtenName) + " = " + value);
}
