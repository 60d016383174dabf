/*
 * Keeps the installed scene table in three global pointers, which start on the built-in table,
 * along with its scene count and a generation number. InstallSceneTable replaces all three
 * pointers, recounts the scenes and raises the generation, so SceneHeader's range check follows
 * the table installed last. FindSceneByName and BlockRecordCount read whatever name list or block
 * they are handed.
 */
#include "scenario/scene_table.h"

#include <cassert>
#include <cstring>

SceneRecord* const* sceneHeaders = BuiltinSceneTable().sceneHeaders;
const char* const* sceneNames = BuiltinSceneTable().sceneNames;
const SceneSource* sceneSources = BuiltinSceneTable().sceneSources;

namespace {

int32_t CountScenes(SceneRecord* const* headers) {
  int32_t n = 0;
  while (headers && headers[n] != nullptr) ++n;
  return n;
}

// This is defined after sceneHeaders in the same file, so it counts the built-in table.
int32_t installedCount = CountScenes(sceneHeaders);
uint32_t generation = 1;

}  // namespace

void InstallSceneTable(const SceneTable& table) {
  installedCount = CountScenes(table.sceneHeaders);
  assert(installedCount <= kMaxScenes);
  // With assertions off, an oversized table is cut to kMaxScenes, the size of the per-scene state
  // arrays.
  if (installedCount > kMaxScenes) installedCount = kMaxScenes;
  sceneHeaders = table.sceneHeaders;
  sceneNames = table.sceneNames;
  sceneSources = table.sceneSources;
  ++generation;
}

int32_t InstalledSceneCount() { return installedCount; }

SceneTable InstalledSceneTable() { return SceneTable{sceneHeaders, sceneNames, sceneSources}; }

uint32_t SceneTableGeneration() { return generation; }

SceneRecord* SceneHeader(int32_t n) {
  if (n < 1 || n > installedCount) return nullptr;
  return sceneHeaders[n - 1];
}

int32_t FindSceneByName(const char* name, const char* const* names) {
  if (name == nullptr || names == nullptr) return 0;
  for (int32_t i = 0; i < kNameLookupLimit; ++i) {
    if (names[i] == nullptr) return 0;
    // The first bytes are compared in place: most names differ there already.
    if (names[i][0] == name[0] && std::strcmp(names[i], name) == 0) return i + 1;
  }
  return 0;
}

bool IsEmptyRecord(const SceneRecord& r) {
  return r.labelLines == nullptr && r.textLines == nullptr && r.condition == nullptr &&
         r.target == 0 && r.cursor == 0;
}

int32_t BlockRecordCount(const SceneRecord* block) {
  int32_t k = 1;
  while (k < kMaxBlockRecords) {
    const SceneRecord& r = block[k];
    // A record with lines counts as the start of another block, and an all-zero record ends the
    // table. For example, a header, two branches and then a header give 3.
    if (r.labelLines != nullptr || r.textLines != nullptr || IsEmptyRecord(r)) break;
    ++k;
  }
  return k;
}
