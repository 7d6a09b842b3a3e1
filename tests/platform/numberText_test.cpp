// Number texts: printf's forms in the C locale, whatever LC_NUMERIC says.
#include "platform/numberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "common/dutchNumbers.h"

namespace {

TEST(NumberText, PrintfFormsWithAPointUnderADutchLocale) {
  TDutchNumbers dutch;
  struct Case {
    double value;
    int precision;
    const char* fixed;
    const char* scientific;
    const char* general;
  } cases[] = {
      {1.5, 2, "1.50", "1.50e+00", "1.5"},
      {-0.0, 1, "-0.0", "-0.0e+00", "-0"},
      {1234567.891, 3, "1234567.891", "1.235e+06", "1.23e+06"},
      {0.00001234, 3, "0.000", "1.234e-05", "1.23e-05"},
      {1e20, 0, "100000000000000000000", "1e+20", "1e+20"},
      {0.125, 2, "0.12", "1.25e-01", "0.12"},  // the exact binary half: to even
      {2.5, 0, "2", "2e+00", "2"},
      {INFINITY, 2, "inf", "inf", "inf"},
      {-NAN, 2, "-nan", "-nan", "-nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FixedText(c.value, c.precision), c.fixed) << c.value;
    EXPECT_EQ(platform::ScientificText(c.value, c.precision), c.scientific) << c.value;
    EXPECT_EQ(platform::GeneralText(c.value, c.precision), c.general) << c.value;
  }
  // The longest texts: every digit of the largest double, many decimals.
  const std::string largest = platform::FixedText(-DBL_MAX, 20);
  EXPECT_EQ(largest.size(), 1u + 309 + 1 + 20);
  EXPECT_EQ(largest.substr(0, 18), "-17976931348623157");
  EXPECT_EQ(platform::FixedText(1.0 / 3, 400).size(), 402u);
  EXPECT_EQ(platform::FixedText(1.5, -1), "1.500000");  // printf's default for a negative precision
}

}  // namespace
