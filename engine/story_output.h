// Story output: the line buffer, the story buffer and the layout flags.
//
// Everything the engine writes goes into the line buffer; FlushLine moves the line
// into the story, ending it with CR LF unless the line is to be joined with the
// next. The first non-empty line flushed after a paragraph mark is indented with a
// full-width space (0x81 0x40).
#pragma once

#include <cstdint>

#include "engine/settings.h"

struct StoryBuffer {
  char text[kStoryCapacity];  // always NUL-terminated
  int32_t position;           // where the next byte goes; text[position] == 0
};

struct LineBuffer {
  char text[kLineCapacity];  // always NUL-terminated, never holds a NUL inside
  int32_t length;            // bytes in text, at most kLineCapacity - 1
};

extern StoryBuffer storyBuffer;
extern LineBuffer lineBuffer;
// The layout flags, read by everyone and written only by the functions below.
extern int32_t joinNextLine;   // the next flush ends without a line end
extern int32_t atLineStart;    // the last flush ended with a line end
extern int32_t indentPending;  // the next flush of a non-empty line begins a paragraph

// Appends one byte; a full line drops it. Returns 1, or 0 for NUL (nothing changes).
int AppendToLine(char byte);
// Appends a text (at most kLineCapacity bytes are read). Returns its length
// whether or not it fitted; 0 for a null text.
int AppendTextToLine(const char* text);
// Appends bytes[0..count), none of them NUL, as count AppendToLine calls would:
// what does not fit is dropped. Returns count.
int AppendBytesToLine(const char* bytes, int32_t count);
// Moves the line into the story. Returns the line-end bytes written: 2 or 0.
int FlushLine();
// The next flush ends without a line end: the next line continues this one.
void JoinNextLine();
// The next flush ends with a line end after all.
void CancelJoin();
// Ends the line here, with a line end, whatever was to be joined.
void BreakLine();
// Ends an open story line; the next non-empty line flushed begins a paragraph.
void StartParagraph();
// Appends one byte to the story; a full story drops it.
void AppendToStory(char byte);
// Empties the story and the line buffer (the layout flags are kept).
void ClearStory();
void ClearLine();
// The layout flags together, as one story leaves them for the next: a story told
// again from the same history and random state needs them too.
struct LayoutFlags {
  int32_t joinNextLine = 0;
  int32_t atLineStart = 0;
  int32_t indentPending = 0;
};
LayoutFlags CurrentLayoutFlags();
void RestoreLayoutFlags(const LayoutFlags& flags);
// Tests: clears the layout flags as at process start.
void ResetLayoutFlags();
