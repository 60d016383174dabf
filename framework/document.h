// The document: what a file holds, with its path, title and modified flag. Open
// and save read and write the whole file around Serialize; a save changes the old
// file only when everything has been written (files/file_save.h), at the latest
// when Serialize has returned (a storing Serialize may close its archive earlier,
// to learn whether the bytes reached the file).
#pragma once

#include <QString>
#include <vector>

#include "framework/cmd_target.h"

class CArchive;
class CEditView;

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  ~CDocument() override = default;

  // A new, empty, unmodified document without a file. Returns success.
  virtual bool OnNewDocument();
  // Reads path and loads it through Serialize; an error is reported to the user.
  virtual bool OnOpenDocument(const QString& path);
  // Stores the document through Serialize into path; an error is reported to the
  // user, naming the file and the reason, and leaves the modified flag as it was.
  virtual bool OnSaveDocument(const QString& path);
  // Loads from or stores into the archive; the base does nothing.
  virtual void Serialize(CArchive& archive);
  virtual void DeleteContents() {}

  // Before the document is discarded: asks whether to save a modified document and
  // saves it when asked to. Returns false when the user cancels (or the save fails).
  bool SaveModified();
  // Saves to the document's file, asking for a name when it has none.
  bool DoFileSave();
  // Saves to path; with path empty, asks for a file name first, proposing the
  // document's file or, without one, its title as a text file in the current folder.
  // A text the program put in the view, unchanged by the user since, replaces a
  // file (path) that holds other bytes only when the user agrees: the user never
  // saw that file's text go. The file dialog asks its own question for a file it
  // is given, so a name from it is not asked about again.
  bool DoSave(const QString& path);

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true);

  const QString& GetPathName() const { return pathName_; }
  // Sets the file, titles the document after it and adds it to the recent files.
  void SetPathName(const QString& path);
  const QString& GetTitle() const { return title_; }
  void SetTitle(const QString& title);

  void AddView(CEditView* view);
  void RemoveView(CEditView* view);
  // The first view of the view list, or null.
  CEditView* GetFirstView() const;

  bool OnCmdMsg(int command) override;
  void OnFileSave();
  void OnFileSaveAs();

 private:
  static const CommandEntry<CDocument> kCommandMap[];

  void UpdateFrameTitles();
  bool MayReplaceFileText(const QString& path) const;
  QString ProposedFileName() const;

  QString pathName_;
  QString title_;
  bool modified_ = false;
  std::vector<CEditView*> views_;
};

// The title of a document without a file.
QString UntitledDocumentTitle();
