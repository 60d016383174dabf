/*
 * Implements the single-document template. CreateDocumentAndFrame makes the document, then the
 * frame, whose LoadFrame receives the view class and the document. OpenDocumentFile then fills the
 * document, makes the frame the main window when there is none, and runs the frame's initial
 * update. CloseAllDocuments drops the frame before the document.
 */
#include "framework/doc_template.h"

#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/resources.h"
#include "framework/win_app.h"

QString DocStringField(int resourceId, DocStringIndex index) {
  const char* text = FindString(resourceId);
  if (text == nullptr) return {};
  // An index past the last field gives an empty string: "App\nDoc" yields "Doc" for docName and
  // empty for filterName.
  return QString::fromUtf8(text).split(QChar('\n')).value(static_cast<int>(index));
}

CSingleDocTemplate::CSingleDocTemplate(int resourceId, const CRuntimeClass* documentClass,
                                       const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : resourceId_(resourceId),
      documentClass_(documentClass),
      frameClass_(frameClass),
      viewClass_(viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() { CloseAllDocuments(); }

namespace {

// Returns null for a null class or an object that is not a T; the CCmdTarget pointer then deletes
// that object.
template <class T>
std::unique_ptr<T> CreateFrom(const CRuntimeClass* runtimeClass) {
  if (runtimeClass == nullptr) return nullptr;
  std::unique_ptr<CCmdTarget> object(runtimeClass->createObject());
  if (auto* typed = dynamic_cast<T*>(object.get())) {
    object.release();
    return std::unique_ptr<T>(typed);
  }
  return nullptr;
}

}  // namespace

bool CSingleDocTemplate::CreateDocumentAndFrame() {
  if (!document_) document_ = CreateFrom<CDocument>(documentClass_);
  if (!document_) return false;
  // An existing frame is reused; only a missing document is recreated.
  if (frame_) return true;
  frame_ = CreateFrom<CFrameWnd>(frameClass_);
  if (!frame_) return false;
  CCreateContext context{viewClass_, document_.get()};
  return frame_->LoadFrame(resourceId_, &context);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible) {
  // Taken before creation, so a failed load removes only objects made by this call.
  bool created = !document_ || !frame_;
  if (!CreateDocumentAndFrame()) {
    CloseAllDocuments();
    return nullptr;
  }
  bool ok;
  if (path.isEmpty()) {
    document_->SetTitle(DefaultTitle());
    ok = document_->OnNewDocument();
  } else {
    ok = document_->OnOpenDocument(path);
    if (ok) document_->SetPathName(path);
  }
  if (!ok) {
    if (created) CloseAllDocuments();
    return nullptr;
  }
  CWinApp* app = AfxGetApp();
  if (app && app->GetMainWnd() == nullptr) app->SetMainWnd(frame_.get());
  frame_->InitialUpdateFrame(document_.get(), makeVisible);
  return document_.get();
}

QString CSingleDocTemplate::DefaultTitle() const {
  QString name = DocStringField(resourceId_, DocStringIndex::docName);
  return name.isEmpty() ? UntitledDocumentTitle() : name;
}

void CSingleDocTemplate::CloseAllDocuments() {
  CWinApp* app = AfxGetApp();
  // Clears the main window first, so the application never points at the destroyed frame.
  if (app && frame_ && app->GetMainWnd() == frame_.get()) app->SetMainWnd(nullptr);
  frame_.reset();
  document_.reset();
}
