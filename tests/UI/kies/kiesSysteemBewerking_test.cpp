// The system and operation choosers as the session's user interface opens
// them for the operations adder.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "UI/kies/kiesRegistratieU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "classes/bewerkingU.h"
#include "compon/SortGrid.h"
#include "demoCatalogusFixture.h"

// Drives the choosers for systems and operations as the session's user interface opens them.
// Callbacks queued on the scripted runner work the dialog, while the test compares the modal
// result and the chosen objects that the session hands back. The system test makes its own systems
// first and then opens the chooser several times on one session object, because each opening
// depends on what was chosen before. The operation test checks that the chosen operations can be
// read from the session inside the callback.
class KiesSysteemBewerking : public TDemoCatalogusTest {
 protected:
  KiesSysteemBewerking() {
    TestApp();
    RegisterKiesForms();
    ui.calls.clear();
  }
  int SystemenVan(const Tondergrond* o) {
    int n = 0;
    // The comparison counts as 1 or 0, so the sum is the number of systems that point to this very
    // substrate.
    for (int i = 0; i < catalogus.SysteemCount(); ++i)
      n += catalogus.GetSysteem(i)->GetOndergrond() == o;
    return n;
  }
  TZylSessionUI sessionUI;
  TScriptedRunner runner;
};

TEST_F(KiesSysteemBewerking, TheSystemChosenLastIsPreselectedUnlessAskedNot) {
  // Three systems on the first substrate that is not glass.
  Tondergrond* eigen = nullptr;
  // Setting eigen ends the loop after this round, so one substrate gets the three systems, with
  // ids 900 to 902.
  for (int i = 0; i < catalogus.OndergrondCount() && eigen == nullptr; ++i) {
    Tondergrond* o = catalogus.GetOndergrond(i);
    if (o->GetID() == 8) continue;
    eigen = o;
    for (int s = 0; s < 3; ++s) {
      auto* systeem = new TSysteem(900 + s, true);
      systeem->SetCode("S" + std::to_string(s));
      systeem->SetName("Systeem " + std::to_string(s));
      systeem->SetOndergrond(o);
      catalogus.AddSysteem(systeem);
    }
  }
  Tondergrond* met = nullptr;
  Tondergrond* zonder = nullptr;
  // Runs after the systems are added, so zonder is a substrate that is still without one. It stays
  // null if there is none, and the last part of the test is then skipped.
  for (int i = 0; i < catalogus.OndergrondCount(); ++i) {
    Tondergrond* o = catalogus.GetOndergrond(i);
    if (o->GetID() == 8) continue;
    if (o == eigen) met = o;
    if (SystemenVan(o) == 0 && zonder == nullptr) zonder = o;
  }
  ASSERT_NE(met, nullptr);
  TObject* tweede = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesSysteemForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Kies systeem");
    // One row more than there are systems, for the header.
    EXPECT_EQ(form.Grid()->RowCount(), SystemenVan(met) + 1);
    // Nothing has been chosen yet, so the first system is selected. Choosing row 2 instead makes a
    // later preselection tell itself apart from this default.
    EXPECT_EQ(form.Grid()->Row(), 1);
    form.Grid()->SetRow(2);
    tweede = form.GetGekozen();
    form.btnKies->click();
  });
  // A 0 as second argument allows the preselection of the last choice; the call with 1 below
  // starts at the first row again.
  TKiesSysteemResult r = sessionUI.KiesSysteem(met, 0);
  // This chooser answers mrYes on "Kies", where the operation chooser answers mrOk.
  EXPECT_EQ(r.modalResult, mrYes);
  ASSERT_NE(tweede, nullptr);
  EXPECT_EQ(r.systeem, tweede);

  runner.Then([&](QDialog& dialog) {
    EXPECT_EQ(dynamic_cast<TKiesSysteemForm&>(dialog).GetGekozen(), tweede);
    dynamic_cast<TKiesSysteemForm&>(dialog).btnAfbreken->click();
  });
  r = sessionUI.KiesSysteem(met, 0);
  EXPECT_EQ(r.modalResult, mrCancel);
  // The remembered system was selected in the dialog, but a cancelled choice must not hand it
  // back.
  EXPECT_EQ(r.systeem, nullptr);

  runner.Then([&](QDialog& dialog) {  // no preselection asked
    EXPECT_EQ(dynamic_cast<TKiesSysteemForm&>(dialog).Grid()->Row(), 1);
    dynamic_cast<TKiesSysteemForm&>(dialog).btnAfbreken->click();
  });
  sessionUI.KiesSysteem(met, 1);

  if (zonder != nullptr) {  // one empty row; "Kies" answers yes without a system
    runner.Then([&](QDialog& dialog) {
      auto& form = dynamic_cast<TKiesSysteemForm&>(dialog);
      // The header and one empty row, so the grid has a data row even without systems.
      EXPECT_EQ(form.Grid()->RowCount(), 2);
      form.btnKies->click();
    });
    r = sessionUI.KiesSysteem(zonder, 0);
    EXPECT_EQ(r.modalResult, mrYes);
    // A caller cannot take mrYes as proof of a system; the pointer has to be checked as well.
    EXPECT_EQ(r.systeem, nullptr);
  }
}

TEST_F(KiesSysteemBewerking, TheOperationChooserCallsBackBeforeItCloses) {
  TIdList bewerkingen;
  for (int i = 0; i < catalogus.BewerkingCount() && bewerkingen.Count() < 3; ++i)
    bewerkingen.Add(catalogus.GetBewerking(i));
  ASSERT_EQ(bewerkingen.Count(), 3);
  TIdList gekozenInCallback;
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesBewerkingForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Kies bewerking");
    ASSERT_EQ(form.lbBewerkingen->count(), 3);
    // Activated, the buttons stand 100 pixels apart; a resize puts them 10 apart.
    QEvent actief(QEvent::WindowActivate);
    // Sent by hand, so the test does not depend on whether the window system really activates the
    // window. sendEvent returns after the event is handled.
    QApplication::sendEvent(&form, &actief);
    // The gap is the left edge of the right button minus the right edge of the left one, which is
    // its x plus its width.
    EXPECT_EQ(form.btnAfbreken->x() - form.btnKies->x() - form.btnKies->width(), 100);
    form.resize(form.width() + 10, form.height());
    QApplication::processEvents();
    EXPECT_EQ(form.btnAfbreken->x() - form.btnKies->x() - form.btnKies->width(), 10);
    EXPECT_EQ(form.lbBewerkingen->item(0)->text().toStdString(),
              catalogus.GetBewerking(0)->GetName());
    // Removes any selection made on opening, so that the choice is exactly rows 0 and 2, with a
    // gap between them.
    form.lbBewerkingen->clearSelection();
    form.lbBewerkingen->item(0)->setSelected(true);
    form.lbBewerkingen->item(2)->setSelected(true);
    form.btnKies->click();
  });
  // The callback asks the session for the choice itself, which works because the form still holds
  // its selection at that moment.
  const int result = sessionUI.KiesBewerking(
      bewerkingen, [&](TObject*) { sessionUI.GetGekozenBewerkingen(gekozenInCallback); });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(sessionUI.GetKiesBewerkingResult(), mrOk);
  ASSERT_EQ(gekozenInCallback.Count(), 2);
  // The chosen operations keep the order of the offer: the second one chosen is the third one
  // offered.
  EXPECT_EQ(gekozenInCallback.Get(1), bewerkingen.Get(2));

  runner.Then(
      [&](QDialog& dialog) { dynamic_cast<TKiesBewerkingForm&>(dialog).btnAfbreken->click(); });
  // A null callback is accepted here, where the choice is cancelled.
  EXPECT_EQ(sessionUI.KiesBewerking(bewerkingen, nullptr), mrCancel);
  EXPECT_EQ(sessionUI.GetKiesBewerkingResult(), mrCancel);
  sessionUI.FreeKiesBewerkingForm();
  // Asking for the result stays possible after the form is freed, and reads as cancelled.
  EXPECT_EQ(sessionUI.GetKiesBewerkingResult(), mrCancel);
}
