// Surcharge handlers: reading once on first use, the questions by target,
// the kind check, valid targets, replacing a surcharge by another kind,
// copying surcharges with their targets, and dropping them from memory.
#include "classes/toeslagenHandlerU.h"

#include <gtest/gtest.h>

#include "classes/sdCalcU.h"
#include "projectStore.h"

namespace {

// A stored project with a full calculation: main part > two parts > a line.
class Handlers : public ::testing::Test {
 protected:
  TCatalogus cat;
  TFakeProjectStore store;
  std::unique_ptr<TProject> project;
  TBaseCalc* calc = nullptr;
  THoofdProjectdeel* hoofd = nullptr;
  Tprojectdeel *deel = nullptr, *ander = nullptr;
  TProjectDeelRegel* regel = nullptr;

  // The project store takes over before the project is made, so that the project is saved to and
  // read from it. The parts are added through the calculation, main part first, because each later
  // step hangs its element under an earlier one.
  void SetUp() override {
    gDataStores = StoresOf(store);
    project = std::make_unique<TProject>();
    project->SetCalcSoort(0);
    calc = project->GetCalc();
    hoofd = new THoofdProjectdeel;
    calc->AddHoofdProjectdeel(hoofd, true);
    deel = new Tprojectdeel;
    deel->SetName("Voorgevel");
    hoofd->AddProjectdeel(deel, true);
    ander = new Tprojectdeel;
    ander->SetName("Achtergevel");
    hoofd->AddProjectdeel(ander, true);
    regel = new TProjectDeelRegel;
    deel->AddRegel(regel, -1, true);
  }
  // The project is destroyed while its own store is still in place; after that the catalogue's
  // store is put back.
  void TearDown() override {
    project.reset();
    gDataStores = StoresOf(cat.data);
  }
  // Returns the pointer it was given, so a test can compare it later. The value 10 means 10 % or
  // 10.00 euros, depending on the kind.
  TToeslag* Add(TToeslag* t, TCalcElt* doel, const std::string& naam) {
    t->SetName(naam);
    t->SetDoel(doel);
    t->SetWaarde(Eur(10));
    calc->AddToeslag(t, true);
    return t;
  }
  // Counts the reads logged under the id of this calculation, so reads for another one do not
  // disturb the number.
  int Loads() {
    return static_cast<int>(
        std::count(store.log.begin(), store.log.end(), Format("load toeslagen %d", calc->GetID())));
  }
};

TEST_F(Handlers, AStoredCalculationReadsItsSurchargesOnceUntilUnloaded) {
  Add(new TToeslagVastBedrag, deel, "vast");
  // Unload drops the surcharges from memory, so they have to be saved first or the later count
  // could not find one.
  project->update();
  TToeslagenHandler* handler = calc->GetToeslagenHandler();
  handler->Unload();
  EXPECT_FALSE(handler->IsGeladen());
  // Unloading does not read by itself. The first count does, and the second count and HasToeslagen
  // use what is in memory, which keeps the number of reads at 1.
  EXPECT_EQ(Loads(), 0);
  EXPECT_EQ(handler->ToeslagCount(), 1);
  EXPECT_EQ(handler->ToeslagCount(), 1);
  EXPECT_TRUE(handler->HasToeslagen());
  EXPECT_EQ(Loads(), 1);
  // The reloaded surcharge is tied again to the part that is already in memory.
  EXPECT_EQ(handler->GetToeslag(0)->GetDoel(), deel);
  EXPECT_EQ(handler->FindToeslagByID(handler->GetToeslag(0)->GetID()), handler->GetToeslag(0));
  handler->Unload();
  EXPECT_EQ(handler->ToeslagCount(), 1);
  EXPECT_EQ(Loads(), 2);
}

TEST_F(Handlers, SurchargesForAndBelowAnElement) {
  TToeslag* opDeel = Add(new TToeslagVastBedrag, deel, "op deel");
  TToeslag* opHoofd = Add(new TToeslagArbMatkosten, hoofd, "op hoofddeel");
  Add(new TToeslagVastBedrag, ander, "op ander");
  TToeslagenHandler* handler = calc->GetToeslagenHandler();
  TToeslagList voor, onder;
  // GetToeslagenVoor gives the surcharges aimed at the element itself. GetToeslagenOnder adds
  // those of the elements below, so the main part has 3: its own and one for each part.
  handler->GetToeslagenVoor(deel, voor);
  ASSERT_EQ(voor.Count(), 1);
  EXPECT_EQ(voor.Get(0), opDeel);
  handler->GetToeslagenOnder(hoofd, onder);
  EXPECT_EQ(onder.Count(), 3);
  EXPECT_EQ(onder.Get(1), opHoofd);  // handler order
  EXPECT_EQ(handler->IndexOfToeslag(opHoofd), 1);
  EXPECT_TRUE(deel->HasToeslagen());
  // The surcharge on the part above does not count for the line.
  EXPECT_FALSE(regel->HasToeslagen());
}

TEST_F(Handlers, KindsAndTargetsDependOnTheCalculation) {
  TToeslagMatKosten mat;
  mat.SetName("Verf");
  TSdUrenCalc quick;
  TToeslagVastBedrag vast;
  std::string message;
  calc->GetToeslagenHandler()->CheckToeslagSoort(mat, message);
  EXPECT_EQ(message, "");
  // This calculation type has no percentage over material, so the same surcharge that passed above
  // is refused, and the text names the kind, the surcharge and the type.
  quick.GetToeslagenHandler()->CheckToeslagSoort(mat, message);
  EXPECT_EQ(message,
            "ongeldig soort ('Percentage van de materiaalkosten') toeslag ('Verf') voor dit type "
            "('sigarendoosmethode (uren)') calculatie.");
  // The message still holds the previous refusal, so an accepted kind must empty it and not just
  // leave it alone.
  quick.GetToeslagenHandler()->CheckToeslagSoort(vast, message);
  EXPECT_EQ(message, "");
  TToeslagAllekosten alle;
  calc->GetToeslagenHandler()->CheckToeslagSoort(alle, message);
  EXPECT_NE(message, "");  // no calculation offers it
  TSessionToeslagenHandler sessie(&cat.session);
  // A session has no calculation type to limit it, so a kind that the calculation refuses is
  // accepted as a template.
  sessie.CheckToeslagSoort(alle, message);
  EXPECT_EQ(message, "");

  TToeslagenHandler* handler = calc->GetToeslagenHandler();
  EXPECT_TRUE(handler->IsGeldigDoel(calc));
  EXPECT_TRUE(handler->IsGeldigDoel(hoofd));
  EXPECT_TRUE(handler->IsGeldigDoel(deel));
  // A line cannot be a target, whether it is in the tree or, like los, stands loose.
  EXPECT_FALSE(handler->IsGeldigDoel(regel));
  TProjectDeelRegel los;
  EXPECT_FALSE(handler->IsGeldigDoel(&los));
  TPrjCompList doelen;
  // The targets come from the top down. The line under the first part is left out, so the second
  // part directly follows the first, at index 3.
  handler->CollectDoelen(calc, doelen);
  ASSERT_EQ(doelen.Count(), 4);  // the calculation, the main part and its two parts
  EXPECT_EQ(doelen.Get(0), calc);
  EXPECT_EQ(doelen.Get(3), ander);
}

TEST_F(Handlers, ASessionTemplateOfAnotherKindKeepsAValueItCanHold) {
  // A percentage cannot hold 150 or -1 and falls back to 0, while 15 is kept. A fixed amount has
  // no such upper limit and keeps 150.
  struct Case {
    TClass kind;
    double waarde, verwacht;
  } cases[] = {
      {TToeslagMatKosten::StaticClass(), 150, 0},
      {TToeslagMatKosten::StaticClass(), 15, 15},
      {TToeslagMatKosten::StaticClass(), -1, 0},
      {TToeslagVastBedrag::StaticClass(), 150, 150},
  };
  for (const Case& c : cases) {
    TSessionToeslagenHandler sessie(&cat.session);
    auto* old = new TToeslagArbKosten(12, true);
    old->SetName("Risico");
    old->SetWaarde(Eur(c.waarde));
    sessie.AddToeslag(old, false);
    // The replacement gets the same id, 12, as the old surcharge. The handler insists on this:
    // below, a replacement with id 13 is refused.
    std::unique_ptr<TToeslag> nieuw(static_cast<TToeslag*>(NewIdObject(c.kind, 12, true)));
    // The handler takes over the unique_ptr, so a plain pointer is kept to recognise the new
    // object at the old position.
    TToeslag* made = nieuw.get();
    sessie.ReplaceToeslag(old, std::move(nieuw));
    ASSERT_EQ(sessie.GetToeslag(0), made);
    EXPECT_EQ(made->GetName(), "Risico");
    EXPECT_EQ(made->GetWaarde(), Eur(c.verwacht)) << c.waarde;
    // The new kind still has to reach the stored row, so the replacement is marked for saving.
    EXPECT_TRUE(made->NeedsSaving());
  }
  TSessionToeslagenHandler sessie(&cat.session);
  auto* old = new TToeslagArbKosten(12, true);
  sessie.AddToeslag(old, false);
  EXPECT_THROW(sessie.ReplaceToeslag(old, std::make_unique<TToeslagMatKosten>(13, true)),
               EZylAssertion);
}

TEST_F(Handlers, ChangingTheKindOfAStoredSurchargeKeepsItsRow) {
  TToeslag* old = Add(new TToeslagArbKosten, deel, "Risico");
  project->update();
  const int id = old->GetID();
  auto nieuw = std::make_unique<TToeslagMatKosten>();
  // Assign does not bring the target along, so the target is set by hand, and the id is set to
  // that of the old row before the replacement.
  nieuw->Assign(old);
  nieuw->SetID(id);
  nieuw->SetDoel(old->GetDoel());
  calc->GetToeslagenHandler()->ReplaceToeslag(old, std::move(nieuw));
  project->update();
  // One row with the old id and class id 1019, the material kind, shows that the row was changed
  // and not joined by a second one.
  ASSERT_EQ(store.toeslagen.size(), 1u);
  EXPECT_EQ(store.toeslagen.begin()->first, id);
  EXPECT_EQ(store.toeslagen.begin()->second.classId, 1019);
}

TEST_F(Handlers, CopiesFollowTheCopiedTargets) {
  Add(new TToeslagVastBedrag, deel, "op deel");
  Add(new TToeslagVastBedrag, ander, "op ander");
  TCopyData copies;
  // Cloning the part does not copy its surcharges, so they need a separate step once the copy
  // hangs in the tree.
  std::unique_ptr<TIDObject> clone = deel->Clone();
  auto* kopie = static_cast<Tprojectdeel*>(clone.release());
  hoofd->AddProjectdeel(kopie, true);
  // Records which copy belongs to which original; CopyToeslagen uses this to aim the copied
  // surcharge at the copy.
  copies.AddKopie(deel, kopie);
  TToeslagenHandler* handler = calc->GetToeslagenHandler();
  // False means there was nothing to copy, as the line has no surcharges.
  EXPECT_FALSE(handler->CopyToeslagen(regel, copies));
  EXPECT_TRUE(handler->CopyToeslagen(deel, copies));
  // Two surcharges plus one copy: the one on the other part was not asked for and is not doubled.
  ASSERT_EQ(handler->ToeslagCount(), 3);
  EXPECT_EQ(handler->GetToeslag(2)->GetDoel(), kopie);
  EXPECT_EQ(handler->GetToeslag(2)->GetName(), "op deel");
}

TEST_F(Handlers, DeletingAllSurchargesDeletesTheirRows) {
  Add(new TToeslagVastBedrag, deel, "een");
  Add(new TToeslagVastBedrag, ander, "twee");
  project->update();
  store.log.clear();
  // Memory is empty straight after this call; the rows are checked after the project's update.
  calc->RemoveAllToeslagen(true);
  EXPECT_EQ(calc->ToeslagCount(), 0);
  project->update();
  EXPECT_EQ(store.toeslagen.size(), 0u);

  Add(new TToeslagVastBedrag, deel, "drie");
  project->update();
  // This method belongs to the project's handler, hence the cast. The rows are gone without an
  // update, and the handler has nothing left to save.
  static_cast<TprojectToeslagenHandler*>(calc->GetToeslagenHandler())->DeleteAllToeslagen();
  EXPECT_EQ(store.toeslagen.size(), 0u);
  EXPECT_EQ(calc->ToeslagCount(), 0);
  EXPECT_FALSE(calc->GetToeslagenHandler()->NeedsSaving());
}

}  // namespace
