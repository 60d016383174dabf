#include "cli/story_checks.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/scene_graph.h"
#include "engine/engine.h"
#include "engine/run_observer.h"
#include "engine/scene_state.h"
#include "engine/text_scan.h"
#include "text/byte_class.h"
#include "text/cp932.h"

namespace {

// Bytes a flush adds to the story beyond the line itself: the indent and CR LF.
constexpr int32_t kFlushExtraBytes = 4;

// Characters of a code page 932 text; a lead byte and its trail count once.
int32_t CountCharacters(const std::string& text) {
  int32_t n = 0;
  for (size_t i = 0; i < text.size(); ++i, ++n) {
    if (IsLeadByte(text[i]) && i + 1 < text.size()) ++i;
  }
  return n;
}

// A rule drawn with one character ("-----", "=====") is layout, not a repeated line.
bool IsRule(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return true;
  for (char c : text) {
    if (c != ' ' && c != text[first]) return false;
  }
  return true;
}

// The line's first characters in UTF-8, for a message.
std::string Excerpt(const std::string& cp932) {
  constexpr int32_t kExcerptCharacters = 30;
  size_t end = 0;
  for (int32_t n = 0; n < kExcerptCharacters && end < cp932.size(); ++n) {
    end += IsLeadByte(cp932[end]) && end + 1 < cp932.size() ? 2 : 1;
  }
  std::string text;
  Cp932ToUtf8ForDisplay(cp932.substr(0, end), text);
  return end < cp932.size() ? text + "..." : text;
}

// Watches one story at a time; where_ is the source line being interpreted.
class StoryWatch : public RunObserver {
 public:
  StoryWatch(LintFindings& findings, CoverageCounts* coverage)
      : findings_(findings), coverage_(coverage) {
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
  }

  // Every way a run can end is named here, so that a new one cannot pass unseen.
  void EndStory(RunEnd end) {
    switch (end) {
      case RunEnd::kEndScene:
        return;
      case RunEnd::kStepLimit:
        return Report(where_, LintCheck::RunLimit,
                      "the story ended at the step limit of " +
                          std::to_string(EngineSettings::kStepLimit) + " lines or scene ends");
      case RunEnd::kWorkBudget:
        return Report(where_, LintCheck::RunLimit,
                      "the story ended when the run had spent its work budget of " +
                          std::to_string(engineSettings.workBudget) + " bytes scanned");
      case RunEnd::kStoryFull:
        return Report(filledAt_ != 0 ? filledAt_ : where_, LintCheck::RunLimit,
                      "the story reached the story buffer's capacity of " +
                          std::to_string(EngineSettings::kStoryCapacity) + " bytes and was cut");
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
             "branch point \"" + SceneNameUtf8(scene) + "\" took the branch to \"" +
                 SceneNameUtf8(target) + "\" twice in a story");
    }
    where_ = SceneSourceLine(target);
  }

  void UnsetVariablePrinted(const char* name) override {
    std::string utf8;
    Cp932ToUtf8ForDisplay(name, utf8);
    Report(where_, LintCheck::UnsetVariable,
           "variable \"" + utf8 + "\" printed before anything set it");
  }

  void MessageWritten(EngineMessage message) override {
    if (message == EngineMessage::BracketMismatch) {
      Report(where_, LintCheck::EngineMessage, "the story holds the bracket message");
    } else {
      pendingNotFound_.push_back(where_);  // in the story once the line buffer is flushed
    }
  }

  void LineFlushed(const char* text, int32_t length, bool lineEnds) override {
    if (length > 0) {
      for (int32_t line : pendingNotFound_) {
        Report(line, LintCheck::EngineMessage, "the story holds the scene-not-found message");
      }
      pendingNotFound_.clear();
    }
    if (filledAt_ == 0 &&
        storyBuffer.position + length + kFlushExtraBytes >= EngineSettings::kStoryCapacity - 1) {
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
    if (CountCharacters(line_) < kRepeatedLineCharacters || IsRule(line_)) return;
    if (lines_.insert(line_).second) return;
    Report(where_, LintCheck::RepeatedLine,
           "the line \"" + Excerpt(line_) + "\" was printed a second time in a story");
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
};

}  // namespace

void RunStoryChecks(LintFindings& findings, int64_t stories, std::time_t seed,
                    CoverageCounts* coverage) {
  StartEngineWithoutStatistics(seed);
  StoryWatch watch(findings, coverage);
  runObserver = &watch;
  const int64_t fresh = stories / 2;
  for (int64_t story = 0; story < stories; ++story) {
    // The history every story of the first half starts from; story == fresh begins
    // the growing history.
    if (story <= fresh) ForgetVisits();
    watch.BeginStory(story, kStartScene);
    GenerateStory("");
    watch.EndStory(LastRunEnd());
  }
  runObserver = nullptr;
}
