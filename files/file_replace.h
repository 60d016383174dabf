// Reading and replacing a file that other processes may read or replace at any
// moment, that may not be a file at all, and whose path may lead through links
// that others planted.
//
// A path is opened through the kernel, so that the kernel's own rules for links
// (fs.protected_symlinks in sticky folders) and permissions decide what it leads
// to; everything after works on what was opened, in the folder that holds it, by
// descriptor (openat, renameat), and checks again right before a rename that the
// name still holds the file that was opened. Nothing is ever created through a
// link. A folder, device, FIFO or socket is never opened in a way that could block.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "files/unique_fd.h"

// What a path was found to hold.
enum class FileKind {
  kRegular,       // a regular file, opened for reading
  kMissing,       // nothing of that name: a new file may be made there
  kDanglingLink,  // a symbolic link to nothing: nothing is made through it
  kOther,         // a folder, device, FIFO or socket: not opened
  kError,         // could not be examined or opened: see error
};

// A file as the kernel opened it, and the folder that holds it.
struct FileInFolder {
  FileKind kind = FileKind::kError;
  int error = 0;        // errno when kind is kError
  UniqueFd fd;          // open for reading when kind is kRegular
  struct stat info {};  // the file's status when kind is kRegular or kOther
  UniqueFd folder;      // the folder holding the file (or a missing file's name)
  std::string name;     // the file's name in folder
};

// Opens path for reading through the kernel when it names a regular file; anything
// else is left unopened. The folder is not looked for (reading needs none).
FileInFolder OpenRegularFile(const std::string& path);

// As OpenRegularFile, and also finds the folder that holds the opened file (which,
// behind a link, is the link's target's) and the file's name there, checked to
// hold the very file that was opened. For a missing file: the path's own folder.
FileInFolder OpenInFolder(const std::string& path);

// True when the name in the folder still holds file's opened file (or, for a
// missing one, still holds nothing).
bool StillThere(const FileInFolder& file);

// The errno that a save returns when the name came to hold another file meanwhile.
constexpr int kFileChanged = -1;

// Writes a new file in file's place: write fills a new temporary file beside it,
// which is forced to the disk, checked (StillThere) and renamed over the name. The
// new file takes the old one's permission bits, owner and group where the process
// may set them, its access control list and extended attributes. Returns 0, or the
// errno of the step that failed (kFileChanged), with the temporary removed again
// and the name as it was.
int ReplaceFile(const FileInFolder& file, const std::function<bool(std::FILE*)>& write);

// Rewrites the opened regular file in place, for when a new file cannot take its
// place (its owner could not be kept, its folder may not be written, or it has more
// than one link): the whole new content is made first, then written over the old
// one and forced to the disk. A file that must grow is first checked against the
// file size limit and given its room on the disk, so that a full disk or the limit
// fails the rewrite before it changes a byte; a crash or an I/O error in the middle
// of the write can still leave the file torn. A caller that shares the file with
// other processes holds its lock. Returns 0 or an errno.
int RewriteInPlace(const FileInFolder& file, const std::function<bool(std::FILE*)>& write);

// True when ReplaceFile could not keep what the file is (RewriteInPlace must be
// used): the owner or group cannot be given to a new file by this process, or the
// file has more than one link, or the folder may not be written.
bool MustRewriteInPlace(const FileInFolder& file);

// Creates a new file in folder under the first name that nothing has yet, of
// DerivedName(name, first) and then DerivedName(name, first + ".N") for N from 1
// up to limit, holding what write writes, made whole (temporary, forced to the
// disk, then given the name atomically, never over another file). mode is the new
// file's permission bits. Returns 0 with created set, EEXIST when every name is
// taken, or another errno.
int CreateBeside(int folder, const std::string& name, const std::string& first, int limit,
                 mode_t mode, const std::function<bool(std::FILE*)>& write, std::string& created);

// Copies every byte of the opened regular file into a new file beside it, as
// CreateBeside makes it, with the file's permission bits. Returns as CreateBeside.
int KeepCopyBeside(const FileInFolder& file, const std::string& first, int limit,
                   std::string& created);

// Removes what saves killed before their rename left in file's folder: only what is
// provably a temporary of this program, a regular file with a name of the form
// ReplaceFile gives its temporaries (a marker no person types), not changed for a
// long while, and whose content isOurs accepts. Only for a process that holds the
// file's lock, so that no save of the file is under way.
void RemoveStaleTemporaries(const FileInFolder& file, const std::function<bool(int fd)>& isOurs);
