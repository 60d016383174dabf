// The application object: one per program, constructed statically. The framework's
// entry point (RunApplication) makes the Qt application, calls InitInstance, runs the
// event loop until the main frame closes (or a termination signal or the window
// system ends the session), removes the documents and calls ExitInstance, whose
// result is the exit code.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "framework/cmd_target.h"
#include "framework/command_line.h"
#include "framework/recent_files.h"

class CDocument;
class CFrameWnd;
class CSingleDocTemplate;

class CWinApp : public CCmdTarget {
 public:
  // Registers this object as the application; appName null takes the title from
  // the string table.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // Called once after start; returning false ends the program.
  virtual bool InitInstance();
  // Called when the program ends; saves the profile and returns the exit code.
  virtual int ExitInstance();
  // InitInstance, the event loop, ExitInstance. Returns the exit code.
  int Run();

  // Reads the profile's standard settings and keeps a recent-file list of mruCount.
  void LoadStdProfileSettings(int mruCount);
  void AddToRecentFileList(const QString& path);
  const RecentFileList& RecentFiles() const { return recentFiles_; }

  void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
  // Parses the command-line arguments (SetArguments) into info.
  void ParseCommandLine(CCommandLineInfo& info);
  // Carries out info: a new document or an opened file. Returns success.
  bool ProcessShellCommand(const CCommandLineInfo& info);
  // Opens path in the first template's document. Returns it, or null on failure.
  CDocument* OpenDocumentFile(const QString& path);

  // Closes every frame and document and drops the templates.
  void DestroyDocuments();

  void SetArguments(const QStringList& arguments) { arguments_ = arguments; }
  CFrameWnd* GetMainWnd() const { return mainWnd_; }
  void SetMainWnd(CFrameWnd* frame) { mainWnd_ = frame; }
  CSingleDocTemplate* FirstDocTemplate() const;
  // The main frame has closed: the event loop ends.
  void OnMainFrameClosed();
  // The session ends with no one to answer a prompt (a termination signal, or the
  // main window destroyed by the window system): every open dialog is cancelled
  // and no new one is asked (the start-up's included), the main window goes
  // without asking, the event loop ends, and Run ends the program as after "Exit".
  // windowGone: the window system has destroyed the main window already.
  void EndSession(bool windowGone = false);
  // Whether EndSession has been called: prompts answer "cancel" at once.
  bool IsEndingSession() const { return endingSession_; }
  // The process exits while Run runs (Qt exits when the connection to the window
  // system is lost): ExitInstance saves the statistics as after "Exit", and the
  // process ends at once with its code, without touching a widget (their windows
  // are gone with the connection) or Qt, whose own exit handlers may have run. The
  // profile is not written then: what it keeps is saved when it changes.
  [[noreturn]] void EndWithoutWindowSystem();
  bool IsRunning() const { return running_; }

  bool OnCmdMsg(int command) override;
  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();

 private:
  static const CommandEntry<CWinApp> kCommandMap[];

  QStringList arguments_;
  std::vector<std::unique_ptr<CSingleDocTemplate>> templates_;
  CFrameWnd* mainWnd_ = nullptr;
  RecentFileList recentFiles_;
  int exitCode_ = 0;
  bool endingSession_ = false;
  bool running_ = false;
  bool endingWithoutQt_ = false;
};

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();

// The framework's entry point: runs the application object with the program's
// command line. Returns the exit code.
int RunApplication(int argc, char** argv);
