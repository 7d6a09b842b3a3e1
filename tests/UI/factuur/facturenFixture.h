// The invoice editors' tests on a started demo installation: the demo
// project in the session (time and material or quoted), the editor opened by
// name as the main window opens it with the user's part played by scripted
// steps, the invoices' state to compare, and for time and material a
// scaffold and a ladder booked on the work order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UI/factuur/factuurRegistratieU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/uiTestSupport.h"
#include "classes/orders.h"
#include "classes/verbruikU.h"
#include "demoProject.h"

class FacturenEditorTest : public TMainSessionTest {
 protected:
  FacturenEditorTest() {
    TestApp();
    RegisterFactuurForms();
    // The first number of the prefix: the proposal (1) is taken.
    ui->answers["AskStartFactuurNummer"] = mrOk;
  }

  TProject* DemoProject(bool regie = false) {
    auto demo = MaakDemoProject(ZylSession());
    demo->SetProjectState(1);
    demo->SetRegiewerk(regie);
    demo->update();
    TProject* project = demo.release();
    ZylSession().AddProject(project);
    project->GetFactuurHandler()->SetGeladen();
    return project;
  }

  // Opens the editor as the main window does and plays the steps on it.
  int Open(TProject& project, TScriptedRunner::TStep step, bool readOnly = false) {
    if (step) runner.Then(std::move(step));
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(
        FindFormClassByName(project.IsRegiewerk() ? "TRegieWerkFactuurForm" : "TdeelFacturenForm"),
        nullptr);
    auto* venster = dynamic_cast<TFacturenVenster*>(form.get());
    EXPECT_NE(venster, nullptr);
    return venster ? venster->Execute(project, nullptr, readOnly) : mrCancel;
  }

  struct FactuurStand {
    int id;
    std::string code, naam;
    TMoney bedrag, btw;
    int percentage;
    bool verstuurd;
    bool operator==(const FactuurStand&) const = default;
  };
  static std::vector<FactuurStand> Stand(TFactuurHandler& h) {
    std::vector<FactuurStand> stand;
    for (int i = 0; i < h.AantalFacturen(0); ++i) {
      TFactuur* f = h.GetFactuur(i);
      stand.push_back({f->GetID(), f->GetCode(), f->GetName(), f->GetBedrag(0, 1),
                       f->GetBtwBedrag(0), f->GetPercentage(), f->IsVerstuurd()});
    }
    return stand;
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }

  TScriptedRunner runner;
};

// Time and material: a scaffold and a ladder booked on the work order.
class RegieFacturenTest : public FacturenEditorTest {
 protected:
  RegieFacturenTest() {
    project = DemoProject(true);
    steiger = Boek("Steiger", 150);
    ladder = Boek("Ladder", 25);
    project->GetOrder()->update();
  }
  TVerbruikAlgemeen* Boek(const char* oms, int verkoop) {
    auto* v = new TVerbruikAlgemeen();
    v->SetOmschrijving(oms);
    v->SetKostenPerEenheid(0, verkoop * MoneyScale / 2);
    v->SetKostenPerEenheid(1, verkoop * MoneyScale);
    v->SetDatum(Today());
    project->GetOrder()->AddVerbruik(v, true);
    return v;
  }
  TProject* project = nullptr;
  TVerbruikAlgemeen* steiger = nullptr;
  TVerbruikAlgemeen* ladder = nullptr;
};
