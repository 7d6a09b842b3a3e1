// Two workstations on one data folder: this one opens a project's
// "(Deel)facturen" from the main window and breaks it off without a change;
// the other (the helper program with the program's session, which read the
// project before) then moves it to execution and closes down, and this one
// closes down after it. Nothing either did is refused as changed elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "UI/factuur/deelFacturenFormU.h"
#include "UI/factuur/factuurRegistratieU.h"
#include "UI/main/andereWerkplekProces.h"
#include "UI/main/mainFormFixture.h"
#include "UI/uiTestSupport.h"
#include "classes/projectU.h"
#include "demoProject.h"

namespace {

class TweeWerkplekken : public TMainFormTest {
 protected:
  TweeWerkplekken() {
    RegisterFactuurForms();
    ui->answers["AskStartFactuurNummer"] = mrOk;
  }
  // The messages that say a save was refused because of the other.
  std::vector<std::string> Geweigerd() const {
    std::vector<std::string> gevonden;
    for (const std::string& m : ui->CallsOf("ShowMessage"))
      if (m.find("op een andere plek gewijzigd en opgeslagen") != std::string::npos)
        gevonden.push_back(m);
    return gevonden;
  }

  TScriptedRunner runner;
};

TEST_F(TweeWerkplekken, InvoicesBrokenOffHereRefuseNothingOfTheOthersStatusChangeOrEitherClose) {
  // A quoted project as the wizard leaves it: its totals of bookings and
  // extra work not worked out yet.
  std::unique_ptr<TProject> demo = MaakDemoProject(ZylSession());
  demo->update();
  TProject* project = demo.release();
  ZylSession().AddProject(project);
  TAndereWerkplek ander({zyl2, "status", bin, project->GetCode()});
  ASSERT_EQ(ander.Lees(), 'r');

  TMainForm& main = Form();
  main.SetCurrentTab(0);
  Selecteer(project);
  runner.Then([](QDialog& d) {
    auto& facturen = dynamic_cast<TdeelFacturenForm&>(d);
    QApplication::processEvents();
    facturen.actCancel->trigger();
  });
  main.Actie("actFacturen")->trigger();
  ASSERT_TRUE(runner.Done());

  EXPECT_EQ(ander.Wacht(), 0) << "the other's status change or close-down was refused";
  main.Actie("Afsluiten")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(main.IsClosed());
  EXPECT_EQ(Geweigerd(), std::vector<std::string>{});
}

}  // namespace
