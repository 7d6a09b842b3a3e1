// The hint window: a small popup with a text that takes its size from the
// text and is shown without taking the focus.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QWidget>

#include "compon/zylGraphics.h"

class THintform : public QWidget {
 public:
  explicit THintform(QWidget* owner = nullptr);
  void ShowNoActivate();
  void HideWindow() { hide(); }
  void SetTextColor(TZylColor colour);
  // The hint text (plain); the window resizes to it.
  void SetCaption(const QString& text);
  QLabel* Label() const { return label_; }

 private:
  QLabel* label_;
};
