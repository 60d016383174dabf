// Engine start-up and the visit statistics file.
#pragma once

#include <cstdint>
#include <ctime>

// Records in the statistics file: the number of scenes minus one.
extern int32_t statisticsRecordCount;

// Seeds the random source from now, counts the scenes, clears every scene's state,
// loads the statistics file and prepares the variable store. Runs once per process
// (a second call starts again from the file).
void StartEngine(std::time_t now = std::time(nullptr));
// Raises every stored saveCount and writes the statistics file through a new
// temporary file beside it and an atomic rename. Silent on failure, which leaves the
// old file as it was; does nothing when StartEngine never ran or when the file
// exists and this process may not write it.
void SaveStatistics();
// Loads the statistics file at path into sceneState (used by StartEngine). Returns
// false, with every counter at 0, when the file is missing or bad.
bool LoadStatistics(const char* path);
