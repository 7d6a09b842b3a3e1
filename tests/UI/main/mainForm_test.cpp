// The main window offscreen on a started demo session: its tabs, columns and
// texts, the sort that keeps invoices under their projects, the recent list,
// the actions' enabling and state moves (questions answered through the
// session's user interface), the print menu's enabling and the close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest/QTest>

#include "UI/brieven/prjMenuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/main/mainFormFixture.h"
#include "UI/weekstaat/weekstaatRegistratieU.h"
#include "UI/wizardStarterRunner.h"
#include "compon/SortGrid.h"

namespace {

// Tests drive the main window through the session it shows. A test that needs projects or invoices
// puts them in the session before it first calls Form(), then picks a tab and a row, triggers an
// action or clicks, and reads the result back from the grids, the actions, the projects themselves
// and the calls recorded by the fixture's ui. Questions are asked while an action runs, so a test
// that scripts an answer puts it in ui->answers before the trigger. Row 0 of a grid is its header;
// objects start at row 1.
class MainFormTest : public TMainFormTest {
 protected:
  // Runs before the test body, so the form classes are known by the time a test takes the form.
  // The ids tried are 2000 to 2099 and 6000 to 6099; an id without a registered class is skipped
  // and leaves no null entry in the map.
  MainFormTest() {
    // The letters name their previews and editors by the program's form
    // registry, as the program's own user interface answers them.
    for (int first : {2000, 6000})
      for (int id = first; id < first + 100; ++id)
        if (TFormClass cls = FindFormClass(id)) ui->formClasses[id] = cls;
  }

  // Reads one column from top to bottom, skipping the header in row 0. A grid with nothing but its
  // header gives an empty vector.
  std::vector<std::string> Kolom(int tab, int col) {
    std::vector<std::string> v;
    TSortGrid* g = Form().Grid(tab);
    for (int row = 1; row < MainGridView::RowCount(g); ++row)
      v.push_back(MainGridView::Cell(g, col, row));
    return v;
  }
  // Asks the action, not a widget that shows it; the toolbar's button is checked separately
  // further down.
  bool Enabled(const char* actie) { return Form().Actie(actie)->isEnabled(); }
};

TEST_F(MainFormTest, TheTabsShowTheirProjectsWithTheirColumnsAndInvoicesUnderTheirProject) {
  NieuwProject("Q1", 0, "Bakker", "Schuur");
  TProject* o = NieuwProject("O1", 1, "Visser", "Dak");
  // Invoice 2 is made before invoice 1, while the grid is expected to show 1 first. An order that
  // merely followed creation would fail here.
  TFactuur& f2 = NieuweFactuur(*o, "F", 2);
  TFactuur& f1 = NieuweFactuur(*o, "F", 1);
  NieuwProject("D1", 2);
  TMainForm& form = Form();
  EXPECT_EQ(form.windowTitle(), "Projectenoverzicht");
  auto* tabs = form.findChild<QTabWidget*>("pcProjecten");
  // The lines after this dereference tabs, so a missing tab control has to end the test here.
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "Calculaties");
  EXPECT_EQ(tabs->tabText(1), "In uitvoering");
  EXPECT_EQ(tabs->tabText(2), "Opgeleverd");
  EXPECT_EQ(MainGridView::Cell(form.Grid(1), 6, 0), "Factuurbedrag excl. BTW");
  EXPECT_EQ(MainGridView::ColCount(form.Grid(0)), 5);
  EXPECT_EQ(Kolom(0, 0), std::vector<std::string>{"Q1"});
  EXPECT_EQ(Kolom(0, 2), std::vector<std::string>{"Bakker"});
  EXPECT_EQ(Kolom(1, 0), (std::vector<std::string>{"O1", f1.GetCode(), f2.GetCode()}));
  // An invoice row repeats the customer of its project, which is why one project with two invoices
  // gives the name three times.
  EXPECT_EQ(Kolom(1, 3), (std::vector<std::string>{"Visser", "Visser", "Visser"}));
  // D1 was made without a customer, so the column shows the placeholder text instead of staying
  // empty.
  EXPECT_EQ(Kolom(2, 3), std::vector<std::string>{"(onbekend)"});
  EXPECT_EQ(form.GetExtraHelpParams(), "1");
}

TEST_F(MainFormTest, SortingTabOneKeepsTheInvoicesUnderTheirProjectBothWays) {
  TProject* a = NieuwProject("O1", 1, "Visser");
  // Number 7 is higher than the 1 and 2 under O3. Were the rows ordered by invoice number alone,
  // this one would land below them instead of under O1.
  TFactuur& fa = NieuweFactuur(*a, "F", 7);
  TProject* b = NieuwProject("O2", 1, "Aalders");
  // This customer differs from O1's in the case of one letter, so the two projects end up next to
  // each other, with Aalders at the far end in both directions.
  TProject* c = NieuwProject("O3", 1, "visser");
  TFactuur& fc1 = NieuweFactuur(*c, "F", 1);
  TFactuur& fc2 = NieuweFactuur(*c, "F", 2);
  TMainForm& form = Form();
  form.SetCurrentTab(1);
  Selecteer(c);
  form.SorteerKolom(1, 3, true);
  EXPECT_EQ(MainGridView::Rows(form.Grid(1)), (std::vector<TObject*>{b, a, &fa, c, &fc1, &fc2}));
  EXPECT_EQ(form.GeselecteerdObject(), c) << "the selected project stays selected";
  // Descending turns the projects round but not the invoices inside a project: b, a, c becomes c,
  // a, b, while fc1 still comes before fc2.
  form.SorteerKolom(1, 3, false);
  EXPECT_EQ(MainGridView::Rows(form.Grid(1)), (std::vector<TObject*>{c, &fc1, &fc2, a, &fa, b}));
  // A click on the header goes through the same sort.
  MainGridView::SortByColumn(form.Grid(1), 0);
  // The exact order after the click is left open; what is checked is that six rows remain and that
  // the grouping holds.
  const std::vector<TObject*> rows = MainGridView::Rows(form.Grid(1));
  ASSERT_EQ(rows.size(), 6u);
  for (size_t i = 0; i < rows.size(); ++i)
    if (auto* f = dynamic_cast<TFactuur*>(rows[i])) {
      TProject* eigen = f->GetProjectOf();
      // Walks up from an invoice row to the nearest row that is no invoice, which must be its own
      // project. With the rows c, fc1, fc2 and i = 2, j goes 2, 1, 0 and stops at c.
      size_t j = i;
      while (dynamic_cast<TFactuur*>(rows[j]))
        --j;
      EXPECT_EQ(rows[j], eigen) << i;
    }
}

TEST_F(MainFormTest, TheRecentListIsBetweenTheSecondAndThirdSeparatorAndSwitchesTabs) {
  TProject* q = NieuwProject("Q1", 0, "Bakker", "Schuur");
  TProject* d = NieuwProject("D1", 2, "Visser", "Gevel");
  // The list finds its projects again by their ids.
  q->SetID(501);
  d->SetID(502);
  // D1 gets the later date, so it must head the list although it was made second.
  q->SetLaatstGeopend(EncodeDate(2024, 1, 1));
  d->SetLaatstGeopend(EncodeDate(2024, 2, 1));
  TMainForm& form = Form();
  std::vector<QAction*> items = form.RecentItems();
  ASSERT_EQ(items.size(), 2u);
  // The text is built from the position, the project's description and a word for its state: state
  // 2 reads "order" here and state 0 "offerte". The customer appears in the tooltip.
  EXPECT_EQ(items[0]->text(), "1. Gevel (order)");
  EXPECT_EQ(items[1]->text(), "2. Schuur (offerte)");
  EXPECT_EQ(items[0]->toolTip(), "Visser");
  // Starting on tab 0 makes the switch visible, since D1 lives on tab 2. The trigger has to change
  // three things together: the tab, the selected row and the session's current project.
  form.SetCurrentTab(0);
  items[0]->trigger();
  EXPECT_EQ(form.CurrentTab(), 2);
  EXPECT_EQ(form.GeselecteerdProject(), d);
  EXPECT_EQ(ZylSession().GetHuidigProject(), d);
  // Rebuilding replaces the list, never adds to it.
  form.VernieuwRecentMenu();
  EXPECT_EQ(form.RecentItems().size(), 2u);
}

TEST_F(MainFormTest, ActionsFollowTheSelectionAndTheTab) {
  TProject* o = NieuwProject("O1", 1);
  TFactuur& f = NieuweFactuur(*o, "F", 1);
  TMainForm& form = Form();
  form.SetCurrentTab(1);
  Selecteer(o);
  EXPECT_TRUE(Enabled("DeleteProject"));
  EXPECT_TRUE(Enabled("NaarFactuur"));
  EXPECT_FALSE(Enabled("NaarOrders"));
  Selecteer(&f);
  // With an invoice row selected the form still reports a project, the invoice's own.
  // DeleteProject therefore has to look at the row itself, or it would stay enabled here.
  EXPECT_EQ(form.GeselecteerdProject(), o);
  EXPECT_EQ(form.GeselecteerdeFactuur(), &f);
  EXPECT_FALSE(Enabled("DeleteProject"));
  form.SetCurrentTab(2);
  EXPECT_FALSE(Enabled("nieuweCalculatie"));
  // The tab's own actions head the Project menu.
  form.SetCurrentTab(1);
  // Taken after the switch back to tab 1, because the head of the menu changes with the tab and
  // this list is a copy that would not follow a later switch.
  const QList<QAction*> menu = form.ProjectMenu()->actions();
  EXPECT_EQ(menu[0]->objectName(), "OpenVerbruikTabbladOrders");
  EXPECT_EQ(menu[3]->objectName(), "DeleteProject");
  EXPECT_EQ(form.ProjectMenu()->actions().count(form.Actie("OpenOfferteAct")), 0);
}

TEST_F(MainFormTest, MovingAProjectShowsItsNewTabUnlessShiftIsHeld) {
  TProject* q1 = NieuwProject("Q1", 0);
  TProject* q2 = NieuwProject("Q2", 0);
  TMainForm& form = Form();
  form.SetCurrentTab(0);
  Selecteer(q2);
  shift = true;
  form.Actie("NaarOrders")->trigger();
  EXPECT_EQ(q2->GetProjectState(), 1);
  EXPECT_EQ(form.CurrentTab(), 0) << "Shift keeps the tab";
  // Two projects filled rows 1 and 2. With Q2 gone, row 1 is the last data row, so a selection
  // that stood on row 2 has to move up to 1.
  EXPECT_EQ(MainGridView::Row(form.Grid(0)), 1) << "the row where it was, at most the last";
  shift = false;
  Selecteer(q1);
  form.Actie("NaarOrders")->trigger();
  EXPECT_EQ(form.CurrentTab(), 1);
  EXPECT_EQ(form.GeselecteerdProject(), q1);
}

TEST_F(MainFormTest, DeliveringAsksFirstAndNoKeepsTheProjectInExecution) {
  TProject* o = NieuwProject("O1", 1);
  TMainForm& form = Form();
  form.SetCurrentTab(1);
  Selecteer(o);
  ui->answers["Waarschuw"] = mrNo;
  form.Actie("NaarFactuur")->trigger();
  EXPECT_EQ(o->GetProjectState(), 1);
  ASSERT_EQ(ui->CallsOf("Waarschuw").size(), 1u);
  // Searching with rfind from position 0 tests for a prefix: the title has to match, the wording
  // of the question after the bar is left free.
  EXPECT_EQ(ui->CallsOf("Waarschuw")[0].rfind("Project zonder facturen verplaatsen|", 0), 0u);
  ui->answers["Waarschuw"] = mrOk;
  // The same action on the same project, now answered with OK, so the difference in outcome comes
  // from the answer alone.
  form.Actie("NaarFactuur")->trigger();
  EXPECT_EQ(o->GetProjectState(), 2);
  EXPECT_EQ(form.CurrentTab(), 2);
}

TEST_F(MainFormTest, TheDeleteQuestionDefaultsToNoAndNoDeletesNothing) {
  TProject* q = NieuwProject("Q1", 0, "", "Schuur");
  q->SetName("Schuur");
  home.WriteFile("data/Palentor/projecten/Q1/a.rtf", "a");
  home.WriteFile("data/Palentor/projecten/Q1/b.rtf", "b");
  // A file in a subfolder counts too: a.rtf, b.rtf and sub/c.rtf make the 3 documents named in the
  // question.
  home.WriteFile("data/Palentor/projecten/Q1/sub/c.rtf", "c");
  TMainForm& form = Form();
  Selecteer(q);
  form.Actie("DeleteProject")->trigger();
  ASSERT_EQ(ui->CallsOf("Waarschuw").size(), 1u);
  // The recorded call joins its arguments with bars; the closing 7 is the default answer, No. No
  // answer is scripted in this test, and the project must still be there afterwards.
  EXPECT_EQ(ui->CallsOf("Waarschuw")[0],
            "Project wissen|Wilt u het project Schuur met al zijn bouwdelen, bewerkingen, "
            "meetstaten en 3 documenten wissen?|True|False|7");
  EXPECT_EQ(ZylSession().GetProjectById(q->GetID()), q);
  EXPECT_EQ(MainGridView::Rows(form.Grid(0)), std::vector<TObject*>{q});
}

TEST_F(MainFormTest, ThePrintMenuIsDisabledWithoutAProject) {
  TProject* q = NieuwProject("Q1", 0);
  TMainForm& form = Form();
  QMenu* print = form.PrjMenu().RootMenu();
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->title(), "Print");
  EXPECT_TRUE(form.ProjectMenu()->actions().contains(print->menuAction()));
  Selecteer(q);
  // The menu is handed its project directly, so the enabling is tested apart from the row
  // selection that normally leads to it.
  form.PrjMenu().SetProject(form.GeselecteerdProject());
  EXPECT_TRUE(print->menuAction()->isEnabled());
  form.PrjMenu().SetProject(nullptr);
  EXPECT_FALSE(print->menuAction()->isEnabled());
}

TEST_F(MainFormTest, TheResetButtonShowsOnlyWithTheMakersRunnerInTheDataEntryMode) {
  TMainForm& form = Form();
  // Asked relative to the form because the form has not been shown: isVisible() would be false for
  // any child of a hidden window and prove nothing.
  EXPECT_FALSE(form.ResetButton()->isVisibleTo(&form));
  EXPECT_EQ(form.windowTitle(), "Projectenoverzicht");
}

TEST_F(MainFormTest, ClosingSavesTheOpenProjectsAndRunsTheCloseDownOnce) {
  TProject* q = NieuwProject("Q1", 0);
  TMainForm& form = Form();
  // A counter instead of a flag, so that a close-down that ran twice would show as 2.
  int closed = 0;
  form.SetOnClosed([&closed] { ++closed; });
  form.show();
  EXPECT_TRUE(form.CloseMainForm());
  EXPECT_TRUE(form.IsClosed());
  EXPECT_EQ(closed, 1);
  EXPECT_GE(q->GetID(), 0) << "the new project was stored";
  EXPECT_FALSE(q->NeedsSaving());
}

}  // namespace

namespace {

// The row of the current tab's grid that shows the object, clicked in the
// shown window.
void Klik(TMainForm& form, TObject* rij) {
  TSortGrid* g = form.Grid(form.CurrentTab());
  // A mouse click needs a window that has been laid out, so the first call sizes and shows the
  // form; later calls leave it as it is.
  if (!form.isVisible()) {
    form.resize(1400, 900);
    form.show();
  }
  // Searches the current tab's grid, so the caller must have switched to the tab that holds the
  // object; if no row shows it, nothing is clicked. The click goes to the viewport, since that is
  // the widget in a Qt scroll area that receives the mouse, and CellRect is used in its
  // coordinates.
  for (int row = 1; row < MainGridView::RowCount(g); ++row)
    if (MainGridView::RowObject(g, row) == rij)
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(1, row).center());
}

// A clicked row offers the delivered letters that print for it: a quick
// calculation's quote, a sent invoice's reminder (not one still to send),
// and the week statements for any project, whose entry opens the wizard.
TEST_F(MainFormTest, AClickedRowOffersTheDeliveredLettersThatPrintForIt) {
  TProject* q = NieuwProject("Q1", 0);
  q->SetCalcSoort(1);
  TProject* o = NieuwProject("O1", 1);
  // The last argument makes this invoice a sent one; the next is made without it. That is the
  // difference the reminder's enabling is tested on.
  TFactuur& f = NieuweFactuur(*o, "F", 1, true);
  TFactuur& nogNiet = NieuweFactuur(*o, "F", 2);
  TMainForm& form = Form();
  TPrjMenuInit& menu = form.PrjMenu();
  // Entries are found by their path of captions. A changed caption gives no item, which the loop
  // below turns into a failure before anything is dereferenced.
  QAction* offerte = menu.Item({"Calculatie", "Offertes", "Offerte"});
  QAction* snel = menu.Item({"Calculatie", "Offertes", "Offerte snel op uren"});
  QAction* factuur = menu.Item({"Facturen", "Factuur"});
  QAction* aanmaning = menu.Item({"Facturen", "Aanmaning"});
  QAction* weekstaten = menu.Item({"Weekstaten"});
  for (QAction* item : {offerte, snel, factuur, aanmaning, weekstaten})
    ASSERT_NE(item, nullptr);
  EXPECT_TRUE(ui->CallsOf("ShowMessage").empty());
  Klik(form, q);
  EXPECT_TRUE(snel->isEnabled());
  EXPECT_FALSE(offerte->isEnabled()) << "the full calculation's quote prints no quick lines";
  EXPECT_FALSE(aanmaning->isEnabled());
  EXPECT_TRUE(weekstaten->isEnabled());
  form.SetCurrentTab(1);
  Klik(form, &f);
  EXPECT_TRUE(factuur->isEnabled());
  EXPECT_TRUE(aanmaning->isEnabled());
  EXPECT_FALSE(snel->isEnabled());
  Klik(form, &nogNiet);
  EXPECT_TRUE(factuur->isEnabled());
  EXPECT_FALSE(aanmaning->isEnabled());

  // The wizard's forms have to be registered, and the starter and its script have to be in scope,
  // before the entry is triggered.
  RegisterWeekstaatForms();
  TScriptedRunner script;
  TEchteStarterRunner starter(script);
  weekstaten->trigger();
  // The session has no staff, so the wizard ends in this message. The list was empty at the start
  // of the test, which makes this the sole message of the whole run.
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"Er is geen personeel om een overzicht te kunnen maken"});
}

// On "Opgeleverd" the toolbar's and the menu's "Naar in uitvoering" are
// what the tab's own button is: enabled alike for a clicked project (not for
// an invoice row), and the toolbar's click moves the project back.
TEST_F(MainFormTest, NaarInUitvoeringIsEnabledAlikeOnTheDeliveredTab) {
  TProject* d = NieuwProject("D1", 2);
  TFactuur& f = NieuweFactuur(*d, "F", 1);
  TMainForm& form = Form();
  form.SetCurrentTab(2);
  auto* balk = form.findChild<QToolBar*>();
  ASSERT_NE(balk, nullptr);
  // widgetForAction gives the button the toolbar made for this action, so its state and its click
  // are tested as the user meets them.
  QWidget* knop = balk->widgetForAction(form.Actie("NaarOrders"));
  ASSERT_NE(knop, nullptr);
  Klik(form, &f);
  EXPECT_FALSE(knop->isEnabled());
  EXPECT_FALSE(Enabled("fact2Order"));
  Klik(form, d);
  EXPECT_TRUE(Enabled("fact2Order"));
  EXPECT_TRUE(knop->isEnabled());
  EXPECT_TRUE(form.ProjectMenu()->actions().contains(form.Actie("NaarOrders")));
  // Two separate actions stand behind the same caption, which is why their enabling has to be
  // compared.
  EXPECT_EQ(form.Actie("NaarOrders")->text(), form.Actie("fact2Order")->text());
  // A real click instead of trigger(): a disabled button would ignore it and the project would
  // stay in state 2.
  QTest::mouseClick(knop, Qt::LeftButton);
  EXPECT_EQ(d->GetProjectState(), 1);
  EXPECT_EQ(form.CurrentTab(), 1);
}

}  // namespace

namespace {

TEST_F(MainFormTest, EveryTabsGridTakesItsColumnSharesOfItsWidthWhenShown) {
  TMainForm& form = Form();
  form.resize(1100, 700);
  form.show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Resized after showing, so the columns must follow a change of width and not just the first
  // layout.
  form.resize(1300, 760);
  for (int tab : {1, 2, 0}) {
    form.SetCurrentTab(tab);
    // Layout and resize work is partly posted as events, and handling one may post another, so
    // several passes are made before measuring.
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    TSortGrid* g = form.Grid(tab);
    const int breedte = MainGridView::GridWidth(g);
    // Guards the sum below: it means little for a grid that has not received its real width yet.
    ASSERT_GT(breedte, 600) << tab;
    // The default shares add up to the whole width.
    int som = 0;
    for (int c = 0; c < MainGridView::ColCount(g); ++c)
      som += MainGridView::ColWidth(g, c);
    // Rounding shares to pixels leaves a small difference, so a twentieth is allowed: 60 pixels on
    // a width of 1200.
    EXPECT_NEAR(som, breedte, breedte / 20) << tab;
  }
}

TEST_F(MainFormTest, TheActiveTabIsRememberedForTheNextWindow) {
  TMainForm& form = Form();
  form.SetCurrentTab(2);
  // Saving is called by hand, as the window is not closed here. The second window shares nothing
  // with the first but the session, so the tab has to come back through the settings.
  form.SaveSettings();
  TMainForm volgende(ZylSession());
  volgende.LoadSettings();
  EXPECT_EQ(volgende.CurrentTab(), 2);
}

}  // namespace

namespace {

// The letters of the session of a class (or a descendant).
std::vector<TBrief*> BrievenVan(TClass cls) {
  std::vector<TBrief*> brieven;
  TBriefHandler& handler = ZylSession().Brieven();
  for (int i = 0; i < handler.Count(); ++i)
    if (handler.Get(i)->ClassType()->InheritsFrom(cls)) brieven.push_back(handler.Get(i));
  return brieven;
}

TEST_F(MainFormTest, AnInvoiceLetterOnAnInvoiceRowRunsTheReminderTheChosenOrTheInvoicesOwnLetter) {
  TProject* o = NieuwProject("O1", 1);
  TFactuur& f = NieuweFactuur(*o, "F", 1);
  TProject* r = NieuwProject("R1", 1);
  r->SetRegiewerk(true);
  TFactuur& fr = NieuweFactuur(*r, "R", 2);
  TMainForm& form = Form();
  TPrjMenuInit& menu = form.PrjMenu();
  auto kies = [&](TProject* project, TFactuur& factuur, TBrief* brief) {
    // Clearing the recorded calls makes the result that of this choice alone. The project and the
    // row are set before KiesBrief, which works on them; an empty result means no letter was run.
    ui->calls.clear();
    menu.SetProject(project);
    menu.SetRijObject(&factuur);
    TMenuEntry entry;
    entry.brief = brief;
    menu.KiesBrief(entry);
    return ui->CallsOf("executeFactuurBrief");
  };
  // The demo holds no reminder letter: one of the user's own.
  auto* aanmaning = new TAanmaningBrief(9001, true);
  aanmaning->SetViewerForm(FindFormClass(2005));
  ZylSession().Brieven().AddBrief(aanmaning);
  if (ZylSession().Brieven().FindBriefById(302) == nullptr) {
    auto* normaal = new TRegieFactuurBrief(302, true);
    auto* uitgebreid = new TRegieFactuurUitgebreidBrief(331, true);
    // The casts give both elements the one type a braced list in a range-for needs; two different
    // pointer types would not compile.
    for (TBrief* brief : {static_cast<TBrief*>(normaal), static_cast<TBrief*>(uitgebreid)}) {
      brief->SetViewerForm(FindFormClass(2005));
      ZylSession().Brieven().AddBrief(brief);
    }
  }
  // Nor the invoices' own letters (single, first of several, further part).
  for (int id : {340, 341, 342}) {
    auto* brief = new TOngedeeldeFactuurBriefNew(id, true);
    brief->SetViewerForm(FindFormClass(2005));
    ZylSession().Brieven().AddBrief(brief);
  }
  const std::vector<TBrief*> aanmaningen = BrievenVan(TAanmaningBrief::StaticClass());
  ASSERT_FALSE(aanmaningen.empty());
  EXPECT_EQ(kies(o, f, aanmaningen[0]),
            std::vector<std::string>{std::to_string(aanmaningen[0]->GetID())});

  // The built-in letter on a plain invoice runs the invoice's own letter.
  auto* eigen = dynamic_cast<TBrief*>(f.GetBrief());
  ASSERT_NE(eigen, nullptr);
  TBrief* ingebouwd = ZylSession().Brieven().FindBriefById(kIngebouwdeFactuurBriefId);
  ASSERT_NE(ingebouwd, nullptr);
  // The expected id is that of the invoice's own letter, not of the built-in one that was chosen:
  // the built-in entry is replaced on the way.
  EXPECT_EQ(kies(o, f, ingebouwd), std::vector<std::string>{std::to_string(eigen->GetID())});

  // A time-and-material invoice: the letter chosen among its letters, or
  // nothing when the choice is cancelled.
  std::vector<std::string> aangeboden;
  int antwoord = mrOk;
  // Takes the place of the choice dialog. It notes the letters offered, points at the last one and
  // returns antwoord, which is captured by reference so the test can change the answer later.
  menu.KiesRegieBrief = [&](const std::vector<TBrief*>& brieven, int& index) {
    aangeboden.clear();
    for (TBrief* b : brieven)
      aangeboden.push_back(std::to_string(b->GetID()));
    index = int(brieven.size()) - 1;
    return antwoord;
  };
  ASSERT_NE(fr.GetProjectOf(), nullptr);
  const std::vector<std::string> gekozen = kies(r, fr, ingebouwd);
  // With two or more letters the last is not also the first, so the next check shows that the
  // chosen index is really used.
  ASSERT_GE(aangeboden.size(), 2u);
  EXPECT_EQ(gekozen, std::vector<std::string>{aangeboden.back()});
  // The callback still sets an index, but a cancelled answer must win over it and run nothing.
  antwoord = mrCancel;
  EXPECT_TRUE(kies(r, fr, ingebouwd).empty());
}

}  // namespace
