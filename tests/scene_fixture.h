// Fixture for tests that run on a scene table of their own: the engine fixture's
// resets plus a seeded random source, the per-scene state and the call stack; the
// built-in table is installed again afterwards.
#pragma once

#include "engine/call_stack.h"
#include "engine/random.h"
#include "engine/scene_state.h"
#include "fixtures/scene_table_builder.h"
#include "scenario/scene_table.h"
#include "tests/engine_fixture.h"

class SceneTableTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SeedRandom(1);
    sceneState = SceneState{};
    ResetCallStack();
  }

  void TearDown() override {
    InstallSceneTable(BuiltinSceneTable());
    EngineTest::TearDown();
  }

  SceneTableBuilder table;
};
