// The old-projects check on the program's session: at close-down the
// session offers its old delivered and time-and-material projects, and the
// chosen ones land in the archive in the user database.
#include <gtest/gtest.h>

#include <cmath>

#include "DataAccess/kluisData.h"
#include "DataAccess/oudeProjectenU.h"
#include "classes/projectU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "sessionInstallFixture.h"

namespace {

// Chooses every project it is offered when its answer is OK.
class TOudeProjectenKiezer : public TRecordingSessionUI {
 public:
  int KiesOudeProjecten(TProjectList& kandidaten, int n) override {
    for (int i = 0; i < kandidaten.Count(); ++i)
      aangeboden.push_back(kandidaten.Get(i)->GetCode());
    gekozen.Clear();
    gekozen.AddList(kandidaten);
    return TRecordingSessionUI::KiesOudeProjecten(kandidaten, n);
  }
  TProjectList* GetGekozenOudeProjecten() override { return &gekozen; }

  TProjectList gekozen;
  std::vector<std::string> aangeboden;
};

class OudeProjectenSessie : public TSessionInstallTest {
 protected:
  TZylSession& MaakSessie(TOudeProjectenKiezer*& kiezer) {
    auto ui = std::make_unique<TOudeProjectenKiezer>();
    kiezer = ui.get();
    RegisterDemoBrieven(*ui);  // the start-up loads the letters
    TZylSessionOptions options;
    options.programDir = bin;
    TZylSession& s = CreateSession(true, std::move(ui), std::move(options));
    s.Initialize();
    return s;
  }

  // Stored projects of the session, started the number of days ago.
  void VoegToe(TZylSession& s) {
    struct Soort {
      const char* code;
      uint8_t state;
      bool regie;
      int dagen;
    } soorten[] = {
        {"OUD", 2, false, 200},
        {"REGIE", 0, true, 150},
        {"JONG", 2, false, 20},
        {"OFFERTE", 1, false, 300},
    };
    for (const Soort& soort : soorten) {
      auto* p = new TProject();
      p->SetCode(soort.code);
      p->SetProjectState(soort.state);
      p->SetRegiewerk(soort.regie);
      if (!soort.regie) p->SetCalcSoort(0);
      p->SetStartDatum(std::trunc(Now()) - soort.dagen);
      p->update();
      s.AddProject(p);
    }
  }

  // The codes of the archived projects in the user database.
  std::vector<std::string> Gearchiveerd() {
    TKluisSession engine;
    engine.SetSessionName("oudeProjectenControle");
    engine.AddPassword(kStandaardTabelWachtwoord);
    TKluisQuery q;
    q.SetSessionName("oudeProjectenControle");
    q.SetDatabaseName(zyl2);
    q.SetSQL("SELECT code FROM project WHERE archief = True ORDER BY code");
    q.Open();
    std::vector<std::string> codes;
    for (q.First(); !q.Eof(); q.Next())
      codes.push_back(q.FieldByName("code").AsString());
    q.Close();
    return codes;
  }
};

TEST_F(OudeProjectenSessie, TheCloseDownArchivesTheChosenOldDeliveredAndTimeAndMaterialProjects) {
  TOudeProjectenKiezer* kiezer = nullptr;
  TZylSession& s = MaakSessie(kiezer);
  VoegToe(s);
  kiezer->answers["KiesOudeProjecten"] = mrOk;
  s.update();
  EXPECT_EQ(kiezer->aangeboden, (std::vector<std::string>{"OUD", "REGIE"}));
  EXPECT_EQ(Gearchiveerd(), (std::vector<std::string>{"OUD", "REGIE"}));
  for (int i = 0; i < s.ProjectCount(); ++i)
    EXPECT_EQ(s.GetProject(i)->IsInArchief(),
              s.GetProject(i)->GetCode() == "OUD" || s.GetProject(i)->GetCode() == "REGIE");
  TOudeProjectenSettings stored = TOudeProjectenSettings::Read(s.Settings().GetOldPrjsSettings());
  EXPECT_GE(stored.laatsteControle, Now() - 1);
}

}  // namespace
