// Switchable grid columns.
#include "compon/saveColinfo.h"

#include "All/widgets/zylControls.h"
#include "All/zylBase.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "platform/scopeGuard.h"

// Links checkable menu items to grid columns. A click, Assign or SetChecked changes the check mark
// and has the list renumber its entries, so GridCol follows from the marks; only a click goes on
// to the callback. The grid itself changes only through RefillGrid or ApplyWidths.
TSaveColInfo::TSaveColInfo(QMenu* parentItem, bool checked, const std::string& caption, int width,
                           int index, TChangeCallback callback)
    : QObject(nullptr), Width(width), index_(index), callback_(std::move(callback)) {
  ZYL_ASSERT(parentItem != nullptr, "saveColInfo: geen menu");
  menuItem_ = parentItem->addAction(ToQString(caption));
  menuItem_->setCheckable(true);
  menuItem_->setChecked(checked);
  // From here the menu item deletes this object, so a list holding it must not be used once the
  // item is gone.
  setParent(menuItem_);
  // Only the user's click (triggered) runs the callback; setChecked does not.
  Guarded::connect(menuItem_, &QAction::triggered, this, [this](bool) {
    // Numbered before the callback, which therefore sees the new GridCol values.
    if (List) List->Renumber();
    if (callback_) callback_(this);
  });
}

void TSaveColInfo::Assign(const std::string& caption, const std::string& headerText, bool checked,
                          TChangeCallback callback) {
  menuItem_->setText(ToQString(caption));
  HeaderText = headerText;
  menuItem_->setChecked(checked);
  callback_ = std::move(callback);
  if (List) List->Renumber();
}

void TSaveColInfo::SetChecked(bool on) {
  menuItem_->setChecked(on);
  if (List) List->Renumber();
}

void TSaveColInfoList::Add(TSaveColInfo* info) {
  items_.push_back(info);
  info->List = this;
  Renumber();
}

void TSaveColInfoList::Renumber() {
  int next = 0;
  // With the marks on, off, on the entries get 0, -1, 1.
  for (TSaveColInfo* info : items_)
    info->GridCol = info->GetChecked() ? next++ : -1;
}

int TSaveColInfoList::CountOn() const {
  int n = 0;
  for (TSaveColInfo* info : items_)
    if (info->GetChecked()) ++n;
  return n;
}

// Asking for -1 answers the first switched-off entry, if there is one.
int TSaveColInfoList::IndexOfColumn(int gridCol) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i]->GridCol == gridCol) return i;
  return -1;
}

void TSaveColInfoList::ApplyWidths(TSortGrid* grid) const {
  for (TSaveColInfo* info : items_)
    if (info->GridCol >= 0 && info->GridCol < grid->ColCount())
      grid->SetColWidths(info->GridCol, info->Width);
  grid->InvalidateGrid();
}

void TSaveColInfoList::RefillGrid(TSortGrid* grid) {
  Renumber();
  grid->Clear();
  grid->BeginUpdate();
  {
    // Runs on every way out of the block, so a failing assertion does not leave the grid between
    // BeginUpdate and EndUpdate.
    auto endUpdate = platform::OnExit([&] { grid->EndUpdate(); });
    const int on = CountOn();
    ZYL_ASSERT(on >= 1, "saveColInfo: geen enkele kolom staat aan");
    grid->SetColCount(on);
    ZYL_ASSERT(grid->ColCount() == on, "saveColInfo: verkeerd aantal kolommen");
    for (TSaveColInfo* info : items_)
      if (info->GridCol >= 0) grid->SetCells(info->GridCol, 0, info->HeaderText);
  }
  // Must follow SetColCount, because ApplyWidths skips entries beyond the grid's columns.
  ApplyWidths(grid);
}
