#include "app/my_vellmora_doc.h"

#include "engine/engine.h"
#include "engine/start_name.h"
#include "framework/archive.h"
#include "framework/edit_view.h"

const CRuntimeClass CMyVellmoraDoc::kRuntimeClass =
    RuntimeClassOf<CMyVellmoraDoc>("CMyVellmoraDoc");

bool CMyVellmoraDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  startName_.clear();
  ShowNewStory();
  return true;
}

void CMyVellmoraDoc::ShowNewStory() {
  GenerateStory(startName_.c_str());
  ++storiesShown_;
  if (CEditView* view = GetFirstView()) view->SetWindowText(storyBuffer.text);
}

namespace {

// The story that a loaded document's first line starts replaces the file's text at
// once, so only the first bytes, the ones that can hold the name, are read: a huge
// file or a device costs nothing. False when the file cannot be read.
bool ReadDocumentStartName(CArchive& archive, std::string& name) {
  std::string head(kStartNameHeadBytes, '\0');
  head.resize(archive.Read(head.data(), head.size()));
  if (archive.ReadFailed()) return false;
  name = StartNameFromFileHead(head, head.size() < kStartNameHeadBytes);
  return true;
}

}  // namespace

void CMyVellmoraDoc::Serialize(CArchive& archive) {
  CEditView* view = GetFirstView();
  if (view == nullptr) return;
  if (archive.IsLoading() && engineSettings.regenerateOnLoadAndSave) {
    std::string name;
    // A file that cannot be read changes nothing.
    if (!ReadDocumentStartName(archive, name)) return;
    startName_ = name;
    ShowNewStory();
    return;
  }
  view->SerializeRaw(archive);
  // A stored text must be in its file before a story replaces it: when the file
  // cannot be written, the user's text and the start name stay as they were.
  if (archive.IsStoring()) {
    if (!archive.Close()) return;
    // The file holds this text now: undo that comes back to it finds it unmodified.
    view->SetModify(false);
  }
  char firstLine[kFirstLineBufferSize];
  view->GetWindowText(firstLine, kFirstLineBufferSize);
  if (!engineSettings.regenerateOnLoadAndSave) {
    startName_.clear();
    return;
  }
  startName_ = FirstLineStartName(firstLine);
  ShowNewStory();
}
