// Locks that processes sharing a file take: an advisory lock (flock) on a small
// lock file beside it, which stays behind for the next process, and where that
// cannot be made, on the shared file itself. A lock is released when the object
// goes away, or when the process ends however it ends.
#pragma once

#include <chrono>
#include <string>

#include "files/unique_fd.h"

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the exclusive lock on the lock file name in folder (created when missing,
  // never through a link), waiting at most wait for another process to release it.
  // Returns 0 when held, ETIMEDOUT when the wait ran out, or the errno of what
  // failed (ENOLCK: the name holds no regular file).
  int Acquire(int folder, const std::string& name, std::chrono::milliseconds wait);

  // Takes a lock on the open file fd itself, shared or exclusive, waiting as
  // Acquire does. The descriptor stays the caller's; the lock lasts while it is
  // open or until this object goes away.
  int AcquireOn(int fd, bool shared, std::chrono::milliseconds wait);

  bool held() const { return held_; }

 private:
  int Wait(int fd, int operation, std::chrono::milliseconds wait);

  UniqueFd own_;  // the lock file's descriptor, for a lock file
  int locked_ = -1;
  bool held_ = false;
};
