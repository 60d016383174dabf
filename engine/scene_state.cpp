/*
 * Holds the single global SceneState and every operation that writes it. Scene numbers start at 1,
 * so each per-scene operation indexes scene - 1 and does no range check.
 */
#include "engine/scene_state.h"

#include <algorithm>
#include <limits>

SceneState sceneState;

void ClearSceneState() { sceneState = SceneState{}; }

void ForgetVisits() {
  for (int32_t& visits : sceneState.visits) visits = 0;
}

void ClearStoredCounters() {
  for (int32_t i = 0; i < kMaxScenes; ++i) {
    sceneState.visits[i] = 0;
    sceneState.saveCount[i] = 0;
  }
}

void ResetSceneStateForRun(int32_t scenes) {
  // Clamping keeps fill_n inside the arrays: scenes = -3 fills nothing, and kMaxScenes + 5 fills
  // kMaxScenes entries. visits and saveCount keep their loaded values.
  const int32_t n = std::clamp(scenes, 0, kMaxScenes);
  std::fill_n(sceneState.disabled, n, 0);
  std::fill_n(sceneState.priority, n, 0);
}

int32_t Raised(int32_t count) {
  return count < std::numeric_limits<int32_t>::max() ? count + 1 : count;
}

void CountVisit(int32_t scene) {
  sceneState.visits[scene - 1] = Raised(sceneState.visits[scene - 1]);
}

void ApplySceneModifier(CallModifier modifier, int32_t scene) {
  int32_t& disabled = sceneState.disabled[scene - 1];
  int32_t& priority = sceneState.priority[scene - 1];
  switch (modifier) {
    case kDisable:
      disabled = 1;
      break;
    case kEnable:
      disabled = 0;
      break;
    case kSetPriority:
      priority = 1;
      break;
    case kRaisePriority:
      priority = Raised(priority);
      break;
    case kLowerPriority:
      // Stops at 0, so lowering a priority of 0 leaves it at 0, while raising saturates at the
      // maximum.
      if (priority > 0) --priority;
      break;
    case kClearPriority:
      priority = 0;
      break;
    case kCall:
      break;
  }
}

void SetStoredCounters(int32_t scene, int32_t visits, int32_t saveCount) {
  sceneState.visits[scene - 1] = visits;
  sceneState.saveCount[scene - 1] = saveCount;
}
