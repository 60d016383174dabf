// The edit view: a view whose whole client area is one multi-line text edit.
//
// Its text is code page 932 bytes with CR LF line ends, as the engine writes it;
// the widget shows it converted. A file is read as UTF-8 when it is a UTF-8
// document (IsUtf8Document) and as code page 932 otherwise. Until the user edits,
// the view keeps exactly the bytes it was given (by SetWindowText or the file), so
// a file that is opened and saved unchanged keeps every byte, and GetWindowText
// gives back exactly the code page 932 bytes SetWindowText was given.
//
// Every replacement of the text by the program is one step of the widget's undo
// history, so undo brings back the text it replaced, several steps deep, and redo
// the newer text again. The modified flag follows the text: on a text that the
// program gave, or that was last saved, the document is unmodified; on any other,
// modified.
#pragma once

#include <QPointer>
#include <QString>
#include <map>
#include <string>
#include <string_view>

#include "framework/cmd_target.h"
#include "framework/create_struct.h"

class CArchive;
class CDocument;
class CFrameWnd;
class QPlainTextEdit;

class CEditView : public CCmdTarget {
 public:
  CEditView() = default;
  ~CEditView() override;

  // Adds the edit view's default style: multi-line, both scroll bars, automatic
  // scrolling both ways. A view that removes ES_AUTOHSCROLL and WS_HSCROLL wraps
  // its lines at word boundaries and has no horizontal scroll bar.
  virtual bool PreCreateWindow(CREATESTRUCT& cs);
  // Builds the edit control in frame's client area with the style PreCreateWindow gave.
  bool Create(CFrameWnd* frame, CDocument* document);

  // Loading: the archive's bytes become the text, in their encoding. Storing: an
  // unedited text is written byte for byte as it came, an edited one in the
  // encoding of the text it was made from. An edited code page 932 text that holds
  // a character code page 932 cannot hold is written in UTF-8 only when the user
  // agrees; otherwise the archive is aborted and nothing is written.
  void SerializeRaw(CArchive& archive);

  // Copies at most size - 1 bytes of the text, in code page 932 (a character
  // without a form there becomes "?"), into buffer and terminates it; returns
  // the bytes copied. Nothing is written when size is 0 or less.
  int GetWindowText(char* buffer, int size) const;
  int GetWindowTextLength() const;
  // Replaces the text: text the program puts into the view is never an edit, so
  // the document is left unmodified, whatever the text. The text it replaces is one
  // undo step back (the first text of a view, with nothing before it, is not).
  void SetWindowText(const char* text);

  // The bytes that the text was given (by SetWindowText or a file) while the user
  // has not changed it since, which is what storing it writes; null once edited.
  const std::string* UneditedText() const;

  // Marks the text as changed or unchanged since the last save: unchanged, the
  // text as it stands is one the document holds (saved), so undo or redo coming
  // back to it finds the document unmodified again.
  void SetModify(bool modified);

  CDocument* GetDocument() const { return document_; }
  CFrameWnd* GetParentFrame() const { return frame_; }
  QPlainTextEdit* EditControl() const;
  uint32_t Style() const { return style_; }

  bool OnCmdMsg(int command) override;
  void OnEditUndo();
  void OnEditRedo();
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();

 private:
  static const CommandEntry<CEditView> kCommandMap[];

  enum class Encoding { kCp932, kUtf8 };

  // The text in code page 932.
  std::string Text() const;
  // The widget's text with the line ends of the text it was given.
  QString WidgetText() const;
  // Makes bytes, in encoding, the text of the view.
  void TakeText(std::string_view bytes, Encoding encoding);
  // Shows text in the widget in place of the old, as one step of the undo history.
  void ReplaceText(const QString& text);
  void StoreText(CArchive& archive);

  // A text that is no change: the program gave it (with its bytes), or it was
  // saved. Kept by the step of the undo history it stands at.
  struct CleanText {
    QString shown;             // the widget's text there, so that an edit is never taken for it
    bool programText = false;  // the program gave it: the fields below describe it
    std::string bytes;
    Encoding encoding = Encoding::kCp932;
    const char* lineEnd = "\r\n";
  };
  // The step of the undo history: how many commands undo can take back.
  int Step() const;
  // Marks the text as it stands clean, with the program's bytes when it gave them.
  void MarkClean();
  // The text changed (an edit, undo or redo): takes up the state of a clean text
  // at this step, or marks the text edited, and tells the document.
  void OnTextChanged();

  QPointer<QPlainTextEdit> edit_;
  CDocument* document_ = nullptr;
  CFrameWnd* frame_ = nullptr;
  uint32_t style_ = 0;
  std::string setText_;                   // the bytes last given to SetWindowText or loaded
  bool setTextCurrent_ = false;           // no edit since: setText_ is the text
  Encoding encoding_ = Encoding::kCp932;  // of setText_, and of the text when stored
  const char* lineEnd_ = "\r\n";          // what an edited text's line ends are written as
  bool replacingText_ = false;            // the program, not the user, is changing the text
  std::map<int, CleanText> cleanTexts_;   // by step of the undo history
};
