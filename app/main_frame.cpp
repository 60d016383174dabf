/*
 * Registers CMainFrame's runtime class; window creation is CFrameWnd's, unchanged.
 */
#include "app/main_frame.h"

const CRuntimeClass CMainFrame::kRuntimeClass = RuntimeClassOf<CMainFrame>("CMainFrame");

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs); }
