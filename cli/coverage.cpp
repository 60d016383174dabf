/*
 * Counts how often the stories lint generates took each text line and each branch record of the
 * installed scenario, and reports that as an lcov tracefile and as lint notes. The constructor
 * sizes one Scene per installed scene from the line facts and branch records, so the scenario must
 * be installed before it and stay the same while counting. LineTaken and SceneEnded add to
 * Counters, passing story_; Tracefile and AddNotes only read them, mapping each line and record
 * back to its source line through LineSourceLine and BranchSourceLine.
 */
#include "cli/coverage.h"

#include <algorithm>
#include <map>

#include "cli/scene_graph.h"
#include "engine/line_facts.h"
#include "scenario/scene_table.h"
#include "text/quote.h"

namespace {

// A branch taken in fewer than 1 in this many of the stories that reached its
// branch point is rare.
constexpr int64_t kRareShare = 100;

// Lines of scene n's textLines.
int32_t LineCount(int32_t n) {
  // Counts until FactsOfLine returns null, so a scene with no text lines has none.
  int32_t count = 0;
  while (FactsOfLine(n, count) != nullptr) ++count;
  return count;
}

// Branch records of scene n that a "@branch" wrote: none when its header has no
// target, no condition and nothing follows it.
int32_t BranchRecordCount(int32_t n) {
  // No source table, or no branch source for this scene, means no records to count.
  if (sceneSources == nullptr || sceneSources[n - 1].branches == nullptr) return 0;
  return BlockRecordCount(SceneHeader(n));
}

std::string Stories(int64_t n) { return std::to_string(n) + (n == 1 ? " story" : " stories"); }

std::string BranchName(int32_t scene, int32_t record) {
  const int32_t target = SceneHeader(scene)[record].target;
  // A target outside 1 to InstalledSceneCount() has no name to quote.
  if (target < 1 || target > InstalledSceneCount()) return "the branch to no scene";
  return "the branch to " + QuoteForMessage(SceneNameUtf8(target));
}

}  // namespace

CoverageCounts::CoverageCounts() {
  // Line facts are prepared before LineCount reads them through FactsOfLine.
  PrepareLineFacts();
  scenes_.resize(static_cast<size_t>(InstalledSceneCount()));
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    scenes_[n - 1].lines.resize(static_cast<size_t>(LineCount(n)));
    scenes_[n - 1].records.resize(static_cast<size_t>(BranchRecordCount(n)));
  }
}

void CoverageCounts::LineTaken(int32_t scene, int32_t index) {
  scenes_[scene - 1].lines[index].Count(story_);
}

void CoverageCounts::SceneEnded(int32_t scene, int32_t record) {
  Scene& s = scenes_[scene - 1];
  s.ends.Count(story_);
  // A negative record, or one past the scene's branch records, is not counted as a branch, though
  // the scene's end already was.
  if (record >= 0 && static_cast<size_t>(record) < s.records.size())
    s.records[record].Count(story_);
}

std::string CoverageCounts::Tracefile(const std::string& source) const {
  std::map<int32_t, int64_t> lines;  // by source line
  std::string branches;
  int32_t branchesFound = 0;
  int32_t branchesHit = 0;
  for (int32_t n = 1; n <= static_cast<int32_t>(scenes_.size()); ++n) {
    const Scene& s = scenes_[n - 1];
    for (size_t i = 0; i < s.lines.size(); ++i) {
      // Text lines on the same source line add into one DA entry, and the map gives the DA entries
      // in line order.
      lines[LineSourceLine(n, static_cast<int32_t>(i))] += s.lines[i].times;
    }
    for (size_t k = 0; k < s.records.size(); ++k) {
      const auto record = static_cast<int32_t>(k);
      // The block number is the scene and the branch number the record; "-" marks a branch whose
      // scene never ended, else its count, 0 included.
      branches += "BRDA:" + std::to_string(BranchSourceLine(n, record)) + "," + std::to_string(n) +
                  "," + std::to_string(k) + "," +
                  (s.ends.times == 0 ? std::string("-") : std::to_string(s.records[k].times)) +
                  "\n";
      ++branchesFound;
      if (s.records[k].times > 0) ++branchesHit;
    }
  }
  std::string text = "TN:\nSF:" + source + "\n";
  int32_t linesHit = 0;
  for (const auto& [line, count] : lines) {
    text += "DA:" + std::to_string(line) + "," + std::to_string(count) + "\n";
    if (count > 0) ++linesHit;
  }
  return text + branches + "BRF:" + std::to_string(branchesFound) +
         "\nBRH:" + std::to_string(branchesHit) + "\nLF:" + std::to_string(lines.size()) +
         "\nLH:" + std::to_string(linesHit) + "\nend_of_record\n";
}

// A run of lines of one scene that no story took is one note, at its first line.
void CoverageCounts::AddNotes(LintFindings& findings, int64_t stories) const {
  for (int32_t n = 1; n <= static_cast<int32_t>(scenes_.size()); ++n) {
    const Scene& s = scenes_[n - 1];
    for (size_t i = 0; i < s.lines.size();) {
      if (s.lines[i].times != 0) {
        ++i;
        continue;
      }
      // Extends the run over consecutive untaken lines: untaken indices 3 to 5 give one note at
      // index 3's source line, "or the 2 after it".
      size_t end = i;
      while (end < s.lines.size() && s.lines[end].times == 0) ++end;
      const int32_t first = LineSourceLine(n, static_cast<int32_t>(i));
      const int32_t last = LineSourceLine(n, static_cast<int32_t>(end - 1));
      findings.Add(first, LintCheck::NeverReached,
                   (end - i == 1 ? std::string("no story took this line")
                                 : "no story took this line or the " + std::to_string(end - i - 1) +
                                       " after it (to line " + std::to_string(last) + ")") +
                       " in " + Stories(stories));
      i = end;
    }
    for (size_t k = 0; k < s.records.size(); ++k) {
      const auto record = static_cast<int32_t>(k);
      const Counter& c = s.records[k];
      const int32_t line = BranchSourceLine(n, record);
      if (c.times == 0) {
        // When the scene itself never ended, the note says so, since then none of its branches
        // could be taken.
        findings.Add(
            line, LintCheck::NeverReached,
            "no story took " + BranchName(n, record) + " in " + Stories(stories) +
                (s.ends.times == 0 ? "; no story ended scene " + QuoteForMessage(SceneNameUtf8(n))
                                   : ""));
      } else if (c.stories * kRareShare < s.ends.stories) {
        // Rarity compares stories, not times: with 250 stories reaching the branch point, a branch
        // taken in 2 gives 200 < 250 and this note, one taken in 3 gives 300 and none.
        findings.Add(line, LintCheck::RarelyTaken,
                     BranchName(n, record) + " was taken in " + std::to_string(c.stories) +
                         " of the " + Stories(s.ends.stories) +
                         " that reached its branch point (under 1%)");
      }
    }
  }
}
