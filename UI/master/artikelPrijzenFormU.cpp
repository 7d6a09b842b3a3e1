/*
 * Shows a list of articles in a modal grid and lets the user change purchase prices and margins,
 * one cell at a time or for the whole list. Each data row carries its article as row object.
 * ToonRij reads the cell texts from that article's price, so after a change the rows are drawn
 * again from the articles. Cell edits pass through ValideerCel and are stored there, while bulk
 * changes go through the undo factory so that they can be taken back. Closing runs through done,
 * which first offers to restore the bulk changes and then has SlaAllesOp store the articles. The
 * article list is borrowed from the caller for the duration of Execute.
 */
#include "UI/master/artikelPrijzenFormU.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "All/widgets/zylControls.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "UI/master/vraagPercentageFormsU.h"
#include "classes/artikelPrijsRegelsU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/objectStore.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "classes/veldRegels.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"
#include "platform/scopeGuard.h"

namespace {

constexpr int kPrijzenGridTag = 28;

// Gives nullptr when the row has no object or holds something other than an article. Callers use
// that to recognise the blank row of an empty list.
TArtikel* PrijsRijArtikel(const TSortGrid* grid, int row) {
  return dynamic_cast<TArtikel*>(grid->GetRowObject(row));
}

}  // namespace

TArtikelPrijzenForm::TArtikelPrijzenForm(QWidget* owner)
    : TZylBaseForm(owner),
      grArtikelen(new TSortGrid(this)),
      pnlVoortgang(new QWidget(this)),
      pbVoortgang(new QProgressBar(pnlVoortgang)),
      menu(new QMenuBar(this)),
      toolbar(new QToolBar(this)) {
  grArtikelen->setObjectName(QStringLiteral("grArtikelen"));
  grArtikelen->setProperty("tag", kPrijzenGridTag);
  grArtikelen->SetOptions(grArtikelen->Options() | goEditing);
  grArtikelen->SetColCount(kolAantal);
  grArtikelen->SetRowCount(2);
  // Only purchase price and margin accept input; the sale price follows from them on redraw. Row 0
  // holds the headings, and while busy_ is set the cells are closed.
  grArtikelen->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    canEdit = !busy_ && row > 0 && (col == kolInkoop || col == kolMarge) &&
              PrijsRijArtikel(grArtikelen, row) != nullptr;
  };
  // The lambda passes the text by reference, so ValideerCel can replace what was typed by the
  // formatted value.
  grArtikelen->OnCellValidate = [this](QObject*, int col, int row, const std::string&,
                                       std::string& text,
                                       bool& valid) { valid = ValideerCel(col, row, text); };
  // The price and margin columns sort by value; as plain text "10" would come before "9".
  grArtikelen->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col == kolInkoop || col == kolMarge || col == kolVerkoop ? ssNumeric : ssNormal;
  };
  grArtikelen->OnGetCellFormat = [](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                    TEditorKind&) {
    const bool links = col == kolNaam || col == kolFabrikant;
    if (row == 0)
      f.AlignmentHorz = links ? taLeftJustify : taCenter;
    else
      f.AlignmentHorz = links || col == kolEenheid ? taLeftJustify : taRightJustify;
  };
  grArtikelen->OnRowSelected = [this](QObject*) { UpdateActions(); };

  TActionList* a = BaseActions();
  WijzigInkoopprijzen =
      a->AddAction("WijzigInkoopprijzen", "Inkoop", -1, [this] { WijzigInkoopprijzenExecute(); });
  WijzigInkoopprijzen->setToolTip(
      QStringLiteral("Verhoog de inkoopprijzen van alle artikelen met een vast percentage"));
  actWijzigMarge = a->AddAction("actWijzigMarge", "Marge", -1, [this] { actWijzigMargeExecute(); });
  actWijzigMarge->setToolTip(QStringLiteral("Wijzig marge tussen inkoop- en verkoopprijzen"));
  VerwijderArtikelUitSelectie = a->AddAction("VerwijderArtikelUitSelectie", "Uit selectie", -1,
                                             [this] { VerwijderArtikelUitSelectieExecute(); });
  VerwijderArtikelUitSelectie->setToolTip(
      QStringLiteral("Verwijder artikel uit selectie (het artikel zelf wordt niet(!) gewist"));
  actUndo = a->AddAction("actUndo", "Herstel", -1, [this] { actUndoExecute(); });
  actUndo->setToolTip(QStringLiteral("Herstel de prijzen"));
  // Going back also closes with mrOk, so the modal result alone does not tell it from "Sluiten".
  // The flags in state_ make the difference, and done reads BackPressed as well.
  Prev = a->AddAction("Prev", "<< Vorige", -1, [this] {
    state_.BackPressed = true;
    SetModalResult(mrOk);
  });
  Next = a->AddAction("Next", "Sluiten", -1, [this] {
    state_.NextPressed = true;
    SetModalResult(mrOk);
  });
  Next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  // state_ gets no mark for a cancel, therefore afgebroken_ remembers it for the question in done.
  actCancel = a->AddAction("actCancel", "Afbreken", -1, [this] {
    afgebroken_ = true;
    SetModalResult(mrCancel);
  });

  // The toolbar shows this action under a longer text than the menu does. It is a separate
  // QAction, so its enabled state has to be copied over on each change of WijzigInkoopprijzen.
  auto* inkoopKnop = new QAction(QStringLiteral("Inkoopprijzen"), this);
  inkoopKnop->setToolTip(WijzigInkoopprijzen->toolTip());
  Guarded::connect(inkoopKnop, &QAction::triggered, WijzigInkoopprijzen, &QAction::trigger);
  Guarded::connect(WijzigInkoopprijzen, &QAction::changed, inkoopKnop, [inkoopKnop, this] {
    inkoopKnop->setEnabled(WijzigInkoopprijzen->isEnabled());
  });
  toolbar->addAction(inkoopKnop);
  for (QAction* x : {actWijzigMarge, VerwijderArtikelUitSelectie, actUndo})
    toolbar->addAction(x);
  menu->addMenu(QStringLiteral("Bestand"))->addAction(Next);
  QMenu* prijzen = menu->addMenu(QStringLiteral("Prijzen"));
  for (QAction* x : {WijzigInkoopprijzen, actWijzigMarge, VerwijderArtikelUitSelectie, actUndo})
    prijzen->addAction(x);

  auto* voortgang = new QVBoxLayout(pnlVoortgang);
  voortgang->addWidget(new QLabel(QStringLiteral("Bijwerken van de artikelen"), pnlVoortgang));
  voortgang->addWidget(pbVoortgang);
  pbVoortgang->setRange(0, 100);
  pnlVoortgang->hide();

  auto* knoppen = new QWidget(this);
  btnCancel = new TZylBitButton(knoppen);
  btnPrev = new TZylBitButton(knoppen);
  btnNext = new TZylBitButton(knoppen);
  btnCancel->SetAction(actCancel);
  btnPrev->SetAction(Prev);
  btnNext->SetAction(Next);
  auto* rij = new QHBoxLayout(knoppen);
  rij->addStretch(1);
  for (TZylBitButton* b : {btnCancel, btnPrev, btnNext}) {
    b->setMinimumSize(110, 30);
    rij->addWidget(b);
  }
  rij->addStretch(1);
  auto* kolom = new QVBoxLayout(this);
  kolom->setMenuBar(menu);
  kolom->addWidget(toolbar);
  kolom->addWidget(grArtikelen, 1);
  kolom->addWidget(pnlVoortgang);
  kolom->addWidget(knoppen);
  resize(820, 560);
}

TArtikelPrijzenForm::~TArtikelPrijzenForm() = default;

// Without a program session the form falls back on its own factory. Ask for it through this method
// each time, so that filling, undoing and clearing concern the same one.
TSessionUndoFactory& TArtikelPrijzenForm::Undo() {
  auto* sessie = gSessionRoles.programSession;
  return sessie != nullptr ? sessie->UndoFactory() : eigenUndo_;
}

// The undo factory is cleared before and after the run, because it may be the session's: groups
// left by others must not be undone here, nor these groups later elsewhere. The caller must keep
// the list alive until this returns.
int TArtikelPrijzenForm::Execute(const std::string& caption, TArtikelList& artikelen) {
  ClearStepState(state_);
  afgebroken_ = false;
  Undo().Clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  artikelen_ = &artikelen;
  uitSelectie_.Clear();
  setWindowTitle(ToQString(caption));
  LoadSettings();
  LoadBounds();
  // The zero timer postpones loading the columns until the event loop runs, thus after the
  // FillGrid below.
  QTimer::singleShot(0, this, [this] { LoadGridColumnsList(grArtikelen, nullptr, false); });
  FillGrid();
  QApplication::restoreOverrideCursor();
  const int result = ShowModal();
  SaveGridColumns(grArtikelen);
  SaveBounds();
  Undo().Clear();
  // The list belongs to the caller, so the pointer is dropped as soon as the window has closed.
  artikelen_ = nullptr;
  uitSelectie_.Clear();
  return result;
}

// Rebuilds the grid from artikelen_ and must run again whenever that list changes, since row
// numbers follow list positions.
void TArtikelPrijzenForm::FillGrid() {
  const int n = artikelen_ != nullptr ? artikelen_->Count() : 0;
  // One heading row plus a row per article, with at least one data row: 5 articles give 6 rows,
  // none gives 2.
  grArtikelen->SetRowCount(std::max(n + 1, 2));
  const char* koppen[] = {"naam", "fabrikant", "inkoop", "eenheid", "marge %", "verkoop"};
  for (int c = 0; c < kolAantal; ++c)
    grArtikelen->SetCells(c, 0, koppen[c]);
  if (n == 0)
    for (int c = 0; c < kolAantal; ++c)
      grArtikelen->SetCells(c, 1, "");
  // List index i lands in row i + 1. The object has to be set before ToonRij, which finds its
  // article through it.
  for (int i = 0; i < n; ++i) {
    grArtikelen->SetRowObject(i + 1, artikelen_->Get(i));
    ToonRij(i + 1);
  }
  // Clears the article a previous fill may have left on the blank row, which would otherwise stay
  // editable.
  if (n == 0) grArtikelen->SetRowObject(1, nullptr);
  UpdateActions();
}

// Refreshes one row from its article. A row without an article is left as it is, so callers may
// loop over the blank row too; without a price the amounts become empty.
void TArtikelPrijzenForm::ToonRij(int row) {
  TArtikel* artikel = PrijsRijArtikel(grArtikelen, row);
  if (artikel == nullptr) return;
  const TArtikelPrijs* prijs = artikel->GetPrijs();
  const Tproducent* producent = artikel->GetProducent();
  grArtikelen->SetCells(kolNaam, row, artikel->GetName());
  grArtikelen->SetCells(kolFabrikant, row, producent != nullptr ? producent->GetName() : "");
  // Prices with the decimals they are used with, as every window shows them
  // (a raise of 10 % on 9,95 is 10,945, not 10,95).
  grArtikelen->SetCells(kolInkoop, row, prijs ? BedragTekst(prijs->GetPrijs(PrijsInkoop)) : "");
  grArtikelen->SetCells(kolEenheid, row, "/" + artikel->GetArtikelGroepEenheidTekst(false));
  grArtikelen->SetCells(kolMarge, row, prijs ? NumberText(prijs->GetPercVerkoop(), 0, 2) : "");
  grArtikelen->SetCells(kolVerkoop, row, prijs ? BedragTekst(prijs->GetPrijs(PrijsVerkoop)) : "");
}

void TArtikelPrijzenForm::UpdateActions() {
  const bool lijst = artikelen_ != nullptr && artikelen_->Count() > 0;
  WijzigInkoopprijzen->setEnabled(!busy_ && lijst);
  actWijzigMarge->setEnabled(!busy_ && lijst);
  VerwijderArtikelUitSelectie->setEnabled(!busy_ && grArtikelen->Row() > 0 &&
                                          PrijsRijArtikel(grArtikelen, grArtikelen->Row()) !=
                                              nullptr);
  actUndo->setEnabled(Undo().GroupCount() > 0);
}

// tekst goes in as typed and comes back as the formatted stored value. A false result leaves the
// price untouched. Single-cell edits are not handed to the undo factory, so "Herstel" does not
// cover them.
bool TArtikelPrijzenForm::ValideerCel(int col, int row, std::string& tekst) {
  TArtikel* artikel = PrijsRijArtikel(grArtikelen, row);
  TArtikelPrijs* prijs = artikel != nullptr ? artikel->GetPrijs() : nullptr;
  if (prijs == nullptr || (col != kolInkoop && col != kolMarge)) return false;
  // The number format is tested first; the column's own rule only runs on a text that passed, and
  // the first error found is the one shown.
  std::string fout = CheckFloatText(tekst);
  if (fout.empty()) fout = col == kolInkoop ? CheckPrijs(tekst) : CheckPercentage(tekst);
  if (!fout.empty()) {
    ShowMessageBeep(fout);
    return false;
  }
  const TMoney waarde = StrToMoney(TrimText(tekst));
  if (col == kolInkoop) {
    prijs->SetPrijs(PrijsInkoop, waarde);
    tekst = BedragTekst(prijs->GetPrijs(PrijsInkoop));
  } else {
    prijs->SetPercVerkoop(waarde);
    tekst = NumberText(prijs->GetPercVerkoop(), 0, 2);
  }
  // The whole row is redrawn, because a new purchase price or margin also affects the sale price
  // beside it.
  ToonRij(row);
  artikel->update();
  return true;
}

// Asks for a percentage and applies it to the whole list, registering the old prices with the undo
// factory. Any answer but mrOk or mrYes changes nothing.
void TArtikelPrijzenForm::WijzigInkoopprijzenExecute() {
  if (busy_ || artikelen_ == nullptr || artikelen_->Count() == 0) return;
  TvraagInkoopPercentageForm vraag(this);
  TMoney p = 0;
  const int result = vraag.Vraag(p);
  if (result != mrOk && result != mrYes) return;
  VerhoogInkoopprijzen(*artikelen_, p, Undo(), Now());
  // Starts at 1 to skip the headings.
  for (int r = 1; r < grArtikelen->RowCount(); ++r)
    ToonRij(r);
  UpdateActions();
}

void TArtikelPrijzenForm::actWijzigMargeExecute() {
  if (busy_ || artikelen_ == nullptr || artikelen_->Count() == 0) return;
  TvraagVerkoopPercentageForm vraag(this);
  TMoney p = 0;
  const int result = vraag.Vraag(p);
  if (result != mrOk && result != mrYes) return;
  ZetMarge(*artikelen_, p, Undo(), Now());
  for (int r = 1; r < grArtikelen->RowCount(); ++r)
    ToonRij(r);
  UpdateActions();
}

// Takes back the latest group, so repeated use walks backwards through the bulk changes until
// GroupCount is 0.
void TArtikelPrijzenForm::actUndoExecute() {
  if (Undo().GroupCount() == 0) return;
  Undo().UndoLast();
  for (int r = 1; r < grArtikelen->RowCount(); ++r)
    ToonRij(r);
  UpdateActions();
}

// The article leaves the caller's list but is kept in uitSelectie_, so that SlaAllesOp still
// stores it. Its row disappears through FillGrid, which renumbers the rows below.
void TArtikelPrijzenForm::VerwijderArtikelUitSelectieExecute() {
  TArtikel* artikel = PrijsRijArtikel(grArtikelen, grArtikelen->Row());
  if (busy_ || artikel == nullptr || artikelen_ == nullptr) return;
  artikelen_->Remove(artikel);
  if (uitSelectie_.IndexOf(artikel) < 0) uitSelectie_.Add(artikel);
  FillGrid();
}

void TArtikelPrijzenForm::SlaAllesOp() {
  if (artikelen_ == nullptr) return;
  busy_ = true;
  UpdateActions();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  pnlVoortgang->show();
  const int n = artikelen_->Count();
  // Hides the panel, restores the cursor and clears busy_ on every way out, also when storing
  // throws. It is declared before the batch and therefore runs after the batch is destroyed.
  auto klaar = platform::OnExit([this] {
    pnlVoortgang->hide();
    QApplication::restoreOverrideCursor();
    busy_ = false;
  });
  // The rows are held back and written together: one open per table.
  TUpdateBatch batch(ObjectStore());
  for (int i = 0; i < n; ++i) {
    artikelen_->Get(i)->update();
    // The share of articles handled before this one: i = 3 of n = 8 gives 37.5, shown as 38. With
    // n = 0 the loop does not run, so there is no division by zero.
    pbVoortgang->setValue(static_cast<int>(std::lround(i * 100.0 / n)));
  }
  for (TArtikel* artikel : uitSelectie_)
    artikel->update();
  batch.Schrijf();
}

// Every accepted close passes here, whatever the result, so cancelling stores the articles as
// well. The order matters: the open cell edit first, then the possible restore, then storing, so
// that what is written is what the user settled on.
void TArtikelPrijzenForm::done(int result) {
  if (busy_) {
    ShowMessageBeep(
        "Het programma is nog bezig met bijwerken van de artikelen. U kunt hier het scherm nog "
        "niet sluiten");
    return;
  }
  CommitGridEdit();
  // Bulk changes can be taken back when the step is left without finishing;
  // single-cell edits are stored already.
  if ((state_.BackPressed || afgebroken_) && !Undo().IsEmpty()) {
    const int antwoord = AskYesNo("Gewijzigde artikelprijzen",
                                  "U heeft prijzen gewijzigd. Wilt u die prijzen herstellen", mrOk);
    // UndoAll must come before SlaAllesOp, which then writes the restored prices. Another answer
    // keeps the changes.
    if (antwoord == mrOk || antwoord == mrYes) Undo().UndoAll();
  }
  SlaAllesOp();
  TZylBaseForm::done(result);
}
