#include "app/my_vellmora_app.h"

#include "app/main_frame.h"
#include "app/my_vellmora_doc.h"
#include "app/my_vellmora_view.h"
#include "app/resource.h"
#include "app/resources.h"
#include "app/scenario_option.h"
#include "app/version_dialog.h"
#include "engine/engine.h"
#include "framework/doc_template.h"
#include "framework/frame_wnd.h"
#include "framework/mbcp.h"

namespace {

// Before anything else of the program: byte strings are in the ANSI code page.
[[maybe_unused]] const int multibyteCodePageSet = _setmbcp(kAnsiCodePage);

constexpr int kRecentFileCount = 4;

}  // namespace

CMyVellmoraApp theApp;

const CommandEntry<CMyVellmoraApp> CMyVellmoraApp::kCommandMap[] = {
    {ID_APP_ABOUT, &CMyVellmoraApp::OnAppAbout},
    {ID_FILE_NEW, &CWinApp::OnFileNew},
    {ID_FILE_OPEN, &CWinApp::OnFileOpen},
};

CMyVellmoraApp::CMyVellmoraApp() { RegisterResources(VellmorasResources()); }

bool CMyVellmoraApp::InitInstance() {
  LoadStdProfileSettings(kRecentFileCount);
  AddDocTemplate(std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, &CMyVellmoraDoc::kRuntimeClass,
                                                      &CMainFrame::kRuntimeClass,
                                                      &CMyVellmoraView::kRuntimeClass));
  CVellmorasCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (!InstallCommandLineScenario(commandLine)) return false;
  // Creates the document and its view: the view starts the engine, the new
  // document tells the first story.
  if (!ProcessShellCommand(commandLine)) return false;
  if (GetMainWnd() != nullptr) GetMainWnd()->SetWindowText("Vellmoras");
  return true;
}

int CMyVellmoraApp::ExitInstance() {
  SaveStatistics();  // the engine's end
  return CWinApp::ExitInstance();
}

bool CMyVellmoraApp::OnCmdMsg(int command) {
  return DispatchCommand(this, kCommandMap, command) || CWinApp::OnCmdMsg(command);
}

void CMyVellmoraApp::OnAppAbout() {
  CVersionDialog dialog;
  dialog.DoModal();
}
