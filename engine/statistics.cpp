#include "engine/statistics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

#include "engine/random.h"
#include "engine/settings.h"
#include "engine/variables.h"
#include "scenario/scene_state.h"
#include "scenario/scene_table.h"

int32_t statisticsRecordCount = 0;

namespace {

// Characters one number of a record may take, sign included ("%12ld").
constexpr int kNumberWidth = 12;
// Draws discarded after seeding: the low 8 bits of the time plus this.
constexpr int kMinimumDiscards = 10;

// Names tried for the temporary file before a save gives up, and the length of
// the random suffix of each ("<path>.XXXXXX").
constexpr int kTemporaryAttempts = 100;
constexpr int kTemporarySuffixLength = 6;

// A process in which StartEngine never ran must not replace a stored file.
bool engineStarted = false;

void ClearStoredCounters() {
  for (int32_t i = 0; i < kMaxScenes; ++i) {
    sceneState.visits[i] = 0;
    sceneState.saveCount[i] = 0;
  }
}

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one number as "%12ld" does: white space skipped, then an optional sign and
// digits, at most kNumberWidth characters; the byte that ends it stays unread.
// Returns 1 with value set, 0 when no number begins here, -1 when the number lies
// outside the signed 32-bit range.
int ReadNumber(std::FILE* file, int32_t& value) {
  int c = std::getc(file);
  while (IsBlank(c)) c = std::getc(file);
  int taken = 0;
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++taken;
    c = std::getc(file);
  }
  int64_t magnitude = 0;
  int digits = 0;
  while (taken < kNumberWidth && c >= '0' && c <= '9') {
    magnitude = magnitude * 10 + (c - '0');  // 12 digits fit in 64 bits
    ++digits;
    ++taken;
    c = std::getc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  if (digits == 0) return 0;
  const int64_t number = negative ? -magnitude : magnitude;
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    return -1;
  }
  value = static_cast<int32_t>(number);
  return 1;
}

// One record, "%12ld%12ld": the count of numbers converted (0 to 2), or -1 when a
// number does not fit, which makes the record unreadable.
int ReadRecord(std::FILE* file, int32_t& visits, int32_t& saveCount) {
  const int first = ReadNumber(file, visits);
  if (first <= 0) return first;
  const int second = ReadNumber(file, saveCount);
  if (second < 0) return -1;
  return 1 + second;
}

// Reads exactly statisticsRecordCount records; one record more makes the file bad.
bool ReadRecords(std::FILE* file) {
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    int32_t visits = 0;
    int32_t saveCount = 0;
    const int read = ReadRecord(file, visits, saveCount);
    if (read <= 0) return false;  // too short, or a number out of range
    sceneState.visits[i] = visits;
    if (read == 2) sceneState.saveCount[i] = saveCount;
  }
  int32_t visits = 0;
  int32_t saveCount = 0;
  return ReadRecord(file, visits, saveCount) == 0;  // anything numeric: too long
}

int32_t CountScenes() {
  int32_t n = 0;
  while (sceneHeaders != nullptr && n < kMaxScenes && sceneHeaders[n] != nullptr) ++n;
  return n;
}

void ClearSceneState() {
  for (int32_t i = 0; i < kMaxScenes; ++i) {
    sceneState.disabled[i] = 0;
    sceneState.priority[i] = 0;
    sceneState.visits[i] = 0;
    sceneState.saveCount[i] = 0;
  }
}

int32_t NextSaveCount(int32_t saveCount) {
  return saveCount < std::numeric_limits<int32_t>::max() ? saveCount + 1 : saveCount;
}

// Creates a new, empty file beside path under a name no other file has,
// "<path>.XXXXXX": O_EXCL makes another saving process or a stray file or folder
// of a candidate name move on to the next name instead of clashing. The new file
// takes the old file's permissions when there is one (the rename must not change
// them), otherwise the umask's. Returns the descriptor with temp set, or -1.
int CreateTemporary(const std::string& path, std::string& temp) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Not the engine's random source: a save must not change the stories' sequence.
  uint64_t state = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                   (static_cast<uint64_t>(::getpid()) << 40);
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temp = path + '.';
    for (int i = 0; i < kTemporarySuffixLength; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      temp += kLetters[(state >> 33) % (sizeof kLetters - 1)];
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    return fd;
  }
  return -1;
}

// Writes every record, with its saveCount already raised, into a new temporary
// file beside path and forces it to the disk. Returns false when any step fails,
// with the temporary file removed again; otherwise temp names it.
bool WriteRecords(const std::string& path, std::string& temp) {
  const int fd = CreateTemporary(path, temp);
  if (fd < 0) return false;
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  bool ok = true;
  for (int32_t i = 0; i < statisticsRecordCount && ok; ++i) {
    ok = std::fprintf(file, "%12ld%12ld\n", static_cast<long>(sceneState.visits[i]),
                      static_cast<long>(NextSaveCount(sceneState.saveCount[i]))) > 0;
  }
  ok = ok && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// A file that exists but that this process may not write (a read-only file) is
// left as it is: the rename would otherwise replace it. A missing file is writable.
bool MayReplace(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  return errno == ENOENT;
}

// Makes the rename itself durable. A failure here changes nothing that a reader sees.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b/file" gives "a/b/", "/file" gives "/": the trailing slash names the folder.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void StartEngine(std::time_t now) {
  SeedRandom(static_cast<uint32_t>(now & 0x7fff));
  const int discards = static_cast<int>(now & 0xff) + kMinimumDiscards;
  for (int i = 0; i < discards; ++i) DrawRandom();

  const int32_t scenes = CountScenes();
  ClearSceneState();
  statisticsRecordCount = scenes > 0 ? scenes - 1 : 0;  // the last scene is never stored
  engineStarted = true;

  LoadStatistics(engineSettings.statisticsPath.c_str());
  PrepareVariableStore();
}

// The file is taken whole or not at all: a short, long or unreadable file leaves
// every counter at 0.
bool LoadStatistics(const char* path) {
  ClearStoredCounters();
  std::FILE* file = path != nullptr && path[0] != '\0' ? std::fopen(path, "r") : nullptr;
  if (file == nullptr) return false;
  const bool good = ReadRecords(file);
  std::fclose(file);
  if (!good) ClearStoredCounters();
  return good;
}

// The old file stays as it was until the new one is complete on disk; then the
// rename replaces it in one step. The counters rise only when the save succeeded.
void SaveStatistics() {
  // Nothing counted (no start, or a table without scenes) never replaces a stored file.
  if (!engineStarted || statisticsRecordCount == 0) return;
  const std::string& path = engineSettings.statisticsPath;
  if (path.empty() || !MayReplace(path)) return;
  std::string temp;
  if (!WriteRecords(path, temp)) return;
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return;
  }
  SyncFolderOf(path);
  for (int32_t i = 0; i < statisticsRecordCount; ++i) {
    sceneState.saveCount[i] = NextSaveCount(sceneState.saveCount[i]);
  }
}
