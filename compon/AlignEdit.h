// The standard edit of the forms (and the base of the grids' in-place
// editor): alignment, Enter handling (move on, or tell the form) and
// upper-casing of typed letters.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <functional>

// Raised for Enter; the handler may clear the key (set it to 0).
using TKeyEvent = std::function<void(QWidget* sender, int& key, Qt::KeyboardModifiers shift)>;

class TXAlignEdit : public QLineEdit {
 public:
  explicit TXAlignEdit(QWidget* parent = nullptr);

  // Multi-line text keeps its line breaks (shown on one line); switching it
  // off removes every line break, switching it on switches ExitOnReturn off.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { wordWrap_ = value; }
  // Enter moves the focus on (switches MultiLine off).
  bool ExitOnReturn() const { return exitOnReturn_; }
  void SetExitOnReturn(bool value);
  bool UpCaseFirst() const { return upCaseFirst_; }
  void SetUpCaseFirst(bool value) { upCaseFirst_ = value; }
  bool UpcaseAll() const { return upcaseAll_; }
  void SetUpcaseAll(bool value) { upcaseAll_ = value; }
  bool HasFocus() const { return hasFocus_; }

  // Raised for Enter when ExitOnReturn is off.
  TKeyEvent onEnterPressed;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool multiLine_ = false;
  bool wordWrap_ = false;
  bool exitOnReturn_ = false;
  bool upCaseFirst_ = false;
  bool upcaseAll_ = false;
  bool hasFocus_ = false;
};

// The typed letter upper-cased as the edits do it: a-z and the accented
// letters ç, ö, ü, þ, ý; any other character unchanged.
QString UpperCaseTyped(const QString& text);

// A one-line edit keeps its words apart when lines are pasted into it: each
// line break (CR LF, CR or LF) that the user brings in, by the keyboard, the
// menu or a drop, becomes one space. TXAlignEdit does it unless multi-line;
// EenRegelInvoer gives a plain edit the same.
void EenRegelInvoer(QLineEdit* edit);

// Moves the focus from the control to the next (or previous) control of its
// window's tab chain, after the current event.
void PostFocusMove(QWidget* control, bool forward);
