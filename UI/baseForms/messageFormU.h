// The timed message window: a text centred in a small window, shown for a
// given time while the program stays responsive, optionally sized to its text.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <QLabel>

class Tmessageform : public QDialog {
 public:
  explicit Tmessageform(QWidget* owner = nullptr);
  // Shows the text (plain) and processes events until the time has passed.
  void ShowFor(const QString& text, int milliseconds);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value) { autoSize_ = value; }
  // Width from the widest line, height from the wrapped text; centred.
  void FitToText();
  void Collapse() { resize(0, 0); }
  QLabel* Label() const { return label_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* label_;
  bool autoSize_ = false;
};
