// Fuzz target: arbitrary bytes as a scenario source file. A file that parses is
// loaded into a scene table, measured as --check measures it, and run.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/scenario_figures.h"
#include "fuzz/fuzz_engine.h"
#include "scenario/scenario_parser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartEngineForFuzzing(4242);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScenarioSource scenario;
  std::vector<ScenarioError> errors;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ParseScenario(text, scenario, errors)) {
    for (const ScenarioError& e : errors) (void)FormatScenarioError("fuzz.scn", e);
    return 0;
  }
  LoadedSceneTable loaded(scenario);
  (void)FormatScenarioFigures(ComputeScenarioFigures(loaded.table()));
  GenerateOnTable(loaded.table(), static_cast<uint32_t>(size), {""});
  return 0;
}
