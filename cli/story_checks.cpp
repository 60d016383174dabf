#include "cli/story_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/scene_graph.h"
#include "engine/engine.h"
#include "engine/run_observer.h"
#include "engine/scene_state.h"
#include "engine/text_scan.h"
#include "engine/work_budget.h"
#include "text/cp932.h"

namespace {

// Bytes a flush adds to the story beyond the line itself: the indent and CR LF.
constexpr int32_t kFlushExtraBytes = 4;

// A rule drawn with one character ("-----", "=====") is layout, not a repeated line.
bool IsRule(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return true;
  for (char c : text) {
    if (c != ' ' && c != text[first]) return false;
  }
  return true;
}

// The line's first characters, quoted for a message.
std::string Excerpt(const std::string& cp932) {
  constexpr int32_t kExcerptCharacters = 30;
  size_t end = 0;
  for (int32_t n = 0; n < kExcerptCharacters && end < cp932.size(); ++n) {
    end += Cp932CharacterLength(cp932, end);
  }
  const std::string quoted = QuotedText(cp932.substr(0, end));
  return end < cp932.size() ? quoted.substr(0, quoted.size() - 1) + "...\"" : quoted;
}

// Watches one story at a time; where_ is the source line being interpreted.
class StoryWatch : public RunObserver {
 public:
  StoryWatch(LintFindings& findings, const std::vector<KnownName>& setVariables,
             CoverageCounts* coverage)
      : findings_(findings), coverage_(coverage) {
    for (const KnownName& v : setVariables) setAt_.emplace(v.name, v.line);
    for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
      if (IsBranchPoint(n)) branchPoints_.insert(n);
    }
  }

  void BeginStory(int64_t story, int32_t startScene) {
    story_ = story;
    where_ = SceneSourceLine(startScene);
    line_.clear();
    lines_.clear();
    choices_.clear();
    pendingNotFound_.clear();
    filledAt_ = 0;
    drawnRecord_ = -1;
    if (coverage_ != nullptr) coverage_->BeginStory(story);
    storeFull_ = false;
  }

  // Every way a run can end is named here, so that a new one cannot pass unseen.
  void EndStory(RunEnd end) {
    switch (end) {
      case RunEnd::kEndScene:
        return;
      case RunEnd::kStepLimit:
        return Report(where_, LintCheck::RunLimit,
                      "the story ended at the step limit of " + std::to_string(kStepLimit) +
                          " lines or scene ends");
      case RunEnd::kWorkBudget:
        return Report(where_, LintCheck::RunLimit,
                      "the story ended when the run had spent its work budget of " +
                          std::to_string(engineSettings.workBudget) + " bytes scanned");
      case RunEnd::kStoryFull:
        return Report(filledAt_ != 0 ? filledAt_ : where_, LintCheck::RunLimit,
                      "the story reached the story buffer's capacity of " +
                          std::to_string(kStoryCapacity) + " bytes and was cut");
    }
  }

  void LineTaken(int32_t scene, int32_t index) override {
    where_ = LineSourceLine(scene, index);
    if (coverage_ != nullptr) coverage_->LineTaken(scene, index);
  }

  void BranchDrawn(int32_t record, int32_t, int) override { drawnRecord_ = record; }

  void SceneEnded(int32_t scene, int32_t) override {
    if (coverage_ != nullptr) coverage_->SceneEnded(scene, drawnRecord_);
    drawnRecord_ = -1;
  }

  void BranchTaken(int32_t scene, int32_t target) override {
    if (branchPoints_.count(scene) != 0 && !choices_.insert({scene, target}).second) {
      Report(SceneSourceLine(scene), LintCheck::RepeatedChoice,
             "branch point " + QuotedSceneName(scene) + " took the branch to " +
                 QuotedSceneName(target) + " twice in a story");
    }
    where_ = SceneSourceLine(target);
  }

  // A variable that no line sets has its static finding; after the store is full,
  // a variable that could not be created is that finding's.
  void UnsetVariablePrinted(const char* name) override {
    const auto set = setAt_.find(name);
    if (set == setAt_.end() || storeFull_) return;
    Report(where_, LintCheck::UnsetVariable,
           "variable " + QuotedText(name) + " printed before anything set it (line " +
               std::to_string(set->second) + " sets it)");
  }

  void MessageWritten(EngineMessage message) override {
    switch (message) {
      case EngineMessage::BracketMismatch:
        return Report(where_, LintCheck::EngineMessage, "the story holds the bracket message");
      case EngineMessage::SceneNotFound:
        pendingNotFound_.push_back(where_);  // in the story once the line buffer is flushed
        return;
      case EngineMessage::StoreFull:
        storeFull_ = true;
        return Report(where_, LintCheck::VariableStoreFull,
                      "the variable store is full: this line would create variable number " +
                          std::to_string(kMaxVariables + 1) +
                          " of the story, which holds at most " + std::to_string(kMaxVariables) +
                          ", so the variable is not created and the story prints the engine's "
                          "message; use fewer variables in one story");
    }
  }

  void LineFlushed(const char* text, int32_t length, bool lineEnds) override {
    if (length > 0) {
      for (int32_t line : pendingNotFound_) {
        Report(line, LintCheck::EngineMessage, "the story holds the scene-not-found message");
      }
      pendingNotFound_.clear();
    }
    if (filledAt_ == 0 && storyBuffer.position + length + kFlushExtraBytes >= kStoryCapacity - 1) {
      filledAt_ = where_;  // this flush fills the story
    }
    line_.append(text, static_cast<size_t>(length));
    if (!lineEnds) return;
    CheckRepeated();
    line_.clear();
  }

 private:
  void Report(int32_t line, LintCheck check, std::string message) {
    findings_.AddFromStory(line, check, story_, std::move(message));
  }

  void CheckRepeated() {
    if (static_cast<int32_t>(Cp932CharacterCount(line_)) < kRepeatedLineCharacters || IsRule(line_))
      return;
    if (lines_.insert(line_).second) return;
    Report(where_, LintCheck::RepeatedLine,
           "the line " + Excerpt(line_) + " was printed a second time in a story");
  }

  LintFindings& findings_;
  CoverageCounts* coverage_;
  int32_t drawnRecord_ = -1;  // of the choice of the scene ending now
  std::set<int32_t> branchPoints_;
  int64_t story_ = 0;
  int32_t where_ = 0;
  std::string line_;                               // the story line being flushed
  std::set<std::string> lines_;                    // long lines of this story
  std::set<std::pair<int32_t, int32_t>> choices_;  // branch point, target
  std::vector<int32_t> pendingNotFound_;           // lines of messages not yet flushed
  int32_t filledAt_ = 0;                           // the line whose flush filled the story
  std::map<std::string, int32_t> setAt_;           // variables some line sets, and that line
  bool storeFull_ = false;                         // this story's variable store ran full
};

}  // namespace

int64_t RunStoryChecks(LintFindings& findings, int64_t stories, std::time_t seed,
                       const std::vector<KnownName>& setVariables, CoverageCounts* coverage) {
  StartEngineWithoutStatistics(seed);
  StoryWatch watch(findings, setVariables, coverage);
  runObserver = &watch;
  const int64_t fresh = stories / 2;
  const int64_t budget = kLintBudgetStories * engineSettings.workBudget;
  int64_t work = 0;
  int64_t story = 0;
  while (story < stories) {
    if (story <= fresh) ForgetVisits();  // story == fresh begins the growing history
    watch.BeginStory(story, kStartScene);
    GenerateStory("");
    watch.EndStory(LastRunEnd());
    work += WorkDone();
    ++story;
    if (work >= budget && story < stories) {
      findings.Add(SceneSourceLine(kStartScene), LintCheck::LintBudget,
                   "the checks stopped after " + std::to_string(story) + " of " +
                       std::to_string(stories) + " stories, when their work budget of " +
                       std::to_string(budget) +
                       " bytes scanned was spent; the story findings come from those stories");
      break;
    }
  }
  runObserver = nullptr;
  return story;
}
