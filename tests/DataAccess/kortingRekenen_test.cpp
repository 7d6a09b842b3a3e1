/*
 * Checks the discount arithmetic of the calculation editor on a base of 100.00. The same result
 * structure is reached from three sides: from a typed amount, from a wanted total and from a
 * stored discount. Korting() carries the sign, positive for a discount and negative for a rounding
 * up, while Bedrag stays positive. The last test covers the label and hint texts.
 */
#include <gtest/gtest.h>

#include "classes/calcEditor/kortingRekenen.h"

namespace {
// The half unit is added away from zero because the cast cuts off: a product such as 17.85 *
// MoneyScale can fall just below the whole unit and would lose one.
TMoney KortingEur(double e) {
  return static_cast<TMoney>(e * MoneyScale + (e < 0 ? -0.5 : 0.5));
}
}  // namespace

// VAT is taken over the amount after the discount: 100 - 15 = 85, 21 % of 85 is 17.85, and only
// with metBtw does the total become 102.85.
TEST(Korting, FromTheAmountBothKindsWithAndWithoutVat) {
  struct TGeval {
    bool metBtw, isKorting;
    double bedrag;
    double metKorting, btw, totaal;
  };
  const TGeval gevallen[] = {
      {false, true, 15, 85, 17.85, 85},    {true, true, 15, 85, 17.85, 102.85},
      {false, false, 15, 115, 24.15, 115}, {true, false, 15, 115, 24.15, 139.15},
      {true, true, 0, 100, 21, 121},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.bedrag);
    const TKortingStand s =
        KortingVanBedrag(KortingEur(100), 21, g.metBtw, g.isKorting, KortingEur(g.bedrag));
    EXPECT_EQ(s.TotaalMetKorting, KortingEur(g.metKorting));
    EXPECT_EQ(s.Btw, KortingEur(g.btw));
    EXPECT_EQ(s.Totaal, KortingEur(g.totaal));
    EXPECT_EQ(s.Korting(), g.isKorting ? KortingEur(g.bedrag) : -KortingEur(g.bedrag));
  }
}

// With metBtw the total is first taken back to its base: 108.90 / 1.21 = 90, which is 10 below 100
// and so a discount. 133.10 gives 110, a rounding of 10.
TEST(Korting, FromTheWantedTotalTheKindFollowsTheSign) {
  struct TGeval {
    bool metBtw;
    double totaal;
    bool isKorting;
    double bedrag, btw, metKorting;
  };
  const TGeval gevallen[] = {
      {true, 121, false, 0, 21, 100},  // equal to the base: "Afronding" 0
      {false, 100, false, 0, 21, 100},
      {true, 108.9, true, 10, 18.9, 90},  // 108.90 incl. 21 % is 90.00
      {false, 90, true, 10, 18.9, 90},
      {true, 133.1, false, 10, 23.1, 110},
      {false, 100.01, false, 0.01, 21, 100.01},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.totaal);
    const TKortingStand s = KortingVanTotaal(KortingEur(100), 21, g.metBtw, KortingEur(g.totaal));
    EXPECT_EQ(s.IsKorting, g.isKorting);
    EXPECT_EQ(s.Bedrag, KortingEur(g.bedrag));
    // 21 % of 100.01 is 21.0021; the expected 21 shows that VAT is rounded to cents.
    EXPECT_EQ(s.Btw, KortingEur(g.btw));
    EXPECT_EQ(s.TotaalMetKorting, KortingEur(g.metKorting));
    EXPECT_EQ(s.Totaal, KortingEur(g.totaal));
  }
}

TEST(Korting, AStoredNegativeDiscountOpensAsRoundingWithThePositiveAmount) {
  const TKortingStand s = KortingVanKorting(KortingEur(100), 19, true, -KortingEur(5));
  EXPECT_FALSE(s.IsKorting);
  EXPECT_EQ(s.Bedrag, KortingEur(5));
  EXPECT_EQ(s.Korting(), -KortingEur(5));
}

TEST(Korting, Labels) {
  EXPECT_EQ(KortingBtwLabel(19), "BTW (19%)");
  // The separator is asked for at run time, so the test does not depend on the regional setting.
  EXPECT_EQ(KortingBtwLabel(17.5), "BTW (17" + std::string(1, DecimalSeparatorChar()) + "5%)");
  EXPECT_EQ(KortingTotaalLabel(true, true), "Totaal incl. korting en BTW.");
  EXPECT_EQ(KortingTotaalLabel(false, false), "Totaal incl. afronding.");
  EXPECT_EQ(RedenKortingHint(true, ""), "Vul de reden van de korting in.");
  EXPECT_EQ(RedenKortingHint(false, "mooi rond"), "Afronding: mooi rond");
  // The number is padded to four places, so 93 gets two spaces and 100 gets one.
  EXPECT_EQ(BouwplaatsTotaalTekst(100), " 100%");
  EXPECT_EQ(BouwplaatsTotaalTekst(93), "  93%");
}
