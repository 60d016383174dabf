// An exclusive lock that processes sharing a file take before they replace it: an
// advisory lock (flock) on a small lock file, which stays behind for the next
// process. The lock is released when the object goes away, or when the process
// ends however it ends.
#pragma once

#include <chrono>
#include <string>

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on the lock file at path (created when missing), waiting at most
  // wait for another process to release it. Returns 0 when held, ETIMEDOUT when the
  // wait ran out, or the errno of what failed (ENOLCK: path is no regular file).
  int Acquire(const std::string& path, std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
};
