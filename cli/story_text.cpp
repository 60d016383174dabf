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
  // Every CR LF becomes LF; a lone CR stays.
  const std::string_view text(utf8);
  size_t start = 0;
  for (size_t crlf = text.find("\r\n"); crlf != std::string_view::npos;
       crlf = text.find("\r\n", start)) {
    out.append(text.substr(start, crlf - start));
    start = crlf + 1;
  }
  out.append(text.substr(start));
}

std::string_view StorySeparator(bool raw) { return raw ? "\f\r\n" : "\f\n"; }

std::string FirstLineStartName(std::string_view documentText) {
  const std::string_view head = documentText.substr(0, kStartNameBytes);
  return std::string(head.substr(0, head.find_first_of(std::string_view("\r\0", 2))));
}
