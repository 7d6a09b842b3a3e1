/*
 * Fills a grid with results per project or per customer while a walker runs over the chosen
 * period. Start makes a new walker, has the subclass attach its callbacks through ZetCallbacks and
 * stays inside Run until the walk ends, with rows added or refreshed from those callbacks. The
 * rows hold plain pointers to the walker's records, so the grid must be emptied before a walker is
 * replaced or drops its records. Events are handled during the walk, so a click or a close can
 * arrive halfway; these only ask the walker to stop, and Start completes a held-back close
 * afterwards.
 */
#include "UI/management/projectResultatenFormU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cctype>

#include "All/Intlist.h"
#include "All/widgets/zylControls.h"
#include "All/zylDates.h"
#include "DataAccess/programSessionU.h"
#include "UI/formRegistryU.h"
#include "UI/management/managementAfdrukkenU.h"
#include "UI/management/tijdvakFormU.h"
#include "UI/management/walkVensterU.h"
#include "classes/classIdU.h"
#include "classes/klantU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"
#include "compon/zylGraphics.h"
#include "platform/scopeGuard.h"

namespace {

constexpr int kResultatenWaarschuwing = 19;

// The white background shows only because auto fill is switched on; a plain label leaves its
// parent's colour visible.
QLabel* ResultaatTotaalLabel(const char* naam, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(naam));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, Qt::white);
  label->setPalette(p);
  return label;
}

// The archive goes first: an archived project reads "archief" whatever its state is.
std::string ResultaatStatus(const TProject& project) {
  if (project.IsInArchief()) return "archief";
  std::string tekst = ProjectStateToString(project.GetProjectState());
  // An empty state text has no first character to change. The cast to unsigned char is needed
  // because tolower is undefined for negative char values.
  if (!tekst.empty())
    tekst[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(tekst[0])));
  return tekst;
}

// Black is set explicitly too, so a colour already present in f does not stay behind on a row
// without a loss.
void ResultaatRood(TFormatOptions& f, bool rood) {
  f.Font.Color = rood ? clRed : clBlack;
}

}  // namespace

// ---- TBaseResultatenForm ----

TBaseResultatenForm::TBaseResultatenForm(QWidget* owner)
    : TZylBaseForm(owner), grid_(new TSortGrid(this)) {
  grid_->setObjectName(QStringLiteral("grProjecten"));
  grid_->SetOptions(grid_->Options() | goRowSelect);
  grid_->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = false; };
  grid_->SortOptions().SetCompareMethod(
      [](const std::string& a, const std::string& b) { return CompareNumericCells(a, b); });
  // The right-hand panel and its layout are members because a subclass can add its own group under
  // the period and the buttons.
  rechts_ = new QWidget(this);
  rechtsLayout_ = new QVBoxLayout(rechts_);
  auto* gbTijdvak = new QGroupBox(QStringLiteral("Tijdvak"), rechts_);
  auto* tijdvakLayout = new QVBoxLayout(gbTijdvak);
  tijdvak_ = new TTijdVakForm(gbTijdvak);
  tijdvakLayout->addWidget(tijdvak_);
  rechtsLayout_->addWidget(gbTijdvak);
  auto* gbKnoppen = new QGroupBox(rechts_);
  auto* knoppenLayout = new QVBoxLayout(gbKnoppen);
  btnStart_ = new QPushButton(QStringLiteral("Start"), gbKnoppen);
  btnStart_->setObjectName(QStringLiteral("btnStart"));
  btnStart_->setDefault(true);
  btnCancel_ = new QPushButton(QStringLiteral("Afbreken"), gbKnoppen);
  knoppenLayout->addWidget(btnStart_);
  knoppenLayout->addWidget(btnCancel_);
  rechtsLayout_->addWidget(gbKnoppen);
  btnPrint_ = new QPushButton(QStringLiteral("Print"), this);
  auto* btnClose = new QPushButton(QStringLiteral("Sluiten"), this);
  auto* layout = new QHBoxLayout(this);
  // Stretch 1 gives the grid the extra width when the window grows; the column of buttons has no
  // stretch.
  layout->addWidget(grid_, 1);
  auto* kolom = new QVBoxLayout();
  kolom->addWidget(rechts_);
  kolom->addStretch();
  kolom->addWidget(btnPrint_);
  kolom->addWidget(btnClose);
  layout->addLayout(kolom);
  Guarded::connect(btnStart_, &QPushButton::clicked, this, [this] { Start(); });
  // Afbreken is virtual, so the click reaches the subclass's version where there is one.
  Guarded::connect(btnCancel_, &QPushButton::clicked, this, [this] { Afbreken(); });
  Guarded::connect(btnPrint_, &QPushButton::clicked, this, [this] { Print(); });
  Guarded::connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  resize(1000, 550);
  // No callback is needed: the period is read from the chooser when a walk starts, when printing
  // and when the settings are saved.
  tijdvak_->Execute(nullptr);
}

TBaseResultatenForm::~TBaseResultatenForm() = default;

// Expects a width for each heading, in the same order. The column count is set before the cells of
// row 0 are written, as ten headings need columns 0 to 9 to exist.
void TBaseResultatenForm::ZetKoppen(const std::vector<std::string>& koppen,
                                    const std::vector<float>& breedtes) {
  grid_->SetColCount(static_cast<int>(koppen.size()));
  LeegGrid();
  for (size_t col = 0; col < koppen.size(); ++col)
    grid_->SetCells(static_cast<int>(col), 0, koppen[col]);
  TFloatList lijst;
  for (float b : breedtes)
    lijst.Add(b);
  if (!LoadGridColumnsList(grid_, &lijst, false)) LoadGridColumnsList(grid_, &lijst, true);
}

// Two rows stay: the headings in row 0 and an empty row 1, which NieuweRij hands out first.
void TBaseResultatenForm::LeegGrid() {
  grid_->ClearRows();
  grid_->SetRowCount(2);
}

// A last row without a record counts as free. After LeegGrid there are 2 rows and row 1 is free,
// so 1 is returned; once row 1 has its record, the next call grows the grid to 3 rows and returns
// 2. The caller must attach a record, or the same row is handed out again.
int TBaseResultatenForm::NieuweRij() {
  if (grid_->GetRowObject(grid_->RowCount() - 1) != nullptr)
    grid_->SetRowCount(grid_->RowCount() + 1);
  return grid_->RowCount() - 1;
}

// Start and Afbreken are each other's opposite; Print also needs a walker that has finished its
// walk. Must be called again whenever the busy state may have changed.
void TBaseResultatenForm::UpdateActies() {
  btnStart_->setEnabled(!IsBusy());
  btnCancel_->setEnabled(IsBusy());
  btnPrint_->setEnabled(walker_ != nullptr && !IsBusy() && walker_->IsDone());
}

void TBaseResultatenForm::Initialise() {
  btnStart_->setFocus();
  // The warning is skipped when there is no session or no program session to ask for it.
  if (gSessionRoles.session != nullptr)
    if (auto* sessie = gSessionRoles.programSession)
      sessie->CondWarnings().ShowCondWarning(kResultatenWaarschuwing, this);
  UpdateActies();
}

void TBaseResultatenForm::Start() {
  // Events are processed during Run, so a second start can arrive while the first is still on the
  // stack. Replacing the walker then would destroy the one that is running.
  if (IsBusy()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LeegGrid();
  // The rows point at the previous walker's records: the grid is empty first.
  walker_ = std::make_unique<TPrjResultatenWalker>();
  tijdvak_->GetPeriode(walker_->Periode());
  // Lets the window handle clicks and closing during the walk; without it Afbreken would not
  // respond until Run returned.
  walker_->OnProcessMessages = [] { QCoreApplication::processEvents(); };
  // The callbacks must be in place before Run, as they fire from within it.
  ZetCallbacks(*walker_);
  UpdateActies();
  {
    // Runs on leaving this block, also when Run throws, so the wait cursor does not stay behind.
    // The block ends before the close below, which therefore finds the buttons already updated.
    auto klaar = platform::OnExit([this] {
      QApplication::restoreOverrideCursor();
      UpdateActies();
    });
    walker_->Run();
  }
  // Uitgesteld gives -1 when no close was asked for. Any result from 0 up was held back during the
  // walk and is now carried out, with the walker out of Run.
  if (sluiting_.Uitgesteld() >= 0) SetModalResult(sluiting_.Uitgesteld());
}

// Only asks the walker to stop: Run returns later, inside Start, which then restores the cursor
// and the buttons.
void TBaseResultatenForm::Afbreken() {
  if (IsBusy()) walker_->Abort();
}

// The common end of a finished walk, called from OnDone in both windows. The progress window
// closes before the grid is sorted and takes the focus.
void TBaseResultatenForm::WalkKlaarBasis() {
  CloseProgress();
  ToonGridNaWalk(*grid_);
}

void TBaseResultatenForm::Print() {
  // The button is disabled in these cases, but Print is public and can be called without it.
  if (walker_ == nullptr || IsBusy() || !walker_->IsDone()) return;
  TDateRange periode;
  tijdvak_->GetPeriode(periode);
  // The row count includes the heading row, and the cell texts are fetched through the callback.
  // The subclass supplies the class id for the preview.
  PrintResultaten(
      PreviewClassId(), this, periode, grid_->ColCount(), grid_->RowCount(),
      [this](int col, int row) { return grid_->Cells(col, row); }, walker_->Totalen());
}

void TBaseResultatenForm::done(int result) {
  // While the walk runs, the result is kept and the walker asked to stop. Nothing is saved yet;
  // that happens when Start closes the window for real.
  if (sluiting_.Uitstellen(IsBusy(), walker_.get(), result)) return;
  SaveSettings();
  TZylBaseForm::done(result);
}

void TBaseResultatenForm::LoadSettings() {
  TZylBaseForm::LoadSettings();
  TMemento* m = Memento();
  TDateRange periode;
  // The shape check comes before the reads: list 0 must have four values and list 1 two, so that
  // Get(0) and Get(1) on list 1 exist.
  if (m != nullptr && MementoFloatShapeIs(*m, {4, 2})) {
    LoadBounds();
    periode.SetRange(m->FloatList(1)->Get(0), m->FloatList(1)->Get(1));
  } else {
    periode.SetCurrentYear();
  }
  tijdvak_->SetPeriode(periode);
}

void TBaseResultatenForm::SaveSettings() {
  TMemento* m = Memento();
  if (m == nullptr) return;
  SaveBounds();
  TDateRange periode;
  tijdvak_->GetPeriode(periode);
  // A float holds whole numbers exactly up to 16777216, so a whole day number such as 45000 comes
  // back unchanged.
  SetMementoFloatList(*m, 1,
                      TFloatList{static_cast<float>(periode.GetBegindatum()),
                                 static_cast<float>(periode.GetEinddatum())});
  SaveGridColumns(grid_);
}

void TBaseResultatenForm::closeEvent(QCloseEvent* event) {
  // Closing the window by its frame counts as cancel. Ignoring the event keeps the window alive
  // until Run has returned.
  if (sluiting_.Uitstellen(IsBusy(), walker_.get(), mrCancel)) {
    event->ignore();
    return;
  }
  TZylBaseForm::closeEvent(event);
}

// ---- TProjectResultatenForm ----

TProjectResultatenForm::TProjectResultatenForm(QWidget* owner) : TBaseResultatenForm(owner) {
  setWindowTitle(QStringLiteral("Resultaten per project"));
  grid_->setProperty("tag", 55);
  auto* gbTotalen = new QGroupBox(QStringLiteral("Totalen"), rechts_);
  auto* totalen = new QGridLayout(gbTotalen);
  lblTotInkomsten_ = ResultaatTotaalLabel("lblTotInkomsten", gbTotalen);
  lblTotUitgaven_ = ResultaatTotaalLabel("lblTotUitgaven", gbTotalen);
  lblTotWinst_ = ResultaatTotaalLabel("lblTotWinst", gbTotalen);
  lblWinstPerc_ = ResultaatTotaalLabel("lblWinstPerc", gbTotalen);
  const char* namen[] = {"Inkomsten", "Uitgaven", "Winst", "Winstpercentage"};
  // Runs parallel to namen: index i gives both the caption and the value label of row i, so the
  // two arrays must keep the same order.
  QLabel* waarden[] = {lblTotInkomsten_, lblTotUitgaven_, lblTotWinst_, lblWinstPerc_};
  for (int i = 0; i < 4; ++i) {
    totalen->addWidget(new QLabel(QString::fromLatin1(namen[i]), gbTotalen), i, 0);
    totalen->addWidget(waarden[i], i, 1);
  }
  rechtsLayout_->addWidget(gbTotalen);
  // Dates and amounts need their own style, since as plain text "10" would sort before "9". Column
  // 3 is the date, 6 to 8 are amounts and 9 is the percentage; the rest sorts as text.
  grid_->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col == 3               ? ssDateTime
            : col >= 6 && col <= 8 ? ssNumeric
            : col == 9             ? ssCustom
                                   : ssNormal;
  };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                  TEditorKind&) {
    auto* record = dynamic_cast<TPrjResultOverzicht*>(grid_->GetRowObject(row));
    // The empty first data row has no record and gets the heading format as well, which also keeps
    // a null record away from the profit test below.
    if (row == 0 || record == nullptr) {
      SetHeaderCellFormat(grid_, false, f);
      return;
    }
    f.AlignmentHorz = col >= 3 && col <= 5 ? taCenter : col >= 6 ? taRightJustify : taLeftJustify;
    // Columns 8 and 9, profit and percentage, turn red together when the project made a loss.
    if (col >= 8) ResultaatRood(f, record->Winst() < 0);
  };
  WisTotalen();
  InitKolommen();
  // Opened by name as well as through Execute: the settings come with it,
  // under this window's own class id.
  LoadSettings();
}

// Called from this class's own constructor: the base constructor could not reach it, as the
// override does not exist yet at that point.
void TProjectResultatenForm::InitKolommen() {
  ZetKoppen({"Projectcode", "klant", "omschrijving", "calculatiedatum", "soort", "status",
             "inkomsten", "kostprijs", "winst", "winstperc."},
            {9, 13, 13, 9, 9, 9, 9, 9, 9, 9});
}

// The tooltip goes too, otherwise the percentage warning of an earlier walk would remain on an
// empty label.
void TProjectResultatenForm::WisTotalen() {
  for (QLabel* label : {lblTotInkomsten_, lblTotUitgaven_, lblTotWinst_, lblWinstPerc_}) {
    label->clear();
    label->setToolTip(QString());
  }
}

// In the totals, index 1 is the income and 0 the expenses, the reverse of the label order. The
// percentage is left out here; it is filled in when the walk is done.
void TProjectResultatenForm::ToonTotalen() {
  const TTotResultaten& t = walker_->Totalen();
  lblTotInkomsten_->setText(ToQString(WithCurrencySymbol(t.GetText(1))));
  lblTotUitgaven_->setText(ToQString(WithCurrencySymbol(t.GetText(0))));
  lblTotWinst_->setText(ToQString(WithCurrencySymbol(t.WinstText())));
}

void TProjectResultatenForm::ZetCallbacks(TPrjResultatenWalker& walker) {
  WisTotalen();
  walker.OnProjectComputed = [this](TBaseProjectWalker& w) {
    TBaseProjectOverzicht* record = w.OverviewOf(w.CurrentProject());
    ZYL_ASSERT(record != nullptr, "resultaten: geen record voor het project");
    const int row = NieuweRij();
    // The record must be attached before VulRij, which reads it back from the row.
    grid_->SetRowObject(row, record);
    VulRij(row);
  };
  walker.OnProgress = [this](const std::string& text, int perc) {
    // The progress window is made at the first progress call and reused after that.
    if (ProgressForm() == nullptr) ShowProgress("Resultaten per project", 60);
    StepProgress(text, static_cast<float>(perc));
    // Start updated the buttons before Run began; this call makes them follow the walk once it is
    // busy.
    UpdateActies();
    ToonTotalen();
    return true;
  };
  walker.OnDone = [this](TBaseProjectWalker&) {
    WalkKlaarBasis();
    TMoney perc = 0;
    std::string waarschuwing;
    // Fills the warning that becomes the tooltip; the text of the label itself comes from
    // PercentText.
    walker_->Totalen().ProfitPercentText(perc, waarschuwing);
    lblWinstPerc_->setText(ToQString(walker_->Totalen().PercentText()));
    lblWinstPerc_->setToolTip(ToQString(waarschuwing));
  };
  walker.OnAborted = [this](TBaseProjectWalker&) {
    // The records go right after this: no row or total may keep them.
    LeegGrid();
    WisTotalen();
  };
}

void TProjectResultatenForm::Afbreken() {
  // The totals are cleared at once, and again in OnAborted, because a progress call in between can
  // fill them anew.
  TBaseResultatenForm::Afbreken();
  WisTotalen();
}

// The row must already hold a TPrjResultOverzicht: the cast is not checked and the record is used
// straight away.
void TProjectResultatenForm::VulRij(int row) {
  auto* record = static_cast<TPrjResultOverzicht*>(grid_->GetRowObject(row));
  const TProject& project = *record->GetProject();
  grid_->SetCells(0, row, project.GetCode());
  grid_->SetCells(1, row, project.GetKlant() ? project.GetKlant()->GetVolledigeNaam() : "");
  grid_->SetCells(2, row, project.GetOmschrijving());
  grid_->SetCells(3, row, DateToDMYText(project.GetStartDatum()));
  grid_->SetCells(4, row, project.IsRegiewerk() ? "regie" : "opbrengst");
  grid_->SetCells(5, row, ResultaatStatus(project));
  grid_->SetCells(6, row, MoneyToStr(record->Inkomsten));
  grid_->SetCells(7, row, MoneyToStr(record->Kostprijs));
  grid_->SetCells(8, row, MoneyToStr(record->Winst()));
  grid_->SetCells(9, row, record->WinstPercText());
}

// ---- TProjectResultatenGroupByKlantForm ----

TProjectResultatenGroupByKlantForm::TProjectResultatenGroupByKlantForm(QWidget* owner)
    : TBaseResultatenForm(owner) {
  setWindowTitle(QStringLiteral("Resultaten per klant"));
  grid_->setProperty("tag", 56);
  // The customer name sorts as text, columns 1 to 4 as numbers and the percentage in column 5 by
  // the custom style.
  grid_->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col == 0 ? ssNormal : col <= 4 ? ssNumeric : ssCustom;
  };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                  TEditorKind&) {
    auto* record = dynamic_cast<TResultPerKlantOverzicht*>(grid_->GetRowObject(row));
    if (row == 0 || record == nullptr) {
      SetHeaderCellFormat(grid_, false, f);
      return;
    }
    f.AlignmentHorz = col == 0 ? taLeftJustify : col == 1 ? taCenter : taRightJustify;
    // Here profit and percentage are columns 4 and 5.
    if (col >= 4) ResultaatRood(f, record->Winst() < 0);
  };
  InitKolommen();
  // Opened by name as well as through Execute: the settings come with it,
  // under this window's own class id.
  LoadSettings();
}

void TProjectResultatenGroupByKlantForm::InitKolommen() {
  ZetKoppen({"Klant", "projecten", "inkomsten", "kostprijs", "winst", "winstperc."},
            {30, 14, 14, 14, 14, 14});
}

// Compares by ID, so another object for the same customer is found too. Rows without a record fail
// the cast and are passed over.
int TProjectResultatenGroupByKlantForm::RijVanKlant(const TKlant* klant) const {
  if (klant == nullptr) return -1;
  for (int row = 1; row < grid_->RowCount(); ++row)
    if (auto* r = dynamic_cast<TResultPerKlantOverzicht*>(grid_->GetRowObject(row)))
      if (r->GetKlant() != nullptr && r->GetKlant()->GetID() == klant->GetID()) return row;
  return -1;
}

void TProjectResultatenGroupByKlantForm::ZetCallbacks(TPrjResultatenWalker& walker) {
  grid_->setFocus();
  walker.OnNieuweKlant = [this](TBaseProjectWalker&) {
    const int row = NieuweRij();
    // The row is made when the walker meets a new customer; later projects of that customer
    // refresh this same row.
    grid_->SetRowObject(row, walker_->LaatsteKlant());
    VulRij(row);
    grid_->viewport()->update();
  };
  walker.OnProjectComputed = [this](TBaseProjectWalker& w) {
    const int row = RijVanKlant(w.CurrentKlant());
    // -1 means the customer has no row, and row 0 holds the headings.
    if (row > 0) VulRij(row);
  };
  walker.OnProgress = [this](const std::string& text, int perc) {
    if (ProgressForm() == nullptr) ShowProgress("Resultaten per klant", 60);
    StepProgress(text, static_cast<float>(perc));
    UpdateActies();
    return true;
  };
  walker.OnDone = [this](TBaseProjectWalker&) { WalkKlaarBasis(); };
  // The same as per project: the customer records go with the abort.
  walker.OnAborted = [this](TBaseProjectWalker&) { LeegGrid(); };
}

// Writes every cell again from the record, so it serves both a new row and a refresh after each
// computed project. The row must already hold a customer record.
void TProjectResultatenGroupByKlantForm::VulRij(int row) {
  auto* record = static_cast<TResultPerKlantOverzicht*>(grid_->GetRowObject(row));
  grid_->SetCells(0, row, record->GetKlant() ? record->GetKlant()->GetVolledigeNaam() : "");
  grid_->SetCells(1, row, std::to_string(record->ProjectCount()));
  grid_->SetCells(2, row, MoneyToStr(record->Inkomsten));
  grid_->SetCells(3, row, MoneyToStr(record->Kostprijs));
  grid_->SetCells(4, row, MoneyToStr(record->Winst()));
  grid_->SetCells(5, row, record->WinstPercText());
}
