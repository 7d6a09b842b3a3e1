// ZylDirs' copy window: the kinds whose folder changed since the tool
// started, each with a check box; "Kopiëer bestanden" copies the checked old
// folders' files into the new ones.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "All/dirKindU.h"

class QCheckBox;
class QLabel;
class TFileNameLabel;
class TZylBitButton;

class TcopyDirsForm : public QDialog {
 public:
  explicit TcopyDirsForm(QWidget* parent = nullptr);
  // Takes both tables and shows the window modally.
  int Execute(const TDirArray& oldDirs, const TDirArray& newDirs);

  // "Kopiëer bestanden" (also in tests).
  void CopyChecked();
  const std::vector<QCheckBox*>& CheckBoxes() const { return checks_; }
  const std::vector<int>& Kinds() const { return kinds_; }
  bool Copied() const { return copied_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void AddRows();
  void PlaceControls();
  bool MayClose();

  TDirArray old_, new_;
  bool activated_ = false, copied_ = false, cancelled_ = false;
  QWidget* rows_;
  std::vector<int> kinds_;
  std::vector<QWidget*> panels_;
  std::vector<TFileNameLabel*> oldLabels_, newLabels_;
  std::vector<QCheckBox*> checks_;
  QLabel* progress_;
  TZylBitButton* kopieer_;
  TZylBitButton* afbreken_;
  TZylBitButton* sluiten_;
};
