// The project's surcharges and the choice of a target, driven offscreen with
// every dialog answered by the modal runner and the session's user interface.
#include <gtest/gtest.h>

#include "UI/calc/toeslagFormsU.h"
#include "UI/uiTestSupport.h"
#include "calcDemoFixture.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "compon/SortGrid.h"

// Tests the project's surcharge window, the list of default surcharges and the target chooser on
// the demo calculation. The fixture fills the class lists that the windows are given, and Run
// opens the surcharge window modally. Queued scripts take the dialogs in the order they open: a
// script that opens another dialog waits in that call until the next script has closed it.
// Afterwards the tests compare the calculation and the recorded messages with what the scripts
// did.
class PrjToeslagenForm : public TCalcDemoTest {
 protected:
  PrjToeslagenForm() {
    TestApp();
    catalogus.GetStandaardBtw();
    calc->DoelClasses(klassen);
    calc->ToeslagKinds(soorten);
    // Cleared last, so that calls recorded during the setup do not count in the exact comparisons
    // of messages.
    ui.calls.clear();
  }
  // Returns only when the window has closed, with its modal result, so scripts must be queued
  // before this call.
  int Run(TprjToeslagenForm& form, bool readOnly = false) {
    return form.Execute("Toeslagen voor project DEMO", *calc, calc->ProjectToeslagenHandler(),
                        klassen, soorten, readOnly);
  }
  std::vector<TClass> klassen, soorten;
  TScriptedRunner runner;
};

TEST_F(PrjToeslagenForm, GridEditsTheFlagClickAndDeletion) {
  // Counts are taken relative to the demo data: one extra row for the headings, one surcharge
  // fewer after the deletion.
  const int aantal = calc->ToeslagCount();
  auto* arbeid = EersteToeslag<TToeslagArbKosten>();
  auto* vast = EersteToeslag<TToeslagVastBedrag>();
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TprjToeslagenForm&>(dialog);
    TSortGrid* grid = form.Grid();
    EXPECT_EQ(grid->RowCount(), aantal + 1);
    EXPECT_EQ(grid->Cells(ptkDoel, 0), "Projecdelen");
    const int rijArbeid = grid->IndexOfRowObject(arbeid), rijVast = grid->IndexOfRowObject(vast);
    // A click on "Doorberekenen in uren" flips a labour percentage only.
    ASSERT_TRUE(arbeid->GetDoorberekenen());
    form.KlikOpCel(ptkDoorberekenen, rijArbeid);
    EXPECT_FALSE(arbeid->GetDoorberekenen());
    EXPECT_EQ(grid->Cells(ptkDoorberekenen, rijArbeid), "False");
    // The flag must still be false after the click; a flip would have made it true.
    form.KlikOpCel(ptkDoorberekenen, rijVast);
    EXPECT_FALSE(vast->GetDoorberekenen());
    // Starts as true, so that false can only come from the handler.
    bool bewerkbaar = true;
    grid->OnIsEditable(grid, ptkDoorberekenen, rijVast, bewerkbaar);
    EXPECT_FALSE(bewerkbaar);
    // A blank name is refused, a value that is no amount too.
    std::string tekst = "  ";
    bool geldig = true;
    grid->OnCellValidate(grid, ptkOmschrijving, rijVast, vast->GetName(), tekst, geldig);
    EXPECT_FALSE(geldig);
    tekst = "twaalf";
    // Set back to true, because the refusal above left it false and would hide a missing answer
    // here.
    geldig = true;
    grid->OnCellValidate(grid, ptkWaarde, rijVast, "125", tekst, geldig);
    EXPECT_FALSE(geldig);
    // Amounts are held multiplied by MoneyScale, so 125 in the grid is 125 * MoneyScale here. The
    // refused text has not touched it.
    EXPECT_EQ(vast->GetWaarde(), 125 * MoneyScale);
    // "Verwijder" asks nothing and stores at once.
    grid->MoveCurrent(ptkOmschrijving, rijVast, true, true);
    // Takes no argument and works on the current row, which is why the cursor is moved first. From
    // here on the pointer to the deleted surcharge is only compared, never read.
    form.VerwijderToeslag();
    EXPECT_EQ(calc->ToeslagCount(), aantal - 1);
    EXPECT_EQ(grid->IndexOfRowObject(vast), -1);
    // A new name typed in the grid, stored when the window closes.
    std::string naam = "Opslag keet";
    bool goed = true;
    // The row is looked up again, since the deletion may have moved it.
    grid->OnCellValidate(grid, ptkOmschrijving, grid->IndexOfRowObject(arbeid), arbeid->GetName(),
                         naam, goed);
    EXPECT_TRUE(goed);
    // The name is in the object but not yet stored; after Run the same question must give false.
    EXPECT_TRUE(arbeid->NeedsSaving());
    form.Sluiten();
  });
  TprjToeslagenForm form;
  EXPECT_EQ(form.GetClassID(), 1023);
  EXPECT_EQ(Run(form), mrOk);
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(calc->ProjectToeslagenHandler().NeedsSaving());
  EXPECT_FALSE(arbeid->NeedsSaving());
  EXPECT_EQ(arbeid->GetName(), "Opslag keet");
  EXPECT_EQ(ui.CallsOf("Waarschuw"), std::vector<std::string>{});
  // One message for each refused text, in the order they were tried. The successful rename adds
  // none.
  EXPECT_EQ(
      ui.CallsOf("ShowMessage"),
      (std::vector<std::string>{"De omschrijving mag niet leeg zijn", CheckMoneyText("twaalf")}));
}

TEST_F(PrjToeslagenForm, NewSurchargeGetsItsTargetAndAnEmptyOneIsAskedForOnClosing) {
  // The pointer is kept because the script for the list of defaults finds the row by this object.
  auto* standaard = new TToeslagVastBedrag(-1, true);
  standaard->SetName("Steiger");
  catalogus.GebruikerToeslagen().AddToeslag(standaard, false);
  const int aantal = calc->ToeslagCount();
  TToeslag* nieuw = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TprjToeslagenForm&>(dialog);
    // Opens the two choosers scripted below and returns only when both have closed, so the checks
    // after it see the finished surcharge.
    form.NieuweToeslag();
    ASSERT_EQ(calc->ToeslagCount(), aantal + 1);
    // The new surcharge comes last: with 4 surcharges before, it has index 4 and the count is 5.
    nieuw = calc->GetToeslag(aantal);
    EXPECT_EQ(nieuw->GetName(), "Steiger");
    EXPECT_EQ(nieuw->GetDoel(), Hoofd(1));
    EXPECT_EQ(form.Grid()->GetCurrentRowObject(), nieuw);
    // The cursor waits in the value column, the one still to be filled in.
    EXPECT_EQ(form.Grid()->Col(), ptkWaarde);
    // Its value is still 0: closing asks, Nee keeps the window open.
    ui.answers["Waarschuw"] = mrCancel;
    form.Sluiten();
    EXPECT_TRUE(form.isVisible());
    // Exactly one warning, and an ASSERT because element 0 is read next.
    ASSERT_EQ(ui.CallsOf("Waarschuw").size(), 1u);
    EXPECT_NE(ui.CallsOf("Waarschuw")[0].find("Lege toeslag|De toeslag Steiger is nog niet"),
              std::string::npos);
    // Without the scripted mrCancel the second attempt does close the window.
    ui.answers.erase("Waarschuw");
    form.Sluiten();
  });
  runner.Then([&](QDialog& dialog) {  // the default surcharges
    auto& kies = static_cast<TsessionToeslagenForm&>(dialog);
    EXPECT_EQ(kies.windowTitle().toStdString(), "Kies een toeslag uit de onderstaande lijst");
    kies.Grid()->SelectRowObject(standaard);
    kies.Kies();
  });
  runner.Then([&](QDialog& dialog) {  // the target: the second main part
    auto& kies = static_cast<TKiesPrjDeelForm&>(dialog);
    EXPECT_EQ(kies.windowTitle().toStdString(), "Kies projectdelen");
    EXPECT_EQ(kies.GetClassID(), 1055);
    // Refused with a message, which is the single one expected at the end of the test.
    kies.actOkExecute();  // nothing checked yet
    EXPECT_TRUE(kies.isVisible());
    const int rij = kies.Grid()->IndexOfRowObject(Hoofd(1));
    kies.Vink(rij, true);
    EXPECT_TRUE(kies.Grid()->GetChecked(0, rij));
    // Row 1 is the first below the headings; checking the second main part must leave it
    // unchecked.
    EXPECT_FALSE(kies.Grid()->GetChecked(0, 1));
    kies.actOkExecute();
  });
  TprjToeslagenForm form;
  EXPECT_EQ(Run(form), mrOk);
  EXPECT_TRUE(runner.Done());
  // The empty surcharge went when the window closed.
  EXPECT_EQ(calc->ToeslagCount(), aantal);
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Er moet minimaal één regel aangevinkt staan"});
}

TEST_F(PrjToeslagenForm, ReadOnlyChangesNothing) {
  auto* vast = EersteToeslag<TToeslagVastBedrag>();
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TprjToeslagenForm&>(dialog);
    EXPECT_FALSE(form.Actie("NieuweToeslag")->isEnabled());
    EXPECT_FALSE(form.Actie("VerwijderToeslag")->isEnabled());
    bool bewerkbaar = true;
    form.Grid()->OnIsEditable(form.Grid(), ptkWaarde, form.Grid()->IndexOfRowObject(vast),
                              bewerkbaar);
    EXPECT_FALSE(bewerkbaar);
    form.Sluiten();
  });
  // Not nested this time: this script serves the chooser executed separately after the surcharge
  // window has closed.
  runner.Then([&](QDialog& dialog) {  // the target chooser, read-only
    auto& kies = static_cast<TKiesPrjDeelForm&>(dialog);
    EXPECT_FALSE(kies.Uitleg()->isVisible());
    // Tries to check a row although the chooser is read-only; the target is compared afterwards.
    kies.Vink(1, true);
    kies.CancelButton()->click();
  });
  TprjToeslagenForm form;
  Run(form, true);
  TKiesPrjDeelForm kies;
  EXPECT_EQ(kies.Execute(*calc, *vast, klassen, true), mrCancel);
  // The target is still the calculation itself, not one of its parts.
  EXPECT_EQ(vast->GetDoel(), calc);
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{"Alleen lezen!"});
}

// "Kies een toeslagsoort": the row clicked is drawn in the highlight colour
// under its white text, not in the read-only yellow.
TEST_F(PrjToeslagenForm, TheChosenSurchargeKindsRowIsReadable) {
  auto* standaard = new TToeslagVastBedrag(-1, true);
  standaard->SetName("Steiger");
  catalogus.GebruikerToeslagen().AddToeslag(standaard, false);
  runner.Then([&](QDialog& dialog) {
    auto& kies = static_cast<TsessionToeslagenForm&>(dialog);
    TSortGrid* grid = kies.Grid();
    const int rij = grid->IndexOfRowObject(standaard);
    // Excludes both the heading row 0 and the -1 of an object without a row.
    ASSERT_GT(rij, 0);
    // The same rectangle places the click and the sampled pixel, both relative to the viewport.
    const QRect cel = grid->CellRect(1, rij);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cel.center());
    ASSERT_EQ(grid->Row(), rij);
    // Lets pending events, repaints among them, be handled before the picture is taken.
    QApplication::processEvents();
    const QImage beeld = grid->viewport()->grab().toImage();
    // Samples the background near the top right corner, away from the text. With a cell from x 100
    // and 80 wide, right() is 179 and the pixel is at 176.
    const QColor achter = beeld.pixelColor(cel.right() - 3, cel.top() + 2);
    EXPECT_EQ(achter, QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(grid->GetSelectedFontColor(1, rij), clWhiteColor);
    kies.Kies();
  });
  TsessionToeslagenForm kies;
  kies.Execute("Kies een toeslagsoort uit de onderstaande lijst", *calc,
               catalogus.GebruikerToeslagen(), false);
  EXPECT_TRUE(runner.Done());
}
