#include "framework/edit_view.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "framework/archive.h"
#include "framework/cp932_text.h"
#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/ids.h"
#include "framework/profile.h"
#include "framework/prompts.h"
#include "framework/reading_text_edit.h"
#include "framework/resources.h"
#include "text/utf8.h"

const CommandEntry<CEditView> CEditView::kCommandMap[] = {
    {ID_EDIT_UNDO, &CEditView::OnEditUndo},   {ID_EDIT_REDO, &CEditView::OnEditRedo},
    {ID_EDIT_CUT, &CEditView::OnEditCut},     {ID_EDIT_COPY, &CEditView::OnEditCopy},
    {ID_EDIT_PASTE, &CEditView::OnEditPaste},
};

namespace {

constexpr uint32_t kEditViewStyle =
    ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_HSCROLL | WS_VSCROLL;

// The text for the widget: every CR LF, lone CR and lone LF ends a line.
QString DisplayText(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

// How lines of a text end: CR LF unless the text has lone line feeds only.
const char* LineEndOf(std::string_view bytes) {
  if (bytes.find('\n') == std::string_view::npos) return "\r\n";
  return bytes.find("\r\n") == std::string_view::npos ? "\n" : "\r\n";
}

}  // namespace

CEditView::~CEditView() = default;

QPlainTextEdit* CEditView::EditControl() const { return edit_; }

bool CEditView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= kEditViewStyle;
  return true;
}

bool CEditView::Create(CFrameWnd* frame, CDocument* document) {
  CREATESTRUCT cs;
  if (!PreCreateWindow(cs)) return false;
  style_ = cs.style;
  frame_ = frame;
  document_ = document;
  auto* edit = new ReadingTextEdit(frame->Window());
  edit_ = edit;
  if (const char* name = FindString(IDS_VIEW_ACCESSIBLE_NAME)) {
    edit->setAccessibleName(QString::fromUtf8(name));
  }
  if (const char* description = FindString(IDS_VIEW_ACCESSIBLE_DESCRIPTION)) {
    edit->setAccessibleDescription(QString::fromUtf8(description));
  }
  // The zoom the user last chose, kept as soon as it changes.
  bool zoomKept = false;
  const int zoom = Profile().value(kViewZoomKey).toInt(&zoomKept);
  edit->SetZoom(zoomKept ? zoom : ReadingTextEdit::kDefaultZoom);
  edit->SetZoomChanged([](int zoom) { Profile().setValue(kViewZoomKey, zoom); });
  bool wrap = (style_ & ES_AUTOHSCROLL) == 0;
  edit_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  edit_->setHorizontalScrollBarPolicy((style_ & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
  edit_->setVerticalScrollBarPolicy((style_ & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
  QObject::connect(edit_->document(), &QTextDocument::contentsChanged, edit_,
                   [this] { OnTextChanged(); });
  // A new step of the history drops the steps that redo could have reached.
  QObject::connect(edit_->document(), &QTextDocument::undoCommandAdded, edit_, [this] {
    cleanTexts_.erase(cleanTexts_.lower_bound(Step()), cleanTexts_.end());
  });
  frame->Window()->setCentralWidget(edit_);
  edit_->setFocus();
  if (document_) document_->AddView(this);
  return true;
}

void CEditView::SerializeRaw(CArchive& archive) {
  if (archive.IsLoading()) {
    const std::string bytes = archive.ReadAll();
    TakeText(bytes, IsUtf8Document(bytes) ? Encoding::kUtf8 : Encoding::kCp932);
  } else {
    StoreText(archive);
  }
}

void CEditView::StoreText(CArchive& archive) {
  if (edit_ == nullptr || setTextCurrent_) {
    archive.Write(setText_);
    return;
  }
  const QString text = WidgetText();
  if (encoding_ == Encoding::kCp932) {
    std::string cp932;
    QString missing;
    if (ToCp932Exactly(text, cp932, &missing)) {
      archive.Write(cp932);
      return;
    }
    const QString title = document_ ? document_->GetTitle() : QString();
    if (!UserPrompts().askSaveAsUtf8(title, missing)) {
      archive.Abort();
      return;
    }
    encoding_ = Encoding::kUtf8;
  }
  // Written without a byte-order mark, as other programs here expect: such a text
  // holds a character beyond ASCII, and well-formed UTF-8 with one is what opening
  // reads as UTF-8 (IsUtf8Document), so the file opens again as it was written.
  const QByteArray utf8 = text.toUtf8();
  archive.Write(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

std::string CEditView::Text() const {
  if (edit_ == nullptr || (setTextCurrent_ && encoding_ == Encoding::kCp932)) return setText_;
  return ToCp932(WidgetText());
}

QString CEditView::WidgetText() const {
  QString text = edit_->toPlainText();
  text.replace(QChar('\n'), QString::fromLatin1(lineEnd_));
  return text;
}

int CEditView::GetWindowText(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return 0;
  std::string text = Text();
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

const std::string* CEditView::UneditedText() const {
  return edit_ == nullptr || setTextCurrent_ ? &setText_ : nullptr;
}

int CEditView::GetWindowTextLength() const { return static_cast<int>(Text().size()); }

void CEditView::SetWindowText(const char* text) {
  TakeText(text ? std::string_view(text) : std::string_view(), Encoding::kCp932);
}

void CEditView::TakeText(std::string_view bytes, Encoding encoding) {
  ReplaceText(
      DisplayText(encoding == Encoding::kUtf8 ? FromUtf8Document(bytes) : FromCp932(bytes)));
  setText_.assign(bytes);
  lineEnd_ = LineEndOf(bytes);
  encoding_ = encoding;
  setTextCurrent_ = true;
  MarkClean();
}

// The first text, with nothing to undo, is set at once; every later one replaces
// the whole text in one edit block, which undo takes back in one step. The same
// text again adds no step. A new text is shown from its first line, also in a
// view not yet laid out, whose viewport may be lower than a line (the widget would
// scroll to show the cursor's line whole).
void CEditView::ReplaceText(const QString& text) {
  if (edit_ == nullptr) return;
  QScopedValueRollback<bool> replacing(replacingText_, true);
  QTextDocument* document = edit_->document();
  if (document->isEmpty() && !document->isUndoAvailable() && !document->isRedoAvailable()) {
    edit_->setPlainText(text);
    cleanTexts_.clear();
  } else if (edit_->toPlainText() != text) {
    QTextCursor cursor = edit_->textCursor();
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    edit_->moveCursor(QTextCursor::Start);
  } else {
    return;
  }
  edit_->verticalScrollBar()->setValue(0);
}

int CEditView::Step() const { return edit_ ? edit_->document()->availableUndoSteps() : 0; }

void CEditView::MarkClean() {
  if (edit_ != nullptr) {
    CleanText clean;
    clean.shown = edit_->toPlainText();
    clean.programText = setTextCurrent_;
    if (setTextCurrent_) {
      clean.bytes = setText_;
      clean.encoding = encoding_;
      clean.lineEnd = lineEnd_;
    }
    cleanTexts_[Step()] = std::move(clean);
    edit_->document()->setModified(false);
  }
  if (document_) document_->SetModifiedFlag(false);
}

// What the user typed keeps the encoding and line ends of the text it was made
// from; a clean text brings back its own.
void CEditView::OnTextChanged() {
  if (replacingText_ || edit_ == nullptr) return;
  const auto clean = cleanTexts_.find(Step());
  const bool isClean = clean != cleanTexts_.end() && clean->second.shown == edit_->toPlainText();
  setTextCurrent_ = isClean && clean->second.programText;
  if (setTextCurrent_) {
    setText_ = clean->second.bytes;
    encoding_ = clean->second.encoding;
    lineEnd_ = clean->second.lineEnd;
  }
  edit_->document()->setModified(!isClean);
  if (document_) document_->SetModifiedFlag(!isClean);
}

void CEditView::SetModify(bool modified) {
  if (edit_ == nullptr) return;
  if (modified) {
    cleanTexts_.erase(Step());
    edit_->document()->setModified(true);
  } else {
    MarkClean();
  }
}

bool CEditView::OnCmdMsg(int command) {
  return DispatchCommand(this, kCommandMap, command) || CCmdTarget::OnCmdMsg(command);
}

void CEditView::OnEditUndo() {
  if (edit_) edit_->undo();
}

// Undo puts the cursor back where the reader was; a story that redo brings back
// is shown from its beginning, as it was when the program gave it.
void CEditView::OnEditRedo() {
  if (edit_ == nullptr) return;
  edit_->redo();
  if (setTextCurrent_) edit_->moveCursor(QTextCursor::Start);
}

void CEditView::OnEditCut() {
  if (edit_) edit_->cut();
}

void CEditView::OnEditCopy() {
  if (edit_) edit_->copy();
}

void CEditView::OnEditPaste() {
  if (edit_) edit_->paste();
}
