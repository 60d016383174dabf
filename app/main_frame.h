// The main frame: the framework's frame with the menu and accelerators of resource
// 128, no tool bar and no status bar.
#pragma once

#include "framework/frame_wnd.h"

class CMainFrame : public CFrameWnd {
 public:
  static const CRuntimeClass kRuntimeClass;

  bool PreCreateWindow(CREATESTRUCT& cs) override;
};
