// The new-project wizard's tests run on a started session of a demo
// installation with stored projects of their own to copy from; the rows of
// the user database show what a run stored and what a cancel removed.
#pragma once

#include <memory>
#include <string>

#include "DataAccess/sessionInstallFixture.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "demoProject.h"

class TWizardSessieTest : public TSessionInstallTest {
 protected:
  TWizardSessieTest() { Create().Initialize(); }

  // A stored project of the session: the demo's full calculation (with
  // surcharges, a discount and wages of its own) or a quick one.
  TProject* BewaardDemoProject(int kind, const std::string& omschrijving) {
    std::unique_ptr<TProject> p =
        kind == 0 ? MaakDemoProject(ZylSession()) : MaakSnelDemoProject(ZylSession(), kind);
    p->SetOmschrijving(omschrijving);
    p->update();
    TProject* raw = p.release();
    ZylSession().AddProject(raw);
    return raw;
  }

  // A stored full calculation with one empty main part and the session's
  // standard values: nothing to choose between its prices and today's.
  TProject* BewaardStandaardProject(const std::string& omschrijving) {
    auto* p = new TProject();
    p->SetOmschrijving(omschrijving);
    p->SetCalcSoort(0);
    auto* hoofd = new THoofdProjectdeel(-1, true);
    hoofd->SetName("Woning");
    static_cast<TCalc*>(p->GetCalc())->AddHoofdProjectdeel(hoofd, true);
    p->update();
    ZylSession().AddProject(p);
    return p;
  }

  // A customer of the session, stored.
  TKlant* BewaardeKlant(const std::string& naam) {
    auto klant = TKlant::CreateNew();
    klant->SetName(naam);
    klant->savenew();
    return ZylSession().Klanten().Add(klant.release());
  }

  // The rows of the user database's table with the id.
  int Rijen(const std::string& tabel, int id) {
    TKluisSession engine;
    engine.SetSessionName("wizardControle");
    engine.AddPassword(kStandaardTabelWachtwoord);
    TKluisQuery q;
    q.SetSessionName("wizardControle");
    q.SetDatabaseName(zyl2);
    q.SetSQL("SELECT COUNT(*) AS n FROM " + tabel + " WHERE id = " + std::to_string(id));
    q.Open();
    const int n = q.FieldByName("n").AsInteger();
    q.Close();
    return n;
  }
};
