#include "engine/alternatives.h"
