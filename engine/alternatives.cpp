#include "engine/alternatives.h"

#include <cstring>

#include "engine/random.h"
#include "engine/run_observer.h"
#include "engine/work_budget.h"
#include "text/byte_class.h"

namespace {

constexpr int32_t kTextSize = kLineCapacity;
// Scans of the whole text, charged to the run's work: a pass of ExpandGroups
// classifies, looks for a group, copies and expands; a pick classifies, counts and
// copies.
constexpr int64_t kScansPerPass = 4;
constexpr int64_t kScansPerPick = 3;

// PickAlternative classifies into its own array: ExpandGroupsOnce calls it while
// the classes of ExpandGroups are still in use.
CharClass pickClasses[kTextSize];
CharClass expandClasses[kTextSize];
char expandScratch[kTextSize];
char groupContents[kTextSize];
char groupChoice[kTextSize];

// One balance counter per bracket kind; a "|" separates only while all are zero.
struct BracketBalance {
  int32_t count[kBracketKinds] = {0, 0, 0, 0};

  void Update(char byte) {
    const ByteInfo& b = InfoOf(byte);
    count[b.bracketKind] += b.bracketStep;
  }
  bool AtTopLevel() const {
    return count[0] == 0 && count[1] == 0 && count[2] == 0 && count[3] == 0;
  }
};

bool IsSingle(const CharClass* classes, int32_t i) { return classes[i] == CharClass::SingleByte; }

// The work of one look through a text of length bytes, its terminator included.
int64_t LookWork(size_t length) { return static_cast<int64_t>(length) + 1; }

// True when the text, up to its terminator or kTextSize bytes, holds byte anywhere.
// Without the byte at all, no single-byte syntax character of that value exists.
// Every operation here begins with this look, so it charges the text's bytes to the
// run's work.
bool HoldsByte(const char* text, char byte) {
  const size_t length = strnlen(text, kTextSize);
  ChargeWork(LookWork(length));
  return std::memchr(text, byte, length) != nullptr;
}

// Copies text into result (kTextSize bytes), always terminated.
void CopyText(const char* text, char* result) {
  const size_t n = strnlen(text, kTextSize - 1);
  std::memmove(result, text, n);
  result[n] = '\0';
}

// Writes alternative number `pick` of text into result.
void CopyAlternative(const char* text, int32_t pick, char* result) {
  BracketBalance balance;
  int32_t segment = 0;
  int32_t n = 0;
  for (int32_t i = 0; i < kTextSize && text[i] != '\0'; ++i) {
    if (IsSingle(pickClasses, i)) {
      balance.Update(text[i]);
      if (text[i] == '|' && balance.AtTopLevel()) {
        if (++segment > pick) break;
        continue;
      }
    }
    if (segment == pick && n < kTextSize - 1) result[n++] = text[i];
  }
  result[n] = '\0';
}

// Reads the group whose "(" stands before source[i]; q is the square-bracket
// counter of the whole pass. Returns the index after the group's ")" (or the end).
int32_t ReadGroup(const char* source, const CharClass* classes, int32_t i, int32_t& q) {
  int32_t depth = 1;
  int32_t n = 0;
  for (; i < kTextSize && source[i] != '\0'; ++i) {
    const bool single = IsSingle(classes, i);
    if (single && source[i] == '[') ++q;
    if (single && source[i] == ']') --q;
    if (single && q == 0) {
      if (source[i] == ')' && depth == 1) {
        ++i;
        break;
      }
      if (source[i] == '(') ++depth;
      if (source[i] == ')') --depth;
    }
    if (n < kTextSize - 1) groupContents[n++] = source[i];
  }
  groupContents[n] = '\0';
  return i;
}

}  // namespace

int CountSeparators(const char* text, const CharClass* classes, char separator) {
  BracketBalance balance;
  int count = 0;
  for (int32_t i = 0; i < kSeparatorScanLimit && text[i] != '\0'; ++i) {
    if (!IsSingle(classes, i)) continue;
    balance.Update(text[i]);
    if (text[i] == separator && balance.AtTopLevel()) ++count;
  }
  return count;
}

namespace {

// PickAlternative, telling an observer whether the text is a group's contents.
void Pick(const char* text, char* result, bool group) {
  if (!HoldsByte(text, '|')) {  // no separator: nothing to count, nothing drawn
    CopyText(text, result);
    return;
  }
  ChargeWork(kScansPerPick * static_cast<int64_t>(strnlen(text, kTextSize)));
  ClassifyText(text, pickClasses, kTextSize);
  const int32_t k = CountSeparators(text, pickClasses, '|');
  if (k == 0) {
    CopyText(text, result);
    return;
  }
  const int32_t pick = DrawRandom() * (k + 1) / (kRandomMax + 1);
  CopyAlternative(text, pick, result);
  if (runObserver != nullptr) runObserver->AlternativeTaken(pick, k + 1, result, group);
}

}  // namespace

int PickAlternative(const char* text, char* result) {
  Pick(text, result, false);
  return 0;
}

int HasOpenGroup(const char* text, const CharClass* classes) {
  bool slash = false;
  bool square = false;
  for (int32_t i = 0; i < kTextSize && text[i] != '\0'; ++i) {
    if (!IsSingle(classes, i)) continue;
    if (text[i] == '/') slash = true;
    if (text[i] == '[') square = true;
    if (text[i] == ']') square = false;
    if (text[i] == '(' && !slash && !square) return 1;
  }
  return 0;
}

// The output never outgrows the source: a group's alternative is shorter than the
// group with its parentheses.
void ExpandGroupsOnce(const char* source, const CharClass* classes, char* result) {
  int32_t q = 0;
  int32_t n = 0;
  int32_t i = 0;
  while (i < kTextSize && source[i] != '\0') {
    const bool single = IsSingle(classes, i);
    if (single && source[i] == '[') ++q;
    if (single && source[i] == ']') --q;
    if (single && source[i] == '(' && q == 0) {
      i = ReadGroup(source, classes, i + 1, q);
      Pick(groupContents, groupChoice, true);
      for (int32_t c = 0; groupChoice[c] != '\0' && n < kTextSize - 1; ++c) {
        result[n++] = groupChoice[c];
      }
      continue;
    }
    if (n < kTextSize - 1) result[n++] = source[i];
    ++i;
  }
  result[n] = '\0';
}

void ChargePlainTextReduction(int32_t length) {
  ChargeWork(2 * LookWork(static_cast<size_t>(length)));  // the looks for "|" and for "("
}

int ExpandGroups(char* text) {
  if (!HoldsByte(text, '(')) return 0;  // no pass would find a group to open
  for (int32_t pass = 0; pass < kGroupPassLimit; ++pass) {
    ChargeWork(kScansPerPass * static_cast<int64_t>(strnlen(text, kTextSize)));
    ClassifyText(text, expandClasses, kTextSize);
    if (!HasOpenGroup(text, expandClasses)) break;
    CopyText(text, expandScratch);
    ExpandGroupsOnce(expandScratch, expandClasses, text);
  }
  return 0;
}
