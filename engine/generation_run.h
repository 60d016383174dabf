// The generation run: walks the installed scenario from a start scene into the story.
#pragma once

#include <cstdint>

// How the last run ended.
enum class RunEnd : int32_t {
  kEndScene = 0,    // a branch, a return or a call reached the end scene
  kStepLimit = 1,   // the step limit: lines taken, or scene ends in a row
  kWorkBudget = 2,  // the work budget (engine/work_budget.h) was spent
  kStoryFull = 3,   // the story reached its capacity, whatever ended the run: its end was cut
};

// Generates one story into storyBuffer, starting at the scene named startName, or
// scene 1 when the name is empty or names no scene.
void GenerateStory(const char* startName);
// How the last GenerateStory ended; kEndScene before the first.
RunEnd LastRunEnd();
