/*
 * Runs the window in which a calculation is edited: a grid with one model element per row, a panel
 * docked beside it for the current row, and a box with the totals. Execute or Initialise settles
 * which calculation is shown, and FillGrid lays its elements out as rows. An editing action
 * commits the open cell, changes the model, refills the grid and posts a refresh that waits until
 * validations and other dialogs are over. The current row decides which panel is docked and which
 * actions are enabled. Closing runs through done, which stores the calculation and the column
 * layout once.
 */
#include "UI/calc/calcFormU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "All/invoerU.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylDialogs.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/projectFotosU.h"
#include "UI/baseForms/baseDialogFormU.h"
#include "UI/baseForms/fadeFormU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/calc/calcFotoU.h"
#include "UI/calc/calcLabelU.h"
#include "UI/calc/myHintU.h"
#include "UI/calc/toeslagFormsU.h"
#include "UI/chosePrjDeelFormU.h"
#include "UI/formRegistryU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/whatToCopyFormU.h"
#include "classes/Glas/ruitU.h"
#include "classes/bewerkingenToevoeger.h"
#include "classes/bouwdeelU.h"
#include "classes/briefU.h"
#include "classes/btwU.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/calcEditor/regelVensters.h"
#include "classes/calcU.h"
#include "classes/copyDataU.h"
#include "classes/errorVisitorU.h"
#include "classes/glasCalculatorU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"
#include "classes/toeslagU.h"
#include "classes/zylSettingsU.h"
#include "compon/SortGrid.h"
#include "compon/gridHintFormU.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// The function-local static is built at the first call, so a chooser can be registered from
// another file's static initialiser. It stays empty until SetBouwdeelKiezer fills it, which is why
// NieuweProjectdeelRegel tests it before calling.
TbaseCalcForm::TBouwdeelKiezer& BouwdeelKiezer() {
  static TbaseCalcForm::TBouwdeelKiezer kiezer;
  return kiezer;
}

// Empty until SetSysteemKiezer fills it; KiesSysteem tests it first. One chooser serves all
// calculation windows, so each call gets the window as an argument.
TbaseCalcForm::TSysteemKiezer& SysteemKiezerHook() {
  static TbaseCalcForm::TSysteemKiezer kiezer;
  return kiezer;
}

// The hourglass while it lives.
class TCalcWachtCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. Leaving that to
  // the destructor also covers a return or an exception halfway through the work.
  TCalcWachtCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCalcWachtCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TbaseCalcForm::SetBouwdeelKiezer(TBouwdeelKiezer kiezer) {
  BouwdeelKiezer() = std::move(kiezer);
}

void TbaseCalcForm::SetSysteemKiezer(TSysteemKiezer kiezer) {
  SysteemKiezerHook() = std::move(kiezer);
}

// The adder of the system chooser tells the editor what to refresh; the end
// of its run refreshes the current row and the info panel after the event.
class TCalcToevoegerEigenaar : public TToevoegerEigenaar {
 public:
  // Holds a bare reference, so the form must outlive this object; the form keeps it in
  // toevoegerEigenaar_ for that.
  explicit TCalcToevoegerEigenaar(TbaseCalcForm& form) : form_(form) {}
  void ToevoegerMelding(TToevoegerMelding melding, TconcrBewerking*) override {
    if (melding != MeldEinde) return;
    // The adder may report its end while the window is on its way out. The guarded pointer turns
    // null when the form is destroyed, and the queued call tests it before use.
    QPointer<TbaseCalcForm> form(&form_);
    QMetaObject::invokeMethod(
        &form_,
        [form] {
          if (form == nullptr) return;
          // The row is read when the call runs, not when the message came in, so it is the row
          // that is current by then.
          form->RefreshRow(form->Grid()->Row());
          form->ShowTotals();
        },
        Qt::QueuedConnection);
  }
  QWidget* ToevoegerVenster() override { return &form_; }

 private:
  TbaseCalcForm& form_;
};

// Builds the widgets, then the actions, then the buttons and toolbar that show those actions, and
// connects the grid's events last. The hint pauses are swapped for this window's own values here,
// and the destructor puts the old ones back.
TbaseCalcForm::TbaseCalcForm(QWidget* owner)
    : TZylBaseForm(owner),
      grid_(new TSortGrid(this)),
      lblHeaderKlant_(CalcLabel(QString(), this)),
      lblHeaderProject_(CalcLabel(QString(), this)),
      pnlToeslagen_(new QWidget(this)),
      lblTotExclBTW_(CalcLabel(QString(), this, Qt::AlignRight)),
      lblBTWPerc_(CalcLabel(QString(), this)),
      lblBTW_(CalcLabel(QString(), this, Qt::AlignRight)),
      lblTotInclBTW_(CalcLabel(QString(), this, Qt::AlignRight)),
      menu_(new QMenuBar(this)),
      myHint_(new TMyHint(this)),
      oudeHintPauzes_(SwapHintPauses({200, 5000})) {
  setWindowFlags(Qt::Window);
  // Named as the other windows' grids are, so that a scripted walk finds it.
  grid_->setObjectName(QStringLiteral("grCalculatie"));
  // No fixed columns: column 0 holds names that can be edited. Row 0 is still the header, so model
  // rows start at 1.
  grid_->SetFixedCols(0);
  // With goAlwaysShowEditor the current cell keeps an open editor, so typed text may not have
  // reached the model yet. That is why the editing actions begin with CommitGridEdit.
  grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                    goDrawFocusSelected | goColSizing | goEditing | goAlwaysShowEditor);
  // The rows follow the order CalcRijen gives them, in which lines belong to their project part;
  // sorting on a column would tear them apart.
  grid_->SortOptions().CanSort = false;
  grid_->SetReadOnlyColor(CalcReadOnlyKleur);
  grid_->SetHeadersVAlignment(taTopJustify);
  SetTag(grid_, 4);
  lblTotExclBTW_->setAutoFillBackground(true);
  QPalette pal = lblTotExclBTW_->palette();
  pal.setColor(QPalette::Window, ToQColor(0xD0D0D0));  // the calculation row's colour
  lblTotExclBTW_->setPalette(pal);

  // Has to come before the buttons and the toolbar below, because Actie asserts on a name that has
  // not been added yet.
  BouwMenu();

  // The top panel, the grid and the side panel.
  auto* top = new QHBoxLayout;
  top->addWidget(CalcLabel(QStringLiteral("Klant"), this));
  top->addWidget(lblHeaderKlant_);
  auto* sbKlant = new QPushButton(QStringLiteral("..."), this);
  sbKlant->setToolTip(QStringLiteral("Toon gegevens opdrachtgever"));
  sbKlant->setFixedWidth(28);
  top->addWidget(sbKlant);
  top->addSpacing(20);
  top->addWidget(CalcLabel(QStringLiteral("Project"), this));
  top->addWidget(lblHeaderProject_);
  auto* sbProject = new QPushButton(QStringLiteral("..."), this);
  sbProject->setToolTip(QStringLiteral("Toon informatie project "));
  sbProject->setFixedWidth(28);
  top->addWidget(sbProject);
  top->addStretch();

  auto* zij = new QWidget(this);
  zij->setAutoFillBackground(true);
  QPalette zijPal = zij->palette();
  zijPal.setColor(QPalette::Window, ToQColor(14215660));
  zij->setPalette(zijPal);
  // The design's width, or what its captions need.
  zij->setMinimumWidth(220);
  zij->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  auto* zijLayout = new QVBoxLayout(zij);
  auto* bewerken = new QGroupBox(QStringLiteral("Bewerken"), zij);
  auto* bewerkenLayout = new QVBoxLayout(bewerken);
  for (const char* naam : {"actNieuwHoofdprojectdeel", "NieuwProjectdeel", "NieuweProjectdeelRegel",
                           "Copy", "Verwijder", "VulStandaardHuis"}) {
    auto* knop = new QPushButton(bewerken);
    QAction* actie = Actie(naam);
    knop->setText(actie->text());
    knop->setToolTip(actie->toolTip());
    Guarded::connect(knop, &QAbstractButton::clicked, actie, &QAction::trigger);
    // The button copies the enabled state whenever the action changes, so UpdateActions needs to
    // set the action alone.
    Guarded::connect(actie, &QAction::changed, knop,
                     [knop, actie] { knop->setEnabled(actie->isEnabled()); });
    bewerkenLayout->addWidget(knop);
  }
  zijLayout->addWidget(bewerken);
  // This layout stays empty until SelectInfoPanel docks a panel in it.
  new QVBoxLayout(pnlToeslagen_);
  pnlToeslagen_->layout()->setContentsMargins(0, 0, 0, 0);
  zijLayout->addWidget(pnlToeslagen_);
  auto* totaal = new QGroupBox(QStringLiteral("Totaal"), zij);
  auto* totaalLayout = new QGridLayout(totaal);
  totaalLayout->addWidget(CalcLabel(QStringLiteral("Totaal"), totaal), 0, 0);
  totaalLayout->addWidget(lblTotExclBTW_, 0, 2);
  totaalLayout->addWidget(CalcLabel(QStringLiteral("BTW"), totaal), 1, 0);
  totaalLayout->addWidget(lblBTWPerc_, 1, 1);
  totaalLayout->addWidget(lblBTW_, 1, 2);
  totaalLayout->addWidget(CalcLabel(QStringLiteral("+"), totaal), 1, 3);
  totaalLayout->addWidget(lblTotInclBTW_, 2, 2);
  zijLayout->addWidget(totaal);
  zijLayout->addStretch();
  auto* btnSluit = new QPushButton(QStringLiteral("Sluit"), zij);
  Guarded::connect(btnSluit, &QAbstractButton::clicked, Actie("Sluiten"), &QAction::trigger);
  zijLayout->addWidget(btnSluit);

  auto* midden = new QHBoxLayout;
  midden->addWidget(grid_, 1);
  midden->addWidget(zij);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu_);
  auto* balk = new QToolBar(this);
  for (const char* naam : {"NieuwProjectdeel", "NieuweProjectdeelRegel", "SystemenBewerkingen",
                           "Meetstaat", "Copy", "Verwijder", "actCheck"})
    balk->addAction(Actie(naam));
  layout->addWidget(balk);
  layout->addLayout(top);
  layout->addLayout(midden, 1);
  Guarded::connect(sbKlant, &QAbstractButton::clicked, Actie("ToonKlantGegevens"),
                   &QAction::trigger);
  Guarded::connect(sbProject, &QAbstractButton::clicked, Actie("ToonProjectInfo"),
                   &QAction::trigger);

  // The grid's events.
  grid_->OnRowSelected = [this](QObject*) { RowSelected(); };
  // The null test comes first, so Bewerkbaar is asked about real elements only. Opmaak calls this
  // same handler to colour the selected cell, which keeps the colour and the editing rule in step.
  grid_->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    TCalcElt* element = RijElement(row);
    canEdit = element != nullptr && !GetReadOnly() && !(calc_ && calc_->IsLocked()) &&
              Bewerkbaar(element, KolomVanGrid(col));
  };
  grid_->OnCellValidate = [this](QObject*, int col, int row, const std::string& oud,
                                 std::string& nieuw,
                                 bool& geldig) { ValideerCel(col, row, oud, nieuw, geldig); };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState state,
                                  TFormatOptions& format,
                                  TEditorKind& kind) { Opmaak(col, row, state, format, kind); };
  grid_->OnDblClick = [this](QObject*) { ExecuteCurrent(); };
  // The element is remembered at the start of the drag, and both the hover test and the drop use
  // it. Clearing it in OnEndDrag means a later drag cannot move a stale element.
  grid_->OnStartDrag = [this](QObject*) { gesleept_ = HuidigElement(); };
  grid_->OnEndDrag = [this](QObject*, QObject*, int, int) { gesleept_ = nullptr; };
  grid_->OnDragOver = [this](QObject*, QObject*, int x, int y, TDragState, bool& accept) {
    accept = AccepteerDropOpRij(gesleept_, grid_->MouseCoord(x, y).Y);
  };
  grid_->OnDragDrop = [this](QObject*, QObject*, int x, int y) {
    DropOpRij(gesleept_, grid_->MouseCoord(x, y).Y);
  };
  grid_->SetDragMode(dmAutomatic);
  // CelHint reports how much higher the hint must stand, and that is taken off dy: for the
  // calculation's own row it is 15, so the hint appears 15 pixels higher. While hintsUit_ is set,
  // during the glass wizard, no hint is given.
  grid_->SetOnGetHint(
      [this](QObject*, int, int, int col, int row, int&, int& dy, TGridHintform* hint) {
        if (hintsUit_) return false;
        int hoger = 0;
        const std::string tekst = CelHint(col, row, hoger);
        if (tekst.empty()) return false;
        hint->SetCaption(tekst);
        dy -= hoger;
        return true;
      });
  grid_->Onmouseleave = [this](QObject*) {
    myHint_->Verberg();
    // Only the system chooser's click mode hands the focus back to the form.
    if (!systeemCode_.empty()) setFocus();
  };
  grid_->OnDrawCell = [this](QObject*, int col, int row, const QRect& rect, TGridDrawState) {
    TekenFotoIcoon(col, row, rect);
  };
  grid_->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { NaamToetsIn(key); };
  grid_->OnKeyUp = [this](QObject*, int& key, Qt::KeyboardModifiers shift) {
    NaamToetsUit(key, shift);
  };
  // The mouse events arrive at the viewport, not at the grid itself, so the filter sits there and
  // gets positions in the coordinates that MouseCoord is given elsewhere.
  grid_->viewport()->installEventFilter(this);
  BewaakEditor();
  resize(1000, 700);
  // Maximised however it is opened (by its name from the main window too):
  // fourteen columns and the side panel's groups need the screen.
  setWindowState(windowState() | Qt::WindowMaximized);
}

// A system chooser that is still open goes with the window, because its closing callback holds a
// pointer to this window.
TbaseCalcForm::~TbaseCalcForm() {
  SwapHintPauses(oudeHintPauzes_);
  delete systeemKiezer_;
}

// Creates the actions and files them in acties_ under their names, then fills the menus. Toolbar,
// side buttons and UpdateActions find them again by the same names through Actie.
void TbaseCalcForm::BouwMenu() {
  auto actie = [this](const char* naam, const char* tekst, const char* hint, int image,
                      std::function<void()> handler, const char* toets = nullptr) {
    QAction* a = BaseActions()->AddAction(naam, tekst, image, std::move(handler));
    a->setToolTip(QString::fromUtf8(hint));
    if (toets) a->setShortcut(QKeySequence(QString::fromUtf8(toets)));
    // Adding the action to the window itself makes its shortcut, such as Ctrl+M, work in the whole
    // window and not just where a menu or toolbar shows it.
    addAction(a);
    acties_[naam] = a;
    return a;
  };
  actie("NieuwProjectdeel", "Nieuw projectdeel", "Nieuw projectdeel", 21,
        [this] { NieuwProjectdeel(); });
  actie("NieuweProjectdeelRegel", "Nieuw bouwdeelsoort",
        "Nieuw bouwdeelsoort (allemaal kozijnen <10 cm)", 80, [this] { NieuweProjectdeelRegel(); });
  actie("ToonKlantGegevens", "Toon gegevens opdrachtgever", "Toon gegevens opdrachtgever", 3,
        [this] {
          if (gSessionUI && calc_ && calc_->GetProject())
            gSessionUI->ShowKlantGegevens(*calc_->GetProject()->GetKlant(), calc_->IsLocked(),
                                          false, this);
        });
  actie("ToonProjectInfo", "Toon informatie project ", "Toon informatie project ", 3,
        [this] { ToonProjectInfo(); });
  actie(
      "Meetstaat", "Meetstaat", "Toon meetstaat", 13, [this] { Meetstaat(); }, "Ctrl+M");
  actie(
      "Sluiten", "Sluit", "Sluiten", 59, [this] { Sluiten(); }, "Ctrl+W");
  actie(
      "SystemenBewerkingen", "Bewerkingen",
      "Toon de bewerkingen/systemen toegespast op deze projectdeelregel", 14,
      [this] { SystemenBewerkingen(); }, "Ctrl+B");
  actie("Copy", "Kopiëer", "Kopieer geslecteerd item", 12, [this] { Kopieer(); });
  actie("Verwijder", "Verwijder", "Verwijder huidig projectdeel of bouwdeelsoort", 66,
        [this] { Verwijder(); });
  actie("VulStandaardHuis", "Standaard calculatie",
        "Vul projectdelen en bouwdeelsoorten voor een standaardhuis", -1,
        [this] { VulStandaardHuis(); });
  actie("actNieuwHoofdprojectdeel", "Nieuw hoofdprojectdeel", "Nieuw hoofdprojectdeel", -1,
        [this] { NieuwHoofdprojectdeel(); });
  actie("actHerstelCols", "Herstel kolommen", "", -1, [this] { HerstelKolommen(); });
  actie("actCheck", "Controleer calculatie", "Controleer de calculatie", 140,
        [this] { Controleer(); });
  actie("actKiesSysteem", "Selecteer systeem",
        "Kies een systeem uit een lijst van sytemen en pas die toe", 68, [this] { KiesSysteem(); });

  // Kept in a member because BouwProjectMenus adds the project's documents to this menu later,
  // once the calculation is known.
  bestand_ = menu_->addMenu(QStringLiteral("Bestand"));
  bestand_->addAction(Actie("Sluiten"));
  QMenu* regel = menu_->addMenu(QStringLiteral("Regel"));
  for (const char* naam :
       {"actNieuwHoofdprojectdeel", "NieuwProjectdeel", "NieuweProjectdeelRegel", "Verwijder"})
    regel->addAction(Actie(naam));
  QMenu* extra = menu_->addMenu(QStringLiteral("Extra"));
  extra->addAction(Actie("ToonKlantGegevens"));
  beeld_ = menu_->addMenu(QStringLiteral("Beeld"));
  beeld_->addAction(Actie("actHerstelCols"));
  for (int i = 0; i < CalcKolomCount; ++i) {
    QAction* a = beeld_->addAction(ToQString(KolomMenuTekst(CalcKolomDefinities()[i].Kop)));
    a->setCheckable(true);
    // Connected to triggered and not to toggled: PasKolommenToe calls setChecked on these actions,
    // which would emit toggled and lead straight back into ZetKolomZichtbaar.
    Guarded::connect(a, &QAction::triggered, this,
                     [this, i](bool aan) { ZetKolomZichtbaar(i, aan); });
    // The position in this list equals the column's index in CalcKolomDefinities; PasKolommenToe
    // relies on that when it sets the check marks.
    kolomActies_.push_back(a);
  }
}

// A misspelt or unregistered name trips the assertion instead of giving back a null that fails
// later.
QAction* TbaseCalcForm::Actie(const std::string& naam) const {
  auto it = acties_.find(naam);
  ZYL_ASSERT(it != acties_.end(), "onbekende actie " + naam);
  return it->second;
}

// Sets what Initialise depends on before the window is shown. With a null calc the session's
// current project supplies the calculation.
int TbaseCalcForm::Execute(bool readOnly, TObject* startObject, int startColumn, TBaseCalc* calc) {
  // SelectStartObject compares ids, so an object without an id is dropped here and the window
  // opens on its first row.
  startObject_ = Is<TIDObject>(startObject) ? startObject : nullptr;
  startKolom_ = startColumn;
  gesleept_ = nullptr;
  setWindowState(windowState() | Qt::WindowMaximized);
  // Must precede AddReadOnlySuffix, which follows the read-only state in the title.
  SetReadOnly(readOnly);
  AddReadOnlySuffix();
  calc_ = calc;
  NeemCalc();
  // Hidden until Initialise shows it again and sets the columns to the width it then has.
  grid_->hide();
  // Arms done again, so a window that is opened a second time also saves when it closes.
  gesloten_ = false;
  const int result = ShowModal();
  return result;
}

// ---- Opening and closing ----

void TbaseCalcForm::NeemCalc() {
  // A calculation that was passed in is kept; the session's current project is consulted only when
  // there is none. If that gives nothing either, the assertion below stops the opening.
  if (calc_ == nullptr)
    if (auto* sessie = gSessionRoles.programSession)
      if (TProject* project = sessie->GetHuidigProject()) calc_ = project->GetCalc();
  ZYL_ASSERT(calc_ != nullptr, "UI/baseForms/baseCalcFormU: geen calculatie");
  if (TProject* project = calc_->GetProject()) {
    // The project and its photos are loaded before the headers, the rows and the photo icons read
    // from them.
    project->load();
    if (TProjectFotoHandler* fotos = project->GetFotoHandler()) fotos->load();
  }
}

// The order matters: settings and bounds first, then the grid is shown and measured, then columns,
// rows and selection. Measuring earlier would divide the columns over a width the window does not
// keep.
void TbaseCalcForm::Initialise() {
  // Opened by its name through the form registry, without Execute: the
  // session's current project, read-only when the caller set it so.
  if (calc_ == nullptr) {
    NeemCalc();
    AddReadOnlySuffix();
  }
  TCalcWachtCursor wacht;
  if (auto* sessie = gSessionRoles.records)
    fotosTonen_ = sessie->Settings().GetFlag(settingsoffset::FotosInCalculatie);
  // Leaves 18 pixels free before the text of the first column for the photo icon. The event filter
  // uses the same margin to recognise a click on that icon.
  grid_->firstColMargin = fotosTonen_ ? 18 : 0;
  LoadSettings();
  LoadBounds();
  // The columns are shares of the width the grid is shown with.
  grid_->show();
  // Makes Qt lay the window out now rather than at the next event, so the width read on the next
  // line is the real one.
  if (layout() != nullptr) layout()->activate();
  // A grid narrower than 600 is treated as 600 wide, so the columns keep usable widths and the
  // grid scrolls instead.
  ZetKolommenOp(std::max(grid_->width(), 600));
  FillGrid(true);
  ToonHeaders();
  if (grid_->RowCount() > 1) grid_->MoveCurrent(0, 1, true, true);
  // FillGrid moves the cell with the selection handler muted, so the panel and the actions are
  // brought up to date here.
  RowSelected();
  ShowTotals();
  grid_->setFocus();
  BouwProjectMenus();
  // Given for a calculation without main parts, as long as conditional warning 17 is enabled. The
  // built-in text steps in when GetCondWarningText supplies none.
  if (calc_->HoofdProjectdeelCount() == 0 && gSessionRoles.forms != nullptr &&
      gSessionRoles.forms->CondWarningEnabled(17) && gSessionUI != nullptr) {
    std::vector<std::string> regels;
    std::string caption;
    if (!gSessionRoles.forms->GetCondWarningText(17, regels, caption)) {
      caption = "Indeling van het project maken";
      regels = {"Als u twijfelt over wat u moet doen, klik dan op 'standaard calculatie'."};
    }
    gSessionUI->Waarschuw(caption, regels, false, false, mrOk);
  }
  // Posted so that it runs after this start-up; the selection of row 1 above then cannot overrule
  // the requested row.
  if (startObject_ != nullptr) Post([this] { SelectStartObject(); });
}

void TbaseCalcForm::ZetKolommenOp(int breedte) {
  // Without a remembered layout the columns start from the defaults; the
  // question about restoring them belongs to "Herstel kolommen" alone.
  if (!LeesCalcLayout(*Memento(), breedte, kolommen_)) kolommen_.ZetStandaard(breedte, 0);
  PasKolommenToe();
}

// Ignores any remembered layout, unlike ZetKolommenOp, which falls back on the defaults only when
// none can be read.
void TbaseCalcForm::StandaardKolommen(int breedte) {
  kolommen_.ZetStandaard(breedte, 0);
  PasKolommenToe();
}

// Finds the row by id and class name instead of by pointer, so another instance of the same object
// is found too. The class name must match as well: a line with id 7 is not taken for a project
// part with id 7. If no row matches, the selection stays as it was.
void TbaseCalcForm::SelectStartObject() {
  auto* start = dynamic_cast<TIDObject*>(startObject_);
  if (start == nullptr) return;
  for (int row = 1; row < grid_->RowCount(); ++row) {
    auto* element = dynamic_cast<TIDObject*>(grid_->GetRowObject(row));
    if (element && element->GetID() == start->GetID() &&
        element->ClassName() == start->ClassName()) {
      grid_->MoveCurrent(std::max(grid_->Col(), 0), row, true, true);
      // The start column counts grid columns and is capped at the last one: 12 asked for with 10
      // columns gives 9. A negative value keeps the current column.
      if (startKolom_ >= 0) grid_->SetCol(std::min(startKolom_, grid_->ColCount() - 1));
      RowSelected();
      return;
    }
  }
}

void TbaseCalcForm::SaveSettings() {
  if (Memento() == nullptr) return;
  // The user may have dragged the column borders, and the grid alone knows the result, so the
  // widths are read back before the layout is written.
  for (int kolom : kolommen_.ZichtbareKolommen())
    kolommen_.ZetBreedte(kolom, grid_->ColWidths(kolommen_.GridKolom(kolom)));
  SaveBounds();
  SchrijfCalcLayout(*Memento(), kolommen_, std::max(grid_->width(), 1), 0, 0, grid_->TopRow());
}

void TbaseCalcForm::Sluiten() {
  done(mrOk);
}

// The flag is set before any work, so a second call, for instance while the commit below shows a
// message, does not save again. The commit comes before Opslaan because the text in an open editor
// would otherwise be lost.
void TbaseCalcForm::done(int result) {
  if (!gesloten_) {
    gesloten_ = true;
    CommitGridEdit();
    myHint_->Verberg();
    grid_->HideHint();
    Opslaan();
    SaveSettings();
    SaveGridColumns(grid_);
  }
  TZylBaseForm::done(result);
}

void TbaseCalcForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
}

// Does nothing for a read-only window, so callers need not test that themselves.
void TbaseCalcForm::Opslaan() {
  if (calc_ != nullptr && !GetReadOnly()) calc_->update();
}

void TbaseCalcForm::ToonHeaders() {
  TProject* project = calc_->GetProject();
  if (project == nullptr) return;
  lblHeaderKlant_->setText(ToQString(project->GetKlant()->GetVolledigeNaam()));
  // The description is added only if there is one: code P12 with description Villa gives "P12 -
  // Villa", and without one just "P12".
  std::string tekst = project->GetCode();
  if (!project->GetOmschrijving().empty()) tekst += " - " + project->GetOmschrijving();
  lblHeaderProject_->setText(ToQString(tekst));
}

// ---- Columns ----

void TbaseCalcForm::PasKolommenToe() {
  // Translates between two numberings: the place in this list is the grid column, the value is the
  // definition index. With definitions 0, 2 and 5 visible, grid column 1 shows definition 2. Code
  // that gets a column from the grid must go through KolomVanGrid first.
  const std::vector<int> zichtbaar = kolommen_.ZichtbareKolommen();
  // The grid keeps at least one column, even if all of them are hidden.
  grid_->SetColCount(std::max<int>(1, static_cast<int>(zichtbaar.size())));
  grid_->SetRowHeights(0, 44);
  for (int col = 0; col < static_cast<int>(zichtbaar.size()); ++col) {
    grid_->SetCells(col, 0, CalcKolomDefinities()[zichtbaar[col]].Kop);
    grid_->SetColWidths(col, kolommen_.Breedte(zichtbaar[col]));
  }
  for (int i = 0; i < CalcKolomCount; ++i)
    kolomActies_[i]->setChecked(kolommen_.Zichtbaar(i));
}

void TbaseCalcForm::ZetKolomZichtbaar(int kolom, bool aan) {
  CommitGridEdit();
  // The current widths are saved before the visibility changes, because showing or hiding a column
  // shifts the grid numbers of those after it and the widths would then land on the wrong columns.
  for (int k : kolommen_.ZichtbareKolommen())
    kolommen_.ZetBreedte(k, grid_->ColWidths(kolommen_.GridKolom(k)));
  kolommen_.ZetZichtbaar(kolom, aan);
  PasKolommenToe();
  FillGrid(true);
}

void TbaseCalcForm::HerstelKolommen() {
  if (AskYesNoLines("Herstellen kolommen",
                    {"Met deze keuze herstelt u de breedtes van de kolommen.",
                     "De kolommen worden weer ingesteld zoals bij",
                     "de eerste installatie van het programma.", "Doorgaan Ja/Nee?"},
                    mrOk) != mrOk)
    return;
  // Goes straight to the defaults; ZetKolommenOp would read the remembered layout back in.
  StandaardKolommen(std::max(grid_->width(), 600));
  FillGrid(true);
}

// ---- The grid ----

TCalcElt* TbaseCalcForm::RijElement(int row) const {
  // Null for the header, for a row outside the grid and for the empty row that FillGrid keeps in
  // an empty grid. Callers have to allow for that.
  if (row < 1 || row >= grid_->RowCount()) return nullptr;
  return dynamic_cast<TCalcElt*>(grid_->GetRowObject(row));
}

TCalcElt* TbaseCalcForm::HuidigElement() const {
  return RijElement(grid_->Row());
}

// Gives -1 for null. Callers test for a row below 1, which rules out the header as well.
int TbaseCalcForm::RijVan(const TObject* element) const {
  return element ? grid_->IndexOfRowObject(element) : -1;
}

std::string TbaseCalcForm::CelTekst(TCalcElt* element, int kolom) {
  return CalcCelTekst(element, kolom);
}

bool TbaseCalcForm::Bewerkbaar(TCalcElt* element, int kolom) {
  return CalcCelBewerkbaar(element, kolom, false);
}

// Rebuilds the rows from the calculation. The rows hold bare pointers to its elements, so each
// change that adds, removes or moves elements must be followed by this call before the rows are
// used again. With keepCell the old cell position is restored by number, not by element.
void TbaseCalcForm::FillGrid(bool keepCell) {
  const int oudeRij = grid_->Row(), oudeKolom = grid_->Col();
  const std::vector<TCalcElt*> rijen = CalcRijen(*calc_);
  grid_->BeginUpdate();
  grid_->ClearRows();
  // One row for the header plus one per element, with a minimum of two: 3 elements give 4 rows,
  // and none gives 2, the second with a null object.
  grid_->SetRowCount(std::max<int>(static_cast<int>(rijen.size()) + 1, 2));
  for (int r = 1; r < grid_->RowCount(); ++r) {
    grid_->SetRowObject(r, r - 1 < static_cast<int>(rijen.size()) ? rijen[r - 1] : nullptr);
    RefreshRow(r);
  }
  grid_->EndUpdate();
  if (keepCell) {
    // The grid may have become shorter: old row 9 in a grid that now has 5 rows becomes row 4.
    const int rij = std::clamp(oudeRij, 1, grid_->RowCount() - 1);
    const int kolom = std::clamp(oudeKolom, 0, grid_->ColCount() - 1);
    // The previous value is saved and put back, not simply cleared, because InfoPanelChanged calls
    // this method with the handler already muted.
    const bool stil = rijSelectieStil_;
    rijSelectieStil_ = true;
    grid_->MoveCurrent(kolom, rij, true, false);
    rijSelectieStil_ = stil;
  }
  ShowTotals();
}

// Rewrites the cell texts from the model and leaves the row's object alone. Added or removed
// elements therefore need FillGrid.
void TbaseCalcForm::RefreshRow(int row) {
  TCalcElt* element = RijElement(row);
  if (element == nullptr) return;
  for (int col = 0; col < grid_->ColCount(); ++col)
    grid_->SetCells(col, row, CelTekst(element, KolomVanGrid(col)));
}

void TbaseCalcForm::RefreshAllRows() {
  for (int row = 1; row < grid_->RowCount(); ++row)
    RefreshRow(row);
  // The totals panel shows the same model as the rows, so it follows them.
  ShowTotals();
}

void TbaseCalcForm::ShowTotals() {
  if (calc_ == nullptr) return;
  lblTotExclBTW_->setText(ToQString(calc_->TotaalExclBtwAsString(VerkoopPrijs)));
  // The percentage is stored as a whole number scaled by MoneyScale, so it is divided back before
  // formatting.
  std::string perc = BtwPercentageToStr(static_cast<double>(calc_->GetBtwPerc()) / MoneyScale);
  // Finding the text at position 0 is a prefix test. A text such as "Btw 21%" loses its first four
  // characters and is shown as "(21%)", since the label beside it already says BTW.
  if (perc.rfind("Btw ", 0) == 0) perc = perc.substr(4);
  lblBTWPerc_->setText(ToQString("(" + perc + ")"));
  lblBTW_->setText(ToQString(MoneyToStr(calc_->GetBtwBedrag(VerkoopPrijs))));
  lblTotInclBTW_->setText(ToQString(calc_->TotaalInclBtwAsString(VerkoopPrijs)));
}

// Runs the call once control is back in the event loop. This window is the context object, so Qt
// drops the call if the window is destroyed first.
void TbaseCalcForm::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

// Merges requests: the flag stays set until the refresh has run, so three edits within one event
// lead to a single pass over the rows.
void TbaseCalcForm::PostRefresh() {
  if (refreshGepost_) return;
  refreshGepost_ = true;
  Post([this] { VoerRefreshUit(); });
}

void TbaseCalcForm::VoerRefreshUit() {
  // A modal widget other than this window means a dialog is open on top, whose event loop also
  // delivers posted calls. The refresh then tries again every 20 ms with refreshGepost_ still set,
  // so new requests join the waiting one.
  QWidget* modaal = QApplication::activeModalWidget();
  if (inValidatie_ || (modaal != nullptr && modaal != this && modaal->isVisible())) {
    // Not inside a validation or another dialog: once that has finished.
    QTimer::singleShot(20, this, [this] { VoerRefreshUit(); });
    return;
  }
  // Cleared before the rows are redrawn, so a request made during the refresh is posted anew and
  // not swallowed.
  refreshGepost_ = false;
  ++refreshCount_;
  RefreshAllRows();
  ShowTotals();
}

void TbaseCalcForm::PostTotalen() {
  Post([this] { ShowTotals(); });
}

// Layers the format: the header has its own, a row without an element gets plain black, other
// cells take the colours of their element and column, and the selection is laid over that last.
void TbaseCalcForm::Opmaak(int col, int row, unsigned state, TFormatOptions& format,
                           TEditorKind& kind) {
  if (row == 0) {
    SetHeaderCellFormat(grid_, false, format);
    format.AlignmentVert = taTopJustify;
    return;
  }
  TCalcElt* element = RijElement(row);
  if (element == nullptr) {
    format.Font.Color = clBlack;
    format.Font.Style = 0;
    return;
  }
  CelOpmaak(element, KolomVanGrid(col), format, kind);
  bool bewerkbaar = false;
  // Asks the handler the grid itself uses, so a read-only window or a locked calculation counts
  // here too.
  if (grid_->OnIsEditable) grid_->OnIsEditable(grid_, col, row, bewerkbaar);
  // A selected cell turns white if GeselecteerdWit says so, and otherwise takes the read-only
  // colour when it cannot be edited. A selected editable cell keeps the background set by
  // CelOpmaak.
  if ((state & gdSelected) != 0) {
    if (GeselecteerdWit())
      format.Brush.Color = clWhiteColor;
    else if (!bewerkbaar)
      format.Brush.Color = CalcReadOnlyKleur;
  }
}

void TbaseCalcForm::CelOpmaak(TCalcElt* element, int kolom, TFormatOptions& format,
                              TEditorKind& kind) {
  (void)kind;
  const TCalcCelOpmaak opmaak = CalcCelOpmaak(element, kolom, false);
  format.Brush.Color = opmaak.Achtergrond;
  format.Font.Color = opmaak.Tekst;
  format.Font.Style = opmaak.Vet ? fsBold : 0u;
  format.AlignmentHorz = opmaak.Uitlijning == TCalcUitlijning::Links    ? taLeftJustify
                         : opmaak.Uitlijning == TCalcUitlijning::Midden ? taCenter
                                                                        : taRightJustify;
}

TCalcCelEdit TbaseCalcForm::ValideerEdit(TCalcElt* element, int kolom, const std::string& nieuw,
                                         const std::string& oud) {
  return ValideerCalcCel(element, kolom, nieuw, oud);
}

std::string TbaseCalcForm::CelHintTekst(TCalcElt* element, int kolom) const {
  return CalcCelHint(element, kolom);
}

TFormClass TbaseCalcForm::InfoPanelKlasse(TCalcElt* element) const {
  return InfoPanelClassVoor(element);
}

TCalcElt* TbaseCalcForm::KopieerNaar(TCalcElt* element, int opties, TCalcElt* doel) {
  return KopieerElement(*calc_, element, opties, doel);
}

// Lets ValideerEdit judge the typed text and then carries out its verdict: message, cell text,
// saving and rename note. A row without an element refuses the input.
void TbaseCalcForm::ValideerCel(int col, int row, const std::string& oud, std::string& nieuw,
                                bool& geldig) {
  TCalcElt* element = RijElement(row);
  if (element == nullptr) {
    geldig = false;
    return;
  }
  const int kolom = KolomVanGrid(col);
  // Holds VoerRefreshUit back: if the validation opens a dialog, its event loop could otherwise
  // rewrite the cells while this one is still being judged.
  inValidatie_ = true;
  const TCalcCelEdit edit = ValideerEdit(element, kolom, nieuw, oud);
  inValidatie_ = false;
  if (!edit.Melding.empty()) ShowMessageBeep(edit.Melding);
  geldig = edit.Geldig;
  // The grid takes over the text the validation settled on, which need not be what was typed, and
  // also does so when the input is refused.
  nieuw = edit.CelTekst;
  if (edit.Opslaan) element->update();
  if (!edit.HernoemMelding.empty()) {
    if (fade_ == nullptr) fade_ = new TFadeForm(this);
    const QRect cel = grid_->CellRect(col, row);
    // The rename note floats beside the cell, 20 pixels to the right of its top right corner, and
    // needs screen coordinates for that.
    const QPoint plek = grid_->viewport()->mapToGlobal(cel.topRight());
    fade_->Start(plek.x() + 20, plek.y(), 400, 100, 5, ToQString(edit.HernoemMelding));
  }
  // Compares the settled text, not the typed one, so input that is turned back into the old text
  // causes no refresh.
  if (geldig && nieuw != oud) {
    PostRefresh();
    if (Is<TBaseProjectDeel>(element) || Is<TBaseProjectdeelRegel>(element)) RefreshInfoPanel();
  }
}

// ---- Current row and info panel ----

void TbaseCalcForm::RowSelected() {
  // Muted while the rows are being rebuilt. Otherwise the panel is picked first, then given its
  // element, and the actions are set last.
  if (rijSelectieStil_) return;
  SelectInfoPanel();
  UpdateInfoPanelElement();
  UpdateActions();
}

bool TbaseCalcForm::HuidigeRijIsToeslag() {
  return Is<TToeslag>(HuidigElement());
}

// Selects the row of an element and updates the panel and actions with it. An element that has no
// row, or a null, leaves the selection unchanged, so new elements need a FillGrid first.
void TbaseCalcForm::SelecteerRijObject(TObject* object) {
  const int row = RijVan(object);
  if (row < 1) return;
  grid_->MoveCurrent(std::max(grid_->Col(), 0), row, true, true);
  RowSelected();
}

void TbaseCalcForm::SelectInfoPanel() {
  // The class of the element decides the panel; a null class means that this row has none, and the
  // old panel is removed.
  TFormClass cls = InfoPanelKlasse(HuidigElement());
  if (cls == nullptr) {
    delete infoPanel_;
    infoPanel_ = nullptr;
    return;
  }
  // Moving between rows of the same kind keeps the panel; UpdateInfoPanelElement then only hands
  // it the other element.
  if (infoPanel_ != nullptr && infoPanel_->FormClass() == cls) return;
  delete infoPanel_;
  infoPanel_ = static_cast<TbasePrjCompInfoForm*>(cls->Create(pnlToeslagen_));
  // The panel reports back in two ways: a replaced surcharge must be swapped in the grid's row,
  // and another change asks for a refresh.
  infoPanel_->Init(
      GetReadOnly(), [this](TToeslag* oud, TToeslag* nieuw) { ToeslagReplaced(oud, nieuw); },
      [this] { InfoPanelChanged(); });
  pnlToeslagen_->layout()->addWidget(infoPanel_);
  infoPanel_->show();
  // A panel docked after the window was shown: the window grows until its
  // groups are whole (a size remembered at a smaller font held another).
  if (isVisible()) KeepContentWhole();
}

void TbaseCalcForm::UpdateInfoPanelElement() {
  if (infoPanel_ == nullptr) return;
  TCalcElt* element = HuidigElement();
  // A line has no panel data of its own here; the panel shows the project part it belongs to.
  if (Is<TBaseProjectdeelRegel>(element)) element = element->GetProjectdeel();
  infoPanel_->SetElement(element);
  infoPanel_->Refresh();
}

void TbaseCalcForm::RefreshInfoPanel() {
  if (infoPanel_ != nullptr) infoPanel_->Refresh();
}

void TbaseCalcForm::InfoPanelChanged() {
  // A surcharge that is just being made needs a row of its own, so the grid is refilled and not
  // merely refreshed. The handler is muted throughout, because a selection during the rebuild
  // could replace the very panel that is making this call.
  if (infoPanel_ != nullptr && infoPanel_->NieuweToeslagBezig()) {
    const bool stil = rijSelectieStil_;
    rijSelectieStil_ = true;
    FillGrid(true);
    rijSelectieStil_ = stil;
  } else {
    PostRefresh();
  }
  RefreshInfoPanel();
}

// Points the row and the panel to the new surcharge, so neither keeps the old pointer. If the old
// one has no row, the current row is used.
void TbaseCalcForm::ToeslagReplaced(TToeslag* oud, TToeslag* nieuw) {
  if (oud == nullptr) return;
  int row = RijVan(oud);
  if (row < 1) row = grid_->Row();
  grid_->SetRowObject(row, nieuw);
  if (infoPanel_ != nullptr && infoPanel_->Element() == oud) infoPanel_->SetElement(nieuw);
}

void TbaseCalcForm::UpdateActions() {
  TCalcElt* element = HuidigElement();
  const bool open = calc_ != nullptr && !calc_->IsLocked();
  // A surcharge is excluded here and below, so it can carry no new parts or copies; the delete
  // action lets it in separately.
  const bool heeftHoofd =
      element != nullptr && !Is<TToeslag>(element) && element->GetHoofdProjectdeel() != nullptr;
  const bool heeftDeel =
      element != nullptr && !Is<TToeslag>(element) && element->GetProjectdeel() != nullptr;
  const bool regel = Is<TProjectDeelRegel>(element);
  Actie("NieuwProjectdeel")->setEnabled(open && heeftHoofd);
  Actie("NieuweProjectdeelRegel")->setEnabled(open && heeftDeel);
  Actie("Meetstaat")->setEnabled(regel);
  Actie("SystemenBewerkingen")->setEnabled(regel);
  // One system chooser at a time: the action stays off until the closing callback has cleared
  // systeemKiezer_.
  Actie("actKiesSysteem")->setEnabled(!GetReadOnly() && systeemKiezer_ == nullptr && regel);
  Actie("Copy")->setEnabled(open && heeftHoofd);
  Actie("Verwijder")->setEnabled(open && (heeftHoofd || Is<TToeslag>(element)));
  Actie("VulStandaardHuis")->setEnabled(!GetReadOnly());
  Actie("actNieuwHoofdprojectdeel")->setEnabled(!GetReadOnly());
}

// ---- Actions ----

void TbaseCalcForm::NieuwHoofdprojectdeel() {
  if (GetReadOnly()) return;
  CommitGridEdit();
  // The leading colons pick the free function that changes the model; without them the name would
  // mean this method.
  THoofdProjectdeel* nieuw = ::NieuwHoofdprojectdeel(*calc_, HuidigElement());
  FillGrid(false);
  SelecteerRijObject(nieuw);
  // The button keeps no focus for Enter to make a second one.
  TypNaamVanNieuwDeel();
  Opslaan();
  PostRefresh();
}

void TbaseCalcForm::NieuwProjectdeel() {
  // The action's state doubles as the guard, so a call from elsewhere follows the rules
  // UpdateActions set for the current row.
  if (!Actie("NieuwProjectdeel")->isEnabled()) return;
  CommitGridEdit();
  TBaseProjectDeel* nieuw = ::NieuwProjectdeel(*calc_, HuidigElement());
  if (nieuw == nullptr) return;
  // The new part has no row until the grid is refilled, so this has to come before
  // SelecteerRijObject.
  FillGrid(true);
  SelecteerRijObject(nieuw);
  TypNaamVanNieuwDeel();
  PostRefresh();
  Opslaan();
}

void TbaseCalcForm::TypNaamVanNieuwDeel() {
  grid_->SetCol(0);
  grid_->setFocus();
  TInplaceEdit* editor = grid_->InplaceEditor();
  // There may be no editor to type in, for instance when the cell cannot be edited; the grid then
  // just keeps the focus.
  if (editor == nullptr || !editor->isVisible()) return;
  editor->setFocus(Qt::OtherFocusReason);
  // With the whole name selected, the first character typed replaces the default name.
  editor->selectAll();
}

void TbaseCalcForm::NieuweProjectdeelRegel() {
  if (!Actie("NieuweProjectdeelRegel")->isEnabled()) return;
  if (BouwdeelKiezer()) {
    // The chooser answers through the callback, with a cancelled flag and the ids of the chosen
    // building parts, so this method does not depend on when it closes.
    BouwdeelKiezer()(*this, [this](bool geannuleerd, const std::vector<int>& ids) {
      AddChosenBouwdelen(geannuleerd, ids);
    });
  } else {
    ShowMessageBeep("Het kiezen van bouwdeelsoorten is nog niet beschikbaar");
  }
}

namespace {

// The substrate whose building parts are glazed through the glass wizard.
constexpr int kGlasOndergrondId = 8;

// An unknown id or a building part without a substrate counts as not glass and so takes the
// ordinary route.
bool IsGlasBouwdeel(int id) {
  TBouwdeel* bouwdeel = SessionCatalogue().GetBouwdeelById(id);
  return bouwdeel != nullptr && bouwdeel->GetOndergrond() != nullptr &&
         bouwdeel->GetOndergrond()->GetID() == kGlasOndergrondId;
}

}  // namespace

// Splits the choice into ordinary parts, which become lines at once, and glass parts, which go
// through the wizard one by one. The grid is refilled after both, and the first new ordinary line
// is selected.
void TbaseCalcForm::AddChosenBouwdelen(bool geannuleerd, const std::vector<int>& ids) {
  if (geannuleerd || GetReadOnly()) return;
  CommitGridEdit();
  // Glass parts get no line of their own: the full calculation glazes them
  // through the wizard, the quick ones leave them out.
  std::vector<int> gewoon;
  std::vector<int> glas;
  for (int id : ids)
    (IsGlasBouwdeel(id) ? glas : gewoon).push_back(id);
  TCalcElt* eerste = VoegRegelsToe(*calc_, HuidigElement(), gewoon);
  bool glasRegels = false;
  // The call stands before the or-operator on purpose: the other way round, the first success
  // would keep the wizard from running for the remaining parts.
  for (auto it = glas.rbegin(); it != glas.rend(); ++it)
    glasRegels = AddGlasRegels(*it) || glasRegels;
  FillGrid(true);
  if (eerste != nullptr) {
    SelecteerRijObject(eerste);
    grid_->SetCol(0);
    grid_->setFocus();
  }
  if (eerste != nullptr || glasRegels) Opslaan();
  PostRefresh();
}

// Runs the glass wizard for one building part and tells whether lines were added. It needs a full
// calculation, a project part at the current row and a registered wizard; a quick calculation
// fails the cast and gets false.
bool TbaseCalcForm::AddGlasRegels(int bouwdeelId) {
  auto* full = dynamic_cast<TCalc*>(calc_);
  TCalcElt* huidig = HuidigElement();
  auto* deel = huidig ? dynamic_cast<Tprojectdeel*>(huidig->GetProjectdeel()) : nullptr;
  const TFormClass wizardKlasse = FindFormClassByName("TvulGlasInForm");
  if (full == nullptr || deel == nullptr || wizardKlasse == nullptr) return false;
  QApplication::processEvents();
  // A temporary line that only gives the wizard something to work on. It sits in the part while
  // the wizard runs and is taken out at the end; the lasting lines come from MaakZetRegels.
  auto* regel = static_cast<TProjectDeelRegel*>(calc_->CreateRegel());
  regel->SetBouwdeel(SessionCatalogue().GetBouwdeelById(bouwdeelId));
  deel->AddRegel(regel, -1, false);
  bool toegevoegd = false;
  // No cell hints over the wizard while it runs.
  hintsUit_ = true;
  // Switches the hints on again when the method is left, also by an exception.
  struct THintsTerug {
    bool& uit;
    ~THintsTerug() { uit = false; }
  } terug{hintsUit_};
  myHint_->Verberg();
  if (full->GetGlasCalculator()->ControleerGegevens() == mrOk) {
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(wizardKlasse, this);
    auto* wizard = dynamic_cast<TGlasWizardVenster*>(form.get());
    TconcrRuitListO ruiten;
    if (wizard != nullptr &&
        IsOkOrYes(wizard->Execute(
            Format("Glas kiezen m.b.v. de glaswizard voor projectdeel: %s", deel->GetName()),
            *regel, ruiten))) {
      TconcrBewerkingListO bewerkingen;
      TconcrBewerkingListO losse;
      regel->CopyBewerkingen(bewerkingen, true);
      regel->CopyLosseBewerkingen(losse, true);
      // The temporary line is counted both before and after, so it cancels out: 4 before and 6
      // after means two real lines were added.
      const int voor = deel->RegelCount();
      deel->MaakZetRegels(bewerkingen, losse, ruiten);
      toegevoegd = deel->RegelCount() > voor;
    }
  }
  // Reached after success, after a cancelled wizard and after a failed check alike, so the
  // temporary line does not stay behind in the part.
  deel->RemoveRegel(regel, false);
  activateWindow();
  return toegevoegd;
}

void TbaseCalcForm::VulStandaardHuis() {
  if (GetReadOnly()) return;
  CommitGridEdit();
  {
    // The block ends the hourglass as soon as the model is filled, before saving and redrawing.
    TCalcWachtCursor wacht;
    ::VulStandaardHuis(*calc_);
  }
  Opslaan();
  FillGrid(true);
  ShowTotals();
  UpdateActions();
}

// Returns -1 when cancelled, because 0 is a valid answer: copy without any of the extras. Kopieer
// therefore tests for a negative value.
int TbaseCalcForm::KiesKopieOpties(int aangeboden) {
  TwhatToCopyForm form(this);
  uint8_t gekozen = 0;
  if (!IsOkOrYes(form.Execute("Wat kopiëren?", "Wat wilt u kopiëren?",
                              static_cast<uint8_t>(aangeboden), gekozen)))
    return -1;
  return gekozen;
}

// Asks only when there is something to choose: no target gives null, a single target is returned
// at once. A cancelled question also gives null, which Kopieer takes as a stop.
TCalcElt* TbaseCalcForm::KiesKopieDoel(TCalcElt* element) {
  const std::vector<TCalcElt*> doelen = KopieDoelen(*calc_, element);
  if (doelen.empty()) return nullptr;
  if (doelen.size() == 1) return doelen.front();
  TChosePrjdeelForm form(this);
  if (!IsOkOrYes(form.Execute(element, doelen))) return nullptr;
  return form.GetGekozen();
}

void TbaseCalcForm::Kopieer() {
  if (!Actie("Copy")->isEnabled()) return;
  CommitGridEdit();
  TCalcElt* element = HuidigElement();
  if (element == nullptr) {
    PostRefresh();
    return;
  }
  // The copy data belongs to the session and not to this window, so it is reset before the copy
  // and once more after it. There may be no catalogue, hence the null tests.
  TCopyData* kopieData = gSessionRoles.catalogue ? gSessionRoles.catalogue->GetCopyData() : nullptr;
  if (kopieData) kopieData->Reset();
  const int aangeboden = KopieOpties(element);
  // Nothing offered means nothing to ask, and the copy goes on with options 0.
  const int opties = aangeboden == 0 ? 0 : KiesKopieOpties(aangeboden);
  if (opties < 0) return;
  // A main part goes into the calculation, with no choice.
  TCalcElt* doel = Is<THoofdProjectdeel>(element) ? calc_ : KiesKopieDoel(element);
  if (doel == nullptr) return;
  TCalcElt* kopie = nullptr;
  {
    TCalcWachtCursor wacht;
    kopie = KopieerNaar(element, opties, doel);
  }
  Opslaan();
  FillGrid(true);
  SelecteerRijObject(kopie);
  if (kopieData) kopieData->Reset(false);
  PostRefresh();
}

void TbaseCalcForm::Verwijder() {
  if (!Actie("Verwijder")->isEnabled()) return;
  CommitGridEdit();
  TCalcElt* element = HuidigElement();
  if (element == nullptr) return;
  const int oudeRij = grid_->Row();
  // A surcharge is removed without a question; for other elements VerwijderVraag supplies one, and
  // an empty text skips the dialog.
  if (!Is<TToeslag>(element)) {
    const std::string vraag = VerwijderVraag(element);
    if (!vraag.empty() && AskForDelete(vraag) != mrOk) return;
  }
  // The row and the panel let go of the element before it is removed, because a repaint in between
  // would otherwise reach an object that is gone.
  grid_->SetRowObject(oudeRij, nullptr);
  if (infoPanel_ != nullptr && infoPanel_->Element() == element) infoPanel_->SetElement(nullptr);
  // Worked out beforehand, since the element's type can no longer be asked for after the removal.
  const bool opslaan = Is<TBaseProjectdeelRegel>(element) || Is<TBaseProjectDeel>(element);
  VerwijderElement(*calc_, element);
  if (opslaan) Opslaan();
  FillGrid(false);
  // Stays at the same row number or moves to the new last row: after deleting row 8 of a grid that
  // ran to 8, row 7 becomes current.
  grid_->MoveCurrent(std::max(grid_->Col(), 0), std::min(oudeRij, grid_->RowCount() - 1), true,
                     true);
  RowSelected();
  PostRefresh();
}

void TbaseCalcForm::Controleer() {
  TProject* project = calc_->GetProject();
  if (project == nullptr) return;
  TCheckResultaat resultaat;
  project->CheckProject(CheckCalculatie, resultaat);
  // The all-clear needs both a finished status and zero errors; in the other cases the window is
  // refreshed, as the model may have been changed.
  if (resultaat.status == 1 && resultaat.aantalFouten == 0) {
    ShowMessageBeep("Er zijn geen fouten gevonden");
    return;
  }
  // What was mended from the error list (a measurement, an operation)
  // shows in the rows, the totals and the panel of the current row.
  RefreshAllRows();
  RefreshInfoPanel();
}

// Handles the double-click: a surcharge opens in its panel, and on a line only the measurements
// and system columns lead to a window of their own.
void TbaseCalcForm::ExecuteCurrent() {
  TCalcElt* element = HuidigElement();
  if (Is<TToeslag>(element)) {
    if (!GetReadOnly() && infoPanel_ != nullptr) infoPanel_->EditToeslag();
    return;
  }
  if (!Is<TProjectDeelRegel>(element)) return;
  // Hidden columns shift the grid numbers, so the column is translated before it is compared with
  // the ck constants.
  const int kolom = KolomVanGrid(grid_->Col());
  if (kolom == ckAfmetingen) Meetstaat();
  if (kolom == ckSysteem) SystemenBewerkingen();
}

void TbaseCalcForm::Meetstaat() {
  auto* regel = dynamic_cast<TProjectDeelRegel*>(HuidigElement());
  if (regel == nullptr) return;
  CommitGridEdit();
  // The window is found by its registered name and used through an interface, so this unit does
  // not depend on its class. An unregistered window ends in the message below.
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TOfferteRegelForm"), this);
  auto* venster = dynamic_cast<TMeetstaatVenster*>(form.get());
  if (venster == nullptr) {
    ShowMessageBeep("Het scherm voor de meetstaat is nog niet beschikbaar");
    return;
  }
  // A line gets its building part before it is measured.
  if (regel->GetBouwdeel() == nullptr) return;
  // Collects the lines visited in the measuring window, which can be others than the one it was
  // opened for. The last one becomes the current row: after three visits that is index 2.
  TIdList bezocht;
  venster->ExecuteMeetstaat(*regel, GetReadOnly(), nullptr, nullptr, bezocht);
  form.reset();
  regel->ResetAfmetingen();
  FillGrid(false);
  if (bezocht.Count() > 0) SelecteerRijObject(bezocht.Get(bezocht.Count() - 1));
  ShowTotals();
  grid_->setFocus();
  RefreshAllRows();
  RefreshInfoPanel();
}

void TbaseCalcForm::SystemenBewerkingen() {
  auto* regel = dynamic_cast<TProjectDeelRegel*>(HuidigElement());
  if (regel == nullptr) return;
  // Operations are applied to measured pieces, so the line needs both a building part and at least
  // one entry in its measurements.
  if (regel->GetBouwdeel() == nullptr || regel->ConcrBouwdeelCount() == 0) {
    ShowMessageBeep(
        "Lege meetstaat!\nEr kunnen pas bewerkingen toegepast worden als er wat in de "
        "meetstaat zit.\nKlik op ok en klik op Meetstaat");
  } else {
    CommitGridEdit();
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TBewerkingenSystemenForm"), nullptr);
    if (auto* venster = dynamic_cast<TBewerkingenVenster*>(form.get())) {
      venster->ExecuteBewerkingen(GetReadOnly(), false, *regel, nullptr, nullptr);
      // The window is destroyed before the grid is rebuilt, so it no longer stands over the rows
      // while they change.
      form.reset();
      FillGrid(true);
      RefreshInfoPanel();
    } else {
      ShowMessageBeep("Het scherm voor de bewerkingen is nog niet beschikbaar");
    }
  }
  grid_->setFocus();
  PostRefresh();
}

// Opens the chooser and prepares the adder, then returns while the chooser stays open. From then
// on a click in the system column applies the chosen system, through the event filter and
// PasGekozenSysteemToe.
void TbaseCalcForm::KiesSysteem() {
  auto* regel = dynamic_cast<TProjectDeelRegel*>(HuidigElement());
  if (GetReadOnly() || systeemKiezer_ != nullptr || regel == nullptr) return;
  if (!SysteemKiezerHook()) {
    ShowMessageBeep("Het kiezen van systemen is nog niet beschikbaar");
    return;
  }
  // The old adder was initialised with the old owner object, and the next line destroys that
  // owner, so the adder has to go first.
  toevoeger_.reset();
  toevoegerEigenaar_ = std::make_unique<TCalcToevoegerEigenaar>(*this);
  toevoeger_ = std::make_unique<TBewerkingenToevoeger>();
  toevoeger_->Init(toevoegerEigenaar_.get(), nullptr, false);
  Tondergrond* ondergrond =
      regel->GetBouwdeel() != nullptr ? regel->GetBouwdeel()->GetOndergrond() : nullptr;
  systeemKiezer_ = SysteemKiezerHook()(*this, ondergrond, [this] {
    // Cleared before UpdateActions runs, which enables choosing a system again only when this
    // pointer is null.
    systeemKiezer_ = nullptr;
    ZetGekozenSysteem("");
    myHint_->Verberg();
    grid_->setFocus();
    grid_->InvalidateGrid();
    UpdateActions();
  });
  UpdateActions();
  ShowTotals();
}

void TbaseCalcForm::PasGekozenSysteemToe(int row) {
  auto* regel = dynamic_cast<TProjectDeelRegel*>(RijElement(row));
  auto* catalogus = gSessionRoles.records;
  // The click arrives here through a queued call, so the chooser may have closed in the meantime
  // and its presence is tested again.
  if (systeemKiezer_ == nullptr || toevoeger_ == nullptr || regel == nullptr ||
      catalogus == nullptr || GetReadOnly())
    return;
  // The code is looked up at each click, so the system chosen last is the one applied; an unknown
  // code does nothing.
  TSysteem* systeem = catalogus->FindSysteemByCode(systeemCode_);
  if (systeem == nullptr) return;
  regel->update();
  Tondergrond* ondergrond =
      regel->GetBouwdeel() != nullptr ? regel->GetBouwdeel()->GetOndergrond() : nullptr;
  // Compares the substrates by pointer, so they must be the same catalogue object. A line without
  // a building part has a null substrate and is refused for a system that does have one.
  if (ondergrond != systeem->GetOndergrond()) {
    WarningDlg(
        "", Format("Bouwdeel %s heeft ondergrond %s,\r\nterwijl het systeem %s bedoeld is "
                   "voor ondergrond %s",
                   regel->GetBouwdeel() != nullptr ? regel->GetBouwdeel()->GetName() : "",
                   ondergrond != nullptr ? ondergrond->GetName() : "", systeem->GetCode(),
                   systeem->GetOndergrond() != nullptr ? systeem->GetOndergrond()->GetName() : ""));
    return;
  }
  toevoeger_->SetRegel(regel);
  toevoeger_->PasSysteemToe(systeem);
  RefreshAllRows();
  PostRefresh();
}

// ---- Drag and drop ----

bool TbaseCalcForm::AccepteerDropOpRij(TCalcElt* gesleept, int row) {
  // Serves the hover test and the drop itself, so the pointer's sign and the actual result follow
  // the same rule.
  if (GetReadOnly() || (calc_ && calc_->IsLocked())) return false;
  return AccepteerDrop(gesleept, RijElement(row));
}

void TbaseCalcForm::DropOpRij(TCalcElt* gesleept, int row) {
  if (!AccepteerDropOpRij(gesleept, row)) return;
  // False means the move did not take place, so the rows are still right and need no rebuilding.
  if (!VoerDropUit(*calc_, gesleept, RijElement(row))) return;
  FillGrid(false);
  ShowTotals();
  SelecteerRijObject(gesleept);
}

// ---- Project information, photos, hints and the name limit ----

void TbaseCalcForm::ToonProjectInfo() {
  TProject* project = calc_ ? calc_->GetProject() : nullptr;
  if (project == nullptr || gSessionUI == nullptr) return;
  CommitGridEdit();
  bool prijzenGewijzigd = false;
  // When cancelled, nothing is redrawn or saved. Otherwise the headers and the panel are renewed,
  // and the rows only if the prices changed.
  if (!IsOkOrYes(
          gSessionUI->ShowProjectInfo(*project, calc_->IsLocked(), false, this, prijzenGewijzigd)))
    return;
  ToonHeaders();
  RefreshInfoPanel();
  if (prijzenGewijzigd) RefreshAllRows();
  if (!GetReadOnly()) project->update();
  ShowTotals();
}

void TbaseCalcForm::OpenFotos(TCalcElt* element) {
  if (element == nullptr) return;
  if (!ToonFotosVan(element, nullptr))
    ShowMessageBeep("Het scherm met de foto's is nog niet beschikbaar");
  // Repaints the grid, because the icon in the first column shows whether the element has photos
  // and that may just have changed.
  grid_->InvalidateGrid();
}

void TbaseCalcForm::TekenFotoIcoon(int col, int row, const QRect& rect) {
  // The icon belongs in the first column of the model rows, so the header and the other columns
  // are skipped.
  if (!fotosTonen_ || col != 0 || row < 1) return;
  TCalcElt* element = RijElement(row);
  if (element == nullptr || calc_ == nullptr || calc_->GetProject() == nullptr) return;
  auto* fotos = dynamic_cast<TProjectFotos*>(calc_->GetProject()->GetFotoHandler());
  const bool heeft = fotos != nullptr && fotos->HasFotosVan(element);
  grid_->Canvas().Painter->drawImage(rect.left() + 2, rect.top() + 4, CalcFotoIcoon(heeft));
}

// Besides the text it tells through extraHoger how many pixels the hint must be raised; that is 15
// on the calculation's row and 0 elsewhere. A row without an element gives an empty text, which
// suppresses the hint.
std::string TbaseCalcForm::CelHint(int col, int row, int& extraHoger) const {
  extraHoger = 0;
  TCalcElt* element = RijElement(row);
  if (element == nullptr || col < 0) return "";
  if (Is<TBaseCalc>(element)) extraHoger = 15;
  return CelHintTekst(element, KolomVanGrid(col));
}

void TbaseCalcForm::ToonSysteemHint(int x, int y) {
  const TGridCoord cel = grid_->MouseCoord(x, y);
  bool opRegel = false;
  // The header and places outside the rows give no text, and an empty text hides the hint that was
  // there.
  const std::string tekst =
      cel.Y > 0 ? SysteemHint(RijElement(cel.Y), KolomVanGrid(cel.X), systeemCode_, opRegel)
                : std::string();
  if (tekst.empty()) {
    myHint_->Verberg();
    return;
  }
  // Puts the hint 35 pixels below the pointer, translated from the viewport to this window because
  // the hint is a child of the window.
  const QPoint plek = grid_->viewport()->mapTo(this, QPoint(x, y + 35));
  myHint_->Toon(ToQString(tekst), opRegel ? 0xC0FFFF : 0xFFFFFF, opRegel ? clBlack : 0xFF0000,
                plek.x(), plek.y());
}

// The editor's context menu is allowed in the remarks column only; eventFilter swallows the
// request in the others.
bool TbaseCalcForm::AllowEditorMenu(int col) const {
  return KolomVanGrid(col) == ckOpmerking;
}

// The grid can replace its editor, so the one being watched is remembered: the same editor is not
// given the filter twice, and a new one gets it.
void TbaseCalcForm::BewaakEditor() {
  QObject* editor = grid_->InplaceEditor();
  if (editor == nullptr || editor == bewaakteEditor_) return;
  editor->installEventFilter(this);
  bewaakteEditor_ = editor;
}

bool TbaseCalcForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport()) {
    switch (event->type()) {
      case QEvent::ChildAdded:
        // Qt sends ChildAdded while the child may still be under construction, so the editor is
        // looked up after the event.
        QMetaObject::invokeMethod(
            this, [this] { BewaakEditor(); }, Qt::QueuedConnection);
        break;
      case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        ToonSysteemHint(at.x(), at.y());
        break;
      }
      case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (systeemKiezer_ != nullptr) {
          const TGridCoord cel = grid_->MouseCoord(at.x(), at.y());
          // Queued so that the grid finishes its own handling of the click first; applying a
          // system can show a warning and rewrites the rows.
          if (cel.Y > 0 && kolommen_.KolomVanGrid(cel.X) == ckSysteem)
            QMetaObject::invokeMethod(
                this, [this, row = cel.Y] { PasGekozenSysteemToe(row); }, Qt::QueuedConnection);
        }
        if (!fotosTonen_) break;
        TMouseCellInfo cel;
        grid_->MouseToCellOffsets(at.x(), at.y(), cel);
        // A click counts as one on the photo icon when it falls inside the margin: with 18 pixels,
        // an offset of 10 opens the photos and 30 does not. The row number is turned into an
        // element only when the queued call runs.
        if (cel.Col == 0 && cel.Row > 0 && cel.DX < grid_->firstColMargin && RijElement(cel.Row))
          QMetaObject::invokeMethod(
              this, [this, row = cel.Row] { OpenFotos(RijElement(row)); }, Qt::QueuedConnection);
        break;
      }
      default:
        break;
    }
  } else if (watched == bewaakteEditor_ && event->type() == QEvent::ContextMenu) {
    // Returning true stops the event here, so the editor shows no menu.
    if (!AllowEditorMenu(grid_->Col())) return true;
  }
  return TZylBaseForm::eventFilter(watched, event);
}

// Remembers the name as it was before the key takes effect. NaamToetsUit needs it to limit the
// name once the key has done its work.
void TbaseCalcForm::NaamToetsIn(int& key) {
  (void)key;
  if (grid_->Col() != 0 || !Is<TBaseProjectDeel>(HuidigElement())) return;
  naamVoorToets_ = TrimText(grid_->Cells(0, grid_->Row()));
}

void TbaseCalcForm::NaamToetsUit(int& key, Qt::KeyboardModifiers shift) {
  (void)shift;
  if (grid_->Col() != 0 || !Is<TBaseProjectDeel>(HuidigElement())) return;
  // Every key of a character (Latin-1), so also Ctrl+V after a paste.
  const bool typend = (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) ||
                      (key >= Qt::Key_nobreakspace && key <= Qt::Key_ydiaeresis);
  if (!typend) return;
  std::string tekst = grid_->Cells(0, grid_->Row());
  // Gives false when the name may stay as it is. Otherwise tekst has been changed to the permitted
  // name, which is then written back.
  if (!BeperkProjectdeelNaam(naamVoorToets_, tekst)) return;
  key = 0;
  grid_->SetCells(0, grid_->Row(), tekst);
  if (auto* editor = grid_->InplaceEditor(); editor != nullptr && editor->isVisible()) {
    // An open editor holds a text of its own, so changing the cell alone would leave the longer
    // name on screen and commit it later.
    editor->setText(ToQString(tekst));
    editor->setCursorPosition(editor->text().length());
  }
  // The permitted name becomes the new starting point, which matters when a second key goes down
  // before the first is released.
  naamVoorToets_ = tekst;
}

// ---- Menus of the project ----

void TbaseCalcForm::BouwProjectMenus() {
  // Built once per window; a second opening would otherwise add the same documents to the menu
  // again.
  if (!prjMenu_)
    prjMenu_ =
        MaakProjectDocumentMenu(bestand_, calc_ ? calc_->GetProject() : nullptr, IsInvoerModus());
  KopieerArchiefMenu(this, menu_);
}

// ---- TcalcForm ----

TcalcForm::TcalcForm(QWidget* owner) : TbaseCalcForm(owner) {
  setWindowTitle(QStringLiteral("Overzicht calculatie"));
}

// Kind 0 is the full editor; the others are looked up by name in the form registry. The result is
// null for an unknown kind, for an unregistered editor and for a class that does not descend from
// TbaseCalcForm, so callers must test it before creating a window.
TFormClass CalcFormClassVoorSoort(int soort) {
  if (soort == 0) return TcalcForm::StaticFormClass();
  // The quick editors live in a later folder and register themselves.
  const char* naam = CalcEditorNaam(soort);
  TFormClass cls = naam != nullptr ? FindFormClassByName(naam) : nullptr;
  return cls != nullptr && FormClassInheritsFrom(cls, TbaseCalcForm::StaticFormClass()) ? cls
                                                                                        : nullptr;
}
