/*
 * Computes descriptive figures of an installed scene table. FigureCounter walks each scene's block
 * records and lines once. It sorts every line into empty, "/", call, assignment or text, notes
 * variable names, and returns a per-scene SceneLines summary. CountPlotStructure then combines
 * those summaries with scene 13's branch targets to class each scene with lines as frame, plot
 * head, variant, assignment or prose. FormatScenarioFigures prints the results as aligned rows.
 */
#include "cli/scenario_figures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "cli/scene_graph.h"
#include "engine/call_commands.h"
#include "engine/conditions.h"
#include "engine/line_interpreter.h"
#include "engine/text_scan.h"
#include "text/limits.h"

namespace {

// The scene whose calls are counted apart: the section numbering scene.
constexpr int32_t kNumberingScene = 17;
// The plot choice, and the frame scenes that every story passes through.
constexpr int32_t kPlotChoiceScene = 13;
constexpr int32_t kFirstFrameScene = 14;
constexpr int32_t kLastFrameScene = 21;

// One scenario line as a run reads it: cut to a working line's bytes, with the byte
// classes the engine's scanners give it.
class ScannedLine {
 public:
  // The cut at kLineCapacity - 1 bytes makes a long line measured and classified as a working line
  // would hold it; classes_ has one slot more than the text.
  explicit ScannedLine(const char* line)
      : text_(line, strnlen(line, kLineCapacity - 1)),
        classes_(text_.size() + 1),
        areas_{std::vector<char>(kTokenSize), std::vector<char>(kTokenSize)} {
    ClassifyText(text_.c_str(), classes_.data(), static_cast<int32_t>(classes_.size()));
  }
  const char* text() const { return text_.c_str(); }
  const CharClass* classes() const { return classes_.data(); }
  int32_t size() const { return static_cast<int32_t>(text_.size()); }
  bool Is(int32_t i, char c) const {
    // Matches only a single-byte character, so a byte inside a double-byte character equal to c
    // does not count; an index outside the line, such as -1, is false.
    return i >= 0 && i < size() && classes_[i] == CharClass::SingleByte && text_[i] == c;
  }
  bool HasDoubleByte() const {
    // Stops before the last class, the extra slot past the text, so only the line's own bytes
    // decide.
    return std::any_of(classes_.begin(), classes_.end() - 1,
                       [](CharClass c) { return c != CharClass::SingleByte; });
  }
  // Position of the first single-byte character of stops at or after from, or size(),
  // as the engine's token reader finds it.
  int32_t Find(int32_t from, const char* stops) const {
    int32_t position = std::min(from, size());
    ReadToken(text(), classes(), position, stops, Area(0));
    return position;
  }
  // Two work areas, each as large as the engine's readers may fill, for what they
  // copy out of this line.
  char* Area(int k) const { return areas_[k].data(); }

 private:
  std::string text_;
  std::vector<CharClass> classes_;
  // The mutable areas let const readers hand out writable buffers. Every read on this line reuses
  // them, so each result is copied out before the next read.
  mutable std::array<std::vector<char>, 2> areas_;
};

struct Condition {
  std::string left, right;
  int32_t end = 0;  // position after the closing ">", or the line's end
};

// The condition that begins at from (after its "<"), as the engine parses it.
Condition ReadCondition(const ScannedLine& line, int32_t from) {
  Condition c;
  // The start is clamped like Find. ParseCondition advances c.end and fills the two areas with the
  // operands, which are copied at once. The operator is discarded because only operand names are
  // counted.
  c.end = std::min(from, line.size());
  ConditionOperator op = ConditionOperator::None;
  ParseCondition(line.text(), line.classes(), c.end, line.Area(0), line.Area(1), op);
  c.left = line.Area(0);
  c.right = line.Area(1);
  return c;
}

enum class BracketForm { kPrint, kAssign, kIncrement, kOtherArithmetic, kNone };

// The bracket whose "[" is at open, as the line interpreter reads it; end is the
// position after it.
BracketForm ReadBracket(const ScannedLine& line, int32_t open, std::string& name, int32_t& end) {
  int32_t position = open;
  double sign = 1;
  const VariableForm form =
      ReadVariableForm(line.text(), line.classes(), position, line.Area(0), sign);
  name = line.Area(0);
  // End is one past the reader's stopping position, clamped to the line. Step and add forms move
  // it one byte further.
  end = std::min(position + 1, line.size());
  switch (form) {
    case VariableForm::kPrint:
      return BracketForm::kPrint;
    case VariableForm::kAssign:
      return BracketForm::kAssign;
    case VariableForm::kStep:
      end = std::min(end + 1, line.size());
      // A positive step counts as an increment; a negative one counts with the other arithmetic.
      return sign > 0 ? BracketForm::kIncrement : BracketForm::kOtherArithmetic;
    case VariableForm::kAdd:
      end = std::min(end + 1, line.size());
      return BracketForm::kOtherArithmetic;
    case VariableForm::kNone:
      break;
  }
  return BracketForm::kNone;
}

// Writes figures straight into the caller's ScenarioFigures, while per-scene totals go to the
// SceneLines that scene_ points to during Scene.
class FigureCounter {
 public:
  FigureCounter(const SceneTable& table, ScenarioFigures& f) : table_(table), f_(f) {}

  // What the plot structure needs to know of one scene's lines.
  struct SceneLines {
    int32_t lines = 0;
    int32_t calls = 0;
    int32_t assignments = 0;
    std::vector<int32_t> calledScenes;
  };

  SceneLines Scene(const SceneRecord* header, const char* name) {
    f_.longestSceneName = std::max(f_.longestSceneName, Length(name));
    Block(header);
    SceneLines scene;
    // scene_ points at this local only while its lines are read, and is cleared before the local
    // is returned, so no later call writes through it.
    scene_ = &scene;
    for (const char* const* l = header->textLines; l != nullptr && *l != nullptr; ++l) {
      Line(ScannedLine(*l));
      f_.longestLine = std::max(f_.longestLine, Length(*l));
      ++scene.lines;
    }
    scene_ = nullptr;
    f_.linesInAll += scene.lines;
    if (scene.lines > 0) ++f_.scenesWithLines;
    f_.mostLinesInOneScene = std::max(f_.mostLinesInOneScene, scene.lines);
    return scene;
  }

  void Finish() {
    f_.variableNames = static_cast<int32_t>(names_.size());
    f_.numericVariableNames = static_cast<int32_t>(numericNames_.size());
  }

 private:
  static int32_t Length(const char* text) {
    return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text));
  }

  void Block(const SceneRecord* header) {
    const int32_t count = BlockRecordCount(header);
    ++f_.blocksByRecordCount[count];
    for (int32_t k = 0; k < count; ++k) {
      if (header[k].labelLines != nullptr) ++f_.recordsWithLabels;
      if (header[k].condition == nullptr) continue;
      ++f_.recordsWithConditions;
      if (header[k].condition[0] != nullptr) {
        ConditionNames(ReadCondition(ScannedLine(header[k].condition[0]), 0));
      }
    }
  }

  void Line(const ScannedLine& line) {
    if (line.size() == 0) {
      ++f_.emptyLines;
    } else if (std::strcmp(line.text(), "/") == 0) {
      ++f_.slashLines;
    } else if (IsCallCommand(line.text(), line.classes())) {
      CallLine(line);
    } else if (!AssignmentLine(line)) {
      TextLine(line);
    }
  }

  // A call line counts by its first alternative, as the engine reads it.
  void CallLine(const ScannedLine& line) {
    ++f_.callLines;
    int32_t position = 0;
    CallAlternative first{};
    // A call whose first alternative cannot be read still counts as a call line but adds nothing
    // to the scene's calls.
    if (!NextCallAlternative(line.text(), line.classes(), position, first)) return;
    const bool sixDigits = IsSceneNumberReference(first.reference);
    // A conditional call counts only as conditional even when its reference has six digits; called
    // below is still resolved by number.
    if (first.conditional) {
      ConditionNames(Condition{first.left, first.right});
      ++f_.callsWithCondition;
    } else if (sixDigits) {
      ++f_.callsSixDigits;
      if (first.reference[0] == '0') ++f_.callsSixDigitsBeginningWithZero;
    } else {
      ++f_.callsByName;
    }
    // A name that matches no scene resolves to 0, which CountPlotStructure later skips as out of
    // range.
    const int32_t called = sixDigits ? SceneNumberOfReference(first.reference)
                                     : FindSceneByName(first.reference, table_.sceneNames);
    if (called == kNumberingScene) ++f_.callsOfScene17;
    if (scene_ != nullptr) {
      ++scene_->calls;
      scene_->calledScenes.push_back(called);
    }
  }

  bool AssignmentLine(const ScannedLine& line) {
    const int32_t last = line.size() - 1;
    // The line must be one bracket filling it: "[" first, "]" last, and the first "[" or "]" after
    // position 0 is that last byte. "[a][b]" fails because Find stops at position 2.
    if (!line.Is(0, '[') || !line.Is(last, ']') || line.Find(1, "[]") != last) return false;
    std::string name;
    int32_t end;
    const BracketForm form = ReadBracket(line, 0, name, end);
    // A print bracket alone on its line is text, not an assignment, and goes to TextLine.
    if (form == BracketForm::kPrint || form == BracketForm::kNone) return false;
    ++f_.assignmentLines;
    if (scene_ != nullptr) ++scene_->assignments;
    if (form == BracketForm::kAssign) ++f_.assignments;
    if (form == BracketForm::kIncrement) ++f_.increments;
    if (form == BracketForm::kOtherArithmetic) ++f_.otherArithmetic;
    BracketName(name);
    return true;
  }

  void TextLine(const ScannedLine& line) {
    ++f_.textLines;
    if (line.Is(0, ' ')) ++f_.textBeginningWithSpace;
    if (line.HasDoubleByte()) ++f_.textWithDoubleByte;
    if (line.Find(0, "~") < line.size()) ++f_.textUsingTilde;
    const bool literal = line.Is(0, '-') || line.Is(0, '#');
    // Lines beginning with "-" or "#" are counted for space, double-byte and tilde, but not for a
    // trailing hyphen or variables.
    if (literal) return;
    if (line.Is(line.size() - 1, '-')) ++f_.textEndingWithHyphen;
    if (TextVariables(line)) ++f_.textPrintingVariables;
  }

  // Notes the variables of the line's brackets and conditions; true when one prints.
  bool TextVariables(const ScannedLine& line) {
    bool prints = false;
    // Each pass moves p to the end of the form just read: the condition's end for "<", the
    // bracket's end for "[".
    for (int32_t p = line.Find(0, "[<"); p < line.size(); p = line.Find(p, "[<")) {
      if (line.Is(p, '<')) {
        const Condition c = ReadCondition(line, p + 1);
        ConditionNames(c);
        p = c.end;
        continue;
      }
      std::string name;
      const BracketForm form = ReadBracket(line, p, name, p);
      if (form != BracketForm::kNone) BracketName(name);
      prints = prints || form == BracketForm::kPrint;
    }
    return prints;
  }

  void BracketName(std::string_view name) {
    // "%D" is tested before "%" so both of its bytes are stripped. "%Dgold" and "%gold" both note
    // gold as numeric, "$name" notes name as text, and a bare name is noted as it stands.
    if (name.starts_with("%D")) return Note(name.substr(2), true);
    if (name.starts_with("%")) return Note(name.substr(1), true);
    if (name.starts_with("$")) return Note(name.substr(1), false);
    Note(name, false);
  }

  // A "%" or "$" operand names a variable; a plain left operand does when the right
  // one is plain too (a string variable).
  void ConditionNames(const Condition& c) {
    const auto prefixed = [](const std::string& s) {
      return s.starts_with("%") || s.starts_with("$");
    };
    for (const std::string* operand : {&c.left, &c.right}) {
      if (prefixed(*operand)) Note(operand->substr(1), operand->starts_with("%"));
    }
    // When neither operand has a prefix, only the left one is noted, as text; the right operand is
    // then taken as a value.
    if (!prefixed(c.left) && !prefixed(c.right)) Note(c.left, false);
  }

  void Note(std::string_view name, bool numeric) {
    names_.emplace(name);
    if (numeric) numericNames_.emplace(name);
  }

  const SceneTable& table_;
  ScenarioFigures& f_;
  SceneLines* scene_ = nullptr;  // the scene whose lines are being counted
  std::set<std::string> names_;
  // Each name is kept once however many lines note it; a name noted both ways is in both sets.
  std::set<std::string> numericNames_;
};

using SceneLines = FigureCounter::SceneLines;

// Targets of the block of scene n (1-based), or none when there is no such scene.
std::set<int32_t> BlockTargets(const SceneTable& table, int32_t n, int32_t sceneCount) {
  // Scene n's header is at index n - 1; an n out of range gives an empty set instead of reading
  // past the table.
  if (n < 1 || n > sceneCount) return {};
  const std::vector<int32_t> targets = BranchTargets(table.sceneHeaders[n - 1]);
  return std::set<int32_t>(targets.begin(), targets.end());
}

// Variants lie two steps from the plot choice. The scenes that scene 13's block branches to are
// heads, and each scene without lines that a head calls contributes its own block targets as
// variants.
void CountPlotStructure(const SceneTable& table, const std::vector<SceneLines>& scenes,
                        ScenarioFigures& f) {
  const int32_t count = static_cast<int32_t>(scenes.size());
  const std::set<int32_t> heads = BlockTargets(table, kPlotChoiceScene, count);
  std::set<int32_t> variants;
  for (int32_t head : heads) {
    if (head < 1 || head > count) continue;
    for (int32_t called : scenes[head - 1].calledScenes) {
      // Only calls to scenes without lines are followed, so a head calling a prose section does
      // not make that section's targets variants.
      if (called < 1 || called > count || scenes[called - 1].lines > 0) continue;
      variants.merge(BlockTargets(table, called, count));
    }
  }
  for (int32_t n = 1; n <= count; ++n) {
    const SceneLines& scene = scenes[n - 1];
    if (scene.lines == 0) continue;
    // The tests run in this order, so each scene with lines lands in exactly one class: a frame
    // scene that is also a head counts only as a frame.
    if (n >= kFirstFrameScene && n <= kLastFrameScene) {
      ++f.frameScenes;
    } else if (heads.contains(n)) {
      ++f.plotHeads;
    } else if (variants.contains(n)) {
      ++f.variants;
    } else if (scene.assignments == scene.lines) {
      ++f.assignmentScenes;
    } else if (scene.calls > 0) {
      ++f.sectionsWithCalls;
    } else {
      ++f.sectionsOfProse;
    }
  }
}

void Row(std::string& out, std::string_view quantity, int32_t value) {
  constexpr size_t kQuantityWidth = 44;
  out += quantity;
  // Pads the label to 44 columns, or by a single space when it is longer, so the values line up.
  out.append(kQuantityWidth > quantity.size() ? kQuantityWidth - quantity.size() : 1, ' ');
  out += std::to_string(value) + "\n";
}

}  // namespace

ScenarioFigures ComputeScenarioFigures(const SceneTable& table) {
  ScenarioFigures figures;
  FigureCounter counter(table, figures);
  std::vector<SceneLines> scenes;
  // Headers are read up to the first null or kMaxScenes, so scenes after a gap are not counted.
  for (int32_t i = 0; i < kMaxScenes && table.sceneHeaders[i] != nullptr; ++i) {
    scenes.push_back(counter.Scene(table.sceneHeaders[i], table.sceneNames[i]));
    ++figures.scenes;
  }
  counter.Finish();
  CountPlotStructure(table, scenes, figures);
  return figures;
}

std::string FormatScenarioFigures(const ScenarioFigures& f) {
  std::string out;
  Row(out, "Scenes", f.scenes);
  Row(out, "Scenes with lines", f.scenesWithLines);
  Row(out, "Lines in all", f.linesInAll);
  Row(out, "Most lines in one scene", f.mostLinesInOneScene);
  Row(out, "Longest line (bytes)", f.longestLine);
  Row(out, "Longest scene name (bytes)", f.longestSceneName);
  for (const auto& [records, blocks] : f.blocksByRecordCount) {
    Row(out, "Blocks of " + std::to_string(records) + (records == 1 ? " record" : " records"),
        blocks);
  }
  Row(out, "Records with labelLines", f.recordsWithLabels);
  Row(out, "Records with condition", f.recordsWithConditions);
  Row(out, "Call lines", f.callLines);
  Row(out, "  with six digits", f.callsSixDigits);
  Row(out, "    beginning with \"0\"", f.callsSixDigitsBeginningWithZero);
  Row(out, "  with a condition", f.callsWithCondition);
  Row(out, "  with a scene name", f.callsByName);
  Row(out, "  calls of scene 17", f.callsOfScene17);
  Row(out, "Assignment lines (whole line one bracket)", f.assignmentLines);
  Row(out, "  assignments", f.assignments);
  Row(out, "  increments", f.increments);
  Row(out, "  other arithmetic (+=, -=, --)", f.otherArithmetic);
  Row(out, "\"/\" lines", f.slashLines);
  Row(out, "Empty lines", f.emptyLines);
  Row(out, "Text lines", f.textLines);
  Row(out, "  printing variables", f.textPrintingVariables);
  Row(out, "  beginning with a space", f.textBeginningWithSpace);
  Row(out, "  ending with \"-\"", f.textEndingWithHyphen);
  Row(out, "  holding double-byte characters", f.textWithDoubleByte);
  Row(out, "  using \"~\"", f.textUsingTilde);
  Row(out, "Variable names", f.variableNames);
  Row(out, "  numeric", f.numericVariableNames);
  Row(out, "Frame scenes (14 to 21) with lines", f.frameScenes);
  Row(out, "Plot heads", f.plotHeads);
  Row(out, "Variants", f.variants);
  Row(out, "Assignment scenes", f.assignmentScenes);
  Row(out, "Sections of prose only", f.sectionsOfProse);
  Row(out, "Sections with calls", f.sectionsWithCalls);
  return out;
}
