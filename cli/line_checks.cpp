/*
 * Reads one scenario line the way a run reads it, with the engine's own scanners, and stores
 * findings, variable uses and well-formed conditions in the caller's LineReading. A text line is
 * checked for its indent, a stray CR and its brackets, then split at top-level "|" into
 * alternatives. Each alternative is copied into a MappedText that keeps every byte's line offset,
 * flattened of its groups by Groups, and scanned by Scan for conditions, braces and variable
 * forms. A call line checks each alternative's condition and the text after its "}". Condition
 * leaves end_ and closed_ behind for Scan to continue from.
 */
#include "cli/line_checks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "cli/scene_graph.h"
#include "engine/alternatives.h"
#include "engine/call_commands.h"
#include "engine/line_interpreter.h"
#include "engine/numbers.h"
#include "scenario/scene_table.h"
#include "text/byte_class.h"
#include "text/cp932.h"

namespace {

// Bytes of a text that a message shows at most.
constexpr size_t kShownBytes = 40;

// Output areas shared by every engine parse in this file: each call to ParseCondition,
// ReadVariableForm or ReadToken overwrites them. Callers copy what they need into a std::string
// straight after the call, before the next parse can replace it.
char leftArea[kTokenSize];
char rightArea[kTokenSize];
char nameArea[kTokenSize];
char valueArea[kTokenSize];

// A piece of a line for a message: quoted, cut at a character after kShownBytes.
std::string Shown(std::string_view cp932) {
  // Steps whole CP932 characters, so a double-byte character is never split. The cut can therefore
  // land one byte past kShownBytes: 39 single bytes followed by a two-byte character end at 41.
  size_t end = 0;
  while (end < cp932.size() && end < kShownBytes) {
    end += Cp932CharacterLength(cp932, end);
  }
  std::string shown = QuotedText(std::string(cp932.substr(0, end)));
  // "..." is appended only when bytes were actually cut off.
  return end < cp932.size() ? shown + "..." : shown;
}

// Half-open range [begin, end) of a NUL-terminated buffer, such as a MappedText's text.
std::string Shown(const char* text, int32_t begin, int32_t end) {
  return Shown(std::string_view(text + begin, static_cast<size_t>(end - begin)));
}

// A text and its classes with a map from each of its bytes to a byte of the line.
struct MappedText {
  std::string text;
  std::vector<int32_t> at;  // line offset of each byte, and of the terminator
  std::vector<CharClass> classes;

  // Each byte must be added together with its line offset, so that at[i] stays in step with
  // text[i].
  void Add(char byte, int32_t offset) {
    text += byte;
    at.push_back(offset);
  }
  // Must be called before classes or SingleIs are used. classes gets one slot more than text, so
  // that classes[size()] is End, mirroring the slot at[] keeps for the terminator.
  void Finish(int32_t endOffset) {
    at.push_back(endOffset);
    classes.assign(text.size() + 1, CharClass::End);
    ClassifyText(text.c_str(), classes.data(), static_cast<int32_t>(classes.size()));
  }
  int32_t size() const { return static_cast<int32_t>(text.size()); }
  // Bounds-checked, and it also rejects a byte that is part of a double-byte character, so a trail
  // byte equal to c never matches.
  bool SingleIs(int32_t i, char c) const {
    return i < size() && classes[i] == CharClass::SingleByte && text[i] == c;
  }
};

// A Reader lives for one entry call. Every finding and use it produces is appended to the
// LineReading it was given, so calls made with the same reading accumulate.
class Reader {
 public:
  explicit Reader(LineReading& reading) : r_(reading) {}

  void Find(int32_t offset, LintCheck check, std::string message) {
    r_.findings.push_back(LineFinding{offset, check, std::move(message)});
  }

  // condition -> left op right ">", read by the engine's parser from text[start].
  // Says what cannot mean what it says; true when the condition is well formed.
  // A "<" of prose (no operator before the line ends) is the caller's to name.
  bool Condition(const char* text, const CharClass* classes, int32_t start, const MappedText* map,
                 bool prose) {
    int32_t position = start;
    ConditionOperator op = ConditionOperator::None;
    bool closed = false;
    // position comes back past what the parser consumed: past ">" when the condition closed. It is
    // kept in end_ for Scan to resume from.
    ParseCondition(text, classes, position, leftArea, rightArea, op, &closed);
    end_ = position;
    // Copied at once because leftArea and rightArea are overwritten by the next parse.
    const std::string left = leftArea, right = rightArea;
    const auto length = static_cast<int32_t>(std::strlen(text));
    // Offsets are rebuilt from the operand lengths, which assumes the left operand is the bytes
    // from start unchanged. For "<%a==3>", with start at "%", operatorAt lands on the first "=".
    const int32_t operatorAt = start + static_cast<int32_t>(left.size());
    int32_t rightAt = operatorAt;
    if (text[operatorAt] != '\0') {
      rightAt = operatorAt + 1;
      const char o = text[operatorAt];
      // "=" and "!" always take the following byte along, whatever it is. "<" and ">" take a
      // second byte only when it is "=". So for "%a==3", rightAt moves two bytes past operatorAt
      // and lands on "3".
      if ((o == '=' || o == '!') ? text[rightAt] != '\0' : text[rightAt] == '=') ++rightAt;
    }
    // closeAt is where ">" should stand; shown is clipped to the text's length when the line ends
    // before it.
    const int32_t closeAt = rightAt + static_cast<int32_t>(right.size());
    closed_ = closed;
    // With a map the offsets are in flattened-alternative bytes and are translated back to line
    // bytes. Without one, as for call lines, they are already line offsets. at(start - 1) is the
    // "<" itself.
    auto at = [&](int32_t offset) { return map != nullptr ? map->at[offset] : offset; };
    const std::string shown = "<" + std::string(text + start, text + std::min(closeAt + 1, length));
    if (op == ConditionOperator::None) {
      // prose is true only from Scan. There a "<" with no operator is probably meant as a printed
      // character, not a broken condition.
      if (prose) {
        Find(at(start - 1), LintCheck::ProseSyntax,
             "this \"<\" starts no condition, so it takes the rest of the line, which is never "
             "printed; to print it write \"\xef\xbc\x9c\" (full-width) or a literal line");
      } else {
        Find(at(start - 1), LintCheck::BadCondition,
             "the condition " + Shown(shown) +
                 " has neither an operator nor its closing \">\"; write <left==right>");
      }
      return false;
    }
    const bool greater =
        op == ConditionOperator::Greater || op == ConditionOperator::GreaterOrEqual;
    // A greater-than whose right side holds "<" is handled like an unclosed condition: the ">"
    // that was meant to close it was taken as the operator.
    if (!closed_ || (greater && right.find('<') != std::string::npos)) {
      // When the operator byte is itself ">", as in "<abc>", the text had no real operator at all.
      if (greater && text[operatorAt] == '>') {
        Find(at(start - 1), LintCheck::BadCondition,
             "the condition " + Shown(std::string_view(text + start - 1, operatorAt + 2 - start)) +
                 " has no operator: its \">\" is read as \"greater than\" and what follows as "
                 "the right side, so the text after it is never printed; write <" +
                 std::string(left) + "==...> with one of ==, !=, <, <=, >, >=");
      } else {
        Find(at(start - 1), LintCheck::BadCondition,
             "the condition " + Shown(shown) +
                 " has no closing \">\": the rest of the line is read as its right side and is "
                 "never printed");
      }
      return false;
    }
    const char o = text[operatorAt];
    // A single "=" or "!" still parses, but swallows the next byte; the message shows exactly
    // which two bytes were taken.
    if ((o == '=' || o == '!') && text[operatorAt + 1] != '=') {
      Find(at(operatorAt), LintCheck::BadCondition,
           std::string("\"") + o + "\" is no operator: it takes the byte after it along (" +
               Shown(std::string_view(text + operatorAt, rightAt - operatorAt)) +
               "), and the condition compares " + Shown(left) + " with " + Shown(right) +
               "; write \"" + o + "=\"");
      return false;
    }
    // Checks left then right, and reports only the first operand that starts or ends with white
    // space. The finding goes on the blank byte itself: the first byte when the operand starts
    // with one, otherwise its last byte.
    for (const auto& [operand, offset] : {std::pair{left, start}, std::pair{right, rightAt}}) {
      if (operand.empty() || (!IsBlank(operand.front()) && !IsBlank(operand.back()))) continue;
      const int32_t blank =
          IsBlank(operand.front()) ? offset : offset + static_cast<int32_t>(operand.size()) - 1;
      Find(at(blank), LintCheck::BadCondition,
           "white space belongs to the operand: the condition compares " + Shown(left) + " with " +
               Shown(right) + "; remove the spaces inside <...>");
      return false;
    }
    // An operand starting with "%" or "$" names a variable. Any other operand, empty included, is
    // a plain literal.
    const bool leftPlain = left.empty() || (left[0] != '%' && left[0] != '$');
    const bool rightPlain = right.empty() || (right[0] != '%' && right[0] != '$');
    double number = 0;
    // Between two literals only == and != are meaningful. A decimal on the left is then read as a
    // text variable's name, which is why OperandVariable treats a plain left beside a plain right
    // as kText.
    if (leftPlain && rightPlain) {
      if (op == ConditionOperator::Less || op == ConditionOperator::Greater) {
        Find(at(operatorAt), LintCheck::NeverHolds,
             "texts compare only as equal or unequal, so " + Shown(shown) +
                 " never holds; compare numbers with %name, or texts with == and !=");
        return false;
      }
      if (op == ConditionOperator::LessOrEqual || op == ConditionOperator::GreaterOrEqual) {
        Find(at(operatorAt), LintCheck::BadCondition,
             "texts compare only as equal or unequal, so " + Shown(shown) +
                 " holds only when they are equal; write == or compare numbers with %name");
        return false;
      }
      if (ReadDecimal(left.c_str(), number)) {
        Find(at(start), LintCheck::BadCondition,
             "two literals: beside a plain right side, the left side " + Shown(left) +
                 " is read as the name of a text variable, not as a number; compare a "
                 "variable, as <%n==3>");
        return false;
      }
    } else if (leftPlain && !ReadDecimal(left.c_str(), number)) {
      Find(at(start), LintCheck::BadCondition,
           "beside " + Shown(right) + " the left side " + Shown(left) +
               " is read as a number, and it is none; write a number or a variable (%name)");
      return false;
    } else if (!leftPlain && rightPlain && !ReadDecimal(right.c_str(), number)) {
      Find(at(rightAt), LintCheck::BadCondition,
           "beside " + Shown(left) + " the right side " + Shown(right) +
               " is read as a number, and it is none; write a number or a variable (%name)");
      return false;
    }
    // Only conditions that passed every check are recorded, at the offset of the first byte after
    // "<".
    r_.conditions.push_back(ConditionUse{left, right, op, at(start)});
    return true;
  }

  int32_t end() const { return end_; }
  bool closed() const { return closed_; }

  void TextLine(const char* text, int32_t length, const CharClass* classes);
  void CallLine(const char* text, const CharClass* classes);

 private:
  void Brackets(const char* text, int32_t length, const CharClass* classes);
  void Segment(const char* text, int32_t begin, int32_t end);
  void Groups(const MappedText& segment, MappedText& flat);
  void Scan(const MappedText& flat);
  int32_t Variable(const MappedText& f, int32_t position);
  void MidLineCall(const MappedText& f, int32_t open);
  void NumberValue(const MappedText& f, int32_t valueAt, const std::string& name,
                   const std::string& value);

  LineReading& r_;
  int32_t end_ = 0;
  bool closed_ = false;
};

// The brackets the engine's check counts, and those past its reach.
void Reader::Brackets(const char* text, int32_t length, const CharClass* classes) {
  // Order matches the bracket kind index that InfoOf gives each byte, so that kPairs[k] names
  // balance[k].
  static const char* const kPairs[kCheckedBracketKinds] = {"( )", "[ ]", "{ }"};
  // The first pass looks only at the bytes the engine's check covers. If it finds a mismatch the
  // line is dropped and the function returns, so the whole-line pass reports only mismatches that
  // the engine never sees.
  for (const bool whole : {false, true}) {
    const int32_t end = whole ? length : std::min(length, kBracketCheckLimit);
    int32_t balance[kCheckedBracketKinds] = {0, 0, 0};
    // -1 means there has been no unmatched close of that kind yet.
    int32_t extraClose[kCheckedBracketKinds] = {-1, -1, -1};
    std::vector<int32_t> open[kCheckedBracketKinds];
    // Only net balance decides whether a kind is reported, so ")(" counts as balanced. The open
    // stacks and extraClose serve only to place the finding.
    for (int32_t i = 0; i < end; ++i) {
      const ByteInfo& b = InfoOf(text[i]);
      if ((b.roles & kCheckedBracket) == 0 || classes[i] != CharClass::SingleByte) continue;
      balance[b.bracketKind] += b.bracketStep;
      if (b.bracketStep > 0) {
        open[b.bracketKind].push_back(i);
      } else if (!open[b.bracketKind].empty()) {
        open[b.bracketKind].pop_back();
      } else if (extraClose[b.bracketKind] < 0) {
        extraClose[b.bracketKind] = i;
      }
    }
    std::string pairs;
    int32_t cause = -1;
    for (int k = 0; k < kCheckedBracketKinds; ++k) {
      if (balance[k] == 0) continue;
      pairs += (pairs.empty() ? "" : " and ") + std::string("\"") + kPairs[k] + "\"";
      // Too many opens points at the earliest one left unclosed; too many closes points at the
      // first close that had no open. For "(a]", "(" is at 0 and "]" at 2, so the finding goes at
      // 0.
      const int32_t at = balance[k] > 0 ? (open[k].empty() ? 0 : open[k].front()) : extraClose[k];
      // Across the unbalanced kinds, the earliest position wins.
      if (cause < 0 || (at >= 0 && at < cause)) cause = std::max(at, 0);
    }
    if (pairs.empty()) continue;
    if (!whole) {
      Find(cause, LintCheck::BracketMismatch,
           "the brackets " + pairs +
               " do not pair up, so the line is not told: the story prints \"illegal "
               "parenthesis...\" in its place; close or remove this one, or write the "
               "full-width form (\xef\xbc\x88\xef\xbc\x89 \xef\xbc\xbb\xef\xbc\xbd "
               "\xef\xbd\x9b\xef\xbd\x9d) for prose");
      return;
    }
    // The finding is moved to at least kBracketCheckLimit, the first byte the engine's check did
    // not cover.
    Find(std::max(cause, kBracketCheckLimit), LintCheck::UncheckedBrackets,
         "the brackets " + pairs + " do not pair up past byte " +
             std::to_string(kBracketCheckLimit) +
             ", where the engine's bracket check does not reach, so the line runs as it "
             "stands; close or remove this one");
  }
}

// A text line: its indent, brackets, alternatives, then each alternative.
void Reader::TextLine(const char* text, int32_t length, const CharClass* classes) {
  int32_t first = 0;
  while (first < length && IsBlank(text[first])) ++first;
  // Flagged only when there is an indent, something follows it, and the first byte after it is
  // single-byte.
  if (first > 0 && first < length && classes[first] == CharClass::SingleByte) {
    const std::string_view rest(text + first, length - first);
    if (rest[0] == '{') {
      Find(first, LintCheck::ProseSyntax,
           "a call indented by white space is a line of text: its braces hide it and nothing "
           "is called; remove the white space before \"{\"");
    } else if (rest.starts_with("@#") || rest.starts_with("@scene") ||
               rest.starts_with("@branch") || rest.starts_with("@label") ||
               rest.starts_with("@nolines") || rest.starts_with("@empty")) {
      Find(first, LintCheck::ProseSyntax,
           "a directive indented by white space is a line of text, printed as it stands; "
           "remove the white space before \"@\"");
    }
  }
  // Only the first lone CR is reported.
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == '\r' && classes[i] == CharClass::SingleByte) {
      Find(i, LintCheck::LoneCarriageReturn,
           "a carriage return that ends no line (the file mixes line ends): the story prints "
           "it inside the line; end lines with LF or CR LF only");
      break;
    }
  }
  Brackets(text, length, classes);
  // The finding above comes from the lint's own counting. This check decides, the way the run
  // does, whether any alternative is read at all.
  if (!BracketsBalance(text, length, classes)) return;  // the run drops the line
  // Top-level separators, as the alternatives' scan finds them (all four bracket kinds).
  std::vector<int32_t> separators;
  // All four kinds count here, not only the three that Brackets checks, so a "|" inside any
  // bracket pair is not a separator.
  int32_t balance[kBracketKinds] = {0, 0, 0, 0};
  for (int32_t i = 0; i < length; ++i) {
    if (classes[i] != CharClass::SingleByte) continue;
    const ByteInfo& b = InfoOf(text[i]);
    balance[b.bracketKind] += b.bracketStep;
    if (text[i] == '|' && balance[0] == 0 && balance[1] == 0 && balance[2] == 0 &&
        balance[3] == 0) {
      separators.push_back(i);
    }
  }
  // Only the first separator past the limit is reported. The message depends on whether any
  // separator came before it.
  const auto late = std::find_if(separators.begin(), separators.end(),
                                 [](int32_t s) { return s >= kSeparatorScanLimit; });
  if (late != separators.end()) {
    Find(*late, LintCheck::RawForm,
         late == separators.begin()
             ? "this \"|\" stands past byte " + std::to_string(kSeparatorScanLimit) +
                   ", where alternatives are read, so the line prints whole, \"|\" and all; "
                   "shorten the line or split it"
             : "this \"|\" stands past byte " + std::to_string(kSeparatorScanLimit) +
                   ", where alternatives are read: the alternative before it ends here, and "
                   "nothing after it is ever chosen; shorten the line or split it");
  }
  if (!separators.empty() && classes[0] == CharClass::SingleByte && text[0] == '-') {
    Find(separators.front(), LintCheck::ProseSyntax,
         "in a literal line \"|\" still separates alternatives, and only the first keeps its "
         "\"-\"; to print it write \"\xef\xbd\x9c\" (full-width)");
  }
  // Every separator splits, even those past kSeparatorScanLimit. Segments are half-open: "a|b"
  // gives [0,1) and [2,3).
  int32_t begin = 0;
  for (const int32_t s : separators) {
    Segment(text, begin, s);
    begin = s + 1;
  }
  Segment(text, begin, length);
}

// One alternative of the line, text[begin..end): its groups, then its forms.
void Reader::Segment(const char* text, int32_t begin, int32_t end) {
  MappedText segment;
  for (int32_t i = begin; i < end; ++i) segment.Add(text[i], i);
  // The terminator maps to end, the line offset of the separator or of the line's end.
  segment.Finish(end);
  MappedText flat;
  Groups(segment, flat);
  Scan(flat);
}

// The groups of one alternative, as the expansion finds them: parentheses outside
// square brackets. flat gets the alternative with every group's parentheses and
// "|" taken out, all of its alternatives side by side, when the expansion runs.
void Reader::Groups(const MappedText& s, MappedText& flat) {
  // Whether the expansion runs on this alternative at all. When it does not, the groups stay in
  // flat as written.
  const bool expanded = HasOpenGroup(s.text.c_str(), s.classes.data()) != 0;
  struct Open {
    int32_t at;
    bool hasBar;
    bool hidden;
  };
  std::vector<Open> open;
  // Parentheses count as groups only outside square brackets. Inside braces they are still groups,
  // but hidden, and no finding is raised for them.
  int32_t square = 0, braces = 0;
  bool deepReported = false;
  for (int32_t i = 0; i < s.size(); ++i) {
    const bool single = s.classes[i] == CharClass::SingleByte;
    const char c = s.text[i];
    bool punctuation = false;
    if (single) {
      if (c == '[') ++square;
      if (c == ']') --square;
      if (c == '{') ++braces;
      if (c == '}') --braces;
    }
    if (single && square == 0) {
      if (c == '(') {
        open.push_back(Open{i, false, braces > 0});
        punctuation = true;
        // Reported once, at the "(" that first makes the nesting exceed kGroupPassLimit.
        if (static_cast<int32_t>(open.size()) == kGroupPassLimit + 1 && expanded && !deepReported) {
          deepReported = true;
          Find(s.at[i], LintCheck::RawForm,
               "groups nest more than " + std::to_string(kGroupPassLimit) +
                   " deep: from this \"(\" on they print as written, parentheses and \"|\" "
                   "included; nest them less deeply");
        }
      } else if (c == '|' && !open.empty()) {
        // A "|" belongs to every group that is open, the enclosing ones too, so "((a)|b)" gives
        // its outer group a bar.
        for (Open& g : open) g.hasBar = true;
        punctuation = true;
      } else if (c == ')' && !open.empty()) {
        const Open g = open.back();
        open.pop_back();
        punctuation = true;
        if (!g.hidden && expanded && !g.hasBar) {
          Find(s.at[g.at], LintCheck::ProseSyntax,
               "parentheses without \"|\" inside are a group of one, and vanish: " +
                   Shown(s.text.c_str(), g.at, i + 1) + " prints " +
                   Shown(s.text.c_str(), g.at + 1, i) +
                   "; to print them write \"\xef\xbc\x88\" and \"\xef\xbc\x89\" (full-width)");
        } else if (!g.hidden && !expanded && g.hasBar) {
          Find(s.at[g.at], LintCheck::RawForm,
               "this group stands after \"/\" with no group before the \"/\", so it is never "
               "expanded: " +
                   Shown(s.text.c_str(), g.at, i + 1) +
                   " prints as written; put the group before the \"/\", or the \"/\" on a line "
                   "of its own");
        }
      }
    }
    // When the group expands, its "(", ")" and inner "|" are taken out, and all the options remain
    // side by side. So "(a|b)c" flattens to "abc", and each byte keeps its line offset.
    if (!(expanded && punctuation)) flat.Add(c, s.at[i]);
  }
  // The terminator takes the segment's own end offset, so at[size()] is still a valid line offset.
  flat.Finish(s.at[s.size()]);
}

// A "{" in mid-line whose braces hold what reads as a call: hidden text instead.
void Reader::MidLineCall(const MappedText& f, int32_t open) {
  // Counts nested braces from open, so "{a{b}c}" closes at the final "}". An unclosed "{" yields
  // no finding.
  int32_t depth = 0;
  int32_t close = open;
  for (; close < f.size(); ++close) {
    if (f.SingleIs(close, '{')) ++depth;
    if (f.SingleIs(close, '}') && --depth == 0) break;
  }
  if (close >= f.size()) return;
  std::string reference = f.text.substr(open + 1, close - open - 1);
  // A prefix of "&+" or "&-" is stripped as two bytes; one of "!#&*" is stripped as one. Only then
  // is the rest looked up.
  const size_t prefix = reference.starts_with("&+") || reference.starts_with("&-")           ? 2
                        : !reference.empty() && std::strchr("!#&*", reference[0]) != nullptr ? 1
                                                                                             : 0;
  reference.erase(0, prefix);
  if (reference.empty()) return;
  // Reported only when what remains reads as a scene number or matches a scene name, so ordinary
  // braced text is left alone.
  if (!IsSceneNumberReference(reference.c_str()) &&
      FindSceneByName(reference.c_str(), sceneNames) == 0) {
    return;
  }
  Find(f.at[open], LintCheck::ProseSyntax,
       "a call must be the whole line: here " + Shown(f.text.c_str(), open, close + 1) +
           " is hidden text, and nothing is called; put the call on a line of its own");
}

// A numeric assignment's value: a number, or alternatives that each begin with one.
void Reader::NumberValue(const MappedText& f, int32_t valueAt, const std::string& name,
                         const std::string& value) {
  const std::string example = "[" + name + "=3]";
  // Both checks look only at the first byte of the whole value, before it is split at "|".
  if (value.starts_with("(")) {
    Find(f.at[valueAt], LintCheck::NotANumber,
         "a value in parentheses is kept as text, and a number cannot hold it: " + Shown(name) +
             " keeps its number; drop the parentheses, as " + Shown(example));
    return;
  }
  if (value.starts_with("%")) {
    Find(f.at[valueAt], LintCheck::NotANumber,
         "a value cannot name another variable: " + Shown(name) +
             " keeps its number; write a number, as " + Shown(example));
    return;
  }
  // Checks each "|"-separated alternative in turn, after stripping its leading "(", and reports
  // only the first one that does not start with a number. "3|x" passes "3" and is reported at "x".
  size_t begin = 0;
  for (;;) {
    const size_t bar = value.find('|', begin);
    std::string alternative = value.substr(begin, bar == std::string::npos ? bar : bar - begin);
    alternative.erase(0, alternative.find_first_not_of('('));
    double number = 0;
    if (!ReadDecimal(alternative.c_str(), number)) {
      Find(f.at[valueAt], LintCheck::NotANumber,
           Shown(value) + " does not begin with a number, so " + Shown(name) +
               " keeps its number; write digits, as " + Shown(example));
      return;
    }
    // The last alternative has been checked.
    if (bar == std::string::npos) return;
    begin = bar + 1;
  }
}

// variable -> "[" name ("]" | "=" value "]" | ("+=" | "-=") number "]" | "++" | "--"),
// at f[position]; returns the position after the form.
int32_t Reader::Variable(const MappedText& f, int32_t position) {
  const char* text = f.text.c_str();
  const CharClass* classes = f.classes.data();
  int32_t p = position;
  double sign = 1;
  // Reads from the "[" at f[position]. It leaves p on the form's last byte or at the byte where
  // reading stopped, and sets sign negative for the "-" forms.
  const ::VariableForm form = ReadVariableForm(text, classes, p, nameArea, sign);
  const std::string name = nameArea;
  // The byte after "[", translated to its line offset.
  const int32_t nameAt = f.at[position + 1];
  const bool numeric = name.starts_with("%");
  // The position just after the byte at p; the alternative's end when p already stands on the
  // terminator.
  auto next = [&](int32_t at) { return text[at] == '\0' ? f.size() : at + 1; };
  switch (form) {
    case VariableForm::kPrint: {
      // A "%D" name drops both prefix bytes before it is recorded; any other numeric name drops
      // only "%".
      const bool fullWidth = numeric && name.size() > 1 && name[1] == 'D';
      r_.printed.push_back(VariableUse{name.substr(fullWidth ? 2
                                                   : numeric ? 1
                                                             : 0),
                                       numeric ? VariableKind::kNumber : VariableKind::kText,
                                       nameAt});
      return next(p);
    }
    case VariableForm::kAssign: {
      // Steps past "=" to the value, which ReadToken reads up to "]".
      ++p;
      const int32_t valueAt = p;
      ReadToken(text, classes, p, "]", valueArea);
      const std::string value = valueArea;
      if (numeric) {
        r_.set.push_back(VariableUse{name.substr(1), VariableKind::kNumber, nameAt});
        NumberValue(f, valueAt, name, value);
      } else if (!value.empty()) {
        r_.set.push_back(VariableUse{name, VariableKind::kText, nameAt});
      }
      return next(p);
    }
    case VariableForm::kAdd: {
      // Steps past "+=" or "-=" to the value.
      p += 2;
      const int32_t valueAt = p;
      ReadToken(text, classes, p, "]", valueArea);
      double number = 0;
      if (!numeric) {
        // A text variable is reported and never recorded as set. A number variable is recorded
        // even when its value fails the digit check.
        Find(f.at[position], LintCheck::NotANumber,
             "only a number can be added to, and " + Shown(name) + " without \"%\" names a text: " +
                 Shown(f.text.c_str(), position, std::min(p + 1, f.size())) +
                 " changes nothing; write [%" + name + (sign < 0 ? "-=" : "+=") + "...]");
      } else {
        r_.set.push_back(VariableUse{name.substr(1), VariableKind::kNumber, nameAt});
        if (!ReadDecimal(valueArea, number)) {
          Find(f.at[valueAt], LintCheck::NotANumber,
               Shown(valueArea) + " does not begin with a number, so nothing is added to " +
                   Shown(name) + "; write digits, as " + Shown("[" + name + "+=2]"));
        }
      }
      return next(p);
    }
    case VariableForm::kStep:
      if (!numeric) {
        Find(f.at[position], LintCheck::NotANumber,
             "only a number can be counted, and " + Shown(name) + " without \"%\" names a text: " +
                 Shown(f.text.c_str(), position, std::min(p + 3, f.size())) +
                 " changes nothing; write [%" + name + (sign < 0 ? "--]" : "++]"));
      } else {
        r_.set.push_back(VariableUse{name.substr(1), VariableKind::kNumber, nameAt});
      }
      // Steps over "++" or "--".
      p += 2;
      return next(p);
    case VariableForm::kNone:
      // The form ran to the alternative's end, and nothing more is scanned.
      if (text[p] == '\0') return f.size();
      Find(f.at[p], LintCheck::RawForm,
           "after a variable's name a \"" + std::string(1, text[p]) +
               "\" must begin \"+=\", \"++\", \"-=\" or \"--\": the rest of " +
               Shown(f.text.c_str(), position, f.size()) +
               " from here prints as text; to print it write \"" +
               (text[p] == '+' ? "\xef\xbc\x8b" : "\xef\xbc\x8d") + "\" (full-width)");
      // Scanning resumes just after the offending byte; the rest is treated as plain text.
      return p + 1;
  }
  return next(p);
}

// The forms of one alternative with its groups taken out, in the line scan's order.
void Reader::Scan(const MappedText& f) {
  const int32_t n = f.size();
  if (n == 0 || f.SingleIs(0, '-') || f.SingleIs(0, '#')) return;  // literal, paragraph
  int32_t depth = 0;
  bool conditionSeen = false;
  bool strayReported = false;
  int32_t p = 0;
  while (p < n) {
    // Bytes of double-byte characters are never read as marks.
    if (f.classes[p] != CharClass::SingleByte) {
      ++p;
      continue;
    }
    switch (f.text[p]) {
      case ';':
        // Only a ";" before the first condition of the alternative is reported.
        if (!conditionSeen) {
          Find(f.at[p], LintCheck::ProseSyntax,
               "\";\" with no condition before it on the line vanishes: it switches the line "
               "on after a condition and prints nothing; to print it write \"\xef\xbc\x9b\" "
               "(full-width)");
        }
        ++p;
        continue;
      case '{':
        // A "{" counts as mid-line only when it is at depth 0 and some non-blank byte comes before
        // it in this alternative.
        if (depth == 0 &&
            std::any_of(f.text.begin(), f.text.begin() + p, [](char c) { return !IsBlank(c); })) {
          MidLineCall(f, p);
        }
        ++depth;
        ++p;
        continue;
      case '}':
        // Depth stays negative once it goes below zero; only the first stray "}" is reported.
        if (--depth < 0 && !strayReported) {
          strayReported = true;
          Find(f.at[p], LintCheck::ProseSyntax,
               "this \"}\" closes no \"{\", so it hides the text after it up to the next \"{\"; "
               "to print it write \"\xef\xbd\x9d\" (full-width)");
        }
        ++p;
        continue;
      case '<': {
        conditionSeen = true;
        Condition(f.text.c_str(), f.classes.data(), p + 1, &f, true);
        // An unclosed condition consumes the rest of the alternative, so nothing after it is
        // scanned.
        if (!closed_) return;  // the rest of the line is the condition's
        p = end_;
        if (p >= n) return;
        // The byte after ">" is text or a variable form, whatever it is.
        if (depth == 0 && f.SingleIs(p, '[')) {
          p = Variable(f, p);
          continue;
        }
        // A final "-" is flagged only when it is the last byte of the alternative.
        if (f.classes[p] == CharClass::SingleByte &&
            (std::strchr("/;{}<", f.text[p]) != nullptr || (f.text[p] == '-' && p + 1 == n))) {
          Find(f.at[p], LintCheck::RawForm,
               "\"" + std::string(1, f.text[p]) +
                   "\" directly after a condition's \">\" is printed as text, not read as a "
                   "mark; put a character between them");
        }
        // The byte after ">" is always skipped as text, whatever it is.
        ++p;
        continue;
      }
      // Variable forms inside braces are hidden text and are not read.
      case '[':
        if (depth == 0) {
          p = Variable(f, p);
          continue;
        }
        ++p;
        continue;
      default:
        ++p;
        continue;
    }
  }
}

// A call command: each alternative's condition, and what stands after its "}".
void Reader::CallLine(const char* text, const CharClass* classes) {
  const auto length = static_cast<int32_t>(std::strlen(text));
  Brackets(text, length, classes);
  if (!BracketsBalance(text, length, classes)) return;  // the run drops the line
  int32_t p = 0;
  CallAlternative alternative{};
  for (;;) {
    // q only peeks at the alternative's optional "{" and ";" to find its "<". NextCallAlternative
    // advances p itself.
    int32_t q = p;
    if (text[q] == '{') ++q;
    if (classes[q] == CharClass::SingleByte && text[q] == ';') ++q;
    if (classes[q] == CharClass::SingleByte && text[q] == '<') {
      Condition(text, classes, q + 1, nullptr, false);
    }
    if (!NextCallAlternative(text, classes, p, alternative)) break;
  }
  // p is where NextCallAlternative stopped. Only a single-byte "}" there leads to the check of
  // what follows it.
  if (classes[p] != CharClass::SingleByte || text[p] != '}') return;
  const char* after = text + p + 1;
  // Trailing white space is allowed; anything else after the "}" is reported at the byte just past
  // it.
  if (std::all_of(after, after + std::strlen(after), IsBlank)) return;
  Find(p + 1, LintCheck::ProseSyntax,
       "text after a call's \"}\" is never printed: " + Shown(after) +
           "; put it on a line of its own");
}

}  // namespace

void ReadTextLine(const char* text, int32_t length, const CharClass* classes,
                  LineReading& reading) {
  // A fresh Reader per line. Its results go straight into the caller's reading.
  Reader(reading).TextLine(text, length, classes);
}

void ReadCallLine(const char* text, const CharClass* classes, LineReading& reading) {
  Reader(reading).CallLine(text, classes);
}

void ReadBranchCondition(const char* text, LineReading& reading) {
  // The extra slot holds the terminator's class, as Finish does for a MappedText.
  std::vector<CharClass> classes(std::strlen(text) + 1);
  ClassifyText(text, classes.data(), static_cast<int32_t>(classes.size()));
  // start is 0 here, so offsets count from the first byte after "<". A finding placed at the "<"
  // itself comes out as -1.
  Reader(reading).Condition(text, classes.data(), 0, nullptr, false);
}

// Follows Condition's reading. "%" names a number and "$" a use count. A plain operand names a
// text variable only on the left between two literals. Every other plain operand is a literal and
// gives false. The use's offset is always 0.
bool OperandVariable(const std::string& operand, bool bothPlain, bool left, VariableUse& use) {
  if (operand.starts_with("%")) {
    use = VariableUse{operand.substr(1), VariableKind::kNumber, 0};
    return true;
  }
  if (operand.starts_with("$")) {
    use = VariableUse{operand.substr(1), VariableKind::kUseCount, 0};
    return true;
  }
  if (bothPlain && left) {
    use = VariableUse{operand, VariableKind::kText, 0};
    return true;
  }
  return false;
}
