/*
 * Finds a likely intended name by bounded byte edit distance. NearestName lowers the bound to the
 * best distance found so far. Distance gives up on a pair once every entry of its current row
 * exceeds that bound.
 */
#include "cli/nearest_name.h"

#include <algorithm>

#include "cli/scene_graph.h"

namespace {

constexpr size_t kLongestSlip = 64;

// Edits between a and b, or limit + 1 once it is certain to exceed limit.
size_t Distance(std::string_view a, std::string_view b, size_t limit) {
  // The length difference alone is a lower bound on the edits: "ab" against "abcdef" needs at
  // least 4.
  const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    size_t best = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    // The row minimum never falls in later rows, so exceeding limit here is final.
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

}  // namespace

const KnownName* NearestName(std::string_view name, const std::vector<KnownName>& candidates) {
  if (name.size() > kLongestSlip) return nullptr;
  const size_t limit = std::max<size_t>(1, name.size() / 3);
  const KnownName* nearest = nullptr;
  size_t best = limit + 1;
  for (const KnownName& c : candidates) {
    if (c.name.size() > kLongestSlip) continue;
    const size_t d = Distance(name, c.name, std::min(limit, best));
    // An exact match means the name is known, so no suggestion is made.
    if (d == 0) return nullptr;
    // Rejects a candidate that differs in every byte. For "a" against "b", the limit is 1 and the
    // distance is 1, which is not below length 1.
    if (d < best && d < std::max(name.size(), c.name.size())) {
      best = d;
      nearest = &c;
    }
  }
  return nearest;
}

std::string DidYouMean(std::string_view name, const std::vector<KnownName>& candidates) {
  const KnownName* nearest = NearestName(name, candidates);
  if (nearest == nullptr) return "";
  return "; did you mean " + QuotedText(nearest->name) + " (line " + std::to_string(nearest->line) +
         ")?";
}
