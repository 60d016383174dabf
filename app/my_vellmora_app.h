// The application: one document template (document, frame, edit view), the first
// story at start, the version box, and the visit statistics saved at exit.
//
// The story engine lives as long as the application, in four steps:
//   1. InitInstance installs the scenario and statistics file the command line
//      names (InstallCommandLineScenario), before anything of the engine runs;
//   2. its ProcessShellCommand creates the document and the view, and the view's
//      constructor starts the engine (StartEngine: seed, scene state, statistics
//      loaded, variable store prepared) once, before the first story;
//   3. the document and the view tell every story with GenerateStory;
//   4. ExitInstance saves the visit statistics (SaveStatistics) at every end the
//      framework sees: Exit, a termination signal, the window system gone.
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
