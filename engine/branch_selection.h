// Branch selection at the end of a scene: highest priority, then fewest visits,
// then one random draw among the ties.
#pragma once

#include <cstdint>

#include "scenario/scene_table.h"

// The chosen target of the block, or 0 when no record qualifies (no draw then).
int32_t ChooseBranch(const SceneRecord* block);
