// The quick editors' cells on the quick demo projects: texts per row kind,
// which cells may be edited, the checked edits with their refusals, the
// unit list, the close check of price lines and the quick copy.
#include "UI/quick/core/sigarendoosCellen.h"

#include <gtest/gtest.h>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"

namespace {

// Fixture for the cell functions on one demo project. A test has to call Maak first, because until
// then project is empty and calc is null, and the short accessors below go straight through calc.
class SdCellenTest : public TDemoCatalogusTest {
 protected:
  // Kind 1 gives the tests hours lines and kind 2 price lines. They cast the lines with an
  // unchecked static_cast, so the kind passed here must match the line class a test casts to. calc
  // is taken from project, so a second call replaces both together.
  void Maak(int soort) {
    project = MaakSnelDemoProject(catalogus, soort);
    project->update();
    calc = project->GetCalc();
  }
  THoofdProjectdeel* Hoofd(int h) { return calc->GetHoofdProjectdeel(h); }
  // The first project part of main part h. Deel(1) is thus the first part under the second main
  // part, not the second part under the first.
  TBaseProjectDeel* Deel(int h) { return Hoofd(h)->GetProjectdeel(0); }
  TCalcElt* Regel(int h, int r) { return Deel(h)->GetRegelElt(r); }
  TToeslag* Toeslag() { return calc->GetToeslag(0); }

  // Owns the project; calc below is a plain pointer obtained from it and is usable only as long as
  // this project stays in place.
  std::unique_ptr<TProject> project;
  TBaseCalc* calc = nullptr;
};

// One typed edit with its expected outcome. The texts are borrowed pointers, so a string whose
// c_str() goes into a table must be a named local that outlives that table.
struct TSdEditGeval {
  const char* naam;
  int rij;  // 0 calculation, 1 main part, 2 project part, 3 line, 4 surcharge
  int kolom;
  const char* invoer;
  bool geldig;
  const char* melding;  // empty: none
  const char* cel;      // the cell afterwards
};

// Each edit on its row: valid or not, its message (any when nullptr), the
// cell afterwards and the cell as the model then shows it.
template <size_t N>
void ControleerEdits(TSdEditor editor, TCalcElt* const (&rijen)[5],
                     const TSdEditGeval (&gevallen)[N]) {
  // The cases run in order on the same elements and nothing is reset between them. The expected
  // cell of one case is the starting state of the next one on that cell, so inserting or moving a
  // case can change what later ones should show.
  for (const TSdEditGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TCalcElt* elt = rijen[g.rij];
    // The text is read before the edit because the check receives it as the old text, which a
    // refused edit on a closed cell hands back.
    const std::string oud = SdCelTekst(editor, elt, g.kolom);
    const TCalcCelEdit edit = ValideerSdCel(editor, elt, g.kolom, g.invoer, oud);
    EXPECT_EQ(edit.Geldig, g.geldig);
    if (g.melding != nullptr) {
      EXPECT_EQ(edit.Melding, g.melding);
    } else {
      // With a null message the wording is left open, but there must be some message. An empty
      // string demands the opposite: the edit passes or is refused in silence.
      EXPECT_FALSE(edit.Melding.empty());
    }
    // The cell is compared twice: the text the edit returns, and the text read afresh from the
    // element. An edit that reports a new text without storing it fails on the second comparison.
    EXPECT_EQ(edit.CelTekst, g.cel);
    EXPECT_EQ(SdCelTekst(editor, elt, g.kolom), g.cel);
  }
}

}  // namespace

TEST_F(SdCellenTest, HoursEditorTextsPerRowKind) {
  Maak(1);
  auto* regel = static_cast<TsdUrenRegel*>(Regel(0, 1));  // 105 minutes, quantity 2
  const TSdEditor e = TSdEditor::Uren;
  // The line's 105 minutes split into 1 hour and 45 minutes. The quantity of 2 is not multiplied
  // in, which would have shown 3 and 30.
  EXPECT_EQ(SdCelTekst(e, regel, skuUren), "1");
  EXPECT_EQ(SdCelTekst(e, regel, skuMinuten), "45");
  EXPECT_EQ(SdCelTekst(e, regel, skuBewerking), "Sausen");
  EXPECT_EQ(SdCelTekst(e, regel, skuAantal), "2");
  EXPECT_EQ(SdCelTekst(e, regel, skuToeslagen), "");
  // Expected amounts are asked of the model instead of written out. What is fixed here is which
  // price and which set of surcharges the cell uses, not the demo amounts themselves.
  EXPECT_EQ(SdCelTekst(e, regel, skuLoonkosten),
            regel->ArbeidsKostenTotaalAsString(VerkoopPrijs, DoorberekendeToeslagen));
  EXPECT_EQ(SdCelTekst(e, regel, skuTotaal),
            regel->TotaalKostenTotaalAsString(VerkoopPrijs, DoorberekendeToeslagen));
  // The calculation: its time as hours and minutes, surcharges with material.
  const float tijd = calc->GetTijd(DoorberekendeToeslagen);
  EXPECT_EQ(SdCelTekst(e, calc, skuUren), HoursPartText(tijd));
  EXPECT_EQ(SdCelTekst(e, calc, skuMinuten), MinutesPartText(tijd));
  EXPECT_EQ(SdCelTekst(e, calc, skuAantal), "");
  // In the hours editor the calculation's surcharge cell adds the material costs to the surcharge
  // amount. The price editor's cell, tested below, shows the surcharge amount alone.
  EXPECT_EQ(SdCelTekst(e, calc, skuToeslagen),
            MoneyToStr(calc->ToeslagBedrag(VerkoopPrijs) + calc->GetMatKosten(VerkoopPrijs)));
  EXPECT_EQ(SdCelTekst(e, calc, skuTotaal), calc->TotaalExclBtwAsString(VerkoopPrijs));
  // Main part without, project part with every surcharge; the second main
  // part has quantity 2 below it.
  EXPECT_EQ(SdCelTekst(e, Hoofd(1), skuLoonkosten),
            Hoofd(1)->ArbeidsKostenTotaalAsString(VerkoopPrijs, GeenToeslagen));
  EXPECT_EQ(SdCelTekst(e, Deel(1), skuLoonkosten),
            Deel(1)->ArbeidsKostenTotaalAsString(VerkoopPrijs, AlleToeslagen));
  EXPECT_EQ(SdCelTekst(e, Deel(1), skuToeslagen), "");  // none: empty
  EXPECT_EQ(SdCelTekst(e, Deel(1), skuBewerking), "");
  EXPECT_EQ(SdCelTekst(e, Toeslag(), skuToeslagen), Toeslag()->BedragAsString(VerkoopPrijs));
  EXPECT_EQ(SdCelTekst(e, Toeslag(), skuUren), "");
  // A null element yields an empty text, so a caller may ask for a cell without checking for an
  // element first.
  EXPECT_EQ(SdCelTekst(e, nullptr, 0), "");
}

TEST_F(SdCellenTest, PriceEditorTextsPerRowKind) {
  Maak(2);
  auto* regel = static_cast<TsdPrijsPerEenhRegel*>(Regel(0, 0));
  const TSdEditor e = TSdEditor::PrijsPerEenheid;
  EXPECT_EQ(SdCelTekst(e, regel, skpAfmeting), regel->AfmetingAsString());
  EXPECT_EQ(SdCelTekst(e, regel, skpEenheid), catalogus.GetEenheidById(4)->GetName());
  EXPECT_EQ(SdCelTekst(e, regel, skpPrijsPerEenheid), MoneyToStr(regel->GetPrijsPerEenheid(1)));
  EXPECT_EQ(SdCelTekst(e, regel, skpBewerking), "Sausen");
  EXPECT_EQ(SdCelTekst(e, regel, skpToeslagen), "");
  // A price line's total is taken with BedragToeslagen, while the hours line above uses
  // DoorberekendeToeslagen. Swapping the two would show a different selection of surcharges.
  EXPECT_EQ(SdCelTekst(e, regel, skpPrijs),
            regel->TotaalKostenAsString(VerkoopPrijs, BedragToeslagen));
  // Parts show no description; the calculation its fixed surcharge.
  Hoofd(0)->SetBeschrijving("niet getoond");
  // The description was filled in just before, so the empty cell proves that it is held back and
  // not merely absent.
  EXPECT_EQ(SdCelTekst(e, Hoofd(0), skpOmschrijving), "");
  EXPECT_EQ(SdCelTekst(e, Hoofd(0), skpToeslagen), "");
  EXPECT_EQ(SdCelTekst(e, calc, skpToeslagen), MoneyToStr(calc->ToeslagBedrag(VerkoopPrijs)));
  EXPECT_EQ(SdCelTekst(e, calc, skpPrijs), calc->TotaalExclBtwAsString(VerkoopPrijs));
  EXPECT_EQ(SdCelTekst(e, calc, skpOmschrijving), "snelle calculatie");
  EXPECT_EQ(SdCelTekst(e, Toeslag(), skpToeslagen), MoneyToStr(Toeslag()->GetBedrag(1)));
  // A line of the other editor's kind shows nothing.
  EXPECT_EQ(SdCelTekst(TSdEditor::Uren, regel, skuNaam), "");
}

TEST_F(SdCellenTest, EditableMatrixOfBothEditors) {
  Maak(1);
  // Draws one row as a string with an x for an editable column and a dot for a closed one,
  // starting at column 0. In ".x......." only column 1 is open. The string's length also pins the
  // number of columns at nine.
  auto bewerkbaar = [](TSdEditor e, TCalcElt* elt) {
    std::string r;
    for (int k = 0; k < SdKolomCount; ++k)
      r += SdCelBewerkbaar(e, elt, k) ? 'x' : '.';
    return r;
  };
  const TSdEditor u = TSdEditor::Uren, p = TSdEditor::PrijsPerEenheid;
  EXPECT_EQ(bewerkbaar(u, calc), ".x.......");
  EXPECT_EQ(bewerkbaar(u, Hoofd(0)), "xxx......");
  EXPECT_EQ(bewerkbaar(u, Deel(0)), "xxx......");
  EXPECT_EQ(bewerkbaar(u, Regel(0, 0)), "xxxxxx...");
  EXPECT_EQ(bewerkbaar(u, Toeslag()), ".x.......");
  EXPECT_EQ(bewerkbaar(p, calc), ".x.......");
  // The gap in "x.x" is the description column: parts show no description in this editor, and the
  // edit test further down expects typing there to be refused.
  EXPECT_EQ(bewerkbaar(p, Hoofd(0)), "x.x......");
  EXPECT_EQ(bewerkbaar(p, Deel(0)), "x.x......");
  EXPECT_EQ(bewerkbaar(p, Toeslag()), ".........");
  EXPECT_FALSE(SdCelBewerkbaar(u, nullptr, 0));
  // The columns run from 0 to 8, so 9 is the first one out of range and must give false.
  EXPECT_FALSE(SdCelBewerkbaar(u, calc, 9));
  // The demo calculation has hours lines here, so a loose price line is made for the other editor.
  // It hangs under no project part, which means these checks have to work without a parent.
  auto prijsRegel = std::make_unique<TsdPrijsPerEenhRegel>();
  EXPECT_EQ(bewerkbaar(p, prijsRegel.get()), "xxxxxxx..");
  EXPECT_TRUE(SdIsEenheidCel(p, prijsRegel.get(), skpEenheid));
  // The same line and column are no unit cell in the hours editor, and a part's row is none in the
  // price editor: both the editor and the kind of row count.
  EXPECT_FALSE(SdIsEenheidCel(u, prijsRegel.get(), skpEenheid));
  EXPECT_FALSE(SdIsEenheidCel(p, Deel(0), skpEenheid));
}

TEST_F(SdCellenTest, HoursEditorEditsAndRefusals) {
  Maak(1);
  auto* regel = static_cast<TsdUrenRegel*>(Regel(0, 0));
  // A fixed start for the cases below: 150 minutes show as 2 hours and 30 minutes.
  regel->SetMinuten(150);  // 2:30
  TCalcElt* const rijen[5] = {calc, Hoofd(0), Deel(0), regel, Toeslag()};
  // One letter over the limit of 50 for a line's remark. The line cuts it to kort and stays valid,
  // though with a message, while the surcharge takes all 51 letters.
  const std::string lang(51, 'a');
  const std::string kort = lang.substr(0, 50);
  // The time runs through the cases: 150 minutes stay 150 when 2 hours are typed again, become 210
  // with 3 hours, and 185 once the minutes are set to 5. The refused hours and minutes after that
  // must leave 185 alone.
  const TSdEditGeval gevallen[] = {
      {"same hours keep the minutes", 3, skuUren, "2", true, "", "2"},
      {"new hours keep the minutes", 3, skuUren, "3", true, "", "3"},
      {"minutes keep the hours", 3, skuMinuten, "5", true, "", "5"},
      {"blank hours", 3, skuUren, "", false, "leeg aantal uren", "3"},
      {"letters in hours", 3, skuUren, "2u", false,
       "U mag alleen cijfers gebruiken bij het opgeven van uren", "3"},
      {"blank minutes", 3, skuMinuten, " ", false, "leeg aantal minuten", "5"},
      {"letters in minutes", 3, skuMinuten, "5m", false,
       "U mag alleen cijfers gebruiken bij het opgeven van minuten", "5"},
      {"minutes past 59", 3, skuMinuten, "75", false, nullptr, "5"},
      {"operation text", 3, skuBewerking, "Lakken", true, "", "Lakken"},
      {"line quantity", 3, skuAantal, "4", true, "", "4"},
      {"decimal quantity", 3, skuAantal, "1,5", false, "Geheel getal verwacht", "4"},
      {"negative line quantity", 3, skuAantal, "-2", false, "aantal moet positief zijn ", "4"},
      {"part quantity", 2, skuAantal, "3", true, "", "3"},
      {"negative part quantity", 2, skuAantal, "-1", false, nullptr, "3"},
      {"main part name", 1, skuNaam, "Buiten", true, "", "Buiten"},
      {"calculation description", 0, skuOpmerking, "klein werk", true, "", "klein werk"},
      {"surcharge description as typed", 4, skuOpmerking, lang.c_str(), true, "", lang.c_str()},
      {"remark cut at 50", 3, skuOpmerking, lang.c_str(), true,
       "Het veld 'opmerking' is 1 letters te lang en wordt daarom ingekort", kort.c_str()},
  };
  ControleerEdits(TSdEditor::Uren, rijen, gevallen);
  // Not editable: refused, the old text stays.
  const TCalcCelEdit uren = ValideerSdCel(TSdEditor::Uren, Toeslag(), skuUren, "2", "oud");
  EXPECT_FALSE(uren.Geldig);
  // The text handed back is the old text that was passed in, not one read from the element, whose
  // hours cell is empty for a surcharge.
  EXPECT_EQ(uren.CelTekst, "oud");
  // 3 x 60 + 5: the last accepted hours and the last accepted minutes together.
  EXPECT_EQ(regel->GetMinuten(), 185);
  EXPECT_EQ(regel->GetAantal(), 4);
  EXPECT_EQ(Deel(0)->GetAantal(), 3);
}

TEST_F(SdCellenTest, PriceEditorEditsAndRefusals) {
  Maak(2);
  auto* regel = static_cast<TsdPrijsPerEenhRegel*>(Regel(0, 0));
  TCalcElt* const rijen[5] = {calc, Hoofd(0), Deel(0), regel, Toeslag()};
  const std::string eenheid1 = catalogus.GetEenheidById(1)->GetName();
  std::string anders = eenheid1;
  // The unit name in capitals, to show that the lookup ignores case. The cast to unsigned char is
  // needed because toupper is undefined for a negative char value.
  for (char& c : anders)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The expected texts go through the program's own formatting: MoneyToStr for the price and
  // MoneyToStr2 for the dimension.
  const std::string geld = MoneyToStr(StrToMoney("12,5"));
  const std::string maat = MoneyToStr2(StrToMoney("7,5"));
  const TSdEditGeval gevallen[] = {
      {"dimension stored form", 3, skpAfmeting, "7,5", true, "", maat.c_str()},
      {"dimension letters", 3, skpAfmeting, "7x", false, nullptr, maat.c_str()},
      {"unit in other case", 3, skpEenheid, anders.c_str(), true, "", eenheid1.c_str()},
      {"unknown unit", 3, skpEenheid, "emmer", false, "", eenheid1.c_str()},
      {"price as money", 3, skpPrijsPerEenheid, "12,5", true, "", geld.c_str()},
      {"price ends in separator", 3, skpPrijsPerEenheid, "12,", false, nullptr, geld.c_str()},
      {"operation", 3, skpBewerking, "Lakken", true, "", "Lakken"},
      {"part quantity", 2, skpAantal, "2", true, "", "2"},
      {"negative part quantity", 1, skpAantal, "-2", false, "aantal moet positief zijn ", "1"},
      {"part description not editable", 2, skpOmschrijving, "x", false, "", ""},
      // The size the line shows is the size it prices: up to four decimals,
      // a longer one rounded (halves away from zero) and said so.
      {"dimension of three decimals", 3, skpAfmeting, "46,125", true, "", "46,125"},
      {"dimension of five decimals", 3, skpAfmeting, "46,12345", true,
       "De afmeting 46,12345 is afgerond op 46,1235.", "46,1235"},
      {"dimension back to three", 3, skpAfmeting, "46,125", true, "", "46,125"},
  };
  // The last case puts the dimension back to 46,125 after the rounded 46,1235. The price checks
  // below count on that value.
  ControleerEdits(TSdEditor::PrijsPerEenheid, rijen, gevallen);
  // Compares pointers: the name typed in capitals must lead to the catalogue's own unit object.
  EXPECT_EQ(regel->GetAfmetingEenheid(), catalogus.GetEenheidById(1));
  EXPECT_EQ(regel->GetPrijsPerEenheid(VerkoopPrijs), StrToMoney("12,5"));
  // 46,125 x 12,50 = 576,5625: the line's price of what it shows.
  EXPECT_EQ(regel->GetTotaalKosten(VerkoopPrijs, AlleToeslagen),
            MulDivToCents(StrToMoney("12,5"), int64_t{regel->GetAantal()} * 461250, MoneyScale));
  // The quantity edits went to the part and the main part, so the line still counts 1 and the
  // amount below is for a single piece.
  EXPECT_EQ(regel->GetAantal(), 1);
  // 576,5625 becomes 576,56, as the remaining 0,0025 is less than half a cent.
  EXPECT_EQ(regel->GetTotaalKosten(VerkoopPrijs, AlleToeslagen), StrToMoney("576,56"));
  EXPECT_EQ(regel->GetBewerking(), "Lakken");
}

TEST_F(SdCellenTest, UnitListHintsAndTheMaterialPercentage) {
  Maak(2);
  const std::vector<std::string> namen = SdEenheidNamen();
  // The list position is not the unit's id: the third name belongs to id 4.
  ASSERT_EQ(namen.size(), 3u);
  EXPECT_EQ(namen[0], catalogus.GetEenheidById(1)->GetName());
  EXPECT_EQ(namen[1], catalogus.GetEenheidById(2)->GetName());
  EXPECT_EQ(namen[2], catalogus.GetEenheidById(4)->GetName());
  // Column 8 only: the total including VAT on the calculation, the per-unit
  // hint on a part with a quantity of 2.
  EXPECT_EQ(SdCelHint(calc, 8).rfind("Totaal inclusief BTW (", 0), 0u);
  EXPECT_EQ(SdCelHint(calc, 7), "");
  // rfind from position 0 can match only at the very start, so this tests the opening words and
  // leaves the amount after them open.
  EXPECT_EQ(SdCelHint(Deel(1), 8).rfind("Bedrag per stuk: ", 0), 0u);
  EXPECT_EQ(SdCelHint(Deel(0), 8), "");
  EXPECT_EQ(SdCelHint(Regel(0, 0), 8), "");
  // An empty answer means that the percentage is accepted; otherwise the answer is the message to
  // show.
  EXPECT_EQ(PercMatKostenMelding("12,5"), "");
  EXPECT_EQ(PercMatKostenMelding("0"), "");
  EXPECT_EQ(PercMatKostenMelding("-5"), "percentage moet groter dan 0 zijn");
  EXPECT_FALSE(PercMatKostenMelding("vijf").empty());
}

// A price line without unit shows what is missing in its unit cell and is
// found before the editor closes; the question keeps it.
TEST_F(SdCellenTest, PriceLinesWithoutUnitShowWhatIsMissingAndAreFound) {
  Maak(2);
  std::string melding;
  EXPECT_EQ(EersteOngeldigeRegel(*calc, melding), nullptr);
  auto* tweede = static_cast<TsdPrijsPerEenhRegel*>(Regel(0, 1));
  auto* derde = static_cast<TsdPrijsPerEenhRegel*>(Regel(1, 0));
  const TSdEditor e = TSdEditor::PrijsPerEenheid;
  EXPECT_EQ(SdOntbrekendeEenheid(tweede), "");
  EXPECT_EQ(SdCelHint(tweede, skpEenheid), "");
  // Two lines in different main parts lose their unit, so that the search has to choose: it must
  // report the earlier one in calculation order.
  tweede->SetAfmetingEenheid(nullptr);
  derde->SetAfmetingEenheid(nullptr);
  // The prompt is display text for a line without a unit; the line itself still has none.
  EXPECT_EQ(SdCelTekst(e, tweede, skpEenheid), "kies eenheid");
  EXPECT_EQ(SdOntbrekendeEenheid(tweede), "Geen eenheid (m/m2/stuks) ingevuld");
  EXPECT_EQ(SdCelHint(tweede, skpEenheid), "Geen eenheid (m/m2/stuks) ingevuld");
  EXPECT_EQ(SdOntbrekendeEenheid(Deel(0)), "");
  EXPECT_EQ(EersteOngeldigeRegel(*calc, melding), tweede);
  EXPECT_EQ(melding, "Geen eenheid (m/m2/stuks) ingevuld");
  // The message is passed without a full stop, since the sentence built around it adds one.
  EXPECT_EQ(FoutenInRegelsTekst("Wand 2", melding),
            "De regel Wand 2 is niet volledig ingevuld of bevat een fout.\rFoutmelding: Geen "
            "eenheid (m/m2/stuks) ingevuld. Wilt u het scherm toch sluiten (de regel blijft "
            "bewaard zoals hij is ingevuld)?");
  // A unit chosen from the list mends the line.
  const TCalcCelEdit edit =
      ValideerSdCel(e, tweede, skpEenheid, SdEenheidNamen()[0], SdCelTekst(e, tweede, skpEenheid));
  EXPECT_TRUE(edit.Geldig);
  // With the first line mended, the search moves on to the one in the second main part.
  EXPECT_EQ(EersteOngeldigeRegel(*calc, melding), derde);
}

TEST_F(SdCellenTest, QuickCopyOfLinesPartsAndMainParts) {
  Maak(1);
  // A line into the other part; a part with and without its lines.
  TCalcElt* regel = KopieerSdElement(*calc, Regel(0, 0), koProjectdeelRegel, Deel(1));
  // The last argument is the element that receives the copy, one level above what is copied: a
  // part for a line, a main part for a part, the calculation for a main part.
  ASSERT_NE(regel, nullptr);
  EXPECT_EQ(regel->GetProjectdeel(), Deel(1));
  EXPECT_EQ(static_cast<TsdUrenRegel*>(regel)->GetMinuten(), 95);
  TCalcElt* zonder = KopieerSdElement(*calc, Deel(0), koProjectdeel, Hoofd(1));
  ASSERT_NE(zonder, nullptr);
  // The flags name the levels to take along. With koProjectdeel alone the new part is empty;
  // adding koProjectdeelRegel brings the two lines of the source as well.
  EXPECT_EQ(static_cast<TBaseProjectDeel*>(zonder)->RegelCount(), 0);
  TCalcElt* met = KopieerSdElement(*calc, Deel(0), koProjectdeel | koProjectdeelRegel, Hoofd(1));
  EXPECT_EQ(static_cast<TBaseProjectDeel*>(met)->RegelCount(), 2);
  // The one part it had plus the two copies just made.
  EXPECT_EQ(Hoofd(1)->ProjectdeelCount(), 3);
  // A main part with its parts but without lines, appended and stored.
  TCalcElt* hoofd = KopieerSdElement(*calc, Hoofd(0), koHoofdprojectdeel | koProjectdeel, calc);
  ASSERT_EQ(calc->HoofdProjectdeelCount(), 3);
  EXPECT_EQ(hoofd, Hoofd(2));
  ASSERT_EQ(Hoofd(2)->ProjectdeelCount(), 1);
  // The copied part must be of the quick calculation's own part class, not just any project part.
  EXPECT_TRUE(Is<TSdProjectDeel>(Hoofd(2)->GetProjectdeel(0)));
  EXPECT_EQ(Hoofd(2)->GetProjectdeel(0)->RegelCount(), 0);
  EXPECT_FALSE(Hoofd(2)->NeedsSaving());
  // Nothing for a surcharge or without a target.
  EXPECT_EQ(KopieerSdElement(*calc, Toeslag(), 0, calc), nullptr);
  EXPECT_EQ(KopieerSdElement(*calc, Deel(0), koProjectdeel, nullptr), nullptr);
}
