// The byte stream between a document and its file. The document class fills it
// from the file before loading; a storing archive collects the bytes Serialize
// writes and puts them into its file when it is closed, so that Serialize sees only
// bytes and can tell whether they reached the file before it acts on them.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QFileDevice;

class CArchive {
 public:
  enum Mode { load, store };

  // A loading archive reads bytes; a storing archive starts empty and has no file.
  explicit CArchive(Mode mode, std::string bytes = {});
  // Puts a storing archive's bytes into its file: true when the file holds them
  // all, or false with reason set, the file then as it was.
  using Commit = std::function<bool(const std::string& bytes, QString& reason)>;
  // A storing archive whose bytes go into its file through commit when the archive
  // is closed.
  explicit CArchive(Commit commit);
  // A loading archive that reads source, already open for reading, only as far as
  // Serialize asks: a document that needs the file's first bytes reads no more.
  explicit CArchive(QFileDevice* source);

  bool IsLoading() const { return mode_ == load; }
  bool IsStoring() const { return mode_ == store; }

  // Loading: copies at most size of the bytes not yet read; returns how many.
  size_t Read(void* buffer, size_t size);
  // Loading: the bytes not yet read, all of them.
  std::string ReadAll();
  // Loading from a source: whether a read failed, and why, in the file system's words.
  bool ReadFailed() const { return readFailed_; }
  // Storing, until the archive is closed: appends the bytes.
  void Write(std::string_view bytes);
  // Storing: everything written so far.
  const std::string& Bytes() const { return bytes_; }

  // Storing: puts the bytes into the file through the commit, which changes the
  // old file only once every byte is on its way to the disk. The first call does
  // the work; every call returns whether it succeeded. Loading, or without a file,
  // there is nothing to do and the result is success.
  bool Close();
  bool IsClosed() const { return closed_; }
  // Storing, before Close: gives the save up. Close then fails without an error
  // and leaves the file as it was.
  void Abort();
  bool IsAborted() const { return aborted_; }
  // Why Close or a read failed, in the file system's words; empty otherwise.
  const QString& ErrorString() const { return error_; }

 private:
  Mode mode_;
  std::string bytes_;
  size_t readPosition_ = 0;
  Commit commit_;
  QFileDevice* source_ = nullptr;
  bool readFailed_ = false;
  bool closed_ = false;
  bool closedOk_ = false;
  bool aborted_ = false;

  size_t ReadSource(char* buffer, size_t size);
  bool SourceFailed();
  QString error_;
};
