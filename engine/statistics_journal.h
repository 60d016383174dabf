// What a journal of the statistics file holds (files/journal_files.h makes and
// finds them): the visits one process added and could not save under the lock,
//   "vellmoras journal 1 R" and a line end, R the file's record count, then one
//   line "SCENE VISITS" for each stored scene whose visits rose (VISITS above 0).
// A journal of a scenario with another record count is not this scenario's.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes the journal of added (per stored scene, indexed by scene number - 1) for a
// file of count records. False when a write fails.
bool WriteStatisticsJournal(std::FILE* file, int32_t count, const int32_t* added);

// Reads the journal open at fd (from its start) of a file of count records, and
// adds its visits to visits (clamped to the counter's range). False, with visits
// as they were, when it is no such journal.
bool AddStatisticsJournal(int fd, int32_t count, int32_t* visits);
