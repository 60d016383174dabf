#include "cli/story_text.h"

#include "scenario/cp932.h"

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
