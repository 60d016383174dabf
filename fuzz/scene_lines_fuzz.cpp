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
#include "scenario/scenario_parser.h"

namespace {

constexpr int kContentScenes = 4;
constexpr int kFirstContent = 8;
constexpr int kChoiceScene = 12;

ScenarioScene Scene(const char* name, std::vector<int32_t> targets = {}, bool labelled = false) {
  ScenarioScene scene;
  scene.name = name;
  scene.nullLines = true;
  if (labelled) scene.labels = {"[label]"};
  for (const int32_t target : targets) scene.branches.emplace_back().target = target;
  return scene;
}

// Scenes 1 to 12 with the input's lines in the content scenes and its condition,
// if any, on the choice's second branch.
ScenarioSource BuildSource(const uint8_t* data, size_t size) {
  ScenarioSource source;
  source.scenes = {Scene("start", {kChoiceScene}, true),
                   Scene("two"),
                   Scene("three"),
                   Scene("four"),
                   Scene("five"),
                   Scene("finished", {7}),
                   Scene("end", {}, true)};
  for (const char* name : {"c8", "c9", "c10", "c11"}) {
    source.scenes.push_back(Scene(name));
    source.scenes.back().nullLines = false;
  }
  source.scenes.push_back(Scene("choice", {8, 9, 10, 11}));
  ScenarioBranch& conditional = source.scenes.back().branches[1];
  int scene = 0;
  std::string current;
  auto finish = [&] {
    if (current == "===") {
      scene = (scene + 1) % kContentScenes;
    } else if (!current.empty() && current[0] == '?' && !conditional.hasCondition) {
      conditional.hasCondition = current.size() > 1;
      conditional.condition = current.substr(1);
    } else {
      source.scenes[kFirstContent - 1 + scene].lines.push_back(current);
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
  return source;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartEngineForFuzzing(12345);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const LoadedSceneTable loaded(BuildSource(data, size));
  const SceneTable& table = loaded.table();
  engineSettings.englishMessages = size % 2 == 0;
  engineSettings.traceVariables = size % 3 == 0;
  GenerateOnTable(SceneTable{table.sceneHeaders, table.sceneNames}, static_cast<uint32_t>(size),
                  {"", "c9"});
  return 0;
}
