// The story engine's entry points: what the desktop and command-line programs use.
#pragma once

#include "engine/engine_start.h"     // StartEngine
#include "engine/generation_run.h"   // GenerateStory
#include "engine/settings.h"         // EngineSettings, engineSettings
#include "engine/statistics.h"       // SaveStatistics
#include "engine/story_output.h"     // storyBuffer
#include "files/statistics_notes.h"  // TakeStatisticsNotes
#include "scenario/scene_table.h"    // InstallSceneTable
