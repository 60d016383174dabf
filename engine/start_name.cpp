#include "engine/start_name.h"

#include <cstdio>

#include "text/cp932.h"
#include "text/utf8.h"

std::string_view FirstLineStartName(std::string_view text) {
  const std::string_view head = text.substr(0, kStartNameLimit);
  return head.substr(0, head.find_first_of(std::string_view("\r\n\0", 3)));
}

namespace {

// head without a UTF-8 sequence that runs past its end: a lead byte among the last
// three bytes whose sequence needs more bytes than follow it.
std::string_view WithoutCutCharacter(std::string_view head) {
  for (size_t back = 1; back <= 3 && back <= head.size(); ++back) {
    const char byte = head[head.size() - back];
    if (IsUtf8Continuation(byte)) continue;  // look further back
    const auto lead = static_cast<unsigned char>(byte);
    if (lead >= 0xC0 && Utf8LengthFromLead(lead) > back) head.remove_suffix(back);
    break;
  }
  return head;
}

}  // namespace

std::string StartNameFromFileHead(std::string_view head, bool wholeFile) {
  const std::string_view bytes = wholeFile ? head : WithoutCutCharacter(head);
  if (!IsUtf8Document(bytes)) return std::string(FirstLineStartName(head));
  std::string converted;
  Utf8ToCp932Lossy(WithoutByteOrderMark(bytes), converted);
  return std::string(FirstLineStartName(converted));
}

// fread goes on after a short read, so a pipe gives as many bytes as a file.
bool ReadStartNameFile(const std::string& path, std::string& name) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char head[kStartNameHeadBytes];
  const size_t got = std::fread(head, 1, sizeof head, file);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (ok) name = StartNameFromFileHead(std::string_view(head, got), got < sizeof head);
  return ok;
}
