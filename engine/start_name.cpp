#include "engine/start_name.h"

#include <cstdio>

std::string_view FirstLineStartName(std::string_view text) {
  const std::string_view head = text.substr(0, kStartNameLimit);
  return head.substr(0, head.find_first_of(std::string_view("\r\0", 2)));
}

// fread goes on after a short read, so a pipe gives as many bytes as a file.
bool ReadStartNameFile(const std::string& path, std::string& name) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char head[kStartNameLimit];
  const size_t got = std::fread(head, 1, sizeof head, file);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (ok) name = FirstLineStartName(std::string_view(head, got));
  return ok;
}
