// The article chooser on the demo catalogue: what it offers for a set of
// groups, the refusal of an empty choice, the save choice, the supplier
// filter's memory, and the session's user interface opening it.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <algorithm>

#include "UI/formRegistryU.h"
#include "UI/kies/core/kiesKeuzeU.h"
#include "UI/kies/kiesIDObjectFormU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "classes/producentU.h"
#include "demoCatalogusFixture.h"

// Drives the article chooser on the demo catalogue, directly and through the session's user
// interface. A test first queues a callback on the scripted runner and then opens the chooser; the
// callback works the controls of the open dialog and ends it with a button, after which the test
// reads the answers that outlive the dialog. The constructor picks the group of the first visible
// article that has one, and the tests build their offer around it. It also empties the recorded
// calls, so that a test can compare the messages as an exact list.
class KiesArtikelForm : public TDemoCatalogusTest {
 protected:
  KiesArtikelForm() {
    TestApp();
    RegisterKiesForms();
    // The loop goes on past visible articles without a group. If none has one, groep stays null,
    // which is why the tests assert it before using it.
    for (int i = 0; i < catalogus.ArtikelCount() && groep == nullptr; ++i)
      if (catalogus.GetArtikel(i)->IsVisible()) groep = catalogus.GetArtikel(i)->GetArtikelGroep();
    ui.calls.clear();
  }
  // The visible articles of the main group of groep, sorted by name.
  std::vector<std::string> VerwachtVanHoofdgroep() {
    // The expected names are derived from the catalogue and not written out, so the test follows
    // changes in the demo data. The sort also fixes the order in which the form must show them.
    std::vector<std::string> namen;
    for (int i = 0; i < catalogus.ArtikelCount(); ++i) {
      TArtikel* a = catalogus.GetArtikel(i);
      if (a->IsVisible() && a->GetHoofdArtikelGroep() == groep->GetHoofdArtikelGroep())
        namen.push_back(a->GetName());
    }
    std::sort(namen.begin(), namen.end());
    return namen;
  }
  static std::vector<std::string> Getoond(const TKiesArtikelForm2& form) {
    std::vector<std::string> namen;
    for (int i = 0; i < form.lbIDObjecten->count(); ++i)
      namen.push_back(form.lbIDObjecten->item(i)->text().toStdString());
    return namen;
  }
  TArtikelGroep* groep = nullptr;
  TScriptedRunner runner;
};

TEST_F(KiesArtikelForm, OffersTheGroupsArticlesAndRefusesAnEmptyChoice) {
  ASSERT_NE(groep, nullptr);
  Tprofiel profiel(5, true);
  TIdList groepen;
  groepen.Add(groep->GetHoofdArtikelGroep());
  groepen.Add(&profiel);  // neither a main group nor a group
  groepen.Add(groep);     // a double of what the main group gives
  TKiesArtikelForm2 form;
  TArtikel* gekozen = nullptr;
  // Queued here, but run while Execute below has the dialog open; form and gekozen are captured by
  // reference and must outlive that call.
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Kies een artikel voor Schuren op Kozijn");
    EXPECT_EQ(Getoond(form), VerwachtVanHoofdgroep());
    // First use: nothing chosen, so Ok keeps the form open.
    EXPECT_EQ(form.SelectedArtikel(), nullptr);
    // The action that shows the article's description is enabled just when there is a selected
    // article, as the second check after the row change shows.
    EXPECT_FALSE(form.actToonArtikelOmschrijving->isEnabled());
    form.btnKies->click();
    EXPECT_TRUE(form.isVisible());
    // Row 1 is the second article, so the main group needs at least two visible ones.
    form.lbIDObjecten->setCurrentRow(1);
    gekozen = form.SelectedArtikel();
    EXPECT_TRUE(form.actToonArtikelOmschrijving->isEnabled());
    // Ticked although Execute gets false for saving: SaveChoice must still answer false
    // afterwards.
    form.cbSave->setChecked(true);
    form.btnKies->click();
  });
  EXPECT_EQ(form.Execute(&profiel, "Schuren", false, groepen, "Kozijn"), mrOk);
  ASSERT_NE(gekozen, nullptr);
  EXPECT_EQ(form.SelectedArtikel(), gekozen);
  EXPECT_FALSE(form.SaveChoice());  // saving was not allowed
  // One message comes from the profile among the groups and one from Ok without a choice. The
  // doubled group gives no message, and its articles are not listed twice.
  EXPECT_EQ(ui.CallsOf("ShowMessage"), (std::vector<std::string>{"Ongeldige artikelgroep Tprofiel",
                                                                 "Kies eerst een artikel"}));
  EXPECT_EQ(form.cbSave->text().toStdString(), "Opslaan in profiel");

  // The article itself is not remembered; Afbreken always closes.
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.SelectedArtikel(), nullptr);
    EXPECT_TRUE(form.cbSave->isEnabled());
    form.btnAfbreken->click();
  });
  EXPECT_EQ(form.Execute(&profiel, "Schuren", true, groepen, "Kozijn"), mrCancel);
  // Nothing ticks the box in this second run, so the tick of the first run has lasted. It counts
  // now that saving is allowed, even though the dialog was cancelled.
  EXPECT_TRUE(form.SaveChoice());
}

TEST_F(KiesArtikelForm, ARememberedSupplierWithoutArticlesLeadsTheFilter) {
  ASSERT_NE(groep, nullptr);
  // A supplier of no article.
  auto* vreemd = new Tproducent(9901, true);
  vreemd->SetName("Zonder artikelen");
  catalogus.AddProducent(vreemd);
  // The reference is kept across Execute: the form reads its remembered state from this memento
  // and writes it back there, so the last checks see the new values.
  TMemento& m = *catalogus.GetFormState(1014, -1);
  TFloatList bounds;
  for (float v : {100.0f, 100.0f, 500.0f, 600.0f})
    bounds.Add(v);
  // Puts a remembered state in place before the form opens: the four bounds, two flags that are
  // both on, and the supplier's id.
  KiesArtikelBewaar(m, bounds, true, true, vreemd->GetID());

  TIdList groepen;
  groepen.Add(groep);
  TKiesArtikelForm2 form;
  runner.Then([&](QDialog&) {
    EXPECT_TRUE(form.cbFilterProducent->isChecked());
    EXPECT_TRUE(form.cmbProducent->isEnabled());
    // The remembered supplier is put first in the list although none of the offered articles is
    // from it. The filter therefore starts on and leaves the article list empty.
    EXPECT_EQ(form.cmbProducent->currentIndex(), 0);
    EXPECT_EQ(form.cmbProducent->itemText(0).toStdString(), vreemd->GetName());
    EXPECT_EQ(form.lbIDObjecten->count(), 0);
    // Without the filter every offered article is back.
    form.cbFilterProducent->click();
    EXPECT_EQ(form.lbIDObjecten->count(), form.Aanbod().Count());
    form.btnAfbreken->click();
  });
  // The first argument may be null: the chooser then opens without a profile.
  form.Execute(nullptr, "Schuren", true, groepen, "Kozijn");
  // Switching the filter off changes the stored flag but keeps the supplier's id, so the supplier
  // is still remembered.
  EXPECT_EQ(m.IntList(0)->Get(0), vreemd->GetID());
  EXPECT_FALSE(m.BoolList(0)->Get(1));
}

TEST_F(KiesArtikelForm, TheSessionsUserInterfaceKeepsTheFormForItsAnswers) {
  ASSERT_NE(groep, nullptr);
  TZylSessionUI sessionUI;
  TIdList groepen;
  groepen.Add(groep);
  Tprofiel profiel(5, true);
  std::string kop;
  runner.Then([&](QDialog& dialog) {
    // A cast to a reference throws when another kind of dialog is opened, so this also checks
    // which form the session shows.
    auto& form = dynamic_cast<TKiesArtikelForm2&>(dialog);
    kop = form.windowTitle().toStdString();
    form.cbSave->setChecked(true);
    form.lbIDObjecten->setCurrentRow(0);
    form.btnKies->click();
  });
  // The two caption parts become the work and the building part in the title: "Gronden" and "Deur"
  // give "Gronden op Deur".
  EXPECT_EQ(sessionUI.KiesArtikel({"Gronden", "Deur"}, &profiel, true, groepen, nullptr), mrOk);
  EXPECT_EQ(kop, "Kies een artikel voor Gronden op Deur");
  ASSERT_NE(sessionUI.GetGekozenArtikel(), nullptr);
  // The offer holds the group itself and not its main group, so the chosen article must belong to
  // exactly this group.
  EXPECT_EQ(sessionUI.GetGekozenArtikel()->GetArtikelGroep(), groep);
  EXPECT_TRUE(sessionUI.GetSaveArtikelChoice());
  // Until this call the answers are read from the closed form. Once it is freed, the getters must
  // fall back to null and false.
  sessionUI.FreeKiesArtikelForm();
  EXPECT_EQ(sessionUI.GetGekozenArtikel(), nullptr);
  EXPECT_FALSE(sessionUI.GetSaveArtikelChoice());
}
