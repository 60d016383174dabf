// Reading and replacing a file that other processes may read or replace at any
// moment, and that may not be a file at all. A path is examined before it is
// opened, so that a folder, device, FIFO or socket is never opened in a way that
// could block; a file is replaced through a new temporary file beside it and one
// rename, so that the path always holds either the old file or the new one.
#pragma once

#include <sys/stat.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// The most bytes of one file name, its folder not counted.
constexpr size_t kFileNameLimit = NAME_MAX;

// What OpenRegularFile found at a path.
enum class FileKind {
  kRegular,  // opened for reading
  kMissing,  // nothing of that name
  kOther,    // a folder, device, FIFO or socket: not opened
  kError,    // could not be examined or opened: see error
};

struct OpenedFile {
  FileKind kind = FileKind::kError;
  int fd = -1;          // open for reading when kind is kRegular
  int error = 0;        // errno when kind is kError
  struct stat info {};  // the file's status when kind is kRegular or kOther
};

// Opens path (following links) for reading when it names a regular file. Anything
// else is left unopened.
OpenedFile OpenRegularFile(const std::string& path);

// The file that path names once the symbolic links of its last part are followed:
// a link is never replaced, the file it points to is, in that file's own folder. A
// relative link is taken from the link's folder. Returns 0 with target set, or an
// errno (ELOOP after too many links).
int ResolveLinks(const std::string& path, std::string& target);

// The folder part of path with its trailing slash: "a/b/" for "a/b/f", "" for "f".
std::string FolderPrefix(const std::string& path);

// path with its file name cut, where needed, so that suffix still fits the file-name
// limit behind it; then suffix.
std::string SiblingPath(const std::string& path, const std::string& suffix);

// The name all helper files of path (its lock and its temporaries) begin with: path
// cut so that every helper's suffix fits behind it, whatever the length of the name.
std::string HelperStem(const std::string& path);

// Writes a new file at path: write fills a new temporary file beside it, which is
// forced to the disk and then renamed over path. The new file takes old's permission
// bits and, where the process may set them, its owner and group; with old null it
// has the umask's permissions. Returns 0, or the errno of the step that failed, with
// the temporary removed again and path as it was.
int ReplaceFile(const std::string& path, const struct stat* old,
                const std::function<bool(std::FILE*)>& write);

// Copies every byte of the open file fd (from its start) into a new file at path, as
// ReplaceFile writes it, with fd's permissions. Returns 0 or an errno.
int CopyFileTo(int fd, const struct stat& info, const std::string& path);

// Removes the temporary files that saves of path left when they were killed before
// their rename: regular files named as ReplaceFile names its temporaries. Only for
// a process that holds path's lock, so that no save of path is under way.
void RemoveStaleTemporaries(const std::string& path);
