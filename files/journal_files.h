// Journals: small files beside a shared file in which a process that could not
// have the file's lock leaves what it would have added, so that nothing it counted
// is lost and nothing is written over the file without the lock. The next process
// that has the lock folds every journal into the file and removes it; every reader
// of the file counts the journals too. What a journal holds is its writer's
// business; here are their names, their making and their finding.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "files/file_replace.h"
#include "files/unique_fd.h"

// One journal found beside a file, open for reading.
struct JournalFile {
  std::string name;
  UniqueFd fd;
  struct stat info {};
  bool removable = false;  // this process may remove it (folder writable, sticky rules)
};

// Makes a new journal of file (its folder and name found by OpenInFolder) that
// holds what write writes, whole or not at all: it appears under its final name
// only once complete. Returns 0 with created set, or an errno.
int WriteJournal(const FileInFolder& file, const std::function<bool(std::FILE*)>& write,
                 std::string& created);

// Opens the journals of file: regular files (no links) named as WriteJournal names
// them, at most limit of them, in name order; found counts all there are.
std::vector<JournalFile> OpenJournals(const FileInFolder& file, size_t limit, size_t& found);

// Removes the journal, if its name still holds the file that was read. Returns 0
// or an errno.
int RemoveJournal(const FileInFolder& file, const JournalFile& journal);
