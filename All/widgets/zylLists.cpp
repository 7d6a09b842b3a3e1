// List-box and combo-box helpers.
#include "All/widgets/zylLists.h"

#include "All/widgets/zylControls.h"

bool IsMultiSelect(const QListWidget* box) {
  auto mode = box->selectionMode();
  return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
}

// In a multi-select box the current row and the selection are separate things, so the item is
// marked directly; in a single-select box setting the current row selects it.
void SelectFirstItem(QListWidget* box) {
  if (box->count() == 0) return;
  if (IsMultiSelect(box))
    box->item(0)->setSelected(true);
  else
    box->setCurrentRow(0);
}

void SelectFirstItem(QComboBox* box) {
  if (box->count() > 0) box->setCurrentIndex(0);
}

void SelectFirstIfAny(QListWidget* box) {
  SelectFirstItem(box);
}
void SelectFirstIfAny(QComboBox* box) {
  SelectFirstItem(box);
}

// clearSelection() leaves the current row as it was, so a single-select box needs the reset to -1
// as well.
void ClearListSelection(QListWidget* box) {
  box->clearSelection();
  if (!IsMultiSelect(box)) box->setCurrentRow(-1);
}

// The lowest selected row, whatever the order in which the user selected the items.
int FirstSelectedIndex(const QListWidget* box) {
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->isSelected()) return i;
  return -1;
}

bool HasSelection(const QListWidget* box) {
  return FirstSelectedIndex(box) >= 0;
}

bool AnySelected(const QListWidget* box) {
  ZYL_ASSERT(IsMultiSelect(box), "AnySelected vraagt een lijst met meervoudige selectie");
  return HasSelection(box);
}

void EnsureListSelection(QListWidget* box) {
  if (box->count() == 0 || HasSelection(box)) return;
  // The point lies in the viewport, so this finds the item scrolled to the top, not row 0. When no
  // item lies there, row 0 is taken.
  QListWidgetItem* top = box->itemAt(1, 1);
  int row = top ? box->row(top) : 0;
  if (IsMultiSelect(box))
    box->item(row)->setSelected(true);
  else
    box->setCurrentRow(row);
}

// Compares pointers, not contents, and the first match wins. Without a match the current selection
// is left as it is.
bool SelectListBoxObject(QListWidget* box, const TObject* obj) {
  ZYL_ASSERT(!IsMultiSelect(box), "SelectListBoxObject vraagt een lijst met enkelvoudige selectie");
  for (int i = 0; i < box->count(); ++i)
    if (ItemObject(box->item(i)) == obj) {
      box->setCurrentRow(i);
      return true;
    }
  return false;
}

bool SelectComboBoxObject(QComboBox* box, const TObject* obj) {
  for (int i = 0; i < box->count(); ++i)
    if (ComboItemObject(box, i) == obj) {
      box->setCurrentIndex(i);
      return true;
    }
  return false;
}

TObject* SelectedListBoxObject(const QListWidget* box) {
  int i = FirstSelectedIndex(box);
  return i < 0 ? nullptr : ItemObject(box->item(i));
}

TObject* SelectedComboBoxObject(const QComboBox* box, bool onlyWhenEnabled) {
  if (onlyWhenEnabled && !box->isEnabled()) return nullptr;
  return ComboItemObject(box, box->currentIndex());
}

TObject* SelectedComboObject(const QComboBox* box) {
  return SelectedComboBoxObject(box, false);
}

// The index is tested first because an editable box can hold typed text while no item is current;
// that text is not returned.
std::string SelectedComboText(const QComboBox* box) {
  return box->currentIndex() < 0 ? std::string() : FromQString(box->currentText());
}

// With 5 items, index 7 selects row 4 and answers false. The test for an empty box must come
// first, since std::clamp needs an upper bound that is not below 0.
bool SelectIndexOrNearest(QListWidget* box, int index) {
  if (box->count() == 0) return false;
  int row = std::clamp(index, 0, box->count() - 1);
  if (IsMultiSelect(box)) {
    box->clearSelection();
    box->item(row)->setSelected(true);
  } else {
    box->setCurrentRow(row);
  }
  return row == index;
}

bool SelectIndexOrNearest(QComboBox* box, int index) {
  if (box->count() == 0) return false;
  int row = std::clamp(index, 0, box->count() - 1);
  box->setCurrentIndex(row);
  return row == index;
}

// With row 3 selected, index 6 puts row 3 on top, so that the selection stays in view, while index
// 2 puts row 2 there. The answer concerns the index asked for, not the row scrolled to. The
// selection itself does not change.
bool ScrollToIndex(QListWidget* box, int index) {
  if (box->count() == 0) return false;
  const int selected = FirstSelectedIndex(box);
  int top;
  if (index < 0)
    top = 0;
  else if (index >= box->count())
    top = selected < 0 ? 0 : selected;
  else
    top = selected >= 0 && index > selected ? selected : index;
  box->scrollToItem(box->item(top), QAbstractItemView::PositionAtTop);
  return ValidListBoxIndex(box, index);
}

bool ValidListBoxIndex(const QListWidget* box, int index) {
  return index >= 0 && index < box->count();
}
bool ValidStringsIndex(const QStringList& strings, int index) {
  return index >= 0 && index < strings.size();
}
bool ValidStringsIndex(const TXStringList& strings, int index) {
  return index >= 0 && index < strings.Count();
}

bool AnyChecked(const QListWidget* box) {
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->checkState() == Qt::Checked) return true;
  return false;
}

// Constructing the item with the box as parent inserts it and makes the box its owner. The row is
// asked for afterwards because a sorting box may not put the item last.
int AddCheckItem(QListWidget* box, const std::string& text, TObject* obj, bool checked) {
  auto* item = new QListWidgetItem(ToQString(text), box);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  SetItemObject(item, obj);
  return box->row(item);
}
