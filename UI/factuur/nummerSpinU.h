// The up-down buttons beside a number edit of the numbering dialogs: two
// small arrow buttons that call back; the dialog decides what a step does.
// Thread-safety: GUI thread only.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>

class TNummerSpin : public QWidget {
 public:
  explicit TNummerSpin(QWidget* parent = nullptr);
  std::function<void()> OnOmhoog;
  std::function<void()> OnOmlaag;
  QToolButton* Omhoog() const { return up_; }
  QToolButton* Omlaag() const { return down_; }

 private:
  QToolButton* up_;
  QToolButton* down_;
};
