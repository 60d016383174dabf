/*
 * Names, makes, finds and removes the journals that sit beside a file. WriteJournal builds each
 * name from the mark plus random letters and lets CreateBeside make the file, trying a new name on
 * EEXIST. OpenJournals lists the folder, keeps the names IsJournalName accepts, and opens them in
 * sorted order without following links. It also notes whether this process may remove each one.
 * RemoveJournal unlinks a journal only while its name still holds the same device and inode that
 * was read.
 */
#include "files/journal_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "files/derived_names.h"

namespace {

// A journal is "<stem>.vellmoras-journal-XXXXXXXXXXXX": the marker no person
// types, then letters and digits that make the name new.
constexpr char kJournalMark[] = ".vellmoras-journal-";
// Counts the random letters that follow the mark.
constexpr size_t kJournalRandom = 12;
// sizeof counts the mark's terminating NUL, hence the -1. The 19 mark characters plus 12 letters
// give 31.
constexpr size_t kJournalSuffixLength = sizeof kJournalMark - 1 + kJournalRandom;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names tried before making a journal gives up.
constexpr int kJournalAttempts = 20;

// The state is seeded once per process from the pid and the time, then advanced one step per
// letter. Only bits 16 and up choose among the 62 letters. A clash with an existing name is left
// to the EEXIST retry in WriteJournal.
std::string RandomPart() {
  static unsigned state =
      static_cast<unsigned>(::getpid()) * 2654435761u ^ static_cast<unsigned>(::time(nullptr));
  std::string letters;
  for (size_t i = 0; i < kJournalRandom; ++i) {
    state = state * 1103515245u + 12345u;
    letters += kLetters[(state >> 16) % (sizeof kLetters - 1)];
  }
  return letters;
}

bool IsJournalName(const std::string& candidate, const std::string& name) {
  // Uses DerivedStem with the whole suffix length, then needs exactly 12 more characters after the
  // mark, each one from kLetters. A name with 11 letters, or with a "-" among them, is not a
  // journal.
  const std::string mark = DerivedStem(name, kJournalSuffixLength) + kJournalMark;
  return candidate.size() == mark.size() + kJournalRandom && candidate.starts_with(mark) &&
         candidate.find_first_not_of(kLetters, mark.size()) == std::string::npos;
}

// Whether this process may remove a file of owner from the folder: it may write
// the folder, and in a sticky folder it owns the file or the folder, or is the
// superuser.
bool MayRemove(int folder, uid_t owner) {
  struct stat info {};
  // The folder must take removals (write and search), checked against the effective ids.
  if (::fstat(folder, &info) != 0 || ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    return false;
  }
  const uid_t me = ::geteuid();
  // Without the sticky bit, writing the folder is enough. With it, the process must be the
  // superuser, the file's owner or the folder's owner.
  return (info.st_mode & S_ISVTX) == 0 || me == 0 || owner == me || info.st_uid == me;
}

}  // namespace

int WriteJournal(const FileInFolder& file, const std::function<bool(std::FILE*)>& write,
                 std::string& created) {
  // umask cannot be read without setting it, so it is set to 0 and put straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A journal of a regular file takes that file's read and write bits and drops execute and
  // special bits. Otherwise it takes 0666 less the umask: with umask 022, 0644.
  const mode_t mode = file.kind == FileKind::kRegular ? file.info.st_mode & 0666 : 0666 & ~mask;
  int error = EEXIST;
  // Only EEXIST tries another name, up to 20 times. Any other error, or success, ends the loop.
  for (int attempt = 0; attempt < kJournalAttempts && error == EEXIST; ++attempt) {
    error = CreateBeside(file.folder.get(), file.name, kJournalMark + RandomPart(), 0, mode, write,
                         created);
  }
  return error;
}

std::vector<JournalFile> OpenJournals(const FileInFolder& file, size_t limit, size_t& found) {
  found = 0;
  std::vector<std::string> names;
  // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a copy and
  // file.folder stays open.
  const int copy = ::fcntl(file.folder.get(), F_DUPFD_CLOEXEC, 0);
  DIR* folder = copy < 0 ? nullptr : ::fdopendir(copy);
  if (folder == nullptr) {
    if (copy >= 0) ::close(copy);
    return {};
  }
  ::rewinddir(folder);
  while (const dirent* entry = ::readdir(folder)) {
    if (IsJournalName(entry->d_name, file.name)) names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  // Sorting gives the name order the header promises and decides which journals fit under limit.
  std::sort(names.begin(), names.end());
  std::vector<JournalFile> journals;
  for (const std::string& name : names) {
    JournalFile journal;
    // O_NOFOLLOW refuses a link under a journal's name. O_NONBLOCK keeps the open of a FIFO from
    // waiting for a writer.
    journal.fd.Reset(::openat(file.folder.get(), name.c_str(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!journal.fd.valid() || ::fstat(journal.fd.get(), &journal.info) != 0 ||
        !S_ISREG(journal.info.st_mode)) {
      continue;
    }
    // found counts every regular journal, including those past limit, which are counted but not
    // returned.
    ++found;
    if (journals.size() >= limit) continue;
    journal.name = name;
    journal.removable = MayRemove(file.folder.get(), journal.info.st_uid);
    journals.push_back(std::move(journal));
  }
  return journals;
}

int RemoveJournal(const FileInFolder& file, const JournalFile& journal) {
  struct stat now {};
  if (::fstatat(file.folder.get(), journal.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno;
  }
  // ESTALE when the name now holds another file than the one that was read, so a journal written
  // meanwhile is not removed unread.
  if (now.st_dev != journal.info.st_dev || now.st_ino != journal.info.st_ino) return ESTALE;
  return ::unlinkat(file.folder.get(), journal.name.c_str(), 0) == 0 ? 0 : errno;
}
