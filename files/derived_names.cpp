#include "files/derived_names.h"

#include <climits>

namespace {

// The most bytes of one file name, its folder not counted.
constexpr size_t kFileNameLimit = NAME_MAX;

}  // namespace

std::string DerivedStem(std::string_view name, size_t suffixLength) {
  if (name.size() + suffixLength <= kFileNameLimit) return std::string(name);
  // Cut: the stem and its suffix together stay one byte shorter than name.
  const size_t whole = name.size() - 1 < kFileNameLimit ? name.size() - 1 : kFileNameLimit;
  return std::string(name.substr(0, whole > suffixLength ? whole - suffixLength : 0));
}

std::string DerivedName(std::string_view name, std::string_view suffix) {
  return DerivedStem(name, suffix.size()) + std::string(suffix);
}

std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
