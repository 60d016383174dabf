/*
 * Describes every resource of the program as constexpr tables in an anonymous namespace and
 * gathers them into one ResourceSet, which VellmorasResources hands out by reference. Menus and
 * accelerators are keyed by IDR_MAINFRAME, the id the document template is built with, so the main
 * frame picks them up. Dialog 100 serves CVersionDialog, and icon 128 serves both the frame and
 * the version box. Nothing here runs code: every table is fixed when the program is compiled.
 */
#include "app/resources.h"

#include <Qt>

#include "app/icon_images.h"
#include "app/resource.h"

namespace {

// Menu 128. The File menu holds only Exit: new, open and save are reached through
// the accelerators.
constexpr MenuItem kFileItems[] = {
    {nullptr, 0},
    {nullptr, 0},
    {"Exit(&X)", ID_APP_EXIT},
};
// ID_APP_ABOUT is handled by the application's command map, which opens CVersionDialog.
constexpr MenuItem kHelpItems[] = {
    {"Version (Vellmoras) (&A)...", ID_APP_ABOUT},
};
// ID_REGENERATION is found in the view's command map, not the application's, so it reaches
// OnRegeneration through the active view.
constexpr MenuItem kRegenerationItems[] = {
    {"Regeneration", ID_REGENERATION},
};
constexpr MenuPopup kMainMenu[] = {
    {"File&F)", kFileItems},
    {"Help(&H)", kHelpItems},
    {"Regeneration", kRegenerationItems},
};

// Accelerators 128.
constexpr Accelerator kMainAccelerators[] = {
    {kVirtKey | kControl, Qt::Key_N, ID_FILE_NEW},
    {kVirtKey | kControl, Qt::Key_O, ID_FILE_OPEN},
    {kVirtKey | kControl, Qt::Key_S, ID_FILE_SAVE},
    {kVirtKey | kControl, Qt::Key_Z, ID_EDIT_UNDO},
    {kVirtKey | kControl, Qt::Key_X, ID_EDIT_CUT},
    {kVirtKey | kControl, Qt::Key_C, ID_EDIT_COPY},
    {kVirtKey | kControl, Qt::Key_V, ID_EDIT_PASTE},
    {kVirtKey | kAlt, Qt::Key_Backspace, ID_EDIT_UNDO},
    {kVirtKey | kShift, Qt::Key_Delete, ID_EDIT_CUT},
    {kVirtKey | kControl, Qt::Key_Insert, ID_EDIT_COPY},
    {kVirtKey | kShift, Qt::Key_Insert, ID_EDIT_PASTE},
    {kVirtKey, Qt::Key_F6, ID_NEXT_PANE},
    {kVirtKey | kShift, Qt::Key_F6, ID_PREV_PANE},
    // Redo, by the keys desktops use for it: undo reaches back past the program's
    // own replacements of the text, so the reader can also go forward again.
    {kVirtKey | kControl, Qt::Key_Y, ID_EDIT_REDO},
    {kVirtKey | kControl | kShift, Qt::Key_Z, ID_EDIT_REDO},
};

// Both are keyed 128, matching the IDR_MAINFRAME that the document template is given.
constexpr MenuResource kMenus[] = {{IDR_MAINFRAME, kMainMenu}};
constexpr AcceleratorTable kAcceleratorTables[] = {{IDR_MAINFRAME, kMainAccelerators}};

// Dialog 100, the version box.
constexpr DialogControl kVersionControls[] = {
    {ControlKind::kIcon, IDC_STATIC, 11, 17, 18, 20, nullptr, IDR_MAINFRAME, 0},
    {ControlKind::kStatic, IDC_STATIC, 40, 10, 139, 8, "Vellmoras English version V1.00", 0,
     SS_NOPREFIX},
    {ControlKind::kStatic, IDC_STATIC, 40, 26, 141, 8, "Random short stories, told anew", 0, 0},
    {ControlKind::kDefPushButton, IDOK, 178, 7, 32, 14, "OK", 0, 0},
};
// CVersionDialog finds this through IDD_VERSION; the modal frame, caption and system menu give the
// box a close button besides OK.
constexpr DialogTemplate kDialogs[] = {
    {IDD_VERSION, 217, 55, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, "Version(Vellmora)",
     "ＭＳ Ｐゴシック", 9, kVersionControls},
};

// Icon 128 is also the one the version box's icon control names, so the box shows the kBook
// images.
constexpr IconResource kIcons[] = {
    {IDR_MAINFRAME, kBook32, kBook16},
    {IDI_PAGE, kSheet32, kSheet16},
};

// The string table: the document string, the title, and the framework's prompts
// (status-bar text, line feed, tool tip) and indicators, which nothing displays.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Vellmora\n\nMyVell\n\n\nMyVellmora.Document\nMyVell Document"},
    {AFX_IDS_APP_TITLE, "Vellmora"},
    // What a screen reader says of the view.
    {IDS_VIEW_ACCESSIBLE_NAME, "Story"},
    {IDS_VIEW_ACCESSIBLE_DESCRIPTION,
     "The story told, to read or to edit. Regeneration tells another; Ctrl+Z brings the "
     "one before back."},
    {AFX_IDS_IDLEMESSAGE, "レディ"},
    {ID_FILE_NEW, "新しいドキュメントを作成します\n新規作成"},
    {ID_FILE_OPEN, "既存のドキュメントを開きます\n開く"},
    {ID_FILE_SAVE, "アクティブなドキュメントを上書き保存します\n上書き保存"},
    {ID_FILE_SAVE_AS, "アクティブなドキュメントに名前を付けて保存します\n名前を付けて保存"},
    {ID_APP_ABOUT, "プログラムの情報とバージョンを表示します\nバージョン情報"},
    {ID_APP_EXIT, "アプリケーションを終了します。ドキュメントの保存を確認します\n終了"},
    {ID_NEXT_PANE, "次のウィンドウ枠に移ります\n次のウィンドウ枠"},
    {ID_PREV_PANE, "前のウィンドウ枠に戻ります\n前のウィンドウ枠"},
    {ID_EDIT_COPY, "選択範囲をコピーしてクリップボードに置きます\nコピー"},
    {ID_EDIT_CUT, "選択範囲を切り取ってクリップボードに置きます\n切り取り"},
    {ID_EDIT_PASTE, "クリップボードの内容を挿入します\n貼り付け"},
    {ID_EDIT_UNDO, "直前の操作を元に戻します\n元に戻す"},
    {ID_EDIT_REDO, "元に戻した操作をもう一度行います\nやり直し"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
};

constexpr VersionString kVersionStrings[] = {
    {"CompanyName", ""},
    {"FileDescription", "Vellmoras"},
    {"FileVersion", "1, 0, 0, 0"},
    {"InternalName", "Vellmoras"},
    {"LegalCopyright", "Copyright (C) the Vellmoras authors"},
    {"OriginalFilename", "Vellmoras.EXE"},
    {"ProductName", "Vellmoras"},
    {"ProductVersion", "1, 0, 0, 0"},
};
// The file version (1,0,0,1) and the product version (1,0,0,0) differ in their last part. The
// block name "041104b0" is the language 0x0411 followed by the code page in hex, and 0x04b0 is
// 1200.
constexpr VersionInfo kVersionInfo = {
    {1, 0, 0, 1},     {1, 0, 0, 0}, FileType::kApplication,
    "32-bit Windows", "041104b0",   kVersionStrings,
    0x0411,           1200,
};

// kVersionInfo goes in by address, since it is a single record rather than an array.
constexpr ResourceSet kResources = {
    kMenus, kAcceleratorTables, kDialogs, kStrings, kIcons, &kVersionInfo,
};

}  // namespace

// The set has static storage, so the reference stays valid for the whole run; the application's
// constructor registers it.
const ResourceSet& VellmorasResources() { return kResources; }
