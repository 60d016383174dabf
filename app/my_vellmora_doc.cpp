#include "app/my_vellmora_doc.h"

#include "app/start_name.h"
#include "engine/engine.h"
#include "framework/archive.h"
#include "framework/edit_view.h"

const CRuntimeClass CMyVellmoraDoc::kRuntimeClass =
    RuntimeClassOf<CMyVellmoraDoc>("CMyVellmoraDoc");

bool CMyVellmoraDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  startName[0] = '\0';
  GenerateStory(startName);
  if (CEditView* view = GetFirstView()) view->SetWindowText(storyBuffer.text);
  return true;
}

void CMyVellmoraDoc::Serialize(CArchive& archive) {
  CEditView* view = GetFirstView();
  if (view == nullptr) return;
  view->SerializeRaw(archive);
  // A stored text must be in its file before a story replaces it: when the file
  // cannot be written, the user's text and the start name stay as they were.
  if (archive.IsStoring() && !archive.Close()) return;
  char firstLine[kFirstLineBufferSize];
  view->GetWindowText(firstLine, kFirstLineBufferSize);
  if (!engineSettings.regenerateOnLoadAndSave) {
    startName[0] = '\0';
    return;
  }
  SetStartNameFromFirstLine(firstLine);
  GenerateStory(startName);
  view->SetWindowText(storyBuffer.text);
}
