#include "cli/scenario_hint.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDirectives[] = {"@scene", "@label", "@nolines", "@branch", "@empty"};

// The line begins with the word, which ends there or at a space or a line end.
bool BeginsWithWord(std::string_view line, std::string_view word) {
  if (!line.starts_with(word)) return false;
  const std::string_view rest = line.substr(word.size());
  return rest.empty() || rest[0] == ' ' || rest[0] == '\r' || rest[0] == '\n';
}

}  // namespace

bool LooksLikeScenario(std::string_view path, std::string_view firstLine) {
  if (path.ends_with(".scn")) return true;
  if (firstLine.starts_with(kByteOrderMark)) firstLine.remove_prefix(kByteOrderMark.size());
  if (firstLine.starts_with("@#")) return true;
  for (std::string_view word : kDirectives) {
    if (BeginsWithWord(firstLine, word)) return true;
  }
  return false;
}
