/*
 * Tests how the surcharges of a project calculation are shown, edited and aimed at a target, using
 * the demo calculation of TCalcDemoTest. Typed text goes through ValideerPrjToeslagCel, which
 * changes the surcharge when the text is valid and otherwise returns a message and leaves it
 * alone. Possible targets come from ToeslagDoelKandidaten, limited to the classes that the
 * calculation names, and TToeslagDoelKeuze holds one checked row or none. Many expected values are
 * read from the live calculation, so they follow the demo data.
 */
#include <gtest/gtest.h>

#include "calcDemoFixture.h"
#include "classes/calcEditor/prjToeslagen.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"

namespace {
TMoney PrjToeslagEur(double e) {
  return static_cast<TMoney>(e * MoneyScale + (e < 0 ? -0.5 : 0.5));
}
// Test texts are written with a point; this puts in the separator in use, so "12.345" becomes
// "12,345" where that is a comma.
std::string PrjToeslagGetal(std::string s) {
  for (char& c : s)
    if (c == '.') c = DecimalSeparatorChar();
  return s;
}
}  // namespace

class PrjToeslagen : public TCalcDemoTest {
 protected:
  std::vector<TClass> Doelklassen() {
    std::vector<TClass> klassen;
    calc->DoelClasses(klassen);
    return klassen;
  }
};

TEST_F(PrjToeslagen, RowsAndCellTextsPerKind) {
  EXPECT_EQ(PrjToeslagRijen(*calc).size(), static_cast<size_t>(calc->ToeslagCount()));
  auto* mat = EersteToeslag<TToeslagMatKosten>();  // 7.5 % on the first main part
  auto* arbeid = EersteToeslag<TToeslagArbKosten>();
  auto* vast = EersteToeslag<TToeslagVastBedrag>();  // on the calculation
  ASSERT_TRUE(mat && arbeid && vast);
  // 7.5 shows as a whole number but stays 7.50.
  EXPECT_EQ(PrjToeslagCelTekst(*mat, ptkWaarde), "8");
  EXPECT_EQ(mat->GetWaarde(), PrjToeslagEur(7.5));
  EXPECT_EQ(PrjToeslagCelTekst(*mat, ptkDoel), Hoofd(0)->GetName());
  EXPECT_EQ(PrjToeslagCelTekst(*mat, ptkSoort),
            "percentage over de materiaalkosten a " + mat->BasisPerStukAsString(1));
  EXPECT_EQ(PrjToeslagCelTekst(*vast, ptkSoort), "vast bedrag");
  EXPECT_EQ(PrjToeslagCelTekst(*vast, ptkDoel), "Hele calculatie");
  EXPECT_EQ(PrjToeslagCelTekst(*vast, ptkBedrag), MoneyToStr(vast->GetBedrag(1)));
  EXPECT_EQ(PrjToeslagCelTekst(*vast, ptkDoorberekenen), "False");
  EXPECT_EQ(PrjToeslagCelTekst(*arbeid, ptkDoorberekenen), "True");
  EXPECT_EQ(PrjToeslagCelTekst(*arbeid, ptkUren), arbeid->DoorberekendAsString());
  EXPECT_EQ(PrjToeslagCelTekst(*arbeid, ptkUren).rfind("Doorberekend ", 0), 0u);
  // Belongs to no calculation and has no target, hence "Geen".
  TToeslagVastBedrag los;
  EXPECT_EQ(PrjToeslagCelTekst(los, ptkDoel), "Geen");
  EXPECT_EQ(std::string(PrjToeslagKop(ptkDoel)), "Projecdelen");
}

TEST_F(PrjToeslagen, WhatMayBeEditedAndTheCheckedEdits) {
  auto* arbeid = EersteToeslag<TToeslagArbKosten>();
  auto* vast = EersteToeslag<TToeslagVastBedrag>();
  for (int k = 0; k < PrjToeslagKolomCount; ++k) {
    // These three columns are editable for both kinds; ptkDoorberekenen only for the labour
    // surcharge. With the last argument true, no column is.
    const bool gewoon = k == ptkOmschrijving || k == ptkDoel || k == ptkWaarde;
    EXPECT_EQ(PrjToeslagBewerkbaar(*vast, k, false), gewoon) << k;
    EXPECT_EQ(PrjToeslagBewerkbaar(*arbeid, k, false), gewoon || k == ptkDoorberekenen) << k;
    EXPECT_FALSE(PrjToeslagBewerkbaar(*arbeid, k, true)) << k;
  }
  // Kept to prove that a refused text leaves the surcharge as it was.
  const std::string naam = vast->GetName();
  const TMoney waarde = vast->GetWaarde();
  struct Geval {
    int kolom;
    std::string tekst;
    bool geldig;
  };
  // The last case is a proper value in a column that is not editable for a fixed amount, so it is
  // refused as well.
  for (const Geval& g : {Geval{ptkOmschrijving, "   ", false}, Geval{ptkWaarde, "abc", false},
                         Geval{ptkWaarde, "", false}, Geval{ptkDoorberekenen, "True", false}}) {
    const TPrjToeslagEdit edit = ValideerPrjToeslagCel(*vast, g.kolom, g.tekst);
    EXPECT_EQ(edit.Geldig, g.geldig) << g.tekst;
    EXPECT_EQ(vast->GetName(), naam);
    EXPECT_EQ(vast->GetWaarde(), waarde);
    if (g.kolom == ptkOmschrijving) {
      EXPECT_EQ(edit.Melding, "De omschrijving mag niet leeg zijn");
    } else if (g.kolom == ptkWaarde) {
      EXPECT_EQ(edit.Melding, CheckMoneyText(g.tekst));
    }
  }
  EXPECT_TRUE(ValideerPrjToeslagCel(*vast, ptkOmschrijving, " Steiger ").Geldig);
  EXPECT_EQ(vast->GetName(), " Steiger ");  // untrimmed, as typed
  EXPECT_TRUE(ValideerPrjToeslagCel(*vast, ptkWaarde, PrjToeslagGetal("12.345")).Geldig);
  EXPECT_EQ(vast->GetWaarde(), PrjToeslagEur(12.35));  // rounded to cents
}

TEST_F(PrjToeslagen, ANewProjectSurchargeCopiesTheDefault) {
  TToeslagArbKosten standaard(17, true);
  standaard.SetName("Klein werk");
  standaard.SetWaarde(PrjToeslagEur(4));
  standaard.SetDoorberekenen(false);
  auto nieuw = ProjectToeslagVanStandaard(standaard);
  EXPECT_TRUE(Is<TToeslagArbKosten>(nieuw.get()));
  // The new surcharge does not take over the id of the default, and has no target yet.
  EXPECT_EQ(nieuw->GetID(), -1);
  EXPECT_EQ(nieuw->GetName(), "Klein werk");
  EXPECT_EQ(nieuw->GetWaarde(), PrjToeslagEur(4));
  EXPECT_FALSE(nieuw->GetDoorberekenen());
  EXPECT_EQ(nieuw->GetDoel(), nullptr);
}

TEST_F(PrjToeslagen, TargetsInTreeOrderAndOneCheckedRow) {
  const std::vector<TCalcElt*> doelen = ToeslagDoelKandidaten(*calc, Doelklassen());
  // The calculation comes first, then each main part directly followed by its own parts.
  std::vector<TCalcElt*> verwacht{calc};
  for (int h = 0; h < calc->HoofdProjectdeelCount(); ++h) {
    verwacht.push_back(Hoofd(h));
    for (int d = 0; d < Hoofd(h)->ProjectdeelCount(); ++d)
      verwacht.push_back(Deel(h, d));
  }
  EXPECT_EQ(doelen, verwacht);  // no lines, no surcharges

  // The third argument is the present target, whose row starts out checked.
  TToeslagDoelKeuze keuze(*calc, Doelklassen(), Hoofd(1));
  EXPECT_EQ(keuze.Gekozen(), Hoofd(1));
  EXPECT_EQ(TToeslagDoelKeuze::RijTekst(calc), "Hele calculatie");
  // In read-only mode the answer is a message and the choice stays.
  EXPECT_EQ(keuze.Vink(0, true, true), "Alleen lezen!");
  EXPECT_EQ(keuze.Gekozen(), Hoofd(1));
  // Checking a row replaces the earlier choice; Hoofd(1) need not be unchecked first.
  EXPECT_EQ(keuze.Vink(2, true, false), "");
  EXPECT_EQ(keuze.Gekozen(), keuze.Rijen()[2]);
  keuze.Vink(1, false, false);  // not the checked one: nothing changes
  EXPECT_EQ(keuze.Gekozen(), keuze.Rijen()[2]);
  // Unchecking the checked row leaves no target, which OkControle then refuses.
  keuze.Vink(2, false, false);
  EXPECT_EQ(keuze.Gekozen(), nullptr);
  EXPECT_EQ(keuze.OkControle(), "Er moet minimaal één regel aangevinkt staan");
}

TEST_F(PrjToeslagen, ACalculationWithoutMainPartsHasOneTarget) {
  // Each removal shifts the rest down, so index 0 is taken until none is left.
  while (calc->HoofdProjectdeelCount() > 0)
    calc->RemoveHoofdProjectdeel(Hoofd(0), true);
  EXPECT_EQ(ToeslagDoelKandidaten(*calc, Doelklassen()), std::vector<TCalcElt*>{calc});
}
