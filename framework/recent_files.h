// The recent-file list, kept in the application's profile (QSettings): the most
// recently opened or saved file first, each file once, at most the list's size.
#pragma once

#include <QString>
#include <QStringList>

class RecentFileList {
 public:
  // Reads the list from the profile; size 0 keeps no list.
  void Load(int size);
  void Save() const;
  void Add(const QString& path);
  const QStringList& Files() const { return files_; }
  int Size() const { return size_; }

 private:
  int size_ = 0;
  QStringList files_;
};
