// Glass panes, the panes of a project, the wind-pressure table, the glass
// calculator and the glass profile of a work profile.
#include <gtest/gtest.h>

#include "classes/glasCalculatorU.h"
#include "classes/producentU.h"
#include "glasFixture.h"

namespace {

// Each test gets its own catalogue, with four panes, a table of three rows by five columns and a
// fake session. The catalogue empties the recorded calls and messages at the end of its
// constructor, so a test sees only what it caused itself.
class Glas : public ::testing::Test {
 protected:
  TGlasCatalogus cat;
};

// A session UI whose glass-information dialog answers as told.
class TGlasUI : public TFakeSessionUI {
 public:
  // The answer the dialog gives, and below it a count of how often it was shown, which lets a test
  // prove that no question was asked.
  int antwoord = mrCancel;
  int gevraagd = 0;
  int ShowGlasInfo(TCalc&) override {
    ++gevraagd;
    return antwoord;
  }
};

}  // namespace

TEST_F(Glas, ANewPaneItsNameChecksAndSynonyms) {
  // A new pane is not empty: it starts as one leaf with one plate of 3 mm and takes the session's
  // first insulation class. The U-value does start unset and shows as an empty text, not as zero.
  TRuit nieuw;
  EXPECT_EQ(nieuw.AantalBladen(), 1);
  EXPECT_EQ(nieuw.GetBlad(0)->GetPlaat(0)->GetDikte(), 3);
  EXPECT_EQ(nieuw.GetIsolatieKlasse(), cat.isolatieKlassen.Get(0));
  EXPECT_EQ(nieuw.GetUwaardeTekst(), "");
  nieuw.SetUwaarde(1.1f);
  EXPECT_EQ(nieuw.GetUwaardeTekst(), "1,10");

  EXPECT_EQ(cat.hr->GetWeergaveNaam(), "HR++ (4-15Ar-4)");
  EXPECT_TRUE(cat.hr->IsDubbelGlas());
  EXPECT_TRUE(cat.gelaagd->IsGelaagd());
  std::string msg;
  // The neon filling the writer writes is a glass code like any other.
  EXPECT_EQ(cat.hrNeon->GetCode(), "6-15Ne-4");
  EXPECT_TRUE(cat.hrNeon->Controleer(msg)) << msg;
  cat.hrNeon->SetProducent(nullptr);
  EXPECT_FALSE(cat.hrNeon->Controleer(msg));
  EXPECT_EQ(msg, "De fabrikant is nog niet ingevuld");
  // A refused code changes neither the build-up nor the saved state.
  EXPECT_THROW(cat.hr->SetCode("4x"), EZylException);
  EXPECT_EQ(cat.hr->GetCode(), "4-15Ar-4");
  EXPECT_FALSE(cat.hr->NeedsSaving());

  TXStringList synoniemen;
  synoniemen.Add("Isolerend");
  cat.hr->SetSynoniemen(synoniemen);
  EXPECT_TRUE(cat.hr->NeedsSaving());
  cat.hr->SetNeedsSaving(false);
  // Empty and blank synonyms are dropped before the comparison with the present list. What remains
  // is the same single word, so the pane is not marked as changed.
  synoniemen.Add("");
  synoniemen.Add(" ");
  cat.hr->SetSynoniemen(synoniemen);
  EXPECT_FALSE(cat.hr->NeedsSaving());
  EXPECT_EQ(cat.hr->GetSynoniemen().Count(), 1);

  TRuitList ruiten;
  cat.session.GetGlasRuiten(ruiten);
  // The plates add up to 4, 6, 8 and 10 mm for the four panes, which gives the order expected
  // below.
  ruiten.SorteerOpDikte();
  EXPECT_EQ(ruiten.Get(0), cat.float4);
  EXPECT_EQ(ruiten.Get(1), cat.gelaagd);
  EXPECT_EQ(ruiten.Get(3), cat.hrNeon);
}

TEST_F(Glas, StoredCodesAreReadPaneByPaneAndARefusedOneStopsNothing) {
  TRuit a(3001, true), b(3002, true), c(3003, true);
  a.SetName("A");
  b.SetName("B");
  c.SetName("C");
  // The middle code is refused. Pane B then keeps the 3 mm plate of a new pane, a message names it
  // with its id, and C is still read after it.
  cat.data.glasCodes = {{3001, "4-16Kr-4"}, {3002, "4x4"}, {3003, "33.2"}};
  for (TRuit* ruit : {&a, &b, &c})
    EXPECT_NO_THROW(GlassStore().LoadGlasInfo(*ruit));
  EXPECT_EQ(a.GetCode(), "4-16Kr-4");
  EXPECT_EQ(b.GetCode(), "3");
  EXPECT_EQ(c.GetCode(), "3/3.2");
  EXPECT_EQ(cat.ui.messages,
            std::vector<std::string>{
                "Ruit B (id 3002): Fout in glascode 4x4. Foutmelding: x is een ongeldig teken"});
}

TEST_F(Glas, APaneSavesItsGlassDataAndACopyKeepsIt) {
  TRuit ruit;
  ruit.SetName("Veiligheidsglas");
  cat.enkelGroep->AddArtikel(&ruit);
  ruit.SetProducent(cat.fabrikant);
  // The caller owns the new price, so the pointer has to stay in scope while the pane is saved.
  std::unique_ptr<TArtikelPrijs> prijs = ruit.NieuwePrijs();
  ruit.SetCode("44.2");
  ruit.SetUwaarde(5.8f);
  ruit.update();
  // The order counts: first the price, then the article, then the glass data.
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"SaveNewArtikelPrijs", "SaveNewArtikel Veiligheidsglas",
                                      "SaveNewGlasInfo 4/4.2"}));
  cat.data.calls.clear();
  ruit.update();
  EXPECT_TRUE(cat.data.calls.empty());
  // A new code marks both the article and its glass data for an update; the price is left alone.
  ruit.SetCode("55.2");
  ruit.update();
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"UpdateArtikel Veiligheidsglas", "UpdateGlasInfo 5/5.2"}));

  std::unique_ptr<TIDObject> kopie = ruit.Clone();
  auto& k = static_cast<TRuit&>(*kopie);
  EXPECT_EQ(k.GetCode(), "5/5.2");
  EXPECT_FLOAT_EQ(k.GetUwaarde(), 5.8f);
  std::string verschillen;
  EXPECT_TRUE(k.GetOpbouw().isEqual(&ruit.GetOpbouw(), verschillen)) << verschillen;
  // The pane lives on the stack while the group belongs to the longer-lived catalogue. Without
  // this step the group would be left pointing at a destroyed pane.
  cat.enkelGroep->VerwijderArtikel(&ruit);
}

TEST_F(Glas, APaneInAProject) {
  TconcrRuit ruit;
  EXPECT_EQ(ruit.GetBouwdeel(), nullptr);
  EXPECT_EQ(ruit.GetRuitNaam(), "");
  // The building part follows from the pane: its group is tied to one by the catalogue's norms, so
  // the double group gives part 141 and the single group part 140.
  ruit.SetRuit(cat.hr);
  EXPECT_EQ(ruit.GetBouwdeel(), cat.dubbel);
  ruit.SetRuit(cat.float4);
  EXPECT_EQ(ruit.GetBouwdeel(), cat.enkel);
  ruit.SetBreedteMM(1234);
  ruit.SetHoogteMM(1000.5f);
  EXPECT_EQ(ruit.BreedteMMTekst(), "1234");
  EXPECT_EQ(ruit.HoogteMMTekst(), "1000,5");
  // 1.234 m times 1.0005 m is 1.234617 m², within the tolerance of the rounded 1.2346.
  EXPECT_NEAR(ruit.GetOppervlakte(), 1.2346, 1e-4);
  ruit.SetAantal(3);

  TconcrRuitList lijst;
  lijst.Add(&ruit);
  TconcrRuitListO kopieen;
  // The owning list fills itself with copies, so the entry is another object with the same count.
  // The catalogue pane behind it is shared, not copied.
  kopieen.AssignList(lijst);
  ASSERT_EQ(kopieen.Count(), 1);
  EXPECT_NE(kopieen.Get(0), &ruit);
  EXPECT_EQ(kopieen.Get(0)->GetAantal(), 3);
  EXPECT_EQ(kopieen.Get(0)->GetRuit(), cat.float4);
}

TEST_F(Glas, TheWindPressureTableFindsRowsAndColumns) {
  // Keys of heights 10, 20 and 50 in region 1, open surroundings.
  EXPECT_EQ(IdOf(cat.nen.FindRij(1, false, 15)), 2);
  // The row belongs to the lowest key at or above the height asked for: 15 and 20 both use key 20,
  // while 21 moves up to key 50. Above 50 there is no row.
  EXPECT_EQ(IdOf(cat.nen.FindRij(1, false, 20)), 2);
  EXPECT_EQ(IdOf(cat.nen.FindRij(1, false, 21)), 3);
  EXPECT_EQ(cat.nen.FindRij(1, false, 51), nullptr);
  // Built-up surroundings have keys of their own; the only one in the table is for region 2, so
  // region 1 finds nothing.
  EXPECT_EQ(cat.nen.FindRij(1, true, 5), nullptr);
  // A key for a row that does not exist is refused with false.
  EXPECT_FALSE(cat.nen.AddRegioBebouwd(std::make_unique<TregioBebouwd>(3, false, 10), 99));

  // 4-15Ar-4 fits the standard pane 4-4: cavities do not count.
  EXPECT_EQ(cat.nen.ZoekKolom(cat.hr), 3);
  EXPECT_EQ(cat.nen.ZoekKolom(cat.hrNeon), 4);
  EXPECT_EQ(cat.nen.ZoekKolom(cat.gelaagd), 2);
  TRuit drievoudig;
  drievoudig.SetCode("4-12-4-12-4");
  // No standard pane has three leaves. The column search reports this with -1, the pane search
  // with null.
  EXPECT_EQ(cat.nen.ZoekKolom(&drievoudig), -1);
  EXPECT_EQ(cat.nen.ZoekNENRuit(&drievoudig), nullptr);
  // This pane fits column 3 and still does not count as a standard pane itself.
  EXPECT_FALSE(cat.hr->IsNENRuit());
  EXPECT_TRUE(cat.float4->IsNENRuit());
  TIntList kolommen;
  // Single, unlaminated glass leaves the columns of 4 and 6 mm.
  cat.nen.GetKolommen(false, false, kolommen);
  ASSERT_EQ(kolommen.Count(), 2);
  EXPECT_EQ(kolommen.Get(0), 0);
  EXPECT_EQ(kolommen.Get(1), 1);
}

TEST_F(Glas, TheCalculatorOffersFiltersAndJudgesThePanes) {
  TProject project;
  TCalc calc(-1, &project);
  TGlasCalculator* calculator = calc.GetGlasCalculator();
  EXPECT_EQ(calculator->GetCalc(), &calc);
  EXPECT_EQ(calculator->GetRuiten().Count(), 4);
  EXPECT_EQ(calc.GetGlasCalculator(), calculator);

  EXPECT_FALSE(calculator->IsCompleet());
  // Until the location is known nothing can be judged.
  EXPECT_EQ(calculator->NENOordeel(cat.float4, 1), 0);
  TGlasUI ui;
  // Calls to the session's dialog now reach the local object. The catalogue's own UI is put back
  // further down, before this one goes out of scope.
  gSessionUI = &ui;
  EXPECT_EQ(calculator->ControleerGegevens(), mrCancel);
  EXPECT_EQ(ui.gevraagd, 1);
  // A wind area of 4 is not known, so a valid height alone does not make the data complete; a
  // known area with height 0 does not either.
  calculator->SetWindGebied(4);
  calculator->SetHoogte(15);
  EXPECT_FALSE(calculator->IsCompleet());
  EXPECT_EQ(calculator->WindGebiedAsString(), "Onbekend");
  calculator->SetWindGebied(1);
  calculator->SetHoogte(0);
  EXPECT_FALSE(calculator->IsCompleet());
  calculator->SetHoogte(10);
  EXPECT_TRUE(calculator->IsCompleet());
  // Complete data give mrOk without showing the dialog: the count stays at 1.
  EXPECT_EQ(calculator->ControleerGegevens(), mrOk);
  EXPECT_EQ(ui.gevraagd, 1);
  gSessionUI = &cat.ui;
  EXPECT_EQ(calculator->WindGebiedAsString(), "Noordkant NH en waddeneilanden");

  // Row 1 allows 2.50 m² of 4 mm float glass.
  EXPECT_EQ(calculator->NENOordeel(cat.float4, 2.50f), 1);
  // The limit itself still passes: 2.50 gives 1 and anything above gives 2. A 0 means that no
  // judgement is possible, as with a null pane or the 5 mm pane below, which fits no column.
  EXPECT_EQ(calculator->NENOordeel(cat.float4, 2.51f), 2);
  EXPECT_EQ(calculator->NENOordeel(nullptr, 1), 0);
  TRuit vreemd;
  vreemd.SetCode("5");
  EXPECT_EQ(calculator->NENOordeel(&vreemd, 1), 0);
  EXPECT_EQ(calculator->NENRuit(cat.hr), cat.nen.GetNENRuit(3));

  TGlasKeuze keuze = MaakGlasKeuze(calculator->GetLocatie(), true, false, GlasSoortGeen, 0);
  // The result comes back through the choice: on success its area is filled with the maximum, here
  // row 1, column 3.
  EXPECT_TRUE(calculator->MaxOppervlak(cat.hr, keuze));
  EXPECT_FLOAT_EQ(keuze.oppervlakte, 2.5f);
  // Higher than the top key of 50, so there is no row and no maximum.
  keuze.hoogte = 60;
  EXPECT_FALSE(calculator->MaxOppervlak(cat.hr, keuze));

  // The 6-15-4 pane may give way to 4-15-4 for areas below 2.49 m².
  EXPECT_TRUE(calculator->KanLichter(cat.hrNeon, 2.40f));
  EXPECT_FALSE(calculator->KanLichter(cat.hrNeon, 2.49f));
  EXPECT_FALSE(calculator->KanLichter(cat.hr, 1));
  EXPECT_FALSE(calculator->KanLichter(nullptr, 1));

  TRuitList ruiten;
  calculator->CopyRuiten(ruiten);
  // With false the filter on the producer is off and the list keeps all four panes.
  TGlasCalculator::FilterProducent(ruiten, false, cat.standaard);
  EXPECT_EQ(ruiten.Count(), 4);
  calculator->FilterNEN(ruiten, true, 2.6f);  // 4 mm float and 4-15Ar-4 need more
  // Row 1 allows 3.2 m² for the laminated pane and 3.5 m² for the 6-15Ne-4 pane; both exceed 2.6
  // and stay.
  EXPECT_EQ(ruiten.Count(), 2);
  TGlasCalculator::FilterDubbelGlas(ruiten, true);
  ASSERT_EQ(ruiten.Count(), 1);
  EXPECT_EQ(ruiten.Get(0), cat.hrNeon);
  TGlasCalculator::FilterGelaagd(ruiten, false);
  TGlasCalculator::FilterGefigureerd(ruiten, false);
  TGlasCalculator::FilterGlasSoort(ruiten, GlasSoortGeen);
  EXPECT_EQ(ruiten.Count(), 1);
  TGlasCalculator::FilterProducent(ruiten, true, cat.standaard);
  EXPECT_EQ(ruiten.Count(), 0);
  // One figured leaf is enough to make the whole pane count as figured.
  cat.hr->GetBlad(1)->SetSoortGlas(GlasTypeFiguurglas);
  calculator->CopyRuiten(ruiten);
  TGlasCalculator::FilterGefigureerd(ruiten, true);
  ASSERT_EQ(ruiten.Count(), 1);
  EXPECT_EQ(ruiten.Get(0), cat.hr);

  cat.float4->SetProducent(cat.standaard);
  TNamedIDlist producenten;
  calculator->Producenten(producenten);
  // Each producer is listed once, although three of the four panes still share the same one.
  ASSERT_EQ(producenten.Count(), 2);
  EXPECT_EQ(producenten.Get(0), cat.standaard);
  EXPECT_EQ(producenten.Get(1), cat.fabrikant);
}

TEST_F(Glas, AGlassProfileReadsItsChoicesAndSkipsLinesItCannotPlace) {
  Tprofiel profiel(7, true);
  // The stored lines must be in place before the glass profile is first asked for its lines. Each
  // holds its own id, the pane, the row of the table and the code of the standard pane.
  cat.data.glasKeuzes[7] = {
      {1, cat.hr->GetID(), 99, "4-15-4"},  // an unknown row
      {2, 9999, 1, "4"},                   // an unknown pane
      {3, cat.hr->GetID(), 1, "4-15-4"},
      {4, cat.float4->GetID(), 2, "4"},
  };
  TGlasProfiel* gp = profiel.GetGlasProfiel();
  EXPECT_EQ(gp->GetProfiel(), &profiel);
  EXPECT_EQ(gp->AantalRegels(), 2);
  EXPECT_EQ(cat.ui.messages,
            (std::vector<std::string>{
                "Onbekende winddruk met id 99 bij het lezen van het glasprofiel (regel met id 1)",
                "Onbekende ruit met id 9999 bij het lezen van het glasprofiel"}));
  // The lines have been read already, so a second load does nothing and returns false.
  EXPECT_FALSE(gp->LaadRegels());
  EXPECT_EQ(gp->GetRegel(0)->GetProfiel(), &profiel);
  // Skipping the two unusable lines does not count as a change, so they are not removed from
  // storage by the next save.
  EXPECT_FALSE(gp->NeedsSaving());
  EXPECT_EQ(gp->FindRegel(cat.nen.GetRij(1), true, GlasSoortGeen, false, false), gp->GetRegel(0));
  EXPECT_EQ(gp->FindRegel(cat.nen.GetRij(1), true, GlasSoortGeen, false, true), nullptr);

  // A choice for an existing row and kind changes that line; another is new.
  TGlasKeuze keuze = MaakGlasKeuze({10, 1, false}, true, false, GlasSoortGeen, 1);
  TconcrRuit gekozen;
  gekozen.SetRuit(cat.hrNeon);
  // Height 10 in region 1 is row 1, and a double pane was already chosen there, so that line gets
  // the new pane. Its standard code is worked out again from the pane and becomes 6-4.
  gp->ZetKeuze(keuze, gekozen);
  EXPECT_EQ(gp->AantalRegels(), 2);
  EXPECT_EQ(gp->GetRegel(0)->GetRuit(), cat.hrNeon);
  EXPECT_EQ(gp->GetRegel(0)->GetNormglasCode(), "6-4");
  EXPECT_EQ(gp->GetRegelVoor(keuze), gp->GetRegel(0));
  // Height 50 leads to row 3, which has no line yet, so one is added.
  keuze.hoogte = 50;
  gp->ZetKeuze(keuze, gekozen);
  EXPECT_EQ(gp->AantalRegels(), 3);
  EXPECT_EQ(gp->GetRegel(2)->GetWinddruk(), cat.nen.GetRij(3));
  keuze.hoogte = 80;  // no row: nothing to remember
  gp->ZetKeuze(keuze, gekozen);
  EXPECT_EQ(gp->AantalRegels(), 3);
  EXPECT_EQ(gp->GetRegelVoor(keuze), nullptr);
  TconcrRuit leeg;
  // A choice without a pane adds no line, even though its row exists.
  gp->ZetKeuze(MaakGlasKeuze({10, 1, false}, false, false, GlasSoortGeen, 1), leeg);
  EXPECT_EQ(gp->AantalRegels(), 3);

  // A new line removed before the save is never inserted; stored ones are
  // deleted.
  cat.data.calls.clear();
  // The pane is on two lines: the stored one with id 3 and the unsaved one for row 3. Both
  // disappear, but only the stored one needs a delete at the update.
  gp->VerwijderRuit(cat.hrNeon);
  EXPECT_EQ(gp->AantalRegels(), 1);
  EXPECT_TRUE(gp->NeedsSaving());
  gp->update();
  EXPECT_EQ(cat.data.calls, std::vector<std::string>{"DeleteGlasProfielRegel 3"});
  EXPECT_FALSE(gp->NeedsSaving());
  gp->ZetKeuze(keuze = MaakGlasKeuze({20, 1, false}, false, false, GlasSoortGeen, 1), gekozen);
  // The choice is the same as in the call before, yet a second line results. The line is therefore
  // matched on the kind of the chosen pane, not only on the flags of the choice: the double pane
  // and the laminated one each get a line beside the 4 mm float already on row 2, which makes
  // three.
  gekozen.SetRuit(cat.gelaagd);
  gp->ZetKeuze(MaakGlasKeuze({20, 1, false}, false, false, GlasSoortGeen, 1), gekozen);
  gp->update();
  EXPECT_EQ(cat.data.calls.back(), "SaveNewGlasProfielRegel 3/3.2");
  EXPECT_EQ(gp->AantalRegels(), 3);
}
