// What became of the visit statistics file, for a program that can tell its user.
// The engine only collects these notes; the command-line program prints them and
// the desktop program, which has no one to tell, leaves them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class StatisticsNoteKind {
  kNotRegularFile,   // a folder, device, FIFO or socket: neither read nor replaced
  kDanglingLink,     // a symbolic link to nothing: nothing is created through it
  kKeptAsBad,        // not a statistics file of this scenario: its bytes kept at keptAs
  kBadCopiesFull,    // every name for a copy (keptAs and its numbered ones) is taken
  kReadOnlyFile,     // the file may not be written: the save was skipped
  kReadOnlyFolder,   // its folder may not be written and the file is missing
  kSavedToJournal,   // the lock at other could not be had (error): journal keptAs made
  kJournalsWaiting,  // count journals wait beside the file for a save with the lock
  kFileChanged,      // the path came to hold another file during the save: not saved
  kSaveFailed,       // the save failed (error), leaving the file as it was
};

struct StatisticsNote {
  StatisticsNoteKind kind;
  std::string path;    // the statistics path, as the program was given it
  std::string keptAs;  // kKeptAsBad, kBadCopiesFull: the copy; kSavedToJournal: the journal
  int error = 0;       // errno of kSavedToJournal and kSaveFailed
  std::string other;   // kSavedToJournal: the lock file
  int64_t count = 0;   // kJournalsWaiting: how many

  bool operator==(const StatisticsNote&) const = default;
};

// Adds a note, unless the same one is already waiting.
void AddStatisticsNote(const StatisticsNote& note);
// The notes since the last call, oldest first; the list is empty afterwards.
std::vector<StatisticsNote> TakeStatisticsNotes();
// True when the note tells of a save that failed to write this run's visits (a
// write error, a full disk, a size limit, a path that changed under it), rather
// than of a file that is, by its kind or permissions, not written at all.
bool IsFailedSave(const StatisticsNote& note);
// One line of English, without a line end, that names the path and what happened;
// every path in it is quoted as QuoteForMessage quotes it.
std::string DescribeStatisticsNote(const StatisticsNote& note);
