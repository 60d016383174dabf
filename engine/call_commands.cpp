#include "engine/call_commands.h"
