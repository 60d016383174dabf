// vellmoras-cli --lint --coverage FILE: what the lint's stories reached, as an lcov
// tracefile (the format genhtml and coverage viewers read) and as notes at the
// lines and branches that no story, or hardly any, reached.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/lint_findings.h"

// Counts, over the stories of one lint, each scenario line taken and each branch
// record chosen, on the installed scenario. The lint's story watch feeds it.
class CoverageCounts {
 public:
  CoverageCounts();

  void BeginStory(int64_t story) { story_ = story; }
  void LineTaken(int32_t scene, int32_t index);
  // Scene ended; record is the block's chosen record, or -1 when none was chosen.
  void SceneEnded(int32_t scene, int32_t record);

  // "TN:", "SF:source", "DA:" for every scenario line, "BRDA:" for every branch
  // record, the summary counts and "end_of_record".
  std::string Tracefile(const std::string& source) const;
  // Notes at lines that no story took, at branch records that no story chose, and
  // at branch records chosen in fewer than 1% of the stories that ended their scene.
  void AddNotes(LintFindings& findings, int64_t stories) const;

 private:
  struct Counter {
    int64_t times = 0;
    int64_t stories = 0;
    int64_t lastStory = -1;
    void Count(int64_t story) {
      ++times;
      if (lastStory != story) ++stories, lastStory = story;
    }
  };
  struct Scene {
    std::vector<Counter> lines;    // by line index
    Counter ends;                  // the scene ended: its branch point was reached
    std::vector<Counter> records;  // by block record, for a scene with "@branch"
  };

  std::vector<Scene> scenes_;  // scene n at n - 1
  int64_t story_ = 0;
};
