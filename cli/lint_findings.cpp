/*
 * Keeps findings in an ordered map keyed by line, column and check, so printing walks them in line
 * order. Each check keeps at most kMaxFindingsPerCheck entries and only counts the rest. Static
 * findings and story findings share Find; a story finding also counts the distinct stories it
 * appeared in.
 */
#include "cli/lint_findings.h"

#include <utility>

namespace {

struct CheckInfo {
  const char* name;
  bool warning;
};

// By LintCheck.
constexpr CheckInfo kChecks[] = {
    {"unknown-name", true},
    {"shadowed-name", true},
    {"endless-call", true},
    {"unreachable", false},
    {"duplicate-name", false},
    {"unset-variable", true},
    {"repeated-line", true},
    {"repeated-choice", false},
    {"run-limit", true},
    {"engine-message", true},
    {"never-reached", false},
    {"rarely-taken", false},
    {"bracket-mismatch", true},
    {"unchecked-brackets", true},
    {"prose-syntax", true},
    {"bad-condition", true},
    {"never-holds", true},
    {"not-a-number", true},
    {"raw-form", true},
    {"untold-line", true},
    {"no-end", true},
    {"last-scene-target", true},
    {"unassigned-variable", true},
    {"variable-store-full", true},
    {"lone-carriage-return", true},
    {"lint-budget", false},
};
static_assert(std::size(kChecks) == static_cast<size_t>(LintCheck::LintBudget) + 1);

const CheckInfo& Info(LintCheck check) { return kChecks[static_cast<int>(check)]; }

}  // namespace

bool IsWarning(LintCheck check) { return Info(check).warning; }

const char* CheckName(LintCheck check) { return Info(check).name; }

// The entry of key, made when there is room for one more of its check; null when
// the check's findings are already many.
LintFindings::Entry* LintFindings::Find(const Key& key, std::string& message) {
  // A repeated key keeps its first message, and the message passed in is then left unmoved.
  const auto found = entries_.find(key);
  if (found != entries_.end()) return &found->second;
  const LintCheck check = std::get<2>(key);
  int32_t& kept = kept_[check];
  // With 200 entries already kept for a check, each further new key is only counted in leftOut_,
  // while repeats of kept keys still find their entry.
  if (kept >= kMaxFindingsPerCheck) {
    ++leftOut_[check];
    return nullptr;
  }
  ++kept;
  return &entries_.emplace(key, Entry{std::move(message)}).first->second;
}

void LintFindings::Add(int32_t line, int32_t column, LintCheck check, std::string message) {
  Find({line, column, check}, message);
}

void LintFindings::AddFromStory(int32_t line, LintCheck check, int64_t story, std::string message) {
  Entry* e = Find({line, 0, check}, message);
  // Consecutive findings from one story at the same line and check count that story once: the
  // second sees lastStory equal to story and returns.
  if (e == nullptr || e->lastStory == story) return;
  e->lastStory = story;
  ++e->stories;
}

int32_t LintFindings::Warnings() const {
  int32_t n = 0;
  // Only kept entries are counted, so findings left out past the cap add nothing to the totals.
  for (const auto& [key, entry] : entries_) n += IsWarning(std::get<2>(key)) ? 1 : 0;
  return n;
}

int32_t LintFindings::Notes() const { return static_cast<int32_t>(entries_.size()) - Warnings(); }

std::string LintFindings::FormatFindings(const std::string& file, int64_t stories,
                                         bool warningsOnly) const {
  std::string text;
  for (const auto& [key, entry] : entries_) {
    const auto& [line, column, check] = key;
    if (warningsOnly && !IsWarning(check)) continue;
    text += file + ":" + std::to_string(line);
    // Column 0 means the finding has no column, so the ":COL" part is left out.
    if (column > 0) text += ":" + std::to_string(column);
    text += (IsWarning(check) ? ": warning: " : ": note: ") + entry.message;
    // Only story findings have stories above 0; one seen in 3 of 50 stories gets " (in 3 of 50
    // stories)".
    if (entry.stories > 0) {
      text += " (in " + std::to_string(entry.stories) + " of " + std::to_string(stories) +
              (stories == 1 ? " story)" : " stories)");
    }
    text += std::string(" [") + CheckName(check) + "]\n";
  }
  for (const auto& [check, count] : leftOut_) {
    if (warningsOnly && !IsWarning(check)) continue;
    text += file + ": " + (IsWarning(check) ? "warning" : "note") + ": " + std::to_string(count) +
            " further findings left out after the first " + std::to_string(kMaxFindingsPerCheck) +
            " [" + CheckName(check) + "]\n";
  }
  return text;
}

std::string LintFindings::Format(const std::string& file, int64_t stories) const {
  return FormatFindings(file, stories) + std::to_string(Warnings()) + " warnings, " +
         std::to_string(Notes()) + " notes\n";
}
