// The single-document template: one document class shown in one frame with one
// view. It creates the document, the frame and the view, in that order, the first
// time a document is made, and reuses them for every later new or opened document.
#pragma once

#include <QString>
#include <memory>

#include "framework/cmd_target.h"

class CDocument;
class CFrameWnd;

// Fields of the document string, the string-table entry of the template's resource
// id: its fields are separated by line feeds.
enum class DocStringIndex {
  windowTitle,
  docName,
  fileNewName,
  filterName,
  filterExt,
  regFileTypeId,
  regFileTypeName,
};

// The field of the document string of resourceId; empty when there is none.
QString DocStringField(int resourceId, DocStringIndex index);

class CSingleDocTemplate {
 public:
  CSingleDocTemplate(int resourceId, const CRuntimeClass* documentClass,
                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
  ~CSingleDocTemplate();

  // Makes a new document (path empty) or opens path. Returns the document, or null
  // when that fails; a document and frame made for it are then removed again.
  CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);
  // Removes the frame (with its view) and the document.
  void CloseAllDocuments();

  int ResourceId() const { return resourceId_; }
  CDocument* Document() const { return document_.get(); }
  CFrameWnd* Frame() const { return frame_.get(); }

 private:
  bool CreateDocumentAndFrame();
  // The title of a new document: the document string's name, or "Untitled".
  QString DefaultTitle() const;

  int resourceId_;
  const CRuntimeClass* documentClass_;
  const CRuntimeClass* frameClass_;
  const CRuntimeClass* viewClass_;
  std::unique_ptr<CDocument> document_;
  std::unique_ptr<CFrameWnd> frame_;
};
