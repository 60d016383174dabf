// A small placeholder scenario until the built-in scenario is compiled in.
// Scene 1 leads to the story scene 8; scene 6 leads to scene 7.
#include "scenario/scene_table.h"

namespace {

// Label list of scene 1's header record, null-terminated like every list here.
const char* const kStartLabel[] = {"[start]", nullptr};
const char* const kEndLabel[] = {"[end]", nullptr};
const char* const kStoryLines[] = {"{000009}", "I walked home through [weather].", nullptr};
const char* const kWeatherLines[] = {"[weather=(soft rain|a warm wind)]", nullptr};

// Each scene is a header record (label list, line list, condition, target, then a field left at 0)
// and an all-zero record after it that ends its block. Scene n's header is therefore records[2 *
// (n - 1)]; for example, scene 6's header is records[10].
SceneRecord records[] = {
    {kStartLabel, nullptr, nullptr, 8, 0}, {},  // 1
    {}, {},                                     // 2
    {}, {},                                     // 3
    {}, {},                                     // 4
    {}, {},                                     // 5
    {nullptr, nullptr, nullptr, 7, 0}, {},      // 6
    {kEndLabel, nullptr, nullptr, 0, 0}, {},    // 7
    {nullptr, kStoryLines, nullptr, 0, 0}, {},  // 8
    {nullptr, kWeatherLines, nullptr, 0, 0}, {},// 9
};

// Null-terminated, one per scene in order: every second record, each a header.
SceneRecord* const headers[] = {&records[0],  &records[2],  &records[4],  &records[6],
                                &records[8],  &records[10], &records[12], &records[14],
                                &records[16], nullptr};
// Scene names by index n - 1, null-terminated to match the headers.
const char* const names[] = {"start", "s2", "s3", "s4", "s5", "finished", "end",
                             "story", "weather", nullptr};

}  // namespace

const SceneTable& BuiltinSceneTable() {
  // Built on the first call and kept until the process ends; every caller gets this same table.
  static const SceneTable table{headers, names};
  return table;
}
