/*
 * Tests the ring of kCallStackSize entries that PushCall fills and PopCall walks back through, via
 * the global callStack. Each push writes at position, which advances and wraps to 0. A pop never
 * moves position or lowers total; it returns the caller scene and block of the newest open entry,
 * or 0 and nullptr when none is left.
 */
#include "engine/call_stack.h"

#include <gtest/gtest.h>

namespace {

SceneRecord blocks[200];  // stand-ins: only their addresses travel through the ring

// Maps a scene to a block by scene modulo 200, so scenes 100 and 1500 share blocks[100]; only the
// addresses are compared.
SceneRecord* Block(int32_t scene) { return &blocks[scene % 200]; }

void Call(int32_t caller, int32_t callee) {
  PushCall(caller, Block(caller), callee, Block(callee));
}

// Pops once and checks that the block travels with the scene.
int32_t Return() {
  SceneRecord* block = nullptr;
  const int32_t scene = PopCall(&block);
  // PopCall hands back the block pushed with the caller, so a returned scene s comes with
  // Block(s).
  EXPECT_EQ(block, scene == 0 ? nullptr : Block(scene));
  return scene;
}

class CallStackTest : public testing::Test {
 protected:
  void SetUp() override { ResetCallStack(); }
};

}  // namespace

TEST_F(CallStackTest, ReturnsToCallersNewestOpenCallFirst) {
  // Scene 14 calls 13, which branches to story scene 30; 30 calls 19 and 143;
  // 143 branches to 144, whose calls return one by one.
  constexpr int32_t kStory = 30;
  Call(14, 13);
  Call(kStory, 19);
  // Slot 1 is returned now, yet the next Call still writes slot 2: a pop does not move the write
  // position back.
  EXPECT_EQ(Return(), kStory);
  Call(kStory, 143);
  Call(144, 20);
  EXPECT_EQ(Return(), 144);
  Call(144, 21);
  EXPECT_EQ(Return(), 144);
  EXPECT_EQ(Return(), kStory);  // skips the returned slots 3 and 4 down to slot 2
  EXPECT_EQ(Return(), 14);
  EXPECT_EQ(Return(), 0);
  // Five pushes wrote slots 0 to 4, and the six pops left total at 5.
  EXPECT_EQ(callStack.total, 5);
}

TEST_F(CallStackTest, ResetForgetsEntriesOfAnEarlierRun) {
  Call(3, 4);
  Call(5, 6);
  ResetCallStack();
  // The two calls pushed before the reset are never returned to.
  EXPECT_EQ(Return(), 0);
  Call(8, 9);
  EXPECT_EQ(Return(), 8);
  EXPECT_EQ(Return(), 0);
}

TEST_F(CallStackTest, PopsNeverLowerTheTotal) {
  Call(1, 2);
  Call(2, 3);
  Call(3, 4);
  for (int32_t caller : {3, 2, 1, 0}) EXPECT_EQ(Return(), caller);
  EXPECT_EQ(callStack.total, 3);
  Call(10, 11);
  EXPECT_EQ(callStack.entries[3].callerScene, 10);
  EXPECT_EQ(callStack.entries[3].calleeScene, 11);
  EXPECT_EQ(callStack.entries[3].kind, 1);
  // The pops left position at 3, so the new call lands in slot 3, open with kind 1, and position
  // moves to 4.
  EXPECT_EQ(callStack.position, 4);
}

TEST_F(CallStackTest, ReusesReturnedSlotsWithoutLoss) {
  for (int i = 0; i < kCallStackSize; ++i) {
    Call(40, 41);
    ASSERT_EQ(Return(), 40);
  }
  EXPECT_EQ(callStack.position, 0);
  Call(50, 51);
  EXPECT_EQ(callStack.entries[0].callerScene, 50);
  EXPECT_EQ(Return(), 50);
  EXPECT_EQ(Return(), 0);
}

TEST_F(CallStackTest, OverwrittenOpenCallIsNeverReturnedTo) {
  Call(5, 6);  // slot 0, left open
  for (int i = 0; i < kCallStackSize; ++i) {
    Call(60 + i % 100, 61);
    ASSERT_EQ(Return(), 60 + i % 100);
  }
  // The first call took slot 0, so the loop's kCallStackSize pushes fill slots 1 onward and the
  // last wraps onto slot 0, replacing the open call of scene 5.
  EXPECT_EQ(callStack.entries[0].callerScene, 60 + (kCallStackSize - 1) % 100);
  EXPECT_EQ(Return(), 0);
}

TEST_F(CallStackTest, AfterWrappingExaminesEverySlotNewestFirst) {
  constexpr int32_t kCalls = 1500;
  for (int32_t i = 1; i <= kCalls; ++i) PushCall(i, Block(i), i + 1, Block(i + 1));
  EXPECT_EQ(callStack.position, kCalls % kCallStackSize);
  for (int32_t expected = kCalls; expected > kCalls - kCallStackSize; --expected) {
    SceneRecord* block = nullptr;
    ASSERT_EQ(PopCall(&block), expected);
    ASSERT_EQ(block, Block(expected));
  }
  EXPECT_EQ(Return(), 0);
}
