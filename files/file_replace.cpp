#include "files/file_replace.h"

#ifndef __EMSCRIPTEN__  // the web reader's files live in the page's memory: no ACLs there
#include <acl/libacl.h>
#include <attr/libattr.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "files/derived_names.h"

namespace {

// Temporary files are "<stem>.vellmoras-temp-XXXXXXXX": names tried before a save
// gives up, the marker no person types, and the random part.
constexpr int kTemporaryAttempts = 100;
constexpr char kTemporaryMark[] = ".vellmoras-temp-";
constexpr size_t kRandomLength = 8;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporarySuffixLength = sizeof kTemporaryMark - 1 + kRandomLength;
// A temporary unchanged for this long belongs to no save under way.
constexpr time_t kStaleSeconds = 600;

// Bytes copied at a time.
constexpr size_t kCopyChunk = 4096;

// Not the engine's random source: a save must not change the stories' sequence.
uint64_t NextRandom() {
  static uint64_t state = 0;
  if (state == 0) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    state = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
            (static_cast<uint64_t>(::getpid()) << 40) ^ 1;
  }
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return state >> 33;
}

std::string RandomLetters(size_t count) {
  std::string letters;
  for (size_t i = 0; i < count; ++i) letters += kLetters[NextRandom() % (sizeof kLetters - 1)];
  return letters;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates a new, empty temporary file in folder under a name no other file has
// (O_EXCL: a stray file, folder or link of that name makes it try the next name).
// Returns the descriptor with temp set, or -1 with errno set.
int CreateTemporary(int folder, const std::string& name, mode_t mode, std::string& temp) {
  const std::string stem = DerivedStem(name, kTemporarySuffixLength);
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temp = stem + kTemporaryMark + RandomLetters(kRandomLength);
    const int fd =
        ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file the old one's owner and group where this process may, then its
// permission bits and access control list (after the owner, whose change may clear
// some bits), then its extended attributes. The last two are best effort: a file
// system without them still gets the permission bits.
void TakeWhatTheFileIs(int fd, const FileInFolder& old) {
  if (::fchown(fd, old.info.st_uid, old.info.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.info.st_gid);
  }
#ifdef __EMSCRIPTEN__
  ::fchmod(fd, old.info.st_mode & 07777);
#else
  if (::perm_copy_fd(nullptr, old.fd.get(), nullptr, fd, nullptr) != 0) {
    ::fchmod(fd, old.info.st_mode & 07777);
  }
  ::attr_copy_fd(nullptr, old.fd.get(), nullptr, fd, nullptr, nullptr);
#endif
}

// Runs write on a stream over fd, then flushes and forces it to the disk; fd is
// closed. Returns 0 or the errno of the step that failed.
int FillAndClose(int fd, const std::function<bool(std::FILE*)>& write) {
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  errno = 0;
  const bool ok = write(file) && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

// Gives the temporary the name target, never over anything that has the name:
// rename without replacing, or where the file system cannot, a hard link and the
// temporary's removal. Returns 0 or an errno (EEXIST: the name is taken).
int NameWithoutReplacing(int folder, const std::string& temp, const std::string& target) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(folder, temp.c_str(), folder, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#else
  // A C library without renameat2 nor hard links: the web reader's, whose files live
  // in the page's memory with the page as their one writer. The name is looked at,
  // then taken.
  struct stat existing {};
  if (::fstatat(folder, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  if (::renameat(folder, temp.c_str(), folder, target.c_str()) == 0) return 0;
#endif
  if (::linkat(folder, temp.c_str(), folder, target.c_str(), 0) != 0) return errno;
  ::unlinkat(folder, temp.c_str(), 0);
  return 0;
}

// The folder that holds the opened file fd and its name there: from the kernel's
// own name for the descriptor, checked to hold the same file. Returns 0 or an errno.
int FindFolder(FileInFolder& file, const std::string& path) {
  char link[PATH_MAX + 1];
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd.get());
  const ssize_t length = ::readlink(self.c_str(), link, PATH_MAX);
  std::string real;
  if (length > 0 && link[0] == '/') {
    real.assign(link, static_cast<size_t>(length));
  } else {
    // Without /proc: only a path that is itself no link names its own folder.
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0 || !SameFile(own, file.info)) return ENOTSUP;
    real = path;
  }
  const std::string prefix = FolderPrefix(real);
  file.name = real.substr(prefix.size());
  file.folder.Reset(
      ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!file.folder.valid()) return errno;
  return StillThere(file) ? 0 : kFileChanged;
}

// A missing file's folder is its path's own; a name that cannot be a file's ("",
// ".", "..") is no file.
int FindMissingFolder(FileInFolder& file, const std::string& path) {
  const std::string prefix = FolderPrefix(path);
  file.name = path.substr(prefix.size());
  if (file.name.empty() || file.name == "." || file.name == "..") return EISDIR;
  file.folder.Reset(
      ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!file.folder.valid()) return errno;
  struct stat now {};
  if (::fstatat(file.folder.get(), file.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(now.st_mode)) return file.kind = FileKind::kDanglingLink, 0;
    return kFileChanged;
  }
  return errno == ENOENT ? 0 : errno;
}

// 0 when the open file fd (of status info) can grow to size bytes: within this
// process's file size limit, and with the disk's room for it reserved (where the
// file system can reserve it) without changing the file. Otherwise the error that
// writing would meet halfway (EFBIG, ENOSPC, EDQUOT), so that a rewrite in place
// fails before it changes anything.
int RoomFor(int fd, const struct stat& info, size_t size) {
  if (static_cast<off_t>(size) <= info.st_size) return 0;
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur) {
    return EFBIG;
  }
  // The web reader's C library names the flag but has no fallocate.
#if defined(FALLOC_FL_KEEP_SIZE) && !defined(__EMSCRIPTEN__)
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
      (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
    return errno;
  }
#else
  static_cast<void>(fd);
#endif
  return 0;
}

// Times OpenInFolder opens a path again that changed while it was being opened.
constexpr int kOpenAgainLimit = 20;

// True for a name CreateTemporary gives the temporaries of name.
bool IsTemporaryName(const std::string& candidate, const std::string& name) {
  const std::string mark = DerivedStem(name, kTemporarySuffixLength) + kTemporaryMark;
  if (candidate.size() != mark.size() + kRandomLength || !candidate.starts_with(mark)) {
    return false;
  }
  return candidate.find_first_not_of(kLetters, mark.size()) == std::string::npos;
}

}  // namespace

FileInFolder OpenRegularFile(const std::string& path) {
  FileInFolder file;
  if (::stat(path.c_str(), &file.info) != 0) {
    file.error = errno;
    struct stat link {};
    if (errno != ENOENT) {
      file.kind = FileKind::kError;
    } else if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      file.kind = FileKind::kDanglingLink;
    } else {
      file.kind = FileKind::kMissing;
    }
    return file;
  }
  if (!S_ISREG(file.info.st_mode)) {
    file.kind = FileKind::kOther;
    return file;
  }
  // Non-blocking, and checked again once open: the path may have changed since.
  file.fd.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.fd.valid()) {
    file.error = errno;
    file.kind = errno == ENOENT ? FileKind::kMissing : FileKind::kError;
    return file;
  }
  if (::fstat(file.fd.get(), &file.info) != 0 || !S_ISREG(file.info.st_mode)) {
    file.fd.Reset();
    file.kind = FileKind::kOther;
    return file;
  }
  file.kind = FileKind::kRegular;
  return file;
}

FileInFolder OpenInFolder(const std::string& path) {
  FileInFolder file;
  int error = kFileChanged;
  // Another program may replace or create the file between the open and the look
  // at its folder (a save renames a new file over the name): then the path is
  // opened again, as it is now.
  for (int attempt = 0; attempt < kOpenAgainLimit && error == kFileChanged; ++attempt) {
    file = OpenRegularFile(path);
    error = 0;
    if (file.kind == FileKind::kRegular) {
      error = FindFolder(file, path);
    } else if (file.kind == FileKind::kMissing) {
      error = FindMissingFolder(file, path);
    }
  }
  if (error != 0) {
    file.kind = error == EISDIR ? FileKind::kOther : FileKind::kError;
    file.error = error;
    file.fd.Reset();
  }
  return file;
}

bool StillThere(const FileInFolder& file) {
  struct stat now {};
  if (::fstatat(file.folder.get(), file.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT && file.kind == FileKind::kMissing;
  }
  return file.kind == FileKind::kRegular && SameFile(now, file.info);
}

int ReplaceFile(const FileInFolder& file, const std::function<bool(std::FILE*)>& write) {
  const int folder = file.folder.get();
  std::string temp;
  const int fd = CreateTemporary(folder, file.name, 0666, temp);
  if (fd < 0) return errno;
  if (file.kind == FileKind::kRegular) TakeWhatTheFileIs(fd, file);
  int error = FillAndClose(fd, write);
  if (error == 0 && !StillThere(file)) error = kFileChanged;
  if (error == 0) {
    if (file.kind == FileKind::kRegular) {
      if (::renameat(folder, temp.c_str(), folder, file.name.c_str()) != 0) error = errno;
    } else {
      error = NameWithoutReplacing(folder, temp, file.name);
      if (error == EEXIST) error = kFileChanged;
    }
  }
  if (error != 0) {
    ::unlinkat(folder, temp.c_str(), 0);
    return error;
  }
  ::fsync(folder);  // the rename made durable; a failure here changes nothing seen
  return 0;
}

bool MustRewriteInPlace(const FileInFolder& file) {
  if (file.kind != FileKind::kRegular) return false;
  if (file.info.st_nlink > 1) return true;
  if (::faccessat(file.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) return true;
  // A new file is this process's; only the superuser gives it to another owner, and
  // only a member of a group gives it that group.
  const bool ownerKept = file.info.st_uid == ::geteuid() || ::geteuid() == 0;
  bool groupKept = file.info.st_gid == ::getegid() || ::geteuid() == 0;
  if (!groupKept) {
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    for (int i = 0; i < count && !groupKept; ++i) groupKept = groups[i] == file.info.st_gid;
  }
  return !ownerKept || !groupKept;
}

int RewriteInPlace(const FileInFolder& file, const std::function<bool(std::FILE*)>& write) {
  char* content = nullptr;
  size_t size = 0;
  std::FILE* memory = ::open_memstream(&content, &size);
  if (memory == nullptr) return errno;
  const bool made = write(memory);
  std::fclose(memory);
  if (!made) {
    std::free(content);
    return EIO;
  }
  const int fd = ::openat(file.folder.get(), file.name.c_str(),
                          O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat now {};
  int error = 0;
  if (fd < 0) {
    error = errno;
  } else if (::fstat(fd, &now) != 0 || !SameFile(now, file.info)) {
    error = kFileChanged;
  } else if ((error = RoomFor(fd, now, size)) != 0) {
    // Not one byte written: the file is as it was.
  } else {
    size_t done = 0;
    while (done < size && error == 0) {
      const ssize_t wrote = ::pwrite(fd, content + done, size - done, static_cast<off_t>(done));
      if (wrote < 0 && errno != EINTR) error = errno;
      if (wrote > 0) done += static_cast<size_t>(wrote);
    }
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
  }
  if (fd >= 0) ::close(fd);
  std::free(content);
  return error;
}

int CreateBeside(int folder, const std::string& name, const std::string& first, int limit,
                 mode_t mode, const std::function<bool(std::FILE*)>& write, std::string& created) {
  std::string temp;
  const int fd = CreateTemporary(folder, name, mode, temp);
  if (fd < 0) return errno;
  ::fchmod(fd, mode);  // the umask does not narrow a copy's permissions
  int error = FillAndClose(fd, write);
  for (int n = 0; error == 0 && n <= limit; ++n) {
    const std::string candidate =
        DerivedName(name, n == 0 ? first : first + "." + std::to_string(n));
    error = NameWithoutReplacing(folder, temp, candidate);
    if (error == 0) {
      created = candidate;
      ::fsync(folder);
      return 0;
    }
    if (error == EEXIST && n < limit) error = 0;
  }
  ::unlinkat(folder, temp.c_str(), 0);
  return error;
}

int KeepCopyBeside(const FileInFolder& file, const std::string& first, int limit,
                   std::string& created) {
  const int fd = file.fd.get();
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  return CreateBeside(
      file.folder.get(), file.name, first, limit, file.info.st_mode & 0777,
      [fd](std::FILE* out) {
        char chunk[kCopyChunk];
        for (;;) {
          const ssize_t got = ::read(fd, chunk, sizeof chunk);
          if (got < 0 && errno == EINTR) continue;
          if (got <= 0) return got == 0;
          if (std::fwrite(chunk, 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) {
            return false;
          }
        }
      },
      created);
}

void RemoveStaleTemporaries(const FileInFolder& file, const std::function<bool(int fd)>& isOurs) {
  const int copy = ::fcntl(file.folder.get(), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return;
  DIR* folder = ::fdopendir(copy);
  if (folder == nullptr) {
    ::close(copy);
    return;
  }
  ::rewinddir(folder);
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, file.name)) continue;
    const UniqueFd fd(::openat(file.folder.get(), name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    struct stat still {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        now - info.st_mtime < kStaleSeconds || info.st_nlink != 1 || !isOurs(fd.get()) ||
        ::fstatat(file.folder.get(), name.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(info, still)) {
      continue;
    }
    ::unlinkat(file.folder.get(), name.c_str(), 0);
  }
  ::closedir(folder);
}
