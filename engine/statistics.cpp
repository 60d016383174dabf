#include "engine/statistics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/scene_state.h"
#include "engine/settings.h"
#include "engine/statistics_records.h"
#include "files/file_lock.h"
#include "files/file_replace.h"
#include "files/statistics_notes.h"
#include "scenario/scene_table.h"

int32_t statisticsRecordCount = 0;

namespace {

// Beside the statistics file: its lock, and the copy of a file that was no
// statistics file.
constexpr char kLockSuffix[] = ".lock";
constexpr char kBadSuffix[] = ".bad";
// Permission bits that let someone write a file.
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// A process in which StartEngine never ran must not replace a stored file.
bool engineStarted = false;

// Each stored scene's visits as this process last read them from the file or wrote
// them to it: what it has added since is its own visits minus these.
int32_t loadedVisits[kMaxScenes];

// The file's records as read, and then the records a save writes.
StoredCounters fileCounters;

void Note(StatisticsNoteKind kind, const std::string& path, int error = 0,
          const std::string& keptAs = {}) {
  AddStatisticsNote({kind, path, keptAs, error});
}

int32_t ClampToCounter(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Reads the regular file open at fd into fileCounters. When it does not read as
// this scenario's statistics and badCopy is not empty, its bytes are first copied
// there. Returns whether it read; error is the copy's errno, or 0.
bool ReadOpenFile(const OpenedFile& opened, const std::string& badCopy, int& error) {
  error = 0;
  std::FILE* file = ::fdopen(opened.fd, "r");
  if (file == nullptr) {
    error = errno;
    ::close(opened.fd);
    return false;
  }
  const bool good = ReadStatisticsRecords(file, statisticsRecordCount, fileCounters);
  if (!good && !badCopy.empty()) error = CopyFileTo(::fileno(file), opened.info, badCopy);
  std::fclose(file);
  return good;
}

// The save may go ahead: the path is missing or a regular file with a write bit
// that this process may write, in a folder it may write. Otherwise notes why not.
bool MayReplace(const std::string& path, const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return Note(StatisticsNoteKind::kNotRegularFile, path), false;
    if ((info.st_mode & kAnyWriteBit) == 0 ||
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      return Note(StatisticsNoteKind::kReadOnlyFile, path), false;
    }
  } else if (errno != ENOENT) {
    return Note(StatisticsNoteKind::kSaveFailed, path, errno), false;
  }
  const std::string folder = FolderPrefix(target);
  if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int error = errno;
    const bool readOnly = error == EACCES || error == EPERM || error == EROFS;
    Note(readOnly ? StatisticsNoteKind::kReadOnlyFolder : StatisticsNoteKind::kSaveFailed, path,
         error);
    return false;
  }
  return true;
}

// Puts into fileCounters what the file holds now; a missing file, or one that is
// no statistics file (kept beside it first), counts as holding what this process
// loaded, so that the save writes its own counters. Fills old with the file's
// status and returns true when it exists. False, with a note, when the save must
// not go on: the path is no longer a file, or cannot be read or kept.
bool ReadFileToMerge(const std::string& path, const std::string& target, bool& exists,
                     struct stat& old) {
  const OpenedFile opened = OpenRegularFile(target);
  exists = opened.kind == FileKind::kRegular;
  if (opened.kind == FileKind::kOther) {
    return Note(StatisticsNoteKind::kNotRegularFile, path), false;
  }
  if (opened.kind == FileKind::kError) {
    return Note(StatisticsNoteKind::kSaveFailed, path, opened.error), false;
  }
  bool good = false;
  if (exists) {
    old = opened.info;
    const std::string badCopy = SiblingPath(target, kBadSuffix);
    int error = 0;
    good = ReadOpenFile(opened, badCopy, error);
    if (error != 0) return Note(StatisticsNoteKind::kSaveFailed, path, error), false;
    if (!good) Note(StatisticsNoteKind::kKeptAsBad, path, 0, badCopy);
  }
  if (!good) {
    for (int32_t i = 0; i < statisticsRecordCount; ++i) {
      fileCounters.visits[i] = loadedVisits[i];
      fileCounters.saveCount[i] = sceneState.saveCount[i];
    }
  }
  return true;
}

// Per stored scene: the file's visits plus what this process added since it
// loaded, and the file's saveCount plus one.
void MergeOwnVisits() {
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    const int64_t added = int64_t{sceneState.visits[i]} - loadedVisits[i];
    fileCounters.visits[i] = ClampToCounter(fileCounters.visits[i] + added);
    fileCounters.saveCount[i] = Raised(fileCounters.saveCount[i]);
  }
}

// The file's counters, as read or as written, become this process's own and what
// it has loaded.
void AdoptFileCounters() {
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    SetStoredCounters(i + 1, fileCounters.visits[i], fileCounters.saveCount[i]);
    loadedVisits[i] = fileCounters.visits[i];
  }
}

// Saves to target (path with its links followed) while holding its lock, or
// without it when it cannot be had.
void SaveTo(const std::string& path, const std::string& target) {
  FileLock lock;
  const std::string lockPath = HelperStem(target) + kLockSuffix;
  if (const int error = lock.Acquire(lockPath, engineSettings.statisticsLockWait); error != 0) {
    Note(StatisticsNoteKind::kLockNotHad, path, error, lockPath);
  } else {  // the copy of a bad file is written through temporaries of its own name
    RemoveStaleTemporaries(target);
    RemoveStaleTemporaries(SiblingPath(target, kBadSuffix));
  }
  bool exists = false;
  struct stat old {};
  if (!ReadFileToMerge(path, target, exists, old)) return;
  MergeOwnVisits();
  const int error = ReplaceFile(target, exists ? &old : nullptr, [](std::FILE* file) {
    return WriteStatisticsRecords(file, statisticsRecordCount, fileCounters);
  });
  if (error != 0) return Note(StatisticsNoteKind::kSaveFailed, path, error);
  AdoptFileCounters();
}

}  // namespace

void StartStatistics() {
  const int32_t scenes = InstalledSceneCount();
  statisticsRecordCount = scenes > 0 ? scenes - 1 : 0;  // the last scene is never stored
  engineStarted = true;
  LoadStatistics(engineSettings.statisticsPath.c_str());
}

// The file is taken whole or not at all: a short, long or unreadable file leaves
// every counter at 0. A path that is not a regular file is not even opened.
bool LoadStatistics(const char* path) {
  ClearStoredCounters();
  for (int32_t& loaded : loadedVisits) loaded = 0;
  std::string target;
  if (path == nullptr || path[0] == '\0' || ResolveLinks(path, target) != 0) return false;
  const OpenedFile opened = OpenRegularFile(target);
  if (opened.kind == FileKind::kOther) Note(StatisticsNoteKind::kNotRegularFile, path);
  if (opened.kind != FileKind::kRegular) return false;
  int error = 0;
  if (!ReadOpenFile(opened, std::string(), error)) return false;
  AdoptFileCounters();
  return true;
}

// Every step up to the rename leaves the old file as it was; the counters change
// only when the save succeeded.
void SaveStatistics() {
  // Nothing counted (no start, or a table without scenes) never replaces a stored file.
  if (!engineStarted || statisticsRecordCount == 0) return;
  const std::string& path = engineSettings.statisticsPath;
  if (path.empty()) return;
  std::string target;
  if (const int error = ResolveLinks(path, target); error != 0) {
    return Note(StatisticsNoteKind::kSaveFailed, path, error);
  }
  if (MayReplace(path, target)) SaveTo(path, target);
}
