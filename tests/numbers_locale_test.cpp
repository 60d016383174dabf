// Numbers read and print the same bytes whatever the process's locale, and read as
// the C++ library's own decimal conversion reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/numbers.h"

namespace {

// Decimal forms of every shape: digits before and after a point, leading and
// trailing zeros, exponents of every size, up to 40 digits.
std::vector<std::string> DecimalForms() {
  // Hand-picked forms sit at the edges of conversion: 9007199254740993 is 2^53 + 1, 4.9e-324 and
  // 2e-324 lie at and below the smallest subnormal, and 1.7976931348623159e308 lies just past the
  // largest finite double.
  std::vector<std::string> forms = {"0",
                                    "0.0",
                                    "1",
                                    "5.",
                                    ".5",
                                    "0.1",
                                    "0.3",
                                    "1e22",
                                    "1e23",
                                    "9007199254740993",
                                    "123456789012345",
                                    "1234567890123456",
                                    "4.9e-324",
                                    "2e-324",
                                    "1e-320",
                                    "2.2250738585072011e-308",
                                    "1.7976931348623157e308",
                                    "1.7976931348623159e308",
                                    "0.000000000000000000000000000001",
                                    "1e-22",
                                    "3e-23"};
  // A fixed seed gives the same 20000 generated forms on every run, so a failing form comes back.
  std::mt19937 random(932);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int k = 0; k < 20000; ++k) {
    std::string form;
    // whole takes 0 to 19 digits; fraction is 0 one time in four, else 0 to 19 digits.
    const int whole = pick(20), fraction = pick(4) == 0 ? 0 : pick(20);
    for (int d = 0; d < whole; ++d)
      form += static_cast<char>('0' + (d == 0 && pick(3) == 0 ? 0 : pick(10)));
    // With no whole digits a point and at least one fraction digit are always written, so whole 0
    // and fraction 0 still gives a form such as ".7", never an empty one or a bare point.
    if (fraction > 0 || whole == 0) {
      form += '.';
      for (int d = 0; d < fraction || (whole == 0 && d == 0); ++d)
        form += static_cast<char>('0' + pick(10));
    }
    if (pick(2) == 0)
      form += "e" + std::string(pick(3) == 0 ? "-" : "") + std::to_string(pick(400));
    forms.push_back(form);
  }
  return forms;
}

// The process runs under a locale with a decimal comma while the test runs.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  // On any failure below, the function returns with active_ still false, and SetUp then skips each
  // test instead of failing it.
  static void SetUpTestSuite() {
    char dir[] = "/tmp/vellmoras-locale-XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + dir_ + "/de_DE.UTF-8 > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    // LOCPATH makes setlocale look for the compiled locale in the temporary directory.
    setenv("LOCPATH", dir_.c_str(), 1);
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  // Restoring the C locale keeps the decimal comma out of later suites in the same process; the
  // directory is removed only if mkdtemp made it.
  static void TearDownTestSuite() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }
  void SetUp() override {
    if (!active_) GTEST_SKIP() << "localedef could not make de_DE.UTF-8 (Debian's locales)";
  }

  static inline std::string dir_;
  static inline bool active_ = false;
};

}  // namespace

TEST(ReadDecimal, ReadsEveryFormAsFromChars) {
  for (const std::string& form : DecimalForms()) {
    double expected = 0;
    const std::from_chars_result r =
        std::from_chars(form.data(), form.data() + form.size(), expected);
    if (r.ec == std::errc::result_out_of_range)
      expected = form.find("e-") != std::string::npos ? 0.0 : HUGE_VAL;
    double value = -1;
    ASSERT_TRUE(ReadDecimal(form.c_str(), value)) << form;
    // memcmp compares bit patterns, so a result one unit off in the last place, or a zero of the
    // wrong sign, fails.
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << form << " " << value;
    ASSERT_TRUE(ReadDecimal(("-" + form).c_str(), value)) << form;
    // == treats -0.0 and 0.0 as equal, so the negated read checks magnitude and sign only for
    // non-zero results.
    ASSERT_EQ(value, -expected) << form;
  }
}

TEST_F(DecimalCommaLocale, NumbersReadAndPrintAsInTheCLocale) {
  char printed[8];
  // snprintf follows LC_NUMERIC, so the comma shows that setlocale took effect before the reads
  // below.
  std::snprintf(printed, sizeof printed, "%.1f", 0.5);
  ASSERT_STREQ(printed, "0,5");  // the locale is in force
  double value = 0;
  ASSERT_TRUE(ReadDecimal("0.5", value));
  EXPECT_EQ(value, 0.5);
  // The comma ends the number even under this locale, so only the 2 is read.
  ASSERT_TRUE(ReadDecimal("2,5", value));
  EXPECT_EQ(value, 2);
  ASSERT_TRUE(ReadDecimal("1234567.890123456789e-3", value));
  // The expected value is parsed by the compiler, so a long mantissa with a negative exponent must
  // round the same way.
  EXPECT_EQ(value, 1234.567890123456789);
  char out[400];
  // 1234567.5 is a tie; printf's "%.0f" rounds it to the even 1234568.
  FormatWhole(1234567.5, out, sizeof out);
  EXPECT_STREQ(out, "1234568");
  FormatWhole(1e300, out, sizeof out);
  // 1e300 prints as 301 digits, which fits in out; any point or separator from the locale would
  // show here.
  EXPECT_EQ(std::string(out).find_first_not_of("0123456789"), std::string::npos);
  FormatWhole(-2.5e16, out, sizeof out);
  EXPECT_STREQ(out, "-25000000000000000");
}
