#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <thread>

namespace {

// How often a held lock is tried again while waiting.
constexpr std::chrono::milliseconds kRetryInterval{5};

// Opens the lock file without following a link or blocking on what is not a file.
// Read and write where permitted (some network file systems lock only such files),
// otherwise read-only: another user may have created a file that is shared with us.
int OpenLockFile(int folder, const std::string& name) {
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::openat(folder, name.c_str(), O_RDWR | kFlags, 0666);
  if (fd < 0 && errno == EACCES) fd = ::openat(folder, name.c_str(), O_RDONLY | kFlags, 0666);
  if (fd < 0) return errno == ELOOP ? (errno = ENOLCK, -1) : -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = ENOLCK;
    return -1;
  }
  return fd;
}

}  // namespace

FileLock::~FileLock() {
  if (held_ && !own_.valid()) ::flock(locked_, LOCK_UN);
}

int FileLock::Wait(int fd, int operation, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) {
      locked_ = fd;
      held_ = true;
      return 0;
    }
    const int error = errno;
    if (error != EWOULDBLOCK && error != EINTR) return error;
    if (std::chrono::steady_clock::now() >= deadline) return ETIMEDOUT;
    std::this_thread::sleep_for(kRetryInterval);
  }
}

int FileLock::Acquire(int folder, const std::string& name, std::chrono::milliseconds wait) {
  if (held_) return 0;
  UniqueFd fd(OpenLockFile(folder, name));
  if (!fd.valid()) return errno;
  const int error = Wait(fd.get(), LOCK_EX, wait);
  if (error == 0) own_ = std::move(fd);
  return error;
}

int FileLock::AcquireOn(int fd, bool shared, std::chrono::milliseconds wait) {
  if (held_) return 0;
  return Wait(fd, shared ? LOCK_SH : LOCK_EX, wait);
}
