// The known name nearest to a misspelt one, for "did you mean ..." in findings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KnownName {
  std::string name;  // code page 932, as the scenario writes it
  int32_t line = 0;  // a source line that bears or sets it
};

// The candidate nearest to name by edits (a byte inserted, removed or replaced),
// when it is near enough to be a slip: at most a third of the name's bytes, and at
// least one. Null when none is, when name itself is a candidate, or when name is
// longer than a name an author would misspell (64 bytes). The first of equally
// near candidates wins.
const KnownName* NearestName(std::string_view name, const std::vector<KnownName>& candidates);
// " did you mean "keeper" (line 43)?" for the nearest candidate, or "".
std::string DidYouMean(std::string_view name, const std::vector<KnownName>& candidates);
