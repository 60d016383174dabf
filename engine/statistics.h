// The visit statistics file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// Records in the statistics file: the number of scenes minus one, as the last
// StartEngine counted them.
int32_t StatisticsRecordCount();
// The statistics file that StartEngine reads and SaveStatistics writes from now on
// (relative: the current folder); empty for none, so that nothing is read or written.
void UseStatisticsFile(std::string path);

// Journals of saves made without the lock (statistics_journal.h) that may wait
// beside the file before a save that had to make one more says so, and the most
// that a load reads (the rest wait for the next save with the lock).
constexpr int64_t kJournalsBeforeNote = 16;
constexpr size_t kJournalReadLimit = 1000;

// Takes one record per installed scene but the last, and loads the statistics file
// (StartEngine does this). Saves are allowed from then on.
void StartStatistics();
// Writes the statistics file, merged with what other processes saved meanwhile.
// The path is opened through the kernel (so its rules for links hold), and the
// file it opened is worked on in its own folder. Under the file's lock (NAME.lock
// beside it, and a lock on the file itself) it is read again, and each stored scene
// gets the file's visits plus every journal's plus what this process added since
// it loaded, and the file's saveCount plus one (a missing or bad file: this
// process's own counters, saveCount raised); the journals folded in are removed.
// The written counters become this process's own. The file is replaced through a
// new temporary file and one rename, or rewritten in place where a new file could
// not keep its owner, its links or a folder that may not be written; a file that
// was no statistics file is first kept beside it as NAME.bad (or NAME.bad.N, never
// over another copy). When the lock cannot be had, what this process added goes to
// a journal of its own beside the file instead, and nothing is written over it.
// Nothing is written when StartEngine never ran, when the path is a link to
// nothing, not a regular file, or a file that may not be written (without any write
// permission bit among them). Never prints: what a user may want to hear goes to
// TakeStatisticsNotes (files/statistics_notes.h).
void SaveStatistics();
// Loads the statistics file at path into sceneState (used by StartEngine), and adds
// the visits of its journals. Returns false, with the counters at 0 (but for the
// journals'), when the file is missing or bad, or the path is not a regular file
// (which is never opened).
bool LoadStatistics(const char* path);

// What the last LoadStatistics found at its path.
enum class StatisticsFileState {
  kRead,        // a statistics file of this scenario, read
  kMissing,     // nothing there (or no path)
  kBad,         // a regular file that is no statistics file of this scenario
  kNotRegular,  // a folder, device, FIFO or socket (its type in mode), or a link to nothing
  kUnreadable,  // could not be opened or read (error)
};
struct StatisticsLoad {
  StatisticsFileState state = StatisticsFileState::kMissing;
  int error = 0;         // kUnreadable: errno
  mode_t mode = 0;       // kNotRegular: the file type bits, 0 for a link to nothing
  int64_t journals = 0;  // journals whose visits were added
};
extern StatisticsLoad lastStatisticsLoad;
