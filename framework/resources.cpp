/*
 * Keeps one registered resource set and searches its tables linearly by id; before
 * RegisterResources runs, all tables are empty and every look-up finds nothing.
 */
#include "framework/resources.h"

#include <cstring>

namespace {

ResourceSet registered{};

template <class T>
const T* FindById(std::span<const T> table, int id) {
  for (const T& entry : table) {
    // With repeated ids the first entry wins.
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace

void RegisterResources(const ResourceSet& set) { registered = set; }

const MenuResource* FindMenu(int id) { return FindById(registered.menus, id); }

const AcceleratorTable* FindAccelerators(int id) { return FindById(registered.accelerators, id); }

const DialogTemplate* FindDialog(int id) { return FindById(registered.dialogs, id); }

const IconResource* FindIcon(int id) { return FindById(registered.icons, id); }

const char* FindString(int id) {
  const StringEntry* entry = FindById(registered.strings, id);
  // An absent id gives null.
  return entry ? entry->text : nullptr;
}

const VersionInfo* FindVersionInfo() { return registered.version; }

const char* FindVersionString(const char* key) {
  // No version or no key gives null.
  if (registered.version == nullptr || key == nullptr) return nullptr;
  for (const VersionString& s : registered.version->strings) {
    // Keys compare byte for byte, case included.
    if (std::strcmp(s.key, key) == 0) return s.value;
  }
  return nullptr;
}
