// The year overview of the invoices.
#include "UI/factuur/overzichtFacturenFormU.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylDates.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/factuur/FactuurGatenFormU.h"
#include "UI/factuur/choseFactuurPrefixFormU.h"
#include "UI/formRegistryU.h"
#include "UI/projectGrids/mainGridsU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurNummeringU.h"
#include "classes/klantU.h"
#include "classes/memento/memento.h"
#include "classes/namedLiSearcher.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"
#include "compon/gridHintFormU.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {
constexpr int kOverzichtGridTag = 63;
// The rows of the project being edited (RGB 204, 255, 204).
constexpr TZylColor kHuidigProjectKleur = ZylRGB(204, 255, 204);
// Sizes the heading table in VulGrid as well as the grid. A further column needs a heading, a
// width and a cell in both row branches there.
constexpr int kOverzichtKolommen = 8;
}  // namespace

// Builds the window without loading anything. The overview object gets two callbacks: one that
// reads a year's projects from the store, one that lists the projects open in the session.
// handler_ stays null until Execute, which keeps the filter buttons quiet until then.
ToverzichtFacturenForm::ToverzichtFacturenForm(QWidget* owner)
    : TZylBaseForm(owner),
      overzicht_(std::make_unique<TFactuurJaarOverzicht>(
          [](int jaar, TProjectList& projecten) {
            OverviewStore().LoadFactuurOverzicht(jaar, projecten);
          },
          [] {
            std::vector<TProject*> projecten;
            TProgramSession& sessie = ProgramSession();
            for (int i = 0; i < sessie.ProjectCount(); ++i)
              projecten.push_back(sessie.GetProject(i));
            return projecten;
          })),
      grid_(new TSortGrid(this)),
      zoek_(nullptr),
      rbNotSend_(new QRadioButton(QStringLiteral("Niet verzonden"), this)),
      rbSend_(new QRadioButton(QStringLiteral("Verzonden"), this)),
      rbAll_(new QRadioButton(QStringLiteral("Allemaal"), this)),
      cbYears_(new QComboBox(this)),
      btnPrint_(new QPushButton(QStringLiteral("Print"), this)),
      btnGaten_(new QPushButton(QStringLiteral("Gaten"), this)),
      btnSluiten_(new QPushButton(QStringLiteral("Sluiten"), this)) {
  setWindowTitle(ToQString(FactuurOverzichtTitel(1)));
  rbNotSend_->setObjectName(QStringLiteral("rbNotSend"));
  rbSend_->setObjectName(QStringLiteral("rbSend"));
  rbAll_->setObjectName(QStringLiteral("rbAll"));
  cbYears_->setObjectName(QStringLiteral("cbYears"));
  btnPrint_->setObjectName(QStringLiteral("ActPrint"));
  btnGaten_->setObjectName(QStringLiteral("actGatenFactuurNummering"));
  btnGaten_->setToolTip(QStringLiteral("Gaten in de factuurnummering"));
  btnSluiten_->setObjectName(QStringLiteral("actSluiten"));
  grid_->setObjectName(QStringLiteral("grFacturen"));
  grid_->setProperty("tag", kOverzichtGridTag);
  grid_->SetOptions(grid_->Options() | goRowSelect);
  grid_->SetColCount(kOverzichtKolommen);
  grid_->SetRowCount(2);

  // The code column orders by year and number, codes that do not read as
  // codes as text; the sent marks and the texts as text.
  grid_->SortOptions().SetCompareMethod(
      [](const std::string& a, const std::string& b) { return VergelijkFactuurCodes(a, b); });
  // Only the code column uses the compare method set above. The date and the amount get their own
  // styles, because as text "10-01" would come before "9-12" and "100" before "20".
  grid_->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col == 0 ? ssCustom : col == 3 ? ssDateTime : col == 7 ? ssNumeric : ssNormal;
  };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState state,
                                  TFormatOptions& format, TEditorKind&) {
    if (row < 1) return;
    if (col == 1 || col == 3) format.AlignmentHorz = taCenter;
    if (col == 7) format.AlignmentHorz = taRightJustify;
    // The mark is painted as its picture.
    if (col == 1) format.HideText = true;
    // Returns before the project colour is chosen, so the selection also shows on rows of the
    // project being edited.
    if (state & gdSelected) {
      format.Brush.Color = clHighlight;
      format.Font.Color = clHighlightText;
      return;
    }
    // A row object is of one kind at most, so at least one of the two calls gets nullptr, and on
    // the blank row both do.
    const bool huidig = overzicht_->IsVanHuidigProject(RijFactuur(row)) ||
                        overzicht_->IsVanHuidigProject(RijOudeFactuur(row));
    format.Brush.Color = huidig ? kHuidigProjectKleur : clWhiteColor;
  };
  grid_->OnDrawCell = [this](QObject*, int col, int row, const QRect& rect, TGridDrawState) {
    TFactuur* factuur = col == 1 && row >= 1 ? RijFactuur(row) : nullptr;
    const bool oud = col == 1 && row >= 1 && RijOudeFactuur(row) != nullptr;
    if (factuur == nullptr && !oud) return;
    // An older invoice always gets the sent picture. Its test must come first: factuur is null on
    // such a row, and the short circuit keeps it from being used.
    const QImage& image = MainGridView::VerstuurdPlaatje(oud || factuur->IsVerstuurd());
    grid_->Canvas().Painter->drawImage(rect.left() + (rect.width() - image.width()) / 2,
                                       rect.top() + (rect.height() - image.height()) / 2, image);
  };
  grid_->SetOnGetHint([this](QObject*, int, int, int, int row, int&, int&, TGridHintform* hint) {
    TFactuur* factuur = row >= 1 ? RijFactuur(row) : nullptr;
    TOudeFactuur* oud = row >= 1 ? RijOudeFactuur(row) : nullptr;
    if (factuur == nullptr && oud == nullptr) return false;
    // One of the two is set here, so oud is only used when the row holds no TFactuur.
    hint->SetCaption(factuur != nullptr ? factuur->GetVerstuurdTekst() : oud->GetVerstuurdTekst());
    return true;
  });

  auto* layout = new QVBoxLayout(this);
  auto* boven = new QHBoxLayout;
  for (QRadioButton* rb : {rbNotSend_, rbSend_, rbAll_}) {
    boven->addWidget(rb);
    Guarded::connect(rb, &QRadioButton::toggled, this, [this](bool aan) {
      // A change of choice toggles two buttons, one off and one on; only the one going on refills
      // the grid. Without a handler nothing is filled, which Execute uses while it restores the
      // filter.
      if (!aan || handler_ == nullptr) return;
      FilterEnVul();
      // Before Initialise has run the focus is left alone.
      if (geactiveerd_) grid_->setFocus();
    });
  }
  boven->addStretch();
  boven->addWidget(new QLabel(QStringLiteral("Jaar"), this));
  boven->addWidget(cbYears_);
  layout->addLayout(boven);
  layout->addWidget(grid_, 1);
  auto* onder = new QWidget(this);
  onder->setFixedHeight(40);
  zoek_ = new TzoekForm(this, onder, nullptr, TNamedListSearcher::StaticClass());
  zoek_->move(10, 4);
  auto* legenda = new QHBoxLayout;
  auto* kleur = new QLabel(this);
  kleur->setFixedSize(16, 16);
  kleur->setStyleSheet(QStringLiteral("background-color: rgb(204, 255, 204); border: 1px solid"));
  legenda->addWidget(kleur);
  legenda->addWidget(new QLabel(QStringLiteral("Factuur uit huidig project"), this));
  legenda->addStretch();
  for (QPushButton* b : {btnPrint_, btnGaten_, btnSluiten_}) {
    // Keeps Enter from pressing one of these as a dialog's automatic default button.
    b->setAutoDefault(false);
    legenda->addWidget(b);
  }
  layout->addWidget(onder);
  layout->addLayout(legenda);
  // The activated signal comes only from a choice by the user, so filling the years in Execute
  // does not start a load.
  Guarded::connect(cbYears_, &QComboBox::activated, this, [this] {
    LaadFacturen();
    grid_->setFocus();
  });
  Guarded::connect(btnPrint_, &QPushButton::clicked, this, [this] { ActPrintExecute(); });
  Guarded::connect(btnGaten_, &QPushButton::clicked, this,
                   [this] { actGatenFactuurNummeringExecute(); });
  Guarded::connect(btnSluiten_, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  resize(900, 500);
}

ToverzichtFacturenForm::~ToverzichtFacturenForm() = default;

// Restores the window's place and filter, loads the year and stays until the window closes. The
// filter, columns and bounds are saved whatever the result is. The handler belongs to the caller
// and is held only for the duration of this call.
int ToverzichtFacturenForm::Execute(int jaar, TFactuurHandler& handler) {
  handler_ = &handler;
  LoadSettings();
  LoadBounds();
  TMemento& m = *Memento();
  // The filter is remembered as a list of exactly one number; any other shape counts as 1, not
  // sent.
  const int soort = m.IntListCount() > 0 && m.IntList(0)->Count() == 1 ? m.IntList(0)->Get(0) : 1;
  cbYears_->clear();
  for (int j : FactuurNummering::JarenVoorNummer(CurrentYear(), jaar))
    cbYears_->addItem(QString::number(j), j);
  // A year that is not in the list gives index -1, and LaadFacturen then falls back on the current
  // year.
  cbYears_->setCurrentIndex(cbYears_->findData(jaar));
  // Loaded before the filter is set, so the filter's toggle fills the grid.
  handler_ = nullptr;
  // A remembered number outside 1 to 3 becomes 1. With handler_ null the toggle set off here
  // returns at once, so the grid is filled a single time, by LaadFacturen below, when both year
  // and filter are known.
  ZetFilterSoort(soort >= 1 && soort <= 3 ? soort : 1);
  handler_ = &handler;
  LaadFacturen();
  const int result = ShowModal();
  SetMementoIntArray(m, 0, {FilterSoort()});
  SaveGridColumns(grid_);
  SaveBounds();
  handler_ = nullptr;
  return result;
}

// Runs when the window comes up. The conditional warning is skipped when there is no program
// session. Setting geactiveerd_ last lets later filter clicks move the focus to the grid.
void ToverzichtFacturenForm::Initialise() {
  TZylBaseForm::Initialise();
  if (auto* session = gSessionRoles.programSession)
    session->CondWarnings().ShowCondWarning(20, this);
  grid_->setFocus();
  geactiveerd_ = true;
}

// Gives 0 when no button is checked, which is the state before Execute sets one.
int ToverzichtFacturenForm::FilterSoort() const {
  return rbSend_->isChecked() ? 2 : rbAll_->isChecked() ? 3 : rbNotSend_->isChecked() ? 1 : 0;
}

// Any number other than 2 or 3 picks "Niet verzonden".
void ToverzichtFacturenForm::ZetFilterSoort(int soort) {
  (soort == 2 ? rbSend_ : soort == 3 ? rbAll_ : rbNotSend_)->setChecked(true);
}

// Passes the open handler along with the year, so handler_ must be set before this runs. The
// filter is applied again after the load, because the filtered lists come from what was loaded.
void ToverzichtFacturenForm::LaadFacturen() {
  const int jaar = cbYears_->currentIndex() >= 0 ? cbYears_->currentData().toInt() : CurrentYear();
  overzicht_->Laad(jaar, handler_);
  FilterEnVul();
}

// Changes the view of the loaded year without loading it again. The filter must run before
// VulGrid, which reads the filtered lists.
void ToverzichtFacturenForm::FilterEnVul() {
  overzicht_->Filter(FilterSoort());
  setWindowTitle(ToQString(FactuurOverzichtTitel(FilterSoort())));
  VulGrid();
}

// Goes by the object stored with the row, not by the row number, so it stays right after sorting.
// A row with an older invoice, or the blank row, gives nullptr.
TFactuur* ToverzichtFacturenForm::RijFactuur(int row) const {
  return dynamic_cast<TFactuur*>(grid_->GetRowObject(row));
}

TOudeFactuur* ToverzichtFacturenForm::RijOudeFactuur(int row) const {
  return dynamic_cast<TOudeFactuur*>(grid_->GetRowObject(row));
}

// Writes two lists below each other in one grid. With 3 invoices and 2 older ones there are 6
// rows: rows 1 to 3 take the invoices, and row 4 gives i = 4 - 1 - 3 = 0, the first older one.
void ToverzichtFacturenForm::VulGrid() {
  static const char* const koppen[kOverzichtKolommen] = {
      "factuurcode", "verstuurd",           "projectcode",         "verstuurdatum",
      "klant",       "projectomschrijving", "factuuromschrijving", "bedrag"};
  const TFactuurList& facturen = overzicht_->Gefilterd();
  const std::vector<TOudeFactuur*>& oude = overzicht_->OudeGefilterd();
  const int aantal = facturen.Count() + static_cast<int>(oude.size());
  grid_->BeginUpdate();
  // Two rows is the least: the heading and one row that stays blank when both lists are empty.
  grid_->SetRowCount(std::max(2, aantal + 1));
  for (int c = 0; c < kOverzichtKolommen; ++c)
    grid_->SetCells(c, 0, koppen[c]);
  // The widths are loaded only before the window is initialised, so a later refill leaves the
  // user's widths as they are.
  if (!Initialised()) LoadGridColumns(grid_, {9, 7, 8, 8, 17, 25, 17, 8}, true);
  for (int r = 1; r < grid_->RowCount(); ++r) {
    // The older letters' invoices after the others: their number as printed.
    const int i = r - 1 - facturen.Count();
    if (i >= 0 && i < static_cast<int>(oude.size())) {
      TOudeFactuur* o = oude[static_cast<size_t>(i)];
      const TKlant* klant = o->project != nullptr ? o->project->GetKlant() : nullptr;
      grid_->SetRowObject(r, o);
      grid_->SetCells(0, r, o->GetCode());
      // The same mark as a sent invoice below. The text itself is hidden; it serves the sorting,
      // and the picture is drawn over it.
      grid_->SetCells(1, r, ".");
      grid_->SetCells(2, r, o->project != nullptr ? o->project->GetCode() : "");
      grid_->SetCells(3, r, DateToDMYText(o->datum));
      grid_->SetCells(4, r, klant != nullptr ? klant->GetName() : "");
      grid_->SetCells(5, r, o->project != nullptr ? o->project->GetOmschrijving() : "");
      grid_->SetCells(6, r, o->GetOmschrijving());
      grid_->SetCells(7, r, MoneyToStr(o->bedrag));
      continue;
    }
    // Null only for the blank row of an empty overview. The row object and the cells are then
    // cleared, so nothing of an earlier filter stays behind.
    TFactuur* f = r - 1 < facturen.Count() ? facturen.Get(r - 1) : nullptr;
    TProject* p = f != nullptr ? f->GetProject() : nullptr;
    const TKlant* klant = p != nullptr ? p->GetKlant() : nullptr;
    grid_->SetRowObject(r, f);
    grid_->SetCells(0, r, f ? f->GetCode() : "");
    grid_->SetCells(1, r, f ? (f->IsVerstuurd() ? "." : ",") : "");
    grid_->SetCells(2, r, p ? p->GetCode() : "");
    grid_->SetCells(3, r, f ? f->GetVerstuurdDatumTekst() : "");
    grid_->SetCells(4, r, klant ? klant->GetName() : "");
    grid_->SetCells(5, r, p ? p->GetOmschrijving() : "");
    grid_->SetCells(6, r, f ? f->GetName() : "");
    grid_->SetCells(7, r, f ? f->GetBedragTekst(0, 1) : "");
  }
  grid_->EndUpdate();
  // The rows were written in list order; this puts them back in the order the user had chosen.
  grid_->Resort();
  grid_->update();
}

// Prints what the grid shows, in its present sort order. Rows with an older invoice are left out,
// so a list of only those gives the message as well.
void ToverzichtFacturenForm::ActPrintExecute() {
  TFactuurList facturen;
  for (int r = 1; r < grid_->RowCount(); ++r)
    if (TFactuur* f = RijFactuur(r)) facturen.Add(f);
  if (facturen.Count() == 0) return ShowMessageBeep("Er zijn geen facturen om te printen");
  // The print form is found by its name in the form registry. If the registered form cannot take a
  // list of invoices it is simply shown, and if the name is unknown nothing happens.
  TFormClass cls = FindFormClassByName("TprintPrevFacturenOverzichtForm");
  std::unique_ptr<TZylBaseForm> form = cls != nullptr ? CreateFormOfClass(cls, this) : nullptr;
  if (auto* print = dynamic_cast<TFacturenLijstPrinter*>(form.get()))
    print->ExecuteFacturen(facturen);
  else if (form != nullptr)
    form->ShowModal();
}

// Looks for gaps in all invoices of the loaded year, whatever the filter shows: numbers hidden by
// the filter would otherwise pass for gaps.
void ToverzichtFacturenForm::actGatenFactuurNummeringExecute() {
  const std::vector<std::pair<std::string, int>> tellingen = overzicht_->Alle().TelPrefixen();
  if (tellingen.empty()) return;
  std::string prefix = tellingen.front().first;
  // With a single prefix there is nothing to ask; with more, closing the choice without OK or yes
  // ends the action.
  if (tellingen.size() > 1) {
    TchoseFactuurPrefixForm keuze(this);
    if (!IsOkOrYes(keuze.Execute(tellingen, prefix))) return;
  }
  const std::vector<std::string> gaten = VrijeNummerTeksten(overzicht_->Alle(), prefix);
  if (gaten.empty()) return ShowMessageBeep("Er zitten geen gaten in de factuurnummering");
  TfactuurGatenForm form(this);
  form.Execute(overzicht_->Jaar(), gaten);
}
