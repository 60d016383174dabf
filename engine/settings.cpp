/*
 * Defines the one engineSettings instance, which holds the header's defaults until changed.
 */
#include "engine/settings.h"

EngineSettings engineSettings;
