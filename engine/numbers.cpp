#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/work_budget.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int32_t SkipDigits(const char* text, int32_t i) {
  while (IsDigit(text[i])) ++i;
  return i;
}

// The decimal form that starts at text[i] (after any sign): where it ends, 0 when it
// has no digit. The exponent belongs to it only when it has digits of its own.
int32_t DecimalEnd(const char* text, int32_t i) {
  const int32_t start = i;
  i = SkipDigits(text, i);
  bool hasDigits = i > start;
  if (text[i] == '.') {
    const int32_t fractionEnd = SkipDigits(text, i + 1);
    hasDigits = hasDigits || fractionEnd > i + 1;
    i = fractionEnd;
  }
  if (!hasDigits) return 0;
  if (text[i] == 'e' || text[i] == 'E') {
    int32_t e = i + 1;
    if (text[e] == '+' || text[e] == '-') ++e;
    if (IsDigit(text[e])) i = SkipDigits(text, e);
  }
  return i;
}

// A decimal form too large or too small for a double: overflow when its first
// significant digit stands left of the point after the exponent, else underflow.
double OutOfRange(const char* text, int32_t begin, int32_t end) {
  long long magnitude = 0;  // position of the first significant digit
  int32_t i = begin;
  while (text[i] == '0') ++i;
  if (IsDigit(text[i])) {
    magnitude = SkipDigits(text, i) - i;
  } else if (text[i] == '.') {
    for (++i; text[i] == '0'; ++i) --magnitude;
  }
  int32_t e = begin;
  while (e < end && text[e] != 'e' && text[e] != 'E') ++e;
  if (e < end) {
    int32_t k = e + 1;
    const bool negative = text[k] == '-';
    if (text[k] == '+' || text[k] == '-') ++k;
    long long exponent = 0;
    for (; k < end; ++k) {
      if (exponent < 100000) exponent = exponent * 10 + (text[k] - '0');
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude > 0 ? HUGE_VAL : 0.0;
}

// Below this every whole double is an exact integer of at most 15 digits.
constexpr double kSmallWholeLimit = 1e15;
// Room for a sign, 15 digits and the terminator.
constexpr int32_t kSmallWholeSize = 17;

// "%.0f" of a whole number below kSmallWholeLimit in magnitude, "-0" included:
// its sign and decimal digits, exactly as printf writes them. Returns the length,
// or -1 (nothing written) for any other value or an out of fewer than
// kSmallWholeSize bytes.
int32_t FormatSmallWhole(double value, char* out, int32_t size) {
  const double magnitude = std::fabs(value);
  if (size < kSmallWholeSize || !(magnitude < kSmallWholeLimit)) return -1;
  auto whole = static_cast<long long>(magnitude);
  if (static_cast<double>(whole) != magnitude) return -1;
  char digits[kSmallWholeSize];
  int32_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  int32_t n = 0;
  if (std::signbit(value)) out[n++] = '-';
  while (count > 0) out[n++] = digits[--count];
  out[n] = '\0';
  return n;
}

// "%.0f" of any double: a sign and 309 digits at most, with room to spare.
constexpr int32_t kWholeTextSize = 330;
// Work charged per character of a number formatted by to_chars: each costs about
// as much as scanning this many bytes.
constexpr int64_t kWholeCharacterWork = 4;

}  // namespace

// The conversion is the locale-independent from_chars over the decimal form alone,
// so neither hexadecimal forms nor "inf" and "nan" can be taken, and a decimal comma
// of the user's locale never changes a scenario's numbers.
bool ReadDecimal(const char* text, double& value) {
  int32_t i = 0;
  while (IsSpace(text[i])) ++i;
  const bool negative = text[i] == '-';
  if (text[i] == '+' || text[i] == '-') ++i;
  const int32_t end = DecimalEnd(text, i);
  if (end == 0) return false;
  double magnitude = 0.0;
  const std::from_chars_result r = std::from_chars(text + i, text + end, magnitude);
  if (r.ec == std::errc::result_out_of_range) magnitude = OutOfRange(text, i, end);
  value = negative ? -magnitude : magnitude;
  return true;
}

// Any other value is converted by to_chars, whose fixed form with precision 0 is
// printf's "%.0f" byte for byte ("inf" and "nan" included). Such a number has up to
// 310 characters and costs far more per character than a scan: its work is charged.
int32_t FormatWhole(double value, char* out, int32_t size) {
  const int32_t small = FormatSmallWhole(value, out, size);
  if (small >= 0) return small;
  char whole[kWholeTextSize];
  const std::to_chars_result r =
      std::to_chars(whole, whole + sizeof whole, value, std::chars_format::fixed, 0);
  const int32_t length = r.ec == std::errc() ? static_cast<int32_t>(r.ptr - whole) : 0;
  ChargeWork(static_cast<int64_t>(length) * kWholeCharacterWork);
  const int32_t n = length < size ? length : size - 1;
  std::memcpy(out, whole, static_cast<size_t>(n));
  out[n] = '\0';
  return n;
}
