#include "cli/story_text.h"

#include "text/cp932.h"

// Every CR LF becomes LF; a lone CR stays. CR and LF are never part of a
// double-byte character, so each line converts on its own as the whole would.
void AppendStoryText(std::string_view story, bool raw, std::string& out) {
  if (raw) {
    out += story;
    return;
  }
  for (size_t crlf = story.find("\r\n"); crlf != std::string_view::npos;
       crlf = story.find("\r\n")) {
    Cp932ToUtf8ForDisplay(story.substr(0, crlf), out);
    out += '\n';
    story.remove_prefix(crlf + 2);
  }
  Cp932ToUtf8ForDisplay(story, out);
}

std::string_view StorySeparator(bool raw) { return raw ? "\f\r\n" : "\f\n"; }
