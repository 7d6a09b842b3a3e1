// Maps real windows on an X server (the smoke test starts Xvfb for it): a
// base form that remembers its bounds per class id, its read-only caption and
// one-time initialisation, a question run by its own event loop, a wizard
// step, the progress window, the pick form, and a list window whose sort grid
// is sorted, edited, searched and opens its drop-down list, and a row dragged
// from one grid to another by the X server's drag and drop. Exits 0 when all
// holds; with a folder as argument it also saves a picture of each form there.
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/baseForms/condwizardFormU.h"
#include "UI/baseForms/formProgressInfoU.h"
#include "UI/baseForms/pwdFormU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/baseForms/wizardU.h"
#include "UI/zylSessionUIu.h"
#include "compon/SortGrid.h"
#include "compon/XListBox.h"
#include "compon/gridHintFormU.h"
#include "compon/skplabel.h"

namespace {

// Runs as a plain program whose blocks follow one another in main, with the windows of a braced
// block gone before the next block starts. Check prints each result and adds failures to one
// counter, so a failed check does not stop the later ones, and main turns the counter into the
// exit code. A modal call returns only after its form closes, so the user's part is handed to
// WhenModal before the call that opens the form. The session user interface is a local of main,
// reached through gSessionUI while the blocks run.
int failures = 0;
// Folder for the pictures; empty means none are saved. It must exist already, because saving a
// pixmap does not create it.
QString shots;

// Evaluates nothing itself: a caller that tests a pointer and its contents in one condition must
// put the pointer first, as the list checks below do.
void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FOUT", what);
  if (!ok) ++failures;
}

// Renders the widget through grab(), so a separate window on top of it, such as the drop-down
// list, is not in the picture. A null widget is skipped.
void Shot(QWidget* w, const char* name) {
  if (shots.isEmpty() || !w) return;
  w->grab().save(QDir(shots).filePath(QString::fromUtf8(name) + ".png"));
}

// Runs `act` on the active modal form once the modal loop has started.
void WhenModal(std::function<void(QWidget*)> act) {
  // The timer needs an event loop, and the modal form's own loop supplies it; that is why the call
  // that opens the form can follow WhenModal directly. The 300 ms give the form time to appear.
  QTimer::singleShot(300, [act] {
    QWidget* form = QApplication::activeModalWidget();
    // No form after 300 ms counts as a failure and `act` is not run, so `act` may rely on a
    // non-null widget.
    if (!form) {
      Check(false, "er staat een modaal venster open");
      return;
    }
    act(form);
  });
}

// Counts its initialisations instead of setting a flag, so that a second run would show as 2. The
// two instances made in main share the class id 1149, and through it the second finds the bounds
// the first saved.
class TSmokeForm : public TZylBaseForm {
  ZYL_FORM(TSmokeForm, TZylBaseForm, 1149)
 public:
  explicit TSmokeForm(QWidget* owner = nullptr) : TZylBaseForm(owner) {}
  bool FillsWorkArea() override { return false; }
  void Initialise() override { ++initialised; }
  int initialised = 0;
};

// Is both the form on the screen and the step the wizard questions. GetStepState hands out a
// pointer to the member `state`, so the pointer is valid only as long as the form lives.
class TSmokeStep : public TZylBaseForm, public TWizardStepForm {
  ZYL_FORM(TSmokeStep, TZylBaseForm, -1)
 public:
  explicit TSmokeStep(QWidget* owner = nullptr) : TZylBaseForm(owner) {
    resize(500, 300);
    // The label and buttons get the form as parent, which deletes them with it; the raw pointers
    // need no clean-up.
    auto* text = new TSKPLabel(this);
    text->setGeometry(20, 20, 460, 180);
    text->SetCaption(
        "Kies het soort calculatie voor het nieuwe project. Een volledige "
        "calculatie rekent per bouwdeel en bewerking.");
    next = new TZylBitButton(this);
    back = new TZylBitButton(this);
    cancel = new TZylBitButton(this);
    cancel->setText("Afbreken");
    back->setText("Terug");
    next->setText("Volgende");
    // All three start on the same spot at x = 0; their horizontal places are left to
    // ArrangeWizardButtons, which therefore comes after this loop.
    for (TZylBitButton* b : {cancel, back, next})
      b->setGeometry(0, 250, 105, 32);
    ArrangeWizardButtons(cancel, back, next, false);
    // NextPressed is set before the modal result, so the state is complete by the time ShowModal
    // returns. Only the next button gets a handler here.
    SetOnClick(next, [this](QObject*) {
      state.NextPressed = true;
      SetModalResult(1);
    });
  }
  bool FillsWorkArea() override { return false; }
  TStepState* GetStepState() override { return &state; }
  TStepState state;
  TZylBitButton *next, *back, *cancel;
};

// A wizard of one step: Restart adds the form class, SetUp ties a run function to that same class,
// and Next finishes instead of adding another form. The class named in SetUp and in Restart must
// stay the same, or the step has no function to run it.
class TSmokeWizard : public Twizard {
 public:
  void SetUp() override {
    AddRunFunction(TSmokeStep::StaticFormClass(), [this] {
      TZylBaseForm* form = CurrentForm();
      form->setWindowTitle(QString::fromStdString("Nieuw project - " + StepCaption()));
      // ShowModal blocks until the step sets its modal result; StepResultOfForm then combines that
      // number with the form itself to tell the wizard how the step ended.
      return StepResultOfForm(form->ShowModal(), form);
    });
  }
  void Restart() override {
    Twizard::Restart();
    // Adds the step only to an empty wizard, so a repeated Restart does not put it in twice.
    if (FormCount() == 0) AddForm(TSmokeStep::StaticFormClass());
  }
  void Next() override { Finish(); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Palentor");
  if (argc > 1) shots = QString::fromLocal8Bit(argv[1]);
  TZylSessionUI ui;
  // A bare pointer to a local: it is set back to null at the end of main, before `ui` is
  // destroyed.
  gSessionUI = &ui;

  // A base form remembers its bounds per class id.
  {
    TSmokeForm form;
    form.setWindowTitle("Projectinformatie");
    form.LoadSettings();
    form.SetReadOnly(true);
    // These numbers return in the size and position checks on the second form below.
    form.setGeometry(200, 150, 640, 480);
    form.show();
    // Exposure comes from the X server, so the wait runs the event loop until it arrives or five
    // seconds have passed.
    Check(QTest::qWaitForWindowExposed(&form, 5000), "het venster verschijnt");
    QTest::qWait(200);
    form.activateWindow();
    QTest::qWait(200);
    Check(form.initialised == 1, "Initialise liep eenmaal");
    // Showing the form a second time must leave the counter at 1: initialisation belongs to the
    // first show, not to each one.
    form.hide();
    form.show();
    QTest::qWait(200);
    Check(form.initialised == 1, "Initialise liep niet opnieuw");
    // Checked after the second show, so the exact comparison also proves that the suffix is not
    // added twice.
    Check(form.windowTitle() == "Projectinformatie (alleen lezen)",
          "het opschrift meldt alleen lezen");
    Shot(&form, "baseform");
    // Saved while the form still stands on the screen with the bounds to remember, and before the
    // second form loads them.
    form.SaveBounds();
    form.close();
    TSmokeForm again;
    again.LoadSettings();
    again.LoadBounds();
    again.show();
    Check(QTest::qWaitForWindowExposed(&again, 5000), "het venster verschijnt opnieuw");
    Check(again.size() == QSize(640, 480), "de grootte komt terug");
    // The size must match exactly, but the place may be off by two pixels in all, counted as |dx|
    // + |dy|: (201, 151) gives 2 and passes, (202, 151) gives 3 and fails.
    Check((again.pos() - QPoint(200, 150)).manhattanLength() <= 2, "de plaats komt terug");
  }

  // The question, run by its own modal loop.
  WhenModal([](QWidget* form) {
    auto* warn = dynamic_cast<TwarnForm*>(form);
    // The question is asked with mrNo as its last argument and is expected to open with the focus
    // on that button.
    Check(warn && warn->focusWidget() == warn->NeeButton(), "Nee heeft de focus");
    Shot(form, "question");
    if (warn) QTest::mouseClick(warn->NeeButton(), Qt::LeftButton);
  });
  Check(AskYesNoCancelText("Project opslaan",
                           "Het project \"Woonhuis Dijkstra\" is gewijzigd.\r\nWilt u de "
                           "wijzigingen opslaan?",
                           mrNo) == mrNo,
        "de vraag antwoordt Nee");

  // The password dialog.
  WhenModal([](QWidget* form) {
    auto* pwd = dynamic_cast<TpwdForm*>(form);
    if (!pwd) return;
    QTest::keyClicks(pwd->edPwd, "geheim");
    Shot(form, "password");
    QTest::keyClick(pwd->edPwd, Qt::Key_Return);
  });
  // Compares result and text in one go: the Return key must have accepted the dialog with 1, and
  // the typed characters must come back unchanged.
  Check(AskPassword("Geef het wachtwoord van het archief") ==
            std::pair<int, std::string>{1, "geheim"},
        "het wachtwoord komt terug");

  // A wizard step.
  {
    TSmokeWizard wizard;
    wizard.Restart();
    WhenModal([](QWidget* form) {
      Shot(form, "wizard");
      if (auto* step = dynamic_cast<TSmokeStep*>(form))
        QTest::mouseClick(step->next, Qt::LeftButton);
    });
    // One click goes the whole way: it sets NextPressed and result 1, StepResultOfForm passes that
    // on, and since Next finishes the wizard, Run is expected to answer 1.
    Check(wizard.Run() == 1, "de wizard loopt ten einde");
  }

  // The progress window.
  {
    TProgressInfo progress;
    progress.StartJob("Catalogus laden", 0, 100, 60);
    progress.SetMessage("Artikelen en prijzen");
    progress.SetPosition(45);
    // This window has no modal loop of its own, so the checks follow directly and the waits here
    // keep its events running.
    Check(QTest::qWaitForWindowExposed(progress.Form(), 5000), "de voortgang verschijnt");
    QTest::qWait(100);
    Check(progress.Form()->Gauge()->value() == 45, "de voortgang staat op 45");
    Shot(progress.Form(), "progress");
  }

  // The pick form.
  {
    TNamedIDlistO klanten;
    const char* names[] = {"Bakker", "De Vries", "Jansen", "Mulder", "Visser"};
    for (int i = 0; i < 5; ++i) {
      auto* k = new TNamedIdObject(i + 1, true);
      k->SetName(names[i]);
      klanten.Add(k);
    }
    // Customer 1, Bakker, is chosen beforehand. That leaves 5 - 1 = 4 names in the left list, and
    // OK without further choice gives the one customer back.
    TIntList initial{1}, result;
    TKiesIDobjectenForm pick;
    pick.setWindowTitle("Kies klanten");
    WhenModal([](QWidget* form) {
      auto* p = dynamic_cast<TKiesIDobjectenForm*>(form);
      if (!p) return;
      Check(p->lbLeft->count() == 4, "vier klanten te kiezen");
      Shot(form, "pickform");
      QTest::mouseClick(p->btnOk, Qt::LeftButton);
    });
    // Execute has to be the left operand: it fills `result`, which the right operand counts.
    Check(pick.Execute(&klanten, &initial, &result) == 1 && result.Count() == 1,
          "de keuze komt terug");
  }

  // A list window: a sort grid of customers with every cell kind and its
  // search bar.
  {
    QWidget window;
    window.setWindowTitle("Klanten");
    window.setGeometry(120, 100, 720, 430);
    auto* grid = new TSortGrid(&window);
    grid->setGeometry(10, 10, 700, 340);
    SetGridHeaders(grid, {"Naam", "Plaats", "Actief", "Soort", "Klant sinds", "Map"});
    // The third text is not put in a cell but becomes the `active` flag, and the sixth column,
    // Map, has no data here.
    const char* rows[][5] = {
        {"Jansen", "Utrecht", "1", "Particulier", "3-4-2021"},
        {"Bakker", "Amersfoort", "0", "Bedrijf", "12-11-2019"},
        {"de Vries", "Zwolle", "1", "Particulier", "1-2-2018"},
        {"Visser", "Deventer", "1", "Woningbouw", "28-6-2022"},
        {"Smit", "Jannezand", "0", "Bedrijf", "15-9-2020"},
        {"Mulder", "Apeldoorn", "1", "Particulier", "7-1-2023"},
        {"de Boer", "Hoorn", "0", "Woningbouw", "30-10-2017"},
        {"Meijer", "Gouda", "1", "Bedrijf", "19-5-2016"},
    };
    TNamedIDlistO klanten;
    std::vector<bool> active;
    // Nine rows are the header, row 0, plus eight customers, so before sorting a customer's row
    // number equals its id.
    grid->SetRowCount(9);
    for (int r = 0; r < 8; ++r) {
      auto* k = new TNamedIdObject(r + 1, true);
      k->SetName(rows[r][0]);
      klanten.Add(k);
      for (int c : {0, 1, 3, 4})
        grid->SetCells(c, r + 1, rows[r][c]);
      // Filled in order of id, so the flag of customer id stands at index id - 1; Visser, id 4, is
      // active[3].
      active.push_back(rows[r][2][0] == '1');
      // The object ties the row to its customer, so the check box can still be found after sorting
      // has moved the row.
      grid->SetRowObject(r + 1, k);
    }
    // Together 680 pixels, within the grid's 700, so the clicks below reach their columns without
    // scrolling sideways.
    const int widths[] = {150, 130, 60, 130, 120, 90};
    for (int c = 0; c < 6; ++c)
      grid->SetColWidths(c, widths[c]);
    grid->SetOptions(grid->Options() | goEditing);
    grid->OnIsEditable = [](QObject*, int col, int, bool& canEdit) { canEdit = col != 5; };
    grid->OnGetCellFormat = [grid](QObject*, int col, int row, TGridDrawState,
                                   TFormatOptions& format, TEditorKind& kind) {
      // The header is finished here and returns, so it does not get the editor kind of its column.
      if (row == 0) {
        SetHeaderCellFormat(grid, col == 2, format);
        return;
      }
      // Indexed by column, so the order must follow the headers given above.
      const TEditorKind kinds[] = {ekEdit, ekEdit, ekCheckBox, ekComboBox, ekDate, ekEllipsis};
      kind = kinds[col];
      AlignColumnsFormat(grid, {2}, {4}, col, format);
    };
    // As text 12-11-2019 would come before 19-5-2016; as dates 2016 comes first, which is what
    // puts Meijer on top in the check below.
    grid->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
      style = col == 4 ? ssDateTime : ssNormal;
    };
    grid->OnGetChecked = [&active, grid](QObject*, int, int row, bool& checked) {
      // Looks up the flag by the id in the row object, not by the row number, which sorting
      // changes. A row without such an object counts as unchecked.
      const auto* k = dynamic_cast<const TIDObject*>(grid->GetRowObject(row));
      checked = k && active[static_cast<size_t>(k->GetID() - 1)];
    };
    grid->OnGetComboBox = [](QObject*, int, int, TXStringList& items, int&, int&, int&, bool&) {
      for (const char* s : {"Particulier", "Bedrijf", "Woningbouw", "Overheid"})
        items.Add(s);
    };
    grid->OnGetDate = [](QObject*, int, int, int&, int&, TDateTime&) {};
    grid->SetOnGetHint(
        [grid](QObject*, int, int, int col, int row, int&, int&, TGridHintform* hint) {
          // Only the name column below the header gives a hint; elsewhere false is answered and
          // the hint form is left as it is.
          if (row == 0 || col != 0) return false;
          hint->SetCaption("Klant " + grid->Cells(0, row) + " uit " + grid->Cells(1, row));
          return true;
        });
    auto* panel = new QWidget(&window);
    panel->setGeometry(10, 360, 700, 60);
    auto* bar = new TzoekForm(&window, panel, nullptr, nullptr);
    bar->move(10, 0);
    bar->StartSearch(grid, "", 0x80FF80, clBlack, true);
    window.show();
    Check(QTest::qWaitForWindowExposed(&window, 5000), "het lijstvenster verschijnt");
    window.activateWindow();
    QTest::qWait(200);

    // Clicks go to the viewport, 40 pixels into the section: inside even the narrowest column of
    // 60, and away from the edges where a press would start resizing.
    QHeaderView* header = grid->horizontalHeader();
    auto clickHeader = [header](int col) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(col) + 40, header->height() / 2));
      QTest::qWait(50);
    };
    auto clickCell = [grid](int col, int row) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(col, row).center());
      QTest::qWait(50);
    };
    clickHeader(4);
    Check(grid->Cells(0, 1) == "Meijer" && grid->Cells(0, 8) == "Mulder",
          "een klik op de kop sorteert op datum");
    // The first click on a new column sorts upwards and the second turns it round. Visser ahead of
    // de Vries also shows that capitals do not count.
    clickHeader(0);
    clickHeader(0);
    Check(grid->Cells(0, 1) == "Visser" && grid->Cells(0, 8) == "Bakker",
          "een tweede klik sorteert omgekeerd");
    // klanten[3] is the fourth customer added, Visser, who now stands in row 1.
    Check(grid->GetRowObject(1) == klanten[3], "de rijobjecten gaan mee");

    clickCell(1, 5);  // Jansen
    TInplaceEdit* editor = grid->InplaceEditor();
    Check(editor && editor->isVisible() && editor->text() == "Utrecht", "de cel wordt bewerkt");
    // The keys go to whatever has the focus, which also proves that the editor took it. They
    // replace Utrecht as a whole rather than being added to it.
    QTest::keyClicks(QApplication::focusWidget(), "Amsterdam");
    Check(grid->Cells(1, 5) == "Amsterdam", "elke toets komt in de cel");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Check(grid->Cells(1, 5) == "Utrecht", "Escape zet de tekst terug");

    QTest::keyClicks(bar->edSearch, "jan");
    QTest::mouseClick(bar->ZoekBtn, Qt::LeftButton);
    QTest::qWait(100);
    // The two cells are the name Jansen and Smit's town Jannezand, so the search ignores case and
    // looks in more than one column.
    Check(bar->ZoekBtn->text() == "Volgende (1/2)", "de zoekbalk vindt twee cellen");

    QTest::mouseMove(grid->viewport(), grid->CellRect(0, 5).center());
    QTest::qWait(100);
    Check(grid->HintWindow() && grid->HintWindow()->isVisible(), "de hint verschijnt");
    Shot(&window, "grid");

    clickCell(3, 6);
    TXListbox* list = grid->ListForm();
    Check(list && list->isVisible() && list->ItemCount() == 4, "de keuzelijst gaat open");
    QTest::qWait(100);
    // The open list is a window of its own, so the picture is taken from the screen, from the
    // window's corner at (120, 100) with a margin around it.
    if (!shots.isEmpty())
      QGuiApplication::primaryScreen()
          ->grabWindow(0, 120, 100, 740, 480)
          .save(QDir(shots).filePath("gridlist.png"));
    const std::string before = grid->Cells(3, 6);
    if (list) QTest::keyClick(list->List(), Qt::Key_Escape);
    QTest::qWait(50);
    Check(list && !list->isVisible() && grid->Cells(3, 6) == before,
          "Escape sluit de lijst zonder keuze");
    // The bar was given the window, the panel and the grid, so it is deleted while they still
    // exist.
    delete bar;
  }

  // Dragging a selected customer onto a folder in another grid: Qt's own drag
  // loop runs inside the mouse move that starts it, so timers play the hand
  // that moves on, lingers at the bottom (the folders scroll on) and drops.
  {
    QWidget window;
    window.setWindowTitle("Klanten in mappen");
    window.setGeometry(120, 100, 720, 300);
    auto* from = new TSortGrid(&window);
    from->setGeometry(10, 10, 340, 280);
    auto* to = new TSortGrid(&window);
    to->setGeometry(370, 10, 340, 280);
    SetGridHeaders(from, {"Naam", "Plaats"});
    SetGridHeaders(to, {"Map", "Klanten"});
    const char* names[] = {"Jansen", "Bakker", "de Vries", "Visser", "Smit", "Mulder"};
    from->SetRowCount(7);
    for (int r = 1; r <= 6; ++r)
      from->SetCells(0, r, names[r - 1]);
    // A header and thirty folders are far more than 280 pixels can show, so there is something to
    // scroll.
    to->SetRowCount(31);
    for (int r = 1; r <= 30; ++r)
      to->SetCells(0, r, "Map " + std::to_string(r));
    for (TSortGrid* g : {from, to}) {
      g->SetColWidths(0, 160);
      g->SetColWidths(1, 150);
    }
    from->SetMultiSelect(true);
    // -1 is no row, so it tells "nothing dropped" from a drop.
    int dropRow = -1;
    std::string dropped;
    QObject* endedOn = nullptr;
    to->OnDragOver = [&](QObject*, QObject* source, int, int y, TDragState, bool& accept) {
      accept = source == from && y >= 0;
    };
    // The drop arrives in pixels and MouseCoord turns them into a row of the target. The customer
    // is read from the source grid's current row, set by the click on row 3.
    to->OnDragDrop = [&](QObject*, QObject* source, int x, int y) {
      dropRow = to->MouseCoord(x, y).Y;
      if (source == from) dropped = from->Cells(0, from->Row());
    };
    from->OnEndDrag = [&](QObject*, QObject* target, int, int) { endedOn = target; };
    window.show();
    Check(QTest::qWaitForWindowExposed(&window, 5000), "het venster met twee lijsten verschijnt");
    window.activateWindow();
    QTest::qWait(200);
    QTest::mouseClick(from->viewport(), Qt::LeftButton, {}, from->CellRect(0, 3).center());
    QTest::qWait(50);

    // A move changes no button, hence NoButton first, but the left button is reported as held,
    // without which the move is no drag.
    auto move = [](QWidget* w, QPoint at) {
      QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    };
    const int topBefore = to->TopRow();
    // Set before the drag starts, because the move that starts it does not return until the drop.
    // The locals taken by reference outlive the timer's work.
    QTimer::singleShot(300, &window, [&] {
      for (int i = 0; i < 3; ++i) {
        // The first row past the fully visible ones, worked out anew each turn because the grid
        // scrolls. The x shifts by i, so successive moves differ.
        const QRect below = to->CellRect(0, to->TopRow() + to->VisibleRowCount());
        move(to->viewport(), QPoint(below.center().x() + i, below.top() + 3));
        QTest::qWait(100);
      }
      move(to->viewport(), to->CellRect(0, to->TopRow() + 2).center());
      QTest::qWait(200);
      if (!shots.isEmpty())
        QGuiApplication::primaryScreen()
            ->grabWindow(0, 120, 100, 740, 330)
            .save(QDir(shots).filePath("griddrag.png"));
      // Computed again after the wait, so the release falls on the third row shown even if the
      // grid has scrolled since.
      const QPoint at = to->CellRect(0, to->TopRow() + 2).center();
      QMouseEvent release(QEvent::MouseButtonRelease, at, to->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(to->viewport(), &release);
    });
    // If the drop does not come, cancelling ends the drag loop, so the checks fail instead of the
    // program waiting. With the window as context, the timer lapses when the block ends.
    QTimer::singleShot(10000, &window, [] { CancelControlDrag(); });  // never hangs
    const QPoint start = from->CellRect(0, 3).center();
    QMouseEvent press(QEvent::MouseButtonPress, start, from->viewport()->mapToGlobal(start),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(from->viewport(), &press);
    // Fifteen pixels is more than Qt's default drag distance of ten, so this one move starts the
    // drag.
    move(from->viewport(), start + QPoint(15, 0));  // returns when the drag is over
    QTest::qWait(100);
    // Each drag event over the partly shown row scrolls one row (entering
    // the grid gives two: its enter and its move).
    Check(to->TopRow() >= topBefore + 3, "de mappen schuiven door onder de sleep");
    // Row 3 of the source is de Vries. With, say, folder row 5 on top, the drop must be on row 7.
    Check(dropped == "de Vries" && dropRow == to->TopRow() + 2, "de klant valt op de map");
    Check(endedOn == to, "de bron hoort waar hij viel");
  }

  if (!shots.isEmpty())
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath("screen.png"));
  gSessionUI = nullptr;
  std::printf("%d fouten\n", failures);
  // Any number of failures gives 1: an exit status keeps eight bits, so a count of 256 would read
  // as 0.
  return failures == 0 ? 0 : 1;
}
