// Helpers of the forms.
#include "UI/baseForms/zylDialogUtilsU.h"

#include <QLabel>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "classes/verpakkingU.h"
#include "compon/skplabel.h"

namespace {

// Each row is made with the box as its parent, which appends it in list order and gives the box
// ownership. The handler stays detached from clear() through the last selection, and updates are
// off meanwhile, so the box is not redrawn for every row.
void FillList(QListWidget* box, const TNamedIDlist& items, const TNamedIdObject* selected) {
  TDetachedHandler quiet(box);
  box->setUpdatesEnabled(false);
  box->clear();
  for (TNamedIdObject* item : items) {
    auto* row = new QListWidgetItem(ToQString(item->GetName()), box);
    SetItemObject(row, item);
    if (item == selected) row->setSelected(true);
  }
  // A single-select box also needs its current row moved, which setSelected() alone does not do.
  // The loop runs on after a match, so if the object is listed twice its last row becomes current.
  if (!IsMultiSelect(box))
    for (int i = 0; i < box->count(); ++i)
      if (ItemObject(box->item(i)) == selected) box->setCurrentRow(i);
  box->setUpdatesEnabled(true);
}

}  // namespace

void FillProducentCombo(QComboBox* combo, const TNamedIDlist& producers,
                        const TNamedIdObject* selected) {
  TDetachedHandler quiet(combo);
  combo->setUpdatesEnabled(false);
  combo->clear();
  for (TNamedIdObject* p : producers)
    AddComboItem(combo, p->GetName(), p);
  // If the producer is not listed this call changes nothing, and the combo keeps the index it got
  // while being filled.
  SelectComboObject(combo, selected);
  combo->setUpdatesEnabled(true);
}

void FillArtikelListBox(QListWidget* box, const TNamedIDlist& articles,
                        const TNamedIdObject* selected) {
  FillList(box, articles, selected);
}

// The first item with the object wins; without a match the current index stays. Nothing is
// detached here, so a caller that must not trigger the combo's change handler has to silence it,
// as FillProducentCombo does.
void SelectComboObject(QComboBox* combo, const TObject* obj) {
  for (int i = 0; i < combo->count(); ++i)
    if (ComboItemObject(combo, i) == obj) {
      combo->setCurrentIndex(i);
      return;
    }
}

// Qt gives index -1 for a combo without a current item, which becomes nullptr here.
TObject* ComboSelectedObject(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? nullptr : ComboItemObject(combo, combo->currentIndex());
}

void SelectListBoxObjects(const TIdList& ids, QListWidget* box) {
  if (IsMultiSelect(box)) {
    for (int i = 0; i < box->count(); ++i)
      box->item(i)->setSelected(ids.IndexOf(ItemObject(box->item(i))) >= 0);
    return;
  }
  if (ids.Count() == 0) {
    ClearListSelection(box);
  } else if (ids.Count() == 1) {
    // If the one object is not in the box, no row matches and the earlier selection stays.
    for (int i = 0; i < box->count(); ++i)
      if (ItemObject(box->item(i)) == ids.Get(0)) box->setCurrentRow(i);
  }
}

// The list is not emptied first, so objects already in it remain. The cast skips rows whose object
// is not a TIDObject.
void ListBoxSelectedObjects(const QListWidget* box, TIdList& ids) {
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->isSelected())
      if (auto* obj = dynamic_cast<TIDObject*>(ItemObject(box->item(i)))) ids.Add(obj);
}

// A null item gives an empty caption. With GetName() "Plaat" and id 12 the data-entry mode gives
// "Plaat (12)", other modes "Plaat".
std::string ObjectCaption(const TNamedIdObject* item) {
  if (!item) return "";
  if (IsInvoerModus()) return item->GetName() + Format(" (%d)", item->GetID());
  return item->GetName();
}

void DrawColoredItem(QPainter& painter, const QRect& rect, bool selected, TZylColor selectedColor,
                     TZylColor itemColor, const TNamedIdObject* item, const QFont& font) {
  // The background has to be filled before the text, or it would cover the caption. The painter
  // keeps the new font and pen afterwards.
  painter.fillRect(rect, ToQColor(selected ? selectedColor : itemColor));
  painter.setFont(font);
  painter.setPen(selected ? Qt::white : Qt::black);
  painter.drawText(rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   ToQString(ObjectCaption(item)));
}

void DrawPrjCompItem(QPainter& painter, const QRect& rect, const TNamedIdObject* item,
                     bool selected, const QFont& font) {
  DrawColoredItem(painter, rect, selected, clHighlight, RowColourOf(item), item, font);
}

void setBaseContrCapt(QWidget* control, const std::string& text, TZylColor colour) {
  if (auto* skp = dynamic_cast<TSKPLabel*>(control)) {
    skp->SetCaption(ToQString(text));
    // palette() returns a read-only reference, so a copy is changed and set back; only the text
    // colour differs.
    QPalette pal = skp->palette();
    pal.setColor(QPalette::WindowText, ToQColor(colour));
    skp->setPalette(pal);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    // Without this, Qt would guess the format and could render a caption holding tags as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(ToQString(text));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(pal);
  } else {
    // A null control fails both casts and also ends here, reported as "nil".
    ShowMessageFmtBeep("Onbekende controlclass %s in setBaseContrCaptGeld",
                       control ? control->metaObject()->className() : "nil");
  }
}

// The conversion to double only picks the colour; the text is made from the amount itself.
void setBaseContrCaptGeld(QWidget* label, TMoney amount) {
  setBaseContrCapt(label, MoneyToStr(amount), ColorForSign(static_cast<double>(amount)));
}

// Zero counts as positive: 0 is black, -0.01 is red.
TZylColor ColorForSign(double value) {
  return value >= 0 ? clBlack : clRed;
}

void AssignFieldChecked(const std::string& fieldName, const std::string& value, int maxLength,
                        std::string& field) {
  // Characters are counted, not bytes, so an accented letter counts once. " Jansen " with maximum
  // 4 trims to 6 characters, an excess of 2; a text of 3 with maximum 5 gives -2 and no warning.
  const int excess = static_cast<int>(Utf8CharCount(TrimText(value))) - maxLength;
  if (excess > 0)
    ShowMessageFmtBeep("Het veld %s is %d letters te lang en wordt daarom ingekort",
                       "'" + fieldName + "'", excess);
  field = value;
}

// -1 stands for no producer, so ProducentIdText then gives "-1".
int IdOfProducent(const TNamedIdObject* producer) {
  return producer ? producer->GetID() : -1;
}

std::string ProducentIdText(const TNamedIdObject* producer) {
  return Format("%d", IdOfProducent(producer));
}

std::string VerpakkingName(const TVerpakking* packaging) {
  return packaging ? packaging->GetName() : "";
}

bool IdInArray(const TIDObject* obj, const std::vector<int>& ids) {
  const int id = IdOf(obj);
  for (int i : ids)
    if (i == id) return true;
  return false;
}

// The static is filled by the first call and kept, so a later change of the work area is not seen.
const TScreenMetrics& InitScreenMetrics() {
  static const TScreenMetrics metrics = [] {
    TScreenMetrics m;
    const QRect area = GetWorkArea();
    m.WorkAreaWidth = area.width();
    m.WorkAreaHeight = area.height();
    return m;
  }();
  return metrics;
}
