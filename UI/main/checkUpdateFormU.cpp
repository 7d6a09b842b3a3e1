/*
 * Runs two downloads side by side and turns their callbacks into the state of the dialog. Start
 * gives each thread a progress, an error and a finished callback; a finished thread moves to
 * klaar_, so empty installer_ and info_ pointers mean that nothing is running. UpdateActies
 * derives the buttons from the two klaar flags, and Fout stops what still runs at the first error.
 * The closing buttons, Installeer and Fout set the result first and then close, because closeEvent
 * reads it, may ask the user, and ends the dialog with done().
 */
#include "UI/main/checkUpdateFormU.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <filesystem>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/main/core/updateBestandenU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"
#include "documents/ZylhufuRich.h"
#include "documents/rtfReader.h"
#include "platform/process.h"

TcheckUpdateForm::TcheckUpdateForm(TMainThreadQueue& queue, std::string updateDir,
                                   TDownloadPolicy policy, QWidget* owner)
    : TZylBaseForm(owner),
      queue_(queue),
      updateDir_(std::move(updateDir)),
      policy_(std::move(policy)) {
  setWindowTitle("Updates downloaden");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QWidget(this);
  top->setAutoFillBackground(true);
  top->setStyleSheet("background-color: #FFFF80;");
  auto* grid = new QVBoxLayout(top);
  // The bar comes in by reference, so each call fills the member that the progress callbacks write
  // to later. Both bars must exist before Start is called.
  auto addRow = [&](const char* text, QProgressBar*& bar, const char* name) {
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(text, top));
    bar = new QProgressBar(top);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    row->addWidget(bar, 1);
    grid->addLayout(row);
  };
  addRow("Download nieuwe versie  van Palentor", pbDownloadUpdate, "pbDownloadUpdate");
  addRow("Download informatie over update", pbDownloadUpdateInfo, "pbDownloadUpdateInfo");
  layout->addWidget(top);
  wpUpdateInfo = new QTextEdit(this);
  wpUpdateInfo->setObjectName("wpUpdateInfo");
  wpUpdateInfo->setReadOnly(true);
  layout->addWidget(wpUpdateInfo, 1);
  auto* buttons = new QHBoxLayout();
  auto button = [&](const char* text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  btnPrint = button("Print", "actPrint");
  buttons->addStretch(1);
  btnInstalleren = button("Installeren", "actInstall");
  btnSluiten = button("Sluiten", "actSluiten");
  btnAfbreken = button("Afbreken", "ActCancel");
  layout->addLayout(buttons);
  // The result has to be set before close(): closeEvent runs inside that call and turns a result
  // of 0 into 2.
  Guarded::connect(btnSluiten, &QPushButton::clicked, this, [this] {
    setResult(1);
    close();
  });
  Guarded::connect(btnAfbreken, &QPushButton::clicked, this, [this] {
    setResult(2);
    close();
  });
  Guarded::connect(btnInstalleren, &QPushButton::clicked, this, [this] { Installeer(); });
  Guarded::connect(btnPrint, &QPushButton::clicked, this, [this] { Print(); });
  // Neither klaar flag is set yet, so this greys Installeren and Print until their download has
  // finished.
  UpdateActies();
}

TcheckUpdateForm::~TcheckUpdateForm() = default;

std::string TcheckUpdateForm::GetSetupFile() const {
  return UpdateBestandNaam(updateDir_);
}

void TcheckUpdateForm::Start(const std::string& installerAdres, const std::string& infoAdres,
                             const std::string& sha256) {
  std::error_code ec;
  // The error_code overload keeps a failure from throwing out of Start; a directory that already
  // exists is no error.
  std::filesystem::create_directories(updateDir_, ec);
  installer_ = std::make_unique<TFileDownloadThread>(queue_, policy_, GetSetupFile(), sha256);
  installer_->Setup(
      installerAdres, [this](TDownloadThread& t) { pbDownloadUpdate->setValue(t.Percent()); },
      [this](const std::string& m) { Fout(m); },
      [this](TDownloadThread&) {
        pbDownloadUpdate->setValue(100);
        installerKlaar_ = true;
        // The move empties installer_, so DownloadBezig() no longer counts this download, while
        // the thread object lives on in klaar_ during its own callback.
        klaar_.push_back(std::move(installer_));
        UpdateActies();
      });
  info_ = std::make_unique<TBoundedMemoryDownloadThread>(queue_, policy_);
  info_->Setup(
      infoAdres, [this](TDownloadThread& t) { pbDownloadUpdateInfo->setValue(t.Percent()); },
      [this](const std::string& m) { Fout(m); },
      [this](TDownloadThread&) {
        pbDownloadUpdateInfo->setValue(100);
        // The data must be read before info_ is moved away two lines below, since the pointer is
        // empty after that.
        ToonBeschrijving(info_->Data());
        infoKlaar_ = true;
        klaar_.push_back(std::move(info_));
        UpdateActies();
      });
  // Started only after both Setup calls, so the callbacks are in place before a thread has
  // anything to report.
  installer_->Start();
  info_->Start();
  UpdateActies();
}

int TcheckUpdateForm::Execute(const std::string& installerAdres, const std::string& infoAdres,
                              const std::string& sha256) {
  Start(installerAdres, infoAdres, sha256);
  return ShowModal();
}

void TcheckUpdateForm::UpdateActies() {
  std::error_code ec;
  // Both conditions are needed: the flag ignores a file left in the folder by an earlier run, and
  // the file test notices one removed after the download. With ec, a path that cannot be examined
  // counts as no file.
  btnInstalleren->setEnabled(installerKlaar_ &&
                             std::filesystem::is_regular_file(GetSetupFile(), ec));
  btnPrint->setEnabled(infoKlaar_);
}

void TcheckUpdateForm::Fout(const std::string& message) {
  // Makes closeEvent skip both of its questions, so that the close requested below goes through
  // without asking.
  fout_ = true;
  // Both downloads can fail, for instance when the connection drops; only the first failure is
  // shown. The flag is set before the message, so a second failure that arrives while it is up
  // returns here.
  if (foutGemeld_) return;
  foutGemeld_ = true;
  ShowMessageBeep("Er is een fout opgetreden tijdens het downloaden." + std::string(LineBreak) +
                  Format("Fout: %s", message));
  // The other download has nothing left to do.
  if (installer_) installer_->Cancel();
  if (info_) info_->Cancel();
  setResult(2);
  // Closing from inside the thread's callback waits for the queue to return.
  QMetaObject::invokeMethod(
      this, [this] { close(); }, Qt::QueuedConnection);
}

void TcheckUpdateForm::ToonBeschrijving(const std::string& data) {
  // The description is outside input: the reader bounds it, and one it
  // cannot read (cut off at the download's bound, or damaged) is named as
  // such instead of shown half.
  try {
    ShowRtfTextQuiet(wpUpdateInfo, data);
  } catch (const ERtfError& e) {
    wpUpdateInfo->setPlainText(ToQString("De beschrijving van de update kan niet worden getoond: " +
                                         std::string(e.what())));
  }
}

void TcheckUpdateForm::Installeer() {
  // The file may have disappeared since the button was enabled, so the state is worked out again
  // before acting on it.
  UpdateActies();
  if (!btnInstalleren->isEnabled()) return;
  // Tells closeEvent not to ask about an update that is not installed. If the description is still
  // downloading, its other question is still asked.
  install_ = true;
  // The file stays where it is; the user installs it from its folder.
  const int result = platform::OpenWithDesktop(updateDir_);
  // A folder that does not open is only reported; the dialog still closes with 1, as the download
  // itself succeeded.
  if (!platform::ShellSucceeded(result))
    ShowMessageFmtBeep("Kan de map %s niet openen", updateDir_);
  setResult(1);
  close();
}

void TcheckUpdateForm::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) wpUpdateInfo->print(&printer);
}

void TcheckUpdateForm::closeEvent(QCloseEvent* event) {
  // An answer other than mrOk ignores the event and leaves the downloads running. Otherwise both
  // are cancelled and freed here, and a result that a button already set is kept.
  if (DownloadBezig() && !fout_) {
    if (AskYesNoLines("Bezig met downloaden", {"Weet u zeker dat u wilt stoppen"}, mrNo) != mrOk) {
      event->ignore();
      return;
    }
    if (installer_) installer_->Cancel();
    if (info_) info_->Cancel();
    installer_.reset();
    info_.reset();
    if (result() == 0) setResult(2);
  } else if (!install_ && !fout_) {
    if (AskYesNoLines("Update nog niet geïnstalleerd",
                      {"De update is gedownload maar niet geïnstalleerd.",
                       "Toch sluiten en doorgaan met het programma J/N?"},
                      mrNo) != mrOk) {
      event->ignore();
      return;
    }
  }
  // A close without a button leaves the result at 0 and counts as 2, the same as Afbreken; 1 from
  // Sluiten stays 1.
  const int r = result();
  event->accept();
  done(r == 0 ? 2 : r);
}
