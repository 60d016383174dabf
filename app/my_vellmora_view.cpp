#include "app/my_vellmora_view.h"

#include "app/resource.h"
#include "app/start_name.h"
#include "engine/engine.h"
#include "framework/document.h"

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
  if (CDocument* document = GetDocument(); document && !document->SaveModified()) return;
  GenerateStory(startName);
  SetWindowText(storyBuffer.text);
}
