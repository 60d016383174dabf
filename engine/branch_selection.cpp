#include "engine/branch_selection.h"
