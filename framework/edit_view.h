// The edit view: a view whose whole client area is one multi-line text edit.
//
// Its text is code page 932 bytes with CR LF line ends, as the engine writes it;
// the widget shows it converted. Until the user edits, GetWindowText gives back
// exactly the bytes SetWindowText was given, so a file that is opened and saved
// unchanged keeps every byte.
#pragma once

#include <QPointer>
#include <QString>
#include <string>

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

  // Loading: the archive's bytes become the text (a UTF-8 document is converted to
  // code page 932). Storing: the text is written byte for byte.
  void SerializeRaw(CArchive& archive);

  // Copies at most size - 1 bytes of the text into buffer and terminates it; returns
  // the bytes copied. Nothing is written when size is 0 or less.
  int GetWindowText(char* buffer, int size) const;
  int GetWindowTextLength() const;
  // Replaces the text: text the program puts into the view is never an edit, so
  // the document is left unmodified, whatever the text, and the undo history empty.
  void SetWindowText(const char* text);

  // Marks the text as changed or unchanged since the last save.
  void SetModify(bool modified);

  CDocument* GetDocument() const { return document_; }
  CFrameWnd* GetParentFrame() const { return frame_; }
  QPlainTextEdit* EditControl() const;
  uint32_t Style() const { return style_; }

  bool OnCmdMsg(int command) override;
  void OnEditUndo();
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();

 private:
  static const CommandEntry<CEditView> kCommandMap[];

  std::string Text() const;
  // Shows text in the widget in place of the old, leaving the document unmodified.
  void ReplaceText(const QString& text);

  QPointer<QPlainTextEdit> edit_;
  CDocument* document_ = nullptr;
  CFrameWnd* frame_ = nullptr;
  uint32_t style_ = 0;
  std::string setText_;        // the bytes last given to SetWindowText
  bool setTextCurrent_ = false;  // no edit since: setText_ is the text
  const char* lineEnd_ = "\r\n";  // what an edited text's line ends are written as
  bool replacingText_ = false;    // the program, not the user, is changing the text
};
