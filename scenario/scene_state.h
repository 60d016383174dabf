// Run-time state kept per scene, indexed by scene number - 1.
#pragma once

#include <cstdint>

#include "scenario/scene_table.h"

struct SceneState {
  int32_t disabled[kMaxScenes];   // nonzero: neither called nor taken as a branch
  int32_t priority[kMaxScenes];   // branch priority, never below 0 through modifiers
  int32_t visits[kMaxScenes];     // times the scene has been completed (persisted)
  int32_t saveCount[kMaxScenes];  // times the statistics have been saved (persisted)
};

extern SceneState sceneState;
