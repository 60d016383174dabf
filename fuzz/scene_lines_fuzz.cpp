// Fuzz target: arbitrary bytes as the lines of a small scene table, run through
// GenerateStory (calls, conditions, variables, groups and all).
//
// The input is split at LF into lines. A line "===" moves on to the next of four
// content scenes (8 to 11). Scene 12, entered from scene 1, branches to the four
// content scenes; the first line of the input that begins with "?" becomes the
// condition of its second branch record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_engine.h"

namespace {

constexpr int kContentScenes = 4;
constexpr int kFirstContent = 8;
constexpr int kSceneCount = 12;

struct FuzzTable {
  std::vector<std::string> lines[kContentScenes];
  std::vector<const char*> pointers[kContentScenes];
  std::string condition;
  const char* conditionList[2] = {nullptr, nullptr};
  const char* labels[2] = {"[label]", nullptr};
  SceneRecord records[64] = {};
  SceneRecord* headers[kSceneCount + 1] = {};
  const char* names[kSceneCount + 1] = {"start",    "two",    "three", "four", "five",
                                        "finished", "end",    "c8",    "c9",   "c10",
                                        "c11",      "choice", nullptr};

  void Build(const uint8_t* data, size_t size) {
    int scene = 0;
    std::string current;
    auto finish = [&] {
      if (current == "===") {
        scene = (scene + 1) % kContentScenes;
      } else if (!current.empty() && current[0] == '?' && condition.empty()) {
        condition = current.substr(1);
      } else {
        lines[scene].push_back(current);
      }
      current.clear();
    };
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == '\n') {
        finish();
      } else if (data[i] != 0) {
        current.push_back(static_cast<char>(data[i]));
      }
    }
    finish();
    int r = 0;
    auto header = [&](int n, SceneRecord rec) {
      headers[n - 1] = &records[r];
      records[r++] = rec;
    };
    header(1, {labels, nullptr, nullptr, 12, 0});
    records[r++] = {};
    for (int n = 2; n <= 5; ++n) {
      header(n, {});
      records[r++] = {};
    }
    header(6, {nullptr, nullptr, nullptr, 7, 0});
    records[r++] = {};
    header(7, {labels, nullptr, nullptr, 0, 0});
    records[r++] = {};
    for (int s = 0; s < kContentScenes; ++s) {
      for (const std::string& line : lines[s]) pointers[s].push_back(line.c_str());
      pointers[s].push_back(nullptr);
      header(kFirstContent + s, {nullptr, pointers[s].data(), nullptr, 0, 0});
      records[r++] = {};
    }
    if (!condition.empty()) conditionList[0] = condition.c_str();
    header(12, {nullptr, nullptr, nullptr, 8, 0});
    records[r++] = {nullptr, nullptr, conditionList[0] ? conditionList : nullptr, 9, 0};
    records[r++] = {nullptr, nullptr, nullptr, 10, 0};
    records[r++] = {nullptr, nullptr, nullptr, 11, 0};
    records[r++] = {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartEngineForFuzzing(12345);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTable table;
  table.Build(data, size);
  engineSettings.englishMessages = size % 2 == 0;
  engineSettings.traceVariables = size % 3 == 0;
  GenerateOnTable(SceneTable{table.headers, table.names}, static_cast<uint32_t>(size), {"", "c9"});
  return 0;
}
