// What became of the visit statistics file, for a program that can tell its user.
// The engine only collects these notes; the command-line program prints them and
// the desktop program, which has no one to tell, leaves them.
#pragma once

#include <string>
#include <vector>

enum class StatisticsNoteKind {
  kNotRegularFile,  // a folder, device, FIFO or socket: neither read nor replaced
  kKeptAsBad,       // not a statistics file of this scenario: its bytes kept at keptAs
  kReadOnlyFile,    // the file may not be written: the save was skipped
  kReadOnlyFolder,  // its folder may not be written: the save was skipped
  kLockNotHad,      // the lock at keptAs could not be had (error): saved without it
  kSaveFailed,      // the save failed (error), leaving the file as it was
};

struct StatisticsNote {
  StatisticsNoteKind kind;
  std::string path;    // the statistics path, as the program was given it
  std::string keptAs;  // kKeptAsBad: the copy; kLockNotHad: the lock file
  int error = 0;       // errno of kLockNotHad and kSaveFailed

  bool operator==(const StatisticsNote&) const = default;
};

// Adds a note, unless the same one is already waiting.
void AddStatisticsNote(const StatisticsNote& note);
// The notes since the last call, oldest first; the list is empty afterwards.
std::vector<StatisticsNote> TakeStatisticsNotes();
// One line of English, without a line end, that names the path and what happened.
std::string DescribeStatisticsNote(const StatisticsNote& note);
