// ZylBackup's settings dialog: the backup folder, whether old backups are
// removed, and how (older than a number of days, or all but a number).
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "tools/core/backupCoreU.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class Tsetupform : public QDialog {
 public:
  explicit Tsetupform(QWidget* parent = nullptr);

  // Shows the values; answers the modal result and, on OK, the values
  // chosen. A strategy of 0 becomes 2 in the caller's settings at once.
  int Execute(std::string& folder, backup::TBackupSettings& settings);

  // 0 while deleting is off, else 3 for "keep a number", 2 for "by age".
  int ChosenStrategy() const;

  // Chooses a folder starting at the given one; a folder dialog unless a
  // test puts its own.
  std::function<bool(const std::string& start, std::string& chosen)> chooseFolder;

  QLineEdit* FolderEdit() const { return folder_; }
  QCheckBox* DeleteBox() const { return cbDeleteBackups_; }
  QRadioButton* ByTime() const { return rbTime_; }
  QRadioButton* ByCount() const { return rbCount_; }
  QSpinBox* Days() const { return days_; }
  QSpinBox* Count() const { return count_; }

 protected:
  void done(int result) override;

 private:
  void ApplyStrategy();

  QLineEdit* folder_;
  QCheckBox* cbDeleteBackups_;
  QRadioButton* rbTime_;
  QRadioButton* rbCount_;
  QSpinBox* days_;
  QSpinBox* count_;
  QLabel* daysText_[2];
  QLabel* countText_[2];
};
