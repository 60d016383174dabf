/*
 * Carries a document's bytes in one of three ways: loaded from a string, loaded from an open
 * device, or collected in memory for storing. The mode is fixed at construction. A storing archive
 * gives its bytes to the commit function only at the first Close, unless Abort came first. Read
 * failures and commit failures leave their reason in error_.
 */
#include "framework/archive.h"

#include <QFileDevice>
#include <algorithm>
#include <cstring>
#include <utility>

CArchive::CArchive(Mode mode, std::string bytes) : mode_(mode), bytes_(std::move(bytes)) {
  // A storing archive starts empty even if bytes were passed in.
  if (mode_ == store) bytes_.clear();
}

CArchive::CArchive(Commit commit) : mode_(store), commit_(std::move(commit)) {}

CArchive::CArchive(QFileDevice* source) : mode_(load), source_(source) {}

size_t CArchive::Read(void* buffer, size_t size) {
  if (!IsLoading() || buffer == nullptr) return 0;
  if (source_ != nullptr) return ReadSource(static_cast<char*>(buffer), size);
  // readPosition_ never passes the size, so the subtraction cannot wrap. At the end of the bytes,
  // count is 0.
  size_t count = std::min(size, bytes_.size() - readPosition_);
  std::memcpy(buffer, bytes_.data() + readPosition_, count);
  readPosition_ += count;
  return count;
}

// A device may give fewer bytes than asked (a pipe): reads go on until the end.
size_t CArchive::ReadSource(char* buffer, size_t size) {
  size_t count = 0;
  while (count < size) {
    const qint64 got = source_->read(buffer + count, static_cast<qint64>(size - count));
    // A negative result records the device's error, if it has one. Any result of zero or less ends
    // the loop with the bytes read so far.
    if (got < 0 && SourceFailed()) break;
    if (got <= 0) break;
    count += static_cast<size_t>(got);
  }
  return count;
}

// Records the source's error, if it has one.
bool CArchive::SourceFailed() {
  if (source_->error() == QFileDevice::NoError) return false;
  readFailed_ = true;
  error_ = source_->errorString();
  return true;
}

std::string CArchive::ReadAll() {
  if (!IsLoading()) return {};
  if (source_ != nullptr) {
    const QByteArray rest = source_->readAll();
    // A failed read gives no bytes at all rather than a part.
    return SourceFailed() ? std::string() : rest.toStdString();
  }
  std::string rest = bytes_.substr(readPosition_);
  readPosition_ = bytes_.size();
  return rest;
}

void CArchive::Write(std::string_view bytes) {
  // Writes after Close are dropped, so the bytes handed to the commit stay the ones committed.
  if (IsStoring() && !closed_) bytes_.append(bytes);
}

void CArchive::Abort() {
  if (IsStoring() && !closed_) aborted_ = true;
}

bool CArchive::Close() {
  // Later calls repeat the first result without committing again.
  if (closed_) return closedOk_;
  closed_ = true;
  closedOk_ = !aborted_;
  // An aborted save fails. A loading archive, or one without a commit, succeeds without writing
  // anything.
  if (aborted_ || !IsStoring() || !commit_) return closedOk_;
  closedOk_ = commit_(bytes_, error_);
  return closedOk_;
}
