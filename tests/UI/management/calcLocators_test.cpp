// From the project errors list to the calculation editors: a double click on
// an error opens the editor of the right kind with the error's element as the
// current row (and, for a quick line, the line's column); the fix made there
// is kept, the project saved only when the editor closed with OK, and the
// refilled list keeps the selection's place. While another workstation edits
// the project the editor opens read-only.
#include <gtest/gtest.h>

#include <functional>

#include "DataAccess/kluisData.h"
#include "DataAccess/projectSlotU.h"
#include "UI/calc/calcFormU.h"
#include "UI/calc/calcGridEdit.h"
#include "UI/calc/calcRegistratieU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/management/managementRegistratieU.h"
#include "UI/management/projectPartErrorFormU.h"
#include "UI/quick/quickRegistratieU.h"
#include "UI/quick/sigarendoosCalcFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "classes/calcU.h"
#include "classes/eenheidU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "common/childProcess.h"
#include "compon/SortGrid.h"
#include "demoProject.h"
#include "recordingSessionUI.h"

namespace {

// Records as the tests' user interface does; the calculation locators are
// the program's own.
class TCalcLocatorUI : public TRecordingSessionUI {
 public:
  std::unique_ptr<TObject> CreateOverzichtCalcSearcher(TPrjComp* element, int kolom) override {
    return echt.CreateOverzichtCalcSearcher(element, kolom);
  }
  std::unique_ptr<TObject> CreateSdUrenRegelSearcher(TPrjComp* regel, int kolom) override {
    return echt.CreateSdUrenRegelSearcher(regel, kolom);
  }
  std::unique_ptr<TObject> CreateSdPrijsPerEenheidRegelSearcher(TPrjComp* regel,
                                                                int kolom) override {
    return echt.CreateSdPrijsPerEenheidRegelSearcher(regel, kolom);
  }
  TZylSessionUI echt;
};

class CalcLocators : public TMainSessionTest {
 protected:
  CalcLocators() {
    TestApp();
    RegisterCalcForms();
    RegisterQuickForms();
    RegisterManagementForms();
    locUI = std::make_unique<TCalcLocatorUI>();
  }

  // A stored demo project of the kind (0 full, 1 hours, 2 price per unit),
  // the session's current one.
  TProject* DemoProject(int soort) {
    TProject* project =
        (soort == 0 ? MaakDemoProject(ZylSession()) : MaakSnelDemoProject(ZylSession(), soort))
            .release();
    ZylSession().AddProject(project);
    project->update();
    ZylSession().SetHuidigProject(project);
    return project;
  }

  static std::string OpgeslagenOmschrijving(int id) {
    TProject gelezen;
    gelezen.SetID(id);
    gelezen.load();
    return gelezen.GetOmschrijving();
  }

  TScriptedRunner runner;
  std::unique_ptr<TCalcLocatorUI> locUI;
};

TSdProjectdeelRegel* EersteRegel(TBaseCalc& calc) {
  return static_cast<TSdProjectdeelRegel*>(
      calc.GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
}

}  // namespace

TEST_F(CalcLocators, ADoubleClickedErrorOpensItsEditorOnItsRowAndColumn) {
  struct Geval {
    const char* naam;
    int soort;
    // Makes the error and answers its element.
    std::function<TPrjComp*(TBaseCalc&)> maakFout;
    TClass fout;
    const char* editor;
    int kolom;
    // Mends the error in the open editor; none: closed with Cancel.
    std::function<void(TbaseCalcForm&, TPrjComp*)> herstel;
  };
  const Geval gevallen[] = {
      {"full calculation, a part without lines", 0,
       [](TBaseCalc& calc) -> TPrjComp* {
         TBaseProjectDeel* deel = calc.CreateProjectdeel();
         deel->SetName("Leeg");
         calc.GetHoofdProjectdeel(1)->AddProjectdeel(deel, true);
         return deel;
       },
       TProjectdeelNoChildError::StaticClass(), "TcalcForm", 0,
       [](TbaseCalcForm& form, TPrjComp*) { form.AddChosenBouwdelen(false, {204}); }},
      {"hours, a line without a time", 1,
       [](TBaseCalc& calc) -> TPrjComp* {
         auto* regel = static_cast<TsdUrenRegel*>(EersteRegel(calc));
         regel->SetMinuten(0);
         return regel;
       },
       TUrenSdUrenEmptyTime::StaticClass(), "TsdCalcUrenForm", 3,
       [](TbaseCalcForm& form, TPrjComp* regel) {
         EXPECT_TRUE(BewerkGridCel(form, 3, regel, "2"));
       }},
      {"price per unit, a line without a unit", 2,
       [](TBaseCalc& calc) -> TPrjComp* {
         auto* regel = static_cast<TsdPrijsPerEenhRegel*>(EersteRegel(calc));
         regel->SetAfmetingEenheid(nullptr);
         return regel;
       },
       TCalcPrijsPerEenheidGeenEenheid::StaticClass(), "TsdCalcPrijsPerEenheidForm", 3,
       [](TbaseCalcForm& form, TPrjComp* regel) {
         auto& prijsForm = static_cast<TsdCalcPrijsPerEenheidForm&>(form);
         int gekozen = -1;
         const int row = form.RijVan(regel);
         prijsForm.KiesEenheid(row, prijsForm.EenheidKeuzes(row, gekozen).at(0));
       }},
      // The overview opens the editor of the calculation's kind and keeps
      // its column.
      {"hours, a line of quantity 0, cancelled", 1,
       [](TBaseCalc& calc) -> TPrjComp* {
         TSdProjectdeelRegel* regel = EersteRegel(calc);
         regel->SetAantal(0);
         return regel;
       },
       TAantalErrorCalcElt::StaticClass(), "TsdCalcUrenForm", 0, nullptr},
  };
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    TProject* project = DemoProject(geval.soort);
    TPrjComp* element = geval.maakFout(*project->GetCalc());
    project->update();
    const std::string omschrijving = project->GetOmschrijving();
    TErrorVisitor visitor(CheckCalculatie);
    runner.Then([&](QDialog& dialog) {
      auto& lijst = dynamic_cast<TprojectPartErrorForm&>(dialog);
      int index = -1;
      for (int i = 0; i < lijst.Lijst()->count(); ++i)
        if (lijst.FoutVan(i)->GetElement() == element && lijst.FoutVan(i)->InheritsFrom(geval.fout))
          index = i;
      ASSERT_GE(index, 0);
      const std::string tekst = lijst.Lijst()->item(index)->text().toStdString();
      const int aantal = lijst.Lijst()->count();
      runner.Then([&](QDialog& venster) {
        auto& form = dynamic_cast<TbaseCalcForm&>(venster);
        EXPECT_EQ(form.FormClass(), FindFormClassByName(geval.editor));
        EXPECT_EQ(form.Calc(), project->GetCalc());
        EXPECT_FALSE(form.GetReadOnly());
        EXPECT_EQ(form.HuidigElement(), element);
        EXPECT_EQ(form.Grid()->Col(), geval.kolom);
        // A change of the project itself shows whether the list saved it.
        project->SetOmschrijving("Na de fout");
        if (geval.herstel) {
          geval.herstel(form, element);
          form.Sluiten();
        } else {
          form.SetModalResult(mrCancel);
        }
      });
      lijst.Lijst()->setCurrentRow(index);
      QListWidget* lb = lijst.Lijst();
      emit lb->itemDoubleClicked(lb->item(index));
      EXPECT_TRUE(runner.Done());
      // The mended error is gone; the selection stays on its place.
      bool nogDaar = false;
      for (int i = 0; i < lb->count(); ++i)
        nogDaar |= lb->item(i)->text().toStdString() == tekst;
      EXPECT_EQ(nogDaar, !geval.herstel);
      if (!geval.herstel) {
        EXPECT_EQ(lb->count(), aantal);
      }
      EXPECT_EQ(lb->currentRow(), std::min(index, lb->count() - 1));
      lijst.SetModalResult(mrOk);
    });
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TprojectPartErrorForm"), nullptr);
    dynamic_cast<TProjectFoutenVenster&>(*form).ExecuteFouten(visitor, *project, 0,
                                                              CheckCalculatie);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(OpgeslagenOmschrijving(project->GetID()),
              geval.herstel ? "Na de fout" : omschrijving);
  }
}

TEST_F(CalcLocators, WithoutACalculationNoEditorOpens) {
  THoofdProjectdeel los;
  TZylSessionUI sessieUI;
  std::vector<std::unique_ptr<TObject>> locators;
  locators.push_back(sessieUI.CreateOverzichtCalcSearcher(&los, -1));
  locators.push_back(sessieUI.CreateSdUrenRegelSearcher(&los, 3));
  locators.push_back(sessieUI.CreateSdPrijsPerEenheidRegelSearcher(&los, 3));
  for (const auto& locator : locators)
    EXPECT_FALSE(dynamic_cast<TBaseUISearcher&>(*locator).goToSpot());
  EXPECT_EQ(runner.Runs(), 0);
}

// Another workstation (a process of its own) holds the project's edit lock:
// the editor the error opens is read-only with the message, and nothing is
// saved from it; once the other let go, the editor opens for editing.
TEST_F(CalcLocators, WhileAnotherWorkstationEditsTheProjectTheEditorOpensReadOnly) {
  TProject* project = DemoProject(1);
  TSdProjectdeelRegel* regel = EersteRegel(*project->GetCalc());
  regel->SetAantal(0);
  project->update();
  const std::string omschrijving = project->GetOmschrijving();
  TProjectSloten* sloten = ZylSession().Data()->ProjectSloten();
  ASSERT_NE(sloten, nullptr);
  auto ander = std::make_unique<TChildProcess>([&](TChildChannel& ch) {
    std::string houder;
    if (!sloten->Neem(project->GetID(), houder)) return 3;
    ch.Send('r');
    ch.Receive();  // held until the test ends its input
    return 0;
  });
  ASSERT_EQ(ander->Receive(), 'r');
  std::vector<bool> readOnly;
  auto zoek = [&] {
    TErrorVisitor visitor(CheckCalculatie);
    runner.Then([&](QDialog& dialog) {
      auto& lijst = dynamic_cast<TprojectPartErrorForm&>(dialog);
      runner.Then([&](QDialog& venster) {
        auto& form = dynamic_cast<TbaseCalcForm&>(venster);
        readOnly.push_back(form.GetReadOnly());
        project->SetOmschrijving("Na de fout");
        form.SetModalResult(mrOk);
      });
      QListWidget* lb = lijst.Lijst();
      int index = -1;
      for (int i = 0; i < lb->count(); ++i)
        if (lijst.FoutVan(i)->GetElement() == regel) index = i;
      ASSERT_GE(index, 0);
      lb->setCurrentRow(index);
      emit lb->itemDoubleClicked(lb->item(index));
      lijst.SetModalResult(mrOk);
    });
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TprojectPartErrorForm"), nullptr);
    dynamic_cast<TProjectFoutenVenster&>(*form).ExecuteFouten(visitor, *project, 0,
                                                              CheckCalculatie);
    EXPECT_TRUE(runner.Done());
  };
  zoek();
  EXPECT_EQ(OpgeslagenOmschrijving(project->GetID()), omschrijving) << "saved while read-only";
  const std::vector<std::string> meldingen = locUI->CallsOf("ShowMessage");
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_EQ(meldingen[0].find("Dit project wordt op een andere plek bewerkt"), 0u) << meldingen[0];
  EXPECT_EQ(ander->Wait(), 0);
  ander.reset();
  zoek();
  EXPECT_EQ(readOnly, (std::vector<bool>{true, false}));
  EXPECT_EQ(OpgeslagenOmschrijving(project->GetID()), "Na de fout");
  EXPECT_EQ(locUI->CallsOf("ShowMessage").size(), 1u);
}
