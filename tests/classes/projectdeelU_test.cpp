// Lines of the full calculation with measured building parts, operations from
// systems and loose operations: time, material, dimension totals, systems,
// per-dimension texts, reading their groups, copying; main parts and parts.
#include "classes/projectdeelU.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "classes/calcBewOpBouwdeel.h"
#include "projectStore.h"

namespace {

// A project (45.00 an hour) with a full calculation and one part.
class Regels : public ::testing::Test {
 protected:
  TCatalogus cat;
  TFakeProjectStore store;
  // Declared after cat and so destroyed before it. While a test runs, gDataStores refers to this
  // store and not to cat.data.
  std::unique_ptr<TProject> project;
  // These three point into the tree under project. The fixture never deletes them itself.
  TCalc* calc = nullptr;
  THoofdProjectdeel* hoofd = nullptr;
  Tprojectdeel* deel = nullptr;

  // The norm and system rows exist only after StandaardNormen, so they are copied into store after
  // that call and before gDataStores is switched to it. The project is then built from the top
  // down: calculation, main part, part.
  void SetUp() override {
    cat.StandaardNormen();
    store.normRijen = cat.data.normRijen;
    store.systeemRijen = cat.data.systeemRijen;
    gDataStores = StoresOf(store);
    cat.session.standaardUurloon[1] = Eur(45);
    project = std::make_unique<TProject>();
    // The cast on the next line is unchecked and relies on kind 0 giving a TCalc.
    project->SetCalcSoort(0);
    calc = static_cast<TCalc*>(project->GetCalc());
    hoofd = new THoofdProjectdeel;
    calc->AddHoofdProjectdeel(hoofd, true);
    deel = new Tprojectdeel;
    deel->SetName("Voorgevel");
    hoofd->AddProjectdeel(deel, true);
  }
  // The project goes first, while gDataStores still refers to the store it worked with. Then the
  // global is put back on cat.data, since store does not outlive the fixture.
  void TearDown() override {
    project.reset();
    gDataStores = StoresOf(cat.data);
  }
  // Each call adds another line to the same part, so a test that calls this in a loop piles up
  // lines in deel.
  TProjectDeelRegel* Regel() {
    auto* regel = new TProjectDeelRegel;
    deel->AddRegel(regel, -1, true);
    return regel;
  }
  // Measurements use the same fixed-point scale as money, so Eur(2) is 2 metres here. The
  // perimeter is 2 × (2 + 1) = 6.
  TconcrBouwdeel* Kozijn(TProjectDeelRegel* regel) {  // 2 by 1 metres: 6 m around
    auto* gemeten = new TconcrBouwdeel(regel, cat.kozijn);
    regel->AddConcrBouwdeel(gemeten, true);
    gemeten->GetMeetstaat()->SetHoogte(Eur(2));
    gemeten->GetMeetstaat()->SetBreedte(Eur(1));
    return gemeten;
  }
  // A null systeem stands for an operation added by hand, and a null artikel leaves the operation
  // without material. An article is given twice, to the calculator and as a TConcrArtikel, after
  // Bereken has run.
  TconcrBewerking* Op(TProjectDeelRegel* regel, TBewerking* bewerking, TSysteem* systeem,
                      TArtikel* artikel) {
    auto* op = new TconcrBewerking(regel, bewerking);
    regel->AddBewerking(op, true);
    op->SetSysteem(systeem);
    op->GetCalculator()->Bereken();
    if (artikel != nullptr) {
      op->GetCalculator()->SetArtikel(artikel);
      op->SetConcrArtikel(new TConcrArtikel(artikel, op));
    }
    return op;
  }
};

// The same line is checked twice: first with an operation but nothing measured, then with a frame
// of 6 m and a second operation. All later figures come from 6 m × 6 min = 36 and 6 m × 8 min = 48
// minutes.
TEST_F(Regels, ALineTakesItsTimeAndMaterialFromItsOperations) {
  TProjectDeelRegel* regel = Regel();
  EXPECT_EQ(hoofd->GetName(), "Schilderwerk");
  regel->SetBouwdeel(cat.kozijn);
  // Operations from systems without building parts: no time yet.
  Op(regel, cat.grondverven, cat.nieuw, cat.wit);
  // Without a measurement the three money texts read "0", but the time text is empty.
  EXPECT_FLOAT_EQ(regel->GetTijd(AlleToeslagen), 0);
  EXPECT_EQ(regel->MatPerAfmetingAsString(1), "0");
  EXPECT_EQ(regel->ArbeidPerAfmetingAsString(1), "0");
  EXPECT_EQ(regel->PrijsPerAfmetingAsString(1), "0");
  EXPECT_EQ(regel->TijdPerAfmetingAsString(), "");
  EXPECT_TRUE(regel->IsOnvolledig());

  Kozijn(regel);
  EXPECT_EQ(regel->GetName(), "(Kozijn) Kozijn");
  EXPECT_EQ(regel->GetBouwdeel(), cat.kozijn);
  Op(regel, cat.aflakken, cat.nieuw, cat.hoogglans);
  regel->SetAantal(2);
  EXPECT_FLOAT_EQ(regel->GetTijd(AlleToeslagen), 168);  // (36 + 48) × 2
  // 168 minutes are 2.8 hours, at 45.00 an hour 126.00.
  EXPECT_EQ(regel->GetArbeidsKosten(1, AlleToeslagen), Eur(126));
  EXPECT_EQ(regel->GetMatKosten(1), Eur(39.96));  // (7.50 + 12.48) × 2
  EXPECT_EQ(regel->GetTotaalKosten(1, GeenToeslagen), Eur(165.96));
  EXPECT_EQ(regel->GetArbeidPlusMateriaalPerStuk(1), Eur(82.98));
  EXPECT_EQ(regel->ConcrArtikelCount(), 2);
  EXPECT_EQ(regel->GetConcrArtikel(1)->GetArtikel(), cat.hoogglans);
  EXPECT_FALSE(regel->IsOnvolledig());

  // One perimeter total of 6 m: per metre and per piece of the line.
  ASSERT_EQ(regel->TotAfmetingCount(), 1);
  EXPECT_EQ(regel->GetTotAfmeting(0)->GetResultClass(), TOmtrekAfmeting::StaticClass());
  EXPECT_EQ(regel->GetTotAfmeting(0)->GetWaarde(), Eur(6));
  // The amounts of one piece over its 6 m: 84 / 6 = 14 minutes, 19.98 / 6 = 3.33 material and
  // 63.00 / 6 = 10.50 labour. The line's count of 2 does not change them.
  EXPECT_EQ(regel->TijdPerAfmetingAsString(), "14 min/m");
  EXPECT_EQ(regel->MatPerAfmetingAsString(1), "3,33/m");
  EXPECT_EQ(regel->ArbeidPerAfmetingAsString(1), "10,50/m");
  EXPECT_EQ(regel->PrijsPerAfmetingAsString(1), "13,83/m");
  float aantal = 0;
  int64_t omtrek = 0, oppervlak = 0;
  // Both flags start at the opposite of what is expected, so the checks fail if GetAfmetingen
  // leaves either one unwritten.
  bool heeftOpp = true, heeftOmtrek = false;
  regel->GetAfmetingen(aantal, omtrek, oppervlak, heeftOpp, heeftOmtrek);
  EXPECT_FLOAT_EQ(aantal, 1);
  EXPECT_TRUE(heeftOmtrek);
  EXPECT_FALSE(heeftOpp);
  EXPECT_EQ(omtrek, Eur(6));
  std::unique_ptr<TTotAfmetinglistO> uitBouwdeel = regel->CreateTotAfmetingen(true);
  EXPECT_EQ(uitBouwdeel->Count(), 1);  // the frame's norms share one formula
  EXPECT_EQ(regel->SumFormule(TLengthUnit::StaticClass()), Eur(6));
  // A unit that no formula of the line yields gives -1.00, which keeps it apart from a measured
  // total of 0.
  EXPECT_EQ(regel->SumFormule(TVolumeUnit::StaticClass()), Eur(-1));
}

// The operation brings its own dimension, so no TconcrBouwdeel is needed: 3.5 × 10 minutes = 35,
// and 3.5 × 0.2 = 0.7 litre for the material.
TEST_F(Regels, ALooseOperationCountsWithoutBuildingParts) {
  TProjectDeelRegel* regel = Regel();
  regel->SetBouwdeel(cat.kozijn);  // the norms of its articles are the frame's
  auto* vlak = new TConcrBewEigenAfmeting(regel, cat.aflakken);
  vlak->SetFormule(cat.fEigen);
  regel->AddLosseBewerking(vlak, true);
  vlak->SetEigenAfmeting(Eur(3.5));
  vlak->SetNormTijd(Eur(10));
  EXPECT_FLOAT_EQ(regel->GetTijd(AlleToeslagen), 35);
  auto* art = new TConcrArtikel(cat.hoogglans, vlak);
  vlak->SetConcrArtikel(art);
  art->SetNormVerbruik(0.2);  // 0.7 litre at 26.00
  EXPECT_EQ(regel->GetMatKosten(1), Eur(18.20));
  EXPECT_EQ(regel->IndexOfBewerking(vlak), 0);
  // An ordinary operation with the perimeter formula is refused as a loose one.
  TconcrBewerking gewoon(regel, cat.schuren);
  gewoon.SetFormule(cat.fOmtrek);
  EXPECT_THROW(regel->AddLosseBewerking(&gewoon, false), EZylAssertion);
  // gewoon lives on the stack but was made with regel as its owner, so that tie is cut before it
  // goes out of scope.
  gewoon.ClearOwner();
  EXPECT_EQ(regel->SysteemStatus(cat.nieuw), 4 + 1);
}

TEST_F(Regels, EveryChangeBelowALineShowsInItsTotalsAtOnce) {
  // A frame of 2 by 1 (6 m) with grounding (6 min/m) and lacquering (8 min/m)
  // at 45.00 an hour: 84 minutes, 63.00.
  struct Case {
    const char* what;
    std::function<void(TconcrBouwdeel&)> change;
    int64_t omtrek;
  };
  // Each change reaches the frame by another route, and omtrek is the perimeter it must lead to: 2
  // × (3 + 1) = 8 for the height, 2 × 6 = 12 for the count, 2 × (2 + 2) = 8 for the width and 2 ×
  // (4 + 1) = 10 for the copied measurements.
  const std::vector<Case> cases = {
      {"the height through the statement",
       [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetHoogte(Eur(3)); }, Eur(8)},
      {"the count through the statement", [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetAantal(2); },
       Eur(12)},
      {"the width typed into its dimension",
       [](TconcrBouwdeel& d) {
         // This writes text straight into the dimension object, past the statement's own
         // SetBreedte.
         d.GetMeetstaat()->FindAfmeting(TBreedte::StaticClass())->SetWaardeAsString("2");
       },
       Eur(8)},
      {"the measurements of another building part",
       [this](TconcrBouwdeel& d) {
         // Belongs to no line, so only AssignDynamic can bring its measurements into the line
         // under test.
         TconcrBouwdeel ander(nullptr, cat.kozijn);
         ander.GetMeetstaat()->SetHoogte(Eur(4));
         ander.GetMeetstaat()->SetBreedte(Eur(1));
         d.AssignDynamic(&ander);
       },
       Eur(10)},
      {"the building part set again, its measurements dropped",
       [this](TconcrBouwdeel& d) { d.SetBouwdeel(cat.kozijn); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TProjectDeelRegel* regel = Regel();
    TconcrBouwdeel* kozijn = Kozijn(regel);
    Op(regel, cat.grondverven, cat.nieuw, cat.wit);
    Op(regel, cat.aflakken, cat.nieuw, cat.hoogglans);
    // Every total worked out once, so that each cache is filled.
    ASSERT_FLOAT_EQ(regel->GetTijd(AlleToeslagen), 84);
    ASSERT_EQ(regel->GetArbeidsKosten(1, AlleToeslagen), Eur(63));
    ASSERT_EQ(regel->TotAfmetingCount(), 1);
    ASSERT_EQ(regel->GetBewerking(0)->GetTotAfmeting()->GetWaarde(), Eur(6));

    c.change(*kozijn);
    // Dividing by Eur(1) turns the fixed-point perimeter back into metres, at 6 + 8 = 14 minutes
    // each. For 8 m that is 112 minutes, and at 45 / 60 = 0.75 a minute 84.00 labour.
    const float minuten = 14.0f * static_cast<float>(c.omtrek) / Eur(1);
    EXPECT_FLOAT_EQ(regel->GetTijd(AlleToeslagen), minuten);
    EXPECT_EQ(regel->GetArbeidsKosten(1, AlleToeslagen), Eur(0.75 * minuten));
    EXPECT_EQ(regel->GetBewerking(1)->GetTotAfmeting()->GetWaarde(), c.omtrek);
    // Also holds for the dropped measurements: the total stays in the list with value 0.
    ASSERT_EQ(regel->TotAfmetingCount(), 1);
    EXPECT_EQ(regel->GetTotAfmeting(0)->GetWaarde(), c.omtrek);
  }
}

// An operation counts only for the system it carries. Lacquering is on the line through cat.nieuw,
// yet it is still reported as removed from cat.onderhoud.
TEST_F(Regels, SystemsCompleteOrNot) {
  TProjectDeelRegel* regel = Regel();
  Kozijn(regel);
  Op(regel, cat.grondverven, cat.nieuw, nullptr);
  Op(regel, cat.aflakken, cat.nieuw, nullptr);
  Op(regel, cat.schuren, cat.onderhoud, nullptr);
  Op(regel, cat.grondverven, cat.onderhoud, nullptr);
  // The trailing dash marks the system that lacks an operation.
  EXPECT_EQ(regel->SystemenAsString(), "N01 O02-");
  EXPECT_TRUE(regel->IsSysteemVolledig(cat.nieuw));
  TBewerkingList added, removed;
  regel->SysteemVerschil(cat.onderhoud, &added, &removed);
  EXPECT_TRUE(added.IsEmpty());
  ASSERT_EQ(removed.Count(), 1);
  EXPECT_EQ(removed.Get(0), cat.aflakken);
  Op(regel, cat.schuren, nullptr, nullptr);  // added by hand
  // The operation without a system adds the plus; the minus is the lacquering that was already
  // lacking.
  EXPECT_EQ(regel->SysteemAfwijkingAsString(cat.onderhoud), "+-");
  TSysteemList complete, incomplete;
  regel->SplitSystemen(complete, incomplete);
  // With the extra operation by hand no system is complete any more, not even cat.nieuw, for which
  // IsSysteemVolledig held before it was added.
  EXPECT_EQ(complete.Count(), 0);
  EXPECT_EQ(incomplete.Count(), 2);
  EXPECT_EQ(regel->FirstSysteem(), cat.nieuw);
  // Every operation rests on the same 6 metres: one total.
  EXPECT_TRUE(regel->AlleZelfdeAfmeting());
  EXPECT_EQ(regel->TotAfmetingCount(), 1);
  EXPECT_EQ(regel->SysteemStatus(cat.nieuw), 1);
  TSysteemList systemen;
  calc->CollectSystemen(systemen);
  EXPECT_EQ(systemen.Count(), 2);
}

TEST_F(Regels, AStoredLineIsReadWithItsPartByTheLineLoader) {
  TProjectDeelRegel* regel = Regel();
  Kozijn(regel);
  Op(regel, cat.grondverven, cat.nieuw, cat.wit);
  project->update();
  EXPECT_TRUE(regel->IsGroepGeladen(1));  // a new line holds all it has
  EXPECT_EQ(store.bouwdelen.size(), 1u);
  EXPECT_EQ(store.bewerkingen.size(), 1u);
  EXPECT_FALSE(regel->NeedsSaving());
  // Only the ID is carried past CloseProject; the line is looked up anew and the old pointer is
  // not used again.
  const int id = regel->GetID();

  project->CloseProject(false);
  // Cleared after the close, so that the counts below see only what the lookup and the reads after
  // it load.
  store.log.clear();
  auto* gelezen = static_cast<TProjectDeelRegel*>(calc->FindRegelByID(id));
  ASSERT_NE(gelezen, nullptr);
  // The building parts are there without a query for this one line.
  EXPECT_EQ(std::count(store.log.begin(), store.log.end(), Format("load bouwdelen %d", id)), 0);
  EXPECT_EQ(gelezen->ConcrBouwdeelCount(), 1);
  EXPECT_FALSE(gelezen->NeedsSaving());
  EXPECT_EQ(std::count(store.log.begin(), store.log.end(), Format("load bewerkingen %d", id)), 0);
  EXPECT_FLOAT_EQ(gelezen->GetTijd(AlleToeslagen), 36);
  EXPECT_EQ(gelezen->GetMatKosten(1), Eur(7.50));
  // The part's load read every group of its lines in one query each.
  EXPECT_EQ(std::count(store.log.begin(), store.log.end(), Format("load bewerkingen %d", id)), 0);
  for (const char* statement :
       {"statement 60 prjDeelRglBouwdeel", "statement 60 prjDeelRglBewerkingen",
        "statement 60 prjDeelRglLosseBewerkingen", "statement 61 4000"})
    EXPECT_EQ(std::count(store.log.begin(), store.log.end(), statement), 1) << statement;

  // A changed measurement makes the line write its row.
  gelezen->GetConcrBouwdeel(0)->GetMeetstaat()->SetBreedte(Eur(2));
  EXPECT_TRUE(gelezen->NeedsSaving());
  store.log.clear();
  project->update();
  EXPECT_NE(std::find(store.log.begin(), store.log.end(), "update regel " + gelezen->GetName()),
            store.log.end());
  EXPECT_EQ(store.bouwdelen.begin()->second.breedte, Eur(2));

  // Empties the group in memory too, as the count shows.
  gelezen->DeleteConcrBouwdelenDB();
  EXPECT_EQ(gelezen->ConcrBouwdeelCount(), 0);
}

// Clone goes down through the lines to their building parts and operations, while the catalogue's
// building part stays shared. copyData leads from each original to its copy, for the part as well
// as the line.
TEST_F(Regels, CopiesOfLinesAndParts) {
  TProjectDeelRegel* regel = Regel();
  regel->SetBeschrijving("Ramen boven");
  Kozijn(regel);
  Op(regel, cat.grondverven, cat.nieuw, cat.wit);
  std::unique_ptr<TIDObject> clone = deel->Clone();
  auto* kopie = static_cast<Tprojectdeel*>(clone.get());
  ASSERT_EQ(kopie->RegelCount(), 1);
  TProjectDeelRegel* regelKopie = kopie->GetRegel(0);
  EXPECT_NE(regelKopie, regel);
  EXPECT_EQ(regelKopie->GetBeschrijving(), "Ramen boven");
  EXPECT_EQ(regelKopie->ConcrBouwdeelCount(), 1);
  EXPECT_EQ(regelKopie->BewerkingCount(), 1);
  EXPECT_EQ(regelKopie->GetBouwdeel(), cat.kozijn);
  EXPECT_EQ(cat.copyData.GetKopie(regel), regelKopie);
  EXPECT_EQ(cat.copyData.GetKopie(deel), kopie);
  EXPECT_TRUE(kopie->HasNewChildren(0));

  TconcrBewerkingList copies;
  // The copies belong to no line here, so the list has to free them.
  copies.SetOwnsItem(true);
  regel->CopyBewerkingen(copies, false);
  ASSERT_EQ(copies.Count(), 1);
  EXPECT_EQ(copies.Get(0)->ChildCount(0), 0);  // without its article
  EXPECT_EQ(copies.Get(0)->GetBewerking(), cat.grondverven);
}

TEST_F(Regels, PartsAndMainParts) {
  TProjectDeelRegel* regel = Regel();
  Kozijn(regel);
  Op(regel, cat.grondverven, cat.nieuw, cat.wit);
  EXPECT_EQ(hoofd->ConcrBouwdeelCount(), 1);
  EXPECT_TRUE(hoofd->HasBewerkingen());
  // The part reports the 8 + 16 of its line and 4 more.
  EXPECT_EQ(deel->GetVoortgang(), 8 + 16 + 4);
  EXPECT_EQ(regel->GetVoortgang(), 8 + 16);
  EXPECT_EQ(calc->GetVoortgang(), 31);
  TPrjCompList glas;
  deel->CollectRegelsMetArtikelGroep5060(glas);
  EXPECT_TRUE(glas.IsEmpty());
  TConcrArtikelList artikelen;
  calc->CollectConcrArtikelen(artikelen);
  EXPECT_EQ(artikelen.Count(), 1);
  TBouwdeelList bouwdelen;
  TformuleAfmetingListListO lijsten;
  calc->CollectBouwdelenMetFormules(bouwdelen, lijsten);
  ASSERT_EQ(bouwdelen.Count(), 1);
  EXPECT_EQ(bouwdelen.Get(0), cat.kozijn);

  // Never added to hoofd and never saved, which is why the message gives id -1. The try block is
  // there to check that text, which EXPECT_THROW would not do.
  Tprojectdeel vreemd;
  vreemd.SetName("Zolder");
  try {
    hoofd->RemoveProjectdeel(&vreemd, true);
    ADD_FAILURE();
  } catch (const EZylException& e) {
    EXPECT_STREQ(e.what(), "Kan projectdeel Zolder met id: -1 niet wissen");
  }
  TBaseProjectDeel* nieuw = hoofd->AddProjectdeelMetRegels("Dak", {cat.deur->GetID(), 301});
  // One line per building part ID, in the order given; 301 is the ID of cat.kozijn.
  ASSERT_EQ(nieuw->RegelCount(), 2);
  EXPECT_EQ(static_cast<TProjectDeelRegel*>(nieuw->GetRegelElt(1))->GetBouwdeel(), cat.kozijn);
  EXPECT_EQ(nieuw->GetRegelElt(0)->GetName(), "(Deur) Deur binnen");
  // An ID that no building part has raises an assertion instead of being skipped.
  EXPECT_THROW(hoofd->AddProjectdeelMetRegels("Kelder", {999}), EZylAssertion);
}

}  // namespace
