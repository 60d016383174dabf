// The call stack: a ring of recorded calls; a return marks the newest open call.
#pragma once

#include <cstdint>

#include "engine/settings.h"
#include "scenario/scene_table.h"

struct CallEntry {
  int32_t callerScene;
  SceneRecord* callerBlock;
  int32_t calleeScene;
  SceneRecord* calleeBlock;
  int32_t kind;  // 1: open call; -1: returned
};

struct CallStack {
  CallEntry entries[kCallStackSize];
  int32_t position;  // slot the next push writes
  int32_t total;     // pushes since the run began
};

extern CallStack callStack;

void ResetCallStack();
void PushCall(int32_t callerScene, SceneRecord* callerBlock, int32_t calleeScene,
              SceneRecord* calleeBlock);
// Caller of the newest open call, which becomes returned; 0 (and a null block) when
// no call is open.
int32_t PopCall(SceneRecord** callerBlock);
