/*
 * Holds the generator state, the scripted queue and the draw counter as process-wide globals;
 * every draw is counted, scripted or not.
 */
#include "engine/random.h"

namespace {

uint32_t state = 1;
int scripted[kMaxScriptedDraws];
int scriptedCount = 0;
int scriptedNext = 0;
uint64_t draws = 0;

}  // namespace

void SeedRandom(uint32_t seed) { state = seed; }

uint32_t RandomState() { return state; }

int DrawRandom() {
  ++draws;
  // Scripted draws leave state untouched, so the generator's sequence resumes where it stood once
  // the queue runs out.
  if (scriptedNext < scriptedCount) return scripted[scriptedNext++];
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void ScriptRandom(std::initializer_list<int> values) {
  ClearScriptedRandom();
  for (int v : values) {
    if (scriptedCount == kMaxScriptedDraws) break;
    scripted[scriptedCount++] = v;
  }
}

void ClearScriptedRandom() { scriptedCount = scriptedNext = 0; }

int ScriptedRandomLeft() { return scriptedCount - scriptedNext; }

uint64_t RandomDrawCount() { return draws; }
