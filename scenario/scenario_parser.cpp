/*
 * Turns .scn source text into a ScenarioSource, and that into a scene table that owns all its
 * storage. ParseScenario splits the text into lines and hands each to Parser::Line. Line drops
 * comments, dispatches directives through kDirectives and converts each text to code page 932.
 * Parser::Finish then runs the checks that need every scene. Errors gather in a local list that is
 * sorted by line and appended only at the end. LoadedSceneTable lays each scene out as a block of
 * records and copies every text into blocks it owns, so the table's pointers stay valid as long as
 * the object lives.
 */
#include "scenario/scenario_parser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/byte_class.h"
#include "text/cp932.h"
#include "text/quote.h"
#include "text/utf8.h"

namespace {

// Digits a number of the source may have; more names no scene of any table.
constexpr size_t kMaxNumberDigits = 9;

// The value of a digit string; kMaxNumberDigits digits or more give INT32_MAX.
int32_t NumberValue(std::string_view digits) {
  // Leading zeros are skipped, so "0007" is 7. All zeros makes find return npos, and min turns
  // that into size, giving 0.
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  // Nine significant digits at most always fit in int32_t, so the loop cannot overflow;
  // "1234567890" has ten and gives INT32_MAX.
  if (digits.size() - first > kMaxNumberDigits) return INT32_MAX;
  int32_t value = 0;
  // Callers pass only strings that IsDigits has accepted.
  for (size_t i = first; i < digits.size(); ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

// Splits "word rest" at the first space: rest is everything after that one space.
void SplitWord(std::string_view text, std::string_view& word, std::string_view& rest,
               bool& hasSpace) {
  // Only the first space splits: "23 <%x==1>" gives word "23" and rest "<%x==1>". "a  b" gives
  // rest " b".
  const size_t space = text.find(' ');
  hasSpace = space != std::string_view::npos;
  word = text.substr(0, space);
  // "word " has a space and an empty rest, so a trailing space counts as arguments, and @nolines
  // and @empty reject it.
  rest = hasSpace ? text.substr(space + 1) : std::string_view{};
}

// The code point of the well-formed UTF-8 sequence at text[i].
char32_t CodePointAt(std::string_view text, size_t i) {
  const size_t length = Utf8SequenceLength(text, i);
  if (length == 0) return 0xFFFD;
  const auto lead = static_cast<unsigned char>(text[i]);
  // The lead byte keeps its low 7 - length bits: for the three-byte lead 0xE3, 0x7F >> 3 is 0x0F,
  // leaving 3.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k)
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return c;
}

// Characters that show nothing, or nothing different from a space, in an editor.
bool IsInvisible(char32_t c) {
  return c == 0xFEFF || c == 0x00A0 || c == 0x00AD || (c >= 0x200B && c <= 0x200F) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x2060 || c == 0x3164;
}

// "the character U+00E9 "é"", or with the name of an invisible one.
std::string DescribeCharacter(std::string_view text, size_t i) {
  const char32_t c = CodePointAt(text, i);
  char number[16];
  // %04X pads to at least four digits; U+1F600 keeps all five.
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
  std::string described = std::string("the character ") + number;
  if (c == 0xFEFF) return described + " (a byte-order mark, invisible)";
  if (c == 0x00A0 || c == 0x202F)
    return described + " (a no-break space, which looks like a space)";
  if (IsInvisible(c)) return described + " (invisible)";
  // Only a visible character is quoted; an invisible one is named above instead.
  return described + " " + QuoteForMessage(text.substr(i, Utf8SequenceLength(text, i)));
}

// One per parse. It writes scenes straight into the caller's ScenarioSource and errors into the
// list it is given, and line_ is the source line that errors are reported at.
class Parser {
 public:
  Parser(ScenarioSource& scenario, std::vector<ScenarioError>& errors)
      : scenario_(scenario), errors_(errors) {}

  // line -> "" | "@#" comment | "@@" text | "@" directive | text
  void Line(int32_t number, std::string_view text) {
    line_ = number;
    // A line that is not UTF-8 or holds a NUL gives one error and is otherwise ignored.
    if (!CheckBytes(text)) return;
    if (text.empty() || text.starts_with("@#")) return;
    // substr(1) keeps the second "@" as text, so "@@x" adds "@x"; that text starts at column 2.
    if (text.starts_with("@@")) return AddLine(text.substr(1), 2);
    if (text.starts_with("@")) return Directive(text.substr(1));
    AddLine(text, 1);
  }

  // Checks that need the whole file; lastLine is where missing scenes are reported.
  void Finish(int32_t lastLine) {
    // Once full, the file was not read to its end, so counting scenes or checking targets would
    // report false gaps.
    if (full()) return;
    line_ = lastLine;
    CheckSystemScenes();
    for (size_t i = 0; i < scenario_.scenes.size(); ++i) {
      // @empty lines count as lines too, so they also conflict with @nolines.
      if (nolinesLine_[i] != 0 && !scenario_.scenes[i].lines.empty()) {
        Error(nolinesLine_[i], "@nolines in a scene that has lines; remove it or the lines");
      }
      for (const ScenarioBranch& b : scenario_.scenes[i].branches) CheckTarget(b);
    }
  }

  // errors_ holds up to kMaxReportedErrors messages plus the "too many errors" note. Full
  // therefore means more than the limit, for example 51 entries with the limit 50.
  bool full() const { return errors_.size() > kMaxReportedErrors; }

 private:
  using Handler = void (Parser::*)(std::string_view args, bool hasArgs);
  struct DirectiveEntry {
    std::string_view word;
    Handler handler;
  };
  static const DirectiveEntry kDirectives[5];

  void Error(int32_t line, std::string message) {
    if (full()) return;
    // The error that would be one past the limit is replaced by the note; from then on full() is
    // true and later errors are dropped.
    if (errors_.size() == kMaxReportedErrors) {
      message = "too many errors; the rest of the file was not checked";
    }
    errors_.push_back(ScenarioError{line, std::move(message)});
  }
  void Error(std::string message) { Error(line_, std::move(message)); }

  bool CheckBytes(std::string_view text) {
    const size_t bad = FindInvalidUtf8(text);
    if (bad != std::string_view::npos) {
      // Positions are 1-based: a bad first byte is byte 1.
      Error("bytes that are not UTF-8 at byte " + std::to_string(bad + 1) +
            "; save the file as UTF-8");
      return false;
    }
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
      Error("NUL character at byte " + std::to_string(nul + 1) + "; remove it");
      return false;
    }
    return true;
  }

  // Converts one text of the line, which starts at column (1-based; what comes
  // before it is ASCII) to code page 932; what names it is said in errors.
  bool ToCp932(std::string_view utf8, size_t column, const char* what, std::string& out) {
    ConversionError error;
    if (!Utf8ToCp932(utf8, out, &error)) {
      // error.offset counts bytes, but the column counts characters. After "éé" (four bytes)
      // starting at column 1, a failing third character is reported at column 3.
      Error(DescribeCharacter(utf8, error.offset) + " at column " +
            std::to_string(column + Utf8CharacterCount(utf8.substr(0, error.offset))) +
            " has no code page 932 form; " +
            (IsInvisible(CodePointAt(utf8, error.offset)) ? "delete it" : "replace it"));
      return false;
    }
    // The limit applies to the converted bytes, which differ from the UTF-8 length: a kana takes
    // three bytes in UTF-8 and two in code page 932.
    if (out.size() > kMaxScenarioTextBytes) {
      Error(std::string(what) + " of " + std::to_string(out.size()) +
            " bytes in code page 932; it must be shorter than " +
            std::to_string(kMaxScenarioTextBytes + 1) + " bytes");
      return false;
    }
    return true;
  }

  // A TAB at column (1-based) where a directive wants a single space.
  void TabError(size_t column, const std::string& after) {
    Error("a TAB after " + after + " at column " + std::to_string(column) +
          "; a directive's parts are separated by a single space");
  }

  // Texts and directives other than @scene belong to the last scene begun. Before any scene this
  // reports what was found, and each caller then drops it.
  ScenarioScene* Current(const char* what) {
    if (scenario_.scenes.empty()) {
      Error(std::string(what) + " before the first @scene; begin a scene first");
      return nullptr;
    }
    return &scenario_.scenes.back();
  }

  void AddLine(std::string_view utf8, size_t column) {
    ScenarioScene* scene = Current("scenario line");
    std::string text;
    // A text that fails conversion is dropped. lines and lineSources grow only together, so they
    // stay the same length.
    if (scene != nullptr && ToCp932(utf8, column, "scenario line", text)) {
      scene->lines.push_back(std::move(text));
      scene->lineSources.push_back(line_);
    }
  }

  void Directive(std::string_view text) {
    std::string_view word, args;
    bool hasArgs;
    SplitWord(text, word, args, hasArgs);
    // A TAB is reported as such only when the part before it is a directive word. For "@scene\t1",
    // tab is 5 and the column is 7, counting the "@". Any other word falls through to the
    // unknown-directive error.
    if (const size_t tab = word.find('\t'); tab != std::string_view::npos) {
      for (const DirectiveEntry& d : kDirectives) {
        if (d.word == word.substr(0, tab))
          return TabError(tab + 2, "\"@" + std::string(d.word) + "\"");
      }
    }
    for (const DirectiveEntry& d : kDirectives) {
      // Calls the handler on this parser through the member-function pointer.
      if (d.word == word) return (this->*d.handler)(args, hasArgs);
    }
    Error("unknown directive " + QuoteForMessage("@" + std::string(word)) +
          "; use @scene, @label, @nolines, @branch or @empty, or write @@ for a line "
          "that begins with @");
  }

  // @scene N NAME
  void Scene(std::string_view args, bool) {
    std::string_view number, name;
    bool hasName;
    SplitWord(args, number, name, hasName);
    // "@scene " fills columns 1 to 7, so the number starts at column 8. A TAB at its very start
    // (tab 0) is left to the sequence check below.
    if (const size_t tab = number.find('\t'); tab != std::string_view::npos && tab > 0) {
      return TabError(tab + 8, "the scene number");
    }
    // The number this scene actually gets, whatever is written.
    const int32_t expected = static_cast<int32_t>(scenario_.scenes.size()) + 1;
    // After a number out of sequence the next is expected to follow the number
    // written, so that one slip is reported once, not again at every later scene.
    const int64_t following = lastSceneNumber_ + 1;
    const bool inOrder = IsDigits(number) && NumberValue(number) == following;
    // A non-number advances as if it were right: after @scene 3, writing @scene x and then @scene
    // 5 reports only the x.
    lastSceneNumber_ = IsDigits(number) ? NumberValue(number) : following;
    if (!inOrder) {
      Error("scene number " + QuoteForMessage(number) + " out of sequence; expected " +
            std::to_string(following));
    }
    // Reported once, at the first scene past kMaxScenes.
    if (expected == kMaxScenes + 1) {
      Error("more than " + std::to_string(kMaxScenes) + " scenes");
    }
    // The scene is added even after an error, so later lines and branches still have a scene and
    // nolinesLine_ keeps one entry per scene.
    scenario_.scenes.emplace_back();
    nolinesLine_.push_back(0);
    ScenarioScene& scene = scenario_.scenes.back();
    scene.sourceLine = line_;
    if (name.empty()) {
      Error("scene " + std::to_string(expected) + " has no name; write @scene N NAME");
      return;
    }
    // "@scene " and the number, then one space: "@scene 12 x" puts the name at column 2 + 9 = 11.
    ToCp932(name, number.size() + 9, "scene name", scene.name);
  }

  // @label TEXT
  void Label(std::string_view args, bool) {
    ScenarioScene* scene = Current("@label");
    std::string text;
    // "@label " fills columns 1 to 7.
    if (scene != nullptr && ToCp932(args, 8, "label", text)) {
      scene->labels.push_back(std::move(text));
    }
  }

  // @nolines
  void NoLines(std::string_view, bool hasArgs) {
    if (hasArgs) return Error("@nolines takes no arguments");
    if (Current("@nolines") == nullptr) return;
    // The table then gets a null line list, not an empty one; Finish reports a scene that also has
    // lines.
    scenario_.scenes.back().nullLines = true;
    nolinesLine_.back() = line_;
  }

  // @empty
  void Empty(std::string_view, bool hasArgs) {
    if (hasArgs) return Error("@empty takes no arguments");
    if (ScenarioScene* scene = Current("@empty")) {
      // An empty string, so the line list holds an empty text.
      scene->lines.emplace_back();
      scene->lineSources.push_back(line_);
    }
  }

  // @branch TARGET [<CONDITION]
  void Branch(std::string_view args, bool) {
    ScenarioScene* scene = Current("@branch");
    if (scene == nullptr) return;
    std::string_view target, rest;
    bool hasCondition;
    SplitWord(args, target, rest, hasCondition);
    if (const size_t tab = target.find('\t'); tab != std::string_view::npos && tab > 0) {
      // "@branch " fills columns 1 to 8, so the target starts at column 9.
      return TabError(tab + 9, "the branch target");
    }
    if (!IsDigits(target)) {
      return Error("branch target " + QuoteForMessage(target) +
                   " is not a number; write a scene number, or 0 for none");
    }
    if (hasCondition && !rest.starts_with("<")) {
      return Error("a branch condition must begin with \"<\", as in @branch 23 <%x==1>");
    }
    // An over-long target becomes INT32_MAX, which CheckTarget then reports.
    ScenarioBranch branch{NumberValue(target), hasCondition, {}, line_};
    if (hasCondition &&
        !ToCp932(rest.substr(1), target.size() + 11, "condition", branch.condition)) {
      return;
    }
    AddBranch(*scene, std::move(branch));
  }

  void AddBranch(ScenarioScene& scene, ScenarioBranch branch) {
    // A first unconditional @branch 0 is allowed because it only fills the header.
    if (!scene.branches.empty() && branch.target == 0 && !branch.hasCondition) {
      return Error(
          "a further @branch 0 without condition would be an all-zero record and "
          "end the block; give it a condition or remove it");
    }
    scene.branches.push_back(std::move(branch));
    // Compared with limit + 1, so the error comes once, at the first branch too many.
    if (scene.branches.size() == static_cast<size_t>(kMaxBlockRecords) + 1) {
      Error("block of more than " + std::to_string(kMaxBlockRecords) +
            " records; a scene may have at most " + std::to_string(kMaxBlockRecords) + " branches");
    }
  }

  void CheckTarget(const ScenarioBranch& b) {
    const auto count = static_cast<int32_t>(scenario_.scenes.size());
    // 0 means no target. Targets are checked only at the end because a branch may name a later
    // scene.
    if (b.target >= 0 && b.target <= count) return;
    Error(b.sourceLine, "branch target " + std::to_string(b.target) +
                            " names no scene; the file has scenes 1 to " + std::to_string(count));
  }

  void CheckSystemScenes() {
    std::string missing;
    for (int32_t n : {kStartScene, kFinishedScene, kEndScene}) {
      // Scene n exists exactly when the count reaches n, since scene n is at index n - 1.
      if (static_cast<int32_t>(scenario_.scenes.size()) >= n) continue;
      missing += (missing.empty() ? "" : ", ") + std::to_string(n);
    }
    if (!missing.empty()) {
      Error("scene " + missing + " missing; every scenario needs scenes 1, 6 and 7");
    }
  }

  ScenarioSource& scenario_;
  std::vector<ScenarioError>& errors_;
  std::vector<int32_t> nolinesLine_;  // per scene: line of its @nolines, or 0
  int64_t lastSceneNumber_ = 0;       // the number written at the last @scene
  int32_t line_ = 0;
};

// Looked up by exact word; Directive also matches the part before a TAB against these words.
const Parser::DirectiveEntry Parser::kDirectives[5] = {
    {"scene", &Parser::Scene},   {"label", &Parser::Label}, {"nolines", &Parser::NoLines},
    {"branch", &Parser::Branch}, {"empty", &Parser::Empty},
};

}  // namespace

bool ParseScenario(std::string_view utf8, ScenarioSource& scenario,
                   std::vector<ScenarioError>& errors) {
  // Reset first, so the result never mixes with what the caller held before.
  scenario = ScenarioSource{};
  // Success means this file added no error; errors already in the list do not fail it.
  const size_t errorsBefore = errors.size();
  std::vector<ScenarioError> found;
  Parser parser(scenario, found);
  utf8 = WithoutByteOrderMark(utf8);
  int32_t number = 0;
  // Stops reading once the error list is full.
  while (!utf8.empty() && !parser.full()) {
    // A last line without LF runs to the end of the text.
    const size_t end = std::min(utf8.find('\n'), utf8.size());
    std::string_view line = utf8.substr(0, end);
    // CR LF ends a line, and so does a CR at the very end of the file.
    if (line.ends_with('\r')) line.remove_suffix(1);
    parser.Line(++number, line);
    // min keeps remove_prefix in range when the last line had no LF.
    utf8.remove_prefix(std::min(end + 1, utf8.size()));
  }
  parser.Finish(std::max(number, 1));
  // Finish reports errors at earlier lines after later ones; the stable sort restores line order
  // while keeping same-line errors in the order found.
  std::stable_sort(found.begin(), found.end(),
                   [](const ScenarioError& a, const ScenarioError& b) { return a.line < b.line; });
  errors.insert(errors.end(), found.begin(), found.end());
  return errors.size() == errorsBefore;
}

std::string FormatScenarioError(std::string_view file, const ScenarioError& error) {
  std::string text(file);
  if (error.line > 0) text += ":" + std::to_string(error.line);
  return text + ": " + error.message;
}

bool LoadScenarioFile(const std::string& path, ScenarioSource& scenario,
                      std::vector<ScenarioError>& errors) {
  std::string content;
  std::string reason;
  if (!ReadScenarioFile(path, content, reason)) {
    errors.push_back(ScenarioError{0, reason});
    return false;
  }
  return ParseScenario(content, scenario, errors);
}

// Read in chunks, so that a file past the limit is never read whole, and a pipe
// works as a file does.
bool ReadScenarioFile(const std::string& path, std::string& content, std::string& reason) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  char chunk[1 << 16];
  size_t got;
  // The size is checked before each read, so reading stops at most one chunk past the limit, and
  // the excess is reported below.
  while (content.size() <= kMaxScenarioFileBytes &&
         (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    content.append(chunk, got);
  }
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int error = errno;
  std::fclose(file);
  if (failed) {
    reason = std::strerror(error);
  } else if (content.size() > kMaxScenarioFileBytes) {
    // >> 20 gives whole MiB.
    reason = "larger than " + std::to_string(kMaxScenarioFileBytes >> 20) +
             " MiB; a scenario file is at most that size";
  }
  // Success is decided by reason staying empty, so callers pass an empty one, as LoadScenarioFile
  // does.
  return reason.empty();
}

// At least two: header and terminator. With 3 branches, 3 + 1 = 4: the header carries the first,
// two records carry the rest, then the terminator.
size_t BlockSize(const ScenarioScene& s) { return std::max<size_t>(s.branches.size(), 1) + 1; }

const ScenarioBranch* BlockBranch(const ScenarioScene& s, size_t k) {
  return k < s.branches.size() ? &s.branches[k] : nullptr;
}

LoadedSceneTable::LoadedSceneTable(const ScenarioSource& scenario) {
  size_t recordCount = 0;
  for (const ScenarioScene& s : scenario.scenes) recordCount += BlockSize(s);
  records_.reserve(recordCount);  // headers_ points into it: no reallocation after this
  for (const ScenarioScene& s : scenario.scenes) {
    headers_.push_back(
        &records_.emplace_back(SceneRecord{s.labels.empty() ? nullptr : List(s.labels),
                                           s.nullLines ? nullptr : List(s.lines), nullptr, 0, 0}));
    for (size_t k = 0; k < BlockSize(s); ++k) {
      // Record 0 is the header just added. For k = BlockSize - 1, BlockBranch gives null, so that
      // new record stays all zero and ends the block.
      SceneRecord& record = k == 0 ? *headers_.back() : records_.emplace_back(SceneRecord{});
      if (const ScenarioBranch* b = BlockBranch(s, k)) {
        record.condition = b->hasCondition ? ListOfOne(b->condition) : nullptr;
        record.target = b->target;
      }
    }
    names_.push_back(Keep(s.name));
    // lineSources_ is a deque, so adding vectors never moves earlier ones, and the data() pointers
    // kept in sources_ stay valid.
    const std::vector<int32_t>& lines = lineSources_.emplace_back(s.lineSources);
    std::vector<int32_t>& branches = lineSources_.emplace_back();
    for (const ScenarioBranch& b : s.branches) branches.push_back(b.sourceLine);
    sources_.push_back(SceneSource{s.sourceLine, lines.empty() ? nullptr : lines.data(),
                                   branches.empty() ? nullptr : branches.data()});
  }
  // Null terminators for the header and name lists.
  headers_.push_back(nullptr);
  names_.push_back(nullptr);
  // The table points into this object's own members.
  table_ = SceneTable{headers_.data(), names_.data(), sources_.data()};
}

const char* const* LoadedSceneTable::List(const std::vector<std::string>& texts) {
  // lists_ is a deque too, so the returned data() of earlier lists never moves.
  std::vector<const char*>& list = lists_.emplace_back();
  list.reserve(texts.size() + 1);
  for (const std::string& t : texts) list.push_back(Keep(t));
  list.push_back(nullptr);
  return list.data();
}

const char* LoadedSceneTable::Keep(std::string_view text) {
  constexpr size_t kBlockBytes = size_t{256} << 10;
  // A new block starts when the text and its NUL do not fit, and the rest of the old block goes
  // unused. A text longer than 256 KiB gets a block of exactly its size.
  if (textRoom_ < text.size() + 1) {
    const size_t bytes = std::max(kBlockBytes, text.size() + 1);
    textBlocks_.push_back(std::unique_ptr<char[]>(new char[bytes]));
    nextText_ = textBlocks_.back().get();
    textRoom_ = bytes;
  }
  char* const kept = nextText_;
  std::memcpy(kept, text.data(), text.size());
  kept[text.size()] = '\0';
  nextText_ += text.size() + 1;
  textRoom_ -= text.size() + 1;
  return kept;
}

// A condition is stored as a one-entry null-terminated list.
const char* const* LoadedSceneTable::ListOfOne(const std::string& text) {
  return List(std::vector<std::string>{text});
}
