#include "cli/story_text.h"

#include "scenario/cp932.h"

namespace {

// Bytes of a document's text that name the start scene: the view reads its text
// into 256 bytes, terminator included.
constexpr size_t kStartNameBytes = 255;

}  // namespace

void AppendStoryText(std::string_view story, bool raw, std::string& out) {
  if (raw) {
    out += story;
    return;
  }
  std::string utf8;
  Cp932ToUtf8ForDisplay(story, utf8);
  out.reserve(out.size() + utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    out += utf8[i];
  }
}

std::string_view StorySeparator(bool raw) { return raw ? "\f\r\n" : "\f\n"; }

std::string FirstLineStartName(std::string_view documentText) {
  const std::string_view head = documentText.substr(0, kStartNameBytes);
  return std::string(head.substr(0, head.find_first_of(std::string_view("\r\0", 2))));
}
