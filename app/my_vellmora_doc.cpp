#include "app/my_vellmora_doc.h"

#include "app/start_name.h"
#include "engine/engine.h"
#include "engine/start_name.h"
#include "framework/archive.h"
#include "framework/cp932_text.h"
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

namespace {

// Bytes of a document file that can hold its start name: a UTF-8 byte-order mark
// and 255 characters of up to three bytes each, for the 255 bytes of code page 932
// they become.
constexpr size_t kDocumentHeadBytes = 3 + 3 * kStartNameLimit;

// The story that a loaded document's first line starts replaces the file's text at
// once, so only the first bytes, the ones that can hold the name, are read: a huge
// file or a device costs nothing. A file that cannot be read changes nothing.
void LoadStartName(CArchive& archive, CEditView& view) {
  std::string head(kDocumentHeadBytes, '\0');
  head.resize(archive.Read(head.data(), head.size()));
  if (archive.ReadFailed()) return;
  SetStartNameFromFirstLine(DocumentHeadToCp932(head).c_str());
  GenerateStory(startName);
  view.SetWindowText(storyBuffer.text);
}

}  // namespace

void CMyVellmoraDoc::Serialize(CArchive& archive) {
  CEditView* view = GetFirstView();
  if (view == nullptr) return;
  if (archive.IsLoading() && engineSettings.regenerateOnLoadAndSave) {
    LoadStartName(archive, *view);
    return;
  }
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
