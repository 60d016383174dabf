#include "framework/archive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(Mode mode, std::string bytes) : mode_(mode), bytes_(std::move(bytes)) {
  if (mode_ == store) bytes_.clear();
}

size_t CArchive::Read(void* buffer, size_t size) {
  if (!IsLoading() || buffer == nullptr) return 0;
  size_t count = std::min(size, bytes_.size() - readPosition_);
  std::memcpy(buffer, bytes_.data() + readPosition_, count);
  readPosition_ += count;
  return count;
}

std::string CArchive::ReadAll() {
  if (!IsLoading()) return {};
  std::string rest = bytes_.substr(readPosition_);
  readPosition_ = bytes_.size();
  return rest;
}

void CArchive::Write(std::string_view bytes) {
  if (IsStoring()) bytes_.append(bytes);
}
