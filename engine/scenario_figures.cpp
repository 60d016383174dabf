/*
 * Tallies figures about a loaded scene table into one ScenarioFigures and renders them as an
 * aligned text table. ComputeScenarioFigures hands each scene to FigureCounter::Scene, which
 * classifies every line through a ScannedLine so that trail bytes of double-byte characters never
 * count as syntax. Each scene yields its line, call and assignment counts and the scenes it calls.
 * After the last one, Finish counts the collected names and CountPlotStructure sorts scenes into
 * plot roles.
 */
#include "scenario/scenario_figures.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "text/byte_class.h"

namespace {

// The scene whose calls are counted apart: the section numbering scene.
constexpr int32_t kNumberingScene = 17;
// The plot choice, and the frame scenes that every story passes through.
constexpr int32_t kPlotChoiceScene = 13;
// Scenes 14 to 21, both included, are frame scenes whenever they have lines.
constexpr int32_t kFirstFrameScene = 14;
constexpr int32_t kLastFrameScene = 21;
// Length of a numeric call token; Reference ignores its first digit.
constexpr size_t kSceneDigits = 6;

// One scenario line with, per byte, whether it is a single-byte character.
class ScannedLine {
 public:
  // A lead byte and the byte after it are both marked not single, so a trail byte equal to '[' or
  // '<' is never taken as syntax; a lead byte at the very end marks only itself.
  explicit ScannedLine(std::string_view text) : text_(text), single_(text.size(), true) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (!IsLeadByte(text[i])) continue;
      single_[i] = false;
      hasDoubleByte_ = true;
      if (i + 1 < text.size()) single_[++i] = false;
    }
  }
  std::string_view text() const { return text_; }
  size_t size() const { return text_.size(); }
  bool Is(size_t i, char c) const { return i < text_.size() && single_[i] && text_[i] == c; }
  bool hasDoubleByte() const { return hasDoubleByte_; }
  // Position of the first single-byte character of stops at or after from, or size().
  size_t Find(size_t from, std::string_view stops) const {
    for (size_t i = from; i < text_.size(); ++i) {
      if (single_[i] && stops.find(text_[i]) != std::string_view::npos) return i;
    }
    return text_.size();
  }
  bool Contains(char c) const { return Find(0, std::string_view(&c, 1)) < size(); }

 private:
  std::string_view text_;
  std::vector<bool> single_;
  bool hasDoubleByte_ = false;
};

enum class BracketForm { kPrint, kAssign, kIncrement, kOtherArithmetic, kNone };

// bracket -> "[" name ("]" | "=" value | "+=" n | "-=" n | "++" | "--"); position on "[".
BracketForm ReadBracket(const ScannedLine& line, size_t open, std::string& name, size_t& end) {
  // When no '=', '+', '-' or ']' follows, stop is size(): the name runs to the line end, every Is
  // test fails, and the result is kNone with end one past size().
  const size_t stop = line.Find(open + 1, "=+-]");
  name = std::string(line.text().substr(open + 1, stop - open - 1));
  end = stop + 1;
  if (line.Is(stop, ']')) return BracketForm::kPrint;
  if (line.Is(stop, '=')) return BracketForm::kAssign;
  // Only '++' is an increment; a sign followed by '=' or '-' is other arithmetic. For kAssign, end
  // lies just after '=', so callers scan the value as well.
  if (line.Is(stop, '+') && line.Is(stop + 1, '+')) return ++end, BracketForm::kIncrement;
  const bool sign = line.Is(stop, '+') || line.Is(stop, '-');
  if (sign && (line.Is(stop + 1, '=') || line.Is(stop + 1, '-'))) {
    return ++end, BracketForm::kOtherArithmetic;
  }
  return BracketForm::kNone;
}

struct Condition {
  std::string left, right;
  size_t end = 0;  // position after the closing ">"
};

// condition -> left ("==" | "!=" | "<" | "<=" | ">" | ">=") right ">"; from is after "<".
Condition ReadCondition(const ScannedLine& line, size_t from) {
  Condition c;
  // Example: for "<%x>3>" with from after the first '<', the search stops at '>' (index 3), so
  // left is "%x"; no '=' follows it, so p becomes 4, the closing '>' is at 5, right is "3" and end
  // is 6.
  size_t p = line.Find(from, "!=><");
  c.left = std::string(line.text().substr(from, p - from));
  if (line.Is(p, '=') || line.Is(p, '!')) {
    p += 2;
  } else if (line.Is(p, '<') || line.Is(p, '>')) {
    p += line.Is(p + 1, '=') ? 2 : 1;
  }
  // Without an operator, left is the rest of the line and right is empty; without a closing '>',
  // right runs to the line end; either way end is size().
  p = std::min(p, line.size());
  const size_t close = line.Find(p, ">");
  c.right = std::string(line.text().substr(p, close - p));
  c.end = std::min(close + 1, line.size());
  return c;
}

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

  // scene_ points at the local result only while the lines are read, so CallLine and
  // AssignmentLine credit this scene; a null textLines means the scene has no lines.
  SceneLines Scene(const SceneRecord* header, const char* name) {
    f_.longestSceneName = std::max(f_.longestSceneName, Length(name));
    Block(header);
    SceneLines scene;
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

  // A condition's first string is parsed from position 0, as if it followed a '<'.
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

  // Order matters: an exact "/" line and a line opening with a single-byte '{' are taken before
  // the assignment test, and whatever is left is a text line.
  void Line(const ScannedLine& line) {
    if (line.size() == 0) {
      ++f_.emptyLines;
    } else if (line.text() == "/") {
      ++f_.slashLines;
    } else if (line.Is(0, '{')) {
      CallLine(line);
    } else if (!AssignmentLine(line)) {
      TextLine(line);
    }
  }

  // call -> "{" [";"] ["<" condition] token ("}" | "<" | ";" ...)
  void CallLine(const ScannedLine& line) {
    ++f_.callLines;
    // An optional ';' after '{' is skipped, then an optional '<' condition, after which the token
    // starts.
    size_t p = line.Is(1, ';') ? 2 : 1;
    const bool conditional = line.Is(p, '<');
    if (conditional) {
      const Condition c = ReadCondition(line, p + 1);
      ConditionNames(c);
      p = c.end;
      ++f_.callsWithCondition;
    }
    const std::string_view token = line.text().substr(p, line.Find(p, "}<;") - p);
    const bool sixDigits =
        token.size() >= kSceneDigits && std::all_of(token.begin(), token.begin() + kSceneDigits,
                                                    [](char c) { return c >= '0' && c <= '9'; });
    // Each call line counts in exactly one of callsWithCondition, callsSixDigits and callsByName,
    // while callsOfScene17 counts conditional calls too. Example: "100017" and "000017" both call
    // scene 17.
    if (!conditional && sixDigits) {
      ++f_.callsSixDigits;
      if (token[0] == '0') ++f_.callsSixDigitsBeginningWithZero;
    } else if (!conditional) {
      ++f_.callsByName;
    }
    const int32_t called = Reference(token, sixDigits);
    if (called == kNumberingScene) ++f_.callsOfScene17;
    if (scene_ != nullptr) {
      ++scene_->calls;
      scene_->calledScenes.push_back(called);
    }
  }

  // The scene a call token names: six digits (the first does not count) or a name.
  int32_t Reference(std::string_view token, bool sixDigits) const {
    if (!sixDigits) return FindSceneByName(std::string(token).c_str(), table_.sceneNames);
    int32_t n = 0;
    for (size_t i = 1; i < kSceneDigits; ++i) n = n * 10 + (token[i] - '0');
    return n;
  }

  bool AssignmentLine(const ScannedLine& line) {
    // last is valid because Line takes empty lines first. Only one bracket spanning the whole line
    // qualifies, so "[a=1][b=2]" stays a text line, as does a lone "[name]" below.
    const size_t last = line.size() - 1;
    if (!line.Is(0, '[') || !line.Is(last, ']') || line.Find(1, "[]") != last) return false;
    std::string name;
    size_t end;
    const BracketForm form = ReadBracket(line, 0, name, end);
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
    if (line.hasDoubleByte()) ++f_.textWithDoubleByte;
    if (line.Contains('~')) ++f_.textUsingTilde;
    // Lines opening with '-' or '#' are counted for a leading space, double-byte characters and
    // '~' only, not for a final hyphen or for variables.
    const bool literal = line.Is(0, '-') || line.Is(0, '#');
    if (literal) return;
    if (line.Is(line.size() - 1, '-')) ++f_.textEndingWithHyphen;
    if (TextVariables(line)) ++f_.textPrintingVariables;
  }

  // Notes the variables of the line's brackets and conditions; true when one prints.
  bool TextVariables(const ScannedLine& line) {
    bool prints = false;
    // Each bracket or condition moves p past itself, and a kNone bracket may leave p past size(),
    // which ends the loop. Brackets inside an assignment's value are scanned and counted too.
    for (size_t p = line.Find(0, "[<"); p < line.size(); p = line.Find(p, "[<")) {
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
    // "%D" is tested first so that "%Dx" notes x, not Dx; unprefixed names count as string names.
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
    // Example: "<%x>3>" notes x as numeric, "<$s==y>" notes s only, and "<name==Anna>" notes name
    // as a string.
    for (const std::string* operand : {&c.left, &c.right}) {
      if (prefixed(*operand)) Note(operand->substr(1), operand->starts_with("%"));
    }
    if (!prefixed(c.left) && !prefixed(c.right)) Note(c.left, false);
  }

  void Note(std::string_view name, bool numeric) {
    // The sets drop duplicates: each name counts once, and once more among the numeric names when
    // any use of it is numeric.
    names_.emplace(name);
    if (numeric) numericNames_.emplace(name);
  }

  const SceneTable& table_;
  ScenarioFigures& f_;
  SceneLines* scene_ = nullptr;  // the scene whose lines are being counted
  std::set<std::string> names_;
  std::set<std::string> numericNames_;
};

using SceneLines = FigureCounter::SceneLines;

// Targets of the block of scene n (1-based), or none when there is no such scene.
std::set<int32_t> BlockTargets(const SceneTable& table, int32_t n, int32_t sceneCount) {
  std::set<int32_t> targets;
  if (n < 1 || n > sceneCount) return targets;
  const SceneRecord* block = table.sceneHeaders[n - 1];
  for (int32_t k = 0; k < BlockRecordCount(block); ++k) {
    if (block[k].target != 0) targets.insert(block[k].target);
  }
  return targets;
}

void CountPlotStructure(const SceneTable& table, const std::vector<SceneLines>& scenes,
                        ScenarioFigures& f) {
  const int32_t count = static_cast<int32_t>(scenes.size());
  // Plot heads are the targets of the plot choice block. Example: scene 13 branches to 30 and 40,
  // and scene 30 calls scene 50, which has no lines and branches to 51 and 52. Then 30 and 40
  // count as heads and 51 and 52 as variants, when they have lines.
  const std::set<int32_t> heads = BlockTargets(table, kPlotChoiceScene, count);
  std::set<int32_t> variants;
  for (int32_t head : heads) {
    if (head < 1 || head > count) continue;
    for (int32_t called : scenes[head - 1].calledScenes) {
      if (called < 1 || called > count || scenes[called - 1].lines > 0) continue;
      variants.merge(BlockTargets(table, called, count));
    }
  }
  // Scenes without lines get no role. The others take the first role that fits, in this order, so
  // a frame scene that is also a head counts as a frame scene only. Equal counts mean every line
  // is an assignment line.
  for (int32_t n = 1; n <= count; ++n) {
    const SceneLines& scene = scenes[n - 1];
    if (scene.lines == 0) continue;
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
  // At least one space is added: "Scenes" gets 38, so values start at column 45 unless a quantity
  // is longer.
  out.append(kQuantityWidth > quantity.size() ? kQuantityWidth - quantity.size() : 1, ' ');
  out += std::to_string(value) + "\n";
}

}  // namespace

ScenarioFigures ComputeScenarioFigures(const SceneTable& table) {
  ScenarioFigures figures;
  FigureCounter counter(table, figures);
  std::vector<SceneLines> scenes;
  // Scenes are taken until the first null or kMaxScenes, so scenes[i] is scene i + 1, as
  // CountPlotStructure numbers them.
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
