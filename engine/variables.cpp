#include "engine/variables.h"
