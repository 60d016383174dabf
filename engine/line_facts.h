// What never changes about a scenario line, found once per installed scene table.
//
// A line's length, its byte classes, whether it may hold alternatives, its bracket
// check, a call command's alternatives, read with the scenes they name, and the
// interpreter's steps for it depend on the line and the table alone. They are
// computed, with the functions a run uses on text it makes itself, when a run first
// meets a newly installed table; the run then does only what depends on variables
// and draws, and re-reads only the text it makes itself (a line reduced by its
// alternatives and groups, a value).
#pragma once

#include <cstdint>

#include "engine/call_commands.h"
#include "engine/line_interpreter.h"
#include "engine/text_scan.h"

struct LineFacts {
  const char* text;          // the line cut to kLineCapacity - 1 bytes; text[length] == 0
  const CharClass* classes;  // of text, terminator included
  const CallAlternative* alternatives;  // of a call command, read as ParseCallCommand reads them
  // What the interpreter does with the line (ReadLineSteps), for a line whose brackets
  // balance and that holds no alternatives: the run walks these instead of the bytes.
  // Their texts are in one pool for the whole table.
  const LineStep* steps;
  int32_t length;  // bytes before the terminator
  int32_t alternativeCount;
  int32_t stepCount;
  bool mayHoldAlternatives;  // holds a "|" or "(" byte: alternatives or groups to reduce
  bool bracketsBalance;      // CheckBrackets finds nothing to report
  bool isCall;               // a call command: its first byte is a single-byte "{"
  bool plainText;            // its steps would only print text as it stands: none are kept
};

// Computes the facts of every line of the installed table unless they are those of
// the installed table already. Allocates only when it computes.
void PrepareLineFacts();
// Does what InterpretLine does with a line that keeps its steps or is plain text.
void RunPreparedLine(const LineFacts& line);
// Facts of line `index` of scene `scene` of the installed table (PrepareLineFacts ran
// since it was installed), or null past the scene's last line.
const LineFacts* FactsOfLine(int32_t scene, int32_t index);
// Facts of the first line of scene `scene` of the installed table, its lines' facts
// following in order; count is set to how many.
const LineFacts* FactsOfScene(int32_t scene, int32_t& count);
