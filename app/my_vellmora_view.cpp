#include "app/my_vellmora_view.h"

#include "app/my_vellmora_doc.h"
#include "app/resource.h"
#include "engine/engine.h"

const CRuntimeClass CMyVellmoraView::kRuntimeClass =
    RuntimeClassOf<CMyVellmoraView>("CMyVellmoraView");

const CommandEntry<CMyVellmoraView> CMyVellmoraView::kCommandMap[] = {
    {ID_REGENERATION, &CMyVellmoraView::OnRegeneration},
};

// The engine's start, step 2 of its lifetime (see my_vellmora_app.h).
CMyVellmoraView::CMyVellmoraView() { StartEngine(); }

bool CMyVellmoraView::PreCreateWindow(CREATESTRUCT& cs) {
  bool result = CEditView::PreCreateWindow(cs);
  cs.style &= ~(ES_AUTOHSCROLL | WS_HSCROLL);
  return result;
}

bool CMyVellmoraView::OnCmdMsg(int command) {
  return DispatchCommand(this, kCommandMap, command) || CEditView::OnCmdMsg(command);
}

void CMyVellmoraView::OnRegeneration() {
  auto* document = dynamic_cast<CMyVellmoraDoc*>(GetDocument());
  if (document == nullptr) {
    GenerateStory("");
    SetWindowText(storyBuffer.text);
    return;
  }
  // The new story replaces the text: what the user typed goes only when asked.
  // A save made for that question shows a story from the saved text's first line:
  // that story is this command's, so the reader sees one and the statistics count one.
  const uint64_t shownBefore = document->StoriesShown();
  if (!document->SaveModified()) return;
  if (document->StoriesShown() == shownBefore) document->ShowNewStory();
}
