#include "engine/call_stack.h"
