/*
 * Keeps the list under one profile section, a key per entry; Add puts a path first and saves at
 * once, and Save rewrites the section.
 */
#include "framework/recent_files.h"

#include "framework/profile.h"

namespace {

const char kSection[] = "Recent File List";

// Keys count from 1: index 0 is File1.
QString EntryKey(int index) { return QStringLiteral("%1/File%2").arg(kSection).arg(index + 1); }

}  // namespace

void RecentFileList::Load(int size) {
  size_ = size > 0 ? size : 0;
  files_.clear();
  QSettings profile = Profile();
  for (int i = 0; i < size_; ++i) {
    QString path = profile.value(EntryKey(i)).toString();
    // Empty and repeated entries are skipped.
    if (!path.isEmpty() && !files_.contains(path)) files_.append(path);
  }
}

void RecentFileList::Save() const {
  if (size_ == 0) return;
  QSettings profile = Profile();
  // Clearing the section first drops stale keys, e.g. File5 when four files remain.
  profile.remove(QString::fromLatin1(kSection));
  for (qsizetype i = 0; i < files_.size(); ++i) {
    profile.setValue(EntryKey(static_cast<int>(i)), files_[i]);
  }
}

void RecentFileList::Add(const QString& path) {
  if (size_ == 0 || path.isEmpty()) return;
  files_.removeAll(path);
  files_.prepend(path);
  while (files_.size() > size_) files_.removeLast();
  // Kept at once: an end without Qt (the window system lost) cannot save it.
  Save();
}
