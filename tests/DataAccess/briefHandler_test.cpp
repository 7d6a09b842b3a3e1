// The session's letters: the kinds with their class ids and part counts, the
// handler's built-in invoice letter, finders and collectors, and how a
// letter runs through the session's user interface.
#include <gtest/gtest.h>

#include <stdexcept>

#include "businessRecordsFixture.h"
#include "classes/briefU.h"
#include "classes/classIdU.h"
#include "classes/factuurU.h"
#include "common/demoBriefIds.h"

namespace {

const char kBriefHandlerViewer = 0;
const TFormClassInfo* BriefViewer() {
  return reinterpret_cast<const TFormClassInfo*>(&kBriefHandlerViewer);
}

TEST(BriefKindTest, ClassIdsPartCountsAndInvoiceRunsFollowTheKind) {
  RegisterBriefKlassen();
  struct Case {
    TClass cls;
    int classId;
    int parts;
  };
  const Case cases[] = {
      {TKlantBrief::StaticClass(), 3007, 1},
      {TPersoneelBrief::StaticClass(), 3030, 1},
      {TWeekStaatBrief::StaticClass(), 3030, 1},
      {TWeekStaatBriefMonth::StaticClass(), 3039, 1},
      {TProducentBrief::StaticClass(), 3031, 2},
      {TOverzichtUrenTeGaanBrief::StaticClass(), 3050, 2},
      {TProjectenResultaatGroupByKlantBrief::StaticClass(), 3053, 1},
      {TFacturenOverzichtBrief::StaticClass(), 3057, 2},
      {TOpleveringBonRegiewerk::StaticClass(), 3048, 2},
      {TOfferteBrief::StaticClass(), 3051, 2},
      {TOpmerkingenProjectBrief::StaticClass(), 3060, 2},
      {TverbruikProjectExternBrief::StaticClass(), 3059, 2},
      {TRegieFactuurBrief::StaticClass(), 3045, 2},
      {TRegieFactuurUitgebreidBrief::StaticClass(), 3049, 2},
      {TAanmaningBrief::StaticClass(), 3036, 2},
      {THoofdFactuurBriefNew::StaticClass(), 3054, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls->name);
    std::unique_ptr<TBrief> brief(static_cast<TBrief*>(NewIdObject(c.cls, 1, true)));
    EXPECT_EQ(brief->ClassID(), c.classId);
    EXPECT_EQ(brief->GetPartCount(), c.parts);
    if (c.classId != 3030) {
      EXPECT_EQ(FindIdClass(c.classId), c.cls);
    }
  }
  // A stored 3030 is a staff letter; the older time-and-material id names
  // the newer class.
  EXPECT_EQ(FindIdClass(3030), TPersoneelBrief::StaticClass());
  EXPECT_EQ(FindIdClass(3034), TRegieFactuurBrief::StaticClass());

  EXPECT_TRUE(TDeelFactuurBriefNew().IsPerFactuur());
  EXPECT_TRUE(TFactuurBrief().IsPerFactuur());
  EXPECT_FALSE(TRegieFactuurBrief().IsPerFactuur());
  EXPECT_FALSE(TRegieFactuurUitgebreidBrief().IsPerFactuur());
}

class BriefHandlerTest : public TBusinessRecordsTest {
 protected:
  BriefHandlerTest() {
    RegisterBriefKlassen();
    for (int id : kDemoBriefEditors)
      ui.formClasses[id] = BriefViewer();
    for (int id : kDemoBriefViewers)
      ui.formClasses[id] = BriefViewer();
  }
  // Letters of a handler that is not loaded from a database.
  template <class T>
  T* Add(TBriefHandler& handler, int id, const std::string& name) {
    auto* brief = new T(id, true);
    brief->SetName(name);
    handler.AddBrief(brief);
    return brief;
  }
};

TEST_F(BriefHandlerTest, TheHandlerStartsWithTheBuiltInInvoiceLetterAndReadsOnlyMenuNames) {
  Open();
  TBriefHandler handler;
  handler.load();
  ASSERT_EQ(handler.Count(), 48);  // the built-in letter and the demo's forty-seven
  TBrief* ingebouwd = handler.Get(0);
  EXPECT_EQ(ingebouwd->ClassType(), TFactuurBrief::StaticClass());
  EXPECT_EQ(ingebouwd->GetID(), kIngebouwdeFactuurBriefId);
  EXPECT_EQ(ingebouwd->GetMenuNaam(), "Factuur");
  EXPECT_FALSE(ingebouwd->IsBewerkbaar());
  EXPECT_EQ(handler.FindBriefById(2001)->ClassType(), TOfferteBrief::StaticClass());
  // The invoices look their letters up by id: the first of several, a
  // further part and a single invoice.
  EXPECT_EQ(handler.FindBriefById(340)->ClassType(), THoofdFactuurBriefNew::StaticClass());
  EXPECT_EQ(handler.FindBriefById(341)->ClassType(), TDeelFactuurBriefNew::StaticClass());
  EXPECT_EQ(handler.FindBriefById(342)->ClassType(), TOngedeeldeFactuurBriefNew::StaticClass());

  // The name of a listed letter whose row was read without its settings
  // comes alone: no parts, nothing to save.
  TBrief* offerte = handler.FindBriefById(2001);
  offerte->SetName("");
  offerte->SetNeedsSaving(false);
  EXPECT_EQ(offerte->GetMenuNaam(), "Offerte");
  EXPECT_FALSE(offerte->TekstenGeladen());
  EXPECT_FALSE(offerte->NeedsSaving());
}

TEST_F(BriefHandlerTest, FindersAndCollectorsKeepTheHandlersOrder) {
  TBriefHandler handler;
  TBrief* offerte = Add<TOfferteBrief>(handler, 1, "Offerte");
  TBrief* regie = Add<TRegieFactuurBrief>(handler, 302, "regiewerk");
  TBrief* werkbon = Add<TWerkbonBrief>(handler, 7, "Werkbon");
  TBrief* oud = Add<TDeelFactuurBriefOLD>(handler, 331, "akkoord");
  regie->SetViewerForm(BriefViewer());

  EXPECT_EQ(handler.FindBriefByClass(TCalcBrief::StaticClass()), offerte);
  EXPECT_EQ(handler.FindBriefByClass(TFactuurBrief::StaticClass()), regie);
  EXPECT_EQ(handler.FindBriefByClass(TKlantBrief::StaticClass()), nullptr);
  EXPECT_EQ(handler.FindBriefByViewer(BriefViewer()), regie);
  EXPECT_EQ(handler.FindBriefByClassId(3040), werkbon);
  EXPECT_EQ(handler.FindBriefByClassId(4711), nullptr);
  EXPECT_EQ(handler.FindDeelFactuurBriefOLD(), oud);
  EXPECT_EQ(handler.FindOfferteFactuurBriefOld(), nullptr);
  EXPECT_EQ(handler.FindWerkbonBrief(), werkbon);

  // A letter of two of the classes comes twice.
  TBriefList list;
  handler.GetBrievenOfClasses(
      {TProjectBrief::StaticClass(), TFactuurBrief::StaticClass(), TbonBrief::StaticClass()}, list);
  EXPECT_EQ(std::vector<TBrief*>(list.begin(), list.end()),
            (std::vector<TBrief*>{offerte, regie, regie, werkbon, werkbon, oud, oud}));
  TBriefList regieList;
  handler.GetRegieFactuurBrieven(regieList);
  EXPECT_EQ(std::vector<TBrief*>(regieList.begin(), regieList.end()),
            (std::vector<TBrief*>{regie, oud}));

  // Menu names sort without regard to case.
  TBriefList alle;
  handler.GetAlleBrieven(alle);
  SortBrievenOpMenuNaam(alle);
  EXPECT_EQ(alle.Get(0), oud);
  EXPECT_EQ(alle.Get(1), offerte);
  EXPECT_EQ(alle.Get(2), regie);

  // Only a list that does not own its letters can hand them over.
  TBriefListO eigen;
  EXPECT_THROW(handler.AddBrieven(eigen), EZylAssertion);
  TBriefList los;
  los.Add(new TKlantBrief(20, true));
  los.Add(new TPersoneelBrief(21, true));
  TBriefHandler tweede;
  tweede.AddBrieven(los);
  EXPECT_EQ(tweede.Count(), 2);
  EXPECT_EQ(tweede.FindBriefById(21), los.Get(1));
}

// The user interface as a letter's run meets it: what the letter shows it
// while running, and a failure when asked.
class TBriefRunUI : public TRecordingSessionUI {
 public:
  int executeBrief(TIDObject& brief, int n) override {
    seen = static_cast<TBrief&>(brief).GetToonObject();
    calls.push_back(Format("executeBrief|%d", n));
    if (fail) throw std::runtime_error("preview kapot");
    return mrOk;
  }
  int executeFactuurBrief(TIDObject& brief, int n) override {
    seen = static_cast<TBrief&>(brief).GetToonObject();
    calls.push_back(Format("executeFactuurBrief|%d", n));
    return mrOk;
  }
  TIDObject* seen = nullptr;
  bool fail = false;
};

TEST_F(BriefHandlerTest, ALetterRunsThroughTheSessionUIAndForgetsItsObjectAfterwards) {
  TBriefRunUI run;
  TProjectBrief zonder(5, true);
  TEmptyProject project;
  EXPECT_EQ(zonder.Show(&project), 0);  // no preview: nothing happens
  EXPECT_TRUE(run.calls.empty());

  TOfferteBrief offerte(1, true);
  offerte.SetViewerForm(BriefViewer());
  EXPECT_EQ(offerte.Show(&project), 2);
  EXPECT_EQ(run.seen, &project);
  EXPECT_EQ(offerte.GetToonObject(), nullptr);
  EXPECT_EQ(run.calls, (std::vector<std::string>{"BeginBusy", "executeBrief|1", "EndBusy"}));

  run.calls.clear();
  run.fail = true;
  EXPECT_THROW(offerte.Show(&project), std::runtime_error);
  EXPECT_EQ(offerte.GetToonObject(), nullptr);
  EXPECT_EQ(run.calls.back(), "EndBusy");

  THoofdFactuurBriefNew factuurBrief(2, true);
  factuurBrief.SetViewerForm(BriefViewer());
  EXPECT_THROW(factuurBrief.Show(&project), EZylAssertion);
  EXPECT_THROW(factuurBrief.Show(nullptr), EZylAssertion);
  TFactuur factuur;
  run.calls.clear();
  EXPECT_EQ(factuurBrief.Show(&factuur), 2);
  EXPECT_EQ(run.seen, &factuur);
  EXPECT_EQ(run.CallsOf("executeFactuurBrief"), std::vector<std::string>{"2"});

  // A base letter is run by its own preview elsewhere.
  TKlantBrief klant(3, true);
  klant.SetViewerForm(BriefViewer());
  run.calls.clear();
  EXPECT_EQ(klant.Show(nullptr), 2);
  EXPECT_EQ(run.CallsOf("executeBrief").size(), 0u);
}

}  // namespace
