/*
 * Builds a Qt main window for a resource id with its title, icon, menu bar, accelerators and one
 * edit view, and sends every menu or accelerator command through RouteCommand. Window-system
 * closes reach OnClose through FrameWindow, and OnClose may keep the window open. DestroyWindow,
 * which the destructor also runs, saves a shown window's placement, detaches the view from its
 * document and deletes the window and the view; running it a second time does nothing more.
 */
#include "framework/frame_wnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>

#include "framework/cp932_text.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/edit_view.h"
#include "framework/icons.h"
#include "framework/ids.h"
#include "framework/menus.h"
#include "framework/profile.h"
#include "framework/win_app.h"

const CommandEntry<CFrameWnd> CFrameWnd::kCommandMap[] = {
    {ID_NEXT_PANE, &CFrameWnd::OnNextPane},
    {ID_PREV_PANE, &CFrameWnd::OnPrevPane},
};

namespace {

// The default frame size: three quarters of the screen, within sensible bounds.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

// The main window; closing it asks the frame, which decides.
class FrameWindow : public QMainWindow {
 public:
  explicit FrameWindow(CFrameWnd* frame) : frame_(frame) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignored so that Qt does not close the window itself; OnClose hides it only once the document
    // agrees.
    event->ignore();
    frame_->OnClose();
  }

 private:
  CFrameWnd* frame_;
};

QSize DefaultFrameSize() {
  QSize size(kDefaultWidth, kDefaultHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // For example, an available 1920 x 1040 gives 1440 x 780, so 800 x 600 stays; a 400 x 300
    // screen gives 300 x 225, which is raised to the 400 x 300 floor.
    QSize available = screen->availableSize() * 3 / 4;
    size = size.boundedTo(available).expandedTo(QSize(kDefaultWidth / 2, kDefaultHeight / 2));
  }
  return size;
}

}  // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() { DestroyWindow(); }

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
  return true;
}

bool CFrameWnd::LoadFrame(int resourceId, CCreateContext* context) {
  CREATESTRUCT cs;
  if (!PreCreateWindow(cs)) return false;
  resourceId_ = resourceId;
  style_ = cs.style;
  window_ = new FrameWindow(this);
  // Connected at once, so a window destroyed by anything other than DestroyWindow still reaches
  // the frame.
  windowDestroyed_ =
      QObject::connect(window_, &QObject::destroyed, [this] { OnWindowDestroyed(); });
  window_->setWindowTitle(DocStringField(resourceId, DocStringIndex::windowTitle));
  window_->setWindowIcon(LoadIcon(resourceId));
  QSize size = DefaultFrameSize();
  window_->resize(cs.cx > 0 ? cs.cx : size.width(), cs.cy > 0 ? cs.cy : size.height());
  // Where the user last left the window, and its size (on a screen that is there).
  const QByteArray placement = Profile().value(kWindowPlacementKey).toByteArray();
  // Runs after resize, so a kept placement overrides both sizes; with none kept, the size above
  // stands.
  if (!placement.isEmpty()) window_->restoreGeometry(placement);
  // The menu and the accelerators capture this, so they must not act after the frame is gone;
  // DestroyWindow resets the translator before the window goes.
  auto route = [this](int command) { RouteCommand(command); };
  if (const MenuResource* menu = FindMenu(resourceId)) {
    window_->setMenuBar(BuildMenuBar(*menu, window_, route));
  }
  if (const AcceleratorTable* table = FindAccelerators(resourceId)) {
    accelerators_ = std::make_unique<AcceleratorTranslator>(*table, window_, route);
  }
  if (context == nullptr || context->newViewClass == nullptr) return true;
  auto* view = dynamic_cast<CEditView*>(context->newViewClass->createObject());
  view_.reset(view);
  return view_ != nullptr && view_->Create(this, context->currentDocument);
}

void CFrameWnd::InitialUpdateFrame(CDocument* /*document*/, bool makeVisible) {
  OnUpdateFrameTitle();
  if (makeVisible && window_) {
    // Set only here, so a frame that was never shown never overwrites the kept placement.
    shown_ = true;
    window_->show();
    window_->activateWindow();
  }
}

void CFrameWnd::SetWindowText(const char* text) {
  if (window_) window_->setWindowTitle(FromCp932(text ? text : ""));
}

void CFrameWnd::OnUpdateFrameTitle() {
  if (window_ == nullptr || (style_ & FWS_ADDTOTITLE) == 0) return;
  QString appTitle = DocStringField(resourceId_, DocStringIndex::windowTitle);
  CDocument* document = GetActiveDocument();
  if (document == nullptr) {
    window_->setWindowTitle(appTitle);
    return;
  }
  window_->setWindowTitle(QStringLiteral("%1 - %2").arg(document->GetTitle(), appTitle));
}

bool CFrameWnd::RouteCommand(int command) {
  // The first object whose OnCmdMsg returns true ends the route; a command that nobody takes
  // returns false.
  if (view_ && view_->OnCmdMsg(command)) return true;
  if (CDocument* document = GetActiveDocument(); document && document->OnCmdMsg(command)) {
    return true;
  }
  if (OnCmdMsg(command)) return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(command);
}

void CFrameWnd::OnClose() {
  CDocument* document = GetActiveDocument();
  // When SaveModified returns false, the window is left open and the application is not told.
  if (document && !document->SaveModified()) return;
  if (window_) window_->hide();
  CWinApp* app = AfxGetApp();
  if (app && app->GetMainWnd() == this) app->OnMainFrameClosed();
}

// A window that was shown leaves its placement for the next start.
void CFrameWnd::DestroyWindow() {
  // Cut first, so that deleting the window below does not end the session as if the window system
  // had destroyed it.
  QObject::disconnect(windowDestroyed_);
  if (window_ != nullptr && shown_)
    Profile().setValue(kWindowPlacementKey, window_->saveGeometry());
  // Reset before the window goes, because the translator watches that window and routes into this
  // frame.
  accelerators_.reset();
  if (view_ && view_->GetDocument()) view_->GetDocument()->RemoveView(view_.get());
  delete window_;
  view_.reset();
}

void CFrameWnd::OnWindowDestroyed() {
  CWinApp* app = AfxGetApp();
  // Only the main frame ends the session; any other frame just loses its window.
  if (app && app->GetMainWnd() == this) app->EndSession();
}

QMainWindow* CFrameWnd::Window() const { return window_; }

CDocument* CFrameWnd::GetActiveDocument() const { return view_ ? view_->GetDocument() : nullptr; }

bool CFrameWnd::OnCmdMsg(int command) {
  return DispatchCommand(this, kCommandMap, command) || CCmdTarget::OnCmdMsg(command);
}

// A frame with one view has no other pane: the view keeps the focus.
void CFrameWnd::OnNextPane() {
  if (view_ && view_->EditControl()) view_->EditControl()->setFocus();
}

void CFrameWnd::OnPrevPane() { OnNextPane(); }
