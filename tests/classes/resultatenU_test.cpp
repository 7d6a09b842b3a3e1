// The project results: every panel's values, hints and percentages from one
// set of totals, worked out by hand; the out-of-range percentage mark; which
// panel a project gets, embedded and on its own; the totals read from a
// project; the panel's slide.
#include "classes/resultatenU.h"

#include <gtest/gtest.h>

#include "fakes/FakeSession.h"
#include "verbruikStore.h"

namespace {

// Calculation: labour 1200, material 800, without surcharges 2000, with the
// amount surcharges 2300, surcharges 200 purchase / 300 sale, discount 50.
// Work order: staff 1000/1500, articles 600/700, general 100/180. Extra
// work: staff 300/450, articles 200/260, general 100/120, after discount 830;
// accepted for 1000.
TResultatenInvoer ResultatenVoorbeeld() {
  TResultatenInvoer in;
  in.calcLoon = Eur(1200);
  in.calcMateriaal = Eur(800);
  // Labour and material together, 1200 + 800; the next total adds the surcharges' sale price of
  // 300. The figures depend on each other, so a change to one has to be carried into the others by
  // hand.
  in.calcTotaalGeenToeslagen = Eur(2000);
  in.calcTotaalBedragToeslagen = Eur(2300);
  in.toeslag[0] = Eur(200);
  in.toeslag[1] = Eur(300);
  in.korting = Eur(50);
  in.aangenomenBedrag = Eur(1000);
  // Each inner pair is purchase then sale, in the order staff, articles, general costs and total.
  // The order's own total stays zero, so the 1700 the panels must show can only come from adding
  // 1000 + 600 + 100. The extra work's 830 equals 450 + 260 + 120.
  in.order = {{Eur(1000), Eur(1500)}, {Eur(600), Eur(700)}, {Eur(100), Eur(180)}, {0, 0}};
  in.meerwerk = {{Eur(300), Eur(450)}, {Eur(200), Eur(260)}, {Eur(100), Eur(120)}, {0, Eur(830)}};
  return in;
}

// One row of the table below: a panel with the amounts and percentages it must give, looked up by
// label name.
struct PaneelVerwachting {
  TResultatenPaneel paneel;
  std::vector<std::pair<const char*, double>> bedragen;
  std::vector<std::pair<const char*, const char*>> percentages;
  // Names for which Bedrag has to return null, so that an amount the panel doesn't have is told
  // apart from an amount of zero.
  std::vector<const char*> afwezig;
};

// Formats the named percentage by handing its value and basis to PercentDiffTekst. A name the
// panel doesn't have gives "-", so the table can also state that a percentage is absent.
std::string ResultaatPerc(const TResultaten& r, const std::string& naam) {
  const TResultaatPercentage* p = r.Percentage(naam);
  return p == nullptr ? "-" : PercentDiffTekst(p->waarde, p->basis).tekst;
}

}  // namespace

// Runs one input through the listed panels and compares the results by label name. The names
// aren't uniform: the total profit is lblTotDiff on OffOrd but lblTotaalDiff on OrdOrd, which is
// why OrdOrd lists lblTotDiff as absent.
TEST(Resultaten, EveryPanelsValuesAndPercentages) {
  using P = TResultatenPaneel;
  // On OffOrd the plan is 2300 - 50 = 2250 and the profit 2250 - 1700 = 550, which the rows repeat
  // as 200 + 200 + 150. Percentages set the plan against the purchase: 2250 / 1700 gives 32,4%.
  // With extra work both sides grow: labour is 1200 + 450 against 1000 + 300, a profit of 350 or
  // 26,9%, and the totals are 3080 against 2300, or 33,9%. Extra work at an accepted amount counts
  // for 1000 where it was 830, so 3250 / 2300 gives 41,3%.
  const std::vector<PaneelVerwachting> gevallen = {
      {P::OffOrd,
       {{"lblLoonPlan", 1200},
        {"lblMateriaalPlan", 800},
        {"lblLoonReal", 1000},
        {"lblMateriaalReal", 600},
        {"lblAlgemeenReal", 100},
        {"lblLoonDiff", 200},
        {"lblMateriaalDiff", 200},
        // The surcharges at their sale price less the discount and the
        // general costs: the rows' profits add up to the total's.
        {"lblAlgemeenDiff", 150},
        {"lblTotPlan", 2250},
        {"lblTotReal", 1700},
        {"lblTotDiff", 550},
        {"lblKorting", 50},
        {"lblToeslagen", 300}},
       {{"percLoon", " 20,0%"},
        {"percMateriaal", " 33,3%"},
        {"percAlgemeen", "150,0%"},
        {"percTotaal", " 32,4%"}},
       {"lblLoonMeerwerk", "lblMwWinst"}},
      // Time and material: the plan is the consumption at sale prices and
      // the total profit the sum of the rows' profits.
      {P::OrdOrd,
       {{"lblLoonPlan", 1500},
        {"lblMateriaalPlan", 700},
        {"lblAlgemeenPlan", 180},
        {"lblLoonReal", 1000},
        {"lblMateriaalReal", 600},
        {"lblAlgemeenReal", 100},
        {"lblLoonDiff", 500},
        {"lblMateriaalDiff", 100},
        {"lblAlgemeenDiff", 80},
        {"lblTotaalDiff", 680},
        {"lblTotPlan", 2380},
        {"lblTotReal", 1700}},
       {{"percLoon", " 50,0%"}, {"percAlgemeen", " 80,0%"}, {"percTotaal", " 40,0%"}},
       {"lblTotDiff", "lblKorting"}},
      {P::OffOrdMeerwerk,
       {{"lblLoonReal", 1300},
        {"lblMateriaalReal", 800},
        {"lblAlgemeenReal", 200},
        {"lblLoonDiff", 350},
        {"lblMateriaalDiff", 260},
        {"lblAlgemeenDiff", 170},
        {"lblTotPlan", 2250},
        {"lblTotReal", 2300},
        {"lblTotDiff", 780},
        {"lblLoonMeerwerk", 450},
        {"lblMateriaalMeerwerk", 260},
        {"lblAlgemeenMeerwerk", 120},
        {"lblTotMeerwerk", 830}},
       {{"percLoon", " 26,9%"},
        {"percMateriaal", " 32,5%"},
        {"percAlgemeen", " 85,0%"},
        {"percTotaal", " 33,9%"}},
       {}},
      // Accepted for 1000 at a cost of 600: 400 profit on the extra work.
      {P::OffOrdAangenomenMw,
       {{"lblTotDiff", 550},
        {"lblAangenomenMw", 1000},
        {"lblMwLoon", 300},
        {"lblMwMateriaal", 200},
        {"lblMwAlgemeen", 100},
        {"lblMwTotaal", 600},
        {"lblMwWinst", 400},
        {"lblTotWinst", 950}},
       {{"lblPercTotWinst", " 41,3%"}, {"percLoon", "-"}, {"percTotaal", "-"}},
       {}},
      // The quick panels count the extra work's sale total in the profit as
      // in the base of its percentage: 2250 + 830 - 2300.
      {P::PPEenheid,
       {{"lblLoonReal", 1300},
        {"lblMateriaalReal", 800},
        {"lblAlgemeenReal", 200},
        // Without a column of its own the extra work is in the plan's
        // labour and material and in its total: 2830 + 300 - 50.
        {"lblTotPlan", 3080},
        {"lblTotReal", 2300},
        {"lblTotDiff", 780},
        {"lblLoonMatPlan", 2830},
        {"lblToeslagenPlan", 300},
        {"lblKortingPlan", 50}},
       {{"lblPercTotalen", " 33,9%"}},
       {"lblLoonPlan", "lblLoonMeerwerk", "lblAangenomenMeerwerk"}},
      {P::PPEenheidMeerwerk,
       {{"lblTotDiff", 780},
        {"lblLoonMatPlan", 2000},
        {"lblTotPlan", 2250},
        {"lblLoonMeerwerk", 450},
        {"lblMateriaalMeerwerk", 260},
        {"lblAlgemeenMeerwerk", 120},
        {"lblTotMeerwerk", 830}},
       {{"lblPercTotalen", " 33,9%"}},
       {"lblAangenomenMeerwerk"}},
      // The extra work at the amount it was accepted for: 2250 + 1000 - 2300.
      {P::PPEenheidAangenomenMeerwerk,
       {{"lblAangenomenMeerwerk", 1000},
        {"lblTotMeerwerk", 3250},
        {"lblLoonMatPlan", 2000},
        {"lblTotPlan", 2250},
        {"lblTotDiff", 950}},
       {{"lblPercTotalen", " 41,3%"}},
       {"lblLoonMeerwerk"}},
  };
  const TResultatenInvoer in = ResultatenVoorbeeld();
  for (const PaneelVerwachting& g : gevallen) {
    // Puts the panel's name in the failure messages, since the same label names recur from panel
    // to panel.
    SCOPED_TRACE(ResultatenPaneelNaam(g.paneel));
    const TResultaten r = BerekenResultaten(g.paneel, in);
    for (const auto& [naam, bedrag] : g.bedragen) {
      const TResultaatBedrag* b = r.Bedrag(naam);
      // A missing label ends the whole test here, because the next line reads through the pointer;
      // the panels after it are then not checked.
      ASSERT_NE(b, nullptr) << naam;
      EXPECT_EQ(b->bedrag, Eur(bedrag)) << naam;
    }
    // Compared as formatted text, so rounding, decimal comma and padding count too: 1200 on 1000
    // has to read " 20,0%" with its leading space.
    for (const auto& [naam, tekst] : g.percentages)
      EXPECT_EQ(ResultaatPerc(r, naam), tekst) << naam;
    for (const char* naam : g.afwezig)
      EXPECT_EQ(r.Bedrag(naam), nullptr) << naam;
  }
}

// A hint depends on label and panel together: lblTotPlan has a different text on OffOrd,
// OffOrdMeerwerk and OrdOrd. The texts are compared literally, so a reworded hint has to be
// changed here as well.
TEST(Resultaten, HintsFollowThePanel) {
  const TResultatenInvoer in = ResultatenVoorbeeld();
  const TResultaten offOrd = BerekenResultaten(TResultatenPaneel::OffOrd, in);
  EXPECT_EQ(offOrd.Bedrag("lblTotPlan")->hint, "Aanbiedingbedrag (totaal calculatie)");
  EXPECT_EQ(offOrd.Percentage("percAlgemeen")->hint,
            "Winstpercentage op de algemene kosten, toeslagen en korting");
  const TResultaten mw = BerekenResultaten(TResultatenPaneel::OffOrdMeerwerk, in);
  EXPECT_EQ(mw.Bedrag("lblTotPlan")->hint, "Aanbiedingbedrag calculatie");
  // The purchase of calculation and extra work, line by line.
  EXPECT_EQ(mw.Bedrag("lblLoonReal")->hint,
            "Loonkosten inkoop voor de calculatie: " + MoneyToStr(Eur(1000)) +
                "\nLoonkosten inkoop voor het meerwerk: " + MoneyToStr(Eur(300)) +
                "\nTotale loonkosten inkoop voor dit project: " + MoneyToStr(Eur(1300)));
  const TResultaten aangenomen = BerekenResultaten(TResultatenPaneel::OffOrdAangenomenMw, in);
  EXPECT_EQ(aangenomen.Bedrag("lblLoonDiff")->hint, "Winst op het loon uit de calcualtie");
  const TResultaten regie = BerekenResultaten(TResultatenPaneel::OrdOrd, in);
  EXPECT_EQ(regie.Bedrag("lblTotPlan")->hint, "Totaal bedrag verkoop");
  EXPECT_EQ(regie.Percentage("percTotaal")->hint, "Winstpercentage op het hele project ");
  EXPECT_EQ(ResultatenPaneelCaption(TResultatenPaneel::PPEenheidAangenomenMeerwerk),
            "Resultaten project (Prijs per eenheid met aangenomen meerwerk)");
}

// The discount is subtracted, so -50 adds: 2300 + 50 = 2350, and with 1700 of purchase the profit
// becomes 650.
TEST(Resultaten, NegativeDiscountRaisesThePlan) {
  TResultatenInvoer in = ResultatenVoorbeeld();
  in.korting = Eur(-50);
  const TResultaten r = BerekenResultaten(TResultatenPaneel::OffOrd, in);
  EXPECT_EQ(r.Bedrag("lblTotPlan")->bedrag, Eur(2350));
  EXPECT_EQ(r.Bedrag("lblTotDiff")->bedrag, Eur(650));
}

// The text tells how far waarde lies from basis, as waarde / basis - 1: 900 on 1000 gives -10,0%.
// Two negative amounts divide to a positive ratio, so -150 on -100 is 50% and not negative.
TEST(Resultaten, PercentageAndItsOutOfRangeMark) {
  struct Geval {
    double waarde, basis;
    const char* tekst;
    bool negatief;
  };
  // Short texts are padded to six characters. 1000,0% is still printed while 1001% gets the mark.
  // A zero basis, which can't be divided by, gets the mark too and doesn't count as negative.
  const Geval gevallen[] = {
      {1200, 1000, " 20,0%", false},   {900, 1000, "-10,0%", true},
      {1000, 1000, "  0,0%", false},   {1200, 0, "*********", false},
      {-1400, 100, "*********", true},  // -1500 %: the mark, in red
      {11000, 1000, "1000,0%", false}, {11010, 1000, "*********", false},
      {-150, -100, " 50,0%", false},
  };
  for (const Geval& g : gevallen) {
    const TPercentageTekst t = PercentDiffTekst(Eur(g.waarde), Eur(g.basis));
    EXPECT_EQ(t.tekst, g.tekst) << g.waarde << " / " << g.basis;
    EXPECT_EQ(t.negatief, g.negatief) << g.waarde << " / " << g.basis;
  }
}

TEST(Resultaten, PanelChoiceEmbeddedAndOnItsOwn) {
  using P = TResultatenPaneel;
  struct Geval {
    int kind;
    bool meerwerk, aangenomen;
    P embedded, modaal;
  };
  // Embedded and on its own differ in three rows: accepted extra work of kind 1 falls back to
  // OffOrdMeerwerk, and kind 2 with extra work falls back to PPEenheid, accepted or not. Kind -1
  // gives no panel, while kind 7 with extra work gets the same panel as kind 0.
  const Geval gevallen[] = {
      {0, false, false, P::OffOrd, P::OffOrd},
      {1, false, false, P::OffOrd, P::OffOrd},
      {3, false, false, P::OrdOrd, P::OrdOrd},
      {0, true, false, P::OffOrdMeerwerk, P::OffOrdMeerwerk},
      {1, true, true, P::OffOrdAangenomenMw, P::OffOrdMeerwerk},
      {2, false, false, P::PPEenheid, P::PPEenheid},
      {2, true, false, P::PPEenheidMeerwerk, P::PPEenheid},
      {2, true, true, P::PPEenheidAangenomenMeerwerk, P::PPEenheid},
      {-1, false, false, P::Geen, P::Geen},
      {7, true, false, P::OffOrdMeerwerk, P::OffOrdMeerwerk},
  };
  for (const Geval& g : gevallen) {
    // The fourth argument is the embedded flag; each row is asked both ways.
    EXPECT_EQ(KiesResultatenPaneel(g.kind, g.meerwerk, g.aangenomen, true), g.embedded) << g.kind;
    EXPECT_EQ(KiesResultatenPaneel(g.kind, g.meerwerk, g.aangenomen, false), g.modaal) << g.kind;
  }
  // EXPECT_STREQ tells null from an empty string, so the name for no panel has to be a real, empty
  // text.
  EXPECT_STREQ(ResultatenPaneelNaam(P::Geen), "");
}

// Goes the whole way from a project with booked hours, through the totals read from it, to an
// amount on the panel.
TEST(Resultaten, ReadFromAProjectsOrderAndExtraWork) {
  TUitvoering u("R1", true);
  u.Uren(&u.jan, 120, EncodeDate(2026, 3, 2));            // 50.00 / 80.00
  u.Uren(&u.piet, 60, EncodeDate(2026, 3, 2), "", true);  // extra work 20.00 / 35.00
  // This overload works out the kind and the extra work from the project itself. The extra hours
  // booked above don't change the choice for time and material.
  EXPECT_EQ(KiesResultatenPaneel(*u.project, true), TResultatenPaneel::OrdOrd);
  const TResultatenInvoer in = LeesResultatenInvoer(*u.project);
  // Index 0 is purchase, 1 is sale. If the extra hours leaked into the order's staff, these would
  // read 70 and 115.
  EXPECT_EQ(in.order.personeel[0], Eur(50));
  EXPECT_EQ(in.order.personeel[1], Eur(80));
  EXPECT_EQ(in.meerwerk.personeel[0], Eur(20));
  // Time and material plans without a calculation.
  EXPECT_EQ(in.calcLoon, 0);
  const TResultaten r = BerekenResultaten(TResultatenPaneel::OrdOrd, in);
  // 80 - 50 = 30; the 15 earned on the extra hours, 35 - 20, stays out of this panel.
  EXPECT_EQ(r.Bedrag("lblTotaalDiff")->bedrag, Eur(30));
}

// Each step covers a tenth of the remaining distance plus one. Integer division makes that tenth
// zero below a distance of ten, and the plus one then keeps the panel moving, so it slows down but
// still arrives.
TEST(Resultaten, PanelSlideStepsReachTheTargetWithoutPassingIt) {
  struct Geval {
    int hoogte, doel;
    bool uitklappen;
    int verwacht;
  };
  // When the target is reached, or lies against the direction asked, the height comes back
  // unchanged. The loop below relies on that to end.
  const Geval gevallen[] = {
      {100, 24, false, 92},                        // 76 / 10 + 1 down
      {24, 200, true, 42},                         // 176 / 10 + 1 up
      {25, 24, false, 24},  {24, 24, true, 24},    // arrived
      {100, 24, true, 100}, {24, 200, false, 24},  // the other way: stop
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(ResultatenPaneelStap(g.hoogte, g.doel, g.uitklappen), g.verwacht)
        << g.hoogte << " -> " << g.doel;
  int hoogte = 24, stappen = 0;
  // Feeds each height back in until it no longer changes. The distance is 317 - 24 = 293, so the
  // first step is 29 + 1 = 30 and the last eight are 1 each: 37 steps in all, just within the
  // limit checked below.
  for (int volgende; (volgende = ResultatenPaneelStap(hoogte, 317, true)) != hoogte; ++stappen) {
    // Checked at each step, because an overshoot that is corrected later wouldn't show in the
    // final height.
    ASSERT_LE(volgende, 317);
    hoogte = volgende;
  }
  EXPECT_EQ(hoogte, 317);
  EXPECT_LT(stappen, 40);
}
