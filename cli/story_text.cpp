#include "cli/story_text.h"

#include <cstring>

#include "text/cp932.h"

// Every CR LF becomes LF; a lone CR stays. CR and LF are never part of a
// double-byte character, and UTF-8 holds them only where the story did, so the
// story converts whole and its CR LF pairs are then closed up in place.
void AppendStoryText(std::string_view story, bool raw, std::string& out) {
  if (raw) {
    out += story;
    return;
  }
  const size_t from = out.size();
  Cp932ToUtf8ForDisplay(story, out);
  char* const begin = out.data() + from;
  char* const end = out.data() + out.size();
  char* kept = begin;
  for (char* p = begin; p < end;) {
    char* cr = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    if (cr == nullptr || cr + 1 == end) cr = end;
    const bool pair = cr < end && cr[1] == '\n';
    const size_t run = static_cast<size_t>(cr - p) + (cr < end && !pair ? 1 : 0);
    std::memmove(kept, p, run);
    kept += run;
    p += run + (pair ? 1 : 0);
  }
  out.resize(static_cast<size_t>(kept - out.data()));
}

std::string_view StorySeparator(bool raw) { return raw ? "\f\r\n" : "\f\n"; }
