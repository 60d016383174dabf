// The statistics file's records: one per stored scene, "%12ld%12ld" and a line end,
// the scene's visits and then its saveCount.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scenario/scene_table.h"

// The stored counters of every scene, indexed by scene number - 1.
struct StoredCounters {
  int32_t visits[kMaxScenes];
  int32_t saveCount[kMaxScenes];
};

// Reads exactly count records into counters, which are cleared first. The file is
// taken whole or not at all: false, with every counter at 0, when it holds fewer
// records, an unreadable one, or one record more.
bool ReadStatisticsRecords(std::FILE* file, int32_t count, StoredCounters& counters);

// Writes the first count records of counters. False when a write fails.
bool WriteStatisticsRecords(std::FILE* file, int32_t count, const StoredCounters& counters);
