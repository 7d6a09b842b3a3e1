// Moving through a form's input fields with Enter and the arrow keys, as on a
// paper form: Enter and Down go to the next registered field, Shift+Enter and
// Up to the previous one. TWinControlList finds the next control of a list
// that can take the focus.
// Thread-safety: GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <vector>

class TEnterKeyHandler;

// A registered control; the handler watches its key events and lets the
// control's own handling run after its own work.
struct TWinControlInfo {
  TEnterKeyHandler* Handler;
  QPointer<QWidget> Control;
};

class TEnterKeyHandler : public QObject {
 public:
  // Owned by the form; with wrap the last field leads to the first.
  TEnterKeyHandler(QWidget* form, bool wrap);

  void AddControl(QWidget* control);
  void AddControlsArray(std::initializer_list<QWidget*> controls);
  void AddControls(const std::vector<QWidget*>& controls);

  // Moves the focus to the next (previous) registered control that can take
  // it and answers the control reached; nullptr when the control is not
  // registered (nor one of its parents).
  QWidget* FocusNext(QWidget* control);
  QWidget* FocusPrevious(QWidget* control);

  int Count() const { return static_cast<int>(infos_.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The index of the control or of its nearest registered parent; -1 if none.
  int IndexOfControl(QWidget* control) const;
  QWidget* Move(QWidget* control, bool forward);

  bool wrap_;
  std::vector<std::unique_ptr<TWinControlInfo>> infos_;
};

// A list of controls (not owned).
class TWinControlList {
 public:
  TWinControlList() = default;
  TWinControlList(std::initializer_list<QWidget*> controls) : controls_(controls) {}
  void Add(QWidget* control) { controls_.push_back(control); }
  int Count() const { return static_cast<int>(controls_.size()); }
  // Walks the list cyclically from the control; the first other control that
  // can take the focus, nullptr when none can or the control is not listed.
  QWidget* NextEnabled(QWidget* control, bool forward) const;

 private:
  std::vector<QWidget*> controls_;
};

// Whether a control can take the focus now: shown, enabled and focusable.
bool CanFocus(const QWidget* control);
