// The scene table: the scenario a generation run interprets.
//
// Scene n (numbered from 1) has its header record at sceneHeaders[n - 1] and its
// name at sceneNames[n - 1]; both tables end with a null entry. A scene's block is
// its header followed by its branch records; BlockRecordCount finds where it ends.
// The engine runs on whichever table is installed: the built-in one by default.
#pragma once

#include <cstdint>

#include "text/limits.h"  // kMaxScenes, kMaxBlockRecords, kNameLookupLimit

struct SceneRecord {
  const char* const* labelLines;  // null-terminated list, or null; only its presence counts
  const char* const* textLines;   // null-terminated list, or null; used from the header only
  const char* const* condition;   // first text is the branch condition, or null: always eligible
  int32_t target;                 // scene this record branches to; 0 = none
  int32_t cursor;                 // header only: index of the next line to take (run time)
};

// Where a scene stands in its scenario source, as 1-based line numbers, for the
// tools that report on a scenario (vellmoras-cli --lint). A run never reads it.
struct SceneSource {
  int32_t sceneLine;     // the scene's "@scene" line
  const int32_t* lines;  // one entry per scenario line, in textLines order; null without lines
  // One entry per "@branch", in block record order; null without any.
  const int32_t* branches = nullptr;
};

struct SceneTable {
  SceneRecord* const* sceneHeaders;  // null-terminated; headers are writable (cursor)
  const char* const* sceneNames;     // null-terminated, parallel to sceneHeaders
  // Parallel to sceneHeaders without the null entry; null for a table made
  // without a source (the tests' tables).
  const SceneSource* sceneSources = nullptr;
};

constexpr int32_t kStartScene = 1;     // start of a run whose start name finds no scene
constexpr int32_t kFinishedScene = 6;  // entered when a scene ends with nothing to return to
constexpr int32_t kEndScene = 7;       // reaching it by branch, return or call ends the run

// The installed table (the built-in one until another is installed).
extern SceneRecord* const* sceneHeaders;
extern const char* const* sceneNames;
extern const SceneSource* sceneSources;

// The installed table as a value, its sources included: what a caller installs
// again after a table of its own.
SceneTable InstalledSceneTable();
// Installs a table for every later run. Its scene count must not exceed kMaxScenes.
void InstallSceneTable(const SceneTable& table);
// The built-in scenario, compiled in.
const SceneTable& BuiltinSceneTable();
// Number of scenes of the installed table (entries before the null entry).
int32_t InstalledSceneCount();
// Rises with every installation: what was derived from an older table is stale.
uint32_t SceneTableGeneration();
// Header of scene n of the installed table, or null when n is not in 1..count.
SceneRecord* SceneHeader(int32_t n);

// Returns the 1-based number of the first entry of names equal to name, byte for
// byte, or 0 when there is none (also for a null name).
int32_t FindSceneByName(const char* name, const char* const* names);
// True when all five fields of the record are zero.
bool IsEmptyRecord(const SceneRecord& record);
// Number of records of the block whose header is block[0]: the header, then every
// record until one with labelLines or textLines set or an empty record, at most
// kMaxBlockRecords.
int32_t BlockRecordCount(const SceneRecord* block);
