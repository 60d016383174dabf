// Resource and command identifiers of the program.
#pragma once

#include "framework/ids.h"

constexpr int IDR_MAINFRAME = 128;  // menu, accelerators, icon and document string
constexpr int IDI_PAGE = 129;       // the second icon, a written page
constexpr int IDD_VERSION = 100;    // the version box
constexpr int ID_REGENERATION = 32772;
constexpr int IDC_STATIC = -1;  // a control no code refers to

// Prompts and indicators of the string table.
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
constexpr int ID_INDICATOR_EXT = 59136;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int ID_INDICATOR_OVR = 59140;
constexpr int ID_INDICATOR_REC = 59141;
