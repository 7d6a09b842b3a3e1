/*
 * Divides the bookings of a project's order over its invoices: the upper grid holds the bookings
 * without an invoice, the lower one those of the invoice chosen in the combo box. Both ways in
 * lead to Open, which notes the invoice of each booking, fills the window and shows it. A move
 * changes the bookings at once, after which Vul rebuilds both grids from them; leaving without OK
 * puts the noted invoices back. The grids' columns can only be loaded in Initialise, and Open
 * saves them only if that has happened.
 */
#include "UI/factuur/verdeelVerbruikOverFacturenFormU.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <algorithm>
#include <cmath>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylLayout.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/memento/memento.h"
#include "classes/orders.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"
#include "compon/zylButtons.h"
#include "compon/zylGraphics.h"

namespace {

// The word of a booking's kind in the grids.
std::string VerdeelSoortWoord(const TBaseVerbruik* v) {
  // Whatever is neither material nor labour falls through to the general word, so a new kind of
  // booking would too.
  if (Is<TVerbruikArtikel>(v)) return "materiaal";
  if (Is<TVerbruikPersoneel>(v)) return "loon";
  return "algemeen";
}

// Selected rows in the program's blue with white text.
constexpr TZylColor kVerdeelSelectieKleur = ZylRGB(49, 106, 197);
// A sent invoice's "Verstuurd" label.
constexpr TZylColor kVerdeelVerstuurdKleur = ZylRGB(255, 255, 128);

// Makes one of the two grids; they share columns and colours so that a booking looks the same
// above and below. The parent owns the grid.
TSortGrid* VerdeelGrid(QWidget* parent, const char* naam, int tag) {
  auto* grid = new TSortGrid(parent);
  grid->setObjectName(QString::fromLatin1(naam));
  SetTag(grid, tag);
  grid->SetFixedCols(0);
  grid->SetColCount(5);
  grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                   goRowSelect);
  // The grids are not editable: their selection shows in the read-only colour.
  grid->SetSelColor(kVerdeelSelectieKleur);
  grid->SetReadOnlyColor(kVerdeelSelectieKleur);
  grid->SetSelFontColor(clWhiteColor);
  const char* koppen[] = {"Omschrijving", "Datum", "Bedrag", "Factuur", "Soort verbruik"};
  for (int c = 0; c < 5; ++c)
    grid->SetCells(c, 0, koppen[c]);
  grid->OnGetCellFormat = [](QObject*, int col, int, TGridDrawState, TFormatOptions& f,
                             TEditorKind&) {
    if (col == 2) f.AlignmentHorz = taRightJustify;
  };
  return grid;
}

}  // namespace

// Builds the controls first, then the actions and only then the buttons, because the buttons take
// their names and hints from the actions. No project is known yet, so the actions check for a
// handler when they run.
TverdeelVerbruikOverFacturenForm::TverdeelVerbruikOverFacturenForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      grOrderVerbruik(VerdeelGrid(this, "grOrderVerbruik", 71)),
      grFactuurVerbruik(VerdeelGrid(this, "grFactuurVerbruik", 72)),
      cbFacturen(new QComboBox(this)),
      lblPrjCode(new QLabel(this)),
      lblPrjOmschrijving(new QLabel(this)),
      lblFactuurBedrag(new QLabel(this)),
      lblKlantNaam(new QLabel(this)),
      lblKlantAdres(new QLabel(this)),
      lblKlantPlaats(new QLabel(this)),
      lblFctBedrag(new QLabel(this)),
      lblFctVerstuurd(new QLabel(this)),
      splitter(new QSplitter(Qt::Vertical, this)) {
  setWindowTitle(QStringLiteral("Verdeel verbruik over facturen"));
  cbFacturen->setObjectName(QStringLiteral("cbFacturen"));
  cbFacturen->setToolTip(QStringLiteral("Kies hier een factuur door er op te klikken"));
  // Without this the label would not paint the background colour that ToonLabels puts in its
  // palette.
  lblFctVerstuurd->setAutoFillBackground(true);

  // One name serves as the action's text and as its object name, from which the button names are
  // derived.
  auto actie = [this](const char* naam, const char* hint, auto slot) {
    auto* a = new QAction(QString::fromLatin1(naam), this);
    a->setObjectName(QString::fromLatin1(naam));
    a->setToolTip(QString::fromUtf8(hint));
    Guarded::connect(a, &QAction::triggered, this, slot);
    return a;
  };
  actToFct = actie("actToFct", "Voeg boven geselecteerd verbruik toe aan de onderstaande factuur",
                   [this] { NaarFactuur(); });
  actToVerbruik = actie("actToVerbruik", "Verwijder onder geselecteerd verbruik van deze factuur",
                        [this] { UitFactuur(); });
  ActAllToOrder = actie("ActAllToOrder", "Verwijder al het verbruik in deze factuur",
                        [this] { AllesUitFactuur(); });
  actAllToFct = actie("actAllToFct",
                      "Verplaats al het verbruik dat nog niet in een factuur zit, naar de "
                      "gesecteerde factuur",
                      [this] { AllesNaarFactuur(); });
  actProjectInfo = actie("actProjectInfo", "", [this] {
    // ShowProjectInfo wants a variable to report a change in; the value is not used afterwards.
    bool changed = false;
    if (handler_ != nullptr && handler_->GetProject() != nullptr && gSessionUI != nullptr)
      gSessionUI->ShowProjectInfo(*handler_->GetProject(), true, false, this, changed);
  });
  actKlantInfo = actie("actKlantInfo", "", [this] {
    TProject* project = handler_ != nullptr ? handler_->GetProject() : nullptr;
    if (project != nullptr && project->GetKlant() != nullptr && gSessionUI != nullptr)
      gSessionUI->ShowKlantGegevens(*project->GetKlant(), true, false, this);
  });
  auto infoKnop = [](QAction* a, QWidget* parent) {
    auto* knop = new QPushButton(QStringLiteral("..."), parent);
    // Drops the first three letters: actProjectInfo gives btnProjectInfo. The arrow buttons
    // further down keep the whole name, so actToFct gives btnactToFct.
    knop->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    Guarded::connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    return knop;
  };

  auto* project = new QGroupBox(QStringLiteral("Project"), this);
  auto* pl = new QGridLayout(project);
  pl->addWidget(new QLabel(QStringLiteral("Code"), project), 0, 0);
  pl->addWidget(lblPrjCode, 0, 1);
  pl->addWidget(new QLabel(QStringLiteral("Projectomschrijving"), project), 1, 0);
  pl->addWidget(lblPrjOmschrijving, 1, 1);
  pl->addWidget(new QLabel(QStringLiteral("Factuurbedrag"), project), 2, 0);
  pl->addWidget(lblFactuurBedrag, 2, 1);
  pl->addWidget(infoKnop(actProjectInfo, project), 1, 2);
  auto* klant = new QGroupBox(QStringLiteral("Klant"), this);
  auto* kl = new QGridLayout(klant);
  kl->addWidget(new QLabel(QStringLiteral("Klant"), klant), 0, 0);
  kl->addWidget(lblKlantNaam, 0, 1);
  kl->addWidget(new QLabel(QStringLiteral("Adres"), klant), 1, 0);
  kl->addWidget(lblKlantAdres, 1, 1);
  kl->addWidget(new QLabel(QStringLiteral("Plaats"), klant), 2, 0);
  kl->addWidget(lblKlantPlaats, 2, 1);
  kl->addWidget(infoKnop(actKlantInfo, klant), 0, 2);
  // The middle column, with the values, takes the spare width.
  for (QGridLayout* g : {pl, kl})
    g->setColumnStretch(1, 1);
  auto* kop = new QHBoxLayout;
  kop->addWidget(project);
  kop->addWidget(klant);

  auto* boven = new QWidget(this);
  auto* bl = new QVBoxLayout(boven);
  auto* lblNog = new QLabel(QStringLiteral("Nog te factureren verbruik"), boven);
  lblNog->setToolTip(QStringLiteral(
      "Verbruik dat hier staat is nog niet toegekend aan een factuur.\n"
      "Ga bij 'nog te factureren verbruik' staan of het verbruik dat u toe wilt kennen aan een "
      "factuur.\nKies dan linksonder bij 'Factuur' de factuur waar het verbruik naar toe moet.\n"
      "Klik op de dikke enkele rode pijl naar beneden en het verbruik wordt verplaatst.\n\n"
      "Je haalt verbruik uit een factuur door eerst de factuur te kiezen,\n"
      "daarna klik je beneden op de factuur op het verbruik dat je eruit wilt halen.\n"
      "Klik dan op de enkele, dikke, groene pijl naar boven.\n"
      "Het verbruik staat nu boven en is niet meer toegekend aan een factuur."));
  bl->addWidget(lblNog);
  bl->addWidget(grOrderVerbruik, 1);
  auto* onder = new QWidget(this);
  auto* ol = new QVBoxLayout(onder);
  auto* balk = new QHBoxLayout;
  balk->addWidget(new QLabel(QStringLiteral("Factuur"), onder));
  balk->addWidget(cbFacturen, 1);
  balk->addWidget(new QLabel(QStringLiteral("Factuurbedrag"), onder));
  balk->addWidget(lblFctBedrag);
  balk->addWidget(new QLabel(QStringLiteral("Verstuurd"), onder));
  balk->addWidget(lblFctVerstuurd);
  // Thick arrows: red down onto the invoice, green up off it; doubled for all.
  const struct {
    QAction* actie;
    const char* pijl;
    const char* kleur;
  } knoppen[] = {{actToFct, "\u25BC", "#C00000"},
                 {actToVerbruik, "\u25B2", "#008000"},
                 {ActAllToOrder, "\u25B2\u25B2", "#008000"},
                 {actAllToFct, "\u25BC\u25BC", "#C00000"}};
  for (const auto& k : knoppen) {
    QAction* a = k.actie;
    auto* knop = new QPushButton(QString::fromUtf8(k.pijl), onder);
    knop->setObjectName(QStringLiteral("btn") + a->objectName());
    knop->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(k.kleur)));
    knop->setToolTip(a->toolTip());
    Guarded::connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    // A plain push button does not follow an action by itself. This passes on the enabled state
    // that UpdateActies sets on the action; the hint is copied just once, above.
    Guarded::connect(a, &QAction::changed, knop, [knop, a] { knop->setEnabled(a->isEnabled()); });
    balk->addWidget(knop);
  }
  ol->addLayout(balk);
  ol->addWidget(new QLabel(QStringLiteral("Verbruik in de geselecteerde factuur"), onder));
  ol->addWidget(grFactuurVerbruik, 1);
  splitter->setObjectName(QStringLiteral("splitter"));
  splitter->addWidget(boven);
  splitter->addWidget(onder);

  // Above the bottom panel with OK and Afbreken.
  auto* inhoud = new QVBoxLayout(TopPanel());
  inhoud->addLayout(kop);
  inhoud->addWidget(splitter, 1);

  // Choosing another invoice refills both grids. Open blocks this signal while it fills the box.
  Guarded::connect(cbFacturen, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   [this](int) { Vul(); });
  // The arrows depend on the selected rows, so a selection in either grid sets them anew.
  grOrderVerbruik->OnRowSelected = [this](QObject*) { UpdateActies(); };
  grFactuurVerbruik->OnRowSelected = [this](QObject*) { UpdateActies(); };
  resize(760, 560);
}

int TverdeelVerbruikOverFacturenForm::Execute(TRegiewerkFactuur& factuur, bool readOnly) {
  return Open(factuur, nullptr, readOnly);
}

// Opens on the project's first invoice with the booking selected in the upper grid. That grid only
// lists bookings without an invoice, hence the test on the booking before opening. In other cases
// no window is shown and the result is mrCancel.
int TverdeelVerbruikOverFacturenForm::ExecuteForBoeking(TBaseVerbruik& boeking, bool readOnly) {
  TProject* project = boeking.GetProject();
  TFactuurHandler* handler = project != nullptr ? project->GetFactuurHandler() : nullptr;
  if (boeking.GetFactuur() == nullptr && handler != nullptr && handler->HeeftFacturen())
    return Open(*handler->GetFactuur(0), &boeking, readOnly);
  ShowMessageBeep("Er zijn geen facturen om het verbruik over te verdelen");
  return mrCancel;
}

// Sets the state the other methods lean on, shows the window and settles the result. The invoice
// must have a handler and that handler a project. The booking to select may be null.
int TverdeelVerbruikOverFacturenForm::Open(TFactuur& factuur, TBaseVerbruik* selecteer,
                                           bool readOnly) {
  handler_ = factuur.GetHandler();
  ZYL_ASSERT(handler_ != nullptr, "verdelen zonder factuurhandler");
  TProject* project = handler_->GetProject();
  ZYL_ASSERT(project != nullptr, "verdelen zonder project");
  order_ = project->GetOrder();
  selecteer_ = selecteer;
  gevraagdAlleenLezen_ = readOnly;
  oorspronkelijk_.Clear();
  {
    // Notes the present invoice of each booking, null for none, before anything can move. The list
    // itself goes at the end of this block; the pairs keep bare pointers, so bookings and invoices
    // must outlive the dialog.
    std::unique_ptr<TBaseVerbruikList> alle = order_->MaakVerbruikLijst();
    for (TBaseVerbruik* v : *alle)
      oorspronkelijk_.AddPair(v, v->GetFactuur());
  }
  LoadSettings();
  lblPrjCode->setText(QString::fromStdString(project->GetCode()));
  lblPrjOmschrijving->setText(QString::fromStdString(project->GetOmschrijving()));
  lblFactuurBedrag->setText(QString::fromStdString(project->ProjectPrijsAsString(true)));
  if (TKlant* klant = project->GetKlant()) {
    lblKlantNaam->setText(QString::fromStdString(klant->GetVolledigeNaam()));
    lblKlantAdres->setText(QString::fromStdString(klant->GetStraat()));
    lblKlantPlaats->setText(QString::fromStdString(klant->GetPlaats()));
  }
  {
    // The first item added already changes the current index, and the choice below may do so
    // again. With the signals blocked the grids are filled once, by the call to Vul after this
    // block.
    const QSignalBlocker blok(cbFacturen);
    cbFacturen->clear();
    for (int i = 0; i < handler_->AantalFacturen(0); ++i) {
      TFactuur* f = handler_->GetFactuur(i);
      cbFacturen->addItem(QString::fromStdString(f->GetCode() + " " + f->GetName()));
      // An item's place in the box equals the invoice's index in the handler; GekozenFactuur and
      // KiesFactuur rely on that, so the items must stay in this order.
      if (f == &factuur) cbFacturen->setCurrentIndex(i);
    }
  }
  Vul();
  if (selecteer_ != nullptr) {
    // Can only be done after Vul, which puts the bookings in the rows.
    grOrderVerbruik->SelectRowObject(selecteer_);
    UpdateActies();
  }
  const int result = ShowModal();
  // The moves were made on the bookings themselves, so leaving without OK has to undo them. A
  // booking noted with null and since moved to an invoice gets null again; one that never moved
  // gets the invoice it already had.
  if (!IsOkOrYes(result))
    for (TTuple* paar : oorspronkelijk_)
      static_cast<TBaseVerbruik*>(paar->First)->SetFactuur(static_cast<TFactuur*>(paar->Second));
  // If Initialise did not load the columns, the grids have no widths worth keeping and the
  // remembered ones stay.
  if (kolommenGeladen_) {
    SaveGridColumns(grOrderVerbruik);
    SaveGridColumns(grFactuurVerbruik);
  }
  SaveSettings();
  return result;
}

// Translates the index of the box to the handler's invoice. Null before Open and when nothing is
// chosen, so callers have to test it.
TFactuur* TverdeelVerbruikOverFacturenForm::GekozenFactuur() const {
  const int i = cbFacturen->currentIndex();
  if (handler_ == nullptr || i < 0 || i >= handler_->AantalFacturen(0)) return nullptr;
  return handler_->GetFactuur(i);
}

// Goes through the box, so its signal refills the grids when the choice really changes. An invoice
// that is not in the handler leaves the choice as it was. Needs the handler that Open sets.
void TverdeelVerbruikOverFacturenForm::KiesFactuur(TFactuur* factuur) {
  for (int i = 0; i < handler_->AantalFacturen(0); ++i)
    if (handler_->GetFactuur(i) == factuur) cbFacturen->setCurrentIndex(i);
}

// Depends on the chosen invoice as well as on what the caller asked, so the answer can change with
// a choice in the box.
bool TverdeelVerbruikOverFacturenForm::IsAlleenLezen() const {
  TFactuur* f = GekozenFactuur();
  return gevraagdAlleenLezen_ || f == nullptr || f->IsVerstuurd();
}

// Replaces the rows of one grid and tries to keep the selection, by object because the row numbers
// change.
void TverdeelVerbruikOverFacturenForm::VulGridMet(TSortGrid* grid,
                                                  const std::vector<TBaseVerbruik*>& boekingen) {
  TObject* huidig = grid->GetCurrentRowObject();
  grid->BeginUpdate();
  grid->ClearRows();
  // Three bookings give four rows with the heading. None gives two, and the empty row has no
  // object, so Geselecteerd finds nothing there.
  grid->SetRowCount(std::max<int>(2, static_cast<int>(boekingen.size()) + 1));
  for (size_t i = 0; i < boekingen.size(); ++i) {
    TBaseVerbruik* v = boekingen[i];
    const int r = static_cast<int>(i) + 1;
    // Ties the booking to its row; selecting and moving go by this object, not by the texts.
    grid->SetRowObject(r, v);
    grid->SetCells(0, r, v->GetOmschrijving());
    grid->SetCells(1, r, v->GetDatumTekst());
    grid->SetCells(2, r, MoneyToStr(v->GetTotaleKosten(1)));
    grid->SetCells(3, r, v->GetFactuurCode());
    grid->SetCells(4, r, VerdeelSoortWoord(v));
  }
  grid->EndUpdate();
  // Sorting moves the rows, so the selection is put back after it.
  grid->Resort();
  if (huidig != nullptr) grid->SelectRowObject(huidig);
}

// Rebuilds the window from the bookings, so a change to them must come before this call. The upper
// grid gets the bookings without an invoice; the lower one stays empty when the chosen invoice is
// not a TRegiewerkFactuur.
void TverdeelVerbruikOverFacturenForm::Vul() {
  // There is no order until Open has run, and so nothing to show.
  if (order_ == nullptr) return;
  std::vector<TBaseVerbruik*> vrij, op;
  TBaseVerbruikList alle;
  order_->GetAlleVerbruik(alle);
  for (TBaseVerbruik* v : alle)
    if (v->GetFactuur() == nullptr) vrij.push_back(v);
  if (TRegiewerkFactuur* f = GekozenRegieFactuur()) {
    std::unique_ptr<TBaseVerbruikList> lijst = f->GetBoekingen(true);
    for (TBaseVerbruik* v : *lijst)
      op.push_back(v);
  }
  VulGridMet(grOrderVerbruik, vrij);
  VulGridMet(grFactuurVerbruik, op);
  ToonLabels();
  UpdateActies();
  // Read-only: only OK, centred.
  CancelButton()->setVisible(!IsAlleenLezen());
  CenterControlsInParent({CancelButton(), OkButton()}, 10);
}

// Without a chosen invoice the amount reads as zero, the sent text is empty and its background
// white.
void TverdeelVerbruikOverFacturenForm::ToonLabels() {
  TFactuur* f = GekozenFactuur();
  lblFctBedrag->setText(QString::fromStdString(MoneyToStr(f ? f->GetBedrag(0, 1) : 0)));
  lblFctVerstuurd->setText(f ? QString::fromLatin1(f->IsVerstuurd() ? "Ja" : "Nee") : QString());
  QPalette pal = lblFctVerstuurd->palette();
  pal.setColor(QPalette::Window,
               ToQColor(f && f->IsVerstuurd() ? kVerdeelVerstuurdKleur : clWhiteColor));
  lblFctVerstuurd->setPalette(pal);
}

// The heading row and a row past the end give nullptr, and so does the blank row of an empty grid,
// since it holds no object.
TBaseVerbruik* TverdeelVerbruikOverFacturenForm::Geselecteerd(TSortGrid* grid) const {
  if (grid->Row() < 1 || grid->Row() >= grid->RowCount()) return nullptr;
  return dynamic_cast<TBaseVerbruik*>(grid->GetCurrentRowObject());
}

// Sets the four arrows by the selection. A sent invoice does not switch them off: the click then
// reaches MagVerplaatsen, which tells the user why nothing moves. The arrows for all bookings also
// need a selected row, which an empty grid cannot have.
void TverdeelVerbruikOverFacturenForm::UpdateActies() {
  const bool mag = !gevraagdAlleenLezen_;
  const bool factuur = GekozenFactuur() != nullptr;
  actToFct->setEnabled(mag && Geselecteerd(grOrderVerbruik) != nullptr);
  actAllToFct->setEnabled(mag && factuur && Geselecteerd(grOrderVerbruik) != nullptr);
  actToVerbruik->setEnabled(mag && factuur && Geselecteerd(grFactuurVerbruik) != nullptr);
  ActAllToOrder->setEnabled(mag && factuur && Geselecteerd(grFactuurVerbruik) != nullptr);
}

// Null both when nothing is chosen and when the invoice is of another kind; the cast accepts a
// null pointer.
TRegiewerkFactuur* TverdeelVerbruikOverFacturenForm::GekozenRegieFactuur() const {
  return dynamic_cast<TRegiewerkFactuur*>(GekozenFactuur());
}

// Stands before the four moves. After true the chosen invoice is certain to be a
// TRegiewerkFactuur, so the callers use GekozenRegieFactuur without a test. Only the refusal for a
// sent invoice gives a message; the others are silent.
bool TverdeelVerbruikOverFacturenForm::MagVerplaatsen() {
  TFactuur* f = GekozenRegieFactuur();
  if (f == nullptr || gevraagdAlleenLezen_) return false;
  if (!f->IsVerstuurd()) return true;
  WarningDlg("Factuur is al verzonden",
             Format("De gekozen factuur %s is al verzonden en kan dus niet meer bewerkt worden.",
                    "(" + f->GetCode() + ")"));
  return false;
}

// Moves the booking selected above to the chosen invoice. The pointer is fetched first, because
// Vul replaces the rows and with them the selection.
void TverdeelVerbruikOverFacturenForm::NaarFactuur() {
  TBaseVerbruik* v = Geselecteerd(grOrderVerbruik);
  if (v == nullptr || !MagVerplaatsen()) return;
  GekozenRegieFactuur()->KoppelBoeking(v, true);
  Vul();
  // The booking is now in the lower grid; selecting it there lets the user take it straight back.
  grFactuurVerbruik->SelectRowObject(v);
  UpdateActies();
}

// The reverse of NaarFactuur: the booking returns to the upper grid and is selected there.
void TverdeelVerbruikOverFacturenForm::UitFactuur() {
  TBaseVerbruik* v = Geselecteerd(grFactuurVerbruik);
  if (v == nullptr || !MagVerplaatsen()) return;
  GekozenRegieFactuur()->OntkoppelBoeking(v, true);
  Vul();
  grOrderVerbruik->SelectRowObject(v);
  UpdateActies();
}

void TverdeelVerbruikOverFacturenForm::AllesUitFactuur() {
  if (!MagVerplaatsen()) return;
  TRegiewerkFactuur* f = GekozenRegieFactuur();
  // The loop walks a list held here, while OntkoppelBoeking changes which bookings belong to the
  // invoice.
  std::unique_ptr<TBaseVerbruikList> lijst = f->GetBoekingen(false);
  for (TBaseVerbruik* v : *lijst)
    f->OntkoppelBoeking(v, true);
  Vul();
}

// The invoice itself gathers the bookings that have none; the grids only follow through Vul, so
// the selection above plays no part.
void TverdeelVerbruikOverFacturenForm::AllesNaarFactuur() {
  if (!MagVerplaatsen()) return;
  GekozenRegieFactuur()->KoppelOngefactureerd(true);
  Vul();
}

// ---- Remembered settings ----

void TverdeelVerbruikOverFacturenForm::LoadSettings() {
  TZylbaseDialogCancelOkForm::LoadSettings();
  TMemento* m = Memento();
  if (m == nullptr) return;
  LoadBounds();
  // The splitter's place is the single number in list 1, the same list SaveSettings writes. It is
  // only kept here; Initialise applies it, once the window has its size.
  if (m->FloatListCount() > 1 && m->FloatList(1)->Count() == 1)
    splitterDeel_ = m->FloatList(1)->Get(0);
}

// Measures the splitter as it stands when the window closes, after Cancel as well as after OK.
void TverdeelVerbruikOverFacturenForm::SaveSettings() {
  TMemento* m = Memento();
  if (m == nullptr) return;
  SaveBounds();
  SetMementoFloatList(*m, 1, TFloatList{SplitterDeel()});
}

void TverdeelVerbruikOverFacturenForm::Initialise() {
  TZylbaseDialogCancelOkForm::Initialise();
  // The grids' sizes are known once the form is on the screen: the column
  // widths are shares of a grid's width.
  if (splitterDeel_ > 0 && splitterDeel_ < 1) ZetSplitterDeel(splitterDeel_);
  // Without Open there are no bookings; the columns are not loaded and therefore not saved either.
  if (handler_ == nullptr) return;
  // A remembered sort order may move the rows: the selected bookings stay.
  for (TSortGrid* grid : {grOrderVerbruik, grFactuurVerbruik}) {
    TObject* huidig = grid->GetCurrentRowObject();
    // Shares that add up to 100: 40 for the description and 15 for each of the other four columns.
    const TFloatList widths{40, 15, 15, 15, 15};
    // The second call runs only when the first one reports false.
    if (!LoadGridColumnsList(grid, &widths, false)) LoadGridColumnsList(grid, &widths, true);
    if (huidig != nullptr) grid->SelectRowObject(huidig);
  }
  // From here on Open may save the columns.
  kolommenGeladen_ = true;
  UpdateActies();
}

// Gives the height of the bar between the grids as a share of the whole form: a bar at 280 in a
// form 560 high gives 0.5. The lower limit of 1 avoids a division by zero.
float TverdeelVerbruikOverFacturenForm::SplitterDeel() const {
  const int top = splitter->mapTo(this, splitter->handle(1)->pos()).y();
  return static_cast<float>(top) / static_cast<float>(std::max(height(), 1));
}

// The inverse of SplitterDeel. The share counts from the top of the form, so the splitter's own
// top is taken off: with share 0.5, height 560 and the splitter at 100 the upper part gets 280 -
// 100 = 180.
void TverdeelVerbruikOverFacturenForm::ZetSplitterDeel(float deel) {
  const QList<int> maten = splitter->sizes();
  // Missing sizes count as 0. The total stays the same, so what the upper part gains the lower
  // part loses, and the limits keep both from going below zero in a small window.
  const int totaal = maten.value(0) + maten.value(1);
  const int boven = std::clamp(static_cast<int>(std::lround(static_cast<double>(deel) * height())) -
                                   splitter->mapTo(this, QPoint(0, 0)).y(),
                               0, totaal);
  splitter->setSizes({boven, totaal - boven});
}
