#include "app/my_vellmora_view.h"

#include "app/my_vellmora_doc.h"
#include "app/resource.h"
#include "engine/engine.h"

const CRuntimeClass CMyVellmoraView::kRuntimeClass =
    RuntimeClassOf<CMyVellmoraView>("CMyVellmoraView");

const CommandEntry<CMyVellmoraView> CMyVellmoraView::kCommandMap[] = {
    {ID_REGENERATION, &CMyVellmoraView::OnRegeneration},
};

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
  // The new story replaces the text: what the user typed goes only when asked.
  auto* document = dynamic_cast<CMyVellmoraDoc*>(GetDocument());
  if (document != nullptr && !document->SaveModified()) return;
  GenerateStory(document != nullptr ? document->StartName().c_str() : "");
  SetWindowText(storyBuffer.text);
}
