#include "engine/story_output.h"

StoryBuffer storyBuffer;
LineBuffer lineBuffer;
int32_t joinNextLine = 0;
int32_t atLineStart = 0;
int32_t indentPending = 0;

namespace {

// The paragraph indent is a full-width space.
constexpr char kIndentFirst = '\x81';
constexpr char kIndentSecond = '\x40';

// A line that already opens with a full-width space or two spaces is indented.
bool LineHasOwnIndent() {
  const char* t = lineBuffer.text;
  return (t[0] == kIndentFirst && t[1] == kIndentSecond) || (t[0] == ' ' && t[1] == ' ');
}

}  // namespace

// A full line keeps its first kLineCapacity - 1 bytes: the byte is stored in the
// last slot and at once overwritten by the terminator.
int AppendToLine(char byte) {
  if (byte == '\0') return 0;
  lineBuffer.text[lineBuffer.length] = byte;
  if (lineBuffer.length < EngineSettings::kLineCapacity - 1) ++lineBuffer.length;
  lineBuffer.text[lineBuffer.length] = '\0';
  return 1;
}

int AppendTextToLine(const char* text) {
  if (text == nullptr) return 0;
  int n = 0;
  while (n < EngineSettings::kLineCapacity && text[n] != '\0') AppendToLine(text[n++]);
  return n;
}

void AppendToStory(char byte) {
  storyBuffer.text[storyBuffer.position] = byte;
  if (storyBuffer.position < EngineSettings::kStoryCapacity - 1) ++storyBuffer.position;
  storyBuffer.text[storyBuffer.position] = '\0';
}

int FlushLine() {
  if (lineBuffer.length > 0) {
    if (indentPending) {
      if (!LineHasOwnIndent()) {
        AppendToStory(kIndentFirst);
        AppendToStory(kIndentSecond);
      }
      indentPending = 0;
    }
    for (int32_t i = 0; i < lineBuffer.length; ++i) AppendToStory(lineBuffer.text[i]);
    ClearLine();
  }
  if (!joinNextLine) {
    AppendToStory('\r');
    AppendToStory('\n');
    atLineStart = 1;
    return 2;
  }
  joinNextLine = 0;
  atLineStart = 0;
  return 0;
}

void ClearStory() {
  storyBuffer.position = 0;
  storyBuffer.text[0] = '\0';
}

void ClearLine() {
  lineBuffer.length = 0;
  lineBuffer.text[0] = '\0';
}

void ResetLayoutFlags() { joinNextLine = atLineStart = indentPending = 0; }
