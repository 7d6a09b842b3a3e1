/*
 * Checks the text, format, editability, edits and hints of the calculation grid's cells against
 * the demo project the fixture builds. A cell is addressed by a model element and a fixed entry
 * number. TCalcKolommen turns a grid column into that number, CalcCelTekst reads the model for it,
 * and ValideerCalcCel checks a typed text and writes what it accepts into the model. The tests may
 * change that model freely, because googletest builds a new fixture for each one. The name limit
 * at the end is tried on plain strings, without a project.
 */
#include <gtest/gtest.h>

#include <set>

#include "calcDemoFixture.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/meetstaatU.h"
#include "classes/toeslagU.h"

using CalcCellen = TCalcDemoTest;

// Compares emptiness for the whole range of entries per row kind, so a cell that is wrongly filled
// fails just like one that is wrongly blank. Entry 2, the factor, is filled for both kinds of part
// but blank for the calculation itself.
TEST_F(CalcCellen, EachRowKindFillsOnlyItsOwnEntries) {
  TToeslag* vast = nullptr;
  TToeslag* arbeid = nullptr;
  // The surcharges are found by type, not by index, so their order in the demo project does not
  // matter. With several of a kind the last one wins, and a kind that is absent leaves its pointer
  // null for the assertion to catch.
  for (int i = 0; i < calc->ToeslagCount(); ++i) {
    if (Is<TToeslagVastBedrag>(calc->GetToeslag(i))) vast = calc->GetToeslag(i);
    if (Is<TToeslagArbKosten>(calc->GetToeslag(i))) arbeid = calc->GetToeslag(i);
  }
  ASSERT_TRUE(vast && arbeid);
  // The expected set {0, 5, 7} for the hour surcharge holds with this flag on, so it has to be set
  // before the cells are read.
  arbeid->SetDoorberekenen(true);
  struct TRij {
    const char* wat;
    TCalcElt* element;
    std::set<int> gevuld;
  };
  const TRij rijen[] = {
      {"calculation", calc, {0, 1, 5, 7, 9, 12, 13}},
      {"main part", Hoofd(0), {0, 1, 2, 5, 7, 9, 12, 13}},
      {"project part", Deel(0, 0), {0, 1, 2, 5, 7, 9, 12, 13}},
      {"line", Regel(0, 0, 0), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}},
      {"amount surcharge", vast, {0, 12, 13}},
      {"hour surcharge", arbeid, {0, 5, 7}},
  };
  for (const TRij& rij : rijen) {
    SCOPED_TRACE(rij.wat);
    // Here k is an entry number, not a grid column, so hidden columns play no part in the
    // comparison.
    for (int k = 0; k < CalcKolomCount; ++k)
      EXPECT_EQ(CalcCelTekst(rij.element, k).empty(), rij.gevuld.count(k) == 0) << "entry " << k;
  }
  EXPECT_EQ(CalcCelTekst(calc, ckNaam), "Hele calculatie");
  EXPECT_EQ(CalcCelTekst(calc, ckTotaleKosten), calc->TotaalExclBtwAsString(VerkoopPrijs));
  EXPECT_EQ(CalcCelTekst(Regel(0, 0, 0), ckNaam), "Kozijn 1");
  EXPECT_EQ(CalcCelTekst(nullptr, ckNaam), "");
}

TEST_F(CalcCellen, ALineDimensionsPerUnitAndTotalCost) {
  TProjectDeelRegel* regel = Regel(0, 1, 1);  // quantity 2 in a part of quantity 2
  ASSERT_EQ(regel->GetTotaalAantal(), 4);
  // One perimeter: (2.10 + 0.95) × 2 × 2 pieces (measurement) ... × 4.
  EXPECT_NE(CalcCelTekst(regel, ckAfmetingen).find(" m"), std::string::npos);
  EXPECT_EQ(CalcCelTekst(regel, ckAfmetingen).back() == '/', false);
  // The total cell adds labour, including the surcharges that are passed on, to material. Labour
  // must be above zero, or a cell that left it out would still match the sum.
  const TMoney arbeid = regel->GetArbeidsKostenTotaal(VerkoopPrijs, DoorberekendeToeslagen);
  const TMoney materiaal = regel->GetMatKostenTotaal(VerkoopPrijs);
  EXPECT_GT(arbeid, 0);
  EXPECT_EQ(CalcCelTekst(regel, ckTotaleKosten), MoneyToStr(arbeid + materiaal));
}

// A line without dimensions separates two kinds of blank: its per-unit cells show "0", while its
// dimensions and total stay empty.
TEST_F(CalcCellen, ALineWithoutMeasurementsShowsZeroPerUnitAndNoTotal) {
  auto* leeg = static_cast<TProjectDeelRegel*>(calc->CreateRegel());
  // The new line borrows the building part of an existing line before it joins the part, so that
  // its cells have one to work with.
  leeg->SetBouwdeel(Regel(0, 0, 0)->GetBouwdeel());
  Deel(0, 0)->AddRegel(leeg, -1, true);
  for (int k :
       {ckArbeidPerEenheid, ckArbeidKostenPerEenheid, ckMateriaalPerEenheid, ckKostenPerEenheid})
    EXPECT_EQ(CalcCelTekst(leeg, k), "0") << k;
  EXPECT_EQ(CalcCelTekst(leeg, ckAfmetingen), "");
  EXPECT_EQ(CalcCelTekst(leeg, ckTotaleKosten), "");
}

// Whether a line has dimensions must follow from their count, not from the value of the first one.
// Here the first is 0 but the count is above zero, so the total has to appear, unlike on the line
// without measurements.
TEST_F(CalcCellen, ALineWhoseFirstDimensionIsZeroStillShowsItsLabourAndMaterial) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  regel->GetConcrBouwdeel(0)->GetMeetstaat()->SetAantal(0);
  // The changed measurement reaches the line's totals through this reset. The assertions below
  // confirm that the dimension still exists and now has the value 0.
  regel->ResetAfmetingen();
  ASSERT_GT(regel->TotAfmetingCount(), 0);
  ASSERT_EQ(regel->GetTotAfmeting(0)->GetWaarde(), 0);
  const TMoney som = regel->GetArbeidsKostenTotaal(VerkoopPrijs, DoorberekendeToeslagen) +
                     regel->GetMatKostenTotaal(VerkoopPrijs);
  ASSERT_GT(som, 0);  // the loose operations have their own dimensions
  EXPECT_EQ(CalcCelTekst(regel, ckTotaleKosten), MoneyToStr(som));
}

TEST_F(CalcCellen, HiddenFactorShiftsTheCellsButEditsReachTheRightEntry) {
  TCalcKolommen k(1000);
  k.ZetZichtbaar(ckFactor, false);
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  const int gridKolom = 1;  // the grid column after the name
  // With the remark (entry 1) hidden by default and the factor (entry 2) hidden here, grid column
  // 1 lands on entry 3, the dimensions, which cannot be edited.
  const int kolom = k.KolomVanGrid(gridKolom);
  EXPECT_EQ(kolom, ckAfmetingen);
  EXPECT_FALSE(CalcCelBewerkbaar(regel, kolom, false));
  k.ZetZichtbaar(ckOpmerking, true);
  // Showing the remark gives the same grid column another entry, so the value in kolom is out of
  // date. The column must be translated again after each change of visibility, as the edit below
  // does.
  EXPECT_EQ(k.KolomVanGrid(gridKolom), ckOpmerking);
  const TCalcCelEdit edit =
      ValideerCalcCel(regel, k.KolomVanGrid(gridKolom), "oostzijde", "regel 1");
  EXPECT_TRUE(edit.Geldig);
  EXPECT_EQ(regel->GetBeschrijving(), "oostzijde");
  EXPECT_EQ(regel->GetAantal(), 1);
}

// The rows run in order on the same three elements, so each expected name and quantity includes
// what earlier rows changed. The accepted edits of the line and the part therefore come after
// their refused ones; moving "factor 3" up would break the later rows that expect "2".
TEST_F(CalcCellen, EditsPerRowKindAndRefusedOnesLeaveTheModelAlone) {
  struct TEdit {
    const char* wat;
    TCalcElt* element;
    int kolom;
    std::string tekst;
    bool geldig;
    std::string melding;
    // These are checked after refused edits too, which proves that a refusal leaves the element as
    // it was.
    std::string naam, aantal;  // the element afterwards
  };
  TProjectDeelRegel* regel = Regel(0, 0, 1);
  TBaseProjectDeel* deel = Deel(0, 1);
  THoofdProjectdeel* hoofd = Hoofd(1);
  // Copies taken before the loop, since the edits below rename the part.
  const std::string regelNaam = regel->GetName(), deelNaam = deel->GetName();
  // Valid does not imply changed: a blank part name is accepted with a message and the old name
  // stays, whereas a blank line name is refused.
  const TEdit edits[] = {
      {"line: blank name", regel, ckNaam, "  ", false, "Het bouwdeelsoort mag niet leeg zijn",
       regelNaam, "2"},
      {"line: factor 1,5", regel, ckFactor, "1,5", false, "1,5 is niet een geheel getal", regelNaam,
       "2"},
      {"line: letters", regel, ckFactor, "x2", false, "x is geen geldig karakter", regelNaam, "2"},
      {"line: empty factor", regel, ckFactor, "", false, "mag niet leeg zijn", regelNaam, "2"},
      {"line: negative factor", regel, ckFactor, "-3", false, "aantal moet positief zijn ",
       regelNaam, "2"},
      {"line: factor 3", regel, ckFactor, "3", true, "", regelNaam, "3"},
      {"part: blank name", deel, ckNaam, " ", true, "De omschrijving mag niet leeg blijven",
       deelNaam, "2"},
      {"part: factor 1,5", deel, ckFactor, "1,5", false, "", deelNaam, "2"},
      {"part: huge factor", deel, ckFactor, "99999999999", false, "", deelNaam, "2"},
      {"part: negative factor", deel, ckFactor, "-1", false, "", deelNaam, "2"},
      {"part: new name", deel, ckNaam, "Zolder", true, "", "Zolder", "2"},
      {"main part: factor 2", hoofd, ckFactor, "2", true, "", "Hoofddeel 2", "2"},
      {"main part: system column", hoofd, ckSysteem, "x", false, "", "Hoofddeel 2", "2"},
  };
  for (const TEdit& e : edits) {
    SCOPED_TRACE(e.wat);
    const std::string oud = CalcCelTekst(e.element, e.kolom);
    const TCalcCelEdit edit = ValideerCalcCel(e.element, e.kolom, e.tekst, oud);
    EXPECT_EQ(edit.Geldig, e.geldig);
    // A refused edit with no expected text must still give some message, except in the system
    // column, where the message is left open. An accepted edit is compared exactly, so an empty
    // expectation there means no message at all.
    if (!e.melding.empty() || e.geldig) {
      EXPECT_EQ(edit.Melding, e.melding);
    } else if (e.kolom != ckSysteem) {
      EXPECT_FALSE(edit.Melding.empty());
    }
    EXPECT_EQ(e.element->GetName(), e.naam);
    EXPECT_EQ(e.element->AantalAsString(), e.aantal);
  }
}

TEST_F(CalcCellen, RenamingALineSavesItAndGivesTheNotice) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  // The notice quotes the building part's own name, which the renamed line keeps referring to, and
  // not the line's previous text.
  const std::string bouwdeel = regel->GetBouwdeel()->GetName();
  const TCalcCelEdit edit = ValideerCalcCel(regel, ckNaam, "Voordeur", "Kozijn 1");
  EXPECT_TRUE(edit.Geldig);
  EXPECT_TRUE(edit.Opslaan);
  EXPECT_EQ(regel->GetName(), "Voordeur");
  EXPECT_EQ(edit.HernoemMelding,
            "U heeft de naam van bouwdeel '" + bouwdeel + "' gewijzigd naar 'Voordeur'.\n" +
                "Het programma blijft deze regel behandelen alsof het '" + bouwdeel + "' is.");
  // A text equal to the old one gives nothing to save.
  EXPECT_FALSE(ValideerCalcCel(regel, ckNaam, "Voordeur", "Voordeur").Opslaan);
}

TEST_F(CalcCellen, RemarksOverFiftyCharactersAreCutCountingUtf8CharactersOnce) {
  const std::string vijftig = std::string(48, 'a') + "éé";  // 50 characters, 52 bytes
  std::string melding;
  EXPECT_EQ(GecontroleerdeOpmerking(vijftig, melding), vijftig);
  EXPECT_EQ(melding, "");
  // The remark has 55 characters in 58 bytes, so the excess is 5; counting bytes would report 8
  // and could cut through a letter. The shortened text is stored and the edit still counts as
  // valid.
  const TCalcCelEdit edit = ValideerCalcCel(Hoofd(0), ckOpmerking, vijftig + "ëxtra", "");
  EXPECT_EQ(edit.Melding, "Het veld 'opmerking' is 5 letters te lang en wordt daarom ingekort");
  EXPECT_EQ(Hoofd(0)->GetBeschrijving(), vijftig);
  EXPECT_TRUE(edit.Geldig);
}

TEST_F(CalcCellen, FormatsAndEditability) {
  EXPECT_EQ(CalcCelOpmaak(calc, ckNaam, false).Achtergrond, 0xD0D0D0u);
  EXPECT_TRUE(CalcCelOpmaak(calc, ckNaam, false).Vet);
  EXPECT_EQ(CalcCelOpmaak(Hoofd(0), ckNaam, false).Achtergrond, 0x95904Au);
  EXPECT_EQ(CalcCelOpmaak(Deel(0, 0), ckNaam, false).Achtergrond, 0xD2D200u);
  EXPECT_TRUE(CalcCelOpmaak(Deel(0, 0), ckNaam, false).Vet);
  // Bold depends on the column as well as the row: the part's name has it, its remark does not.
  EXPECT_FALSE(CalcCelOpmaak(Deel(0, 0), ckOpmerking, false).Vet);
  EXPECT_EQ(CalcCelOpmaak(Regel(0, 0, 0), ckNaam, false).Achtergrond, 0xFFFFFFu);
  EXPECT_FALSE(CalcCelOpmaak(Regel(0, 0, 0), ckNaam, false).Vet);
  EXPECT_EQ(CalcCelOpmaak(calc->GetToeslag(0), ckNaam, false).Achtergrond, 0x20B0F0u);
  EXPECT_EQ(CalcCelOpmaak(Regel(0, 0, 0), ckSysteem, true).Achtergrond, 0x00FFFFu);
  EXPECT_EQ(CalcCelOpmaak(Regel(0, 0, 0), ckFactor, false).Uitlijning, TCalcUitlijning::Midden);

  EXPECT_TRUE(CalcCelBewerkbaar(calc, ckOpmerking, false));
  EXPECT_FALSE(CalcCelBewerkbaar(calc, ckNaam, false));
  EXPECT_TRUE(CalcCelBewerkbaar(Regel(0, 0, 0), ckFactor, false));
  // The last argument blocks an edit that is otherwise allowed, as the same cell with false on the
  // line above shows.
  EXPECT_FALSE(CalcCelBewerkbaar(Regel(0, 0, 0), ckFactor, true));
  EXPECT_FALSE(CalcCelBewerkbaar(calc->GetToeslag(0), ckNaam, false));
}

TEST_F(CalcCellen, Hints) {
  EXPECT_EQ(PerStukHint(Deel(0, 0), ckTotaleKosten), "");  // quantity 1 of 1
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix
  // without fixing the amount. The part has quantity 2; with quantity 1 there is no hint.
  EXPECT_EQ(PerStukHint(Deel(0, 1), ckTotaleKosten).rfind("Bedrag per stuk: ", 0), 0u);
  EXPECT_EQ(PerStukHint(Deel(0, 1), ckArbeidKosten), "");
  const std::string hint = CalcTotaalHint(calc);
  EXPECT_EQ(hint.rfind("Totaal inclusief BTW (21", 0), 0u);
  EXPECT_NE(hint.find(calc->TotaalInclBtwAsString(VerkoopPrijs)), std::string::npos);
  // The grid's hint per row kind and entry.
  EXPECT_EQ(CalcCelHint(calc, ckTotaleKosten), hint);
  EXPECT_EQ(CalcCelHint(calc, ckToeslagKosten), "");
  EXPECT_EQ(CalcCelHint(Deel(0, 1), ckTotaleKosten), PerStukHint(Deel(0, 1), ckTotaleKosten));
  EXPECT_EQ(CalcCelHint(Regel(0, 0, 0), ckTotaleKosten), "");
  EXPECT_EQ(CalcCelHint(nullptr, ckTotaleKosten), "");
}

TEST_F(CalcCellen, SystemHintOnlyWhileASystemIsChosen) {
  // Starts as true so that the first call has to clear it. The flag becomes true just for a line's
  // system cell with a system chosen; other cells return the bare code and clear it.
  bool opRegel = true;
  EXPECT_EQ(SysteemHint(Regel(0, 0, 0), ckSysteem, "", opRegel), "");
  EXPECT_FALSE(opRegel);
  EXPECT_EQ(SysteemHint(Regel(0, 0, 0), ckSysteem, "S12", opRegel),
            "Klik hier om het systeem S12 toe te passen op het projectdeel " +
                Regel(0, 0, 0)->GetBouwdeel()->GetName());
  EXPECT_TRUE(opRegel);
  EXPECT_EQ(SysteemHint(Regel(0, 0, 0), ckNaam, "S12", opRegel), "S12");
  EXPECT_FALSE(opRegel);
  EXPECT_EQ(SysteemHint(Deel(0, 0), ckSysteem, "S12", opRegel), "S12");
  EXPECT_EQ(SysteemHint(nullptr, ckSysteem, "S12", opRegel), "");
}

TEST(ProjectdeelNaam, TheFiftyFirstCharacterIsRefused) {
  const std::string vijftig(50, 'a');
  const std::string vijftigUtf8 = std::string(49, 'a') + "\xc3\xab";  // 50 characters
  struct Geval {
    std::string voor, cel, na;
    bool beperkt;
  };
  // The limit counts characters without outer blanks: fifty letters plus two blanks pass
  // unchanged, although the string is 52 long. Once over the limit, the result is the first fifty
  // characters without those blanks, also when the old name was already too long.
  for (const Geval& g : {
           Geval{"abc", "abcd", "abcd", false},
           Geval{vijftig, vijftig + "  ", vijftig + "  ", false},  // blanks do not count
           Geval{vijftig, vijftig + "b", vijftig, true},
           Geval{vijftigUtf8, vijftigUtf8 + "b", vijftigUtf8, true},
           Geval{"  " + vijftig + " ", vijftig + "xyz", vijftig, true},  // a paste
           Geval{vijftig + "x", vijftig + "xy", vijftig, true},
       }) {
    // The function shortens its argument in place, so it gets a copy of the constant case.
    std::string cel = g.cel;
    EXPECT_EQ(BeperkProjectdeelNaam(g.voor, cel), g.beperkt) << g.cel;
    EXPECT_EQ(cel, g.na) << g.cel;
  }
}
