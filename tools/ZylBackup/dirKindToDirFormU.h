// ZylBackup's restore targets: one row per kind with the folder its part of
// the archive goes into (red when missing), a button to choose another, and
// whether it is restored at all.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/core/backupCoreU.h"

class QCheckBox;
class QLabel;
class TFileNameLabel;
class TPropButton;

class TdirKindToDirForm : public QDialog {
 public:
  explicit TdirKindToDirForm(QWidget* parent = nullptr);
  ~TdirKindToDirForm() override;

  // Shows a row per kind (earlier rows go); after OK each row's folder and
  // check state are written back into its kind.
  int Execute(const std::string& caption, std::vector<backup::TdirKindInfo>& kinds);

  std::function<bool(const std::string& start, std::string& chosen)> chooseFolder;

  // The rows of the running Execute, for tests and the window itself.
  QCheckBox* RowCheck(size_t row) const;
  TFileNameLabel* RowFolder(size_t row) const;
  void ChooseRowFolder(size_t row);

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TPanelInfo;
  void FitRows();
  void PlaceRow(TPanelInfo& row);
  void ShowFolder(TPanelInfo& row, const std::string& folder);

  QWidget* rows_;
  std::vector<std::unique_ptr<TPanelInfo>> panels_;
  bool cancelled_ = false;
};
