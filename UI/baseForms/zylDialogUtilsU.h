// Small helpers of the forms: list boxes and combo boxes filled with named
// objects, coloured list items, captions of labels in a colour, and fields
// assigned with a length warning.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <string>
#include <vector>

#include "All/zylMoney.h"
#include "classes/IDObject.h"
#include "compon/zylGraphics.h"

class TVerpakking;

// Empties the box and lists each object's name with the object, in list
// order, and selects the given one; the box's change handler does not run.
void FillProducentCombo(QComboBox* combo, const TNamedIDlist& producers,
                        const TNamedIdObject* selected);
// The same for a list box; in a multi-select box only the given article ends
// up selected.
void FillArtikelListBox(QListWidget* box, const TNamedIDlist& articles,
                        const TNamedIdObject* selected);
void SelectComboObject(QComboBox* combo, const TObject* obj);
TObject* ComboSelectedObject(const QComboBox* combo);
// Multi-select: each item selected exactly when its object is in the list.
// Single-select: an empty list clears, a list of one selects its item, a
// longer list changes nothing.
void SelectListBoxObjects(const TIdList& ids, QListWidget* box);
// Adds the objects of the selected items, in item order.
void ListBoxSelectedObjects(const QListWidget* box, TIdList& ids);

// The name; in the maker's data-entry mode followed by " (<id>)".
std::string ObjectCaption(const TNamedIdObject* item);
// One list item: the selected colour or the item's colour, white text on a
// selection, black otherwise, the caption 6 pixels in, on one line.
void DrawColoredItem(QPainter& painter, const QRect& rect, bool selected, TZylColor selectedColor,
                     TZylColor itemColor, const TNamedIdObject* item, const QFont& font);
void DrawPrjCompItem(QPainter& painter, const QRect& rect, const TNamedIdObject* item,
                     bool selected, const QFont& font);

// Caption and font colour of a TSKPLabel or QLabel; any other control shows
// "Onbekende controlclass %s in setBaseContrCaptGeld". Captions are plain text.
void setBaseContrCapt(QWidget* control, const std::string& text, TZylColor colour);
// The amount with 2 decimals, black from 0 up, red below.
void setBaseContrCaptGeld(QWidget* label, TMoney amount);
TZylColor ColorForSign(double value);

// Warns "Het veld %s is %d letters te lang en wordt daarom ingekort" when the
// trimmed value is longer than the maximum, then assigns the value unchanged
// (the table cuts it when the object is stored).
void AssignFieldChecked(const std::string& fieldName, const std::string& value, int maxLength,
                        std::string& field);

int IdOfProducent(const TNamedIdObject* producer);
std::string ProducentIdText(const TNamedIdObject* producer);
std::string VerpakkingName(const TVerpakking* packaging);
bool IdInArray(const TIDObject* obj, const std::vector<int>& ids);

// The design screen (1024 × 740) and the work area when the program started.
struct TScreenMetrics {
  int DesignWidth = 1024, DesignHeight = 740;
  int WorkAreaWidth = 0, WorkAreaHeight = 0;
};
const TScreenMetrics& InitScreenMetrics();
