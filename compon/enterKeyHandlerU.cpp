// Enter-key navigation.
#include "compon/enterKeyHandlerU.h"

#include <QKeyEvent>

// Moves the focus through controls in the order they were registered. AddControl installs the
// handler as event filter, eventFilter turns a key release into FocusNext or FocusPrevious, and
// both rely on Move, which passes over controls that CanFocus refuses. TWinControlList searches a
// list of its own in a similar way, but only answers the control and leaves the focus alone.
bool CanFocus(const QWidget* control) {
  return control && control->isVisible() && control->isEnabled() &&
         control->focusPolicy() != Qt::NoFocus;
}

TEnterKeyHandler::TEnterKeyHandler(QWidget* form, bool wrap) : QObject(form), wrap_(wrap) {}

void TEnterKeyHandler::AddControl(QWidget* control) {
  infos_.push_back(std::make_unique<TWinControlInfo>(TWinControlInfo{this, control}));
  control->installEventFilter(this);
}

void TEnterKeyHandler::AddControlsArray(std::initializer_list<QWidget*> controls) {
  for (QWidget* c : controls)
    AddControl(c);
}

void TEnterKeyHandler::AddControls(const std::vector<QWidget*>& controls) {
  for (QWidget* c : controls)
    AddControl(c);
}

int TEnterKeyHandler::IndexOfControl(QWidget* control) const {
  // Each ancestor is compared with the whole list before climbing further, so the line edit inside
  // a registered picker resolves to that picker.
  for (QWidget* w = control; w; w = w->parentWidget())
    for (size_t i = 0; i < infos_.size(); ++i)
      if (infos_[i]->Control == w) return static_cast<int>(i);
  return -1;
}

QWidget* TEnterKeyHandler::Move(QWidget* control, bool forward) {
  const int start = IndexOfControl(control);
  if (start < 0) return nullptr;
  const int n = Count();
  int i = start;
  for (;;) {
    int next = forward ? i + 1 : i - 1;
    // With three controls, going forward from index 2 gives 0 with wrap and stays at 2 without it.
    if (next >= n) next = wrap_ ? 0 : i;
    if (next < 0) next = wrap_ ? n - 1 : i;
    QWidget* c = infos_[next]->Control;
    // The walk ends at a focusable control, at the list's end, or back at the start after a full
    // round. In the last two cases the control answered may be one that cannot take the focus.
    if (next == i || next == start || CanFocus(c)) {
      if (CanFocus(c)) c->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return c;
    }
    i = next;
  }
}

QWidget* TEnterKeyHandler::FocusNext(QWidget* control) {
  return Move(control, true);
}

QWidget* TEnterKeyHandler::FocusPrevious(QWidget* control) {
  return Move(control, false);
}

bool TEnterKeyHandler::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // The Enter character is swallowed; the control never sees it.
  if (event->type() == QEvent::KeyPress) return enter;
  // A key held down can produce repeated releases; skipping them keeps the focus from racing
  // through the fields.
  if (key->isAutoRepeat()) return false;
  if (!enter && key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) return false;
  auto* control = static_cast<QWidget*>(watched);
  if ((key->modifiers() & Qt::ShiftModifier) || key->key() == Qt::Key_Up)
    FocusPrevious(control);
  else
    FocusNext(control);
  return true;
}

QWidget* TWinControlList::NextEnabled(QWidget* control, bool forward) const {
  const int n = Count();
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (controls_[i] == control) start = i;
  if (start < 0) return nullptr;
  for (int step = 1; step < n; ++step) {
    // Adding n keeps the backward index from going negative: with n 4, start 1 and step 3 it is (1
    // - 3 + 4) % 4 = 2.
    const int i = forward ? (start + step) % n : (start - step % n + n) % n;
    if (CanFocus(controls_[i])) return controls_[i];
  }
  return nullptr;
}
