#include "engine/call_stack.h"

#include <limits>

CallStack callStack;

namespace {

constexpr int32_t kSlots = kCallStackSize;

}  // namespace

// Entries are left as they are: PopCall examines only slots written in this run.
void ResetCallStack() {
  callStack.total = 0;
  callStack.position = 0;
}

// Writes the slot at position whatever it held, so a run with more calls than
// slots loses its oldest entries, open or returned.
void PushCall(int32_t callerScene, SceneRecord* callerBlock, int32_t calleeScene,
              SceneRecord* calleeBlock) {
  callStack.entries[callStack.position] =
      CallEntry{callerScene, callerBlock, calleeScene, calleeBlock, 1};
  // total only decides how many slots a pop examines; saturating keeps it valid.
  if (callStack.total < std::numeric_limits<int32_t>::max()) ++callStack.total;
  if (++callStack.position >= kSlots) callStack.position = 0;
}

// Newest first, from just below position, over the slots written in this run.
int32_t PopCall(SceneRecord** callerBlock) {
  const int32_t examined = callStack.total < kSlots ? callStack.total : kSlots;
  for (int32_t k = 0; k < examined; ++k) {
    int32_t slot = callStack.position - 1 - k;
    if (slot < 0) slot += kSlots;
    CallEntry& entry = callStack.entries[slot];
    if (entry.kind != 1) continue;
    entry.kind = -1;
    if (callerBlock != nullptr) *callerBlock = entry.callerBlock;
    return entry.callerScene;
  }
  if (callerBlock != nullptr) *callerBlock = nullptr;
  return 0;
}
