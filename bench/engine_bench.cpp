// Speed of whole generation runs: stories per second and story bytes per second,
// on a scenario of the built-in one's shape built in code, and on the built-in one.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "fixtures/scene_table_builder.h"
#include "fixtures/story_scenario.h"

namespace {

// Start-up as the programs do it, without reading or writing a statistics file.
void StartWithoutStatistics() { StartEngineWithoutStatistics(12345); }

void RunStories(benchmark::State& state) {
  int64_t bytes = 0;
  for (auto _ : state) {
    GenerateStory("");
    bytes += storyBuffer.position;
    benchmark::DoNotOptimize(storyBuffer.text[0]);
  }
  state.SetBytesProcessed(bytes);
  state.counters["stories/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes/story"] = benchmark::Counter(
      state.iterations() > 0 ? static_cast<double>(bytes) / static_cast<double>(state.iterations())
                             : 0);
}

void BM_GenerateStoryShapedScenario(benchmark::State& state) {
  SceneTableBuilder table;
  BuildStoryScenario(table);
  StartWithoutStatistics();
  RunStories(state);
  InstallSceneTable(BuiltinSceneTable());
}
BENCHMARK(BM_GenerateStoryShapedScenario);

void BM_GenerateStoryBuiltinScenario(benchmark::State& state) {
  InstallSceneTable(BuiltinSceneTable());
  StartWithoutStatistics();
  RunStories(state);
}
BENCHMARK(BM_GenerateStoryBuiltinScenario);

}  // namespace

BENCHMARK_MAIN();
