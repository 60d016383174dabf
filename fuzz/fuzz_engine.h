// What the fuzz targets that run stories share: an engine started without a
// statistics file, and runs on a table that is installed only for those runs.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>

#include "engine/engine.h"
#include "engine/random.h"

// Starts the engine at a fixed time without a statistics file, so every counter
// starts at 0 and nothing is ever written.
inline void StartEngineForFuzzing(std::time_t now) { StartEngineWithoutStatistics(now); }

// Seeds the random source, runs one story per start name on table, then installs
// the table that was installed before.
inline void GenerateOnTable(const SceneTable& table, uint32_t seed,
                            std::initializer_list<const char*> startNames) {
  const SceneTable saved = InstalledSceneTable();
  InstallSceneTable(table);
  SeedRandom(seed);
  for (const char* name : startNames) GenerateStory(name);
  InstallSceneTable(saved);
}
