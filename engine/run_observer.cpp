/*
 * Defines the one observer pointer, null until a tool installs one.
 */
#include "engine/run_observer.h"

RunObserver* runObserver = nullptr;
