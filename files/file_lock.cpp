#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

// How often a held lock is tried again while waiting.
constexpr std::chrono::milliseconds kRetryInterval{5};

// Opens the lock file without following a link or blocking on what is not a file.
// Read and write where permitted (some network file systems lock only such files),
// otherwise read-only: another user may have created a file that is shared with us.
int OpenLockFile(const std::string& path) {
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), O_RDWR | kFlags, 0666);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | kFlags, 0666);
  if (fd < 0) return -1;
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
  if (fd_ >= 0) ::close(fd_);
}

int FileLock::Acquire(const std::string& path, std::chrono::milliseconds wait) {
  if (fd_ >= 0) return 0;
  const int fd = OpenLockFile(path);
  if (fd < 0) return errno;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return 0;
    }
    const int error = errno;
    if (error != EWOULDBLOCK && error != EINTR) {
      ::close(fd);
      return error;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return ETIMEDOUT;
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}
