#include "engine/story_output.h"
