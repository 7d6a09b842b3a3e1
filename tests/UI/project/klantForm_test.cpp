// The customer dialog and the projects-of-a-customer choice on the demo
// project: both modes, the invoice-address box, Enter, capitals by setting,
// a save only on a real change, another customer with the observer's state
// kept, and the chosen projects.
#include "UI/project/klantFormU.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "DataAccess/zylObserversU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/project/kiesPrjsForKlantFormU.h"
#include "UI/uiTestSupport.h"
#include "calcDemoFixture.h"
#include "classes/klantU.h"

namespace {

// As UTF-8, so it compares directly with the literals and with the std::string getters.
std::string KlantTekst(QLineEdit* edit) {
  return edit->text().toStdString();
}

// The observer's view of the session: no projects, no customers.
class TLegeObserverSessie : public TObserverSessie {
 public:
  void GetProjecten(TProjectList&) override {}
  // Whoever asks the observer's session for a customer must cope with null here.
  TKlant* GetKlantById(int) override { return nullptr; }
};

}  // namespace

// Runs the dialog on the demo project. A test queues what the user does with runner.Then and then
// calls Execute, which returns 1 after btnSluiten and 2 after btnAfbreken; the checks after it
// look at the project in memory or at its stored row.
class KlantForm : public TCalcDemoTest {
 protected:
  // Calls recorded while the fixture was being built must not count in the message checks.
  KlantForm() { ui.calls.clear(); }
  ~KlantForm() override {
    // Chooser and observer are static in the form and outlive a test, while the test hands in a
    // lambda and an observer that refer to its own locals. Left set, they would dangle in the next
    // test.
    TklantForm::SetKlantKiezer(nullptr);
    TklantForm::SetKlantObserver(nullptr);
  }
  // The customer as stored in the project's row.
  std::string OpgeslagenNaam() {
    TEmptyProject vers;
    // The ID picks the row to load, so it is set first. Loading into a new project makes the check
    // see what was written, not what project still holds in memory.
    vers.SetID(project->GetID());
    demoData->LoadProject(vers);
    return vers.GetKlant()->GetName();
  }
  // Members are built in the order of declaration and a Qt widget needs the application object
  // first, so this one has to stay above form.
  struct TKlantAppStart {
    TKlantAppStart() { TestApp(); }
  } appStart_;
  // Holds the queued steps; each dialog that opens takes the next one, so the queue must follow
  // the order in which the dialogs open.
  TScriptedRunner runner;
  TklantForm form;
};

TEST_F(KlantForm, OkSavesOnlyARealChangeAndAfbrekenNothing) {
  const std::string naam = project->GetKlant()->GetName();
  // Unchanged: nothing to save, nothing written.
  runner.Then([&](QDialog&) {
    EXPECT_EQ(KlantTekst(form.edNaam), naam);
    EXPECT_EQ(KlantTekst(form.edCode), "K0000042");
    EXPECT_TRUE(form.btnAfbreken->isVisible());
    form.btnSluiten->click();
  });
  // The 0 and true open the dialog for editing with Afbreken shown; the read-only test passes 1
  // and false.
  EXPECT_EQ(form.Execute("Klantgegevens van Bakker", project.get(), 0, true), 1);
  EXPECT_FALSE(project->GetKlant()->NeedsSaving());

  // Afbreken copies nothing back.
  TklantForm tweede;
  runner.Then([&](QDialog&) {
    tweede.edNaam->setText(QStringLiteral("Visser"));
    tweede.btnAfbreken->click();
  });
  EXPECT_EQ(tweede.Execute("k", project.get(), 0, true), 2);
  EXPECT_EQ(project->GetKlant()->GetName(), naam);

  // A change of the VAT number alone is a real change too.
  TklantForm derde;
  runner.Then([&](QDialog&) {
    derde.edBTWnr->setText(QStringLiteral("NL001234567B01"));
    derde.edNaam->setText(QStringLiteral("Bakker & Zn"));
    derde.btnSluiten->click();
  });
  EXPECT_EQ(derde.Execute("k", project.get(), 0, true), 1);
  EXPECT_EQ(project->GetKlant()->GetBtwNr(), "NL001234567B01");
  // Read back from the row: the change has to reach the database, not just the project in memory.
  EXPECT_EQ(OpgeslagenNaam(), "Bakker & Zn");
}

// A name of two spaces counts as empty. The project's customer is checked while the dialog is
// still open, which shows that the refusal comes before anything is copied back.
TEST_F(KlantForm, AnInvalidCustomerStaysOpenAndLaterAfbrekenFindsItUntouched) {
  runner.Then([&](QDialog&) {
    form.edNaam->setText(QStringLiteral("  "));
    form.btnSluiten->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(project->GetKlant()->GetName(), "Bakker");
    form.btnAfbreken->click();
  });
  EXPECT_EQ(form.Execute("k", project.get(), 0, true), 2);
  // Compares the whole list, so a second message would fail too.
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            std::vector<std::string>{"Naam van de klant mag niet leeg zijn"});
  EXPECT_EQ(project->GetKlant()->GetName(), "Bakker");
}

TEST_F(KlantForm, ReadOnlyModeLocksEverythingAndNeverSaves) {
  runner.Then([&](QDialog&) {
    EXPECT_TRUE(form.edNaam->isReadOnly());
    EXPECT_FALSE(form.btnAfbreken->isVisible());
    EXPECT_FALSE(form.AndereKlant->isEnabled());
    EXPECT_FALSE(form.copyFromKlantenArchief->isEnabled());
    EXPECT_TRUE(form.gbKlant->title().endsWith(QStringLiteral(" (alleen lezen)")));
    form.btnSluiten->click();
  });
  // Closing gives 1 here as well, so a result of 1 does not by itself mean that something was
  // saved.
  EXPECT_EQ(form.Execute("k", project.get(), 1, false), 1);
  EXPECT_FALSE(project->GetKlant()->NeedsSaving());
}

TEST_F(KlantForm, TheInvoiceBoxShowsOrHidesTheInvoiceAddressAndFitsTheHeight) {
  // Makes the dialog open with the invoice address hidden, so that the first click shows it and
  // the second hides it again.
  project->GetKlant()->SetFktAdresIsAdres(true);
  runner.Then([&](QDialog&) {
    EXPECT_FALSE(form.factuurAdresPanel->isVisible());
    const int laag = form.height();
    const int smal = form.width();
    form.cbFactuur->click();
    // The click's layout and resize work may still be waiting as posted events; the sizes are
    // measured after it is done.
    QApplication::processEvents();
    EXPECT_TRUE(form.factuurAdresPanel->isVisible());
    // Under the customer's address, or beside it where the two would be
    // higher than the work area (this screen's 600 points).
    if (form.width() == smal)
      EXPECT_GT(form.height(), laag);
    else
      EXPECT_GT(form.factuurAdresPanel->x(), form.gbKlant->x());
    // The frame is measured rather than the client area, so the title bar has to fit on the screen
    // too.
    EXPECT_LE(form.frameGeometry().height(), GetWorkArea().height());
    form.edNaam->setText(QStringLiteral("Typed before ticking"));
    form.cbFactuur->click();
    QApplication::processEvents();
    EXPECT_FALSE(form.factuurAdresPanel->isVisible());
    EXPECT_EQ(form.height(), laag);
    // What was typed stays.
    EXPECT_EQ(KlantTekst(form.edNaam), "Typed before ticking");
    form.btnAfbreken->click();
  });
  form.Execute("k", project.get(), 0, true);
  // The box was clicked twice and the dialog left with Afbreken, so the flag is as it was set
  // above.
  EXPECT_TRUE(project->GetKlant()->GetFktAdresIsAdres());
}

TEST_F(KlantForm, EnterMovesOnAndWrapsAndCapitalsFollowTheSettings) {
  // One setting on and the other off, so a field that follows the wrong setting shows up: "ab"
  // must become "AB" in the postcode while "Ede" keeps its small letters.
  catalogus.Settings().SetFlag(settingsoffset::PostcodeHoofdletters, true);
  catalogus.Settings().SetFlag(settingsoffset::PlaatsHoofdletters, false);
  project->GetKlant()->SetFktAdresIsAdres(true);
  runner.Then([&](QDialog&) {
    // Qt reports a focus widget only for the active window.
    form.activateWindow();
    form.edBTWnr->setFocus();
    const QString btw = form.edBTWnr->text();
    QTest::keyClick(form.edBTWnr, Qt::Key_Return);
    EXPECT_EQ(form.edBTWnr->text(), btw);                        // Enter types nothing
    EXPECT_EQ(QApplication::focusWidget(), form.edVoorvoegsel);  // the invoice edits are hidden
    // Shift with Enter walks backwards, here over the same wrap from the first edit to the last
    // visible one.
    QTest::keyClick(form.edVoorvoegsel, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.edBTWnr);

    form.edPostcode->clear();
    QTest::keyClicks(form.edPostcode, "1234 ab");
    EXPECT_EQ(KlantTekst(form.edPostcode), "1234 AB");
    form.edPlaats->clear();
    QTest::keyClicks(form.edPlaats, "Ede");
    EXPECT_EQ(KlantTekst(form.edPlaats), "Ede");
    form.btnAfbreken->click();
  });
  form.Execute("k", project.get(), 0, true);
}

// Typed key by key, a ß becomes SS in every upper-cased field, and what
// is typed after it stays after it; stored so in the project's row.
TEST_F(KlantForm, EveryUpperCasedFieldStoresWhatItShowsAfterASharpS) {
  catalogus.Settings().SetFlag(settingsoffset::PostcodeHoofdletters, true);
  catalogus.Settings().SetFlag(settingsoffset::PlaatsHoofdletters, true);
  project->GetKlant()->SetFktAdresIsAdres(true);
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Opens the invoice address: the three edFkt edits below have to be visible to take the focus.
    form.cbFactuur->click();
    QApplication::processEvents();
    for (const auto& [edit, tekst, getoond] :
         {std::tuple{form.edPostcode, "Gießen", "GIESSEN"},
          {form.edPostcodePostbus, "Gießen", "GIESSEN"},
          {form.edPlaats, "Gießen-Weißenfels", "GIESSEN-WEISSENFELS"},
          {form.edFktPostcode, "Gießen", "GIESSEN"},
          {form.edFktPostcodePostbus, "Gießen", "GIESSEN"},
          {form.edFktPlaats, "Gießen-Weißenfels", "GIESSEN-WEISSENFELS"}}) {
      edit->setFocus();
      // Selects the old text, so that the first typed key replaces it.
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      // Decoded from UTF-8, so ß arrives as one key. "Gießen" is six keys and gives the seven
      // letters "GIESSEN": the "e" after the ß must land behind both S's, not between them.
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      QTest::keyClick(edit, Qt::Key_Tab);
      EXPECT_EQ(KlantTekst(edit), getoond) << edit->objectName().toStdString();
    }
    form.btnSluiten->click();
  });
  EXPECT_EQ(form.Execute("k", project.get(), 0, true), 1);
  TEmptyProject vers;
  vers.SetID(project->GetID());
  demoData->LoadProject(vers);
  const TKlant& k = *vers.GetKlant();
  EXPECT_EQ(k.GetPostcode(), "GIESSEN");
  EXPECT_EQ(k.GetPostcodePostbus(), "GIESSEN");
  EXPECT_EQ(k.GetPlaats(), "GIESSEN-WEISSENFELS");
  EXPECT_EQ(k.GetFactuurAdres().postcode, "GIESSEN");
  EXPECT_EQ(k.GetFactuurAdres().postcodePostbus, "GIESSEN");
  EXPECT_EQ(k.GetFactuurAdres().plaats, "GIESSEN-WEISSENFELS");
}

// A phone or fax number, e-mail address, code or VAT number longer than its
// column holds is refused whole with its rule's message and stays to be
// mended; the dialog does not close on it, and nothing of it is stored.
TEST_F(KlantForm, ANumberAddressOrCodeTooLongIsRefusedWholeAndNothingStored) {
  // Returns copies in a fixed order, so one comparison covers the seven fields, for the customer
  // in memory as well as for the one loaded from the row.
  const auto velden = [](const TKlant& k) {
    return std::vector<std::string>{k.GetTelefoon(), k.GetTelefoon2(), k.GetFax(),  k.GetMobiel(),
                                    k.GetEmail(),    k.GetCode(),      k.GetBtwNr()};
  };
  const std::vector<std::string> was = velden(*project->GetKlant());
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const auto& [edit, tekst] :
         {std::pair{form.edTelefoon, "0032 2 123 45 67"},
          {form.edTelefoon2, "+49 (0)641 123 45 67"},
          {form.edFax, "+49 (0)641 123 45 68"},
          {form.edMobiel, "+49 (0)171 1234567"},
          {form.edEmail, "schildersbedrijf.bakker.en.zonen@voorbeeld-gemeente.nl"},
          {form.edCode, "K0000042-2026"},
          {form.edBTWnr, "DE811222333-NL111222333B01"}}) {
      // Counted anew for each edit: leaving it must add exactly one message, whatever came before.
      const size_t voor = ui.CallsOf("ShowMessage").size();
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      // Leaving the edit is what sets off its check.
      QTest::keyClick(edit, Qt::Key_Tab);
      // An ASSERT, because back() below needs a message to be there.
      ASSERT_EQ(ui.CallsOf("ShowMessage").size(), voor + 1) << tekst;
      EXPECT_NE(ui.CallsOf("ShowMessage").back().find("is te lang: er passen hoogstens"),
                std::string::npos)
          << ui.CallsOf("ShowMessage").back();
      EXPECT_EQ(KlantTekst(edit), tekst);
    }
    // The seven texts are still too long, so closing is refused; Afbreken remains the way out.
    form.btnSluiten->click();
    EXPECT_TRUE(form.isVisible());
    form.btnAfbreken->click();
  });
  EXPECT_EQ(form.Execute("k", project.get(), 0, true), 2);
  TEmptyProject vers;
  vers.SetID(project->GetID());
  demoData->LoadProject(vers);
  EXPECT_EQ(velden(*project->GetKlant()), was);
  EXPECT_EQ(velden(*vers.GetKlant()), was);
}

TEST_F(KlantForm, AnotherCustomerReplacesAtOnceAndTheObserverKeepsItsState) {
  // The observer is built on this session, so it is declared first and destroyed last.
  TLegeObserverSessie leeg;
  TObserver observer(leeg, ui);
  TklantForm::SetKlantObserver(&observer);
  TKlant ander;
  ander.SetID(88);
  ander.SetName("Jansen");
  // The chooser returns a pointer to a local of this test; ander therefore has to live as long as
  // the dialogs that may ask for it.
  TklantForm::SetKlantKiezer([&](TKlant* huidig) {
    EXPECT_EQ(huidig, project->GetKlant());  // the chooser starts on the current one
    return &ander;
  });
  // Both states are tried, since a dialog that simply switched the observer on, or off, afterwards
  // would pass with one of them.
  for (bool actief : {false, true}) {
    observer.SetActive(actief);
    TklantForm f;
    runner.Then([&](QDialog&) {
      f.AndereKlant->trigger();
      EXPECT_EQ(KlantTekst(f.edNaam), "Jansen");
      EXPECT_EQ(observer.IsActive(), actief);
      f.btnAfbreken->click();  // does not undo the replacement
    });
    f.Execute("k", project.get(), 0, true);
    EXPECT_EQ(project->GetKlant()->GetID(), 88);
    EXPECT_EQ(project->GetKlant()->GetName(), "Jansen");
    EXPECT_EQ(observer.IsActive(), actief);
  }
}

TEST_F(KlantForm, ProjectsOfACustomerStartChosenAndCancelEmptiesTheResult) {
  TKlant& klant = *project->GetKlant();
  // kandidaten is what the dialog offers; gekozen is the result, which the dialog keeps up to date
  // while it is open.
  TProjectList kandidaten, gekozen;
  kandidaten.Add(project.get());
  TkiesPrjsForKlantForm kies;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(kies.lblKlant->text().toStdString(), klant.GetVolledigeNaam());
    ASSERT_EQ(kies.grProjecten->rowCount(), 1);
    EXPECT_EQ(kies.grProjecten->item(0, 1)->text().toStdString(), project->GetCode());
    EXPECT_EQ(kies.grProjecten->item(0, 0)->checkState(), Qt::Checked);
    // Each of the two actions is enabled only while it has something to change: with the single
    // row ticked there is nothing left to select.
    EXPECT_FALSE(kies.actSelectAll->isEnabled());
    EXPECT_TRUE(kies.actDeselectAll->isEnabled());
    kies.grProjecten->item(0, 0)->setCheckState(Qt::Unchecked);
    // Already empty before Ok: a tick works on the caller's list at once.
    EXPECT_EQ(gekozen.Count(), 0);
    EXPECT_TRUE(kies.actSelectAll->isEnabled());
    EXPECT_FALSE(kies.actDeselectAll->isEnabled());
    kies.actSelectAll->trigger();
    EXPECT_EQ(gekozen.Count(), 1);
    kies.actOk->trigger();
  });
  EXPECT_EQ(kies.Execute(klant, kandidaten, gekozen), 1);
  EXPECT_EQ(gekozen.Count(), 1);

  // gekozen still holds the project of the first run, so the 0 at the end shows that Afbreken
  // really empties the list and does not just leave it alone.
  TkiesPrjsForKlantForm nogmaals;
  runner.Then([&](QDialog&) { nogmaals.actAfbreken->trigger(); });
  EXPECT_EQ(nogmaals.Execute(klant, kandidaten, gekozen), 2);
  EXPECT_EQ(gekozen.Count(), 0);
}
