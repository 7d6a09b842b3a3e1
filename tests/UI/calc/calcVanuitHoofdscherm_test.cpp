// The calculation editor opened from the main window on a started demo
// session, as the program opens it: by name through the form registry.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPushButton>
#include <QtTest/QTest>

#include "UI/calc/calcFormU.h"
#include "UI/calc/calcRegistratieU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/main/mainFormU.h"
#include "UI/projectGrids/mainGridsU.h"
#include "UI/uiTestSupport.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/projectdeelU.h"
#include "compon/SortGrid.h"

namespace {

// Opens the calculation editor through the main window's actions and by class name, and checks it
// against the project's own calculation. Each test makes a project and queues a script on the
// runner before the call that opens the dialog. The script acts on the open dialog and ends with
// Sluiten, which lets that call return to the test. The form classes are registered in the
// constructor, before a test body looks one up.
class CalcVanuitHoofdscherm : public TMainSessionTest {
 protected:
  CalcVanuitHoofdscherm() {
    TestApp();
    RegisterCalcForms();
  }
  // Done is checked after the modal call, so a script that never ran cannot let its expectations
  // pass unnoticed.
  TScriptedRunner runner;
};

}  // namespace

TEST_F(CalcVanuitHoofdscherm, ANewProjectsCalculationWarnsThenTakesTheStandardHouse) {
  EXPECT_EQ(ClassIdToFormClass(1026), TcalcForm::StaticFormClass());
  EXPECT_NE(FindFormClassByName("TcalcForm"), nullptr);
  TProject* project = NieuwProject("P-NIEUW", 0, "Jansen");
  TMainForm form(ZylSession());
  form.Prepare();
  form.Initialise();
  TSortGrid* grid = form.Grid(form.CurrentTab());
  // Row 0 holds the headings, so the search starts at 1. Rows are matched on the project object
  // itself, not on its text.
  for (int row = 1; row < MainGridView::RowCount(grid); ++row)
    if (MainGridView::RowObject(grid, row) == project) MainGridView::SetRow(grid, row);
  // Must follow the row selection: the action triggered below has to be enabled for the project
  // now selected.
  form.UpdateActies();
  // Runs later, inside the trigger call. A failing ASSERT in here leaves only this lambda, not the
  // test.
  runner.Then([&](QDialog& dialog) {
    auto* calcForm = dynamic_cast<TcalcForm*>(&dialog);
    ASSERT_NE(calcForm, nullptr);
    EXPECT_EQ(calcForm->Calc(), project->GetCalc());
    // Warning 17 for a calculation without main parts.
    bool gewaarschuwd = false;
    for (const std::string& vraag : ui->CallsOf("Waarschuw"))
      gewaarschuwd |= vraag.find("standaard calculatie") != std::string::npos;
    EXPECT_TRUE(gewaarschuwd);
    // The project's print menu in "Bestand", the main window's archive menu
    // copied.
    EXPECT_NE(calcForm->findChild<QMenu*>("PrintMenu"), nullptr);
    // Counted rather than searched for, so a menu copied twice fails just like a missing one. The
    // text is compared first, so menu() is only used on the matching action.
    int archiefMenus = 0;
    for (QAction* a : calcForm->Menu()->actions())
      archiefMenus += a->text() == "Archiefbestanden" && !a->menu()->actions().isEmpty();
    EXPECT_EQ(archiefMenus, 1);
    QPushButton* standaard = nullptr;
    for (QPushButton* knop : calcForm->findChildren<QPushButton*>())
      if (knop->text() == "Standaard calculatie") standaard = knop;
    ASSERT_NE(standaard, nullptr);
    QTest::mouseClick(standaard, Qt::LeftButton);
    EXPECT_EQ(calcForm->Calc()->HoofdProjectdeelCount(), 1);
    // One row for each element plus the heading row.
    EXPECT_EQ(calcForm->Grid()->RowCount(), calcForm->Calc()->ElementCount() + 1);
    calcForm->Sluiten();
  });
  ASSERT_TRUE(form.Actie("OpenOfferteAct")->isEnabled());
  form.Actie("OpenOfferteAct")->trigger();
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(project->GetCalc()->HoofdProjectdeelCount(), 1);
  // The house of the delivered catalogue: every part with its lines, each on
  // a building part that can be measured.
  THoofdProjectdeel* huis = project->GetCalc()->GetHoofdProjectdeel(0);
  // Names and building part IDs are compared in order, duplicates included: "Berging" must have
  // exactly two lines, first 49 and then 100.
  const std::vector<std::pair<std::string, std::vector<int>>> verwacht = {
      {"Voorgevel", {7, 30, 54, 91, 101}},
      {"Achtergevel", {7, 30, 49, 91, 101}},
      {"Linker zijgevel", {7, 30, 54, 101}},
      {"Rechter zijgevel", {7, 30, 54, 101}},
      {"Berging", {49, 100}},
  };
  // Stops the test on a different count, as the loop below indexes the parts by the expected list.
  ASSERT_EQ(huis->ProjectdeelCount(), int(verwacht.size()));
  for (size_t i = 0; i < verwacht.size(); ++i) {
    auto* deel = dynamic_cast<Tprojectdeel*>(huis->GetProjectdeel(int(i)));
    ASSERT_NE(deel, nullptr);
    EXPECT_EQ(deel->GetName(), verwacht[i].first);
    std::vector<int> bouwdelen;
    for (int r = 0; r < deel->RegelCount(); ++r) {
      TBouwdeel* bouwdeel = deel->GetRegel(r)->GetBouwdeel();
      ASSERT_NE(bouwdeel, nullptr);
      bouwdelen.push_back(bouwdeel->GetID());
      EXPECT_GT(bouwdeel->FormuleCount(), 0) << bouwdeel->GetName() << " cannot be measured";
    }
    EXPECT_EQ(bouwdelen, verwacht[i].second) << verwacht[i].first;
  }
}

TEST_F(CalcVanuitHoofdscherm, OpenedByNameReadOnlyItSaysSoAndChangesNothing) {
  TProject* project = NieuwProject("P-LEZEN", 0, "Jansen");
  // No grid row is selected here, so the session's current project determines which calculation
  // the form shows.
  ZylSession().SetHuidigProject(project);
  // Without a parent, the form is owned by this pointer alone.
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName("TcalcForm"), nullptr);
  // Set before ShowModal, because the script reads the title and the actions as soon as the dialog
  // is open.
  form->SetReadOnly(true);
  runner.Then([&](QDialog& dialog) {
    auto& calcForm = static_cast<TcalcForm&>(dialog);
    EXPECT_EQ(calcForm.Calc(), project->GetCalc());
    EXPECT_NE(calcForm.windowTitle().toStdString().find("(alleen lezen)"), std::string::npos);
    EXPECT_FALSE(calcForm.Actie("actNieuwHoofdprojectdeel")->isEnabled());
    // Called directly, past the disabled action: the method itself must leave the calculation
    // without main parts.
    calcForm.NieuwHoofdprojectdeel();
    EXPECT_EQ(project->GetCalc()->HoofdProjectdeelCount(), 0);
    calcForm.Sluiten();
  });
  form->ShowModal();
  EXPECT_TRUE(runner.Done());
}

// A calculation in execution opens read-only from the main window with the
// suffix once in its title.
TEST_F(CalcVanuitHoofdscherm, ReadOnlyFromTheMainWindowTheTitleSaysSoOnce) {
  TProject* project = NieuwProject("P-UITV", 1, "Jansen");
  project->update();
  TMainForm form(ZylSession());
  form.Prepare();
  form.Initialise();
  // The search below sees only the current tab's grid, so the tab holding this project is chosen
  // first.
  form.SetCurrentTab(1);
  TSortGrid* grid = form.Grid(form.CurrentTab());
  for (int row = 1; row < MainGridView::RowCount(grid); ++row)
    if (MainGridView::RowObject(grid, row) == project) MainGridView::SetRow(grid, row);
  form.UpdateActies();
  std::string titel;
  runner.Then([&](QDialog& dialog) {
    titel = dialog.windowTitle().toStdString();
    static_cast<TcalcForm&>(dialog).Sluiten();
  });
  ASSERT_TRUE(form.Actie("OpenOfferteReadOnly")->isEnabled());
  form.Actie("OpenOfferteReadOnly")->trigger();
  EXPECT_TRUE(runner.Done());
  // The whole title is compared; a search for the suffix would also accept it twice.
  EXPECT_EQ(titel, "Overzicht calculatie (alleen lezen)");
}
