#include "engine/numbers.h"
