// The main window's tests run on a started session of a demo installation
// (the data-layer tests' fixture) with projects of their own: open in the
// session, their invoices in memory, nothing stored unless a test stores it.
#pragma once

#include <memory>
#include <string>

#include "DataAccess/sessionInstallFixture.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"

class TMainSessionTest : public TSessionInstallTest {
 protected:
  TMainSessionTest() {
    TZylSession& s = Create();
    s.Initialize();
  }

  // A project of the session in the state, with a customer of that name
  // (none when empty) and no invoices.
  TProject* NieuwProject(const std::string& code, int state, const std::string& klant = "",
                         const std::string& omschrijving = "") {
    auto* project = new TProject();
    project->SetCode(code);
    project->SetOmschrijving(omschrijving.empty() ? "werk " + code : omschrijving);
    project->SetProjectState(uint8_t(state));
    project->SetCalcSoort(0);
    if (!klant.empty()) {
      TKlant k(-1, true);
      k.SetName(klant);
      project->SetKlant(k);
    }
    project->GetFactuurHandler()->SetGeladen();
    ZylSession().AddProject(project);
    return project;
  }

  // The project in the state, stored and opened in the session, with its
  // invoices in memory (none).
  TProject* BewaarInSessie(std::unique_ptr<TProject> nieuw, int state) {
    nieuw->SetProjectState(uint8_t(state));
    nieuw->update();
    TProject* project = nieuw.release();
    ZylSession().AddProject(project);
    project->GetFactuurHandler()->SetGeladen();
    return project;
  }

  // An invoice added to the project's invoices.
  static TFactuur& NieuweFactuur(TProject& p, const std::string& prefix, int nummer,
                                 bool verstuurd = false, TClass cls = TFactuur::StaticClass()) {
    auto* f = static_cast<TFactuur*>(NewIdObject(cls, -1, true));
    f->SetPrefix(prefix);
    f->SetJaar(CurrentYear());
    f->SetCodeInt(nummer);
    f->SetName("factuur " + std::to_string(nummer));
    p.GetFactuurHandler()->AddFactuur(f, false);
    if (verstuurd) {
      f->SetVerstuurd(true);
      f->SetVerstuurdDatum(Today());
    }
    return *f;
  }
};
