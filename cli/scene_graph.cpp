/*
 * Builds the call-and-branch graph of the installed scenario from the engine's line facts and
 * scene table, and maps places in it back to source lines and character columns for messages.
 * ListSceneCalls prepares the line facts itself, then reads every alternative of every call line
 * in scene and line order. ReachableScenes joins that call list with each scene's branch targets
 * and walks them from the start and finished scenes. The source-line helpers read the global
 * sceneSources and give 0 when the table has none. The column and name helpers count and convert
 * code page 932 text for display.
 */
#include "cli/scene_graph.h"

#include <algorithm>
#include <cstring>

#include "engine/line_facts.h"
#include "scenario/scene_table.h"
#include "text/cp932.h"
#include "text/quote.h"

namespace {

// The alternatives of one line, as the run reads them, each with the byte where its
// reference begins: an alternative's token ends where the reading of it stops.
void AddLineCalls(int32_t scene, int32_t index, const LineFacts& line,
                  std::vector<SceneCall>& calls) {
  // position follows the line as the run reads it, advanced by NextCallAlternative past each
  // alternative in turn; the facts' own entry a supplies the token and the reference.
  int32_t position = 0;
  CallAlternative read{};
  for (int32_t k = 0; k < line.alternativeCount; ++k) {
    const CallAlternative& a = line.alternatives[k];
    NextCallAlternative(line.text, line.classes, position, read);
    // The token ends at position, so it begins strlen(token) bytes earlier, and the reference lies
    // reference - token bytes into it: position 10, a 4-byte token and a reference 1 byte in give
    // offset 7.
    const auto offset = position - static_cast<int32_t>(std::strlen(a.token)) +
                        static_cast<int32_t>(a.reference - a.token);
    calls.push_back(SceneCall{scene, index, k, a.conditional, a.modifier,
                              !IsSceneNumberReference(a.reference), a.reference, a.scene, offset,
                              line.text});
  }
}

}  // namespace

std::vector<SceneCall> ListSceneCalls() {
  PrepareLineFacts();
  std::vector<SceneCall> calls;
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    // A scene's lines end at the first index for which FactsOfLine gives null.
    for (int32_t i = 0; const LineFacts* line = FactsOfLine(n, i); ++i) {
      AddLineCalls(n, i, *line, calls);
    }
  }
  return calls;
}

std::vector<int32_t> BranchTargets(const SceneRecord* block) {
  std::vector<int32_t> targets;
  for (int32_t k = 0; k < BlockRecordCount(block); ++k) {
    const int32_t t = block[k].target;
    // Records with target 0 branch nowhere and are skipped, and a repeat keeps its first place:
    // targets 5, 0, 5, 9 give 5, 9.
    if (t != 0 && std::find(targets.begin(), targets.end(), t) == targets.end()) {
      targets.push_back(t);
    }
  }
  return targets;
}

std::vector<int32_t> BranchTargets(int32_t n) {
  const SceneRecord* block = SceneHeader(n);
  return block != nullptr ? BranchTargets(block) : std::vector<int32_t>{};
}

bool IsBranchPoint(int32_t n) { return BranchTargets(n).size() >= 2; }

std::vector<bool> ReachableScenes(const std::vector<SceneCall>& calls) {
  const int32_t count = InstalledSceneCount();
  std::vector<std::vector<int32_t>> next(static_cast<size_t>(count) + 1);
  for (int32_t n = 1; n <= count; ++n) next[n] = BranchTargets(n);
  for (const SceneCall& c : calls) {
    // Only plain kCall modifiers become edges; calls with any other modifier add none.
    if (c.modifier == kCall && c.target > 0) next[c.scene].push_back(c.target);
  }
  std::vector<bool> reached(static_cast<size_t>(count), false);
  std::vector<int32_t> open;
  for (int32_t n : {kStartScene, kFinishedScene}) {
    // Scenes are 1-based in next but 0-based in reached; each seed counts only when the table
    // holds that scene.
    if (n <= count) open.push_back(n), reached[n - 1] = true;
  }
  while (!open.empty()) {
    const int32_t n = open.back();
    open.pop_back();
    // kEndScene is marked reached, but its edges are not followed.
    if (n == kEndScene) continue;
    for (int32_t t : next[n]) {
      if (t >= 1 && t <= count && !reached[t - 1]) open.push_back(t), reached[t - 1] = true;
    }
  }
  return reached;
}

int32_t SceneSourceLine(int32_t n) {
  return sceneSources != nullptr ? sceneSources[n - 1].sceneLine : 0;
}

int32_t LineSourceLine(int32_t n, int32_t index) {
  if (sceneSources == nullptr || sceneSources[n - 1].lines == nullptr) return 0;
  return sceneSources[n - 1].lines[index];
}

int32_t BranchSourceLine(int32_t n, int32_t record) {
  if (sceneSources == nullptr) return 0;
  const SceneSource& source = sceneSources[n - 1];
  return source.branches != nullptr ? source.branches[record] : source.sceneLine;
}

namespace {

// Characters of text[0..offset): a lead byte and its trail count once.
int32_t CharactersBefore(const char* text, int32_t offset) {
  // strnlen stops at the offset, a negative one taken as 0, or at the text's end, whichever comes
  // first.
  const std::string_view before(text, strnlen(text, static_cast<size_t>(std::max(offset, 0))));
  return static_cast<int32_t>(Cp932CharacterCount(before));
}

}  // namespace

int32_t LineColumn(const char* text, int32_t offset) {
  // One for a 1-based column, and one more for the doubled "@".
  return CharactersBefore(text, offset) + 1 + (text[0] == '@' ? 1 : 0);
}

int32_t ConditionColumn(int32_t target, const char* condition, int32_t offset) {
  const auto written = static_cast<int32_t>(std::to_string(target).size());
  // sizeof "@branch  <" - 1 is 10 bytes: "@branch", both single spaces and "<". Target 12 adds 2
  // digits, so offset 0 gives column 13, just after "@branch 12 <".
  return static_cast<int32_t>(sizeof "@branch  <") - 1 + written +
         CharactersBefore(condition, offset) + 1;
}

std::string SceneNameUtf8(int32_t n) {
  std::string name;
  Cp932ToUtf8ForDisplay(sceneNames[n - 1], name);
  return name;
}

std::string QuotedSceneName(int32_t n) { return QuoteForMessage(SceneNameUtf8(n)); }

std::string QuotedText(const std::string& cp932) {
  std::string utf8;
  Cp932ToUtf8ForDisplay(cp932, utf8);
  return QuoteForMessage(utf8);
}
