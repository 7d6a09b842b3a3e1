// The new-project wizard run as the main window runs it, with the user's
// answers to its steps scripted through the modal runner: the customer
// chosen, the work address, the kind of calculation and the information form.
#pragma once

#include <QRadioButton>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataAccess/zylSessionU.h"
#include "UI/formRegistryU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/stamgegevensStappen.h"
#include "UI/standInForm.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/nieuwProjectWizardU.h"
#include "UI/wizard/werkadresformU.h"
#include "classes/klantU.h"

using TStap = TScriptedRunner::TStep;

// The customer of that name chosen in the customer step.
inline TStap KiesKlant(const std::string& naam) {
  return [naam](QDialog& d) {
    auto& f = Als<TNieuwOfKiesKlantForm>(d);
    TKlant* gevonden = nullptr;
    for (TKlant* k : dynamic_cast<TZylSession&>(*gSessionRoles.session).Klanten())
      if (k->GetName() == naam) gevonden = k;
    ASSERT_NE(gevonden, nullptr) << naam;
    f.SelectKlant(gevonden);
    f.NextExecute();
  };
}

inline TStap WerkAdres(std::vector<std::string>* titels = nullptr) {
  return [titels](QDialog& d) {
    auto& f = Als<TwerkAdresForm>(d);
    if (titels) titels->push_back(f.windowTitle().toStdString());
    f.Edit(TwerkAdresForm::Straat)->setText("Kerkstraat 4");
    f.Edit(TwerkAdresForm::Plaats)->setText("Utrecht");
    f.Edit(TwerkAdresForm::Omschrijving)->setText("Buitenschilderwerk");
    f.VolgendeExecute();
  };
}

inline TStap Soort(int kind) {
  return [kind](QDialog& d) {
    auto& f = Als<TChoseWerkmateriaalKindForm>(d);
    QRadioButton* knoppen[3] = {f.rbFull, f.rbUren, f.rbPrijsPerEenheid};
    knoppen[kind]->click();
    f.VolgendeExecute();
  };
}

// The information form, which the wizard's tests have a stand-in for: its
// "Ok" goes on.
inline TStap Info(std::vector<std::string>* titels = nullptr) {
  return [titels](QDialog& d) {
    if (titels) titels->push_back(d.windowTitle().toStdString());
    auto* info = dynamic_cast<TStandInForm*>(&d);
    ASSERT_NE(info, nullptr) << d.windowTitle().toStdString();
    info->actOkExecute();
  };
}

// The information forms of the project and quick-calculation parts, which
// the wizard's tests do not link.
inline void RegisterInfoStandIns() {
  if (FindFormClassByName("TprojectInfoForm") == nullptr)
    RegisterStandInForm("TprojectInfoForm", 1017);
  if (FindFormClassByName("TsdProjectInfoForm") == nullptr)
    RegisterStandInForm("TsdProjectInfoForm");
}

// Runs the wizard as the main window does (by name, with the state as
// property) with the steps; answers its result and the new project.
inline int RunNieuwProjectWizard(TScriptedRunner& runner, int state,
                                 const std::vector<TStap>& stappen, TProject** project = nullptr,
                                 bool* gekopieerd = nullptr) {
  RegisterInfoStandIns();
  std::set<TProject*> bestaand;
  for (int i = 0; i < ZylSession().ProjectCount(); ++i)
    bestaand.insert(ZylSession().GetProject(i));
  for (const TStap& s : stappen)
    runner.Then(s);
  // The starter's own run ends with the wizard's.
  runner.Then([](QDialog&) {});
  std::unique_ptr<TZylBaseForm> starter =
      CreateFormOfClass(FindFormClassByName("TNieuwProjectwizard"), nullptr);
  starter->setProperty(TNieuwProjectwizardStarter::StatusProperty, state);
  const int result = starter->ShowModal();
  EXPECT_TRUE(runner.Done());
  if (project) {
    *project = nullptr;
    for (int i = 0; i < ZylSession().ProjectCount(); ++i)
      if (!bestaand.count(ZylSession().GetProject(i))) *project = ZylSession().GetProject(i);
  }
  if (gekopieerd)
    *gekopieerd = starter->property(TNieuwProjectwizardStarter::GekopieerdProperty).toBool();
  return result;
}
