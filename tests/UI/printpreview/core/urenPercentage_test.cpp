// The hours quotes' correction percentage: what may be typed (the bounds
// themselves accepted, a tenth past them refused, no number refused with
// the number check's message), remembered values clamped, corrected times.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UI/printpreview/core/urenPercentageU.h"

namespace {

TEST(UrenPercentage, WhatMayBeTyped) {
  struct Case {
    const char* tekst;
    const char* melding;  // "" accepted
    float waarde;
  } cases[] = {
      {"150", "", 150},      {"150,1", "Het percentage mag maximaal 150 zijn", 0},
      {"50", "", 50},        {"49,9", "Het percentage moet miniaal 50 zijn", 0},
      {"112,5", "", 112.5f}, {"-100", "Het percentage moet miniaal 50 zijn", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tekst);
    float waarde = -1;
    EXPECT_EQ(CheckUrenPercentage(c.tekst, waarde), c.melding);
    EXPECT_FLOAT_EQ(waarde, *c.melding == 0 ? c.waarde : -1);
  }
  // Not a number: the number check's own message, nothing taken.
  float waarde = -1;
  const std::string melding = CheckUrenPercentage("12a", waarde);
  EXPECT_EQ(melding, CheckMoneyText("12a"));
  EXPECT_FALSE(melding.empty());
  EXPECT_FLOAT_EQ(waarde, -1);
}

TEST(UrenPercentage, RememberedValuesAreClampedAndTimesCorrected) {
  EXPECT_FLOAT_EQ(ClampUrenPercentage(20), 50);
  EXPECT_FLOAT_EQ(ClampUrenPercentage(400), 150);
  EXPECT_FLOAT_EQ(ClampUrenPercentage(120), 120);
  EXPECT_FLOAT_EQ(ClampUrenPercentage(std::numeric_limits<float>::quiet_NaN()), 100);
  EXPECT_EQ(UrenPercentageText(112.5f), "112,5");
  // 120 % of 50 minutes is an hour; of three such operations three hours.
  EXPECT_EQ(RoundedCorrectedTime(50, 120), "1:00");
  EXPECT_EQ(RoundedCorrectedTime(150, 120), "3:00");
  // Rounded to whole minutes before the hours and minutes are split.
  EXPECT_EQ(RoundedCorrectedTime(10.4, 100), "0:10");
}

}  // namespace
