#include "framework/win_app.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <cstdlib>

#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/exit_signals.h"
#include "framework/frame_wnd.h"
#include "framework/ids.h"
#include "framework/prompts.h"
#include "framework/resources.h"
#include "framework/window_system_end.h"

const CommandEntry<CWinApp> CWinApp::kCommandMap[] = {
    {ID_APP_EXIT, &CWinApp::OnAppExit},
};

namespace {

CWinApp* theApplication = nullptr;
const char* applicationName = nullptr;

constexpr int kInitFailureExitCode = 1;

// Names the Qt application after the string table and the version information, so
// that the profile and the dialogs carry the program's names.
void NameQtApplication() {
  const char* product = FindVersionString("ProductName");
  const char* title = applicationName ? applicationName : FindString(AFX_IDS_APP_TITLE);
  QCoreApplication::setOrganizationName(QString::fromUtf8(product ? product : "Vellmoras"));
  QCoreApplication::setApplicationName(QString::fromUtf8(title ? title : "Vellmoras"));
  if (const VersionInfo* version = FindVersionInfo()) {
    const uint16_t* v = version->fileVersion;
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]));
  }
}

}  // namespace

CWinApp* AfxGetApp() { return theApplication; }

CWinApp::CWinApp(const char* appName) {
  theApplication = this;
  applicationName = appName;
}

CWinApp::~CWinApp() {
  if (theApplication == this) theApplication = nullptr;
}

bool CWinApp::InitInstance() { return true; }

int CWinApp::ExitInstance() {
  if (!endingWithoutQt_) recentFiles_.Save();
  return exitCode_;
}

int CWinApp::Run() {
  NameQtApplication();
  exitCode_ = 0;
  endingSession_ = false;
  running_ = true;
  ExitSignals exitSignals([this] { EndSession(); });
  WindowSystemEnd windowSystemEnd(this);
  QCoreApplication::instance()->installNativeEventFilter(&windowSystemEnd);
  const bool started = InitInstance();
  // An end asked for during start-up (a signal while a box was shown) came before
  // the event loop, which would not hear of it.
  if (started && mainWnd_ != nullptr && !endingSession_) QApplication::exec();
  QCoreApplication::instance()->removeNativeEventFilter(&windowSystemEnd);
  DestroyDocuments();
  if (!started) exitCode_ = kInitFailureExitCode;
  const int code = ExitInstance();
  running_ = false;
  return code;
}

void CWinApp::EndWithoutWindowSystem() {
  running_ = false;
  endingWithoutQt_ = true;
  std::_Exit(ExitInstance());
}

void CWinApp::LoadStdProfileSettings(int mruCount) {
  NameQtApplication();
  recentFiles_.Load(mruCount);
}

void CWinApp::AddToRecentFileList(const QString& path) { recentFiles_.Add(path); }

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
  if (docTemplate) templates_.push_back(std::move(docTemplate));
}

CSingleDocTemplate* CWinApp::FirstDocTemplate() const {
  return templates_.empty() ? nullptr : templates_.front().get();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  ParseCommandLineArguments(arguments_, info);
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
    return OpenDocumentFile(info.m_strFileName) != nullptr;
  }
  OnFileNew();
  return mainWnd_ != nullptr;
}

CDocument* CWinApp::OpenDocumentFile(const QString& path) {
  CSingleDocTemplate* docTemplate = FirstDocTemplate();
  return docTemplate ? docTemplate->OpenDocumentFile(path) : nullptr;
}

void CWinApp::DestroyDocuments() {
  templates_.clear();
  mainWnd_ = nullptr;
}

void CWinApp::OnMainFrameClosed() { QCoreApplication::quit(); }

// A dialog's own event loop returns once it is rejected, and the command that
// showed it goes on as after "Cancel". Quitting is queued, so that an end that
// comes before the event loop runs ends it at once.
void CWinApp::EndSession(bool windowGone) {
  endingSession_ = true;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible()) dialog->reject();
  }
  if (!windowGone && mainWnd_ != nullptr && mainWnd_->Window() != nullptr) {
    mainWnd_->Window()->hide();
  }
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool CWinApp::OnCmdMsg(int command) {
  return DispatchCommand(this, kCommandMap, command) || CCmdTarget::OnCmdMsg(command);
}

void CWinApp::OnFileNew() {
  CSingleDocTemplate* docTemplate = FirstDocTemplate();
  if (docTemplate == nullptr) return;
  CDocument* document = docTemplate->Document();
  if (document && !document->SaveModified()) return;
  docTemplate->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen() {
  CSingleDocTemplate* docTemplate = FirstDocTemplate();
  if (docTemplate == nullptr) return;
  CDocument* document = docTemplate->Document();
  if (document && !document->SaveModified()) return;
  QString path = UserPrompts().askOpenFileName();
  if (!path.isEmpty()) docTemplate->OpenDocumentFile(path);
}

void CWinApp::OnAppExit() {
  if (mainWnd_) mainWnd_->OnClose();
}

namespace {

// Registered once the application runs, so it runs before the static objects
// (the application object among them) are destroyed.
void OnProcessExit() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->IsRunning()) app->EndWithoutWindowSystem();
}

}  // namespace

int RunApplication(int argc, char** argv) {
  QApplication application(argc, argv);
  std::atexit(OnProcessExit);
  QApplication::setQuitOnLastWindowClosed(false);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return kInitFailureExitCode;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  app->SetArguments(arguments);
  return app->Run();
}
