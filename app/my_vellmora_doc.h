// The document: no data of its own (its text is the view's). Every new document is
// a new story from scene 1; a loaded or saved text names, in its first line, the
// scene the next stories start at.
#pragma once

#include "framework/document.h"

class CMyVellmoraDoc : public CDocument {
 public:
  static const CRuntimeClass kRuntimeClass;

  bool OnNewDocument() override;
  // Transfers the view's text with the archive, then (loading and storing alike)
  // makes a new story from the text's first line. A stored text is committed to
  // its file first; if that fails, nothing else happens.
  void Serialize(CArchive& archive) override;
};
