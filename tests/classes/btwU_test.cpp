// The VAT rule: the VAT on an amount in whole cents of the amount in whole
// cents, the amount including VAT as the sum, and back from a total with VAT.
#include "classes/btwU.h"

#include <gtest/gtest.h>

#include "All/zylBase.h"

namespace {

TMoney Eur(double euros) {
  return static_cast<TMoney>(std::llround(euros * MoneyScale));
}

TEST(BtwRegel, TheVatIsTheRateOfTheAmountAsShownInWholeCents) {
  struct Case {
    const char* naam;
    TMoney excl;
    double percentage;
    TMoney btw;
    TMoney incl;
  };
  const Case cases[] = {
      {"plain", Eur(100), 21, Eur(21), Eur(121)},
      {"the quotation's total", Eur(359.88), 21, Eur(75.57), Eur(435.45)},
      // A total with a fraction of a cent is shown as 344,98: its VAT is 21 %
      // of that (72,4458), not of 344,975 (72,44475).
      {"a total between cents", Eur(344.975), 21, Eur(72.45), Eur(417.43)},
      {"a fraction of a cent of VAT", Eur(0.05), 21, Eur(0.01), Eur(0.06)},
      {"half a cent goes up", Eur(0.50), 1, Eur(0.01), Eur(0.51)},
      {"and down for a credit", Eur(-0.50), 1, Eur(-0.01), Eur(-0.51)},
      {"17,5 %", Eur(0.02), 17.5, 0, Eur(0.02)},
      {"shifted", Eur(1234.56), 0, 0, Eur(1234.56)},
      {"all of it", Eur(10), 100, Eur(10), Eur(20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    const TMoney p = Eur(c.percentage);
    EXPECT_EQ(BtwBedrag(c.excl, p), c.btw);
    EXPECT_EQ(InclBtw(c.excl, p), c.incl);
  }
}

TEST(BtwRegel, BackFromATotalWithVatGivesTheAmountThatPrintsIt) {
  EXPECT_EQ(ExclBtw(Eur(435.45), Eur(21)), Eur(359.88));
  EXPECT_EQ(ExclBtw(Eur(121), Eur(21)), Eur(100));
  EXPECT_EQ(ExclBtw(Eur(50), 0), Eur(50));
  // At 21 % 0,07 gives 0,08 and 0,08 gives 0,10: a total of 0,09 is
  // reached by no amount and becomes the one below it.
  EXPECT_EQ(ExclBtw(Eur(0.09), Eur(21)), Eur(0.07));
  for (double percentage : {21.0, 9.0, 17.5, 6.0}) {
    SCOPED_TRACE(percentage);
    const TMoney p = Eur(percentage);
    for (TMoney centen = -300; centen <= 3000; ++centen) {
      const TMoney bedrag = centen * 100;
      ASSERT_EQ(ExclBtw(InclBtw(bedrag, p), p), bedrag) << centen;
      const TMoney excl = ExclBtw(bedrag, p);
      ASSERT_LE(InclBtw(excl, p), bedrag) << centen;
      ASSERT_GT(InclBtw(excl + 100, p), bedrag) << centen;
    }
  }
}

TEST(BtwRegel, ARateOutsideTheTableIsAProgrammingError) {
  try {
    BtwBedrag(Eur(100), Eur(100.01));
    ADD_FAILURE();
  } catch (const EZylAssertion& e) {
    EXPECT_NE(e.Message().find("Ongeldig btwpercentage: 100,01"), std::string::npos) << e.Message();
  }
  EXPECT_THROW(InclBtw(Eur(100), -1), EZylAssertion);
  EXPECT_THROW(ExclBtw(Eur(100), -1), EZylAssertion);
  EXPECT_TRUE(IsGeldigBtwPercentage(0));
  EXPECT_TRUE(IsGeldigBtwPercentage(Eur(100)));
  EXPECT_FALSE(IsGeldigBtwPercentage(Eur(100) + 1));
}

}  // namespace
