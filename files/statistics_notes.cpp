/*
 * Holds notes about the statistics file in one process-wide list, each note once, until
 * TakeStatisticsNotes hands them over and empties it. Each note becomes one line of English, built
 * from the note's kind, its quoted paths and, where there is one, the error. The lock errors get
 * their own words first.
 */
#include "files/statistics_notes.h"

#include <algorithm>
#include <cerrno>

#include "files/file_save.h"
#include "text/quote.h"

namespace {

// The notes waiting for TakeStatisticsNotes.
std::vector<StatisticsNote> notes;

// ETIMEDOUT and ENOLCK get words about the lock before the general texts, because the system's own
// texts for them would not describe what happened to the lock.
std::string Reason(int error) {
  if (error == ETIMEDOUT) return "another process held it too long";
  if (error == ENOLCK) return "it is not a regular file";
  return FileErrorText(error);
}

}  // namespace

void AddStatisticsNote(const StatisticsNote& note) {
  // The defaulted equality compares every field, so notes that differ only in count or error are
  // both kept.
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
}

std::vector<StatisticsNote> TakeStatisticsNotes() {
  std::vector<StatisticsNote> taken;
  // Swapping leaves the list empty, ready for the next notes.
  taken.swap(notes);
  return taken;
}

// The read-only, kind and journal notes are left out: there the file was not written at all.
bool IsFailedSave(const StatisticsNote& note) {
  return note.kind == StatisticsNoteKind::kSaveFailed ||
         note.kind == StatisticsNoteKind::kFileChanged;
}

std::string DescribeStatisticsNote(const StatisticsNote& note) {
  const std::string path = QuoteForMessage(note.path);
  // Quoted even for kinds that have no copy; only the cases that use keptAs show it.
  const std::string keptAs = QuoteForMessage(note.keptAs);
  switch (note.kind) {
    case StatisticsNoteKind::kNotRegularFile:
      return path + ": not a regular file; the visit statistics are neither read from it nor saved";
    case StatisticsNoteKind::kDanglingLink:
      return path +
             ": a symbolic link to nothing; no file is created through it, and the visit "
             "statistics were not saved";
    case StatisticsNoteKind::kKeptAsBad:
      // keptAs holds the copy made of the unreadable file's bytes.
      return path + ": not a statistics file of this scenario; its bytes are kept as " + keptAs;
    case StatisticsNoteKind::kBadCopiesFull:
      return path + ": not a statistics file of this scenario, and " + keptAs +
             " and its numbered copies are all taken; the file was left as it is and the visit "
             "statistics were not saved";
    case StatisticsNoteKind::kReadOnlyFile:
      return path + ": the file is read-only; the visit statistics were not saved";
    case StatisticsNoteKind::kReadOnlyFolder:
      return path + ": its folder is read-only; the visit statistics were not saved";
    case StatisticsNoteKind::kSavedToJournal:
      // other names the lock file and keptAs the journal that holds this run's visits.
      return path + ": cannot lock " + QuoteForMessage(note.other) + " (" + Reason(note.error) +
             "); this run's visits were kept in " + keptAs +
             ", which the next save that has the lock adds to the file";
    case StatisticsNoteKind::kJournalsWaiting:
      // count is the number of journals found beside the file, whether or not they were read.
      return path + ": " + std::to_string(note.count) +
             " journals of saves made without the lock wait beside it; they are counted, and "
             "the next save that has the lock adds them to the file";
    case StatisticsNoteKind::kFileChanged:
      return path +
             ": the path came to name another file during the save; the visit "
             "statistics were not saved";
    case StatisticsNoteKind::kSaveFailed:
      return path + ": the visit statistics could not be saved (" + Reason(note.error) + ")";
  }
  // Reached only for a value outside the enumerators, which then gives just the path.
  return path;
}
