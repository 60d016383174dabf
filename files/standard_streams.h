// The standard streams of a program that writes files: present, and failing as
// errors rather than as signals.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file,
// socket or pipe the program opens later takes its number (and a message for
// standard error goes there). Call first thing in main. Returns the descriptors
// that were closed, as bits: 1 << fd.
int OpenClosedStandardStreams();

// Ignores SIGPIPE (a reader that went away, `| head`) and SIGXFSZ (a file size
// limit), so that such a write fails with EPIPE or EFBIG, which the program reports,
// instead of ending it on the spot with a temporary file left half written.
void TakeWriteSignalsAsErrors();

// Flushes and closes standard output. False, with errno set, when anything written
// to it was lost.
bool CloseStandardOutput();
