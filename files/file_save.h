// Saving a file the way every save of this system does it: the path opened through
// the kernel (its rules for links hold, and nothing is created through a link to
// nothing), a file that may not be written left alone, the new content put in place
// of the old one through a new file and one rename, which keeps the file's
// permissions, owner, access control list and extended attributes, or, where a new
// file could not keep what the file is (its owner or group, a second hard link, a
// folder that may not be written), written over it in place once complete.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "files/file_replace.h"

// Results of the saves here that are no errno (kFileChanged too).
constexpr int kLinkToNothing = -2;  // a symbolic link to nothing: nothing is made through it
constexpr int kNotAFile = -3;       // a folder, device, FIFO or socket: never replaced

// 0 when a save may write at what OpenInFolder found: a missing name in a folder
// this process may write, or a regular file that it may write and that has a write
// permission bit. Otherwise why not: kLinkToNothing, kNotAFile, EACCES (a file
// without write permission, or a folder that takes no new file), or the error that
// kept the path from being opened.
int WhyNotWritable(const FileInFolder& file);

// Writes what write writes as the new content of file, which WhyNotWritable allows:
// through ReplaceFile, or through RewriteInPlace where inPlace asks for it or a new
// file could not keep what the file is (MustRewriteInPlace). Returns 0 or an error
// for FileErrorText.
int WriteOpenedFile(const FileInFolder& file, bool inPlace,
                    const std::function<bool(std::FILE*)>& write);

// Opens path, checks it with WhyNotWritable and writes it with WriteOpenedFile.
// Returns 0 or an error for FileErrorText; the file is then as it was.
int SaveFileAt(const std::string& path, const std::function<bool(std::FILE*)>& write);

// A few words that say why a save failed, for a message: the system's text for an
// errno, or the words for the results above.
std::string FileErrorText(int error);
