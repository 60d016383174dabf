#include "cli/lint_findings.h"

namespace {

struct CheckInfo {
  const char* name;
  bool warning;
};

// By LintCheck.
constexpr CheckInfo kChecks[] = {
    {"unknown-name", true},   {"shadowed-name", true},    {"endless-call", true},
    {"unreachable", false},   {"duplicate-name", false},  {"unset-variable", true},
    {"repeated-line", true},  {"repeated-choice", false}, {"run-limit", true},
    {"engine-message", true}, {"never-reached", false},   {"rarely-taken", false},
};

const CheckInfo& Info(LintCheck check) { return kChecks[static_cast<int>(check)]; }

}  // namespace

bool IsWarning(LintCheck check) { return Info(check).warning; }

void LintFindings::Add(int32_t line, LintCheck check, std::string message) {
  entries_.try_emplace({line, check}, Entry{std::move(message)});
}

void LintFindings::AddFromStory(int32_t line, LintCheck check, int64_t story, std::string message) {
  Entry& e = entries_.try_emplace({line, check}, Entry{std::move(message)}).first->second;
  if (e.lastStory == story) return;
  e.lastStory = story;
  ++e.stories;
}

int32_t LintFindings::Warnings() const {
  int32_t n = 0;
  for (const auto& [key, entry] : entries_) n += IsWarning(key.second) ? 1 : 0;
  return n;
}

int32_t LintFindings::Notes() const { return static_cast<int32_t>(entries_.size()) - Warnings(); }

std::string LintFindings::Format(const std::string& file, int64_t stories) const {
  std::string text;
  for (const auto& [key, entry] : entries_) {
    const CheckInfo& info = Info(key.second);
    text += file + ":" + std::to_string(key.first) + (info.warning ? ": warning: " : ": note: ") +
            entry.message;
    if (entry.stories > 0) {
      text += " (in " + std::to_string(entry.stories) + " of " + std::to_string(stories) +
              (stories == 1 ? " story)" : " stories)");
    }
    text += std::string(" [") + info.name + "]\n";
  }
  return text + std::to_string(Warnings()) + " warnings, " + std::to_string(Notes()) + " notes\n";
}
