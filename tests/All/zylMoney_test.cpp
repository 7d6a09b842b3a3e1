// Money text forms and parsing, comparison, VAT, rounding and the small number
// helpers.
#include "All/zylMoney.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "All/Intlist.h"
#include "All/floatList.h"
#include "All/zylBase.h"
#include "All/zylFormat.h"

namespace {

// Every test starts from the default separators and leaves them so.
class Money : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = FormatSettings(); }
  // Runs after a failed check too, so a test may change the separators without putting them back
  // itself.
  void TearDown() override { FormatSettings() = saved_; }
  TZylFormatSettings saved_;
};

// The actual text comes first here and the expected one second.
struct TextCase {
  std::string actual;
  std::string expected;
};

TEST_F(Money, TextForms) {
  // A TMoney counts ten-thousandths, so 12345000 is 1234,50. The rounding differs by function:
  // MoneyToStr first takes amounts close to zero as 0,00 and rounds halves away from zero,
  // MoneyToStrDec rounds halves to even, so 1250 gives 0,12 and 1350 gives 0,14. Its first
  // argument drops trailing zeros. MoneyToStrThousands writes a negative amount without the
  // thousands separators.
  const TextCase cases[] = {
      {MoneyToStr(-100), "0,00"},  // -0.01 equals 0 within the tolerance
      {MoneyToStr(150), "0,00"},   // 0.015 as well
      {MoneyToStr(250), "0,03"},   // halves away from zero on display
      {MoneyToStr(-250), "-0,03"},
      {MoneyToStr(12345000), "1234,50"},
      {MoneyToStrThousands(12345678000), "1.234.567,80"},
      {MoneyToStrThousands(-12345678000), "-1234567,80"},
      {MoneyToStrThousands(100), "0,00"},
      {MoneyToStrOrEmpty(0), ""},
      {MoneyToStrOrEmpty(1), "0,00"},
      {MoneyToCurrencyText(125000), "€ 12,50"},
      {MoneyToText(0, true, 12345000), "1.235"},
      {FormatMoneyPadded(10, 2, true, 12345000), "  1.234,50"},
      // Padding is worked out with the thousands separators still in place.
      {FormatMoneyPadded(10, 2, false, 12345000), "  1234,50"},
      {FormatMoneyPadded(12, 2, false, 12345678000), "1234567,80"},
      {FormatMoneyPadded(10, 2, true, -12345000), "  -1234,50"},
      {FormatMoneyPadded(5, 1, false, 210000), " 21,0"},
      {FormatMoneyPadded(6, 2, false, -40), "  0,00"},  // no "-0,00"
      {FormatMoneyPadded(0, 6, false, 12345), "1,234500"},
      {FormatMoneyPadded(4, 2, false, std::numeric_limits<int64_t>::min()), "-922337203685477,58"},
      // Halves to even on the exact stored value.
      {MoneyToStrDec(false, 2, 2000000100), "200000,01"},
      {MoneyToStrDec(true, 2, 500), "0,05"},
      {MoneyToStrDec(true, 0, 5000), "0"},
      {MoneyToStrDec(true, 0, 15000), "2"},
      {MoneyToStrDec(false, 2, 1250), "0,12"},
      {MoneyToStrDec(false, 2, 1350), "0,14"},
      {MoneyToStrDec(true, 2, 125000), "12,5"},
      {MoneyToStrDec(true, 2, 120000), "12"},
      {MoneyToStrDec(false, 2, -125000), "-12,50"},
      {MoneyToStrDec(true, 2, -30), "0"},
      {MoneyToStrDec(false, 5, 12345), "1,23450"},
      {MoneyToStr2(-5), "0,00"},
      // The one text of a number with a range of decimals.
      {NumberText(TMoney{50000}, 1, 2), "5,0"},
      {NumberText(TMoney{12345}, 1, 2), "1,23"},
      {NumberText(TMoney{12000}, 0, 4), "1,2"},
      {NumberText(TMoney{10000}, 2, 4), "1,00"},
      {NumberText(TMoney{12345}, 2, 4), "1,2345"},
      {NumberText(TMoney{-7500}, 1, 2), "-0,75"},
      {NumberText(TMoney{123456}, 2, 2), "12,35"},
      {NumberText(TMoney{-49}, 2, 2), "0,00"},
      {NumberText(TMoney{7}, 4, 4), "0,0007"},
      {NumberText(TMoney{25000}, 0, 0), "2"},
      {NumberText(TMoney{30000}, 0, 6), "3"},
      {NumberText(1.23456, 1, 5), "1,23456"},
      {NumberText(2.5, 1, 5), "2,5"},
      {NumberText(3.0, 1, 5), "3,0"},
      {NumberText(-0.00001, 0, 2), "0"},
      {PercentageText(false, 210000), "21%"},
      {PercentageText(true, 210000), "21,0%"},
      {PercentageText(false, 175500), "17,6%"},
      {BTWText(210000), "BTW (21 %)"},
      {BTWText(175000), "BTW (17,5 %)"},
      {BTWText(0), "BTW (verlegd)"},
  };
  // The padding rows, traced: 12345000 at width 10 is first "1.234,50", eight characters, and gets
  // two blanks; taking the point out afterwards leaves nine characters, one short of the width.
  // NumberText keeps at least the first number of decimals and at most the second: 12345 is 1,23
  // for 1 to 2 and 1,2345 for 2 to 4.
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, c.actual);
}

TEST_F(Money, SeparatorsFollowTheSettings) {
  SetDecimalSeparatorChar('.');
  FormatSettings().ThousandSeparator = ',';
  EXPECT_EQ('.', FormatSettings().DecimalSeparator);
  EXPECT_EQ("1,234,567.80", MoneyToStrThousands(12345678000));
  EXPECT_EQ("17.5", MoneyToStrDec(true, 2, 175000));
  EXPECT_EQ(125000, StrToMoney("12.5"));
  // Only the decimal separator is accepted inside an amount. The comma is refused here even though
  // it is now the thousands separator.
  EXPECT_EQ("12,5 bevat niet alleen getallen", CheckMoneyText("12,5"));
}

TEST_F(Money, EmptyIfZeroText) {
  const std::pair<std::string, std::string> cases[] = {
      {"0,00", ""}, {"0.0", ""}, {"", ""}, {"0,01", "0,01"}, {"10", "10"}, {" 0", " 0"}};
  // The text is copied out of the table because EmptyIfZeroText changes its argument in place.
  // Both point and comma count as a zero's separator, but a leading blank makes " 0" a text that
  // stays.
  for (auto [text, expected] : cases) {
    EmptyIfZeroText(text);
    EXPECT_EQ(expected, text);
  }
}

TEST_F(Money, StrToMoneyAcceptsAmounts) {
  // Decimals past the fourth are rounded, halves to even: 0,00015 is 1.5 units and gives 2,
  // 0,00025 is 2.5 units and gives 2 as well, 0,00005 gives 0. A long row of decimals is no error,
  // while the whole part is bound to the range of an int, of which 2147483647 is the upper end.
  const std::pair<const char*, TMoney> cases[] = {
      {"-12,5", -125000},
      {",5", 5000},
      {"1,5", 15000},
      {"0,00005", 0},
      {"0,00015", 2},
      {"0,00025", 2},
      {"  7 ", 70000},
      {"- 3", -30000},
      {"007,25", 72500},
      {"2147483647", int64_t{2147483647} * 10000},
      {"1,00000000000000000001", 10000},
  };
  for (auto [text, expected] : cases) {
    EXPECT_EQ(expected, StrToMoney(text)) << text;
    EXPECT_TRUE(IsMoneyText(text)) << text;
  }
}

TEST_F(Money, StrToMoneyRefusesWithDutchMessages) {
  // The message quotes what is left after leading minus signs are taken off, so "-12a" complains
  // about "12a". A separator with nothing behind it counts as an empty text. The row of 200000
  // minus signs checks that their number does not matter.
  const std::pair<std::string, std::string> cases[] = {
      {"1,2,3", "Ongeldig karakter: ,"},
      {"12a", "12a bevat niet alleen getallen"},
      {"-12a", "12a bevat niet alleen getallen"},
      {"", "Een lege regel kan geen getal voorstellen"},
      {"   ", "Een lege regel kan geen getal voorstellen"},
      {"5,", "Een lege regel kan geen getal voorstellen"},
      {"-", "Een lege regel kan geen getal voorstellen"},
      {"1-2", "'1-2' is not a valid integer value"},
      {"99999999999", "'99999999999' is not a valid integer value"},
      {"1,-5", "Ongeldig karakter: -"},  // not 1 - 0.5
      {"\xff\xfe", "\xff\xfe bevat niet alleen getallen"},
      {std::string(200000, '-') + "x", "x bevat niet alleen getallen"},
  };
  for (const auto& [text, message] : cases) {
    // Only the start of the text goes into the failure report, because of that long row.
    EXPECT_EQ(message, CheckMoneyText(text)) << text.substr(0, 20);
    EXPECT_FALSE(IsMoneyText(text));
  }
  EXPECT_THROW(StrToMoney("12a"), Exception);
}

// A typed value times a unit's factor, rounded once to the money unit with
// halves away from zero (StrToMoney rounds its fifth decimal to even), and
// whether that rounding changed it.
TEST_F(Money, StrToMoneyAfgerondRoundsOnceAndSaysSo) {
  struct Case {
    const char* text;
    int64_t mul, div;
    TMoney value;
    bool rounded;
  };
  // The value is text × mul / div. With 1 / 100, 60,345 is 0,60345, or 6034.5 units, and becomes
  // 6035; 60,333 is 6033.3 units and becomes 6033; both are reported as rounded. 87,5 is exactly
  // 8750 units and is not.
  const Case cases[] = {
      {"46,125", 1, 1, 461250, false},
      {"0,00025", 1, 1, 3, true},
      {"-0,00025", 1, 1, -3, true},
      {"0,99999", 1, 1, 10000, true},
      {"1,00000000000000000001", 1, 1, 10000, true},
      {"60,333", 1, 100, 6033, true},
      {"60,345", 1, 100, 6035, true},
      {"87,5", 1, 100, 8750, false},
      {" - 7 ", 1, 1, -70000, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so the call must set it in both cases.
    bool rounded = !c.rounded;
    EXPECT_EQ(StrToMoneyAfgerond(c.text, c.mul, c.div, rounded), c.value) << c.text;
    EXPECT_EQ(rounded, c.rounded) << c.text;
  }
  bool rounded = false;
  EXPECT_THROW(StrToMoneyAfgerond("12a", 1, 1, rounded), Exception);
}

// Blanks around the number and leading zeros are accepted. The first wrong character is named in
// the message, a blank in the middle included.
TEST_F(Money, StrToIntStrict) {
  EXPECT_EQ(7, StrToIntStrict("  007 "));
  EXPECT_EQ(0, StrToIntStrict("000"));
  EXPECT_EQ(-12, StrToIntStrict("-12"));
  const std::pair<const char*, const char*> errors[] = {
      {"", "Een lege regel kan geen getal voorstellen"},
      {"1é", "Ongeldig karakter: é"},  // the whole character, not half of it
      {"1\xc3", "Ongeldig karakter: \xc3"},
      {"1 2", "Ongeldig karakter:  "},
  };
  for (auto [text, message] : errors) {
    try {
      StrToIntStrict(text);
      // Reached only when nothing was raised, which would otherwise pass unseen.
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_EQ(message, e.Message());
    }
  }
}

// Differs from StrToIntStrict in its blanks: one in front is accepted, one behind raises. The
// whole range of an int is covered, and 2147483648 is the first number past it.
TEST_F(Money, StrToIntIsTheLibraryConversion) {
  int v = 0;
  EXPECT_TRUE(TryStrToInt(" -2147483648", v));
  EXPECT_EQ(std::numeric_limits<int>::min(), v);
  EXPECT_EQ(42, StrToInt("+42"));
  for (const char* bad : {"", "-", "2147483648", "12 ", "1.5", "0x10"})
    EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
}

TEST_F(Money, ComparisonTolerance) {
  // Amounts less than 200 units, two cents, apart are equal. Greater and less start at exactly
  // 200, so for a pair of amounts just one of the three holds.
  EXPECT_TRUE(MoneyEqual(100000, 100199));
  EXPECT_FALSE(MoneyEqual(100000, 100200));
  EXPECT_TRUE(MoneyGreater(100200, 100000));
  EXPECT_FALSE(MoneyGreater(100199, 100000));
  EXPECT_TRUE(MoneyLess(100000, 100200));
  EXPECT_FALSE(MoneyLess(100200, 100000));
  // The difference between these two does not fit 64 bits; wrapped around it would be -1 or 1 and
  // make them look equal.
  const int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
  EXPECT_FALSE(MoneyEqual(lo, hi));
  EXPECT_TRUE(MoneyLess(lo, hi));
  // A narrower bound than MoneyEqual has: less than half a cent, so 49 is zero and 50 is not.
  EXPECT_TRUE(IsZeroAmount(49));
  EXPECT_TRUE(IsZeroAmount(-49));
  EXPECT_FALSE(IsZeroAmount(50));
  EXPECT_FALSE(IsZeroAmount(-50));
}

TEST_F(Money, Percentages) {
  // Money in whole cents, halves away from zero, as the VAT rule rounds; a
  // figure carried on keeps four decimals, halves to even.
  constexpr auto opslag = TPercentageAfronding::Opslag;
  // Percentages count ten-thousandths too, so 50000 is 5 % and the product is divided by 1000000:
  // 345000 × 50000 gives 17250. In whole cents that is 172.5, which goes up to 173 and is written
  // as 17300.
  struct Case {
    TMoney amount, percentage, centen, eenheid;
  } cases[] = {
      {345000, 50000, 17300, 17250},     // 34,50 × 5 % = 1,725: up
      {-345000, 50000, -17300, -17250},  // and away from zero below it
      {20000000, -50000, -1000000, -1000000},
      {1000100, 210000, 210000, 210021},  // 100,01 × 21 % = 21,0021
      {329500, 250000, 82400, 82375},     // 32,95 × 25 % = 8,2375
      {5, 100000, 0, 0},                  // 0.5 unit: to even
      {15, 100000, 0, 2},                 // 1.5 units
      {0, 210000, 0, 0},
  };
  for (const Case& c : cases) {
    // Without a third argument the result is in whole cents; the next call asks for the finer
    // form.
    EXPECT_EQ(MoneyPercentage(c.amount, c.percentage), c.centen) << c.amount;
    EXPECT_EQ(MoneyPercentage(c.amount, c.percentage, opslag), c.eenheid) << c.amount;
  }
  // A hundred percent of an amount gives the amount itself, although the product on the way, 9 ×
  // 10^23, is far beyond 64 bits.
  EXPECT_EQ(int64_t{900000000000000000},
            MoneyPercentage(int64_t{900000000000000000}, 1000000, opslag));
  // Twice the largest amount cannot be held, so both roundings must raise and not wrap around.
  for (auto afronding : {TPercentageAfronding::Centen, opslag})
    EXPECT_THROW(MoneyPercentage(std::numeric_limits<int64_t>::max(), 2000000, afronding),
                 EConvertError);
  // 505000 / 100 is 5050 units, or 50.5 cents, so 51 cents. The negative amount mirrors it.
  EXPECT_EQ(MulDivToCents(505000, 1, 100), 5100);  // 0,505 up
  EXPECT_EQ(MulDivToCents(-505000, 1, 100), -5100);

  double p = 99;
  EXPECT_TRUE(PercentageDifference(p, 1000000, 1210000));
  EXPECT_DOUBLE_EQ(21.0, p);
  // There is no percentage of a zero base. The answer is false and p is set to 0, so the 21 from
  // the call before does not linger.
  EXPECT_FALSE(PercentageDifference(p, 0, 1210000));
  EXPECT_EQ(0, p);
  EXPECT_DOUBLE_EQ(121.0, AddPercentage(100, 21));
}

TEST_F(Money, Rounding) {
  // The last row is still exact in a double. It must come out as the next whole number, without
  // losing its half on the way.
  const std::pair<double, int64_t> halfUp[] = {
      {2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.4, -2}, {0.49, 0}, {1e15 + 0.5, 1000000000000001}};
  for (auto [x, expected] : halfUp)
    EXPECT_EQ(expected, RoundHalfUp(x)) << x;
  // Takes a plain number and gives money: 0.125 is 12.5 cents, rounded to 13 cents, so 1300 units.
  // RoundMoneyToCents below takes units already: 1450 is 14.5 cents and gives 1500.
  EXPECT_EQ(1300, RoundToCents(0.125));
  EXPECT_EQ(-1300, RoundToCents(-0.125));
  EXPECT_EQ(1234500, RoundToCents(123.449999));
  EXPECT_EQ(1500, RoundMoneyToCents(1450));
  EXPECT_EQ(1400, RoundMoneyToCents(1449));
  EXPECT_EQ(-1500, RoundMoneyToCents(-1450));
  for (double bad : {std::nan(""), HUGE_VAL, 1e19}) {
    EXPECT_THROW(RoundHalfUp(bad), EConvertError);
    EXPECT_THROW(ScaleMoney(1, bad, 1), EConvertError);
  }
  // This number itself fits 64 bits, but the ten thousand units in each whole do not fit with it.
  EXPECT_THROW(RoundToCents(1e17), EConvertError);

  // Computes second × third / first, and a zero first argument gives 0 where the division has no
  // answer. 1 × 100000 / 3 is 33333; 1 × 3 / 2 is 1.5 and goes to the even 2.
  EXPECT_EQ(0, ScaleMoney(0, 5, 100000));
  EXPECT_EQ(33333, ScaleMoney(3, 1, 100000));
  EXPECT_EQ(0, ScaleMoney(2, 1, 1));  // halves to even
  EXPECT_EQ(2, ScaleMoney(2, 1, 3));
  EXPECT_EQ(0, ScaleFloat(0, 5, 7));
  EXPECT_DOUBLE_EQ(3.5, ScaleFloat(2, 1, 7));
}

TEST_F(Money, SmallNumberHelpers) {
  EXPECT_EQ("12.345.678", IntToDottedText(12345678));
  EXPECT_EQ("-123.456", IntToDottedText(-123456));  // the sign is no digit
  EXPECT_EQ("999", IntToDottedText(999));
  EXPECT_EQ("0", IntToDottedText(0));
  // The lowest 64-bit value has no positive counterpart, so its sign cannot be dropped by negating
  // it in the same type.
  EXPECT_EQ("-9.223.372.036.854.775.808", IntToDottedText(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ("007", ZeroPad(7, 3));
  // The width is a minimum; a longer number is never cut off.
  EXPECT_EQ("1234", ZeroPad(1234, 2));
  EXPECT_EQ(-1, Sign(-5));
  EXPECT_EQ(0, Sign(0));
  EXPECT_EQ(1, Sign(3));
  // Clamp tests the low bound first; ClampInt lets the high bound win.
  EXPECT_EQ(10, Clamp(5, 10, 0));
  EXPECT_EQ(0, ClampInt(5, 10, 0));
  EXPECT_EQ(7, ClampInt(7, 0, 10));
  EXPECT_DOUBLE_EQ(10.0, ClampFloat(12.5, 0, 10));
  // 11 falls outside 0 to 10 and gives the middle, as does NaN. A value on the bound itself, 10,
  // is kept.
  EXPECT_DOUBLE_EQ(5.0, ValueOrMiddle(10, 0, 11));
  EXPECT_DOUBLE_EQ(5.0, ValueOrMiddle(10, 0, std::nan("")));
  EXPECT_DOUBLE_EQ(10.0, ValueOrMiddle(10, 0, 10));
  EXPECT_TRUE(IsUnsetValue(UnsetValue));
  // Unset is a range and not one exact value: -5999.99 still belongs to it, -5999.98 no longer
  // does.
  EXPECT_TRUE(IsUnsetValue(-5999.99));
  EXPECT_TRUE(IsSetValue(-5999.98));
  EXPECT_EQ(1, CompareDoubles(2, 1));
  EXPECT_EQ(-1, CompareSingles(1, 2));
  EXPECT_EQ(0, CompareDoubles(1, 1));
  EXPECT_EQ("a", IfStr(true, "a", "b"));
  EXPECT_EQ(2, IfInt(false, 1, 2));
}

TEST_F(Money, DistributeEvenly) {
  // Each part gets the whole quotient and the remainder goes one by one to the parts at the end:
  // 11 over 3 is 3 each with 2 left, so 3, 4, 4.
  const std::tuple<int, int, std::vector<int32_t>> cases[] = {
      {10, 3, {3, 3, 4}}, {11, 3, {3, 4, 4}}, {2, 3, {0, 1, 1}}, {0, 2, {0, 0}}, {9, 1, {9}}};
  for (const auto& [total, n, expected] : cases) {
    // Starts longer than any result and with other values, so leftovers would show.
    TIntList list{7, 7, 7, 7};
    DistributeEvenly(total, n, list);
    EXPECT_EQ(expected, list.Values()) << total << " over " << n;
  }
  TIntList untouched{5};
  // Zero parts leaves the list as it was, whereas DistributePercentages below empties it. A
  // negative total is an internal fault.
  DistributeEvenly(10, 0, untouched);
  EXPECT_EQ(std::vector<int32_t>{5}, untouched.Values());
  EXPECT_THROW(DistributeEvenly(-1, 2, untouched), EZylAssertion);
}

TEST_F(Money, DistributePercentages) {
  TFloatList list{1, 2};
  // The total is in ten-thousandths, so 1000000 is 100 percent. Three parts of 33.33 leave one
  // hundredth, which goes to the last.
  DistributePercentages(3, list, 1000000);
  ASSERT_EQ(3, list.Count());
  EXPECT_FLOAT_EQ(33.33f, list.Get(0));
  EXPECT_FLOAT_EQ(33.33f, list.Get(1));
  EXPECT_FLOAT_EQ(33.34f, list.Get(2));
  DistributePercentages(0, list, 1000000);
  EXPECT_EQ(0, list.Count());
  // Rounded to hundredths first (halves to even), then split.
  EXPECT_EQ((std::vector<TMoney>{300, 300}), DistributeInHundredths(2, 650));
  // 750 is 7.5 hundredths, to even 8, so 4 and 4. The row before has 6.5, which goes down to 6, so
  // 3 and 3; 549 below gives 5, so 2 and 3.
  EXPECT_EQ((std::vector<TMoney>{400, 400}), DistributeInHundredths(2, 750));
  EXPECT_EQ((std::vector<TMoney>{200, 300}), DistributeInHundredths(2, 549));
  // The exact form keeps every cent of a large amount.
  const std::vector<TMoney> parts = DistributeInHundredths(4, 123456789000100);
  // That is 1234567890001 hundredths; divided by 4 one is left over, and the last part is 100
  // units larger.
  EXPECT_EQ((std::vector<TMoney>{30864197250000, 30864197250000, 30864197250000, 30864197250100}),
            parts);
  EXPECT_THROW(DistributeInHundredths(2, -100), EZylAssertion);
}

TEST_F(Money, SplitByRatio) {
  struct Case {
    int amount;
    std::vector<int32_t> ratios, expected;
  };
  // Shares are first rounded down, then the rest goes where the shortfall per unit of ratio is
  // largest. 10 over 3 : 4 is 4.29 and 5.71, so 4 and 5 with 1 left; 0.29 / 3 is less than 0.71 /
  // 4, so the second gets it. A negative amount gives the same parts with the sign turned, and the
  // lowest int must pass through unharmed.
  const Case cases[] = {
      {10, {1, 1, 1}, {3, 3, 4}},
      {-10, {1, 1, 1}, {-3, -3, -4}},
      {1, {1, 1}, {0, 1}},        // equal shortfalls: the last entry wins
      {1, {1, 2, 1}, {0, 0, 1}},  // a quarter per unit of ratio each
      {10, {3, 4}, {4, 6}},
      {0, {2, 5}, {0, 0}},
      {100, {1, 2, 3, 4}, {10, 20, 30, 40}},
      {2000000000, {1000, 1000}, {1000000000, 1000000000}},  // beyond 32-bit products
      {-2147483647 - 1, {1}, {-2147483647 - 1}},
  };
  for (const auto& c : cases) {
    TIntList ratios(c.ratios), parts;
    // An old message must be cleared on success, since an empty message is what tells the caller
    // that the split worked.
    std::string message = "oud";
    verdeelBedragVolgensVerhouding(c.amount, ratios, parts, message);
    EXPECT_EQ("", message);
    EXPECT_EQ(c.expected, parts.Values()) << c.amount;
  }
  const std::pair<std::vector<int32_t>, std::string> bad[] = {
      {{}, "Er zijn geen percentages in verdeelGetalViaProcenten"},
      {{0, 1},
       "In een verhouding mag geen negatief getal of 0 voorkomen "
       "(verdeelBedragVolgensVerhouding)"},
      {{1, -2},
       "In een verhouding mag geen negatief getal of 0 voorkomen "
       "(verdeelBedragVolgensVerhouding)"},
  };
  for (const auto& [ratioValues, expected] : bad) {
    TIntList ratios(ratioValues), parts;
    std::string message;
    // Refused ratios give no parts at all; the message is the only sign of the error, as nothing
    // is raised.
    verdeelBedragVolgensVerhouding(-10, ratios, parts, message);
    EXPECT_EQ(expected, message);
    EXPECT_EQ(0, parts.Count());
  }
}

}  // namespace
