#include "engine/conditions.h"
