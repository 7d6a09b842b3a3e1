// The extra article margin's trial on the demo calculation: the figures it
// shows, what "Ok" and "Afbreken" leave behind, and the details rows.
#include "UI/project/core/cmdChangeArtikelMargePerc.h"

#include <gtest/gtest.h>

#include "calcDemoFixture.h"
#include "classes/artikelU.h"
#include "classes/prijsU.h"
#include "classes/veldRegels.h"

namespace {

// Turns a number into TMoney, which counts in ten-thousandths: 10 becomes 100000. The cast cuts
// off decimals, so half a unit is added away from zero, for negative values too. The tests use it
// for percentages as well as amounts.
constexpr TMoney MargeEur(double v) {
  return static_cast<TMoney>(v * 10000 + (v < 0 ? -0.5 : 0.5));
}

// The figures of a calculation at one moment, so that two moments can be compared as a whole.
struct TMargeMomentopname {
  TMoney marge;
  std::vector<TMoney> prijzen;
  TMoney matKosten, toeslagen, bouwplaats, totaal;
  bool calcNeedsSaving;
};

TMargeMomentopname MargeMomentopname(TCalc& calc) {
  TMargeMomentopname m;
  m.marge = calc.GetExtraArtMarge();
  TConcrArtikelList artikelen;
  calc.CollectConcrArtikelen(artikelen);
  // Each article adds its purchase price and then its sales price. Two snapshots can only be
  // compared if the articles are collected in the same order.
  for (TConcrArtikel* a : artikelen) {
    m.prijzen.push_back(a->GetPrijs(PrijsInkoop));
    m.prijzen.push_back(a->GetPrijs(PrijsVerkoop));
  }
  m.matKosten = calc.GetMatKosten(PrijsVerkoop);
  m.toeslagen = calc.ToeslagBedrag(PrijsVerkoop);
  m.bouwplaats = calc.BouwplaatsToeslag(PrijsVerkoop);
  m.totaal = calc.GetTotaalExclBtw(PrijsVerkoop);
  m.calcNeedsSaving = calc.NeedsSaving();
  return m;
}

// Uses EXPECT throughout, so one run reports every figure that differs and not just the first.
void VerwachtGelijk(const TMargeMomentopname& a, const TMargeMomentopname& b) {
  EXPECT_EQ(a.marge, b.marge);
  EXPECT_EQ(a.prijzen, b.prijzen);
  EXPECT_EQ(a.matKosten, b.matKosten);
  EXPECT_EQ(a.toeslagen, b.toeslagen);
  EXPECT_EQ(a.bouwplaats, b.bouwplaats);
  EXPECT_EQ(a.totaal, b.totaal);
  EXPECT_EQ(a.calcNeedsSaving, b.calcNeedsSaving);
}

}  // namespace

class ExtraMarge : public TCalcDemoTest {
 protected:
  // The cast isn't checked; it relies on the demo calculation being a TCalc.
  TCalc& Calc() { return static_cast<TCalc&>(*calc); }
};

TEST_F(ExtraMarge, AfbrekenLeavesMarginPricesAndTotalsAsTheyWereToTheCent) {
  // Cleared first, so that a trial that marks the calculation as changed and doesn't undo it shows
  // up in the comparison.
  calc->SetNeedsSaving(false);
  const TMargeMomentopname voor = MargeMomentopname(Calc());
  TCmdChangeArtikelMargePerc cmd(&Calc());
  int getoond = 0;
  // The callback stands in for the warning, and Apply returns its answer: 1 keeps the new margin,
  // 2 drops it.
  const int result = cmd.Apply(MargeEur(10), [&](TCmdChangeArtikelMargePerc& c) {
    ++getoond;
    // While the warning shows, the calculation is still as it was.
    VerwachtGelijk(MargeMomentopname(*c.GetCalc()), voor);
    return 2;
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(getoond, 1);
  VerwachtGelijk(MargeMomentopname(Calc()), voor);
  // The figures of the trial were worked out all the same.
  EXPECT_EQ(cmd.GetMatKosten(0), voor.matKosten);
  // Index 0 holds the figures before the change and index 1 those of the trial. A margin of 10
  // must raise both the material costs and the total.
  EXPECT_GT(cmd.GetMatKosten(1), cmd.GetMatKosten(0));
  EXPECT_GT(cmd.GetTotaalExclBtw(1), cmd.GetTotaalExclBtw(0));
}

TEST_F(ExtraMarge, OkRepricesToTheTrialsFiguresAndTheWarningRowsShowThem) {
  const TMoney oud = Calc().GetExtraArtMarge();
  TCmdChangeArtikelMargePerc cmd(&Calc());
  std::vector<TMargeWijziging> regels;
  const int result = cmd.Apply(MargeEur(10), [&](TCmdChangeArtikelMargePerc& c) {
    // The rows are made while the warning is showing, before the new margin is kept, and are
    // checked afterwards against the repriced calculation.
    regels = MargeWijzigingRegels(c);
    return 1;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Calc().GetExtraArtMarge(), MargeEur(10));
  const TMargeMomentopname na = MargeMomentopname(Calc());
  EXPECT_EQ(na.matKosten, cmd.GetMatKosten(1));
  EXPECT_EQ(na.toeslagen, cmd.GetToeslagBedrag(1));
  EXPECT_EQ(na.bouwplaats, cmd.GetBouwplaatsToeslag(1));
  EXPECT_EQ(na.totaal, cmd.GetTotaalExclBtw(1));
  EXPECT_EQ(cmd.GetMarge(0), oud);
  EXPECT_EQ(cmd.GetMarge(1), MargeEur(10));

  // Four rows with figures and an empty one that sets the total apart.
  ASSERT_EQ(regels.size(), 5u);
  const std::vector<std::string> posten = {"Materiaalkosten", "Toeslagen", "Bouwplaatsfactoren", "",
                                           "Totale calculatie"};
  for (size_t i = 0; i < regels.size(); ++i)
    EXPECT_EQ(regels[i].kostenpost, posten[i]);
  EXPECT_EQ(regels[0].oud, WithCurrencySymbol(MoneyToStr(cmd.GetMatKosten(0))));
  EXPECT_EQ(regels[0].nieuw, WithCurrencySymbol(MoneyToStr(na.matKosten)));
  EXPECT_EQ(regels[0].verschil, WithCurrencySymbol(MoneyToStr(na.matKosten - cmd.GetMatKosten(0))));
  EXPECT_EQ(regels[3].oud, "");
  EXPECT_EQ(regels[4].nieuw, WithCurrencySymbol(MoneyToStr(na.totaal)));
}

TEST_F(ExtraMarge, DetailsRowsShowBothMarginsAndFlagASalesPriceBelowPurchase) {
  TCmdChangeArtikelMargePerc cmd(&Calc());
  // Runs the trial alone, without a warning or an answer, which is enough to fill the article
  // groups.
  cmd.Proef(MargeEur(-10));
  ASSERT_GT(cmd.GetGroepen().Count(), 0);
  TConcrArtikelGroup* groep = cmd.GetGroepen().GetGroup(0);
  // Gives the article a sales margin of its own of 5 percent, so the expected percentages don't
  // depend on the demo data.
  groep->GetArtikel()->GetPrijs()->SetPercVerkoop(MargeEur(5));
  std::vector<std::string> rij = ExtraMargeDetailRegel(*groep, 0, MargeEur(-10));
  ASSERT_EQ(rij.size(), 9u);
  EXPECT_EQ(rij[0], groep->GetArtikel()->GetName());
  // Prices with the decimals they are used with.
  EXPECT_EQ(rij[1], BedragTekst(groep->GetInkoopPrijs()));
  EXPECT_EQ(rij[2], "5%");
  EXPECT_EQ(rij[3], "0%");
  // The old margins add up as 5 + 0 = 5 percent; with the new extra margin it is 5 - 10 = -5,
  // which puts the sales price below the purchase price and brings up the warning text.
  EXPECT_EQ(rij[4], "5%");
  EXPECT_EQ(rij[6], "-5%");
  // Only the part before the slash is compared; without a slash the whole text is.
  EXPECT_EQ(rij[7].substr(0, rij[7].find('/')), BedragTekst(groep->GetVerkoopPrijs()));
  EXPECT_EQ(rij[8], kVerkoopOnderBrutoTekst);

  // The same group with +10 gives 5 + 10 = 15 percent, and the warning text must be gone.
  rij = ExtraMargeDetailRegel(*groep, 0, MargeEur(10));
  EXPECT_EQ(rij[6], "15%");
  EXPECT_EQ(rij[8], "");
}

TEST(ExtraMargeTekst, ChangedOnlyFromTwoCentsOnOrForTextThatIsNoNumber) {
  // Against a remembered 10, a difference of 0.01 in either direction doesn't count as a change,
  // but 10.02 does. Spaces around the number are accepted. "abc" counts as changed even though the
  // remembered value is 0, so bad text isn't mistaken for zero.
  struct {
    const char* tekst;
    TMoney onthouden;
    bool gewijzigd;
  } gevallen[] = {
      {"10", MargeEur(10), false},
      {"10.01", MargeEur(10), false},
      {" 9.99 ", MargeEur(10), false},
      {"10.02", MargeEur(10), true},
      {"-10", MargeEur(10), true},
      {"0", 0, false},
      {"abc", 0, true},
  };
  for (const auto& g : gevallen) {
    std::string tekst = g.tekst;
    // The program's separator, whatever the locale.
    for (char& c : tekst)
      if (c == '.') c = DecimalSeparatorChar();
    EXPECT_EQ(ExtraMargeGewijzigd(tekst, g.onthouden), g.gewijzigd) << g.tekst;
  }
}
