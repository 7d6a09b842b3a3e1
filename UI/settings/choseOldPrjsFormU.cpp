// The choice of old projects; its rules are in core/oudeProjectenKeuzeU.
#include "UI/settings/choseOldPrjsFormU.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/settings/settingsControlsU.h"
#include "classes/projectU.h"
#include "compon/guardedU.h"

using namespace OudeProjecten;

// Shows candidate projects in a grid with a tick box each and keeps which ones are ticked. Execute
// fills rijen_, the row order, and keuze_, the ticks; Sorteer orders rijen_ and has VulRijen
// rebuild the grid from both. A tick by the user travels from the grid into keuze_, while a double
// click and the untick button change keuze_ first and then rebuild. Grid row n shows rijen_[n -
// 1], so a change in the order of rijen_ must be followed by VulRijen. The project pointers are
// borrowed from the caller's list and must stay valid while the form uses them.
TchoseOldPrjsForm::TchoseOldPrjsForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      lblKop_(new QLabel(TopPanel())),
      grProjecten_(new QTableWidget(TopPanel())),
      btnOntvink_(SettingsButton("Ontvink alles", BottomPanel(), "btnOntvink", 105)),
      btnAfbreken_(SettingsButton("Afbreken", BottomPanel(), "btnAfbreken", 105)),
      btnOk_(SettingsButton("Ok", BottomPanel(), "btnOk", 105)) {
  setWindowTitle(QStringLiteral("Verplaatsen oude projecten naar archief"));
  lblKop_->setTextFormat(Qt::PlainText);
  grProjecten_->setObjectName(QStringLiteral("grProjecten"));
  // The columns must exist before the captions are set, since setHorizontalHeaderLabels skips
  // captions without a column.
  grProjecten_->setColumnCount(kKolomCount);
  QStringList koppen;
  for (const std::string& kop : KolomKoppen())
    koppen << ToQString(kop);
  grProjecten_->setHorizontalHeaderLabels(koppen);
  grProjecten_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grProjecten_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grProjecten_->setStyleSheet(
      QStringLiteral("QTableWidget::item:selected { background: blue; color: white; }"));
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblKop_);
  layout->addWidget(grProjecten_);
  SetDesign(760, 420, 46);
  Guarded::connect(grProjecten_, &QTableWidget::itemChanged, this,
                   [this](QTableWidgetItem* item) { grProjectenSetChecked(item); });
  Guarded::connect(grProjecten_, &QTableWidget::cellDoubleClicked, this,
                   [this](int row, int) { grProjectenDblClick(row); });
  // A click on the column already sorted on reverses the direction; another column starts
  // ascending.
  Guarded::connect(
      grProjecten_->horizontalHeader(), &QHeaderView::sectionClicked, this,
      [this](int kolom) { Sorteer(kolom, kolom == sorteerKolom_ ? !oplopend_ : true); });
  Guarded::connect(btnOntvink_, &QAbstractButton::clicked, this,
                   [this] { actDeselectAllExecute(); });
  Guarded::connect(btnOk_, &QAbstractButton::clicked, this, [this] { SetModalResult(mrOk); });
  Guarded::connect(btnAfbreken_, &QAbstractButton::clicked, this,
                   [this] { SetModalResult(mrCancel); });
}

// The ticks are not cleared when the dialog is cancelled, so the caller needs the returned result
// to know whether GetChosen counts.
int TchoseOldPrjsForm::Execute(TProjectList& kandidaten, int dagen) {
  lblKop_->setText(ToQString(OudeProjecten::Kop(dagen)));
  LoadSettings();
  LoadBounds();
  rijen_.assign(kandidaten.begin(), kandidaten.end());
  keuze_.Vul(kandidaten);
  // The columns' shares of the remembered layout, else the defaults.
  std::vector<int> aandelen = KolomAandelen();
  if (Memento()->IntListCount() > 0 && Memento()->IntList(0)->Count() == kKolomCount)
    for (int i = 0; i < kKolomCount; ++i)
      aandelen[size_t(i)] = std::clamp(Memento()->IntList(0)->Get(i), 1, 100);
  // Column widths are percentages of this width, which is at least 700 and is used again on
  // closing. At 700 a share of 20 gives 140 pixels, and 140 * 100 / 700 stores 20 again. The tick
  // column ignores its share and opens at 40 pixels.
  const int breedte = std::max(grProjecten_->viewport()->width(), 700);
  for (int i = 0; i < kKolomCount; ++i)
    grProjecten_->setColumnWidth(i, i == kolNaarArchief ? 40 : breedte * aandelen[size_t(i)] / 100);
  // This also fills the grid, so rijen_ and keuze_ must be ready by now. The column and direction
  // of an earlier Execute on the same form are used again.
  Sorteer(sorteerKolom_, oplopend_);
  CenterControlsInParent({btnOntvink_, btnAfbreken_, btnOk_}, 10);
  const int result = ShowModal();
  std::vector<int32_t> nu;
  // The lower bound of 1 keeps a column dragged to almost nothing from being stored as 0.
  for (int i = 0; i < kKolomCount; ++i)
    nu.push_back(int32_t(std::max(1, grProjecten_->columnWidth(i) * 100 / breedte)));
  SetMementoIntArray(*Memento(), 0, nu);
  SaveBounds();
  return result;
}

// Row 0 is the hidden row, and with no candidates row 1 exists without a project; both give
// nullptr, which the click handlers rely on.
TProject* TchoseOldPrjsForm::RijProject(int rij) const {
  return rij >= 1 && rij <= int(rijen_.size()) ? rijen_[size_t(rij - 1)] : nullptr;
}

void TchoseOldPrjsForm::Sorteer(int kolom, bool oplopend) {
  sorteerKolom_ = kolom;
  oplopend_ = oplopend;
  auto vergelijk = [this, kolom](TProject* a, TProject* b) {
    // The tick and creation date columns have their own comparisons; the other columns compare the
    // cell texts.
    if (kolom == kolNaarArchief) return keuze_.Vergelijk(a, b);
    if (kolom == kolAanmaakdatum) return VergelijkAanmaakdatum(a, b);
    const int t = CompareTextCallback(Cel(*a, kolom), Cel(*b, kolom));
    return t < 0 ? -1 : (t > 0 ? 1 : 0);
  };
  // Descending tests c > 0 instead of negating the ascending test, because a comparison that
  // answers true for equal items breaks the sort. Equal rows keep their previous order in both
  // directions: sorting on code and then on date leaves projects of the same date in code order.
  std::stable_sort(rijen_.begin(), rijen_.end(), [&](TProject* a, TProject* b) {
    const int c = vergelijk(a, b);
    return oplopend ? c < 0 : c > 0;
  });
  VulRijen();
}

void TchoseOldPrjsForm::VulRijen() {
  // Placing items in the grid also fires itemChanged. The flag makes grProjectenSetChecked ignore
  // that, so that only changes outside a rebuild reach keuze_.
  vullen_ = true;
  // Row 0 is the grid's header row: data rows start at 1,
  // and there are always at least two rows.
  grProjecten_->setRowCount(std::max(int(rijen_.size()) + 1, 2));
  for (int c = 0; c < kKolomCount; ++c)
    grProjecten_->setItem(0, c, nullptr);
  for (int i = 0; i < int(rijen_.size()); ++i) {
    TProject* p = rijen_[size_t(i)];
    // The grid owns the items given to setItem and deletes the ones they replace, so no item
    // pointer may be kept across a call of VulRijen.
    auto* vink = new QTableWidgetItem();
    vink->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    vink->setCheckState(keuze_.IsGekozen(p) ? Qt::Checked : Qt::Unchecked);
    grProjecten_->setItem(i + 1, kolNaarArchief, vink);
    for (int c = kolCode; c < kKolomCount; ++c) {
      auto* cel = new QTableWidgetItem(ToQString(Cel(*p, c)));
      if (c == kolCode || c == kolAanmaakdatum || c == kolRegiewerk)
        cel->setTextAlignment(Qt::AlignCenter);
      grProjecten_->setItem(i + 1, c, cel);
    }
  }
  grProjecten_->hideRow(0);
  vullen_ = false;
}

void TchoseOldPrjsForm::grProjectenSetChecked(QTableWidgetItem* item) {
  // itemChanged fires for every column, but only the tick column carries a choice.
  if (vullen_ || item->column() != kolNaarArchief) return;
  if (TProject* p = RijProject(item->row())) keuze_.Zet(p, item->checkState() == Qt::Checked);
}

void TchoseOldPrjsForm::grProjectenDblClick(int rij) {
  TProject* p = RijProject(rij);
  if (p == nullptr) return;
  // The choice changes first, because VulRijen reads the tick from keuze_. Changing only the grid
  // item during a rebuild would be lost.
  keuze_.Wissel(p);
  VulRijen();
}

void TchoseOldPrjsForm::actDeselectAllExecute() {
  keuze_.OntvinkAlles();
  VulRijen();
}
