// Run-time state kept per scene, indexed by scene number - 1, and every rule about
// how it changes: a run enables every scene at priority 0, a completed scene counts
// a visit, a call command's modifier changes one scene, and the statistics file
// keeps visits and saves between processes.
#pragma once

#include <cstdint>

#include "engine/call_commands.h"
#include "text/limits.h"

struct SceneState {
  int32_t disabled[kMaxScenes];   // nonzero: neither called nor taken as a branch
  int32_t priority[kMaxScenes];   // branch priority, never below 0 through modifiers
  int32_t visits[kMaxScenes];     // times the scene has been completed (persisted)
  int32_t saveCount[kMaxScenes];  // times the statistics have been saved (persisted)
};

// Read by everyone, written only through the operations below.
extern SceneState sceneState;

// Every field of every scene back to 0, as at start-up.
void ClearSceneState();
// The counters the statistics file keeps (visits, saveCount) back to 0.
void ClearStoredCounters();
// Every scene's visits back to 0, saveCount kept: a history that starts afresh.
void ForgetVisits();
// As a run begins: scenes 1..scenes enabled and at priority 0.
void ResetSceneStateForRun(int32_t scenes);
// Scene completed once more.
void CountVisit(int32_t scene);
// The modifier of a call command (kCall changes nothing) applied to the scene.
void ApplySceneModifier(CallModifier modifier, int32_t scene);
// count + 1, or count when that does not fit: no counter wraps around.
int32_t Raised(int32_t count);
// The stored counters of one scene, as the statistics file holds them.
void SetStoredCounters(int32_t scene, int32_t visits, int32_t saveCount);
