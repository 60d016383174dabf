// The window-creation structure that PreCreateWindow may change before a frame or
// a view builds its widget.
#pragma once

#include <cstdint>

struct CREATESTRUCT {
  uint32_t style = 0;  // WS_, ES_ and FWS_ bits (framework/ids.h)
  int cx = 0;          // initial width in pixels; 0 lets the framework choose
  int cy = 0;          // initial height in pixels; 0 lets the framework choose
};
