// ZylVerzend's window: the user describes a problem, chooses the data files
// that go along (by directory kind, single files, screenshots from the
// clipboard, large tables), and "Start" packs them into one archive and
// sends it with the description to the maker's problem-report service over
// HTTPS, with its progress; an archive that could not be sent is kept.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "All/dirKindU.h"
#include "All/zylDates.h"
#include "tools/core/verzendCoreU.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QListWidget;
class QPlainTextEdit;
class TZylBitButton;

// The large-tables dialog: a box per table the report may take along.
class TGroteBestandenForm : public QDialog {
 public:
  explicit TGroteBestandenForm(QWidget* parent = nullptr);
  // Ticks the tables in paths; afterwards (also after "Afbreken") paths holds
  // the ticked ones. Answers the modal result.
  int Execute(const std::string& folder, std::vector<std::string>& paths);
  const std::vector<QCheckBox*>& Boxes() const { return boxes_; }

 private:
  void UpdateButtons();
  std::vector<QCheckBox*> boxes_;
  TZylBitButton* allOn_;
  TZylBitButton* allOff_;
};

class TForm1 : public QWidget {
 public:
  // programDir: the folder of the running program (the installation's bin).
  explicit TForm1(const std::string& programDir, QWidget* parent = nullptr);
  ~TForm1() override;

  // False (after the message) when the set-up is wrong; the program ends.
  bool CheckSetup();
  // The first activation: the description's hint and the files of the kinds
  // ticked at start.
  void FirstActivation();

  // One entry of the list of files that go along.
  struct TEntry {
    std::string path;
    int kind = 0;  // 0: added by hand, a screenshot or a large table
  };
  const std::vector<TEntry>& Files() const { return files_; }
  void SetKindChecked(int kind, bool checked);
  void SetIndexes(bool on);
  void AddFile(const std::string& path);
  // Adds the clipboard's picture as a JPEG; false when it holds none.
  bool AddScreenshot();
  void RemoveSelected();
  void ShowLargeTables();
  QPlainTextEdit* Description() const { return memo_; }
  QLabel* SizeLabel() const { return sizeLabel_; }
  QCheckBox* StaffNumbersBox() const { return staffNumbers_; }
  QProgressBar* ProgressBar() const { return progressBar_; }

  // "Start": answers the archive made, empty when none was made; it is kept
  // (and named in the message) unless the service took the report.
  std::string Start();

  // The file to add; an open dialog unless a test puts its own.
  std::function<bool(std::string& path)> chooseFile;
  // Now (tests fix it).
  std::function<TDateTime()> now = [] { return Now(); };

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowList();
  void Message(const std::string& text);
  void ShowProgress(const std::string& text, int percent);
  // Sends the archive and the description; false (after the message) when
  // they did not go.
  bool Send(const std::string& archive, const std::string& descriptionFile,
            const verzend::TUserInfo& user);
  std::string PrivateFile(const std::string& stem, const std::string& extension);

  std::string programDir_, installFolder_, privateFolder_;
  TDirArray dirs_{};
  bool activated_ = false, busy_ = false;
  std::string password_;
  std::vector<TEntry> files_;
  std::vector<std::string> largeTables_, temporary_;
  QListWidget* kinds_;
  QCheckBox* indexes_;
  QCheckBox* staffNumbers_;
  QListWidget* list_;
  QLabel* encrypted_;
  QLabel* sizeLabel_;
  QPlainTextEdit* memo_;
  QLabel* progress_;
  QProgressBar* progressBar_;
};
