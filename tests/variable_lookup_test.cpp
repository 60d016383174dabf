// A variable look-up finds the first slot of that name and charges the work of
// comparing the slots in order, whatever index finds it: names that share a
// bucket, a first byte or a length, names cut at the compare limit, the empty name,
// and a store that a new run has emptied.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/variables.h"
#include "engine/work_budget.h"
#include "tests/engine_fixture.h"

namespace {

class VariableLookUp : public EngineTest {
 protected:
  // The look-up as the slots in order give it: the slot, and the work charged.
  static std::pair<int, int64_t> InOrder(const std::string& name) {
    const VariableStore& s = variableStore;
    const auto length = static_cast<int32_t>(strnlen(name.c_str(), kCompareLimit));
    int32_t examined = s.count;
    int32_t compared = 0;
    int found = -1;
    for (int32_t i = 0; i < s.count && found < 0; ++i) {
      if (s.firstByte[i] != name[0]) continue;
      ++compared;
      if (s.nameLength[i] == length && length < kCompareLimit &&
          std::memcmp(s.name[i], name.c_str(), static_cast<size_t>(length)) == 0) {
        found = i;
        examined = i + 1;
      }
    }
    return {found, 4 * int64_t{examined} + (16 + int64_t{length}) * compared};
  }

  static void ExpectLikeInOrder(const std::string& name) {
    SCOPED_TRACE(name.substr(0, 20) + " (" + std::to_string(name.size()) + " bytes)");
    const auto [slot, work] = InOrder(name);
    ResetWork();
    EXPECT_EQ(FindVariable(name.c_str()), slot);
    EXPECT_EQ(WorkDone(), work);
  }
};

TEST_F(VariableLookUp, FindsTheFirstSlotAndChargesTheSlotsInOrder) {
  const std::string huge(kCompareLimit + 10, 'h');
  std::vector<std::string> names = {"a",  "ab", "ba",   "abc", "acb", "",   "a b",
                                    "aa", "a_", "a__a", "b",   "bab", huge, huge.substr(0, 5)};
  for (int i = 0; i < 40; ++i) names.push_back("n" + std::to_string(i * 7));  // shared buckets
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "after a new run");
    ResetVariableStore();
    for (const std::string& name : names) {
      ExpectLikeInOrder(name);  // missing, then created
      if (FindVariable(name.c_str()) < 0) CreateVariable(name.c_str());
    }
    CreateVariable(huge.c_str());  // cut at the limit: never found, still counted
    for (const std::string& name : names) ExpectLikeInOrder(name);
    for (const char* name : {"zz", "n", "a\x82\xA0", "h", "hhhhh "}) ExpectLikeInOrder(name);
    ExpectLikeInOrder(huge.substr(0, kCompareLimit - 1));
  }
  EXPECT_EQ(FindVariable("ab"), 1);
  EXPECT_EQ(FindVariable(""), 5);
}

}  // namespace
