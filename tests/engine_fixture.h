// Shared fixture of the engine tests: every test starts from empty buffers, clear
// layout flags, an empty variable store, the default settings and no scripted
// random values.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/variables.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearStory();
    ClearLine();
    ResetLayoutFlags();
    PrepareVariableStore();
    ResetVariableStore();
    engineSettings = EngineSettings{};
    ClearScriptedRandom();
  }
  void TearDown() override { ClearScriptedRandom(); }

  static std::string Story() { return std::string(storyBuffer.text, storyBuffer.position); }
  static std::string Line() { return std::string(lineBuffer.text, lineBuffer.length); }
};
