// ZylDirs' list of the folder macros a directory-table value may start
// with, and the folder each stands for on this system.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <vector>

class QLabel;
class QWidget;

class TdirMacrosForm : public QDialog {
 public:
  explicit TdirMacrosForm(QWidget* parent = nullptr);
  // Fills the rows and shows the window modally.
  int Execute();
  const std::vector<QLabel*>& NameLabels() const { return names_; }
  const std::vector<QLabel*>& ValueLabels() const { return values_; }

 private:
  QWidget* rows_;
  std::vector<QWidget*> panels_;
  std::vector<QLabel*> names_, values_;
};
