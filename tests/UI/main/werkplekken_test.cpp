// The windows on one data folder with another workstation beside them (a
// process of its own, andereWerkplek): a project the other edits opens
// read-only with the other's computer name and is not saved after; a
// customer, staff member or project information the other stored while the
// window was open is refused with the message and shown again with both
// changes; a list the other changed is read again when its window opens,
// the project list when the main window is active again or clicked into.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "UI/formRegistryU.h"
#include "UI/main/andereWerkplekProces.h"
#include "UI/main/mainFormFixture.h"
#include "UI/main/mainStandIn.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/relaties/personeelFormU.h"
#include "UI/relaties/relatiesRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"
#include "common/childProcess.h"
#include "compon/SortGrid.h"
#include "platform/osInfo.h"
#include "platform/sharedLockFile.h"

namespace {

class Werkplekken : public TMainFormTest {
 protected:
  Werkplekken() { RegisterRelatieForms(); }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  // The messages of refused stores.
  std::vector<std::string> Geweigerd() const {
    std::vector<std::string> gevonden;
    for (const std::string& m : Meldingen())
      if (m.find("op een andere plek gewijzigd en opgeslagen") != std::string::npos)
        gevonden.push_back(m);
    return gevonden;
  }
  // What the other workstation stores in a row of zyl2.
  void Elders(const std::string& tabel, const std::string& zoekKolom, const std::string& zoek,
              const std::string& kolom, const std::string& waarde) {
    ASSERT_EQ(TAndereWerkplek::Doe({zyl2, "rij", tabel, zoekKolom, zoek, kolom, waarde}), 0);
  }
  TKlant* BewaardeKlant(const std::string& code, const std::string& naam) {
    auto klant = TKlant::CreateNew();
    klant->SetCode(code);
    klant->SetName(naam);
    klant->SetStraat("Dorpsstraat 1");
    klant->SetPostcode("1234 AB");
    klant->SetPlaats("Verfstad");
    klant->savenew();
    klant->SetNeedsSaving(false);
    return ZylSession().Klanten().Add(klant.release());
  }
  // The customer as stored now.
  std::unique_ptr<TKlant> Opgeslagen(const TKlant& klant) {
    auto terug = std::make_unique<TKlant>(klant.GetID(), true);
    ZylSession().Data()->LoadKlant(*terug);
    return terug;
  }
  // Types into the edit after what it holds, as the user does.
  static void TypAchter(QLineEdit* edit, const QString& tekst) {
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, tekst);
  }

  // The main window shown and in front, as the user has it.
  TMainForm& Vooraan() {
    TMainForm& main = Form();
    main.show();
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    return main;
  }
  // The other workstation stores a new project, Q2 "Schuur", copied from Q1.
  void SchuurElders() {
    ASSERT_EQ(TAndereWerkplek::Doe(
                  {zyl2, "kopie", "project", "code", "Q1", "code", "Q2", "Omschrijving", "Schuur"}),
              0);
  }
  // The rows of the main window's quotation list, each its cells joined.
  std::vector<std::string> Rijen() {
    std::vector<std::string> lijst;
    TSortGrid* g = Form().Grid(0);
    for (int row = 1; row < MainGridView::RowCount(g); ++row) {
      std::string rij;
      for (int col = 0; col < MainGridView::ColCount(g); ++col)
        rij += MainGridView::Cell(g, col, row) + "|";
      lijst.push_back(rij);
    }
    return lijst;
  }
  bool Toont(const std::string& tekst) {
    const std::vector<std::string> lijst = Rijen();
    return std::any_of(lijst.begin(), lijst.end(), [&](const std::string& rij) {
      return rij.find(tekst) != std::string::npos;
    });
  }

  TScriptedRunner runner;
};

}  // namespace

TEST_F(Werkplekken, AProjectTheOtherEditsOpensReadOnlyWithItsComputerNameAndIsLeftToItsSave) {
  TMainStandIn editor("TcalcForm");
  TProject* q = NieuwProject("Q1", 0);
  q->update();
  std::vector<bool> readOnly;
  auto open = [&] {
    runner.Then([&](QDialog& form) {
      readOnly.push_back(static_cast<TZylBaseForm&>(form).GetReadOnly());
      form.done(1);
    });
    Form().Actie("OpenOfferteAct")->trigger();
  };
  Form();
  Selecteer(q);
  {
    TAndereWerkplek ander({zyl2, "slot", std::to_string(q->GetID())});
    ASSERT_EQ(ander.Lees(), 'r');
    open();
    ui->answers["ShowProjectInfo"] = mrOk;
    q->SetOmschrijving("hier getypt");
    Form().Actie("actToonProjectInfo")->trigger();
    EXPECT_EQ(ui->CallsOf("ShowProjectInfo"), std::vector<std::string>{"True|False"})
        << "the information opens read-only too";
    EXPECT_TRUE(q->NeedsSaving()) << "nothing of a read-only window is saved";
    // Nor is its state changed meanwhile.
    ASSERT_TRUE(Form().Actie("NaarOrders")->isEnabled());
    Form().Actie("NaarOrders")->trigger();
    EXPECT_EQ(q->GetProjectState(), 0);
    const std::string melding =
        "Dit project wordt op een andere plek bewerkt (computer: " + platform::ComputerName() +
        "). U kunt het alleen bekijken.";
    EXPECT_EQ(Meldingen(), (std::vector<std::string>{melding, melding, melding}));
  }
  // Its window closed: the project is this workstation's to edit again.
  open();
  EXPECT_EQ(readOnly, (std::vector<bool>{true, false}));
  EXPECT_EQ(Meldingen().size(), 3u);
  EXPECT_TRUE(runner.Done());
}

// Its lock file refused as another user's file without rights: the quote
// opens read-only with why and what to do, and nothing of it is saved.
TEST_F(Werkplekken, AProjectWhoseLockFileCannotBeOpenedOpensReadOnlyWithWhatToDo) {
  TMainStandIn editor("TcalcForm");
  TProject* q = NieuwProject("Q1", 0);
  q->update();
  Form();
  Selecteer(q);
  platform::SharedLockFileRefusal weigering(".lck", EACCES);
  bool readOnly = false;
  runner.Then([&](QDialog& form) {
    readOnly = static_cast<TZylBaseForm&>(form).GetReadOnly();
    q->SetOmschrijving("hier getypt");
    form.done(1);
  });
  Form().Actie("OpenOfferteAct")->trigger();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(q->NeedsSaving()) << "nothing of a read-only window is saved";
  ASSERT_EQ(Meldingen().size(), 1u);
  EXPECT_EQ(Meldingen()[0].find("Dit project kan niet voor bewerken worden vastgezet: Palentor "
                                "kan het slotbestand " +
                                zyl2 + "/projectsloten/" + std::to_string(q->GetID()) +
                                ".lck niet openen (u hebt geen rechten om het te openen)."),
            0u)
      << Meldingen()[0];
}

TEST_F(Werkplekken, TheProjectInformationStoredElsewhereIsShownAgainWithBothChangesAndThenStored) {
  TProject* q = NieuwProject("Q1", 0);
  q->update();
  Form();
  Selecteer(q);
  ui->answers["ShowProjectInfo"] = mrOk;
  // What the user typed in the window, stored by its OK, while the other
  // workstation stored the work place.
  q->SetOmschrijving("Woning, twee lagen");
  Elders("project", "code", "Q1", "plaats", "Utrecht");
  Form().Actie("actToonProjectInfo")->trigger();
  EXPECT_EQ(ui->CallsOf("ShowProjectInfo").size(), 2u) << "shown again after the refusal";
  const std::vector<std::string> geweigerd = Geweigerd();
  ASSERT_EQ(geweigerd.size(), 1u);
  EXPECT_NE(geweigerd[0].find("project \"Q1\""), std::string::npos) << geweigerd[0];
  EXPECT_NE(geweigerd[0].find("Plaats: \"Utrecht\""), std::string::npos);
  EXPECT_FALSE(q->NeedsSaving());
  TEmptyProject terug;
  terug.SetID(q->GetID());
  terug.load();
  EXPECT_EQ(terug.GetWerkPlaats(), "Utrecht");
  EXPECT_EQ(terug.GetOmschrijving(), "Woning, twee lagen");
}

TEST_F(Werkplekken, ACustomerStoredElsewhereWhileTheWindowWasOpenComesBackWithBothChanges) {
  TKlant* jansen = BewaardeKlant("K1", "Jansen");
  Form();
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKlantenForm&>(dialog);
    form.SelectKlant(jansen);
    TypAchter(form.edNaam, QStringLiteral(" BV"));
    Elders("klant", "code", "K1", "straat", "Stationsweg 2");
    form.Sluiten->trigger();
  });
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKlantenForm&>(dialog);
    EXPECT_EQ(form.CurrentKlant(), jansen);
    EXPECT_EQ(form.edNaam->text().toStdString(), "Jansen BV");
    EXPECT_EQ(form.edStraat->text().toStdString(), "Stationsweg 2");
    form.Sluiten->trigger();
  });
  Form().Actie("ToonKlantGegevens")->trigger();
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(Meldingen().size(), 1u);
  EXPECT_NE(Meldingen()[0].find("klant \"Jansen BV\""), std::string::npos) << Meldingen()[0];
  EXPECT_NE(Meldingen()[0].find("Stationsweg 2"), std::string::npos);
  EXPECT_EQ(Opgeslagen(*jansen)->GetName(), "Jansen BV");
  EXPECT_EQ(Opgeslagen(*jansen)->GetStraat(), "Stationsweg 2");

  // Changed elsewhere while the window was closed: it opens on the stored
  // customer, and the postcode typed then takes nothing away.
  Elders("klant", "code", "K1", "naam", "Jansen Schilders BV");
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TKlantenForm&>(dialog);
    form.SelectKlant(jansen);
    EXPECT_EQ(form.edNaam->text().toStdString(), "Jansen Schilders BV");
    form.edPostcode->setFocus();
    form.edPostcode->selectAll();
    QTest::keyClicks(form.edPostcode, QStringLiteral("3511 AA"));
    form.Sluiten->trigger();
  });
  Form().Actie("ToonKlantGegevens")->trigger();
  EXPECT_EQ(Meldingen().size(), 1u) << "no refusal: the window showed the stored customer";
  EXPECT_EQ(Opgeslagen(*jansen)->GetName(), "Jansen Schilders BV");
  EXPECT_EQ(Opgeslagen(*jansen)->GetPostcode(), "3511 AA");
}

// A project another workstation added and one it renamed show in the
// project list when the main window is active again, on the same selection;
// the quote this workstation opened before the other stored it is read
// again when it opens next.
TEST_F(Werkplekken, TheProjectListShowsWhatTheOtherStoredWhenTheMainWindowIsActiveAgain) {
  TMainStandIn editor("TcalcForm");
  TProject* q = NieuwProject("Q1", 0);
  q->update();
  TMainForm& main = Vooraan();
  Selecteer(q);
  runner.Then([](QDialog& form) { form.done(1); });
  main.Actie("OpenOfferteAct")->trigger();
  ASSERT_TRUE(runner.Done());
  ASSERT_TRUE(q->IsOpened());
  // The user works in another window meanwhile.
  QWidget elders;
  elders.show();
  elders.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elders));
  Elders("project", "code", "Q1", "Omschrijving", "Woning na verbouwing");
  ASSERT_EQ(TAndereWerkplek::Doe({zyl2, "stempel", std::to_string(q->GetID())}), 0);
  SchuurElders();
  EXPECT_FALSE(Toont("Schuur"));

  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  EXPECT_TRUE(Toont("Schuur")) << ::testing::PrintToString(Rijen());
  EXPECT_TRUE(Toont("Woning na verbouwing")) << ::testing::PrintToString(Rijen());
  EXPECT_EQ(q->GetOmschrijving(), "Woning na verbouwing");
  EXPECT_FALSE(q->NeedsSaving());
  EXPECT_FALSE(q->IsOpened()) << "the stale quote is put away, to be read again";
  EXPECT_EQ(main.GeselecteerdProject(), q);
  // Nothing changed since: the list stays as it is.
  const size_t aantal = Rijen().size();
  elders.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elders));
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  EXPECT_EQ(Rijen().size(), aantal);
}

// The main window in front all the while (the only window on its screen, as
// on each of two seats): a project the other added shows once the user
// clicks into the list, on the row clicked.
TEST_F(Werkplekken, TheProjectListShowsWhatTheOtherStoredAfterAClickInTheWindowThatStayedInFront) {
  TProject* q = NieuwProject("Q1", 0);
  q->update();
  TMainForm& main = Vooraan();
  SchuurElders();
  TSortGrid* grid = main.Grid(0);
  int rij = -1;
  for (int row = 1; row < MainGridView::RowCount(grid); ++row)
    if (MainGridView::RowObject(grid, row) == q) rij = row;
  ASSERT_GT(rij, 0);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, rij).center());
  EXPECT_TRUE(main.isActiveWindow());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Toont("Schuur"); }, 5000));
  EXPECT_EQ(main.GeselecteerdProject(), q);
}

TEST_F(Werkplekken, AStaffMemberStoredElsewhereKeepsTheWindowOpenWithBothChanges) {
  auto nieuw = std::make_unique<Tpersoneel>(-1, true);
  nieuw->SetName("Bos");
  nieuw->SetInDienst(Today() - 400);
  nieuw->savenew();
  nieuw->SetNeedsSaving(false);
  Tpersoneel* bos = nieuw.release();
  ZylSession().AddPersoneel(bos);
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    form.SelectPersoneel(bos);
    TypAchter(form.edNaam, QStringLiteral(" sr."));
    Elders("personeel", "naam", "Bos", "telefoon", "030-1111111");
    form.Afsluiten->trigger();
    ASSERT_TRUE(form.isVisible()) << "the refused store keeps the window open";
    ASSERT_EQ(Meldingen().size(), 1u);
    EXPECT_NE(Meldingen()[0].find("personeelslid \"Bos sr.\""), std::string::npos);
    EXPECT_EQ(form.edNaam->text().toStdString(), "Bos sr.");
    EXPECT_EQ(form.edTelefoon->text().toStdString(), "030-1111111");
    form.Afsluiten->trigger();
  });
  form.Execute();
  TPersoneelListO gelezen;
  ZylSession().Data()->LoadPersoneel(gelezen);
  ASSERT_EQ(gelezen.Count(), 1);
  EXPECT_EQ(gelezen.Get(0)->GetName(), "Bos sr.");
  EXPECT_EQ(gelezen.Get(0)->GetTelefoon(), "030-1111111");
}
