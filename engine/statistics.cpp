#include "engine/statistics.h"
