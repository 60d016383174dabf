// The frame window: a main window with the menu, accelerators and icon of its
// resource id, one view in its client area, and the document's title in its own.
// Commands from its menu and accelerators go to the view, the document, the frame
// and the application, in that order, until one of them handles it.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "framework/cmd_target.h"
#include "framework/create_struct.h"

class AcceleratorTranslator;
class CDocument;
class CEditView;
class QMainWindow;

// What a frame needs to build its view: the view class and the document it shows.
struct CCreateContext {
  const CRuntimeClass* newViewClass = nullptr;
  CDocument* currentDocument = nullptr;
};

class CFrameWnd : public CCmdTarget {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Sets the framework's default frame style (an overlapped window that shows the
  // document's title); returns success.
  virtual bool PreCreateWindow(CREATESTRUCT& cs);
  // Builds the window with the menu, accelerators, icon and title of resourceId,
  // then the view of context. Returns false when PreCreateWindow or the view fails.
  // The window takes the size and position the profile kept, if any.
  bool LoadFrame(int resourceId, CCreateContext* context);
  // Titles the frame after document and shows it when makeVisible.
  void InitialUpdateFrame(CDocument* document, bool makeVisible);
  // Sets the title bar text (code page 932).
  void SetWindowText(const char* text);
  // Titles the frame "document - application" when its style has FWS_ADDTOTITLE.
  void OnUpdateFrameTitle();

  // Sends a command along the route; true when some object handled it.
  bool RouteCommand(int command);
  // The user closes the window: a modified document may be saved first, or the
  // close cancelled; closing the application's main window ends the run loop.
  virtual void OnClose();
  // Removes the window and the view at once; a window that was shown leaves its
  // size and position in the profile.
  void DestroyWindow();
  // The window system destroyed the window: the application's main frame ends the
  // session, so that the program does not stay behind without a window.
  void OnWindowDestroyed();

  CEditView* GetActiveView() const { return view_.get(); }
  CDocument* GetActiveDocument() const;
  QMainWindow* Window() const;
  uint32_t Style() const { return style_; }

  bool OnCmdMsg(int command) override;
  void OnNextPane();
  void OnPrevPane();

 private:
  static const CommandEntry<CFrameWnd> kCommandMap[];

  QPointer<QMainWindow> window_;
  QMetaObject::Connection windowDestroyed_;  // to OnWindowDestroyed, cut by DestroyWindow
  std::unique_ptr<CEditView> view_;
  std::unique_ptr<AcceleratorTranslator> accelerators_;
  int resourceId_ = 0;
  uint32_t style_ = 0;
  bool shown_ = false;  // the window has been shown: its placement is the user's
};
