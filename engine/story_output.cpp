#include "engine/story_output.h"

#include <cstring>

#include "engine/run_observer.h"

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

// Appends bytes[0..count) to the story as count AppendToStory calls would: a full
// story keeps its first kStoryCapacity - 1 bytes.
void AppendBytesToStory(const char* bytes, int32_t count) {
  const int32_t room = kStoryCapacity - 1 - storyBuffer.position;
  const int32_t n = count < room ? count : room;
  if (n <= 0) return;
  std::memcpy(storyBuffer.text + storyBuffer.position, bytes, static_cast<size_t>(n));
  storyBuffer.position += n;
  storyBuffer.text[storyBuffer.position] = '\0';
}

}  // namespace

// A full line keeps its first kLineCapacity - 1 bytes: the byte is stored in the
// last slot and at once overwritten by the terminator.
int AppendToLine(char byte) {
  if (byte == '\0') return 0;
  lineBuffer.text[lineBuffer.length] = byte;
  if (lineBuffer.length < kLineCapacity - 1) ++lineBuffer.length;
  lineBuffer.text[lineBuffer.length] = '\0';
  return 1;
}

// memmove: the bytes may come from the line buffer itself.
int AppendBytesToLine(const char* bytes, int32_t count) {
  const int32_t room = kLineCapacity - 1 - lineBuffer.length;
  const int32_t n = count < room ? count : room;
  if (n <= 0) return count;
  std::memmove(lineBuffer.text + lineBuffer.length, bytes, static_cast<size_t>(n));
  lineBuffer.length += n;
  lineBuffer.text[lineBuffer.length] = '\0';
  return count;
}

int AppendTextToLine(const char* text) {
  if (text == nullptr) return 0;
  const auto n = static_cast<int32_t>(strnlen(text, kLineCapacity));
  return AppendBytesToLine(text, n);
}

void AppendToStory(char byte) {
  storyBuffer.text[storyBuffer.position] = byte;
  if (storyBuffer.position < kStoryCapacity - 1) ++storyBuffer.position;
  storyBuffer.text[storyBuffer.position] = '\0';
}

int FlushLine() {
  if (runObserver != nullptr) {
    runObserver->LineFlushed(lineBuffer.text, lineBuffer.length, joinNextLine == 0);
  }
  if (lineBuffer.length > 0) {
    if (indentPending) {
      if (!LineHasOwnIndent()) {
        AppendToStory(kIndentFirst);
        AppendToStory(kIndentSecond);
      }
      indentPending = 0;
    }
    AppendBytesToStory(lineBuffer.text, lineBuffer.length);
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

void JoinNextLine() { joinNextLine = 1; }

void CancelJoin() { joinNextLine = 0; }

void BreakLine() {
  joinNextLine = 0;
  FlushLine();
}

void StartParagraph() {
  if (!atLineStart) FlushLine();
  indentPending = 1;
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

LayoutFlags CurrentLayoutFlags() { return {joinNextLine, atLineStart, indentPending}; }

void RestoreLayoutFlags(const LayoutFlags& flags) {
  joinNextLine = flags.joinNextLine != 0 ? 1 : 0;
  atLineStart = flags.atLineStart != 0 ? 1 : 0;
  indentPending = flags.indentPending != 0 ? 1 : 0;
}
