// The engine's one process-wide random source.
//
// The classic 15-bit linear congruential generator with the srand/rand shape:
// seeding sets the 32-bit state to the seed; each draw sets
// state = state * 214013 + 2531011 (mod 2^32) and returns (state >> 16) & 0x7FFF.
// Scripts and tests rely on this exact sequence: the same seed gives the same
// story on every machine.
#pragma once

#include <cstdint>
#include <initializer_list>

constexpr int kRandomMax = 32767;

void SeedRandom(uint32_t seed);
// The generator's state: SeedRandom(RandomState()) later goes on with the same
// sequence (the web reader's shared stories carry it).
uint32_t RandomState();
// Returns a value from 0 to kRandomMax. Scripted values, when any are queued, are
// returned first, in order.
int DrawRandom();

// Tests: queue values that the next draws return instead of the generator's own
// (at most kMaxScriptedDraws). ClearScriptedRandom drops what is left.
constexpr int kMaxScriptedDraws = 256;
void ScriptRandom(std::initializer_list<int> values);
void ClearScriptedRandom();
int ScriptedRandomLeft();
// Tests: number of draws made since the process started.
uint64_t RandomDrawCount();
