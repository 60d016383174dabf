#include "files/statistics_notes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The notes waiting for TakeStatisticsNotes.
std::vector<StatisticsNote> notes;

std::string Reason(int error) {
  if (error == ETIMEDOUT) return "another process held it too long";
  return std::strerror(error);
}

}  // namespace

void AddStatisticsNote(const StatisticsNote& note) {
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
}

std::vector<StatisticsNote> TakeStatisticsNotes() {
  std::vector<StatisticsNote> taken;
  taken.swap(notes);
  return taken;
}

std::string DescribeStatisticsNote(const StatisticsNote& note) {
  const std::string& path = note.path;
  switch (note.kind) {
    case StatisticsNoteKind::kNotRegularFile:
      return path + ": not a regular file; the visit statistics are neither read from it nor saved";
    case StatisticsNoteKind::kKeptAsBad:
      return path + ": not a statistics file of this scenario; its bytes are kept as " +
             note.keptAs;
    case StatisticsNoteKind::kReadOnlyFile:
      return path + ": the file is read-only; the visit statistics were not saved";
    case StatisticsNoteKind::kReadOnlyFolder:
      return path + ": its folder is read-only; the visit statistics were not saved";
    case StatisticsNoteKind::kLockNotHad:
      return path + ": cannot lock " + note.keptAs + " (" + Reason(note.error) +
             "); saved without the lock";
    case StatisticsNoteKind::kSaveFailed:
      return path + ": the visit statistics could not be saved (" + Reason(note.error) + ")";
  }
  return path;
}
