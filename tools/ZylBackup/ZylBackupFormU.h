// ZylBackup's main window: a log, the current task's and the whole run's
// progress, and "Instellingen", "Terug zetten", "Backup", "Sluiten". Started
// with -auto it backs up at once, minimised, and closes when done.
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "All/dirKindU.h"
#include "tools/core/backupCoreU.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TZylBitButton;
class TdirKindToDirForm;
class Tsetupform;

// The program after its application object: the single-instance block taken
// (another instance running: the end at once, without a word; a block that
// cannot be made at all: the end with a message), the main window shown
// (minimised with -auto) and the event loop run. Answers the exit status.
int RunZylBackup(const std::vector<std::string>& args);

class TmainForm : public QWidget {
 public:
  TmainForm(const std::string& programDir, bool automatic, QWidget* parent = nullptr);
  ~TmainForm() override;

  // The first activation's work (once): version, set-up check, settings,
  // first-use notice, and in automatic mode the run.
  void FirstActivation();
  bool CheckSetup();
  // "Backup": answers true when an archive was made.
  bool BackupRun();
  // "Terug zetten".
  void RestoreFromZip();
  void ShowSettings();

  // 0 when the last automatic run succeeded; the program's exit status.
  int ExitCode() const { return exitCode_; }
  bool SetupPassed() const { return setupPassed_; }
  std::vector<std::string> LogLines() const;
  const TDirArray& Dirs() const { return dirs_; }
  const backup::TBackupSettings& Settings() const { return settings_; }
  TZylBitButton* BackupButton() const { return btnBackup_; }
  TZylBitButton* RestoreButton() const { return btnRestore_; }
  Tsetupform& SetupForm() { return *setupForm_; }
  TdirKindToDirForm& TargetsForm() { return *targetsForm_; }

  // The archive to restore; an open dialog unless a test puts its own.
  std::function<bool(const std::string& folder, std::string& archive)> chooseArchive;
  // Today's date (tests fix it).
  std::function<TDateTime()> today = [] { return Today(); };

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Log(const std::string& line);
  bool PalentorIsOpen();
  void LoadSettings();
  void Message(const std::string& text);

  std::string programDir_, installFolder_;
  bool automatic_;
  bool activated_ = false, setupPassed_ = false;
  int busy_ = 0;
  int exitCode_ = 0;
  TDirArray dirs_{};
  backup::TBackupSettings settings_;
  std::vector<backup::TdirKindInfo> restorable_;
  QPlainTextEdit* log_;
  QLabel* message_;
  QProgressBar* taskBar_;
  QProgressBar* runBar_;
  QWidget* buttons_;
  TZylBitButton* btnSetup_;
  TZylBitButton* btnRestore_;
  TZylBitButton* btnBackup_;
  TZylBitButton* btnClose_;
  std::unique_ptr<Tsetupform> setupForm_;
  std::unique_ptr<TdirKindToDirForm> targetsForm_;
};
