// The findings of vellmoras-cli --lint: each at a line of the scenario source,
// kept once per line and check, and printed as "FILE:LINE: warning: MESSAGE [CHECK]".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// The checks, in the order in which findings at one line are printed.
enum class LintCheck {
  UnknownName,     // warning: a call names no scene
  ShadowedName,    // warning: a call by a name that an earlier scene also bears
  EndlessCall,     // warning: a scene calls itself without a condition
  Unreachable,     // note: nothing leads from scene 1 to the scene
  DuplicateName,   // note: two scenes bear a name that no call uses
  UnsetVariable,   // warning: a story printed a variable before anything set it
  RepeatedLine,    // warning: a story printed a long line twice
  RepeatedChoice,  // note: a branch point took the same branch twice in a story
  RunLimit,        // warning: a story ended at a limit
  EngineMessage,   // warning: a story holds an engine message
  NeverReached,    // note (--coverage): no story took a line or a branch
  RarelyTaken,     // note (--coverage): a branch taken in under 1% of its stories
};

class LintFindings {
 public:
  // A finding read from the scenario itself. The first message at a line and
  // check is kept.
  void Add(int32_t line, LintCheck check, std::string message);
  // A finding of story number story (from 0); each story counts once per line and check.
  void AddFromStory(int32_t line, LintCheck check, int64_t story, std::string message);

  int32_t Warnings() const;
  int32_t Notes() const;
  // Every finding in line order, then "N warnings, M notes"; findings from stories
  // say in how many of the stories they were seen.
  std::string Format(const std::string& file, int64_t stories) const;

 private:
  struct Entry {
    std::string message;
    int64_t stories = 0;     // stories it was seen in; 0 for the scenario itself
    int64_t lastStory = -1;  // the story that counted last
  };
  std::map<std::pair<int32_t, LintCheck>, Entry> entries_;
};

// True for the checks whose findings are warnings.
bool IsWarning(LintCheck check);
