// The update dialog ("Updates downloaden"): downloads the new version and its
// description side by side over HTTPS with their progress, keeps the new
// version (only with the SHA-256 the update check's reply gave, when it gave
// one), shows the description (rich text, read by the program's own RTF
// reader), and on "Installeren" keeps the downloaded file and opens its
// folder with the desktop's opener. Nothing downloaded is ever run.
// Thread-safety: GUI thread only; the downloads report through the
// session's result queue.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <memory>
#include <string>

#include "DataAccess/downloadThreadU.h"
#include "UI/baseForms/baseFrm.h"

class TMainThreadQueue;
class TFileDownloadThread;
class TBoundedMemoryDownloadThread;

class TcheckUpdateForm : public TZylBaseForm {
  ZYL_FORM(TcheckUpdateForm, TZylBaseForm, -1)
 public:
  // The installer goes to a fixed name in updateDir (ending in "/").
  TcheckUpdateForm(TMainThreadQueue& queue, std::string updateDir,
                   TDownloadPolicy policy = platform::ProgramHttpPolicy(),
                   QWidget* owner = nullptr);
  ~TcheckUpdateForm() override;
  bool FillsWorkArea() override { return false; }

  // 1 after "Sluiten" or "Installeren", 2 after "Afbreken" or a download
  // error (a file that does not have the SHA-256 given is one; an empty
  // sha256 checks nothing).
  int Execute(const std::string& installerAdres, const std::string& infoAdres,
              const std::string& sha256);
  // Starts both downloads without running the dialog (Execute does both).
  void Start(const std::string& installerAdres, const std::string& infoAdres,
             const std::string& sha256);
  std::string GetSetupFile() const;
  bool InstallGekozen() const { return install_; }
  bool DownloadBezig() const { return installer_ != nullptr || info_ != nullptr; }
  // Re-evaluates the enabled actions (as the class library's idle update).
  void UpdateActies();

  QProgressBar* pbDownloadUpdate;
  QProgressBar* pbDownloadUpdateInfo;
  QTextEdit* wpUpdateInfo;
  QPushButton* btnSluiten;
  QPushButton* btnAfbreken;
  QPushButton* btnInstalleren;
  QPushButton* btnPrint;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Fout(const std::string& message);
  void ToonBeschrijving(const std::string& data);
  void Installeer();
  void Print();

  TMainThreadQueue& queue_;
  std::string updateDir_;
  TDownloadPolicy policy_;
  std::unique_ptr<TFileDownloadThread> installer_;
  std::unique_ptr<TBoundedMemoryDownloadThread> info_;
  // Threads whose run ended; freed with the dialog (a thread is not freed
  // inside its own callback).
  std::vector<std::unique_ptr<TDownloadThread>> klaar_;
  bool installerKlaar_ = false;
  bool infoKlaar_ = false;
  bool install_ = false;
  bool fout_ = false;
  bool foutGemeld_ = false;
};
