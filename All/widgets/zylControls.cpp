// Change handlers, action bindings and silent setters over Qt's signals.
#include "All/widgets/zylControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <cmath>

#include "All/zylFormat.h"

namespace {

// Gives a control one replaceable change handler and an optional action link, both kept in a
// HandlerSlot child that is found again by this name. SlotOf makes the slot on first use and
// connects it to the signal that fits the control's class; the signal ends in Fire, which runs the
// handler or else triggers the action. TDetachedHandler raises counters in the slot that make Fire
// hold back, and the silent setters wrap their Qt calls in it. Separate helpers attach objects to
// list items and convert text and dates between the program and Qt.
const char* const kSlotName = "zylHandlerSlot";

// Lives as a hidden child of its control and stands for the control's one
// change handler and its action link.
class HandlerSlot : public QObject {
 public:
  explicit HandlerSlot(QObject* control) : QObject(control) { setObjectName(kSlotName); }

  // A handler that runs keeps the action from running. A detached handler does not: with
  // handlerDetached 1 and actionDetached 0 the call falls through to the action, which is what
  // SetStateSilently relies on.
  void Fire(QObject* sender) {
    if (handlerDetached == 0 && handler) {
      handler(sender);
      return;
    }
    if (action && actionDetached == 0) action->trigger();
  }

  TNotifyHandler handler;
  // Becomes null when the action is deleted elsewhere, so a bound control does not keep a dangling
  // pointer.
  QPointer<QAction> action;
  QMetaObject::Connection actionChanged;
  // Counters rather than flags, so that scopes can nest: when an inner one ends, 2 goes to 1 and
  // the handler stays detached until the outer one ends.
  int handlerDetached = 0;
  int actionDetached = 0;
};

HandlerSlot* FindSlot(const QObject* control) {
  if (!control) return nullptr;
  for (QObject* child : control->children())
    if (child->objectName() == kSlotName)
      if (auto* slot = dynamic_cast<HandlerSlot*>(child)) return slot;
  return nullptr;
}

// The slot of a control, created and connected to the control's change
// signal on first use.
HandlerSlot* SlotOf(QObject* control) {
  ZYL_ASSERT(control != nullptr);
  if (HandlerSlot* s = FindSlot(control)) return s;
  // The control owns the slot, and the slot is the context of each connection below, so handler
  // and connections end with the control. The class tests run from special to general: radio
  // buttons and check boxes are abstract buttons too and would otherwise report clicked instead of
  // toggled.
  auto* slot = new HandlerSlot(control);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QObject::connect(edit, &QLineEdit::textChanged, slot, [slot, edit] { slot->Fire(edit); });
  } else if (auto* picker = qobject_cast<QDateTimeEdit*>(control)) {
    QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, slot,
                     [slot, picker] { slot->Fire(picker); });
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // As in the class library, a combo box reports only the user's choice;
    // setting its index from code runs no handler.
    QObject::connect(combo, &QComboBox::activated, slot, [slot, combo] { slot->Fire(combo); });
  } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    // Choosing another radio button toggles two of them; passing on just the one that became
    // checked gives one call per choice.
    QObject::connect(radio, &QAbstractButton::toggled, slot, [slot, radio](bool on) {
      if (on) slot->Fire(radio);
    });
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    QObject::connect(check, &QAbstractButton::toggled, slot, [slot, check] { slot->Fire(check); });
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // clicked is not emitted by setChecked, so code that sets such a button's state does not reach
    // the handler this way.
    QObject::connect(button, &QAbstractButton::clicked, slot,
                     [slot, button] { slot->Fire(button); });
  } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
    // A switch from one button to another emits idToggled twice, off and on; the handler runs for
    // the second.
    QObject::connect(group, &QButtonGroup::idToggled, slot, [slot, group](int, bool on) {
      if (on) slot->Fire(group);
    });
  }
  return slot;
}

void SetHandler(QObject* control, TNotifyHandler handler) {
  // The signal connection stays as it is and just the function is replaced. An empty one lets Fire
  // go on to the action.
  SlotOf(control)->handler = std::move(handler);
}

// The object an item carries; nullptr for an item that carries other data.
TObject* ObjectOf(const QVariant& data) {
  // Compares the exact stored type, so data of another kind, such as the numbers from
  // FillNumberCombo, is not converted to a pointer.
  return data.metaType() == QMetaType::fromType<TObject*>() ? data.value<TObject*>() : nullptr;
}

}  // namespace

void SetOnChange(QLineEdit* edit, TNotifyHandler handler) {
  SetHandler(edit, std::move(handler));
}
void SetOnChange(QDateTimeEdit* picker, TNotifyHandler handler) {
  SetHandler(picker, std::move(handler));
}
void SetOnChange(QComboBox* combo, TNotifyHandler handler) {
  SetHandler(combo, std::move(handler));
}
void SetOnClick(QAbstractButton* button, TNotifyHandler handler) {
  SetHandler(button, std::move(handler));
}
void SetOnClick(QButtonGroup* group, TNotifyHandler handler) {
  SetHandler(group, std::move(handler));
}

TDetachedHandler::TDetachedHandler(QObject* control, bool alsoAction)
    : control_(control), alsoAction_(alsoAction) {
  // Makes the slot when the control has none yet, so a handler set while this scope is open is
  // held back as well.
  HandlerSlot* slot = SlotOf(control_);
  ++slot->handlerDetached;
  if (alsoAction_) ++slot->actionDetached;
}

TDetachedHandler::~TDetachedHandler() {
  // If the control was deleted in the meantime, control_ is null and FindSlot returns nullptr; the
  // counters went with the slot.
  if (HandlerSlot* slot = FindSlot(control_)) {
    if (alsoAction_) --slot->actionDetached;
    --slot->handlerDetached;
  }
}

void RefreshControlAction(QAbstractButton* control) {
  HandlerSlot* slot = FindSlot(control);
  if (!slot || !slot->action) return;
  QAction* a = slot->action;
  // The action must be detached too: setChecked below emits toggled, which would trigger the
  // action and flip the state just being copied.
  TDetachedHandler quiet(control, true);
  control->setText(a->text());
  control->setEnabled(a->isEnabled());
  control->setVisible(a->isVisible());
  control->setToolTip(a->toolTip());
  if (a->isCheckable() && control->isCheckable()) control->setChecked(a->isChecked());
}

void BindAction(QAbstractButton* control, QAction* action) {
  HandlerSlot* slot = SlotOf(control);
  // Drops the link to the previous action first, or its changes would still refresh this control.
  // On the first binding there is nothing to disconnect.
  QObject::disconnect(slot->actionChanged);
  slot->action = action;
  // A null action unbinds; the control keeps the text and state it last took.
  if (!action) return;
  // With the slot as context the connection ends together with the control, so the raw pointer in
  // the lambda does not outlive it.
  slot->actionChanged = QObject::connect(action, &QAction::changed, slot,
                                         [control] { RefreshControlAction(control); });
  RefreshControlAction(control);
}

QAction* ControlAction(const QObject* control) {
  HandlerSlot* slot = FindSlot(control);
  return slot ? slot->action.data() : nullptr;
}

void ChangeCaseKeepingCursor(QLineEdit* edit, bool upper) {
  const auto cased = [upper](const QString& t) { return upper ? t.toUpper() : t.toLower(); };
  const QString tekst = edit->text();
  const QString nieuw = cased(tekst);
  // Without a change the text is not set, so no signal is sent and cursor and selection stay.
  if (nieuw == tekst) return;
  // Converts the part before the cursor by itself and takes its length: for "ßa" with the cursor
  // at 1 that part becomes "SS", so the cursor goes to 2, still before the A.
  const int cursor = static_cast<int>(cased(tekst.left(edit->cursorPosition())).size());
  // Not silent: the change handler runs here, before the cursor is put back.
  edit->setText(nieuw);
  edit->setCursorPosition(cursor);
}

void SetEditTextSilently(QLineEdit* edit, const std::string& text) {
  TDetachedHandler quiet(edit);
  edit->setText(ToQString(text));
}

void SetCheckedSilently(QAbstractButton* control, bool checked) {
  TDetachedHandler quiet(control, true);
  control->setChecked(checked);
}

void SetStateSilently(QAbstractButton* control, bool checked) {
  TDetachedHandler quiet(control);
  control->setChecked(checked);
}

void SetCheckedArraySilently(const std::vector<QAbstractButton*>& controls,
                             const std::vector<bool>& values) {
  ZYL_ASSERT(controls.size() == values.size());
  for (size_t i = 0; i < controls.size(); ++i)
    SetCheckedSilently(controls[i], values[i]);
}

void SetDateSilently(QDateTimeEdit* picker, TDateTime date) {
  TDetachedHandler quiet(picker);
  picker->setDateTime(ToQDateTime(date));
}

void SetRadioIndexSilently(QButtonGroup* group, int index) {
  // Detaches the group's handler; one set on a button of the group still runs when that button
  // becomes checked.
  TDetachedHandler quiet(group);
  if (QAbstractButton* b = group->button(index)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
  // the loop and then put back as it was.
  bool exclusive = group->exclusive();
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons())
    b->setChecked(false);
  group->setExclusive(exclusive);
}

void setDateTimePickersNoCB(const std::vector<QWidget*>& controls,
                            const std::vector<TControlValue>& values) {
  ZYL_ASSERT(controls.size() == values.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* c = controls[i];
    const TControlValue& v = values[i];
    if (auto* edit = qobject_cast<QLineEdit*>(c)) {
      ZYL_ASSERT(std::holds_alternative<std::string>(v));
      SetEditTextSilently(edit, std::get<std::string>(v));
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(c)) {
      ZYL_ASSERT(std::holds_alternative<TDateTime>(v));
      SetDateSilently(picker, std::get<TDateTime>(v));
    } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
      ZYL_ASSERT(std::holds_alternative<bool>(v));
      SetCheckedSilently(check, std::get<bool>(v));
    } else {
      // A null control fails each cast and ends up here as well, reported as "nil".
      ShowMessageText(Format("fout in setDateTimePickersNoCB. Classname: %s",
                             c ? c->metaObject()->className() : "nil"));
    }
  }
}

void FillNumberCombo(QComboBox* combo, int top, int bottom, int selected) {
  TDetachedHandler quiet(combo);
  combo->clear();
  // Widens the range so that selected is in the list: top 10, bottom 5 and selected 12 list 12
  // down to 5, and selected 3 lists 10 down to 3.
  const int from = std::max(top, selected), to = std::min(bottom, selected);
  for (int n = from; n >= to; --n) {
    combo->addItem(QString::number(n), n);
    if (n == selected) combo->setCurrentIndex(combo->count() - 1);
  }
}

void SetItemObject(QListWidgetItem* item, TObject* obj) {
  // Stores the pointer alone; deleting the item does not delete the object.
  item->setData(Qt::UserRole, QVariant::fromValue(obj));
}

TObject* ItemObject(const QListWidgetItem* item) {
  return item ? ObjectOf(item->data(Qt::UserRole)) : nullptr;
}

int AddComboItem(QComboBox* combo, const std::string& text, TObject* obj) {
  combo->addItem(ToQString(text), QVariant::fromValue(obj));
  return combo->count() - 1;
}

TObject* ComboItemObject(const QComboBox* combo, int index) {
  if (index < 0 || index >= combo->count()) return nullptr;
  return ObjectOf(combo->itemData(index));
}

QDateTime ToQDateTime(TDateTime dateTime) {
  int y = 0, m = 0, d = 0;
  if (!TryDecodeDate(dateTime, y, m, d)) return {};
  // Before day zero the time still counts away from zero, so the sign is dropped: -1.25 gives
  // 0.25, which is 21600000 ms or 06:00.
  double fraction = std::fabs(dateTime - std::trunc(dateTime));
  int ms = static_cast<int>(std::llround(fraction * 86400000.0));
  // A fraction just under 1 can round to 86400000 ms, which QTime would wrap to midnight of the
  // same day; the cap keeps it at 23:59:59.999.
  return QDateTime(QDate(y, m, d), QTime(0, 0).addMSecs(std::min(ms, 86399999)));
}

TDateTime FromQDateTime(const QDateTime& dateTime) {
  QDate d = dateTime.date();
  TDateTime date = EncodeDate(d.year(), d.month(), d.day());
  double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
  // The reverse of ToQDateTime: day -1 at 06:00 becomes -1 - 0.25 = -1.25, where adding would give
  // -0.75.
  return date >= 0 ? date + fraction : date - fraction;
}

QString ToQString(const std::string& text) {
  // Passes the length along, so a zero byte inside the text does not cut it short.
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
std::string FromQString(const QString& text) {
  return text.toUtf8().toStdString();
}

void ShowMessageText(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), ToQString(text),
                  QMessageBox::Ok);
  box.exec();
}
