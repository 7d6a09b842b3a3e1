// The old-projects check: its settings block byte by byte, and when it offers
// which projects and what an answer changes.
#include "DataAccess/oudeProjectenU.h"

#include <gtest/gtest.h>

#include "DataAccess/recordingSessionUI.h"
#include "classes/projectU.h"

namespace {

// Keeps the settings block and the projects in memory, so a test can read block after a run.
// MoveToArchief only counts, so the projects stay in projecten and a later run can offer them
// again.
class OudeProjectenSession : public TOudeProjectenSession {
 public:
  TOldPrjsBlock GetOldPrjsSettings() override { return block; }
  void SetOldPrjsSettings(const TOldPrjsBlock& b) override { block = b; }
  void GetOpgeleverdeProjecten(TProjectList& list) override {
    // Ownership stays with the unique_ptrs in projecten; the list receives bare pointers.
    for (auto& p : projecten)
      list.Add(p.get());
  }
  void MoveToArchief(TProjectList& list) override { verplaatst += list.Count(); }

  TOldPrjsBlock block{};
  std::vector<std::unique_ptr<TEmptyProject>> projecten;
  int verplaatst = 0;
};

// Puts the whole candidate list in gekozen before answering, so a scripted mrOk confirms all of
// it. aangeboden stays -1 when the dialog is not opened.
class ChoosingUI : public TRecordingSessionUI {
 public:
  TProjectList* GetGekozenOudeProjecten() override { return &gekozen; }
  int KiesOudeProjecten(TProjectList& kandidaten, int n) override {
    aangeboden = kandidaten.Count();
    gekozen.Clear();
    gekozen.AddList(kandidaten);
    // The base records the call and returns the scripted answer, or mrCancel without one.
    return TRecordingSessionUI::KiesOudeProjecten(kandidaten, n);
  }
  TProjectList gekozen;
  int aangeboden = -1;
};

constexpr TDateTime kNu = 46000.5;  // a fixed "now"

class OudeProjectenTest : public ::testing::Test {
 protected:
  // Ages count back from kNu: 120 days gives 46000.5 - 120 = 45880.5.
  void AddProject(int daysOld) {
    session.projecten.push_back(std::make_unique<TEmptyProject>());
    session.projecten.back()->SetStartDatum(kNu - daysOld);
  }
  int RunAt(TDateTime now) {
    // Reset for each run, or the count of an earlier run would hide that this one offered nothing.
    ui.aangeboden = -1;
    // The clock is passed in, so the outcome does not hang on the real date. ui is not passed: its
    // constructor made it gSessionUI.
    TOldPrjsInFacturenHandler handler(session, [now] { return now; });
    return handler.Run();
  }
  OudeProjectenSession session;
  ChoosingUI ui;
};

TEST(OudeProjectenSettings, BlockIsReadAndWrittenFieldByFieldLittleEndian) {
  TOldPrjsBlock block;
  block.fill(0xEE);  // reserved bytes must survive
  TOudeProjectenSettings s;
  // Four different bytes, so a wrong byte order shows.
  s.minimumLeeftijd = 0x01020304;
  s.aan = false;
  s.laatsteControle = 45000.25;
  s.interval = 14;
  s.Write(block);
  EXPECT_EQ(block[0], 1);
  EXPECT_EQ(block[1], 0xEE);
  EXPECT_EQ((std::vector<int>{block[4], block[5], block[6], block[7]}),
            (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(block[8], 0);
  EXPECT_EQ(block[15], 0xEE);
  // 45000.25 lies between 2^15 and 2^16, so the biased exponent is 1023 + 15 = 0x40E and the top
  // byte is 0x40.
  EXPECT_EQ(block[23], 0x40);  // the double's sign and exponent byte comes last
  EXPECT_EQ(block[24], 14);
  EXPECT_EQ(block[31], 0xEE);
  TOudeProjectenSettings back = TOudeProjectenSettings::Read(block);
  EXPECT_EQ(back.minimumLeeftijd, 0x01020304);
  EXPECT_FALSE(back.aan);
  EXPECT_EQ(back.laatsteControle, 45000.25);
  EXPECT_EQ(back.interval, 14);
}

TEST_F(OudeProjectenTest, ZeroBlockActsAsDefaultsAndConfirmingWaitsTheInterval) {
  AddProject(120);
  AddProject(99);  // younger than the default age of 100
  // Exactly the minimum age counts as old enough, which makes two candidates.
  AddProject(100);
  ui.answers["KiesOudeProjecten"] = mrOk;
  EXPECT_EQ(RunAt(kNu), 2);
  EXPECT_EQ(ui.aangeboden, 2);
  EXPECT_EQ(session.verplaatst, 2);
  EXPECT_EQ(ui.CallsOf("KiesOudeProjecten"), std::vector<std::string>{"100"});
  EXPECT_EQ(ui.CallsOf("FreeOudeProjectenForm").size(), 1u);
  TOudeProjectenSettings stored = TOudeProjectenSettings::Read(session.block);
  EXPECT_TRUE(stored.initialised);
  EXPECT_EQ(stored.laatsteControle, kNu);
  EXPECT_EQ(stored.interval, 7);

  EXPECT_EQ(RunAt(kNu + 7), 0);  // at most the interval: not due
  EXPECT_EQ(ui.aangeboden, -1);
  // 7.01 days is past the interval of 7. The ages are now 127.01, 106.01 and 107.01 days, so all
  // three qualify.
  EXPECT_EQ(RunAt(kNu + 7.01), 3);  // the 99-day project has aged meanwhile
}

TEST_F(OudeProjectenTest, CancellingKeepsTheLastCheckSoTheOfferReturns) {
  AddProject(200);
  // No answer is scripted, so the dialog cancels.
  EXPECT_EQ(RunAt(kNu), 0);
  EXPECT_EQ(ui.aangeboden, 1);
  EXPECT_EQ(session.verplaatst, 0);
  EXPECT_EQ(session.block, TOldPrjsBlock{});
  EXPECT_EQ(ui.CallsOf("FreeOudeProjectenForm").size(), 1u);
  EXPECT_EQ(RunAt(kNu + 0.1), 0);
  EXPECT_EQ(ui.aangeboden, 1);
}

TEST_F(OudeProjectenTest, DueRules) {
  struct Case {
    const char* what;
    bool aan;
    TDateTime laatste;
    int leeftijd, interval;
    bool offered;
  } cases[] = {
      {"switched off", false, EmptyDate, 100, 7, false},
      {"checked 3 days ago", true, kNu - 3, 100, 7, false},
      {"checked 8 days ago", true, kNu - 8, 100, 7, true},
      {"last check in the future: defaults", true, kNu + 30, 500, 7, true},
      {"negative last check: defaults", true, -5, 500, 7, true},
      {"interval 0: defaults", true, kNu - 1, 500, 0, true},
      {"age 0: defaults", true, EmptyDate, 0, 7, true},
      {"age above the project's", true, EmptyDate, 151, 7, false},
  };
  // 150 days lies between the default age of 100 and the 500 in the cases below, so an offer there
  // proves that the stored age was replaced too.
  AddProject(150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TOudeProjectenSettings s;
    s.aan = c.aan;
    s.laatsteControle = c.laatste;
    s.minimumLeeftijd = c.leeftijd;
    s.interval = c.interval;
    session.block = {};
    s.Write(session.block);
    RunAt(kNu);
    EXPECT_EQ(ui.aangeboden, c.offered ? 1 : -1);
  }
}

TEST_F(OudeProjectenTest, NoCandidatesAnswersZeroAndKeepsTheBlock) {
  AddProject(10);
  session.projecten.back()->SetStartDatum(Now() - 10);  // the session's run reads the clock
  ui.answers["KiesOudeProjecten"] = mrOk;
  EXPECT_EQ(RunOldProjectsCheck(session), 2);
  EXPECT_EQ(ui.aangeboden, -1);
  // Without an offer the check date is not stored either.
  EXPECT_EQ(session.block, TOldPrjsBlock{});
}

}  // namespace
