// The results walk over archived projects in the databases: the projects
// whose totals are computed get their surcharges read ahead with one
// statement and their totals written at the end of the walk; the results
// and the stored totals equal those of the walk that reads every project on
// its own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classes/personeelU.h"
#include "classes/prjResultatenWalkerU.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"

namespace {

// The walker that reads nothing ahead: every project reads its own rows.
class TLosseResultatenWalker : public TPrjResultatenWalker {
 protected:
  void LeesVooruit() override {}
};

struct TUitkomst {
  std::map<std::string, std::pair<TMoney, TMoney>> perProject;  // code: income, cost
  TMoney kostprijs = 0;
  TMoney inkomsten = 0;
  std::map<std::string, std::vector<TMoney>> opgeslagen;  // code: stored totals
};

class ResultatenWalkOpslag : public TDemoCatalogusTest {
 protected:
  Tpersoneel schilder{1, true};
  std::vector<int> zonderTotalen;

  ResultatenWalkOpslag() {
    schilder.SetName("Schilder");
    schilder.SetUurloonInkoop(30 * MoneyScale);
    schilder.SetUurloonVerkoop(45 * MoneyScale);
  }

  // An archived, delivered project with hours booked; without stored totals
  // when berekend is false.
  void Project(int i, int delen, bool berekend) {
    std::unique_ptr<TProject> p = MaakDemoProject(catalogus, 1, delen, 1 + i % 2);
    p->SetCode("R" + std::to_string(i));
    p->SetStartDatum(EncodeDate(2026, 3, 1) + i);
    p->SetProjectState(2);
    p->SetInArchief(true);
    BoekEnSlaOp(*p, schilder, 60 * (1 + i));
    if (!berekend) zonderTotalen.push_back(p->GetID());
  }

  // Takes the totals the walk reads away again from a stored project.
  void WisTotalen() {
    for (int id : zonderTotalen) {
      TEmptyProject p;
      p.SetID(id);
      p.load();
      p.SetCalcBedrag(1, NietBerekend);
      p.SetVerbruikBedrag(0, NietBerekend);
      p.SetNeedsSaving(true);
      p.update();
    }
  }

  TUitkomst Loop(TPrjResultatenWalker& walker) {
    WisTotalen();
    walker.Periode().SetRange(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31));
    EXPECT_TRUE(walker.Run());
    TUitkomst uitkomst;
    for (TBaseProjectOverzicht* record : walker.Overzichten()) {
      auto* result = static_cast<TPrjResultOverzicht*>(record);
      uitkomst.perProject[record->GetProject()->GetCode()] = {result->Inkomsten,
                                                              result->Kostprijs};
    }
    uitkomst.kostprijs = walker.Totalen().Get(0);
    uitkomst.inkomsten = walker.Totalen().Get(1);
    TProjectListO gelezen;
    demoData->LoadProjecten(gelezen, true);
    for (TProject* p : gelezen)
      uitkomst.opgeslagen[p->GetCode()] = {p->GetCalcBedragMoney(0), p->GetCalcBedragMoney(1),
                                           p->GetOpgeslagenMeerwerkBedrag(0),
                                           p->GetOpgeslagenMeerwerkBedrag(1)};
    return uitkomst;
  }
};

TEST_F(ResultatenWalkOpslag, ReadingAheadGivesTheResultsAndStoredTotalsOfReadingEachProject) {
  for (int i = 0; i < 6; ++i)
    Project(i, 1 + i % 3, i % 3 != 0);
  ASSERT_EQ(zonderTotalen.size(), 2u);

  TLosseResultatenWalker los;
  const TUitkomst verwacht = Loop(los);
  TPrjResultatenWalker vooruit;
  const TUitkomst uitkomst = Loop(vooruit);

  ASSERT_EQ(verwacht.perProject.size(), 6u);
  EXPECT_EQ(uitkomst.perProject, verwacht.perProject);
  EXPECT_EQ(uitkomst.kostprijs, verwacht.kostprijs);
  EXPECT_EQ(uitkomst.inkomsten, verwacht.inkomsten);
  EXPECT_EQ(uitkomst.opgeslagen, verwacht.opgeslagen);
  // The computed projects have their totals again, and they carry income.
  for (const auto& [code, totalen] : uitkomst.opgeslagen) {
    EXPECT_FALSE(MoneyEqual(totalen[1], NietBerekend)) << code;
    EXPECT_GT(uitkomst.perProject.at(code).first, 0) << code;
  }
}

}  // namespace
