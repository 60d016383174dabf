#include "engine/line_interpreter.h"
