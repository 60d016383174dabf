// Command identifiers, window style bits and resource ids the framework defines.
//
// Command ids are the numbers that menus and accelerators carry; the framework's
// own handlers answer to the ones below. The style bits are this layer's own: only
// their names and their meaning (what a window built with them does) matter.
#pragma once

#include <cstdint>

// Commands the framework's classes handle.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

// Dialog results and the ids of a dialog's standard buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The application's title in the string table.
constexpr int AFX_IDS_APP_TITLE = 57344;
// The edit view's name and description for assistive technology (screen
// readers), when the string table has them.
constexpr int IDS_VIEW_ACCESSIBLE_NAME = 57360;
constexpr int IDS_VIEW_ACCESSIBLE_DESCRIPTION = 57361;

// Window style bits (CREATESTRUCT::style).
constexpr uint32_t WS_HSCROLL = 1u << 0;      // a horizontal scroll bar
constexpr uint32_t WS_VSCROLL = 1u << 1;      // a vertical scroll bar
constexpr uint32_t WS_BORDER = 1u << 2;       // a thin border
constexpr uint32_t WS_CAPTION = 1u << 3;      // a title bar
constexpr uint32_t WS_SYSMENU = 1u << 4;      // a window menu and close button
constexpr uint32_t WS_THICKFRAME = 1u << 5;   // resizable
constexpr uint32_t WS_MINIMIZEBOX = 1u << 6;  // a minimise button
constexpr uint32_t WS_MAXIMIZEBOX = 1u << 7;  // a maximise button
constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr uint32_t DS_MODALFRAME = 1u << 8;    // a dialog frame, not resizable
constexpr uint32_t FWS_ADDTOTITLE = 1u << 9;   // the frame shows the document's title
constexpr uint32_t ES_MULTILINE = 1u << 16;    // an edit control of many lines
constexpr uint32_t ES_AUTOHSCROLL = 1u << 17;  // lines scroll sideways instead of wrapping
constexpr uint32_t ES_AUTOVSCROLL = 1u << 18;  // the text scrolls up as lines are added
constexpr uint32_t ES_NOHIDESEL = 1u << 19;    // the selection stays visible without focus
constexpr uint32_t SS_NOPREFIX = 1u << 20;     // a static text shows "&" as it stands
