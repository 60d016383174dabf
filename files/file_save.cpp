/*
 * Decides whether a save may write at what OpenInFolder found, then writes it either through a new
 * file (ReplaceFile) or over the old one (RewriteInPlace). SaveFileAt runs the steps in order:
 * open, check, write. Results are errno values or the negative codes from the header, and
 * FileErrorText turns each into words.
 */
#include "files/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Permission bits that let someone write a file.
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

}  // namespace

int WhyNotWritable(const FileInFolder& file) {
  switch (file.kind) {
    case FileKind::kRegular:
      // This check comes before faccessat, so a file with no write bit at all is refused even
      // where faccessat would allow the write, as it does for the superuser.
      if ((file.info.st_mode & kAnyWriteBit) == 0) return EACCES;
      // AT_EACCESS checks the effective ids, which are the ones the later open uses.
      // AT_SYMLINK_NOFOLLOW checks the name itself.
      if (::faccessat(file.folder.get(), file.name.c_str(), W_OK,
                      AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
      }
      return 0;
    case FileKind::kMissing:
      // A new file needs a folder that takes one.
      return ::faccessat(file.folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    case FileKind::kDanglingLink:
      return kLinkToNothing;
    case FileKind::kOther:
      return kNotAFile;
    case FileKind::kError:
      break;
  }
  // Reached for kError: the error the open recorded, or EIO if it recorded none.
  return file.error != 0 ? file.error : EIO;
}

int WriteOpenedFile(const FileInFolder& file, bool inPlace,
                    const std::function<bool(std::FILE*)>& write) {
  // An in-place rewrite is used when the caller asks for one or when a new file could not keep
  // what the file is.
  return inPlace || MustRewriteInPlace(file) ? RewriteInPlace(file, write)
                                             : ReplaceFile(file, write);
}

int SaveFileAt(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  const FileInFolder file = OpenInFolder(path);
  const int refused = WhyNotWritable(file);
  return refused != 0 ? refused : WriteOpenedFile(file, false, write);
}

std::string FileErrorText(int error) {
  switch (error) {
    case kFileChanged:
      return "the path came to name another file meanwhile";
    case kLinkToNothing:
      return "a symbolic link to nothing; no file is created through it";
    case kNotAFile:
      return "not a regular file";
    default:
      break;
  }
  return std::strerror(error);
}
