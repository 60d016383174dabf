// The application: one document template (document, frame, edit view), the first
// story at start, the version box, and the visit statistics saved at exit.
#pragma once

#include "framework/win_app.h"

class CMyVellmoraApp : public CWinApp {
 public:
  CMyVellmoraApp();

  bool InitInstance() override;
  // Saves the visit statistics, then ends as the framework does.
  int ExitInstance() override;
  bool OnCmdMsg(int command) override;
  // Shows the version box.
  void OnAppAbout();

 private:
  static const CommandEntry<CMyVellmoraApp> kCommandMap[];
};

extern CMyVellmoraApp theApp;
