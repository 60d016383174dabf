// The start name: the scene at which the stories the document and the view make
// begin (code page 932). Empty at start; emptied by every new document; set from
// the first line of the text at every open and save. An empty name starts at scene 1.
#pragma once

#include <cstdint>

// Bytes of the start name's buffer, terminator included.
constexpr int32_t kStartNameCapacity = 1024;
// Bytes of the buffer the view's text is read into for the first line, terminator
// included: at most 255 bytes of a name reach the lookup.
constexpr int32_t kFirstLineBufferSize = 256;

extern char startName[kStartNameCapacity];

// Sets the start name to the one that text's first line gives (engine/start_name.h):
// at most 255 bytes, up to the first carriage return or the terminator.
void SetStartNameFromFirstLine(const char* text);
