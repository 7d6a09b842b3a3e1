// ZylDirs' main window: one row per directory kind with its folder (yellow
// the default, aqua an own setting), whether it can be read and written, and
// a button to point it elsewhere or back at its default. Closing after a
// change offers to copy the old folders' files into the new ones.
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "All/dirKindU.h"

class QLabel;
class TZylBitButton;

class TmainForm : public QWidget {
 public:
  // programDir: the folder of the running program (the installation's bin).
  explicit TmainForm(const std::string& programDir, QWidget* parent = nullptr);
  ~TmainForm() override;

  void ShowDirKinds();
  void LoadDirs();
  void Rebuild();
  // The row button's work, run after the click has returned.
  void HandleChangeDirMessage(int kind);
  void ShowCopyDirs();

  // Chooses a folder starting at the given one; false when none was chosen.
  // A file dialog unless a test puts its own.
  std::function<bool(const std::string& start, std::string& chosen)> chooseFolder;

  const TDirArray& CurrentDirs() const { return current_; }
  const TDirArray& Snapshot() const { return snapshot_; }
  const std::string& InstallFolder() const { return installFolder_; }
  QLabel* SetupLabel() const { return setupLabel_; }
  TZylBitButton* KopieerButton() const { return kopieer_; }
  // The row of a kind: caption, folder, access texts and the folder's colour
  // (true: the default's yellow).
  struct TRowTexts {
    std::string caption, folder, access;
    bool isDefault = false;
  };
  TRowTexts Row(int kind) const;
  void ClickRowButton(int kind);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TRow;
  void AddDirKindPanel(int kind);
  void ShowError(const std::string& text);
  void UpdateKopieer();
  void PlaceButtons();

  std::string programDir_, installFolder_;
  TDirArray defaults_{}, current_{}, snapshot_{};
  bool shown_ = false, snapshotTaken_ = false, cancelled_ = false;
  QLabel* versionLabel_;
  QLabel* setupLabel_;
  QWidget* rows_;
  std::vector<std::unique_ptr<TRow>> rowList_;
  QWidget* buttons_;
  TZylBitButton* kopieer_;
  TZylBitButton* afbreken_;
  TZylBitButton* sluiten_;
};
