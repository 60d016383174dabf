// The view: an edit view that wraps long lines, starts the engine when it is
// constructed, and makes another story from the start name on "Regeneration".
#pragma once

#include "framework/edit_view.h"

class CMyVellmoraView : public CEditView {
 public:
  static const CRuntimeClass kRuntimeClass;

  CMyVellmoraView();

  // The edit view's style without ES_AUTOHSCROLL and WS_HSCROLL: lines wrap at word
  // boundaries and there is no horizontal scroll bar.
  bool PreCreateWindow(CREATESTRUCT& cs) override;
  bool OnCmdMsg(int command) override;
  // Generates a story from the start name and shows it.
  void OnRegeneration();

 private:
  static const CommandEntry<CMyVellmoraView> kCommandMap[];
};
