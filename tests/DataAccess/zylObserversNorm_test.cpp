// The customer observer's offer of a changed norm time to the like
// operations of a calculation.
#include <gtest/gtest.h>

#include "../classes/catalogusFixture.h"
#include "../classes/projectStore.h"
#include "DataAccess/zylObserversU.h"
#include "recordingSessionUI.h"

namespace {

// The norm offer stays within one calculation, so this session has no projects and knows no
// customers.
class TNormSessie : public TObserverSessie {
 public:
  void GetProjecten(TProjectList&) override {}
  TKlant* GetKlantById(int) override { return nullptr; }
};

// Offers are recorded; the candidates at the positions in kies are chosen.
class TNormKiesUI : public TRecordingSessionUI {
 public:
  // Records the number of candidates and both norms, then answers mrOk even when nothing is
  // chosen. An empty kies therefore tests an accepted but empty choice, not a cancelled one.
  int KiesConcrBewerkingen(TPrjCompList& kandidaten, TPrjCompList& gekozen, int64_t oud,
                           int64_t nieuw) override {
    calls.push_back(Format("Kies %d van %d -> %d", kandidaten.Count(), int(oud), int(nieuw)));
    for (int i : kies)
      gekozen.Add(kandidaten.Get(i));
    return mrOk;
  }
  // Positions in the offered list, not in gelijk. The changed operation is not offered, so with
  // gelijk[0] changed, position 1 is gelijk[2].
  std::vector<int> kies;
};

class NormObserver : public ::testing::Test {
 protected:
  TCatalogus cat;
  std::unique_ptr<TProject> project;
  TCalc* calc = nullptr;
  Tprojectdeel* deel = nullptr;
  TNormSessie sessie;
  TNormKiesUI ui;
  // Declared after sessie and ui, because it is built from them and members are constructed in the
  // order of declaration.
  TObserver observer{sessie, ui};
  std::vector<TconcrBewerking*> gelijk;  // the grounding of six frames

  void SetUp() override {
    cat.StandaardNormen();
    // Sets project, calc and deel; Regel needs deel, so this precedes the loop.
    deel = NieuwVolledigProject(project, calc);
    for (int i = 0; i < 6; ++i)
      gelijk.push_back(Op(Regel(), cat.grondverven));
  }
  TProjectDeelRegel* Regel() {
    auto* regel = new TProjectDeelRegel;
    deel->AddRegel(regel, -1, true);
    regel->AddConcrBouwdeel(new TconcrBouwdeel(regel, cat.kozijn), true);
    return regel;
  }
  // Each operation starts at norm 100000, the old value that the tests pass to the observer.
  TconcrBewerking* Op(TProjectDeelRegel* regel, TBewerking* bewerking) {
    auto* op = new TconcrBewerking(regel, bewerking);
    regel->AddBewerking(op, true);
    op->SetNormTijd(100000);
    return op;
  }
};

}  // namespace

// Five candidates remain beside gelijk[0]. Positions 1 and 3 are gelijk[2] and gelijk[4], so the
// new norm ends up at 0, 2 and 4 and the rest keep 100000.
TEST_F(NormObserver, OnlyTheChosenLikeOperationsTakeTheNewNorm) {
  // Another operation on the same frame is no candidate.
  TconcrBewerking* lak = Op(Regel(), cat.aflakken);
  gelijk[0]->SetNormTijd(150000);
  ui.kies = {1, 3};
  bool changed = false;
  observer.PropagateConcrBewerking(*gelijk[0], 150000, 100000, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(ui.calls, std::vector<std::string>{"Kies 5 van 100000 -> 150000"});
  std::vector<int64_t> normen;
  for (TconcrBewerking* op : gelijk)
    normen.push_back(op->GetNormTijd());
  EXPECT_EQ(normen, (std::vector<int64_t>{150000, 100000, 150000, 100000, 150000, 100000}));
  EXPECT_EQ(lak->GetNormTijd(), 100000);
}

TEST_F(NormObserver, NothingIsAskedWhenEveryCandidateHasTheNewNormOrNoneIsChosen) {
  for (TconcrBewerking* op : gelijk)
    op->SetNormTijd(150000);
  // Starts as true, so that the check below proves the observer sets it to false itself.
  bool changed = true;
  observer.PropagateConcrBewerking(*gelijk[0], 150000, 100000, changed);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(ui.calls.empty());

  // Now a single operation differs from the new norm, so the question is asked for that one;
  // choosing nothing still leaves changed false.
  gelijk[2]->SetNormTijd(100000);
  ui.kies = {};
  observer.PropagateConcrBewerking(*gelijk[0], 150000, 100000, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(ui.calls, std::vector<std::string>{"Kies 1 van 100000 -> 150000"});
}
