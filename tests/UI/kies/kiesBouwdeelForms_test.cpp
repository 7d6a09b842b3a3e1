// The building-part choosers with their substrate chooser, the modeless one
// beside the calculation editor, and the profile chooser and edit dialog.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <cstdlib>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "UI/calc/calcFormU.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "calcDemoFixture.h"

// Drives the choosers for building parts and profiles on the demo calculation. The modal forms are
// worked from a callback that the scripted runner calls while Execute is open. The modeless
// chooser is opened by an action of the calculation editor, so its test runs wholly inside the
// editor's callback and closes both. Between a click and its checks the tests let Qt handle
// pending events.
class KiesBouwdeelForms : public TCalcDemoTest {
 protected:
  KiesBouwdeelForms() {
    TestApp();
    RegisterKiesForms();
    ui.calls.clear();
  }
  // Several rounds, because handling one event can post another that is dealt with in a later
  // round.
  static void VerwerkKies() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  // The radio of the substrate, or nullptr.
  static QRadioButton* Radio(TKiesOndergrondForm& form, int id) {
    // The radios carry the id of their substrate in the dynamic property "tag". A radio without
    // that property would read as 0.
    for (QRadioButton* r : form.Radios())
      if (r->property("tag").toInt() == id) return r;
    return nullptr;
  }
  TScriptedRunner runner;
};

TEST_F(KiesBouwdeelForms, TheSubstrateFiltersTheModalChooserAndIsRemembered) {
  ASSERT_GE(catalogus.OndergrondCount(), 2);
  Tondergrond* tweede = catalogus.GetOndergrondById(2);
  ASSERT_NE(tweede, nullptr);
  TBouwdeel* gekozen = nullptr;
  {
    // The form lives in its own block, so it is destroyed before the second one is made. What the
    // second one shows must then come from state kept outside the form.
    TkiesBouwdeelSoortForm form;
    runner.Then([&](QDialog&) {
      VerwerkKies();
      // First use: substrate 1, its building parts by name, the first selected.
      ASSERT_NE(form.Ondergronden()->FirstChosen(), nullptr);
      EXPECT_EQ(form.Ondergronden()->FirstChosen()->GetID(), 1);
      for (int i = 0; i < form.lbIDObjecten->count(); ++i) {
        // The list items carry their building part as an object, so the substrate can be checked
        // and not just the text.
        auto* b = dynamic_cast<TBouwdeel*>(ItemObject(form.lbIDObjecten->item(i)));
        EXPECT_EQ(b->GetOndergrond()->GetID(), 1);
        EXPECT_EQ(form.lbIDObjecten->item(i)->text().toStdString(), b->GetName());
      }
      EXPECT_EQ(form.lbIDObjecten->currentRow(), 0);
      // Choosing another substrate refills the list, so the item read after this belongs to
      // substrate 2.
      Radio(*form.Ondergronden(), 2)->click();
      VerwerkKies();
      ASSERT_GT(form.lbIDObjecten->count(), 0);
      gekozen = dynamic_cast<TBouwdeel*>(ItemObject(form.lbIDObjecten->item(0)));
      EXPECT_EQ(gekozen->GetOndergrond(), tweede);
      // A picture of the chooser for the notes, when a folder is named.
      if (const char* map = std::getenv("ZYL_SHOTS"))
        form.grab().save(QString::fromUtf8(map) + "/choosers-34.png");
      // Enter confirms without a click on the list: the first row, selected by the form itself, is
      // the answer.
      PressKey(form, Qt::Key_Return);
    });
    EXPECT_EQ(form.Execute(0, nullptr), mrOk);
    EXPECT_EQ(form.SelectedObject(), gekozen);
  }
  TkiesBouwdeelSoortForm weer;
  runner.Then([&](QDialog&) {
    // Opened with the same arguments as before, yet it starts on substrate 2 and no longer on 1.
    EXPECT_EQ(weer.Ondergronden()->FirstChosen(), tweede);
    weer.btnAfbreken->click();
  });
  EXPECT_EQ(weer.Execute(0, nullptr), mrCancel);
}

TEST_F(KiesBouwdeelForms, TheModelessChooserAddsLinesAfterTheCurrentOneAndStaysOpen) {
  runner.Then([&](QDialog& dialog) {
    auto& calcForm = dynamic_cast<TbaseCalcForm&>(dialog);
    TProjectDeelRegel* huidig = Regel(0, 0, 0);
    // Makes the first line current, because the chooser adds new lines behind the current one.
    calcForm.SelecteerRijObject(huidig);
    const int voor = calc->ElementCount();
    // The chooser is modeless, so trigger returns while it is open and this callback can go on
    // working it.
    calcForm.Actie("NieuweProjectdeelRegel")->trigger();
    VerwerkKies();
    auto* kiezer = FindChildOfClass<TKiesBouwdeelSoortCBForm>(&calcForm);
    ASSERT_NE(kiezer, nullptr);
    ASSERT_TRUE(kiezer->isVisible());
    ASSERT_GE(kiezer->lbIDObjecten->count(), 2);
    // A row may already be selected on opening; cleared, the choice is exactly the two rows set
    // below.
    kiezer->lbIDObjecten->clearSelection();
    kiezer->lbIDObjecten->item(0)->setSelected(true);
    kiezer->lbIDObjecten->item(1)->setSelected(true);
    std::vector<TBouwdeel*> gekozen;
    // Taken before the click, as the order in which the new lines are expected.
    kiezer->GetGekozen(gekozen);
    kiezer->btnKies->click();
    VerwerkKies();
    EXPECT_EQ(calc->ElementCount(), voor + 2);
    EXPECT_TRUE(kiezer->isVisible());
    // The new lines follow the line that was current, in the chosen order.
    TBaseProjectDeel* deel = Deel(0, 0);
    // The line that was current is element 0, so the two new ones must be elements 1 and 2.
    auto* eerste = dynamic_cast<TProjectDeelRegel*>(deel->GetRegelElt(1));
    auto* tweede = dynamic_cast<TProjectDeelRegel*>(deel->GetRegelElt(2));
    ASSERT_NE(eerste, nullptr);
    ASSERT_NE(tweede, nullptr);
    EXPECT_EQ(eerste->GetBouwdeel(), gekozen[0]);
    EXPECT_EQ(tweede->GetBouwdeel(), gekozen[1]);
    kiezer->btnAfbreken->click();
    VerwerkKies();
    EXPECT_FALSE(kiezer->isVisible());
    // Closing the chooser adds nothing more and leaves the added lines in place.
    EXPECT_EQ(calc->ElementCount(), voor + 2);
    // Ends the editor itself; without it the Execute that runs this callback would not return.
    dialog.done(mrOk);
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
}

TEST_F(KiesBouwdeelForms, TheProfileChooserAndTheEditDialogsChecks) {
  TprofielHandler& handler = catalogus.Profielen();
  auto tweede = std::make_unique<Tprofiel>(2, true);
  tweede->SetName("Profiel_2");
  // The pointer is taken before the move gives the profile to the handler; it is used through the
  // rest of the test.
  Tprofiel* p2 = tweede.get();
  handler.AddProfiel(std::move(tweede));

  TKiesProfielForm kies;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(kies.windowTitle().toStdString(), "Kies profiel");
    // The demo catalogue brings one profile of its own, and the one added above makes two.
    EXPECT_EQ(kies.lbIDObjecten->count(), 2);
    // The profile passed as third argument is preselected, so Ok without touching the list returns
    // it.
    EXPECT_EQ(kies.GetGekozen(), p2);
    kies.btnKies->click();
  });
  EXPECT_EQ(kies.Execute("Kies profiel", handler, p2), mrOk);
  EXPECT_EQ(kies.GetGekozen(), p2);

  TeditProfielForm edit;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(edit.windowTitle().toStdString(), "Bewerk de naam in het menu van het profiel.");
    // Typed over the name and confirmed with Enter: each fault is said once.
    const auto typ = [&](const char* naam) {
      // Select all and delete first, otherwise the new text would be added to the name already in
      // the field.
      QTest::keyClick(edit.edMenu, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(edit.edMenu, Qt::Key_Delete);
      QTest::keyClicks(edit.edMenu, QString::fromUtf8(naam));
      QTest::keyClick(edit.edMenu, Qt::Key_Return);
    };
    // Spaces count as empty, and "standaard" collides with the catalogue's own profile despite its
    // letter case. Both must leave the dialog open for the next attempt.
    for (const char* fout : {"  ", "standaard"}) {
      typ(fout);
      EXPECT_TRUE(edit.isVisible()) << fout;
    }
    typ("Buitenwerk");
  });
  // The dialog writes the name into the given profile, and the refused attempts leave no trace in
  // it.
  EXPECT_EQ(edit.Execute(true, false, *p2), mrOk);
  EXPECT_EQ(p2->GetName(), "Buitenwerk");
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            (std::vector<std::string>{"De profielnaam mag niet leeg zijn",
                                      "Deze profielnaam wordt al gebruikt"}));
  // Cancelled: nothing is taken over.
  runner.Then([&](QDialog&) {
    // An empty name would be refused on Ok. Cancel must close all the same and keep the old name.
    edit.edMenu->setText("");
    edit.CancelButton()->click();
  });
  EXPECT_EQ(edit.Execute(true, false, *p2), mrCancel);
  EXPECT_EQ(p2->GetName(), "Buitenwerk");
}
