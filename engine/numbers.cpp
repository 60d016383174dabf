#include "engine/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/work_budget.h"
#include "text/byte_class.h"

namespace {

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

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int32_t kLargestExactPower = 22;
// Significant digits that always make an exact whole double (below 2^53).
constexpr int32_t kExactDigits = 15;

// The value of the decimal form text[begin, end) when one exact operation gives it:
// at most kExactDigits significant digits m and a decimal exponent e within
// kLargestExactPower either way. m and 10^|e| are then exact doubles, so m * 10^e
// (or m / 10^-e) rounded once is the correctly rounded value of the form, the same
// as any correct conversion gives. Returns false for every other form.
bool ReadExactDecimal(const char* text, int32_t begin, int32_t end, double& magnitude) {
  long long digits = 0;
  int32_t significant = 0;
  int32_t exponent = 0;
  bool fraction = false;
  int32_t i = begin;
  for (; i < end && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      fraction = true;
      continue;
    }
    if (fraction) --exponent;
    if (significant == 0 && text[i] == '0') continue;  // a leading zero
    if (++significant > kExactDigits) return false;
    digits = digits * 10 + (text[i] - '0');
  }
  if (i < end) {  // the exponent's own digits
    const bool negative = text[++i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    int32_t written = 0;
    for (; i < end; ++i) {
      if (written > kLargestExactPower * 4) return false;
      written = written * 10 + (text[i] - '0');
    }
    exponent += negative ? -written : written;
  }
  if (digits == 0) {
    magnitude = 0.0;
    return true;
  }
  if (exponent < -kLargestExactPower || exponent > kLargestExactPower) return false;
  const auto m = static_cast<double>(digits);
  magnitude = exponent >= 0 ? m * kExactPowersOfTen[exponent] : m / kExactPowersOfTen[-exponent];
  return true;
}

// The decimal form text[begin, end), already found, by the C library in the "C"
// locale: neither the user's decimal comma nor anything else of a locale. Overflow
// gives HUGE_VAL and underflow 0 or a subnormal, each the correctly rounded value.
// strtod_l reads exactly the form: it begins with a digit or a "." and a digit, and
// the one longer reading strtod could make of it, a hexadecimal "0x", has no
// significant digit and is read by ReadExactDecimal before this.
double ReadAnyDecimal(const char* text, int32_t begin) {
  // The "C" locale is a static object of the C library (glibc's and musl's): its
  // creation allocates nothing and cannot fail.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (cLocale == static_cast<locale_t>(0)) return 0.0;
  return strtod_l(text + begin, nullptr, cLocale);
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
// Work charged per character of a number formatted by snprintf: each costs about
// as much as scanning this many bytes.
constexpr int64_t kWholeCharacterWork = 4;

}  // namespace

// Only the decimal form is read, so neither hexadecimal forms nor "inf" and "nan"
// can be taken, and a decimal comma of the user's locale never changes a scenario's
// numbers. Most numbers of a scenario take one exact operation; the rest the C
// library's conversion in the "C" locale. Both give the correctly rounded value.
bool ReadDecimal(const char* text, double& value) {
  int32_t i = 0;
  while (IsSpace(text[i])) ++i;
  const bool negative = text[i] == '-';
  if (text[i] == '+' || text[i] == '-') ++i;
  const int32_t end = DecimalEnd(text, i);
  if (end == 0) return false;
  double magnitude = 0.0;
  if (!ReadExactDecimal(text, i, end, magnitude)) magnitude = ReadAnyDecimal(text, i);
  value = negative ? -magnitude : magnitude;
  return true;
}

// Any other value is printed by snprintf's "%.0f" itself ("inf" and "nan" included),
// which no locale changes: it writes neither a decimal point nor digit groups. Such
// a number has up to 310 characters and costs far more per character than a scan:
// its work is charged.
int32_t FormatWhole(double value, char* out, int32_t size) {
  const int32_t small = FormatSmallWhole(value, out, size);
  if (small >= 0) return small;
  char whole[kWholeTextSize];
  const int written = std::snprintf(whole, sizeof whole, "%.0f", value);
  const int32_t length = written > 0 && written < kWholeTextSize ? written : 0;
  ChargeWork(static_cast<int64_t>(length) * kWholeCharacterWork);
  const int32_t n = length < size ? length : size - 1;
  std::memcpy(out, whole, static_cast<size_t>(n));
  out[n] = '\0';
  return n;
}
