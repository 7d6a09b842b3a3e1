// The new-project wizard run as the painter runs it, every step form's
// answer scripted through the modal runner, on a started demo session: what
// each kind of run stores, what it copies with which prices, and what a
// cancel at each step leaves behind.
#include "UI/wizard/nieuwProjectWizardU.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <functional>
#include <set>

#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/condwizardFormU.h"
#include "UI/formRegistryU.h"
#include "UI/projectFormsU.h"
#include "UI/stamgegevensStappen.h"
#include "UI/wizard/nieuwProjectStappen.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/KiesProjectFormU.h"
#include "UI/wizard/WantProjectCopyFormU.h"
#include "UI/wizard/choseWhatToCopyPrijzenFormU.h"
#include "UI/wizard/core/wizardSessieFixture.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/wizard/werkadresformU.h"
#include "UI/wizard/whatToCopyPrevNextFormU.h"
#include "UI/wizard/wizardRegistratieU.h"
#include "UI/wizardStarterRunner.h"
#include "classes/toeslagU.h"
#include "compon/SortGrid.h"

namespace {

// ---- The user's answers, one per step ----

TStap Waarschuwing() {
  return [](QDialog& d) { Als<TcondWizardForm>(d).actNextExecute(); };
}

// The name is copied into the step, but titels is kept as a pointer, so the caller's vector must
// live until the run is over. The title is read before the form is touched.
TStap NieuweKlant(const std::string& naam, std::vector<std::string>* titels = nullptr) {
  return [naam, titels](QDialog& d) {
    auto& f = Als<TNieuwOfKiesKlantForm>(d);
    if (titels) titels->push_back(f.windowTitle().toStdString());
    // An empty file starts a new customer at once.
    if (f.CurrentKlant() == nullptr || !f.CurrentKlant()->GetName().empty())
      f.klantToevoegen->trigger();
    // The name goes in after a fresh customer has become the current one. Typing it while a named
    // customer is current would be editing that customer instead.
    f.edNaam->setText(QString::fromStdString(naam));
    f.NextExecute();
  };
}

// Belongs in a script only where a stored project of the chosen kind exists; without one the
// wizard goes on to the information form and this answer would meet the wrong dialog.
TStap WilKopieren(bool wil) {
  return [wil](QDialog& d) {
    auto& f = Als<TwantProjectCopyForm>(d);
    (wil ? f.rbWantCopy : f.rbDontWantCopy)->setChecked(true);
    f.VolgendeExecute();
  };
}

TStap KiesBron(const std::string& omschrijving) {
  return [omschrijving](QDialog& d) {
    auto& f = Als<TKiesProjectForm>(d);
    TSortGrid* g = f.grProjecten;
    // Row 0 is the header. The loop runs on after a match, so with equal descriptions the last row
    // is selected.
    for (int r = 1; r < g->RowCount(); ++r)
      if (g->Cells(1, r) == omschrijving) g->SetRow(r);
    // An ASSERT in a step returns from the lambda only: the form is then left without its
    // "Volgende", and the test itself goes on.
    ASSERT_NE(f.GetChosen(), nullptr);
    f.VolgendeExecute();
  };
}

// The ticks as a set; the boxes are set as a user leaves them.
TStap Wat(uint8_t wat) {
  // Bit n of wat stands for the box whose "item" property is n: 0x07 ticks items 0, 1 and 2, 0x20
  // ticks item 5 alone, and 0x3F ticks all six.
  return [wat](QDialog& d) {
    auto& f = Als<TwhatToCopyPrevNextForm>(d);
    for (QCheckBox* box : f.CheckBoxes())
      box->setChecked((wat & (1u << box->property("item").toInt())) != 0);
    f.VolgendeExecute();
  };
}

// Gives the same answer on every row shown: the source project's value when houden is true,
// today's standard value otherwise. getoond, when given, collects the items in the order of the
// rows.
TStap Prijzen(bool houden, std::vector<int>* getoond = nullptr) {
  return [houden, getoond](QDialog& d) {
    auto& f = Als<TchoseWhatToCopyPrijsItemsForm>(d);
    for (const auto& rij : f.Rijen()) {
      if (getoond) getoond->push_back(rij.item);
      (houden ? rij.bron : rij.standaard)->setChecked(true);
    }
    f.VolgendeExecute();
  };
}

TStap Afbreken() {
  return [](QDialog& d) {
    if (auto* stap = dynamic_cast<TNieuwProjectStapForm*>(&d))
      stap->AfbrekenExecute();
    else if (auto* klant = dynamic_cast<TNieuwOfKiesKlantForm*>(&d))
      klant->PrevExecute();
    else if (auto* wat = dynamic_cast<TbaseWhatToCopyForm*>(&d))
      wat->afbrekenExecute();
    else if (auto* cond = dynamic_cast<TcondWizardForm*>(&d))
      cond->actAfbrekenExecute();
    else
      static_cast<TStandInForm&>(d).actCancelExecute();
  };
}

class NieuwProjectWizard : public TWizardSessieTest {
 protected:
  // The base class has started the session by now. The forms have to be registered before the
  // first run, because the starter is looked up by its class name.
  NieuwProjectWizard() {
    TestApp();
    RegisterWizardForms();
  }

  // Answers 1 for a finished wizard and 2 for a cancelled one. project becomes the project the
  // session did not hold before the run, or null when there is none.
  int Run(int state, const std::vector<TStap>& stappen, TProject** project = nullptr,
          bool* gekopieerd = nullptr) {
    return RunNieuwProjectWizard(runner, state, stappen, project, gekopieerd);
  }

  // -1 tells a project without a calculation apart from one whose calculation has no main parts,
  // which gives 0.
  static int HoofddelenVan(TProject& p) {
    TBaseCalc* calc = p.GetCalc();
    return calc != nullptr ? calc->HoofdProjectdeelCount() : -1;
  }

  // Shared by all runs of a test. Each run checks that its steps were used up, as a leftover one
  // would answer the first dialog of the next run.
  TScriptedRunner runner;
};

}  // namespace

// The projects pile up in the session from row to row. Each quotation row therefore has a kind of
// its own: a second one of the same kind would find the earlier project and be asked about
// copying, which these scripts do not answer. The delivered row may repeat hours, since that state
// does not offer copying.
TEST_F(NieuwProjectWizard, RunsWithoutEarlierProjectsStoreTheProjectForEachState) {
  BewaardeKlant("Jansen");
  struct Geval {
    const char* naam;
    int state;
    bool waarschuwing;
    std::vector<TStap> stappen;
    // The kind stored, not the one answered: the delivered row picks hours (1) and still ends with
    // 3, as do the rows in execution, which have no kind step.
    int kind;
    const char* klant;
  } gevallen[] = {
      {"quotation, full",
       0,
       true,
       {NieuweKlant("Bakker"), WerkAdres(), Soort(0), Info()},
       0,
       "Bakker"},
      {"quotation, price per unit",
       0,
       true,
       {KiesKlant("Jansen"), WerkAdres(), Soort(2), Info()},
       2,
       "Jansen"},
      {"quotation, hours",
       0,
       true,
       {KiesKlant("Jansen"), WerkAdres(), Soort(1), Info()},
       1,
       "Jansen"},
      {"in execution with warning 4",
       1,
       true,
       {Waarschuwing(), KiesKlant("Jansen"), WerkAdres(), Info()},
       3,
       "Jansen"},
      {"in execution without warning 4",
       1,
       false,
       {NieuweKlant("de Vries"), WerkAdres(), Info()},
       3,
       "de Vries"},
      {"delivered, hours",
       2,
       true,
       {KiesKlant("Jansen"), WerkAdres(), Soort(1), Info()},
       3,
       "Jansen"},
  };
  for (const Geval& g : gevallen) {
    // The setting stays in the session, so each row sets it again; the value of the row before
    // would add or drop the warning step.
    ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, g.waarschuwing);
    TProject* p = nullptr;
    // Starts as true, so the check for false below shows that the run really answered it.
    bool gekopieerd = true;
    ASSERT_EQ(Run(g.state, g.stappen, &p, &gekopieerd), 1) << g.naam;
    ASSERT_NE(p, nullptr) << g.naam;
    EXPECT_FALSE(gekopieerd) << g.naam;
    EXPECT_EQ(ZylSession().GetProjectById(p->GetID()), p) << g.naam;
    EXPECT_EQ(Rijen("project", p->GetID()), 1) << g.naam;
    EXPECT_EQ(p->GetProjectState(), g.state) << g.naam;
    EXPECT_EQ(p->IsRegiewerk(), g.state != 0) << g.naam;
    EXPECT_EQ(p->GetCalcSoort(), g.kind) << g.naam;
    EXPECT_EQ(p->GetKlant()->GetName(), g.klant) << g.naam;
    EXPECT_EQ(Rijen("klant", p->GetKlant()->GetID()), 1) << g.naam;
    EXPECT_EQ(p->GetWerkStraat(), "Kerkstraat 4") << g.naam;
    EXPECT_EQ(p->GetWerkPlaats(), "Utrecht") << g.naam;
    EXPECT_EQ(p->GetOmschrijving(), "Buitenschilderwerk") << g.naam;
    EXPECT_FALSE(p->GetCode().empty()) << g.naam;
  }
}

TEST_F(NieuwProjectWizard, StepCaptionsDoNotCountTheWarning) {
  ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, true);
  std::vector<std::string> titels;
  ASSERT_EQ(
      Run(1, {Waarschuwing(), NieuweKlant("Bakker", &titels), WerkAdres(&titels), Info(&titels)}),
      1);
  // Waarschuwing() records no title, so the list starts at the customer step, which is number 1
  // although it is the second dialog.
  EXPECT_EQ(titels, (std::vector<std::string>{
                        "Stap 1. Kies een bestaande klant of voer een nieuwe klant in voor dit "
                        "nieuwe project",
                        "Stap 2. Vul werkadres en projectomschrijving in.",
                        "Stap 3.Aanvullende informatie voor het project"}));
}

// One source is stored for each kind, so every row is offered a copy. Finished runs add projects
// to the same list, but those are named "Buitenschilderwerk" by the address step, so KiesBron
// still finds its source by description.
TEST_F(NieuwProjectWizard, CopyRunsTakeThePartsAndThePricesChosen) {
  TProject* demo = BewaardDemoProject(0, "Demo woning");
  BewaardDemoProject(1, "Uren schuur");
  BewaardDemoProject(2, "Prijs hek");
  ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, false);
  const TMoney standaardLoon = ZylSession().GetStandaardUurloon(1);
  // With equal wages the rows for the project's prices and for today's prices would expect the
  // same wage and prove nothing about the choice.
  ASSERT_NE(demo->GetUurloon(1), standaardLoon);
  const int demoToeslagen = demo->GetCalc()->ToeslagCount();
  // The row that copies surcharges alone needs some to copy; with none it would expect the same 0
  // as the row with nothing ticked.
  ASSERT_GT(demoToeslagen, 1);
  // In the last three fields a negative value means "not checked", while 0 is a real expectation:
  // no discount, or no surcharges. hoofddelen is compared in every row.
  struct Geval {
    const char* naam;
    std::vector<TStap> stappen;
    int hoofddelen;       // of the new calculation
    bool gekopieerd;      // a source was loaded
    TMoney korting;       // of the new project
    TMoney uurloon;       // sales wage
    int toeslagenOpCalc;  // surcharges applying to the whole calculation
  } gevallen[] = {
      {"everything, the project's prices",
       {NieuweKlant("Bakker"), WerkAdres(), Soort(0), WilKopieren(true), KiesBron("Demo woning"),
        Wat(0x3F), Prijzen(true), Info()},
       2,
       true,
       demo->GetKorting(),
       demo->GetUurloon(1),
       -1},
      {"everything, today's prices",
       {NieuweKlant("Bakker"), WerkAdres(), Soort(0), WilKopieren(true), KiesBron("Demo woning"),
        Wat(0x3F), Prijzen(false), Info()},
       2,
       true,
       0,
       standaardLoon,
       -1},
      {"the surcharges alone go onto the whole calculation",
       {NieuweKlant("Bakker"), WerkAdres(), Soort(0), WilKopieren(true), KiesBron("Demo woning"),
        Wat(0x20), Prijzen(false), Info()},
       0,
       true,
       0,
       standaardLoon,
       demoToeslagen},
      {"nothing ticked still chooses the prices",
       {NieuweKlant("Bakker"), WerkAdres(), Soort(0), WilKopieren(true), KiesBron("Demo woning"),
        Wat(0), Prijzen(true), Info()},
       0,
       true,
       demo->GetKorting(),
       demo->GetUurloon(1),
       0},
      {"not copying",
       {NieuweKlant("Bakker"), WerkAdres(), Soort(0), WilKopieren(false), Info()},
       0,
       false,
       0,
       standaardLoon,
       0},
      {"price per unit, not copying",
       {NieuweKlant("Bakker"), WerkAdres(), Soort(2), WilKopieren(false), Info()},
       0,
       false,
       -1,
       -1,
       -1},
      {"hours with the project's prices",
       {NieuweKlant("Bakker"), WerkAdres(), Soort(1), WilKopieren(true), KiesBron("Uren schuur"),
        Wat(0x07), Prijzen(true), Info()},
       2,
       true,
       -1,
       -1,
       -1},
  };
  for (const Geval& g : gevallen) {
    TProject* p = nullptr;
    bool gekopieerd = false;
    ASSERT_EQ(Run(0, g.stappen, &p, &gekopieerd), 1) << g.naam;
    ASSERT_NE(p, nullptr) << g.naam;
    EXPECT_EQ(gekopieerd, g.gekopieerd) << g.naam;
    EXPECT_EQ(HoofddelenVan(*p), g.hoofddelen) << g.naam;
    if (g.korting >= 0) {
      EXPECT_EQ(p->GetKorting(), g.korting) << g.naam;
    }
    if (g.uurloon >= 0) {
      EXPECT_EQ(p->GetUurloon(1), g.uurloon) << g.naam;
    }
    if (g.toeslagenOpCalc >= 0) {
      TBaseCalc* calc = p->GetCalc();
      int opCalc = 0;
      for (int i = 0; i < calc->ToeslagCount(); ++i)
        opCalc += calc->GetToeslag(i)->GetDoel() == calc ? 1 : 0;
      // Comparing both counts with the same number shows that no surcharge was lost and that none
      // is aimed at anything but the whole calculation.
      EXPECT_EQ(opCalc, g.toeslagenOpCalc) << g.naam;
      EXPECT_EQ(calc->ToeslagCount(), g.toeslagenOpCalc) << g.naam;
    }
    // Stored: read back as a summary of its kind.
    EXPECT_EQ(Rijen("project", p->GetID()), 1) << g.naam;
  }
}

TEST_F(NieuwProjectWizard, ACancelAtEachStepLeavesNoProjectAndOnlyTheChosenCustomer) {
  BewaardDemoProject(0, "Demo woning");
  TKlant* jansen = BewaardeKlant("Jansen");
  const int jansenId = jansen->GetID();
  ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, false);
  const std::vector<TStap> volledig = {
      WerkAdres(), Soort(0), WilKopieren(true), KiesBron("Demo woning"), Wat(0x3F), Prijzen(true)};
  // Counted after the set-up and before the first run. Each cancelled run must return to these
  // numbers, so the runs do not influence one another.
  const int projecten = ZylSession().ProjectCount();
  const int klanten = ZylSession().Klanten().Count();
  // na is the number of steps answered after the customer, and the cancel falls on the next form:
  // 0 cancels at the work address, 5 at the prices, and 6, the full list, at the information form.
  for (size_t na = 0; na <= volledig.size(); ++na) {
    for (bool nieuw : {false, true}) {
      std::vector<TStap> stappen = {nieuw ? NieuweKlant("Eenmalig") : KiesKlant("Jansen")};
      stappen.insert(stappen.end(), volledig.begin(), volledig.begin() + na);
      stappen.push_back(Afbreken());
      const std::string wat = "na " + std::to_string(na) + (nieuw ? " nieuw" : " gekozen");
      TProject* p = nullptr;
      EXPECT_EQ(Run(0, stappen, &p), 2) << wat;
      EXPECT_EQ(p, nullptr) << wat;
      EXPECT_EQ(ZylSession().ProjectCount(), projecten) << wat;
      // An unchanged count shows that "Eenmalig" is gone again; the checks below show that the
      // chosen customer is still the same object and still has its row.
      EXPECT_EQ(ZylSession().Klanten().Count(), klanten) << wat;
      EXPECT_EQ(ZylSession().GetKlantById(jansenId), jansen) << wat;
      EXPECT_EQ(Rijen("klant", jansenId), 1) << wat;
    }
  }
  // The first step's "Vorige" ends the wizard like "Afbreken".
  TProject* p = nullptr;
  // The loop above starts its cancels after the customer step, so leaving that first step itself
  // is run separately.
  EXPECT_EQ(Run(0, {[](QDialog& d) { Als<TNieuwOfKiesKlantForm>(d).PrevExecute(); }}, &p),
            2);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(ZylSession().ProjectCount(), projecten);
}

namespace {

// A project information form as the wizard meets it once it is real: found
// behind the dialogs' interface, run in wizard mode, answering the step
// state it was closed with.
class TProefInfoForm : public TZylBaseForm, public TWizardStepForm, public TProjectInfoFormIntf {
 public:
  // Under the name the wizard looks for.
  static TFormClass StaticFormClass() {
    static const TFormClassInfo info{"TprojectInfoForm", TZylBaseForm::StaticFormClass(), 1017,
                                     &zyl_detail::CreateForm<TProefInfoForm>};
    return &info;
  }
  TFormClass FormClass() const override { return StaticFormClass(); }
  explicit TProefInfoForm(QWidget* owner = nullptr) : TZylBaseForm(owner) {}
  TStepState* GetStepState() override { return &state; }
  int ExecuteInfo(const std::string& caption, TProject& project, bool readOnly, bool mayCancel,
                  int mode) override {
    // The steps only ever set a flag to true. Without clearing, a form shown again after "Vorige"
    // would report both directions at once.
    ClearStepState(state);
    gezien.push_back({caption, &project, readOnly, mayCancel, mode});
    return ShowModal();
  }
  bool IsChanged() override { return false; }
  struct TOproep {
    std::string caption;
    TProject* project;
    bool readOnly, mayCancel;
    int mode;
  };
  // Static because the wizard creates the form itself and the test holds no instance; the calls
  // must be readable after the form is gone. A test clears the list before its run.
  static inline std::vector<TOproep> gezien;
  TStepState state;
};

// The modal result is 1 for both directions; the wizard can tell "Ok" from "Vorige" only by the
// flag in the step state.
TStap ProefInfo(bool volgende) {
  return [volgende](QDialog& d) {
    auto& f = Als<TProefInfoForm>(d);
    (volgende ? f.state.NextPressed : f.state.BackPressed) = true;
    f.SetModalResult(1);
  };
}

}  // namespace

TEST_F(NieuwProjectWizard, TheInformationFormRunsAsAStepOnTheNewProject) {
  // The stand-in the other tests use comes back afterwards.
  TFormClass standIn = RegisterStandInForm("TprojectInfoForm", 1017);
  RegisterFormClass(TProefInfoForm::StaticFormClass());
  ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, false);
  TProefInfoForm::gezien.clear();
  TProject* p = nullptr;
  // "Vorige" on the information goes back to the kind; "Ok" ends.
  EXPECT_EQ(Run(0,
                {NieuweKlant("Bakker"), WerkAdres(), Soort(0), ProefInfo(false), Soort(0),
                 ProefInfo(true)},
                &p),
            1);
  // Put back before the first ASSERT, which could leave the test early and keep the trial form
  // registered for the tests that follow.
  RegisterFormClass(standIn);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(TProefInfoForm::gezien.size(), 2u);
  for (const auto& oproep : TProefInfoForm::gezien) {
    // The number is 4 both times: customer, address, kind, information. Going back and answering
    // the kind again does not count on.
    EXPECT_EQ(oproep.caption, "Stap 4.Aanvullende informatie voor het project");
    // The project exists from the customer step on, so going back and on again must hand over the
    // same object, not a second project.
    EXPECT_EQ(oproep.project, p);
    EXPECT_FALSE(oproep.readOnly);
    EXPECT_TRUE(oproep.mayCancel);
    EXPECT_EQ(oproep.mode, 1);
  }
}

TEST_F(NieuwProjectWizard, OpenedByNameItsStarterIsNeverSeenAndEndsWithTheWizard) {
  // The main window's part: the wizard opened by name, run by the real modal
  // loop; a starter on the screen is a box over the main window.
  RegisterInfoStandIns();
  ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, false);
  QWidget hoofd;
  hoofd.show();
  TEchteStarterRunner echt(runner);
  // The first step's "Vorige" ends the wizard like "Afbreken".
  runner.Then([](QDialog& d) { Als<TNieuwOfKiesKlantForm>(d).PrevExecute(); });
  // Declared after its owner window and so destroyed before it, which keeps the window from
  // deleting a starter that the pointer still holds.
  std::unique_ptr<TZylBaseForm> starter =
      CreateFormOfClass(FindFormClassByName("TNieuwProjectwizard"), &hoofd);
  starter->setProperty(TNieuwProjectwizardStarter::StatusProperty, 0);
  EXPECT_EQ(starter->ShowModal(), 2);
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(echt.StarterOnScreen());
  EXPECT_FALSE(starter->isVisible());
}
