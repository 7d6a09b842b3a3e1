// Selection helpers for list boxes (QListWidget; multi-select when its
// selection mode allows more than one item) and combo boxes, with the objects
// attached to their items (see SetItemObject).
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <string>

#include "All/XStringList.h"
#include "All/zylBase.h"

bool IsMultiSelect(const QListWidget* box);

// Selects the first item when there is one (in a multi-select box by marking it).
void SelectFirstItem(QListWidget* box);
void SelectFirstItem(QComboBox* box);
void SelectFirstIfAny(QListWidget* box);
void SelectFirstIfAny(QComboBox* box);
// Deselects every item (index -1 in a single-select box).
void ClearListSelection(QListWidget* box);
int FirstSelectedIndex(const QListWidget* box);  // -1 when none
bool HasSelection(const QListWidget* box);
bool AnySelected(const QListWidget* box);  // multi-select boxes only (assertion)
// When nothing is selected, selects the top visible item.
void EnsureListSelection(QListWidget* box);

// Selects the item whose attached object is obj; answers whether found. The
// list-box form needs a single-select box (assertion).
bool SelectListBoxObject(QListWidget* box, const TObject* obj);
bool SelectComboBoxObject(QComboBox* box, const TObject* obj);
TObject* SelectedListBoxObject(const QListWidget* box);
// nullptr also for a disabled box when onlyWhenEnabled.
TObject* SelectedComboBoxObject(const QComboBox* box, bool onlyWhenEnabled);
TObject* SelectedComboObject(const QComboBox* box);
std::string SelectedComboText(const QComboBox* box);  // empty when none

// Selects the index; a negative one the first item, one past the end the
// last. Answers whether the index was valid (false for an empty box).
bool SelectIndexOrNearest(QListWidget* box, int index);
bool SelectIndexOrNearest(QComboBox* box, int index);
// Makes the index the top item, but not one below the selected item; past
// the end scrolls to the selected item (the first when none), a negative
// index to the first. Answers whether the index was valid.
bool ScrollToIndex(QListWidget* box, int index);

bool ValidListBoxIndex(const QListWidget* box, int index);
bool ValidStringsIndex(const QStringList& strings, int index);
bool ValidStringsIndex(const TXStringList& strings, int index);

// Check-list boxes: items with check boxes.
bool AnyChecked(const QListWidget* box);
int AddCheckItem(QListWidget* box, const std::string& text, TObject* obj, bool checked);
