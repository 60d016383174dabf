#include "engine/statistics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene_state.h"
#include "engine/settings.h"
#include "engine/statistics_journal.h"
#include "engine/statistics_records.h"
#include "files/derived_names.h"
#include "files/file_lock.h"
#include "files/file_replace.h"
#include "files/file_save.h"
#include "files/journal_files.h"
#include "files/statistics_notes.h"
#include "scenario/scene_table.h"

StatisticsLoad lastStatisticsLoad;

namespace {

// Records in the statistics file, as StartStatistics counted them.
int32_t statisticsRecordCount = 0;

// Beside the statistics file: its lock, and the copies of files that were no
// statistics file (NAME.bad, then NAME.bad.1 up to this many).
constexpr char kLockSuffix[] = ".lock";
constexpr char kBadSuffix[] = ".bad";
constexpr int kBadCopyLimit = 99;
// Times a save opens the path again when it came to name another file while the
// save waited for the lock.
constexpr int kOpenAttempts = 3;

// A process in which StartEngine never ran must not replace a stored file.
bool engineStarted = false;

// Each stored scene's visits as this process last read them (file and journals) or
// wrote them: what it has added since is its own visits minus these.
int32_t loadedVisits[kMaxScenes];
// The part of loadedVisits that journals beside the file held.
int32_t loadedJournalVisits[kMaxScenes];

// The file's records as read, and then the records a save writes.
StoredCounters fileCounters;

void Note(StatisticsNoteKind kind, const std::string& path, int error = 0,
          const std::string& keptAs = {}, const std::string& other = {}, int64_t count = 0) {
  AddStatisticsNote({kind, path, keptAs, error, other, count});
}

int32_t ClampToCounter(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Reads the regular file open at fd, from its start, into counters.
bool ReadRecordsAt(int fd, StoredCounters& counters) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::FILE* file = copy < 0 ? nullptr : ::fdopen(copy, "r");
  if (file == nullptr) {
    if (copy >= 0) ::close(copy);
    return false;
  }
  const bool good = ::lseek(copy, 0, SEEK_SET) == 0 &&
                    ReadStatisticsRecords(file, statisticsRecordCount, counters);
  std::fclose(file);
  return good;
}

// A temporary of a killed save is ours when it holds statistics or a journal of
// this scenario.
bool IsOurContent(int fd) {
  static StoredCounters scratch;
  static int32_t visits[kMaxScenes];
  return ReadRecordsAt(fd, scratch) || AddStatisticsJournal(fd, statisticsRecordCount, visits);
}

// Adds the visits of file's journals to visits. With foldable set, only journals
// this process may remove, which it collects there; otherwise all. Returns how
// many were added.
int64_t AddJournals(const FileInFolder& file, int32_t* visits, std::vector<JournalFile>* foldable) {
  size_t found = 0;
  std::vector<JournalFile> journals = OpenJournals(file, kJournalReadLimit, found);
  int64_t added = 0;
  for (JournalFile& journal : journals) {
    if (foldable != nullptr && !journal.removable) continue;
    if (!AddStatisticsJournal(journal.fd.get(), statisticsRecordCount, visits)) continue;
    ++added;
    if (foldable != nullptr) foldable->push_back(std::move(journal));
  }
  return added;
}

// The counters as written (or read) become this process's own and what it has
// loaded; visits of journals left beside the file are counted on top.
void AdoptFileCounters(const int32_t* journalVisits) {
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    const int32_t visits = ClampToCounter(int64_t{fileCounters.visits[i]} + journalVisits[i]);
    SetStoredCounters(i + 1, visits, fileCounters.saveCount[i]);
    loadedVisits[i] = visits;
    loadedJournalVisits[i] = journalVisits[i];
  }
}

// The file may be written by this process: a regular file with a write bit, that
// the process may write, or a missing one in a folder it may write. Otherwise
// notes why not.
bool MayWrite(const std::string& path, const FileInFolder& file) {
  const int refused = WhyNotWritable(file);
  if (refused == 0) return true;
  if (file.kind == FileKind::kRegular) {
    Note(StatisticsNoteKind::kReadOnlyFile, path);
  } else if (file.kind == FileKind::kMissing) {
    Note(StatisticsNoteKind::kReadOnlyFolder, path);
  } else if (refused == kLinkToNothing) {
    Note(StatisticsNoteKind::kDanglingLink, path);
  } else if (refused == kNotAFile) {
    Note(StatisticsNoteKind::kNotRegularFile, path);
  } else {
    Note(StatisticsNoteKind::kSaveFailed, path, refused);
  }
  return false;
}

// Puts into fileCounters what the file holds now; a missing file, or one that is
// no statistics file (kept beside it first), counts as holding what this process
// loaded less the journals', so that the save writes its own counters. False, with
// a note, when the save must not go on: a bad file cannot be kept.
bool ReadFileToMerge(const std::string& path, const FileInFolder& file) {
  if (file.kind == FileKind::kRegular) {
    if (ReadRecordsAt(file.fd.get(), fileCounters)) return true;
    std::string copy;
    const int error = KeepCopyBeside(file, kBadSuffix, kBadCopyLimit, copy);
    const std::string shown = FolderPrefix(path) + DerivedName(file.name, kBadSuffix);
    if (error == EEXIST) return Note(StatisticsNoteKind::kBadCopiesFull, path, 0, shown), false;
    if (error != 0) return Note(StatisticsNoteKind::kSaveFailed, path, error), false;
    Note(StatisticsNoteKind::kKeptAsBad, path, 0, FolderPrefix(path) + copy);
  }
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    fileCounters.visits[i] = ClampToCounter(int64_t{loadedVisits[i]} - loadedJournalVisits[i]);
    fileCounters.saveCount[i] = sceneState.saveCount[i];
  }
  return true;
}

// Per stored scene: what fileCounters holds (the file and the journals folded in)
// plus what this process added since it loaded, and the file's saveCount plus one.
void MergeOwnVisits() {
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    const int64_t added = int64_t{sceneState.visits[i]} - loadedVisits[i];
    fileCounters.visits[i] = ClampToCounter(fileCounters.visits[i] + added);
    fileCounters.saveCount[i] = Raised(fileCounters.saveCount[i]);
  }
}

// Without the lock: what this process added since it loaded goes to a new journal
// beside the file, and counts as saved.
void SaveToJournal(const std::string& path, const FileInFolder& file, int lockError,
                   const std::string& lockName) {
  int32_t added[kMaxScenes] = {};
  bool any = false;
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    added[i] = ClampToCounter(int64_t{sceneState.visits[i]} - loadedVisits[i]);
    any = any || added[i] > 0;
  }
  const std::string lockShown = FolderPrefix(path) + lockName;
  if (!any) return Note(StatisticsNoteKind::kSaveFailed, path, lockError);
  std::string journal;
  const int error = WriteJournal(
      file,
      [&added](std::FILE* out) {
        return WriteStatisticsJournal(out, statisticsRecordCount, added);
      },
      journal);
  if (error != 0) return Note(StatisticsNoteKind::kSaveFailed, path, error);
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    loadedVisits[i] = sceneState.visits[i];
    loadedJournalVisits[i] = ClampToCounter(int64_t{loadedJournalVisits[i]} + added[i]);
  }
  Note(StatisticsNoteKind::kSavedToJournal, path, lockError, FolderPrefix(path) + journal,
       lockShown);
  size_t waiting = 0;
  OpenJournals(file, 0, waiting);
  if (static_cast<int64_t>(waiting) >= kJournalsBeforeNote) {
    Note(StatisticsNoteKind::kJournalsWaiting, path, 0, {}, {}, static_cast<int64_t>(waiting));
  }
}

// True when the lock file could not be made because the folder may not be written.
bool FolderRefusesLockFile(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// Writes the merged counters, with the locks held; the journals folded in are
// removed once the file holds them.
void WriteLocked(const std::string& path, const FileInFolder& file, bool inPlace) {
  RemoveStaleTemporaries(file, IsOurContent);
  if (!ReadFileToMerge(path, file)) return;
  std::vector<JournalFile> folded;
  AddJournals(file, fileCounters.visits, &folded);
  MergeOwnVisits();
  const auto write = [](std::FILE* out) {
    return WriteStatisticsRecords(out, statisticsRecordCount, fileCounters);
  };
  const int error = WriteOpenedFile(file, inPlace, write);
  if (error == kFileChanged) return Note(StatisticsNoteKind::kFileChanged, path);
  if (error != 0) return Note(StatisticsNoteKind::kSaveFailed, path, error);
  for (const JournalFile& journal : folded) RemoveJournal(file, journal);
  int32_t remaining[kMaxScenes] = {};
  AddJournals(file, remaining, nullptr);
  AdoptFileCounters(remaining);
}

// True when both name the same folder and name.
bool SamePlace(const FileInFolder& a, const FileInFolder& b) {
  struct stat one {};
  struct stat two {};
  return a.name == b.name && ::fstat(a.folder.get(), &one) == 0 &&
         ::fstat(b.folder.get(), &two) == 0 && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// One attempt at the save of the file first opened at path: false when the path came
// to lead elsewhere while the save waited for its lock, so that it is tried again.
bool SaveOpened(const std::string& path, const FileInFolder& first) {
  const std::string lockName = DerivedName(first.name, kLockSuffix);
  FileLock lock;
  int error = lock.Acquire(first.folder.get(), lockName, engineSettings.statisticsLockWait);
  if (error != 0 && FolderRefusesLockFile(error) && first.kind == FileKind::kRegular) {
    // No lock file can be made: the file itself is locked, and written in place.
    FileLock own;
    error = own.AcquireOn(first.fd.get(), false, engineSettings.statisticsLockWait);
    if (error != 0) return SaveToJournal(path, first, error, lockName), true;
    if (!StillThere(first)) return false;
    WriteLocked(path, first, true);
    return true;
  }
  if (error != 0) return SaveToJournal(path, first, error, lockName), true;
  // Under the lock no other save replaces the file: it is opened again as it is now.
  const FileInFolder file = OpenInFolder(path);
  if (!SamePlace(first, file)) return false;
  if (!MayWrite(path, file)) return true;
  // The file itself is locked too, so that a save that could only lock the file is
  // excluded, and loads (which take a shared lock on it) never read it half written.
  FileLock own;
  if (file.kind == FileKind::kRegular) {
    error = own.AcquireOn(file.fd.get(), false, engineSettings.statisticsLockWait);
    if (error != 0) return SaveToJournal(path, file, error, lockName), true;
    if (!StillThere(file)) return false;
  }
  WriteLocked(path, file, false);
  return true;
}

}  // namespace

int32_t StatisticsRecordCount() { return statisticsRecordCount; }

void UseStatisticsFile(std::string path) { engineSettings.statisticsPath = std::move(path); }

void StartStatistics() {
  const int32_t scenes = InstalledSceneCount();
  statisticsRecordCount = scenes > 0 ? scenes - 1 : 0;  // the last scene is never stored
  engineStarted = true;
  LoadStatistics(engineSettings.statisticsPath.c_str());
}

// The file is taken whole or not at all: a short, long or unreadable file leaves
// every counter at 0 (but for the journals'). A path that is not a regular file is
// not even opened.
bool LoadStatistics(const char* path) {
  ClearStoredCounters();
  for (int32_t& loaded : loadedVisits) loaded = 0;
  for (int32_t& loaded : loadedJournalVisits) loaded = 0;
  lastStatisticsLoad = StatisticsLoad{};
  std::memset(&fileCounters, 0, sizeof fileCounters);
  if (path == nullptr || path[0] == '\0') return false;
  const FileInFolder file = OpenInFolder(path);
  StatisticsLoad& load = lastStatisticsLoad;
  switch (file.kind) {
    case FileKind::kOther:
      Note(StatisticsNoteKind::kNotRegularFile, path);
      load = {StatisticsFileState::kNotRegular, 0, file.info.st_mode & S_IFMT, 0};
      return false;
    case FileKind::kDanglingLink:
      load.state = StatisticsFileState::kNotRegular;
      return false;
    case FileKind::kError:
      load = {StatisticsFileState::kUnreadable, file.error, 0, 0};
      return false;
    case FileKind::kMissing:
    case FileKind::kRegular:
      break;
  }
  bool read = false;
  if (file.kind == FileKind::kRegular) {
    FileLock shared;  // a save that writes in place holds it exclusively
    shared.AcquireOn(file.fd.get(), true, engineSettings.statisticsLockWait);
    read = ReadRecordsAt(file.fd.get(), fileCounters);
    load.state = read ? StatisticsFileState::kRead : StatisticsFileState::kBad;
    if (!read) std::memset(&fileCounters, 0, sizeof fileCounters);
  }
  int32_t journals[kMaxScenes] = {};
  load.journals = AddJournals(file, journals, nullptr);
  AdoptFileCounters(journals);
  return read;
}

// Every step up to the rename leaves the old file as it was; the counters change
// only when the save succeeded.
void SaveStatistics() {
  // Nothing counted (no start, or a table without scenes) never replaces a stored file.
  if (!engineStarted || statisticsRecordCount == 0) return;
  const std::string& path = engineSettings.statisticsPath;
  if (path.empty()) return;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    const FileInFolder file = OpenInFolder(path);
    if (!MayWrite(path, file)) return;
    if (SaveOpened(path, file)) return;
  }
  Note(StatisticsNoteKind::kFileChanged, path);
}
