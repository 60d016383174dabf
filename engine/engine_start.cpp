/*
 * Starts the engine: seeds and warms the random source from the time, then clears scene state,
 * statistics, variables and line facts.
 */
#include "engine/engine_start.h"

#include <cstdint>

#include "engine/line_facts.h"
#include "engine/random.h"
#include "engine/scene_state.h"
#include "engine/statistics.h"
#include "engine/variables.h"

namespace {

// Draws discarded after seeding: the low 8 bits of the time plus this.
constexpr int kMinimumDiscards = 10;

}  // namespace

void StartEngine(std::time_t now) {
  SeedRandom(static_cast<uint32_t>(now & 0x7fff));
  // Between 10 and 265 draws are thrown away, e.g. low byte 200 gives 210.
  const int discards = static_cast<int>(now & 0xff) + kMinimumDiscards;
  for (int i = 0; i < discards; ++i) DrawRandom();

  ClearSceneState();
  StartStatistics();
  PrepareVariableStore();
  PrepareLineFacts();
}

void StartEngineWithoutStatistics(std::time_t now) {
  // Set before StartEngine, so StartStatistics loads no file.
  UseStatisticsFile("");
  StartEngine(now);
}
