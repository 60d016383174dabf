#include "cli/seen.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cli/scene_graph.h"
#include "engine/engine.h"
#include "engine/scene_state.h"
#include "text/utf8.h"

namespace {

// Columns of the table: a branch's scene name is padded to at least the first and
// cut at none; visits are right-aligned in the second.
constexpr size_t kMinNameColumn = 12;
constexpr size_t kMaxNameColumn = 40;
constexpr size_t kVisitsColumn = 8;

// Columns a UTF-8 text takes on a terminal, roughly: East Asian characters two.
size_t DisplayWidth(const std::string& utf8) {
  size_t width = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsUtf8Continuation(utf8[i])) continue;
    const auto b = static_cast<unsigned char>(utf8[i]);
    // From lead byte 0xE1 on, a code point of U+1000 or above: counted as wide.
    width += b >= 0xE1 ? 2 : 1;
  }
  return width;
}

std::string PadTo(const std::string& text, size_t width) {
  const size_t w = DisplayWidth(text);
  return w >= width ? text + " " : text + std::string(width - w, ' ');
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The last scene's visits are never stored, and scene 7 is never completed when a
// run reaches it: neither tells whether a reader has had it.
bool IsRecorded(int32_t n) { return n != kEndScene && n != InstalledSceneCount(); }

std::string BranchLine(int32_t target, size_t nameColumn) {
  std::string line = "  " + PadTo(SceneNameUtf8(target), nameColumn);
  if (!IsRecorded(target)) return line + RightAligned("-", kVisitsColumn) + "  not recorded\n";
  const int32_t visits = sceneState.visits[target - 1];
  line += RightAligned(std::to_string(visits), kVisitsColumn);
  if (visits < 0) return line + "  below 0: the file was edited\n";
  return line + (visits == 0 ? "  never seen\n" : "\n");
}

// What the file at path was found to be, when it gave no history.
std::string FileTrouble(const StatisticsLoad& load) {
  switch (load.state) {
    case StatisticsFileState::kRead:
      return {};
    case StatisticsFileState::kMissing:
      return " (none yet: no story told)";
    case StatisticsFileState::kBad:
      return " (not this scenario's statistics: shown as an empty history)";
    case StatisticsFileState::kUnreadable:
      return std::string(" (cannot be read: ") + std::strerror(load.error) +
             "; shown as an empty history)";
    case StatisticsFileState::kNotRegular:
      break;
  }
  const char* what = "a symbolic link to nothing";
  if (S_ISDIR(load.mode)) what = "a folder";
  if (S_ISFIFO(load.mode)) what = "a FIFO";
  if (S_ISSOCK(load.mode)) what = "a socket";
  if (S_ISCHR(load.mode) || S_ISBLK(load.mode)) what = "a device";
  return std::string(" (") + what + ", not a statistics file: not read; shown as an empty history)";
}

std::string FileLine(const std::string& path) {
  const StatisticsLoad& load = lastStatisticsLoad;
  std::string line = "Statistics file: " + path + FileTrouble(load) + "\n";
  if (load.journals > 0) {
    line += "Journals: " + std::to_string(load.journals) +
            " of saves made without the lock, counted here (the next save that has the lock "
            "adds them to the file)\n";
  }
  return line;
}

// A count below 0 comes only from a file edited by hand; it is shown as it is.
std::string Count(int32_t value) {
  return std::to_string(value) + (value < 0 ? " (below 0: the file was edited)" : "");
}

}  // namespace

std::string HistoryReport(const std::string& path) {
  StartEngineWithoutStatistics(0);  // counts the scenes; the time seeds nothing that is used
  LoadStatistics(path.c_str());
  const std::vector<bool> reached = ReachableScenes(ListSceneCalls());
  std::vector<int32_t> points;
  size_t nameColumn = kMinNameColumn;
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    if (!reached[n - 1] || !IsBranchPoint(n)) continue;
    points.push_back(n);
    for (int32_t t : BranchTargets(n)) {
      nameColumn = std::max(nameColumn, std::min(kMaxNameColumn, DisplayWidth(SceneNameUtf8(t))));
    }
  }
  std::string text = FileLine(path);
  for (int32_t n : points) {
    text += '\n';
    text += SceneNameUtf8(n);
    text += '\n';
    for (int32_t t : BranchTargets(n)) text += BranchLine(t, nameColumn);
  }
  int32_t recorded = 0;
  int32_t seen = 0;
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    if (!reached[n - 1] || !IsRecorded(n)) continue;
    ++recorded;
    if (sceneState.visits[n - 1] > 0) ++seen;
  }
  return text + "\nStories told: " + Count(sceneState.visits[kStartScene - 1]) +
         "\nScenes seen: " + std::to_string(seen) + " of the " + std::to_string(recorded) +
         " that scene 1 reaches\n";
}
