#include "engine/statistics_records.h"

#include <cstring>
#include <limits>

#include "text/byte_class.h"

namespace {

// Characters one number of a record may take, sign included ("%12ld").
constexpr int kNumberWidth = 12;

// A byte read by getc (EOF is none of these).
bool IsSpaceRead(int c) { return c != EOF && IsSpace(static_cast<char>(c)); }
bool IsDigitRead(int c) { return c != EOF && IsDigit(static_cast<char>(c)); }

// Reads one number as "%12ld" does: white space skipped, then an optional sign and
// digits, at most kNumberWidth characters; the byte that ends it stays unread.
// Returns 1 with value set, 0 when no number begins here, -1 when the number lies
// outside the signed 32-bit range.
int ReadNumber(std::FILE* file, int32_t& value) {
  int c = std::getc(file);
  while (IsSpaceRead(c)) c = std::getc(file);
  int taken = 0;
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++taken;
    c = std::getc(file);
  }
  int64_t magnitude = 0;
  int digits = 0;
  while (taken < kNumberWidth && IsDigitRead(c)) {
    magnitude = magnitude * 10 + (c - '0');  // 12 digits fit in 64 bits
    ++digits;
    ++taken;
    c = std::getc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  if (digits == 0) return 0;
  const int64_t number = negative ? -magnitude : magnitude;
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    return -1;
  }
  value = static_cast<int32_t>(number);
  return 1;
}

// One record, "%12ld%12ld": the count of numbers converted (0 to 2), or -1 when a
// number does not fit, which makes the record unreadable.
int ReadRecord(std::FILE* file, int32_t& visits, int32_t& saveCount) {
  const int first = ReadNumber(file, visits);
  if (first <= 0) return first;
  const int second = ReadNumber(file, saveCount);
  if (second < 0) return -1;
  return 1 + second;
}

bool ReadRecords(std::FILE* file, int32_t count, StoredCounters& counters) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t visits = 0;
    int32_t saveCount = 0;
    const int read = ReadRecord(file, visits, saveCount);
    if (read <= 0) return false;  // too short, or a number out of range
    counters.visits[i] = visits;
    if (read == 2) counters.saveCount[i] = saveCount;
  }
  int32_t visits = 0;
  int32_t saveCount = 0;
  return ReadRecord(file, visits, saveCount) == 0;  // anything numeric: too long
}

}  // namespace

bool ReadStatisticsRecords(std::FILE* file, int32_t count, StoredCounters& counters) {
  std::memset(&counters, 0, sizeof counters);
  if (count > kMaxScenes) return false;
  if (ReadRecords(file, count, counters)) return true;
  std::memset(&counters, 0, sizeof counters);
  return false;
}

bool WriteStatisticsRecords(std::FILE* file, int32_t count, const StoredCounters& counters) {
  for (int32_t i = 0; i < count && i < kMaxScenes; ++i) {
    if (std::fprintf(file, "%12ld%12ld\n", static_cast<long>(counters.visits[i]),
                     static_cast<long>(counters.saveCount[i])) < 0) {
      return false;
    }
  }
  return true;
}
