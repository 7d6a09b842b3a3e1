/*
 * Tests the editing of a surcharge from the typed text to the calculation. TToeslagBewerking holds
 * the surcharge being edited and rebuilds it when another kind is chosen, remembering values
 * between kinds; NeemBewerkteToeslagOver then brings the result into the calculation. The
 * remaining tests cover the free functions around it: making a surcharge for a chosen row, finding
 * and removing empty ones, toggling the passed-on hours and making standard surcharges. Kinds are
 * chosen by their index in Soorten(), so the numbers in the tests depend on that order.
 */
#include <gtest/gtest.h>

#include "calcDemoFixture.h"
#include "classes/calcEditor/toeslagBewerken.h"
#include "classes/toeslagU.h"

namespace {
// The cast cuts off toward zero, so half a unit is added away from zero first; otherwise a product
// that lands just below a whole unit would lose one.
TMoney ToeslagEur(double e) {
  return static_cast<TMoney>(e * MoneyScale + (e < 0 ? -0.5 : 0.5));
}
// Lets the tests write numbers with a point: where the separator is a comma, "7.5" becomes "7,5",
// both as input and as expected text.
std::string ToeslagGetal(const char* tekst) {
  std::string s = tekst;
  for (char& c : s)
    if (c == '.') c = DecimalSeparatorChar();
  return s;
}
}  // namespace

class ToeslagBewerking : public TCalcDemoTest {
 protected:
  ToeslagBewerking() {
    nieuw.SetName("Winterwerk");
    nieuw.SetDoel(Hoofd(1));
  }
  // A labour percentage with a name and a target but no value set; each test gets a fresh one.
  TToeslagArbKosten nieuw;
};

TEST_F(ToeslagBewerking, KindsOfTheFullCalculationAndTheirLabels) {
  TToeslagBewerking b(nieuw, true, 0, 0);
  ASSERT_EQ(b.Soorten().size(), 4u);
  const char* labels[] = {"Percentage van de arbeidkosten", "Percentage van de materiaalkosten",
                          "Percentage op de arbeid- en materiaalkosten", "Vast bedrag"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ToeslagSoortLabel(b.Soorten()[i]), labels[i]);
  EXPECT_EQ(NieuweToeslagSoortLabel(TToeslagAllekosten::StaticClass()), "");
  EXPECT_EQ(b.GekozenSoort(), 0);
  EXPECT_EQ(b.Toeslag().GetWaarde(), 0);  // a new surcharge starts at 0
}

TEST_F(ToeslagBewerking, ChoosingAKindRemembersTheTypedValueAndRebuilds) {
  TToeslagBewerking b(nieuw, true, ToeslagEur(250), ToeslagEur(5));
  b.ZetWaardeTekst(ToeslagGetal("7.5"));
  b.ZetDoorberekenen(true);
  EXPECT_TRUE(b.Toeslag().GetDoorberekenen());
  // Leaving the percentage keeps 7.5 as the last one, and the fixed amount starts at the 250 given
  // to the constructor. Name and target survive the rebuild; the passed-on flag is off for a fixed
  // amount, but comes back with the percentage.
  b.KiesSoort(3);  // fixed amount
  EXPECT_TRUE(Is<TToeslagVastBedrag>(&b.Toeslag()));
  EXPECT_EQ(b.LaatstePercentage(), ToeslagEur(7.5));
  EXPECT_EQ(b.WaardeTekst(), "250");
  EXPECT_EQ(b.Toeslag().GetWaarde(), ToeslagEur(250));
  EXPECT_EQ(b.Toeslag().GetDoel(), Hoofd(1));
  EXPECT_EQ(b.Toeslag().GetName(), "Winterwerk");
  EXPECT_FALSE(b.Toeslag().GetDoorberekenen());
  EXPECT_EQ(b.Uitleg(), "");
  b.KiesSoort(0);
  EXPECT_EQ(b.WaardeTekst(), ToeslagGetal("7.5"));
  EXPECT_TRUE(b.Toeslag().GetDoorberekenen());
  // Arrow down on the last kind wraps to the first; up on the first to the last.
  b.KiesSoort(3);
  b.VolgendeSoort(false);
  EXPECT_EQ(b.GekozenSoort(), 0);
  b.VolgendeSoort(true);
  EXPECT_EQ(b.GekozenSoort(), 3);
}

TEST_F(ToeslagBewerking, ExplanationAndPassedOnHours) {
  TToeslagBewerking b(nieuw, true, 0, 0);
  b.ZetWaardeTekst("10");
  b.MaakToeslag();
  const TMoney basis = b.Toeslag().GetBasisPerStuk(1);
  // With a base of 0 the explanation would prove nothing about the percentage; at 10 percent a
  // base of 200 gives 20.
  ASSERT_GT(basis, 0);
  EXPECT_EQ(b.Uitleg(), "% van " + MoneyToStr(basis) + " = " +
                            MoneyToStr(MoneyPercentage(basis, ToeslagEur(10))));
  // Compares only the start of the text, as the number of hours depends on the demo calculation.
  EXPECT_EQ(b.DoorberekendeUrenTekst().rfind("Doorberekende uren: ", 0), 0u);
  b.ZetDoorberekenen(false);
  EXPECT_EQ(b.DoorberekendeUrenTekst(), "");
}

TEST_F(ToeslagBewerking, CloseChecks) {
  struct TGeval {
    int soort;
    const char* waarde;
    const char* naam;
    const char* melding;
  };
  // The kind decides whether the message speaks of a percentage or an amount. Text that is no
  // number is refused like a negative value, a name of only spaces counts as empty, and an empty
  // message means the editor may close.
  const TGeval gevallen[] = {
      {0, "-5", "Winterwerk", "Het percentage moet groter dan 0 zijn"},
      {0, "abc", "Winterwerk", "Het percentage moet groter dan 0 zijn"},
      {3, "-5", "Winterwerk", "Het bedrag moet groter dan 0 zijn"},
      {3, "0", "Winterwerk", "Het bedrag moet groter dan 0 zijn"},
      {3, "25", "  ", "de omschrijving mag niet leeg zijn"},
      {1, "3", "Winterwerk", ""},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.waarde);
    TToeslagBewerking b(nieuw, true, 0, 0);
    // The kind goes first, because choosing one replaces the value text by the remembered value.
    b.KiesSoort(g.soort);
    b.ZetWaardeTekst(g.waarde);
    b.ZetNaam(g.naam);
    EXPECT_EQ(b.SluitControle(), g.melding);
  }
}

TEST_F(ToeslagBewerking, EditingKeepsTheValueAsRememberedAndAKindChangeReplacesInTheSameRow) {
  TToeslag* oud = nullptr;
  for (int i = 0; i < calc->ToeslagCount(); ++i)
    if (Is<TToeslagArbKosten>(calc->GetToeslag(i))) oud = calc->GetToeslag(i);
  ASSERT_NE(oud, nullptr);
  const int index = calc->ProjectToeslagenHandler().IndexOfToeslag(oud);
  // When editing, the last percentage comes from the surcharge itself, 10, and not from the
  // amounts passed in.
  TToeslagBewerking b(*oud, false, ToeslagEur(99), 0);
  EXPECT_EQ(b.LaatstePercentage(), ToeslagEur(10));
  EXPECT_EQ(b.WaardeTekst(), "10");

  // Same kind: the values are taken over by the surcharge itself.
  b.ZetWaardeTekst("12");
  EXPECT_EQ(NeemBewerkteToeslagOver(*calc, oud, *b.GetToeslag()), oud);
  EXPECT_EQ(oud->GetWaarde(), ToeslagEur(12));

  // Another kind: a new object at the same place, aimed at the same target.
  b.KiesSoort(3);
  b.ZetWaardeTekst("40");
  // Read before the take-over, since afterwards another object stands in the place of oud.
  TCalcElt* doel = oud->GetDoel();
  TToeslag* nieuwObject = NeemBewerkteToeslagOver(*calc, oud, *b.GetToeslag());
  EXPECT_TRUE(Is<TToeslagVastBedrag>(nieuwObject));
  EXPECT_EQ(calc->ProjectToeslagenHandler().IndexOfToeslag(nieuwObject), index);
  EXPECT_EQ(nieuwObject->GetDoel(), doel);
  EXPECT_EQ(nieuwObject->GetWaarde(), ToeslagEur(40));
}

TEST_F(ToeslagBewerking, NewOnASurchargeRowAimsAtItsTarget) {
  TToeslagVastBedrag standaard(-1, true);
  standaard.SetName("Steiger");
  TToeslag* bestaand = calc->GetToeslag(0);
  // A surcharge as the chosen row passes on its own target; another calculation element, as in the
  // last check, becomes the target itself.
  auto t = NieuweToeslagVoor(standaard, bestaand);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetDoel(), bestaand->GetDoel());
  EXPECT_EQ(t->GetName(), "Steiger");
  EXPECT_EQ(NieuweToeslagVoor(standaard, Hoofd(0))->GetDoel(), Hoofd(0));
}

TEST_F(ToeslagBewerking, EmptySurchargesAreAskedAboutAndRemoved) {
  EXPECT_EQ(EersteLegeToeslag(*calc), nullptr);
  auto* leeg = new TToeslagVastBedrag(-1, true);
  leeg->SetName("Leeg");
  // It has a target, so it counts as empty only because its value is still 0.
  leeg->SetDoel(calc);
  calc->AddToeslag(leeg, true);
  ASSERT_EQ(EersteLegeToeslag(*calc), leeg);
  EXPECT_EQ(LegeToeslagVraag(*leeg),
            "De toeslag Leeg is nog niet toegekend of het bedrag/percentage is 0. Deze toeslag "
            "wordt daarom na sluiten van dit scherm gewist.  Wilt u toch afsluiten J/N");
  const int voor = calc->ToeslagCount();
  EXPECT_EQ(VerwijderLegeToeslagen(*calc), 1);
  EXPECT_EQ(calc->ToeslagCount(), voor - 1);
}

TEST_F(ToeslagBewerking, PassedOnHoursToggleOnlyForLabourPercentages) {
  TToeslagArbKosten arbeid;
  arbeid.SetDoel(Hoofd(0));
  arbeid.SetWaarde(ToeslagEur(10));
  ASSERT_TRUE(arbeid.GetDoorberekenen());  // a labour percentage starts passed on
  // The result tells whether the surcharge can be toggled, not the new state: it is true for
  // switching off as well as on.
  EXPECT_TRUE(WisselDoorberekenen(arbeid));
  EXPECT_FALSE(arbeid.GetDoorberekenen());
  EXPECT_EQ(arbeid.GetDoorberekendeUren(), 0);
  EXPECT_TRUE(WisselDoorberekenen(arbeid));
  EXPECT_TRUE(arbeid.GetDoorberekenen());
  EXPECT_GT(arbeid.GetDoorberekendeUren(), 0);
  TToeslagVastBedrag vast;
  EXPECT_FALSE(WisselDoorberekenen(vast));
  EXPECT_FALSE(vast.GetDoorberekenen());
}

TEST(NieuweStandaardToeslag, ChecksAndTheFlagOnlyForLabour) {
  EXPECT_EQ(NieuweToeslagControle("  ", TToeslagVastBedrag::StaticClass()),
            "De omschrijving van de soort toeslag mag niet leeg zijn");
  EXPECT_EQ(NieuweToeslagControle("Steiger", nullptr), "U moet een berekeningswijze kiezen");
  EXPECT_EQ(NieuweToeslagControle("Steiger", TToeslagVastBedrag::StaticClass()), "");
  ASSERT_EQ(NieuweToeslagSoorten().size(), 4u);
  EXPECT_EQ(NieuweToeslagSoortLabel(NieuweToeslagSoorten()[2]),
            "percentage van arbeidskosten + materiaalkosten");
  // The flag passed in overrides the default, as a labour percentage otherwise starts passed on.
  auto arbeid = MaakStandaardToeslag(TToeslagArbKosten::StaticClass(), "Klein werk", false);
  EXPECT_FALSE(arbeid->GetDoorberekenen());
  EXPECT_EQ(arbeid->GetWaarde(), 0);
  // Asking for passed-on hours has no effect on a fixed amount.
  auto vast = MaakStandaardToeslag(TToeslagVastBedrag::StaticClass(), "Steiger", true);
  EXPECT_FALSE(vast->GetDoorberekenen());
  EXPECT_EQ(vast->GetName(), "Steiger");
}
