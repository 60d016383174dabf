// The visit statistics file.
#pragma once

#include <cstdint>

// Records in the statistics file: the number of scenes minus one.
extern int32_t statisticsRecordCount;

// Takes one record per installed scene but the last, and loads the statistics file
// (StartEngine does this). Saves are allowed from then on.
void StartStatistics();
// Writes the statistics file, merged with what other processes saved meanwhile:
// under the file's lock it is read again, and each stored scene gets the file's
// visits plus what this process added since it loaded, and the file's saveCount
// plus one (a missing or bad file: this process's own counters, saveCount raised).
// The written counters become this process's own. The file is replaced through a
// new temporary file beside it and one rename; a file that was no statistics file
// is first kept beside it as NAME.bad. Nothing is replaced when StartEngine never
// ran, or when the path is not a regular file or may not be written (a file
// without any write permission bit among them). Never prints: what a user may want
// to hear goes to TakeStatisticsNotes (files/statistics_notes.h).
void SaveStatistics();
// Loads the statistics file at path into sceneState (used by StartEngine), following
// symbolic links. Returns false, with every counter at 0, when the file is missing
// or bad, or the path is not a regular file (which is never opened).
bool LoadStatistics(const char* path);
