/*
 * Runs a walker over the projects and shows each computed record as a grid row with running
 * totals, while the window stays responsive. Initialise creates the walker, hooks up its callbacks
 * and calls Run, which returns only when the walk has ended; button clicks and close requests
 * arrive in the meantime through processEvents. The grid rows hold bare pointers to the walker's
 * records, so rows must be cleared before the walker or its records go. busy_ spans the whole of
 * Initialise, and a close requested in that time is put off until the end. Print passes the
 * records on in the grid's current order.
 */
#include "UI/management/prjOverzUrenTeDoenFormU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "All/Intlist.h"
#include "All/widgets/zylControls.h"
#include "All/zylDates.h"
#include "All/zylText.h"
#include "UI/formRegistryU.h"
#include "UI/management/managementAfdrukkenU.h"
#include "UI/management/projectenSelectieInfoFormU.h"
#include "UI/management/walkVensterU.h"
#include "classes/klantU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"
#include "platform/scopeGuard.h"

namespace {

constexpr int kUrenGridTag = 52;
// Must equal the number of headers and widths in InitKolommen and the number of texts from
// UrenTeDoenRijTeksten.
constexpr int kUrenKolommen = 7;

QLabel* UrenTotaalLabel(const char* naam, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("0:00"), parent);
  label->setObjectName(QString::fromLatin1(naam));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A label does not paint its background by itself; without this the white set below would not
  // show.
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, Qt::white);
  label->setPalette(p);
  return label;
}

// The hourglass for as long as the object lives.
struct TUrenWachtCursor {
  // Qt keeps override cursors on a stack, so constructor and destructor form a pair that also
  // holds when an exception leaves the scope.
  TUrenWachtCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TUrenWachtCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TprjOverzUrenTeDoenForm::TprjOverzUrenTeDoenForm(QWidget* owner)
    : TZylBaseForm(owner),
      grid_(new TSortGrid(this)),
      selectieInfo_(new TprojectenSelectieInfoForm(this)) {
  setWindowTitle(QStringLiteral("Open staande uren"));
  grid_->setObjectName(QStringLiteral("grProjecten"));
  grid_->setProperty("tag", kUrenGridTag);
  grid_->SetOptions(grid_->Options() | goRowSelect);
  grid_->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = false; };
  grid_->SortOptions().SetCompareMethod(
      [](const std::string& a, const std::string& b) { return CompareNumberOrText(a, b); });
  // The hours columns, 4 to 6, ask for the custom sort style; columns 0 to 3, the date included,
  // keep the automatic one.
  grid_->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col >= 4 ? ssCustom : ssAutomatic;
  };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                  TEditorKind&) {
    // The header row returns early, so the alignments per column below apply to data rows only.
    if (row == 0) {
      SetHeaderCellFormat(grid_, false, f);
      return;
    }
    f.AlignmentHorz = col == 3 ? taCenter : col >= 4 ? taRightJustify : taLeftJustify;
  };

  auto* rechts = new QWidget(this);
  auto* rechtsLayout = new QVBoxLayout(rechts);
  auto* uren = new QGroupBox(QStringLiteral("Uren"), rechts);
  auto* urenLayout = new QGridLayout(uren);
  lblGecalculeerd_ = UrenTotaalLabel("lblGecalculeerd", uren);
  lblGewerkt_ = UrenTotaalLabel("lblGewerkt", uren);
  lblNogTeWerken_ = UrenTotaalLabel("lblNogTeWerken", uren);
  urenLayout->addWidget(new QLabel(QStringLiteral("Gecalculeerd"), uren), 0, 0);
  urenLayout->addWidget(lblGecalculeerd_, 0, 1);
  urenLayout->addWidget(new QLabel(QStringLiteral("Gewerkt"), uren), 1, 0);
  urenLayout->addWidget(lblGewerkt_, 1, 1);
  urenLayout->addWidget(new QLabel(QStringLiteral("Resterend"), uren), 2, 0);
  urenLayout->addWidget(lblNogTeWerken_, 2, 1);
  rechtsLayout->addWidget(uren);
  btnCancel_ = new QPushButton(QStringLiteral("Afbreken"), rechts);
  btnSelectieInfo_ = new QPushButton(QStringLiteral("SelectieInfo"), rechts);
  btnSelectieInfo_->setToolTip(
      QStringLiteral("Toon waarom projecten wel of niet meetellen voor het urenoverzicht"));
  rechtsLayout->addWidget(btnCancel_);
  rechtsLayout->addWidget(btnSelectieInfo_);
  rechtsLayout->addStretch();
  btnPrint_ = new QPushButton(QStringLiteral("Print"), rechts);
  auto* btnSluiten = new QPushButton(QStringLiteral("Sluiten"), rechts);
  rechtsLayout->addWidget(btnPrint_);
  rechtsLayout->addWidget(btnSluiten);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(rechts);
  Guarded::connect(btnCancel_, &QPushButton::clicked, this, [this] { Afbreken(); });
  Guarded::connect(btnSelectieInfo_, &QPushButton::clicked, this,
                   [this] { selectieInfo_->Execute(); });
  Guarded::connect(btnPrint_, &QPushButton::clicked, this, [this] { Print(); });
  Guarded::connect(btnSluiten, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  resize(900, 500);
  // Opened by name as well as through Execute: the settings come with it.
  LoadSettings();
  // The columns before the bounds: the grid's least width holds its headers.
  InitKolommen();
  LoadBounds();
  // Applies the grid's new minimum width now instead of at a later layout event.
  layout->activate();
  UpdateActies();
}

// Member walker_ is destroyed right after this body, while grid_, as a child widget, lives on
// until the base class deletes its children. Uncleared rows would dangle in between.
TprjOverzUrenTeDoenForm::~TprjOverzUrenTeDoenForm() {
  // The rows point at the walker's records: let go of them first.
  grid_->ClearRows();
}

// Only shows the window; the walk itself is started in Initialise.
int TprjOverzUrenTeDoenForm::Execute() {
  return ShowModal();
}

void TprjOverzUrenTeDoenForm::SaveSettings() {
  if (Memento() == nullptr) return;
  SaveBounds();
  SaveGridColumns(grid_);
}

void TprjOverzUrenTeDoenForm::InitKolommen() {
  grid_->SetColCount(kUrenKolommen);
  grid_->ClearRows();
  // One header row plus one empty row. ProjectBerekend counts on that empty row for its first
  // record.
  grid_->SetRowCount(2);
  grid_->SetRowHeights(0, 32);
  const std::string koppen[] = {"code",
                                "omschrijving",
                                "klant",
                                "uitvoerdatum",
                                JoinLines({"uren", Parenthesized("gecalculeerd")}),
                                JoinLines({"uren", Parenthesized("gewerkt")}),
                                JoinLines({"uren", Parenthesized("resterend")})};
  for (int col = 0; col < kUrenKolommen; ++col)
    grid_->SetCells(col, 0, koppen[col]);
  // The grid at least as wide as its headers, so that a window sized at a
  // smaller font grows until the last column shows.
  const QFontMetrics fm(grid_->font());
  // Starts from the room that no column can use: the frame on both sides and a vertical scroll
  // bar.
  int koppenBreed =
      2 * grid_->frameWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (const std::string& kop : koppen) {
    // Only the widest line of a header counts. If "uren" took 28 pixels and "(gecalculeerd)" 90,
    // the column would add 90 + 24 = 114.
    int regel = 0;
    for (const QString& deel : ToQString(kop).split(QLatin1Char('\n')))
      regel = std::max(regel, fm.horizontalAdvance(deel));
    koppenBreed += regel + 24;  // margins and the sort arrow
  }
  grid_->setMinimumWidth(koppenBreed);
  TFloatList breedtes;
  for (float b : {10.f, 30.f, 20.f, 10.f, 10.f, 10.f, 10.f})
    breedtes.Add(b);
  // The default widths add up to 100. The second call runs only when the first one reports that it
  // loaded nothing.
  if (!LoadGridColumnsList(grid_, &breedtes, false)) LoadGridColumnsList(grid_, &breedtes, true);
}

// Cancel and Print follow the walker's own state, SelectieInfo follows busy_. When Initialise
// first calls this, the new walker does not exist yet, so Cancel becomes available only with the
// call from ToonVoortgang during the walk.
void TprjOverzUrenTeDoenForm::UpdateActies() {
  btnCancel_->setEnabled(walker_ != nullptr && walker_->IsBusy());
  btnSelectieInfo_->setEnabled(!busy_);
  btnPrint_->setEnabled(walker_ != nullptr && !walker_->IsBusy());
}

void TprjOverzUrenTeDoenForm::Initialise() {
  // The processEvents calls below can lead back here while a walk is still on the stack; a second
  // one would replace the walker that is running.
  if (busy_) return;
  busy_ = true;
  UpdateActies();
  {
    TUrenWachtCursor wacht;
    // Lets the window paint itself before the walk claims the thread.
    QCoreApplication::processEvents();
    grid_->setFocus();
    // The rows may still point at records of a previous walker, which is destroyed when walker_ is
    // assigned below.
    grid_->ClearRows();
    grid_->SetRowCount(2);
    totalen_ = TUrenTeDoenTotalen();
    ToonTotalen();
    walker_ = std::make_unique<TUrenTeGaanWalker>();
    walker_->OnProjectComputed = [this](TBaseProjectWalker& w) { ProjectBerekend(w); };
    walker_->OnProgress = [this](const std::string& text, int perc) {
      return ToonVoortgang(text, perc);
    };
    walker_->OnReason = [this](TBaseProjectWalker& w) { ProjectNietGeteld(w); };
    walker_->OnDone = [this](TBaseProjectWalker&) { WalkKlaar(); };
    walker_->OnAborted = [this](TBaseProjectWalker&) { WalkAfgebroken(); };
    // This is what lets a click on Afbreken or a close request through while Run is on the stack.
    walker_->OnProcessMessages = [] { QCoreApplication::processEvents(); };
    selectieInfo_->Clear();
    // When the walk throws, busy_ must still be cleared; otherwise the window would keep putting
    // off its own closing. The normal path clears it after the block.
    auto notBusy = platform::OnFailure([this] {
      busy_ = false;
      UpdateActies();
    });
    walker_->Run();
  }
  busy_ = false;
  grid_->SortOptions().CanSort = true;
  UpdateActies();
  // Carries out a close that was put off during the walk; a negative value means none was asked
  // for. It has to follow the clearing of busy_, or done would put the close off again.
  if (sluiting_.Uitgesteld() >= 0) SetModalResult(sluiting_.Uitgesteld());
}

void TprjOverzUrenTeDoenForm::ProjectBerekend(TBaseProjectWalker& walker) {
  TProject* project = walker.CurrentProject();
  ZYL_ASSERT(project != nullptr, "urenoverzicht: geen huidig project");
  TBaseProjectOverzicht* record = walker.OverviewOf(project);
  ZYL_ASSERT(record != nullptr, "urenoverzicht: geen record voor het project");
  // Adds a row only when the last one is taken. With two rows at the start, the first record lands
  // in row 1; the second finds row 1 occupied, raises the count to 3 and goes into row 2.
  if (grid_->GetRowObject(grid_->RowCount() - 1) != nullptr)
    grid_->SetRowCount(grid_->RowCount() + 1);
  const int row = grid_->RowCount() - 1;
  // Set before VulRij, which reads the record back from the row.
  grid_->SetRowObject(row, record);
  VulRij(row);
  // The cast is unchecked, here and in VulRij: the walker must deliver records of exactly this
  // kind.
  totalen_.TelOp(static_cast<TProjectOpenStaandeUrenOverzicht&>(*record));
  ToonTotalen();
}

void TprjOverzUrenTeDoenForm::VulRij(int row) {
  auto* record = static_cast<TProjectOpenStaandeUrenOverzicht*>(grid_->GetRowObject(row));
  const std::vector<std::string> teksten = UrenTeDoenRijTeksten(*record);
  for (int c = 0; c < static_cast<int>(teksten.size()); ++c)
    grid_->SetCells(c, row, teksten[c]);
}

void TprjOverzUrenTeDoenForm::ToonTotalen() {
  lblGecalculeerd_->setText(QString::fromStdString(HoursToHMText(totalen_.gecalculeerd)));
  lblGewerkt_->setText(QString::fromStdString(HoursToHMText(totalen_.gewerkt)));
  lblNogTeWerken_->setText(QString::fromStdString(HoursToHMText(totalen_.Resterend())));
}

// Opens the progress window at the first report and always answers true, so the walk is never
// stopped from here; stopping goes through Afbreken.
bool TprjOverzUrenTeDoenForm::ToonVoortgang(const std::string& text, int percentage) {
  if (ProgressForm() == nullptr) ShowProgress("Open staande uren", 60);
  StepProgress(text, static_cast<float>(percentage));
  UpdateActies();
  return true;
}

void TprjOverzUrenTeDoenForm::WalkKlaar() {
  CloseProgress();
  ToonGridNaWalk(*grid_);
}

void TprjOverzUrenTeDoenForm::WalkAfgebroken() {
  // The walker frees its records right after this: no row may keep them.
  grid_->ClearRows();
  grid_->SetRowCount(2);
  // The totals go back to zero along with the rows, so the labels do not show hours of projects
  // that are no longer listed.
  totalen_ = TUrenTeDoenTotalen();
  ToonTotalen();
}

// Only refused projects in state 1 reach the selection info, with the walker's reason; the others
// are left out.
void TprjOverzUrenTeDoenForm::ProjectNietGeteld(TBaseProjectWalker& walker) {
  TProject* project = walker.CurrentProject();
  if (project != nullptr && project->GetProjectState() == 1)
    selectieInfo_->AddProject(*project, walker.Reason());
}

// Runs inside the walk, from an event handled by OnProcessMessages. It therefore only asks the
// walker to abort and leaves the clearing of the rows to WalkAfgebroken.
void TprjOverzUrenTeDoenForm::Afbreken() {
  if (walker_ != nullptr && walker_->IsBusy()) walker_->Abort();
  UpdateActies();
}

void TprjOverzUrenTeDoenForm::Print() {
  if (walker_ == nullptr || walker_->IsBusy()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The rows in the grid's order; the records stay the walker's.
  TBaseProjectOverzichtList lijst;
  // Starts below the header. The empty row of a grid without results has no object, so the cast
  // gives null and the row is skipped.
  for (int row = 1; row < grid_->RowCount(); ++row)
    if (auto* record = dynamic_cast<TBaseProjectOverzicht*>(grid_->GetRowObject(row)))
      lijst.Add(record);
  PrintUrenTeDoen(this, lijst);
  // The preview has already emptied the cursor stack when it was shown, but not when no letter was
  // found; the loop copes with both.
  while (QApplication::overrideCursor() != nullptr)
    QApplication::restoreOverrideCursor();
}

void TprjOverzUrenTeDoenForm::done(int result) {
  // While the walk runs the result is remembered instead of applied, because closing now would
  // pull the window away under Run. Initialise picks it up afterwards, and the settings are saved
  // only on the real close.
  if (sluiting_.Uitstellen(busy_, walker_.get(), result)) return;
  SaveSettings();
  TZylBaseForm::done(result);
}

void TprjOverzUrenTeDoenForm::closeEvent(QCloseEvent* event) {
  if (sluiting_.Uitstellen(busy_, walker_.get(), mrCancel)) {
    // An ignored close event keeps the window open; the postponed close counts as a cancel.
    event->ignore();
    return;
  }
  TZylBaseForm::closeEvent(event);
}
