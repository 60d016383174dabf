#include "engine/line_facts.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/line_interpreter.h"
#include "engine/story_output.h"
#include "scenario/scene_table.h"
#include "text/byte_class.h"
#include "text/limits.h"

namespace {

// The facts of the installed table: scene n's lines from firstLine[n - 1] to
// firstLine[n] - 1, each with its cut text and classes in the pools.
struct PreparedTable {
  uint32_t generation = 0;
  std::vector<LineFacts> lines;
  std::vector<int32_t> firstLine;
  std::vector<char> texts;
  std::vector<CharClass> classes;
  std::vector<CallAlternative> alternatives;
  std::deque<std::string> alternativeTexts;  // what the alternatives point to
  std::vector<LineStep> steps;
  std::vector<char> stepBytes;  // every line's; the steps' offsets count from its start
};

PreparedTable prepared;
// Where ReadLineSteps writes the steps of one line before they join the pools.
std::vector<LineStep> lineSteps;
std::vector<char> lineStepBytes;

// Lines of a scene: entries of its null-terminated list.
int32_t LineCount(const SceneRecord* header) {
  int32_t n = 0;
  const char* const* lines = header != nullptr ? header->textLines : nullptr;
  while (lines != nullptr && lines[n] != nullptr) ++n;
  return n;
}

// Bytes a line keeps: at most a working copy's, less its terminator.
int32_t CutLength(const char* line) {
  return static_cast<int32_t>(strnlen(line, kLineCapacity - 1));
}

// A text of an alternative, kept for as long as the facts.
const char* Keep(const char* text) { return prepared.alternativeTexts.emplace_back(text).c_str(); }

// Appends the alternatives of a call command to the pool; returns how many.
int32_t ReadAlternatives(const char* text, const CharClass* classes) {
  int32_t count = 0;
  int32_t position = 0;
  CallAlternative alternative{};
  while (NextCallAlternative(text, classes, position, alternative)) {
    if (alternative.conditional) {
      alternative.left = Keep(alternative.left);
      alternative.right = Keep(alternative.right);
    }
    const auto prefix = alternative.reference - alternative.token;
    alternative.token = Keep(alternative.token);
    alternative.reference = alternative.token + prefix;
    prepared.alternatives.push_back(alternative);
    ++count;
  }
  return count;
}

// True when the steps only print the line as it stands (or nothing, for an empty
// line) and end it.
bool OnlyPrint(const char* text, int32_t length, int32_t count) {
  const LineStep* steps = lineSteps.data();
  if (count == 1) return length == 0 && steps[0].kind == LineStepKind::kEnd;
  return count == 2 && steps[0].kind == LineStepKind::kText && steps[0].second == length &&
         std::memcmp(lineStepBytes.data() + steps[0].text, text, static_cast<size_t>(length)) ==
             0 &&
         steps[1].kind == LineStepKind::kEnd;
}

// Appends the interpreter's steps of a line to the pools, their offsets counted from
// the start of the pool of bytes; returns how many, or -1 for a plain text line,
// which keeps none.
int32_t ReadSteps(const char* text, int32_t length, const CharClass* classes) {
  lineSteps.resize(static_cast<size_t>(MaxLineSteps(length)));
  lineStepBytes.resize(static_cast<size_t>(MaxLineStepBytes(length)));
  int32_t byteCount = 0;
  const int32_t count =
      ReadLineSteps(text, length, classes, lineSteps.data(), lineStepBytes.data(), byteCount);
  if (OnlyPrint(text, length, count)) return -1;
  const auto base = static_cast<int32_t>(prepared.stepBytes.size());
  prepared.stepBytes.insert(prepared.stepBytes.end(), lineStepBytes.begin(),
                            lineStepBytes.begin() + byteCount);
  for (int32_t i = 0; i < count; ++i) {
    LineStep step = lineSteps[static_cast<size_t>(i)];
    step.text += base;
    if (HasSecondText(step.kind)) step.second += base;
    prepared.steps.push_back(step);
  }
  return count;
}

// The facts of one line whose cut copy and classes are already in place; the
// alternatives and steps are found in their pools once these are complete.
LineFacts Describe(const char* text, int32_t length, const CharClass* classes) {
  LineFacts facts{};
  facts.text = text;
  facts.length = length;
  facts.classes = classes;
  facts.mayHoldAlternatives =
      HoldsByteWithRole(std::string_view(text, static_cast<size_t>(length)), kAlternative);
  facts.bracketsBalance = BracketsBalance(text, length, classes);
  facts.isCall = IsCallCommand(text, classes);
  if (facts.isCall) facts.alternativeCount = ReadAlternatives(text, classes);
  if (facts.bracketsBalance && !facts.mayHoldAlternatives) {
    const int32_t count = ReadSteps(text, length, classes);
    facts.plainText = count < 0;
    facts.stepCount = count < 0 ? 0 : count;
  }
  return facts;
}

// Empties the pools and sizes them for the installed table, once: the facts point
// into them.
void SizePools(int32_t scenes) {
  prepared.lines.clear();
  prepared.alternatives.clear();
  prepared.alternativeTexts.clear();
  prepared.steps.clear();
  prepared.stepBytes.clear();
  prepared.firstLine.assign(1, 0);
  size_t bytes = 0;
  for (int32_t n = 1; n <= scenes; ++n) {
    const int32_t count = LineCount(SceneHeader(n));
    for (int32_t i = 0; i < count; ++i) bytes += CutLength(SceneHeader(n)->textLines[i]) + 1;
    prepared.firstLine.push_back(prepared.firstLine.back() + count);
  }
  prepared.texts.assign(bytes, '\0');
  prepared.classes.assign(bytes, CharClass::End);
  prepared.lines.reserve(static_cast<size_t>(prepared.firstLine.back()));
}

void Prepare() {
  const int32_t scenes = InstalledSceneCount();
  SizePools(scenes);
  size_t at = 0;
  for (int32_t n = 1; n <= scenes; ++n) {
    const char* const* lines = SceneHeader(n)->textLines;
    for (int32_t i = 0; i < prepared.firstLine[n] - prepared.firstLine[n - 1]; ++i) {
      const int32_t length = CutLength(lines[i]);
      char* text = prepared.texts.data() + at;
      std::memcpy(text, lines[i], static_cast<size_t>(length));
      CharClass* classes = prepared.classes.data() + at;
      ClassifyText(text, classes, length + 1);
      prepared.lines.push_back(Describe(text, length, classes));
      at += static_cast<size_t>(length) + 1;
    }
  }
  // The pools are complete only now: each line finds its own alternatives and steps.
  size_t first = 0;
  size_t firstStep = 0;
  for (LineFacts& facts : prepared.lines) {
    facts.alternatives = prepared.alternatives.data() + first;
    first += static_cast<size_t>(facts.alternativeCount);
    facts.steps = prepared.steps.data() + firstStep;
    firstStep += static_cast<size_t>(facts.stepCount);
  }
  std::vector<LineStep>().swap(lineSteps);
  std::vector<char>().swap(lineStepBytes);
}

}  // namespace

void PrepareLineFacts() {
  if (prepared.generation == SceneTableGeneration()) return;
  Prepare();
  prepared.generation = SceneTableGeneration();
}

const LineFacts* FactsOfLine(int32_t scene, int32_t index) {
  const int32_t line = prepared.firstLine[scene - 1] + index;
  return index >= 0 && line < prepared.firstLine[scene] ? &prepared.lines[line] : nullptr;
}

const LineFacts* FactsOfScene(int32_t scene, int32_t& count) {
  const int32_t first = prepared.firstLine[scene - 1];
  count = prepared.firstLine[scene] - first;
  return prepared.lines.data() + first;
}

void RunPreparedLine(const LineFacts& line) {
  if (!line.plainText) {
    RunLineSteps(line.steps, line.stepCount, prepared.stepBytes.data());
    return;
  }
  if (AppendBytesToLine(line.text, line.length) != 0) {
    FlushLine();
  } else {
    CancelJoin();
  }
}
