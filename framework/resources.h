// Resources as data: the tables an application registers once, before it starts,
// and the look-ups the framework makes into them by id.
//
// Texts are UTF-8 in the source. A menu text and a button text mark their mnemonic
// with "&"; a static text does too unless its style has SS_NOPREFIX.
#pragma once

#include <cstdint>
#include <span>

// One item of a drop-down menu: a command, or a separator when text is null.
struct MenuItem {
  const char* text;
  int command;
};

struct MenuPopup {
  const char* text;
  std::span<const MenuItem> items;
};

// A menu bar, its drop-down menus left to right.
struct MenuResource {
  int id;
  std::span<const MenuPopup> popups;
};

// Modifier flags of an accelerator; kVirtKey says the key is a key code, not a character.
enum AcceleratorFlags : uint8_t {
  kVirtKey = 1,
  kShift = 2,
  kControl = 4,
  kAlt = 8,
};

struct Accelerator {
  uint8_t flags;  // AcceleratorFlags
  int key;        // a Qt::Key
  int command;
};

struct AcceleratorTable {
  int id;
  std::span<const Accelerator> entries;
};

enum class ControlKind { kIcon, kStatic, kPushButton, kDefPushButton };

// A control of a dialog template; position and size in dialog units.
struct DialogControl {
  ControlKind kind;
  int id;
  int x, y, cx, cy;
  const char* text;  // the text, or null for an icon
  int iconId;        // kIcon only
  uint32_t style;    // SS_NOPREFIX for a static text
};

// A dialog template: its frame and its controls in tab order, in dialog units of
// the named font.
struct DialogTemplate {
  int id;
  int cx, cy;
  uint32_t style;
  const char* caption;
  const char* fontName;
  int pointSize;
  std::span<const DialogControl> controls;
};

struct StringEntry {
  int id;
  const char* text;
};

// An icon: the same picture at 32 x 32 and at 16 x 16 pixels, as XPM data.
struct IconResource {
  int id;
  const char* const* large;
  const char* const* small;
};

enum class FileType { kApplication, kDll };

struct VersionString {
  const char* key;
  const char* value;
};

// The program's version information: a fixed part, one block of strings, and the
// translation that names the block's language and code page.
struct VersionInfo {
  uint16_t fileVersion[4];
  uint16_t productVersion[4];
  FileType fileType;
  const char* targetSystem;
  const char* blockName;
  std::span<const VersionString> strings;
  uint16_t language;
  uint16_t codePage;
};

struct ResourceSet {
  std::span<const MenuResource> menus;
  std::span<const AcceleratorTable> accelerators;
  std::span<const DialogTemplate> dialogs;
  std::span<const StringEntry> strings;
  std::span<const IconResource> icons;
  const VersionInfo* version;
};

// Makes the tables of set the ones every look-up below searches. The tables must
// live as long as the process (they are static data).
void RegisterResources(const ResourceSet& set);

// Each look-up returns null (or an empty text) when no resource has that id.
const MenuResource* FindMenu(int id);
const AcceleratorTable* FindAccelerators(int id);
const DialogTemplate* FindDialog(int id);
const IconResource* FindIcon(int id);
const char* FindString(int id);
const VersionInfo* FindVersionInfo();
// The value of key in the version block, or null.
const char* FindVersionString(const char* key);
