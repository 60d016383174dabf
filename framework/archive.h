// The byte stream between a document and its file. The document class fills it
// from the file before loading, or empties it into the file after storing, so that
// Serialize sees only bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CArchive {
 public:
  enum Mode { load, store };

  // A loading archive reads bytes; a storing archive starts empty.
  explicit CArchive(Mode mode, std::string bytes = {});

  bool IsLoading() const { return mode_ == load; }
  bool IsStoring() const { return mode_ == store; }

  // Loading: copies at most size of the bytes not yet read; returns how many.
  size_t Read(void* buffer, size_t size);
  // Loading: the bytes not yet read, all of them.
  std::string ReadAll();
  // Storing: appends the bytes.
  void Write(std::string_view bytes);
  // Storing: everything written so far.
  const std::string& Bytes() const { return bytes_; }

 private:
  Mode mode_;
  std::string bytes_;
  size_t readPosition_ = 0;
};
