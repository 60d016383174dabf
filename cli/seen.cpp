#include "cli/seen.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "cli/scene_graph.h"
#include "engine/engine.h"
#include "engine/scene_state.h"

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
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xC0) == 0x80) continue;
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
  return line + (visits == 0 ? "  never seen\n" : "\n");
}

std::string FileLine(const std::string& path, bool read) {
  std::string line = "Statistics file: " + path;
  if (read) return line + "\n";
  if (::access(path.c_str(), F_OK) != 0) return line + " (none yet: no story told)\n";
  return line + " (not this scenario's statistics: shown as an empty history)\n";
}

}  // namespace

std::string HistoryReport(const std::string& path) {
  engineSettings.statisticsPath.clear();
  StartEngine(0);  // counts the scenes; the time seeds nothing that is used
  const bool read = LoadStatistics(path.c_str());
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
  std::string text = FileLine(path, read);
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
  return text + "\nStories told: " + std::to_string(sceneState.visits[kStartScene - 1]) +
         "\nScenes seen: " + std::to_string(seen) + " of the " + std::to_string(recorded) +
         " that scene 1 reaches\n";
}
