#include "engine/text_scan.h"
