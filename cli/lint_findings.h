// The findings of vellmoras-cli --lint and --check: each at a line of the scenario
// source, and at the column of its cause where it has one, printed as
// "FILE:LINE: warning: MESSAGE [CHECK]" or "FILE:LINE:COL: warning: MESSAGE [CHECK]".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

// The checks, in the order in which findings at one line and column are printed.
enum class LintCheck {
  UnknownName,         // warning: a call names no scene
  ShadowedName,        // warning: a call by a name that an earlier scene also bears
  EndlessCall,         // warning: calls without a condition that never return
  Unreachable,         // note: nothing leads from scene 1 to the scene
  DuplicateName,       // note: two scenes bear a name that no call uses
  UnsetVariable,       // warning: a story printed a variable before anything set it
  RepeatedLine,        // warning: a story printed a long line twice
  RepeatedChoice,      // note: a branch point took the same branch twice in a story
  RunLimit,            // warning: a story ended at a limit
  EngineMessage,       // warning: a story holds an engine message
  NeverReached,        // note (--coverage): no story took a line or a branch
  RarelyTaken,         // note (--coverage): a branch taken in under 1% of its stories
  BracketMismatch,     // warning: the bracket check drops the line
  UncheckedBrackets,   // warning: brackets past the bracket check's reach do not pair
  ProseSyntax,         // warning: a character of prose that the engine reads as syntax
  BadCondition,        // warning: a condition that cannot mean what it says
  NeverHolds,          // warning: a condition that can never hold
  NotANumber,          // warning: a numeric form given text, or a text variable given a number
  RawForm,             // warning: a form the engine prints as it stands
  UntoldLine,          // warning: a line of scene 7
  NoEnd,               // warning: scene 6 leads to no end
  LastSceneTarget,     // warning: the last scene as a target: its visits are never stored
  UnassignedVariable,  // warning: a variable printed that nothing in the file sets
  VariableStoreFull,   // warning: a story created more variables than the store holds
  LoneCarriageReturn,  // warning: a carriage return that ends no line
  LintBudget,          // note: the stories stopped when the checks' work budget was spent
};

// Findings of one check kept at most; further ones are counted, not kept, so that
// the findings of any scenario stay small beside the scenario itself.
constexpr int32_t kMaxFindingsPerCheck = 200;

class LintFindings {
 public:
  // A finding read from the scenario itself, at line and column (1-based; 0: none).
  // The first message at a line, column and check is kept.
  void Add(int32_t line, int32_t column, LintCheck check, std::string message);
  void Add(int32_t line, LintCheck check, std::string message) {
    Add(line, 0, check, std::move(message));
  }
  // A finding of story number story (from 0); each story counts once per line and check.
  void AddFromStory(int32_t line, LintCheck check, int64_t story, std::string message);

  int32_t Warnings() const;
  int32_t Notes() const;
  // Every finding in line order, then a line per check whose findings were left out;
  // findings from stories say in how many of the stories they were seen.
  // With warningsOnly, the notes are left out.
  std::string FormatFindings(const std::string& file, int64_t stories,
                             bool warningsOnly = false) const;
  // FormatFindings, then "N warnings, M notes".
  std::string Format(const std::string& file, int64_t stories) const;

 private:
  struct Entry {
    std::string message;
    int64_t stories = 0;     // stories it was seen in; 0 for the scenario itself
    int64_t lastStory = -1;  // the story that counted last
  };
  using Key = std::tuple<int32_t, int32_t, LintCheck>;  // line, column, check
  Entry* Find(const Key& key, std::string& message);
  std::map<Key, Entry> entries_;
  std::map<LintCheck, int32_t> kept_;     // findings kept, per check
  std::map<LintCheck, int64_t> leftOut_;  // findings left out, per check
};

// True for the checks whose findings are warnings.
bool IsWarning(LintCheck check);
// The check's name, as findings show it: "unknown-name".
const char* CheckName(LintCheck check);
