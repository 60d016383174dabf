#include "files/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

// Symbolic links followed in a row before a path counts as a loop (as the kernel's
// own limit).
constexpr int kLinkLimit = 40;
// Most bytes of a link's target.
constexpr size_t kLinkTargetLimit = PATH_MAX;

// Temporary files are "<stem>.save-XXXXXX": names tried before a save gives up, and
// the random part of each.
constexpr int kTemporaryAttempts = 100;
constexpr char kTemporaryMark[] = ".save-";
constexpr size_t kRandomLength = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The longest suffix a helper file of a path has: a temporary's.
constexpr size_t kHelperSuffixLimit = sizeof kTemporaryMark - 1 + kRandomLength;

// Bytes copied at a time.
constexpr size_t kCopyChunk = 4096;

// Not the engine's random source: a save must not change the stories' sequence.
uint64_t TemporarySeed() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
         (static_cast<uint64_t>(::getpid()) << 40);
}

// Creates a new, empty file "<stem>.save-XXXXXX" under a name no other file has:
// O_EXCL makes another saving process or a stray file or folder of a candidate name
// move on to the next name instead of clashing. Returns the descriptor with temp
// set, or -1 with errno set.
int CreateTemporary(const std::string& stem, std::string& temp) {
  uint64_t state = TemporarySeed();
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temp = stem + kTemporaryMark;
    for (size_t i = 0; i < kRandomLength; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      temp += kLetters[(state >> 33) % (sizeof kLetters - 1)];
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file the old one's owner and group where this process may, then its
// permission bits (after the owner, whose change may clear some of them).
void TakeOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  ::fchmod(fd, old.st_mode & 07777);
}

// Fills and closes the temporary file: write, then flush and force to the disk.
// Returns 0 or the errno of the step that failed.
int FillTemporary(int fd, const std::function<bool(std::FILE*)>& write) {
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  errno = 0;
  bool ok = write(file) && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

// Makes a rename in path's folder durable. A failure here changes nothing that a
// reader sees.
void SyncFolderOf(const std::string& path) {
  const std::string prefix = FolderPrefix(path);
  const int fd = ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// True for a name ReplaceFile gives the temporaries of the file whose helper stem
// has the file name stemName.
bool IsTemporaryName(const std::string& name, const std::string& stemName) {
  const std::string mark = stemName + kTemporaryMark;
  if (name.size() != mark.size() + kRandomLength || name.compare(0, mark.size(), mark) != 0) {
    return false;
  }
  return name.find_first_not_of(kLetters, mark.size()) == std::string::npos;
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path) {
  OpenedFile opened;
  if (::stat(path.c_str(), &opened.info) != 0) {
    opened.error = errno;
    opened.kind = errno == ENOENT ? FileKind::kMissing : FileKind::kError;
    return opened;
  }
  if (!S_ISREG(opened.info.st_mode)) {
    opened.kind = FileKind::kOther;
    return opened;
  }
  // Non-blocking, and checked again once open: the path may have changed since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    opened.error = errno;
    opened.kind = errno == ENOENT ? FileKind::kMissing : FileKind::kError;
    return opened;
  }
  if (::fstat(fd, &opened.info) != 0 || !S_ISREG(opened.info.st_mode)) {
    ::close(fd);
    opened.kind = FileKind::kOther;
    return opened;
  }
  opened.fd = fd;
  opened.kind = FileKind::kRegular;
  return opened;
}

int ResolveLinks(const std::string& path, std::string& target) {
  std::string current = path;
  for (int links = 0; links <= kLinkLimit; ++links) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      target = current;
      return 0;
    }
    std::string link(kLinkTargetLimit, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    if (static_cast<size_t>(length) >= link.size()) return ENAMETOOLONG;
    link.resize(static_cast<size_t>(length));
    current = link.starts_with('/') ? link : FolderPrefix(current) + link;
  }
  return ELOOP;
}

std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SiblingPath(const std::string& path, const std::string& suffix) {
  const size_t folder = FolderPrefix(path).size();
  const size_t room = kFileNameLimit > suffix.size() ? kFileNameLimit - suffix.size() : 0;
  const size_t name = path.size() - folder;
  return path.substr(0, folder + (name < room ? name : room)) + suffix;
}

std::string HelperStem(const std::string& path) {
  const std::string padded = SiblingPath(path, std::string(kHelperSuffixLimit, ' '));
  return padded.substr(0, padded.size() - kHelperSuffixLimit);
}

int ReplaceFile(const std::string& path, const struct stat* old,
                const std::function<bool(std::FILE*)>& write) {
  std::string temp;
  const int fd = CreateTemporary(HelperStem(path), temp);
  if (fd < 0) return errno;
  if (old != nullptr) TakeOwnerAndMode(fd, *old);
  int error = FillTemporary(fd, write);
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return error;
  }
  SyncFolderOf(path);
  return 0;
}

int CopyFileTo(int fd, const struct stat& info, const std::string& path) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  return ReplaceFile(path, &info, [fd](std::FILE* file) {
    char chunk[kCopyChunk];
    for (;;) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got == 0;
      if (std::fwrite(chunk, 1, static_cast<size_t>(got), file) != static_cast<size_t>(got)) {
        return false;
      }
    }
  });
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string stem = HelperStem(path);
  const std::string prefix = FolderPrefix(stem);
  const std::string stemName = stem.substr(prefix.size());
  DIR* folder = ::opendir(prefix.empty() ? "." : prefix.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (!IsTemporaryName(name, stemName) ||
        ::fstatat(::dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
      continue;
    }
    ::unlinkat(::dirfd(folder), name.c_str(), 0);
  }
  ::closedir(folder);
}
