/*
 * Checks the seeded generator behind DrawRandom: a seed fixes the sequence, draws stay within 0 to
 * kRandomMax, and scripted values are drawn before generated ones.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

TEST(RandomSource, GivesTheClassicSequenceForASeed) {
  ClearScriptedRandom();
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int v : expected) EXPECT_EQ(DrawRandom(), v);
}

TEST(RandomSource, SameSeedSameValuesAndStaysInRange) {
  ClearScriptedRandom();
  SeedRandom(0x7fff);
  int first[100];
  for (int& v : first) {
    v = DrawRandom();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kRandomMax);
  }
  SeedRandom(0x7fff);
  for (int v : first) EXPECT_EQ(DrawRandom(), v);
}

TEST(RandomSource, ScriptedValuesComeFirstThenTheGeneratorResumes) {
  SeedRandom(1);
  ScriptRandom({16383, 16384});
  EXPECT_EQ(ScriptedRandomLeft(), 2);
  const uint64_t before = RandomDrawCount();
  EXPECT_EQ(DrawRandom(), 16383);
  EXPECT_EQ(DrawRandom(), 16384);
  // 41 is seed 1's first value, so scripted draws did not advance the generator, yet all three
  // count as draws.
  EXPECT_EQ(DrawRandom(), 41);
  EXPECT_EQ(RandomDrawCount() - before, 3u);
}
