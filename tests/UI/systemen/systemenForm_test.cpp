// The systems editor on the demo catalogue: a new system, the pinboard
// pasted twice, a drop of another substrate, the dialogs' checks, and what
// is stored when it closes.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "UI/systemen/systeemDialogenU.h"
#include "UI/systemen/systemenFormU.h"
#include "UI/systemen/systemenRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "classes/bewerkingU.h"
#include "classes/systeemU.h"
#include "compon/SortGrid.h"
#include "demoCatalogusFixture.h"

// Drives the real dialogs over the demo catalogue. A modal dialog blocks its caller, so a test
// first queues a handler with `runner.Then` and then opens the dialog; the handler does the
// clicking and must close it. Handlers for dialogs opened from within another dialog are queued
// inside that dialog's handler. Messages and warnings go through `ui`, which records the calls and
// supplies the answers.
class SystemenForm : public TDemoCatalogusTest {
 protected:
  // Qt needs its application object before any widget is made, so TestApp comes first. The form
  // registrations follow before a test opens an editor or a chooser.
  SystemenForm() {
    TestApp();
    RegisterKiesForms();
    RegisterSystemenForms();
  }
  // Handling one event can post another, so a single pass may leave work waiting; five passes let
  // such follow-up work run before a test looks at the result.
  static void VerwerkSys() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  // The first system with at least two operations, and one of another
  // substrate that has operations.
  void ZoekSystemen() {
    // Two operations are the minimum because the tests untick all but one double and later throw
    // away two rows at once.
    for (int i = 0; i < catalogus.SysteemCount() && metBewerkingen == nullptr; ++i)
      if (catalogus.GetSysteem(i)->SysteemBewerkingCount() >= 2)
        metBewerkingen = catalogus.GetSysteem(i);
    ASSERT_NE(metBewerkingen, nullptr);
    // A user system on another substrate, of one of its operations.
    TBewerking* ander = nullptr;
    // Operations without a substrate are passed over: a null substrate also differs from the
    // system's, but could not serve as the other substrate in the drop test.
    for (int i = 0; i < catalogus.BewerkingCount() && ander == nullptr; ++i)
      if (catalogus.GetBewerking(i)->GetOndergrond() != metBewerkingen->GetOndergrond() &&
          catalogus.GetBewerking(i)->GetOndergrond() != nullptr)
        ander = catalogus.GetBewerking(i);
    ASSERT_NE(ander, nullptr);
    anderOndergrond = new TSysteem();
    anderOndergrond->SetCode("O88");
    anderOndergrond->SetName("Ander");
    anderOndergrond->SetOndergrond(ander->GetOndergrond());
    // Marked as a user's system, since systems of the program's origin are refused for changes.
    anderOndergrond->SetOrigin(OriginGebruiker);
    auto* sb = new TSysteemBewerking();
    sb->SetBewerking(ander);
    anderOndergrond->AddSysteemBewerking(sb, true);
    catalogus.AddSysteem(anderOndergrond);
    anderOndergrond->savenew();
  }
  // Returns the messages since `ui.calls` was last cleared. Clear it before an action whose
  // messages are to be counted, or earlier ones are included.
  std::vector<std::string> Berichten() { return ui.CallsOf("ShowMessage"); }
  static void SelecteerAlles(QListWidget* lijst) {
    for (int i = 0; i < lijst->count(); ++i)
      lijst->item(i)->setSelected(true);
  }

  TScriptedRunner runner;
  // Both stay null until a test calls ZoekSystemen.
  TSysteem* metBewerkingen = nullptr;
  TSysteem* anderOndergrond = nullptr;
};

TEST_F(SystemenForm, NewSystemPinboardPastedTwiceAndAWrongSubstrateDrop) {
  ZoekSystemen();
  const int n = metBewerkingen->SysteemBewerkingCount();
  // Declared outside the handler because the system made in the dialog is compared with the
  // database after the editor has closed.
  TSysteem* nieuw = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TsystemenForm&>(dialog);
    // The extra row is the grid's heading; systems start at row 1.
    EXPECT_EQ(form.Grid()->RowCount(), catalogus.SysteemCount() + 1);

    // A new system: the refusals first, then one on the system's substrate.
    runner.Then([&](QDialog& d) {
      auto& nieuwForm = dynamic_cast<TNieuwSysteemForm&>(d);
      EXPECT_EQ(nieuwForm.windowTitle().toStdString(),
                "Vul onderstaande gegevens in voor het nieuwe systeem");
      // OK with both fields empty must leave the dialog open. The two messages it gives are
      // checked further on, once NieuwSysteem has returned.
      nieuwForm.OkButton()->click();
      EXPECT_TRUE(nieuwForm.isVisible());
      // The field cleans its text at once: the blank goes and the letter is capitalised.
      nieuwForm.edCode->setText("t 1");
      EXPECT_EQ(nieuwForm.edCode->text().toStdString(), "T1");
      nieuwForm.edOmschrijving->setText("Proefsysteem");
      // This choice supplies the prefix O, so the typed T1 ends up in the catalogue as OT1.
      nieuwForm.rbOudbouw->setChecked(true);
      // Matched on the substrate object instead of the caption. The new system needs the same
      // substrate as the source system, or the pastes below would be refused.
      for (int i = 0; i < nieuwForm.lbOndergrond->count(); ++i)
        if (ItemObject(nieuwForm.lbOndergrond->item(i)) == metBewerkingen->GetOndergrond())
          nieuwForm.lbOndergrond->setCurrentRow(i);
      nieuwForm.OkButton()->click();
    });
    form.NieuwSysteem();
    VerwerkSys();
    EXPECT_EQ(Berichten(), (std::vector<std::string>{"U moet eerst een systeemcode invullen",
                                                     "U moet eerst de omschrijving invullen"}));
    nieuw = catalogus.FindSysteemByCode("OT1");
    ASSERT_NE(nieuw, nullptr);
    EXPECT_EQ(form.HuidigSysteem(), nieuw);
    EXPECT_EQ(nieuw->GetOrigin(), OriginGebruiker);
    // The ID must be set by now, as the stored rows are read back with it at the end of the test.
    EXPECT_NE(nieuw->GetID(), -1);

    // Copy every operation of a program system to the pinboard.
    form.SelecteerSysteem(metBewerkingen, -1);
    EXPECT_EQ(form.lbBewerkingen->count(), n);
    SelecteerAlles(form.lbBewerkingen);
    form.Actie("KopieerBewerking")->trigger();
    EXPECT_EQ(form.Prikbord().Count(), n);
    // Two pictures show the pinboard's state: this one hides once the pinboard is filled, the
    // other once it is emptied.
    EXPECT_TRUE(form.imgPrikbordLeeg->isHidden());

    // Pasted once: no question.
    form.SelecteerSysteem(nieuw, -1);
    // The first argument is the widget the drag started from, and the form decides by it what is
    // being dropped: here the pinboard's contents.
    form.DropOpLijst(form.imgPrikbordVol, -1);
    EXPECT_EQ(nieuw->SysteemBewerkingCount(), n);
    EXPECT_EQ(form.lbBewerkingen->count(), n);
    // Pasted again: the doubles are asked about; only the one left ticked
    // goes in.
    runner.Then([&](QDialog& d) {
      auto& lijst = dynamic_cast<TcheckItemsForm&>(d);
      EXPECT_EQ(lijst.windowTitle().toStdString(),
                "Welke bewerkingen moet toch gekopieerd worden?");
      ASSERT_EQ(static_cast<int>(lijst.Vakjes().size()), n);
      for (QCheckBox* vak : lijst.Vakjes())
        EXPECT_TRUE(vak->isChecked());
      // The first box stays ticked, so of n doubles one is added and the count goes from n to n +
      // 1.
      for (size_t i = 1; i < lijst.Vakjes().size(); ++i)
        lijst.Vakjes()[i]->setChecked(false);
      lijst.OkButton()->click();
    });
    form.DropOpLijst(form.imgPrikbordVol, -1);
    EXPECT_EQ(nieuw->SysteemBewerkingCount(), n + 1);
    // Cancelled the third time: nothing changes.
    runner.Then([&](QDialog& d) { dynamic_cast<TcheckItemsForm&>(d).CancelButton()->click(); });
    form.DropOpLijst(form.imgPrikbordVol, -1);
    EXPECT_EQ(nieuw->SysteemBewerkingCount(), n + 1);

    // Operations of another substrate: the whole drop is cancelled.
    form.SelecteerSysteem(anderOndergrond, -1);
    // Dragging the grid itself copies the operations of the current system. They replace what the
    // pinboard held: the count becomes that of the other system instead of growing by it.
    form.DropOpPrikbord(form.Grid());
    EXPECT_EQ(form.Prikbord().Count(), anderOndergrond->SysteemBewerkingCount());
    form.SelecteerSysteem(nieuw, -1);
    // Cleared so that the check on a single message below counts this drop alone.
    ui.calls.clear();
    form.DropOpLijst(form.imgPrikbordVol, -1);
    VerwerkSys();
    EXPECT_EQ(nieuw->SysteemBewerkingCount(), n + 1);
    // One message covers the whole drop. The size is asserted first because the next checks index
    // into the list.
    ASSERT_EQ(Berichten().size(), 1u);
    EXPECT_NE(Berichten()[0].find("heeft de verkeerde ondergrond"), std::string::npos);
    EXPECT_NE(Berichten()[0].find("\nAlle kopieeracties worden geannuleerd"), std::string::npos);

    // A picture of the editor for the notes, when a folder is named.
    if (const char* map = std::getenv("ZYL_SHOTS"))
      form.grab().save(QString::fromUtf8(map) + "/systemen-34.png");

    // The bin empties the pinboard.
    form.DropInPrullenbak(form.imgPrikbordVol);
    // The bin acts on the drag's source too: the pinboard picture empties the pinboard, while the
    // operations list, used in a later test, deletes the selected rows.
    EXPECT_TRUE(form.Prikbord().IsLeeg());
    EXPECT_TRUE(form.imgPrikbordVol->isHidden());
    form.Actie("Afsluiten")->trigger();
  });
  // Created after its handler is queued, because Execute does not return until that handler has
  // closed the editor.
  TsystemenForm form;
  EXPECT_EQ(form.Execute("Systemen en de bijbehorende bewerkingen"), mrOk);

  // Stored on closing: read back from the database.
  ASSERT_NE(nieuw, nullptr);
  // A fresh object with the same ID, outside the catalogue, so its rows have to come from the
  // database and not from the editor's memory. Origin, user and substrate are set before the load.
  TSysteem terug(nieuw->GetID(), true);
  terug.SetOrigin(nieuw->GetOrigin());
  terug.SetUserId(nieuw->GetUserId());
  terug.SetOndergrond(nieuw->GetOndergrond());
  demoData->LoadSysteemBewerkingen(terug);
  ASSERT_EQ(terug.ChildCount(0), n + 1);
  // Compares pointers row by row: the order must have been kept, and each stored row must lead
  // back to the very same operation object that the editor used.
  for (int i = 0; i < n + 1; ++i)
    EXPECT_EQ(static_cast<TSysteemBewerking*>(terug.GetChild(0, i))->GetBewerking(),
              nieuw->GetSysteemBewerking(i)->GetBewerking());
}

// The two rows of "Nieuw", "Kopiëer" and "Verwijder" each stand whole under
// the caption of what they act on.
TEST_F(SystemenForm, EachRowOfButtonsStandsUnderWhatItActsOn) {
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TsystemenForm&>(dialog);
    // Pairs each button's object name with the caption of the group box that must be its direct
    // parent.
    const std::pair<const char*, const char*> knoppen[] = {
        {"actNieuweBewerking", "Bewerking"}, {"KopieerBewerking", "Bewerking"},
        {"WisBewerking", "Bewerking"},       {"NieuwSysteem", "Systeem"},
        {"KopierSysteem", "Systeem"},        {"WisSysteem", "Systeem"}};
    for (const auto& [naam, groep] : knoppen) {
      SCOPED_TRACE(naam);
      auto* knop = form.findChild<TZylBitButton*>(naam);
      ASSERT_NE(knop, nullptr);
      EXPECT_TRUE(knop->isVisible());
      auto* box = qobject_cast<QGroupBox*>(knop->parentWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->title().toStdString(), groep);
      // A widget's geometry is relative to its parent, so the button is compared with the box's
      // own rectangle. The box is then mapped to the form's coordinates to check that it is not
      // cut off either.
      EXPECT_TRUE(box->rect().contains(knop->geometry()));
      EXPECT_TRUE(form.rect().contains(QRect(box->mapTo(&form, QPoint(0, 0)), box->size())));
    }
    form.Actie("Afsluiten")->trigger();
  });
  TsystemenForm form;
  // The size at which both rows have to fit; a smaller form would make the containment checks
  // stricter.
  form.resize(1000, 700);
  form.Execute("Systemen en de bijbehorende bewerkingen");
  // Makes sure the handler really ran. Without it the test would pass with none of the button
  // checks done.
  EXPECT_TRUE(runner.Done());
}

TEST_F(SystemenForm, ProgramSystemsAreProtectedAndUserOperationsMoveAndGo) {
  ZoekSystemen();
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TsystemenForm&>(dialog);
    // The refusals below depend on the program's origin, so the test stops here if the demo
    // catalogue gives another.
    ASSERT_EQ(metBewerkingen->GetOrigin(), OriginProgramma);
    form.SelecteerSysteem(metBewerkingen, -1);
    const int n = form.lbBewerkingen->count();
    ui.calls.clear();
    form.lbBewerkingen->item(n - 1)->setSelected(true);
    form.Actie("WisBewerking")->trigger();
    form.Actie("WisSysteem")->trigger();
    // Dropping the list on itself is a move, which is refused with the same message as the two
    // deletions before it.
    form.DropOpLijst(form.lbBewerkingen, 0);
    const std::string beschermd =
        "Een standaard systeem mag niet gewijzigd of gewist worden\r\n"
        "Maak zonodig een kopie en werk daar mee verder.";
    EXPECT_EQ(Berichten(), (std::vector<std::string>{beschermd, beschermd, beschermd}));
    EXPECT_EQ(metBewerkingen->SysteemBewerkingCount(), n);

    // The program system's info is read-only.
    runner.Then([&](QDialog& d) {
      auto& edit = dynamic_cast<TeditSysteemForm&>(d);
      EXPECT_TRUE(edit.CancelButton()->isHidden());
      EXPECT_TRUE(edit.edCode->isReadOnly());
      QStringList zichtbaar;
      // Hidden menus remain among the actions, so the visible ones are filtered out before they
      // are compared.
      for (QAction* a : edit.menu->actions())
        if (a->isVisible()) zichtbaar << a->text();
      EXPECT_EQ(zichtbaar, QStringList{"Bestand"});
      edit.OkButton()->click();
    });
    form.Actie("ExtraInfo")->trigger();

    // A user copy: the proposed code is refused until it starts with N or O.
    runner.Then([&](QDialog& d) {
      auto& kopie = dynamic_cast<TkopieerSysteemForm&>(d);
      // The proposal is the source's code followed by "..?". The handler replaces it three times:
      // X5 fails on its first letter, the source's own code fails as a duplicate even with a blank
      // before it, and "okopie " is accepted and stored as OKOPIE.
      EXPECT_EQ(kopie.edCode->text().toStdString(), metBewerkingen->GetCode() + "..?");
      EXPECT_TRUE(kopie.cbBewerkingen->isChecked());
      kopie.edCode->setText("X5");
      kopie.OkButton()->click();
      EXPECT_TRUE(kopie.isVisible());
      kopie.edCode->setText(" " + ToQString(metBewerkingen->GetCode()));
      kopie.OkButton()->click();
      EXPECT_TRUE(kopie.isVisible());
      kopie.edCode->setText("okopie ");
      kopie.OkButton()->click();
    });
    ui.calls.clear();
    form.Actie("KopierSysteem")->trigger();
    // Checked for at least two, as the lines below index the first two messages.
    ASSERT_GE(Berichten().size(), 2u);
    EXPECT_EQ(Berichten()[0], "Iedere code moet met een N (nieuwbouw) of O (onderhoud) beginnen");
    EXPECT_EQ(Berichten()[1], "Er is al een systeem met code " + metBewerkingen->GetCode());
    TSysteem* kopie = catalogus.FindSysteemByCode("OKOPIE");
    ASSERT_NE(kopie, nullptr);
    EXPECT_EQ(form.HuidigSysteem(), kopie);
    EXPECT_EQ(kopie->GetOrigin(), OriginGebruiker);
    // The box for the operations was left ticked, so the copy has as many rows as its source.
    ASSERT_EQ(kopie->SysteemBewerkingCount(), n);

    // Moving the last operation to the top; onto itself nothing happens.
    TBewerking* laatste = kopie->GetSysteemBewerking(n - 1)->GetBewerking();
    // A move works on exactly one selected operation, so any earlier selection is cleared first.
    form.lbBewerkingen->clearSelection();
    form.lbBewerkingen->item(n - 1)->setSelected(true);
    form.DropOpLijst(form.lbBewerkingen, 0);
    VerwerkSys();
    EXPECT_EQ(kopie->GetSysteemBewerking(0)->GetBewerking(), laatste);
    form.DropOpLijst(form.lbBewerkingen, 0);
    VerwerkSys();
    EXPECT_EQ(kopie->GetSysteemBewerking(0)->GetBewerking(), laatste);

    // Two selected go to the bin; the one after them is selected.
    form.lbBewerkingen->clearSelection();
    form.lbBewerkingen->item(0)->setSelected(true);
    form.lbBewerkingen->item(1)->setSelected(true);
    form.DropInPrullenbak(form.lbBewerkingen);
    VerwerkSys();
    EXPECT_EQ(kopie->SysteemBewerkingCount(), n - 2);
    // With n equal to 2 the list is empty by now and there is no row left to select. Otherwise the
    // row that was third has moved up to index 0.
    if (n > 2) {
      EXPECT_TRUE(form.lbBewerkingen->item(0)->isSelected());
    }

    // New operations from the chooser of the substrate's operations: dragged
    // onto the list, then with its "Kies" (the chooser closes).
    form.Actie("actNieuweBewerking")->trigger();
    VerwerkSys();
    // The chooser is not modal: the trigger has returned while it is open, so the test works with
    // it directly and needs no queued handler.
    TKiesBewerkingForm* kiezer = form.BewerkingKiezer();
    ASSERT_NE(kiezer, nullptr);
    EXPECT_TRUE(kiezer->isVisible());
    ASSERT_GE(kiezer->lbBewerkingen->count(), 2);
    TBewerking* b0 = nullptr;
    TBewerking* b1 = dynamic_cast<TBewerking*>(ItemObject(kiezer->lbBewerkingen->item(1)));
    // The chooser must offer nothing but operations on the copy's substrate, since a drop with
    // another one would be cancelled whole.
    for (int i = 0; i < kiezer->lbBewerkingen->count(); ++i)
      EXPECT_EQ(
          dynamic_cast<TBewerking*>(ItemObject(kiezer->lbBewerkingen->item(i)))->GetOndergrond(),
          kopie->GetOndergrond());
    // Two the copy does not have yet, so no doubles are asked about: they land
    // in the chooser's order, as "Kies" adds them.
    std::vector<int> vrij;
    // Stops after two free operations. A double would open the question dialog, for which no
    // handler is queued here.
    for (int i = 0; i < kiezer->lbBewerkingen->count() && vrij.size() < 2; ++i)
      if (!kopie->ContainsBewerking(
              dynamic_cast<TBewerking*>(ItemObject(kiezer->lbBewerkingen->item(i)))))
        vrij.push_back(i);
    ASSERT_EQ(vrij.size(), 2u);
    b0 = dynamic_cast<TBewerking*>(ItemObject(kiezer->lbBewerkingen->item(vrij[0])));
    TBewerking* b0b = dynamic_cast<TBewerking*>(ItemObject(kiezer->lbBewerkingen->item(vrij[1])));
    kiezer->lbBewerkingen->clearSelection();
    kiezer->lbBewerkingen->item(vrij[0])->setSelected(true);
    kiezer->lbBewerkingen->item(vrij[1])->setSelected(true);
    // Taken before the drop: the new rows are appended, so they stand at `voorDrop` and `voorDrop
    // + 1`.
    const int voorDrop = kopie->SysteemBewerkingCount();
    form.DropOpLijst(kiezer->lbBewerkingen, -1);
    ASSERT_EQ(kopie->SysteemBewerkingCount(), voorDrop + 2);
    EXPECT_EQ(kopie->GetSysteemBewerking(voorDrop)->GetBewerking(), b0);
    EXPECT_EQ(kopie->GetSysteemBewerking(voorDrop + 1)->GetBewerking(), b0b);
    kiezer->lbBewerkingen->clearSelection();
    kiezer->lbBewerkingen->item(1)->setSelected(true);
    kiezer->btnKies->click();
    VerwerkSys();
    EXPECT_EQ(kopie->SysteemBewerkingCount(), voorDrop + 3);
    EXPECT_EQ(kopie->GetSysteemBewerking(voorDrop + 2)->GetBewerking(), b1);
    // Either outcome counts as closed: the form has let go of the chooser, or still holds it
    // hidden.
    EXPECT_TRUE(form.BewerkingKiezer() == nullptr || !form.BewerkingKiezer()->isVisible());

    // The user system is removed after Ja.
    ui.answers["Waarschuw"] = mrNo;
    // The warning is answered with No here, so the system must still be in the catalogue; the
    // second attempt is answered with OK.
    form.Actie("WisSysteem")->trigger();
    EXPECT_NE(catalogus.FindSysteemByCode("OKOPIE"), nullptr);
    ui.answers["Waarschuw"] = mrOk;
    form.Actie("WisSysteem")->trigger();
    // Looked up by code, because `kopie` must not be used any more once the system is removed.
    EXPECT_EQ(catalogus.FindSysteemByCode("OKOPIE"), nullptr);
    form.Actie("Afsluiten")->trigger();
  });
  TsystemenForm form;
  form.Execute("Systemen");
}

TEST_F(SystemenForm, TheEditDialogWarnsOfAnExistingCodeAndTakesTheLongText) {
  ZoekSystemen();
  QTemporaryDir map;
  // The picture lives in a temporary folder that is deleted when `map` goes out of scope, so the
  // dialog has to have read it before the test ends.
  const QString plaatjeBestand = map.filePath(QStringLiteral("verf.png"));
  QImage beeld(8, 8, QImage::Format_RGB32);
  beeld.fill(Qt::red);
  ASSERT_TRUE(beeld.save(plaatjeBestand));
  auto* eigen = new TSysteem();
  eigen->SetCode("N77");
  eigen->SetName("Eigen");
  eigen->SetOndergrond(metBewerkingen->GetOndergrond());
  eigen->SetOrigin(OriginGebruiker);
  catalogus.AddSysteem(eigen);
  eigen->savenew();
  runner.Then([&](QDialog& d) {
    auto& edit = dynamic_cast<TeditSysteemForm&>(d);
    EXPECT_EQ(edit.windowTitle().toStdString(), "Bewerken van systeem N77");
    // Typed in lower case on purpose: the warning must compare the cleaned code. It appears while
    // typing, before OK is pressed.
    edit.edCode->setText(ToQString(metBewerkingen->GetCode()).toLower());
    EXPECT_FALSE(edit.pnlWaarschuwing->isHidden());
    EXPECT_EQ(edit.lblWaarschuwing->text().toStdString(), "Er is al een systeem met deze code");
    edit.edCode->setText("n77 ");  // its own code
    EXPECT_TRUE(edit.pnlWaarschuwing->isHidden());
    // A code longer than its column holds is refused whole with the code
    // rule's message; the dialog stays on it.
    edit.activateWindow();
    // Simulated keys need an active window with the focus in the field, so the test waits for the
    // activation before it types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.edCode->setFocus();
    // Selects the old code so that the keys replace it. The new one is 4 + 14 + 5 = 23 characters,
    // over the limit of 20. Typing it goes through the field's key handling, which setText would
    // skip.
    QTest::keyClick(edit.edCode, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit.edCode, QStringLiteral("N78-BUITENKOZIJNEN-2026"));
    ui.calls.clear();
    edit.OkButton()->click();
    EXPECT_TRUE(edit.isVisible());
    EXPECT_EQ(Berichten(),
              std::vector<std::string>{"De code 'N78-BUITENKOZIJNEN-2026' is te lang: er passen "
                                       "hoogstens 20 tekens in"});
    // The field still holds the whole code, so the user can shorten it; nothing was cut off to
    // make it fit.
    EXPECT_EQ(edit.edCode->text().toStdString(), "N78-BUITENKOZIJNEN-2026");
    edit.edCode->setText("N78");
    // The title follows the code field while it is edited, before anything is stored.
    EXPECT_EQ(edit.windowTitle().toStdString(), "Bewerken van systeem N78");
    edit.edOmschrijving->setText("Eigen systeem");
    edit.reLangtekst->setPlainText("Twee lagen lak");
    // A picture through "Invoegen", chosen in the file dialog, goes into the long text.
    QAction* plaatje = nullptr;
    // The menu entry is found by its captions, first the menu and then the item, so changing
    // either text makes the assertion below fail.
    for (QAction* m : edit.menu->actions())
      if (m->text() == "Invoegen" && m->menu() != nullptr)
        for (QAction* a : m->menu()->actions())
          if (a->text() == "Plaatje van bestand") plaatje = a;
    ASSERT_NE(plaatje, nullptr);
    runner.Then([&](QDialog& bestand) {
      // Relies on Qt's own file dialog, whose name field has the object name "fileNameEdit"; a
      // native dialog would have no such child.
      auto& kiezer = dynamic_cast<QFileDialog&>(bestand);
      // Typed as the user would: the whole path in the name field.
      kiezer.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(plaatjeBestand);
      bestand.accept();  // the file dialog's own check runs
    });
    plaatje->trigger();
    edit.OkButton()->click();
  });
  TeditSysteemForm edit;
  // Returns after the handler has pressed OK. The changes to code, name and long text are read
  // from `eigen` itself, so the dialog has written them back by then.
  EXPECT_EQ(edit.Execute(*eigen, false, CodeBestaatIn(catalogus)), mrOk);
  EXPECT_EQ(eigen->GetCode(), "N78");
  EXPECT_EQ(eigen->GetName(), "Eigen systeem");
  EXPECT_NE(eigen->GetLangtekst().find("Twee lagen lak"), std::string::npos);
  // `rfind` with position 0 looks at the start of the text alone, so it checks that the long text
  // is stored as RTF. The \pict further on is RTF's mark for an embedded picture.
  EXPECT_EQ(eigen->GetLangtekst().rfind("{\\rtf", 0), 0u);
  EXPECT_NE(eigen->GetLangtekst().find("\\pict"), std::string::npos);

  // Opens the system again to see the stored text come back, then cancels after changing the
  // description: "weg" must not reach the system.
  runner.Then([&](QDialog& d) {
    auto& edit2 = dynamic_cast<TeditSysteemForm&>(d);
    EXPECT_NE(edit2.reLangtekst->toPlainText().indexOf("Twee lagen lak"), -1);
    EXPECT_TRUE(TextAtScreenSize(edit2.reLangtekst));
    edit2.edOmschrijving->setText("weg");
    edit2.CancelButton()->click();
  });
  TeditSysteemForm weer;
  EXPECT_EQ(weer.Execute(*eigen, false, CodeBestaatIn(catalogus)), mrCancel);
  EXPECT_EQ(eigen->GetName(), "Eigen systeem");
}

// The modal chooser: the search box's focus is remembered, "Info" shows the
// system read-only, and a user's system has its own row colour.
TEST_F(SystemenForm, TheSystemChoosersSearchFocusInfoAndColours) {
  ZoekSystemen();
  Tondergrond* o = metBewerkingen->GetOndergrond();
  // Gets a fixed ID and is not saved; being in the catalogue is enough for the chooser to list it.
  auto* eigen = new TSysteem(960, true);
  eigen->SetCode("N960");
  eigen->SetOndergrond(o);
  eigen->SetOrigin(OriginGebruiker);
  catalogus.AddSysteem(eigen);
  runner.Then([&](QDialog& d) {
    auto& kies = dynamic_cast<TKiesSysteemForm&>(d);
    EXPECT_TRUE(kies.ZoekHadFocus());  // first use
    // The search control may pass the focus to an inner field, so either the control or one of its
    // children counts.
    EXPECT_TRUE(kies.Zoek()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == kies.Zoek());
    // Moving to the grid changes what is remembered. The second chooser below is a new object and
    // must still start in the grid, so the memory outlasts the form.
    kies.Grid()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(kies.ZoekHadFocus());
    // The colours: a user's row, a program row, the selected row.
    for (int r = 1; r < kies.Grid()->RowCount(); ++r) {
      auto* s = dynamic_cast<TSysteem*>(kies.Grid()->GetRowObject(r));
      // The current row is skipped because a selected row has its own colour, checked separately
      // below.
      if (s == nullptr || r == kies.Grid()->Row()) continue;
      TFormatOptions format;
      TEditorKind kind = ekPlain;
      // Calls the grid's format handler directly, as painting would, so the colour is read without
      // examining pixels.
      kies.Grid()->OnGetCellFormat(nullptr, 0, r, 0, format, kind);
      EXPECT_EQ(format.Brush.Color, s == eigen ? 0xE0E0E0u : clWhiteColor) << s->GetCode();
    }
    TFormatOptions selectie;
    TEditorKind kind = ekPlain;
    kies.Grid()->OnGetCellFormat(nullptr, 0, kies.Grid()->Row(), gdSelected, selectie, kind);
    EXPECT_EQ(selectie.Brush.Color, kies.Grid()->selColor());
    // "Info": the current system, read-only.
    for (int r = 1; r < kies.Grid()->RowCount(); ++r)
      if (kies.Grid()->GetRowObject(r) == metBewerkingen) kies.Grid()->SetRow(r);
    // Queued before the click on "Info", which blocks until the read-only dialog is closed. With
    // Cancel hidden, the handler leaves through OK.
    runner.Then([&](QDialog& info) {
      auto& edit = dynamic_cast<TeditSysteemForm&>(info);
      EXPECT_EQ(edit.edCode->text().toStdString(), metBewerkingen->GetCode());
      EXPECT_TRUE(edit.edCode->isReadOnly());
      EXPECT_TRUE(edit.CancelButton()->isHidden());
      edit.OkButton()->click();
    });
    kies.btnInfo->click();
    kies.btnAfbreken->click();
  });
  TKiesSysteemForm kies;
  kies.Execute(o, false);
  runner.Then([&](QDialog& d) {
    auto& kies2 = dynamic_cast<TKiesSysteemForm&>(d);
    EXPECT_FALSE(kies2.ZoekHadFocus());
    EXPECT_TRUE(kies2.Grid()->hasFocus() ||
                kies2.Grid()->isAncestorOf(QApplication::focusWidget()));
    kies2.btnAfbreken->click();
  });
  TKiesSysteemForm weer;
  weer.Execute(o, false);
}
