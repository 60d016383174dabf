/*
 * Keeps descriptors 0 to 2 taken, turns the signals a failing write raises into errors, and closes
 * standard output while reporting any output that was lost.
 */
#include "files/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

int OpenClosedStandardStreams() {
  int closed = 0;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // F_GETFD fails with EBADF only on a closed descriptor.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed |= 1 << fd;
    // The lowest free number is fd itself, as every lower one is open by now.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // open takes the lowest free number, so dup2 is needed only if that was not fd.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  return closed;
}

void TakeWriteSignalsAsErrors() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool CloseStandardOutput() {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  // Saved because fclose may change errno. If the flush failed and set none, EIO is reported.
  const int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (!flushed) errno = error != 0 ? error : EIO;
  return flushed && closed;
}
