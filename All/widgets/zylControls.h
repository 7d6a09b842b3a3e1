// A control's own change handler (the class library's OnChange or OnClick):
// one handler per control, set through SetOnChange/SetOnClick, so that code
// which sets a control's value can detach exactly that handler meanwhile and
// the handler runs only on user input. Other connections to the control's
// signals are not touched. A control may also be bound to an action (its
// text, enabled, visible and checked state follow the action; a click runs
// it). The silent setters, the objects attached to list items, and the
// conversion between the program's dates and Qt's.
// Thread-safety: GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "All/zylBase.h"
#include "All/zylDates.h"

Q_DECLARE_METATYPE(TObject*)

using TNotifyHandler = std::function<void(QObject* sender)>;

// Sets (or with an empty handler removes) the control's change handler:
// text changes of an edit, date changes of a picker, the user's choice in a
// combo box (setting its index from code runs nothing); check-state changes of a check box and a
// radio button becoming checked (OnClick); a radio group's button becoming checked.
void SetOnChange(QLineEdit* edit, TNotifyHandler handler);
void SetOnChange(QDateTimeEdit* picker, TNotifyHandler handler);
void SetOnChange(QComboBox* combo, TNotifyHandler handler);
void SetOnClick(QAbstractButton* button, TNotifyHandler handler);
void SetOnClick(QButtonGroup* group, TNotifyHandler handler);

// Binds the control to the action: it takes the action's state now and on
// every change; checking a check box or radio button, or clicking another
// button, triggers the action (unless the control has an OnClick handler).
void BindAction(QAbstractButton* control, QAction* action);
QAction* ControlAction(const QObject* control);
// Takes the action's current state again.
void RefreshControlAction(QAbstractButton* control);

// While alive, the control's change handler (and, when asked, its action)
// does not run; restored when the scope ends, also by an exception.
class TDetachedHandler {
 public:
  explicit TDetachedHandler(QObject* control, bool alsoAction = false);
  ~TDetachedHandler();
  TDetachedHandler(const TDetachedHandler&) = delete;
  TDetachedHandler& operator=(const TDetachedHandler&) = delete;

 private:
  QPointer<QObject> control_;  // the control may be deleted meanwhile
  bool alsoAction_;
};

// The edit's text in capitals (or small letters), the cursor after what
// was before it: a letter may become two (ß is SS), so it keeps its place
// in the text, not its count.
void ChangeCaseKeepingCursor(QLineEdit* edit, bool upper = true);

// Setting values without running the change handler.
void SetEditTextSilently(QLineEdit* edit, const std::string& text);
// Check box or radio button, with OnClick and the action detached.
void SetCheckedSilently(QAbstractButton* control, bool checked);
// The same with only OnClick detached (the action still runs).
void SetStateSilently(QAbstractButton* control, bool checked);
void SetCheckedArraySilently(const std::vector<QAbstractButton*>& controls,
                             const std::vector<bool>& values);
void SetDateSilently(QDateTimeEdit* picker, TDateTime date);
// A radio group is a button group whose buttons have the ids 0..n-1; -1
// checks none.
void SetRadioIndexSilently(QButtonGroup* group, int index);

// A text for an edit, a date for a picker, a Boolean for a check box.
using TControlValue = std::variant<std::string, TDateTime, bool>;
// Each value into the control at the same index, silently; the type of each
// value must fit its control (assertion). A control of another class shows
// "fout in setDateTimePickersNoCB. Classname: %s" and the loop goes on.
void setDateTimePickersNoCB(const std::vector<QWidget*>& controls,
                            const std::vector<TControlValue>& values);

// Clears the combo box and lists the numbers from max(top, selected) down to
// min(bottom, selected), each with its number as item data; selects
// `selected`. The change handler does not run.
void FillNumberCombo(QComboBox* combo, int top, int bottom, int selected);

// The object attached to a list item (item data Qt::UserRole).
void SetItemObject(QListWidgetItem* item, TObject* obj);
TObject* ItemObject(const QListWidgetItem* item);
int AddComboItem(QComboBox* combo, const std::string& text, TObject* obj);
TObject* ComboItemObject(const QComboBox* combo, int index);

// The program's dates (days since 30 December 1899) and Qt's.
QDateTime ToQDateTime(TDateTime dateTime);
TDateTime FromQDateTime(const QDateTime& dateTime);
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

// Shows a plain message box with the text (the application's name as caption).
void ShowMessageText(const std::string& text);
