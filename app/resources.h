// The program's resources (language 0x411): menu and accelerators 128, the version
// box 100, icons 128 and 129, the string table and the version information.
#pragma once

#include "framework/resources.h"

// The program's resource tables.
const ResourceSet& VellmorasResources();
