/*
 * Shows and edits surcharges in two grids, one with the session's standard surcharges and one with
 * those of a calculation, and in smaller dialogs for the target, a new standard kind and the
 * details of one surcharge. Both grid forms share an Execute that stores the calculation, the
 * handler and the class lists before the grid is filled. Adding to a calculation runs from the
 * project grid through the session grid to a copy of the chosen standard, then to its target, and
 * only then to the handler. Row objects link a grid row to its surcharge, so a change of the
 * handler's list is followed by a refill.
 */
#include "UI/calc/toeslagFormsU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/calcU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "compon/AlignEdit.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"
#include "compon/setup.h"

// Folds the answer into two values: OK and Yes give mrOk, everything else mrCancel. `text` lands
// in the middle of the question, so "deze toeslag" gives "Weet u zeker dat u deze toeslag wilt
// wissen?". The session UI must exist before the call.
int AskForDelete(const std::string& text) {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface om een vraag te stellen");
  const int antwoord = gSessionUI->Waarschuw(
      "Waarschuwing", {"Weet u zeker dat u " + text + " wilt wissen?"}, true, false, mrOk);
  return IsOkOrYes(antwoord) ? mrOk : mrCancel;
}

// ---- TToeslagenForm ----

TToeslagenForm::TToeslagenForm(QWidget* owner, int gridTag)
    : TZylBaseForm(owner), grid_(new TSortGrid(this)) {
  grid_->SetFixedCols(0);
  SetTag(grid_, gridTag);
  // Leaves room for a header of two lines, such as "Doorberekenen\nnaar uren" in the session form.
  grid_->SetRowHeights(0, 32);
  grid_->SetHeadersVAlignment(taTopJustify);
}

// The members are set first because InitKolommen and VulToeslagen of the derived forms read them,
// the read-only state included. `calc` and `handler` are kept as bare pointers and are not reset
// afterwards, so they must outlive the use of the form. The rows stay filled after closing, which
// lets a caller ask GetGeselecteerd for the choice.
int TToeslagenForm::Execute(const std::string& caption, TBaseCalc& calc, TToeslagenHandler& handler,
                            const std::vector<TClass>& klassen, const std::vector<TClass>& soorten,
                            bool readOnly) {
  setWindowTitle(ToQString(caption));
  SetReadOnly(readOnly);
  calc_ = &calc;
  handler_ = &handler;
  klassen_ = klassen;
  soorten_ = soorten;
  LoadSettings();
  LoadBounds();
  breedtes_ = InitKolommen();
  VulToeslagen();
  const int result = ShowModal();
  SaveGridColumns(grid_);
  SaveBounds();
  return result;
}

// Needs breedtes_, which Execute fills before it shows the window. Both InitKolommen versions
// return shares that add up to 100, for example 40, 30 and 30.
void TToeslagenForm::Initialise() {
  // The widths are parts of the grid's width as the shown window has it.
  TFloatList procenten;
  for (float b : breedtes_)
    procenten.Add(b);
  LoadGridColumnsList(grid_, &procenten, false);
}

// Null when the current row carries no surcharge, as with the blank row that stands in for an
// empty list.
TToeslag* TToeslagenForm::GetGeselecteerd() const {
  return dynamic_cast<TToeslag*>(grid_->GetCurrentRowObject());
}

// Compares the exact class: a subclass of a listed class is refused unless it is listed itself,
// and an empty list admits nothing.
bool TToeslagenForm::IsToegestaneSoort(const TToeslag& toeslag) const {
  return std::find(soorten_.begin(), soorten_.end(), toeslag.ClassType()) != soorten_.end();
}

// ---- TsessionToeslagenForm ----

TsessionToeslagenForm::TsessionToeslagenForm(QWidget* owner) : TToeslagenForm(owner, 26) {
  grid_->SetColCount(3);
  grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
  grid_->SetSelColor(0xFF0000);
  grid_->SetSelFontColor(0xFFFFFF);
  // Nothing here is editable: the current row keeps the highlight colour
  // rather than the read-only yellow under its white text.
  grid_->OnGetSelectedColors = [](QObject*, int, int, bool, TZylColor& kleur, TZylColor& tekst) {
    kleur = clHighlight;
    tekst = clWhiteColor;
  };
  auto* knoppen = new QHBoxLayout;
  auto* btnVerwijder = new QPushButton(QStringLiteral("Verwijder"), this);
  auto* btnNieuw = new QPushButton(QStringLiteral("Nieuw"), this);
  auto* btnKies = new QPushButton(QStringLiteral("Kies"), this);
  auto* btnSluiten = new QPushButton(QStringLiteral("Sluiten"), this);
  knoppen->addWidget(btnVerwijder);
  knoppen->addWidget(btnNieuw);
  knoppen->addStretch();
  knoppen->addWidget(btnKies);
  knoppen->addWidget(btnSluiten);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(knoppen);
  Guarded::connect(btnKies, &QAbstractButton::clicked, this, [this] { Kies(); });
  Guarded::connect(btnSluiten, &QAbstractButton::clicked, this,
                   [this] { SetModalResult(mrCancel); });
  // The refill gives all rows new objects, so no row keeps pointing at the removed surcharge.
  Guarded::connect(btnVerwijder, &QAbstractButton::clicked, this, [this] {
    TToeslag* t = GetGeselecteerd();
    if (t == nullptr || GetReadOnly() || handler_ == nullptr) return;
    handler_->RemoveToeslag(t, true);
    handler_->update();
    VulToeslagen();
    grid_->setFocus();
  });
  Guarded::connect(btnNieuw, &QAbstractButton::clicked, this, [this] { Nieuw(); });
  grid_->OnDblClick = [this](QObject*) { Kies(); };
  resize(520, 360);
}

// Lets the calculation say which target classes and kinds apply. NieuweToeslag of the project form
// skips this step and passes its own lists to the longer Execute.
int TsessionToeslagenForm::Execute(const std::string& caption, TBaseCalc& calc,
                                   TToeslagenHandler& handler, bool readOnly) {
  std::vector<TClass> klassen, soorten;
  calc.DoelClasses(klassen);
  calc.ToeslagKinds(soorten);
  return TToeslagenForm::Execute(caption, calc, handler, klassen, soorten, readOnly);
}

std::vector<float> TsessionToeslagenForm::InitKolommen() {
  grid_->SetCells(0, 0, "Omschrijving");
  grid_->SetCells(1, 0, "Berekeningswijze");
  grid_->SetCells(2, 0, "Doorberekenen\nnaar uren");
  return {40, 30, 30};
}

// The allowed surcharges are collected first because the row count must be known before the rows
// are filled. Row r shows rijen[r - 1], as row 0 is the header.
void TsessionToeslagenForm::VulToeslagen() {
  grid_->BeginUpdate();
  std::vector<TToeslag*> rijen;
  for (int i = 0; i < handler_->ToeslagCount(); ++i)
    if (IsToegestaneSoort(*handler_->GetToeslag(i))) rijen.push_back(handler_->GetToeslag(i));
  grid_->ClearRows();
  // At least one row stays below the header. Three surcharges give 4 rows; none gives 2, with row
  // 1 blank and without an object.
  grid_->SetRowCount(std::max<int>(2, static_cast<int>(rijen.size()) + 1));
  for (int r = 1; r < grid_->RowCount(); ++r) {
    TToeslag* t = r - 1 < static_cast<int>(rijen.size()) ? rijen[r - 1] : nullptr;
    grid_->SetRowObject(r, t);
    grid_->SetCells(0, r, t ? t->GetName() : "");
    grid_->SetCells(1, r, t ? t->Soortnaam() : "");
    grid_->SetCells(2, r, t ? JaNee(t->GetDoorberekenen()) : "");
  }
  grid_->EndUpdate();
}

// Cancelling the dialog leaves the handler's list as it was; read-only mode does not even open it.
void TsessionToeslagenForm::Nieuw() {
  if (GetReadOnly() || handler_ == nullptr) return;
  std::string naam;
  bool doorberekenen = false;
  TClass soort = nullptr;
  TnewSessionToeslagForm form(this);
  if (!IsOkOrYes(form.Execute(naam, soorten_, doorberekenen, soort))) return;
  std::unique_ptr<TToeslag> nieuw = MaakStandaardToeslag(soort, naam, doorberekenen);
  // From here on the handler has charge of the object. The bare pointer serves to find its row
  // again, since VulToeslagen rebuilds the rows.
  TToeslag* toeslag = nieuw.release();
  handler_->AddToeslag(toeslag, true);
  handler_->update();
  VulToeslagen();
  grid_->SelectRowObject(toeslag);
  grid_->setFocus();
}

// ---- TprjToeslagenForm ----

TprjToeslagenForm::TprjToeslagenForm(QWidget* owner) : TToeslagenForm(owner, 25) {
  grid_->SetColCount(PrjToeslagKolomCount);
  grid_->SetReadOnlyColor(CalcReadOnlyKleur);
  grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                    goEditing);
  grid_->AdvanceOnEnter = false;
  // Registers one action in three places: the form's action list, the widget itself, so that a
  // shortcut works while the form has the focus, and acties_, where Actie finds it by name.
  // Without `toets` the action has no shortcut.
  auto actie = [this](const char* naam, const char* tekst, const char* hint,
                      std::function<void()> handler, const char* toets = nullptr) {
    QAction* a = BaseActions()->AddAction(naam, tekst, -1, std::move(handler));
    a->setToolTip(QString::fromUtf8(hint));
    if (toets) a->setShortcut(QKeySequence(QString::fromUtf8(toets)));
    addAction(a);
    acties_[naam] = a;
  };
  actie("NieuweToeslag", "Nieuw", "Nieuw", [this] { NieuweToeslag(); });
  actie("VerwijderToeslag", "Verwijder", "Verwijder", [this] { VerwijderToeslag(); });
  actie(
      "Sluiten", "Sluit", "Sla op en sluit", [this] { Sluiten(); }, "Ctrl+W");
  auto* menu = new QMenuBar(this);
  QMenu* toeslag = menu->addMenu(QStringLiteral("Toeslag"));
  toeslag->addAction(Actie("NieuweToeslag"));
  toeslag->addAction(Actie("Sluiten"));
  auto* knoppen = new QHBoxLayout;
  for (const char* naam : {"NieuweToeslag", "VerwijderToeslag", "Sluiten"}) {
    auto* knop = new QPushButton(Actie(naam)->text(), this);
    QAction* a = Actie(naam);
    // The link runs both ways: a click triggers the action, and a change of the action sets the
    // button's enabled state. UpdateActions therefore only has to touch the actions.
    Guarded::connect(knop, &QAbstractButton::clicked, a, &QAction::trigger);
    Guarded::connect(a, &QAction::changed, knop, [knop, a] { knop->setEnabled(a->isEnabled()); });
    if (std::string(naam) == "Sluiten") knoppen->addStretch();
    knoppen->addWidget(knop);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addWidget(grid_);
  layout->addLayout(knoppen);

  grid_->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    TToeslag* t = RijToeslag(row);
    canEdit = t != nullptr && PrjToeslagBewerkbaar(*t, col, GetReadOnly());
  };
  // The header row is only aligned to the top. Below it a target cell takes the colour of its
  // target and, unless the form is read-only, an ellipsis button that leads to KiesDoel; a blank
  // row gets neither.
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                  TEditorKind& kind) {
    if (row == 0) {
      f.AlignmentVert = taTopJustify;
      return;
    }
    TToeslag* t = RijToeslag(row);
    if (col == ptkWaarde || col == ptkBedrag) f.AlignmentHorz = taRightJustify;
    if (col == ptkDoorberekenen) {
      f.AlignmentHorz = taCenter;
      kind = ekPlain;  // a click toggles it; nothing is typed
    }
    if (col == ptkDoel && t != nullptr) {
      kind = GetReadOnly() ? ekPlain : ekEllipsis;
      f.Brush.Color = CalcRijKleur(t->GetDoel());
    }
  };
  grid_->OnCellValidate = [this](QObject*, int col, int row, const std::string&, std::string& nieuw,
                                 bool& geldig) {
    TToeslag* t = RijToeslag(row);
    // Targets are chosen through KiesDoel and not typed, so they pass without a check here.
    if (t == nullptr || col == ptkDoel) return;
    const TPrjToeslagEdit edit = ValideerPrjToeslagCel(*t, col, nieuw);
    geldig = edit.Geldig;
    // A message can come with an accepted value too, so it is shown apart from the verdict.
    if (!edit.Melding.empty()) ShowMessageBeep(edit.Melding);
    // The refresh is queued so that it runs after the grid has finished handling this cell, and it
    // rewrites the whole row because other columns can depend on the new value. Only the row
    // number is carried along: RefreshRow looks up the surcharge again and does nothing if the row
    // has gone.
    if (geldig)
      QMetaObject::invokeMethod(
          this, [this, row] { RefreshRow(row); }, Qt::QueuedConnection);
  };
  grid_->OnSetEllipsis = [this](QObject*, int, int row) { KiesDoel(row); };
  grid_->OnClick = [this](QObject*) { KlikOpCel(grid_->Col(), grid_->Row()); };
  grid_->OnRowSelected = [this](QObject*) { UpdateActions(); };
  resize(760, 380);
}

// The name must be one registered in the constructor; the assert guards against a typing error.
QAction* TprjToeslagenForm::Actie(const std::string& naam) const {
  auto it = acties_.find(naam);
  ZYL_ASSERT(it != acties_.end(), "onbekende actie " + naam);
  return it->second;
}

std::vector<float> TprjToeslagenForm::InitKolommen() {
  for (int k = 0; k < PrjToeslagKolomCount; ++k)
    grid_->SetCells(k, 0, PrjToeslagKop(k));
  // Works because Execute sets the read-only state before it calls this method.
  if (GetReadOnly()) grid_->SetOptions(grid_->Options() & ~goEditing);
  return {20, 18, 22, 9, 9, 10, 12};
}

// The bounds check for the whole form: the header, a row outside the grid and a blank row all give
// null, so callers test the result instead of the row number.
TToeslag* TprjToeslagenForm::RijToeslag(int row) const {
  if (row < 1 || row >= grid_->RowCount()) return nullptr;
  return dynamic_cast<TToeslag*>(grid_->GetRowObject(row));
}

void TprjToeslagenForm::RefreshRow(int row) {
  TToeslag* t = RijToeslag(row);
  if (t == nullptr) return;
  for (int k = 0; k < PrjToeslagKolomCount; ++k)
    grid_->SetCells(k, row, PrjToeslagCelTekst(*t, k));
}

// Each row gets its object before RefreshRow, which finds the surcharge through the row. Resort
// can then change the order, so afterwards a surcharge must be looked up by object and not by its
// place in `rijen`.
void TprjToeslagenForm::VulToeslagen() {
  const std::vector<TToeslag*> rijen = PrjToeslagRijen(*calc_);
  grid_->BeginUpdate();
  grid_->ClearRows();
  grid_->SetRowCount(std::max<int>(2, static_cast<int>(rijen.size()) + 1));
  for (int r = 1; r <= static_cast<int>(rijen.size()); ++r) {
    grid_->SetRowObject(r, rijen[r - 1]);
    RefreshRow(r);
  }
  grid_->EndUpdate();
  grid_->Resort();
  UpdateActions();
}

// Runs after a refill and whenever another row is selected, because deleting needs a surcharge in
// the current row.
void TprjToeslagenForm::UpdateActions() {
  Actie("NieuweToeslag")->setEnabled(!GetReadOnly());
  Actie("VerwijderToeslag")->setEnabled(!GetReadOnly() && RijToeslag(grid_->Row()) != nullptr);
}

// On OK the dialog has already set the new target on the surcharge, so only the handler and the
// row text still have to follow.
void TprjToeslagenForm::KiesDoel(int row) {
  TToeslag* t = RijToeslag(row);
  if (t == nullptr || GetReadOnly()) return;
  TKiesPrjDeelForm form(this);
  if (IsOkOrYes(form.Execute(*calc_, *t, klassen_, GetReadOnly()))) handler_->update();
  RefreshRow(row);
}

// Toggles the flag on a click in its column, the only column that reacts here. When
// WisselDoorberekenen returns false the row text is left alone. The handler is not updated here;
// done does that on closing.
void TprjToeslagenForm::KlikOpCel(int col, int row) {
  TToeslag* t = RijToeslag(row);
  if (col != ptkDoorberekenen || t == nullptr || GetReadOnly()) return;
  if (!WisselDoorberekenen(*t)) return;
  RefreshRow(row);
}

// Nothing reaches the handler until both the standard surcharge and the target are known. Each
// earlier return destroys the copy through its unique_ptr, so cancelling halfway leaves the
// calculation's list unchanged.
void TprjToeslagenForm::NieuweToeslag() {
  auto* sessie = gSessionRoles.records;
  if (GetReadOnly() || sessie == nullptr) return;
  // An open cell edit is finished first, because the refill further down clears the row it belongs
  // to.
  CommitGridEdit();
  std::unique_ptr<TToeslag> nieuw;
  {
    TsessionToeslagenForm kies(this);
    if (!IsOkOrYes(kies.Execute("Kies een toeslag uit de onderstaande lijst", *calc_,
                                sessie->GebruikerToeslagen(), klassen_, soorten_, GetReadOnly())) ||
        kies.GetGeselecteerd() == nullptr)
      return;
    // The selection is read from the grid of `kies`, so the copy has to be made before that dialog
    // goes out of scope.
    nieuw = ProjectToeslagVanStandaard(*kies.GetGeselecteerd());
  }
  // No candidate ends the action, a single one is taken without a question, and from two on the
  // user picks the target.
  const std::vector<TCalcElt*> doelen = ToeslagDoelKandidaten(*calc_, klassen_);
  if (doelen.empty()) return;
  if (doelen.size() == 1) {
    nieuw->SetDoel(doelen.front());
  } else {
    TKiesPrjDeelForm form(this);
    if (!IsOkOrYes(form.Execute(*calc_, *nieuw, klassen_, GetReadOnly()))) return;
  }
  TToeslag* toeslag = nieuw.release();
  handler_->AddToeslag(toeslag, true);
  handler_->update();
  VulToeslagen();
  // Sorting may have put the new surcharge on any row, hence the search by object. The cursor then
  // goes to its value column, ready for input.
  const int row = grid_->IndexOfRowObject(toeslag);
  if (row > 0) grid_->MoveCurrent(ptkWaarde, row, true, true);
  UpdateActions();
}

// Remembers the cursor and the scroll position before the refill and puts them back within the new
// bounds.
void TprjToeslagenForm::VerwijderToeslag() {
  TToeslag* t = RijToeslag(grid_->Row());
  if (t == nullptr || GetReadOnly()) return;
  const int row = grid_->Row(), col = grid_->Col(), top = grid_->TopRow();
  // Detached before the removal, so the grid holds no pointer to a surcharge that has left the
  // list.
  grid_->SetRowObject(row, nullptr);
  handler_->RemoveToeslag(t, true);
  handler_->update();
  VulToeslagen();
  // The limits matter when the last row goes: with five surcharges, deleting row 5 leaves 5 rows
  // with the header, so the cursor moves to row 4. After the only surcharge is deleted, the cursor
  // stays on the blank row 1.
  grid_->SetTopRow(std::min(top, grid_->RowCount() - 1));
  grid_->MoveCurrent(std::min(col, grid_->ColCount() - 1), std::min(row, grid_->RowCount() - 1),
                     true, true);
  UpdateActions();
}

// Closes in stages: check the current cell, ask about an empty surcharge, clear out the empty
// ones, update the handler and only then call the base. A return before that last call keeps the
// form open. Read-only mode skips all the checks and changes.
void TprjToeslagenForm::done(int result) {
  // Passes straight on when closing is already under way or when Execute never supplied a
  // calculation.
  if (sluitend_ || calc_ == nullptr) {
    TToeslagenForm::done(result);
    return;
  }
  if (!GetReadOnly()) {
    const int row = grid_->Row(), col = grid_->Col();
    TToeslag* t = RijToeslag(row);
    // Checks the text of the current cell once more, for the case that it has not gone through
    // OnCellValidate yet. Only the description and the value need this.
    if (t != nullptr && (col == ptkOmschrijving || col == ptkWaarde)) {
      const TPrjToeslagEdit edit = ValideerPrjToeslagCel(*t, col, grid_->Cells(col, row));
      if (!edit.Geldig) {
        ShowMessageBeep(edit.Melding);
        return;
      }
      RefreshRow(row);
    }
    // The cursor moves to the empty surcharge before the question, so the user sees which one is
    // meant. Any answer but mrOk returns to the grid, where a value can still be entered.
    if (TToeslag* leeg = EersteLegeToeslag(*calc_)) {
      const int leegRij = grid_->IndexOfRowObject(leeg);
      if (leegRij > 0) grid_->MoveCurrent(grid_->Col(), leegRij, true, true);
      if (AskYesNoLines("Lege toeslag", {LegeToeslagVraag(*leeg)}, mrOk) != mrOk) return;
    }
  }
  // Set before the clean-up, so that a nested call of done goes to the base at once and does not
  // ask or remove anything again.
  sluitend_ = true;
  if (!GetReadOnly()) {
    // Rows whose surcharge has value 0 are cleared before VerwijderLegeToeslagen runs; otherwise
    // they would still refer to surcharges that it takes away.
    for (int row = 1; row < grid_->RowCount(); ++row)
      if (TToeslag* t = RijToeslag(row); t != nullptr && t->GetWaarde() == 0) grid_->ClearRow(row);
    VerwijderLegeToeslagen(*calc_);
    // Names, values, targets and flags changed in the grid are kept too.
    handler_->update();
  }
  TToeslagenForm::done(result);
}

// ---- TKiesPrjDeelForm ----

TKiesPrjDeelForm::TKiesPrjDeelForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      grid_(new TSortGrid(TopPanel())),
      lblUitleg_(
          new QLabel(QStringLiteral("Zet een vinkje voor het onderdeel waarvoor de toeslag geldt"),
                     TopPanel())) {
  setWindowTitle(QStringLiteral("Kies projectdelen"));
  grid_->SetFixedCols(0);
  grid_->SetColCount(2);
  SetTag(grid_, 42);
  // Row r must stay equal to index r - 1 in keuze_->Rijen(), which the handlers below and Vink
  // count on. Sorting would break that link.
  grid_->SortOptions().CanSort = false;
  grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                    goEditing);
  grid_->SetCells(0, 0, "Gekozen");
  grid_->SetCells(1, 0, "Project(deel)");
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblUitleg_);
  layout->addWidget(grid_);
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                  TEditorKind& kind) {
    // Rows beyond the list exist too: an empty list still shows one blank row, which has no
    // element to take a colour from.
    if (row == 0 || keuze_ == nullptr || row > static_cast<int>(keuze_->Rijen().size())) return;
    f.Brush.Color = CalcRijKleur(keuze_->Rijen()[row - 1]);
    kind = col == 0 ? ekCheckBox : ekPlain;
  };
  // Each row in its element's colour, also when selected.
  grid_->OnGetSelectedColors = [this](QObject*, int, int row, bool, TZylColor& kleur,
                                      TZylColor& tekst) {
    if (keuze_ == nullptr || row < 1 || row > static_cast<int>(keuze_->Rijen().size())) return;
    kleur = CalcRijKleur(keuze_->Rijen()[row - 1]);
    tekst = clBlack;
  };
  // No cell takes typed text; a tick comes in through OnSetChecked.
  grid_->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = false; };
  // The grid stores no ticks. A row counts as ticked when its element is the chosen one, so
  // choosing another element moves the tick by itself.
  grid_->OnGetChecked = [this](QObject*, int, int row, bool& checked) {
    checked = keuze_ != nullptr && row >= 1 && row <= static_cast<int>(keuze_->Rijen().size()) &&
              keuze_->Rijen()[row - 1] == keuze_->Gekozen();
  };
  grid_->OnSetChecked = [this](QObject*, int, int row, bool aan) { Vink(row, aan); };
  SetDesign(380, 360, 41);
}

// keuze_ starts from the surcharge's present target and collects the changes. The surcharge itself
// is written only after OK, so cancelling keeps the old target.
int TKiesPrjDeelForm::Execute(TBaseCalc& calc, TToeslag& toeslag,
                              const std::vector<TClass>& klassen, bool readOnly) {
  SetReadOnly(readOnly);
  lblUitleg_->setVisible(!readOnly);
  keuze_ = std::make_unique<TToeslagDoelKeuze>(calc, klassen, toeslag.GetDoel());
  LoadSettings();
  LoadBounds();
  Vul();
  const int result = ShowModal();
  SaveGridColumns(grid_);
  SaveBounds();
  if (IsOkOrYes(result)) toeslag.SetDoel(keuze_->Gekozen());
  return result;
}

void TKiesPrjDeelForm::Initialise() {
  TFloatList procenten;
  procenten.Add(20);
  procenten.Add(80);
  LoadGridColumnsList(grid_, &procenten, false);
}

// Column 0 gets no text, since its check box is drawn from OnGetChecked. Runs again after each
// accepted tick to show the new state.
void TKiesPrjDeelForm::Vul() {
  const std::vector<TCalcElt*>& rijen = keuze_->Rijen();
  grid_->BeginUpdate();
  grid_->ClearRows();
  grid_->SetRowCount(std::max<int>(2, static_cast<int>(rijen.size()) + 1));
  for (int r = 1; r <= static_cast<int>(rijen.size()); ++r) {
    grid_->SetRowObject(r, rijen[r - 1]);
    grid_->SetCells(1, r, TToeslagDoelKeuze::RijTekst(rijen[r - 1]));
  }
  grid_->EndUpdate();
}

// Grid row 3 is index 2 in the choice list. A message means the tick was refused: it is shown and
// the rows stay as they were.
void TKiesPrjDeelForm::Vink(int row, bool aan) {
  if (keuze_ == nullptr) return;
  const std::string melding = keuze_->Vink(row - 1, aan, GetReadOnly());
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return;
  }
  Vul();
}

// The dialog closes only through the base call, so a message from OkControle keeps it open.
void TKiesPrjDeelForm::actOkExecute() {
  const std::string melding = keuze_ ? keuze_->OkControle() : "";
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

// ---- TnewSessionToeslagForm ----

TnewSessionToeslagForm::TnewSessionToeslagForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edNaam_(new QLineEdit(TopPanel())),
      cbDoorberekenen_(new QCheckBox(QStringLiteral("Doorberekenen in uren"), TopPanel())) {
  setWindowTitle(QStringLiteral("Gegevens nieuw soort toeslag"));
  // The user's surcharge, and the copy a calculation keeps of it.
  GeefKolomLengte(edNaam_, {"gebruikerToeslag.naam", "offerteToeslag.naam"});
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(new QLabel(QStringLiteral("Naam van de toeslag"), TopPanel()));
  layout->addWidget(edNaam_);
  EenRegelInvoer(edNaam_);
  layout->addWidget(new QLabel(QStringLiteral("Berekeningswijze"), TopPanel()));
  // knoppen_ follows the order of NieuweToeslagSoorten(); Gekozen and Execute use a button's
  // position as the index in that list.
  for (TClass soort : NieuweToeslagSoorten()) {
    auto* knop = new QRadioButton(ToQString(NieuweToeslagSoortLabel(soort)), TopPanel());
    // A temporary instance serves only to read the class number, which the button keeps so that
    // Execute can remember the last choice.
    std::unique_ptr<TObject> voorbeeld(soort->CreateInstance());
    knop->setProperty("classId", static_cast<TToeslag*>(voorbeeld.get())->ClassID());
    Guarded::connect(knop, &QRadioButton::clicked, this, [this] { SoortGeklikt(); });
    layout->addWidget(knop);
    knoppen_.push_back(knop);
  }
  layout->addWidget(cbDoorberekenen_);
  auto* uitleg = new QLabel(
      QStringLiteral("Als u dit aanvinkt wordt de toeslag omgerekend naar uren. De uren én "
                     "toeslagkosten worden hoger in het scherm 'overzicht calculatie'.\n\nIn de "
                     "offertes worden de extra uren niet vermeld (ze zijn al in de toeslagkosten "
                     "verwerkt)."),
      TopPanel());
  uitleg->setWordWrap(true);
  layout->addWidget(uitleg);
  SetDesign(360, 345, 41);
  setMinimumHeight(345);
}

// Null as long as no kind is selected; callers must allow for that.
TClass TnewSessionToeslagForm::Gekozen() const {
  const std::vector<TClass> soorten = NieuweToeslagSoorten();
  for (size_t i = 0; i < knoppen_.size(); ++i)
    if (knoppen_[i]->isChecked()) return soorten[i];
  return nullptr;
}

// Only the labour kind can be passed on in hours. Selecting it also ticks the box, even if the
// user had cleared it before; any other kind clears and disables it.
void TnewSessionToeslagForm::SoortGeklikt() {
  const bool arbeid = Gekozen() == TToeslagArbKosten::StaticClass();
  cbDoorberekenen_->setEnabled(arbeid);
  cbDoorberekenen_->setChecked(arbeid);
}

// The three output values are written only after OK; after a cancel the caller keeps what it
// passed in.
int TnewSessionToeslagForm::Execute(std::string& naam, const std::vector<TClass>& soorten,
                                    bool& doorberekenen, TClass& soort) {
  LoadSettings();
  int onthouden = 1018;  // the labour kind
  // The remembered class number counts only if the memento has exactly one list with one number;
  // in all other cases the default stays.
  if (Memento()->IntListCount() == 1 && Memento()->IntList(0)->Count() == 1)
    onthouden = Memento()->IntList(0)->Get(0);
  const std::vector<TClass> alle = NieuweToeslagSoorten();
  for (size_t i = 0; i < knoppen_.size(); ++i) {
    const bool toegestaan = std::find(soorten.begin(), soorten.end(), alle[i]) != soorten.end();
    knoppen_[i]->setEnabled(toegestaan);
    // A remembered kind that is not allowed here is not ticked. If 1018 is remembered but its
    // class is missing from `soorten`, a new form opens without a selected kind.
    knoppen_[i]->setChecked(toegestaan && knoppen_[i]->property("classId").toInt() == onthouden);
  }
  // setChecked does not emit clicked, so the check box has to be matched to the selected kind by
  // hand.
  SoortGeklikt();
  edNaam_->setText(ToQString(naam));
  const int result = ShowModal();
  if (IsOkOrYes(result)) {
    naam = FromQString(edNaam_->text());
    soort = Gekozen();
    doorberekenen = cbDoorberekenen_->isChecked();
    for (QRadioButton* knop : knoppen_)
      if (knop->isChecked()) SetMementoIntArray(*Memento(), 0, {knop->property("classId").toInt()});
  }
  return result;
}

void TnewSessionToeslagForm::actOkExecute() {
  const std::string melding = NieuweToeslagControle(FromQString(edNaam_->text()), Gekozen());
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

// ---- TbaseToeslagForm ----

TbaseToeslagForm::TbaseToeslagForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblDoelSoort_(new QLabel(TopPanel())),
      lblDoel_(new QLabel(TopPanel())),
      lblKosten_(new QLabel(TopPanel())),
      edNaam_(new QLineEdit(TopPanel())),
      pnlSoorten_(new QWidget(TopPanel())),
      pnlUren_(new QWidget(TopPanel())),
      cbDoorberekenen_(new QCheckBox(pnlUren_)),
      lblUren_(new QLabel(pnlUren_)) {
  GeefKolomLengte(edNaam_, {"offerteToeslag.naam"});
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(new QLabel(QStringLiteral("De toeslag heeft betrekking op:"), TopPanel()));
  layout->addWidget(lblDoelSoort_);
  // Without this the label would not paint the background colour that Run puts in its palette.
  lblDoel_->setAutoFillBackground(true);
  layout->addWidget(lblDoel_);
  layout->addWidget(lblKosten_);
  auto* naam = new QHBoxLayout;
  naam->addWidget(new QLabel(QStringLiteral("Omschrijving"), TopPanel()));
  naam->addWidget(edNaam_);
  layout->addLayout(naam);
  layout->addWidget(new QLabel(QStringLiteral("Berekeningswijze"), TopPanel()));
  layout->addWidget(pnlSoorten_);
  auto* uren = new QHBoxLayout(pnlUren_);
  uren->addWidget(new QLabel(QStringLiteral("Doorberekenen in uren"), pnlUren_));
  uren->addWidget(cbDoorberekenen_);
  uren->addWidget(lblUren_);
  uren->addStretch();
  layout->addWidget(pnlUren_);
  edNaam_->installEventFilter(this);
  EenRegelInvoer(edNaam_);
  Guarded::connect(cbDoorberekenen_, &QCheckBox::clicked, this, [this](bool aan) {
    bewerking_->ZetDoorberekenen(aan);
    Ververs();
  });
  SetDesign(460, 330, 41);
}

TbaseToeslagForm::~TbaseToeslagForm() = default;

// Builds one row per kind, where rijen_[i] belongs to Soorten()[i] and the click handlers carry
// that same index. It needs bewerking_ and adds to rijen_ and to the panel's layout, so it is
// meant to run once per form.
void TbaseToeslagForm::Bouw() {
  auto* grid = new QGridLayout(pnlSoorten_);
  grid->setVerticalSpacing(8);
  const std::vector<TClass>& soorten = bewerking_->Soorten();
  for (int i = 0; i < static_cast<int>(soorten.size()); ++i) {
    TSoortRij rij{new QLabel(ToQString(ToeslagSoortLabel(soorten[i])), pnlSoorten_),
                  new QRadioButton(pnlSoorten_), new QLineEdit(pnlSoorten_),
                  new QLabel(pnlSoorten_)};
    rij.waarde->setAlignment(Qt::AlignRight);
    rij.waarde->installEventFilter(this);
    rij.label->installEventFilter(this);
    grid->addWidget(rij.label, i, 0);
    grid->addWidget(rij.knop, i, 1);
    grid->addWidget(rij.waarde, i, 2);
    grid->addWidget(rij.uitleg, i, 3);
    Guarded::connect(rij.knop, &QRadioButton::clicked, this, [this, i] { KiesSoort(i); });
    // textEdited reports typing but not setText, so filling the field in Ververs does not come
    // back here. Only the explanations are renewed, as rewriting the field would disturb the text
    // being typed.
    Guarded::connect(rij.waarde, &QLineEdit::textEdited, this, [this](const QString& tekst) {
      bewerking_->ZetWaardeTekst(FromQString(tekst));
      VerversUitleg();
    });
    rijen_.push_back(rij);
  }
}

// Copies the whole state of bewerking_ to the widgets. Change bewerking_ first and call this
// afterwards, not the other way round.
void TbaseToeslagForm::Ververs() {
  vullen_ = true;
  const int gekozen = bewerking_->GekozenSoort();
  for (int i = 0; i < static_cast<int>(rijen_.size()); ++i) {
    const bool aan = i == gekozen;
    {
      const QSignalBlocker stil(rijen_[i].knop);
      rijen_[i].knop->setChecked(aan);
    }
    // Hiding the field that has the focus causes a FocusOut; vullen_ makes eventFilter ignore it,
    // so a refresh does not count as the user leaving the value.
    rijen_[i].waarde->setVisible(aan);
    if (aan) rijen_[i].waarde->setText(ToQString(bewerking_->WaardeTekst()));
  }
  pnlUren_->setVisible(bewerking_->KanDoorberekenen());
  {
    const QSignalBlocker stil(cbDoorberekenen_);
    cbDoorberekenen_->setChecked(bewerking_->Doorberekenen());
  }
  VerversUitleg();
  vullen_ = false;
}

// Renews only derived texts and leaves the input fields alone, which is why it can run at each
// keystroke.
void TbaseToeslagForm::VerversUitleg() {
  const int gekozen = bewerking_->GekozenSoort();
  for (int i = 0; i < static_cast<int>(rijen_.size()); ++i)
    rijen_[i].uitleg->setText(i == gekozen ? ToQString(bewerking_->Uitleg()) : QString());
  lblUren_->setText(ToQString(bewerking_->DoorberekendeUrenTekst()));
}

// The focus is set after Ververs, because the value field of the new kind is hidden until then and
// a hidden widget cannot take the focus.
void TbaseToeslagForm::KiesSoort(int index) {
  bewerking_->KiesSoort(index);
  Ververs();
  if (index >= 0 && index < static_cast<int>(rijen_.size())) rijen_[index].waarde->setFocus();
}

// Restores the remembered input, creates bewerking_, fills the widgets and shows the dialog. The
// surcharge is only read; the edited result comes from GetToeslag.
int TbaseToeslagForm::Run(const TToeslag& toeslag, bool nieuw) {
  LoadSettings();
  TMoney laatsteBedrag = 0, laatstePercentage = 0;
  TMemento* m = Memento();
  // List 1 holds the last amount and the last percentage, divided by MoneyScale when stored and
  // multiplied again here. If the memento has another shape, both start at 0.
  if (m->FloatListCount() == 2 && m->FloatList(1)->Count() == 2) {
    laatsteBedrag = static_cast<TMoney>(m->FloatList(1)->Get(0) * MoneyScale);
    laatstePercentage = static_cast<TMoney>(m->FloatList(1)->Get(1) * MoneyScale);
  }
  bewerking_ =
      std::make_unique<TToeslagBewerking>(toeslag, nieuw, laatsteBedrag, laatstePercentage);
  // The remembered flag applies to a new surcharge only, and only if its kind allows it; an
  // existing surcharge keeps its own flag.
  if (m->BoolListCount() == 1 && m->BoolList(0)->Count() == 1 && nieuw &&
      bewerking_->KanDoorberekenen())
    bewerking_->ZetDoorberekenen(m->BoolList(0)->Get(0));
  // The surcharge must already have a target, since the labels below read their texts from it.
  TCalcElt* doel = toeslag.GetDoel();
  // Capitalises the first letter: "bouwdeel" becomes "Bouwdeel".
  lblDoelSoort_->setText(ToQString(UpperCaseText(doel->GetDescription().substr(0, 1)) +
                                   doel->GetDescription().substr(1)));
  lblDoel_->setText(
      ToQString(Is<TBaseCalc>(doel) ? std::string("Hele calculatie") : doel->GetName()));
  QPalette pal = lblDoel_->palette();
  pal.setColor(QPalette::Window, ToQColor(CalcRijKleur(doel)));
  lblDoel_->setPalette(pal);
  // The target can be the calculation itself or an element inside one; both ways lead to the
  // calculation that decides whether the costs are shown.
  TBaseCalc* calc = Is<TBaseCalc>(doel) ? static_cast<TBaseCalc*>(doel) : doel->GetCalc();
  lblKosten_->setText(ToQString("Loonkosten " +
                                MoneyToStr(doel->GetArbeidsKosten(1, GeenToeslagen)) +
                                "   Materiaalkosten " + MoneyToStr(doel->GetMatKosten(1))));
  lblKosten_->setVisible(!(nieuw && calc != nullptr && calc->IsSigarendoos()));
  edNaam_->setText(ToQString(toeslag.GetName()));
  edNaam_->setEnabled(!GetReadOnly());
  // Bouw comes first because Ververs fills the rows it makes.
  Bouw();
  Ververs();
  LoadBounds();
  const int result = ShowModal();
  SaveBounds();
  // Stored whatever the result, so the last amount, percentage and flag are remembered after a
  // cancel as well.
  SetMementoFloatList(*m, 1,
                      TFloatList{static_cast<float>(bewerking_->LaatsteBedrag()) / MoneyScale,
                                 static_cast<float>(bewerking_->LaatstePercentage()) / MoneyScale});
  SetMementoBoolArray(*m, 0, {cbDoorberekenen_->isChecked()});
  return result;
}

// Valid only once Run has created bewerking_.
std::unique_ptr<TToeslag> TbaseToeslagForm::GetToeslag() const {
  return bewerking_->GetToeslag();
}

// In read-only mode OK just closes. Otherwise the name is taken over and the surcharge made before
// SluitControle gives its verdict; a message keeps the dialog open.
void TbaseToeslagForm::actOkExecute() {
  if (GetReadOnly()) {
    TZylbaseDialogCancelOkForm::actOkExecute();
    return;
  }
  // Read from the field here as well, so OK does not depend on a FocusOut having come first.
  bewerking_->ZetNaam(FromQString(edNaam_->text()));
  bewerking_->MaakToeslag();
  const std::string melding = bewerking_->SluitControle();
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

bool TbaseToeslagForm::eventFilter(QObject* watched, QEvent* event) {
  // The name field gets its filter in the constructor, so events can arrive before Run has created
  // bewerking_.
  if (!bewerking_) return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
  for (int i = 0; i < static_cast<int>(rijen_.size()); ++i) {
    // A click on the label works like a click on its radio button.
    if (watched == rijen_[i].label && event->type() == QEvent::MouseButtonRelease) {
      KiesSoort(i);
      return true;
    }
    if (watched != rijen_[i].waarde) continue;
    if (event->type() == QEvent::FocusOut && !vullen_) {
      bewerking_->VerlaatWaarde();
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Enter takes over the value and moves to the OK button. Returning true stops the key here,
      // so it does not reach the dialog as well.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        bewerking_->ZetWaardeTekst(FromQString(rijen_[i].waarde->text()));
        Ververs();
        OkButton()->setFocus();
        return true;
      }
      // Up and Down step to another kind. VerlaatWaarde is called explicitly because the FocusOut
      // that follows when Ververs hides the old field is ignored.
      if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
        bewerking_->VerlaatWaarde();
        bewerking_->VolgendeSoort(key->key() == Qt::Key_Up);
        Ververs();
        rijen_[bewerking_->GekozenSoort()].waarde->setFocus();
        return true;
      }
    }
  }
  if (watched == edNaam_ && event->type() == QEvent::FocusOut)
    bewerking_->ZetNaam(FromQString(edNaam_->text()));
  return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
}

int TnewToeslagForm::Execute(const TToeslag& toeslag) {
  setWindowTitle(QStringLiteral("Nieuwe toeslag"));
  return Run(toeslag, true);
}

// A locked calculation makes the form read-only. That must be set before Run, which uses it to
// disable the name field. A target that is itself a calculation is used directly instead of being
// asked for its calculation.
int TeditToeslagForm::Execute(const TToeslag& toeslag) {
  TBaseCalc* calc = toeslag.GetDoel() ? toeslag.GetDoel()->GetCalc() : nullptr;
  if (Is<TBaseCalc>(toeslag.GetDoel())) calc = static_cast<TBaseCalc*>(toeslag.GetDoel());
  const bool locked = calc != nullptr && calc->IsLocked();
  SetReadOnly(locked);
  setWindowTitle(locked ? QStringLiteral("Toeslag (alleen lezen)")
                        : QStringLiteral("Bewerk een toeslag"));
  return Run(toeslag, false);
}
