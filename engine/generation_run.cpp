#include "engine/generation_run.h"
