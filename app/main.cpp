// vellmoras [FILE]: the desktop program. Without FILE it shows a new story; with
// FILE it shows a story started at the scene named by the file's first line.
// --help and --version are answered without a window.
#include <cstdio>
#include <exception>
#include <new>

#include "app/usage.h"
#include "files/standard_streams.h"
#include "framework/win_app.h"

// Nothing ends the program with an uncaught exception: running out of memory is
// a message and exit status 1. Closed standard streams are opened to /dev/null
// first, so that no socket or file of the program takes their numbers, and a write
// that a file size limit or a reader gone away refuses is an error, not a signal.
int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  TakeWriteSignalsAsErrors();
  try {
    if (std::optional<int> exitCode = AnswerUsageOrVersion(argc, argv)) return *exitCode;
    return RunApplication(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("vellmoras: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vellmoras: %s\n", e.what());
  }
  return 1;
}
