// ZylBackup's main window.
#include "tools/ZylBackup/ZylBackupFormU.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <filesystem>

#include "All/VVersionInfo.h"
#include "All/widgets/zylControls.h"
#include "All/zylShell.h"
#include "All/zylText.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "platform/singleInstance.h"
#include "tools/ZylBackup/dirKindToDirFormU.h"
#include "tools/ZylBackup/setupformU.h"
#include "tools/common/toolWidgetsU.h"
#include "tools/core/dirsIniWriterU.h"

namespace fs = std::filesystem;

namespace {

// Runs the backup tool from its single-instance block to its exit status. The first time the
// window shows, FirstActivation is queued; it checks the set-up, loads the settings and, in
// automatic mode, makes a backup and closes. Buttons and automatic mode share the same methods,
// which leave the archive work to the backup functions and show their progress and log lines.
// CheckSetup must fill dirs_ before the settings can be read, and ShowSettings replaces settings
// and backup folder only once they are written. busy_ keeps a backup and a restore from
// overlapping.
const char* const kPalentorOpen =
    "Palentor is nog geopend. Sluit Palentor eerst; een backup maken of terugzetten kan pas "
    "als Palentor gesloten is.";

}  // namespace

// Answers 0 when another instance holds the block, 1 when the block cannot be made, the form's own
// exit code after an automatic run, and otherwise the event loop's status.
int RunZylBackup(const std::vector<std::string>& args) {
  // Held from start to end: Palentor does not start meanwhile, and a second
  // backup tool ends at once without a word.
  platform::SingleInstanceBlock block(kBackupToolBlock);
  if (!block.Held()) {
    if (block.HeldByAnother()) return 0;
    // Without it Palentor could start while a backup runs: no backup then.
    const std::string lock = platform::SingleInstanceLockPath(kBackupToolBlock);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ZylBackup"),
                    ToQString("ZylBackup kan niet starten: het kan niet vastleggen dat het "
                              "draait, zodat Palentor tijdens een backup zou kunnen starten. " +
                              (lock.empty() ? std::string("Er is geen eigen map voor dat bestand "
                                                          "(XDG_RUNTIME_DIR).")
                                            : "Het bestand " + lock +
                                                  " kan niet worden gemaakt of vergrendeld.")),
                    QMessageBox::Ok);
    // The text holds a file path; left to detect the format itself, Qt could take characters in it
    // for markup.
    box.setTextFormat(Qt::PlainText);
    RunModal(box);
    return 1;
  }
  // Only a lone -auto counts: with a second argument beside it the normal window opens.
  const bool automatic = args.size() == 1 && args[0] == "-auto";
  TmainForm form(QCoreApplication::applicationDirPath().toStdString(), automatic);
  if (automatic)
    form.showMinimized();
  else
    form.show();
  // The form outlives the event loop, so the exit code that FirstActivation set can still be read
  // afterwards.
  const int status = QApplication::exec();
  return automatic ? form.ExitCode() : status;
}

TmainForm::TmainForm(const std::string& programDir, bool automatic, QWidget* parent)
    : QWidget(parent, Qt::Window),
      programDir_(DirWithBackslash(programDir)),
      automatic_(automatic),
      setupForm_(std::make_unique<Tsetupform>(this)),
      targetsForm_(std::make_unique<TdirKindToDirForm>(this)) {
  setWindowTitle(QStringLiteral("ZylBackup"));
  log_ = new QPlainTextEdit(this);
  log_->setReadOnly(true);
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  message_ = new QLabel(this);
  message_->setTextFormat(Qt::PlainText);
  taskBar_ = new QProgressBar(this);
  runBar_ = new QProgressBar(this);
  for (QProgressBar* bar : {taskBar_, runBar_})
    bar->setRange(0, 100);
  // This row has no layout of its own: resizeEvent places the four buttons in it by hand, hence
  // the fixed height.
  buttons_ = new QWidget(this);
  buttons_->setFixedHeight(42);
  btnSetup_ = tools::NewButton(buttons_, "Instellingen", 100);
  btnRestore_ = tools::NewButton(buttons_, "Terug zetten", 100);
  btnBackup_ = tools::NewButton(buttons_, "Backup", 100);
  btnClose_ = tools::NewButton(buttons_, "Sluiten", 100);
  Guarded::connect(btnSetup_, &QAbstractButton::clicked, this, [this] { ShowSettings(); });
  Guarded::connect(btnRestore_, &QAbstractButton::clicked, this, [this] { RestoreFromZip(); });
  Guarded::connect(btnBackup_, &QAbstractButton::clicked, this, [this] { BackupRun(); });
  Guarded::connect(btnClose_, &QAbstractButton::clicked, this, [this] { close(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(log_, 1);
  layout->addWidget(message_);
  layout->addWidget(taskBar_);
  layout->addWidget(runBar_);
  layout->addWidget(buttons_);
  resize(640, 460);

  // The default chooser; a caller may put another function in its place. On cancel it answers
  // false and leaves archive as it was.
  chooseArchive = [this](const std::string& folder, std::string& archive) {
    QFileDialog dialog(this);
    dialog.setNameFilter(QStringLiteral("backup bestanden (*.zip)"));
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(ToQString(folder));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    archive = dialog.selectedFiles().first().toStdString();
    return true;
  };
}

// Defined here because the header only forward-declares the two dialogs, and unique_ptr needs
// their full types to delete them. As members they go before the QWidget base, and so leave its
// child list before it deletes its children.
TmainForm::~TmainForm() = default;

void TmainForm::Log(const std::string& line) {
  log_->appendPlainText(ToQString(line));
}

// Splits the log's whole text at line ends: an entry containing a newline comes back as several
// lines, and an empty log as one empty string.
std::vector<std::string> TmainForm::LogLines() const {
  std::vector<std::string> lines;
  for (const QString& line : log_->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(line.toStdString());
  return lines;
}

void TmainForm::Message(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, windowTitle(), ToQString(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

// Queued, so that the work starts from the event loop and not inside the show itself, as it may
// open dialogs or run a whole backup. A second show before that queues a second call, which
// FirstActivation turns away.
void TmainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!activated_)
    QMetaObject::invokeMethod(
        this, [this] { FirstActivation(); }, Qt::QueuedConnection);
}

// Centres the four buttons as one group with gaps of 10. In a row 630 wide with buttons of 100,
// total is 430, so the first stands at 100 and the next at 210.
void TmainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int total =
      btnSetup_->width() + btnRestore_->width() + btnBackup_->width() + btnClose_->width() + 3 * 10;
  int x = (buttons_->width() - total) / 2;
  for (TZylBitButton* b : {btnSetup_, btnRestore_, btnBackup_, btnClose_}) {
    b->move(x, 5);
    x += b->width() + 10;
  }
}

void TmainForm::FirstActivation() {
  if (activated_) return;
  // Set before the work below: its dialogs and the backup's progress process events, and a call
  // arriving then must return at once.
  activated_ = true;
  // CheckSetup finds the folder settings through installFolder_, so this comes first.
  installFolder_ = ParentDirectory(programDir_);
  TVVersionInfo version;
  Log("Versie: " +
      (version.FileVersion().empty() ? std::string("Onbekend") : version.FileVersion()));
  setupPassed_ = CheckSetup();
  // Taken once, from dirs_ as CheckSetup left them; RestoreFromZip works on a copy.
  restorable_ = backup::RestorableKinds(dirs_);
  btnRestore_->setEnabled(setupPassed_);
  btnBackup_->setEnabled(setupPassed_);
  if (setupPassed_) LoadSettings();
  if (automatic_) {
    // An automatic run never waits for the user; after a failed check it
    // makes no backup and ends with a failure status.
    showMinimized();
    // After a failed check BackupRun is not even called. It also answers false when Palentor is
    // open, which ends in status 1 too.
    if (!setupPassed_ || !BackupRun()) exitCode_ = 1;
    // A window the user restored meanwhile stays open.
    if (isMinimized()) close();
    return;
  }
  // The notice returns at each start for as long as the ini still gives strategy 0.
  if (setupPassed_ && settings_.strategy == 0) {
    Message(
        "ZylBackup is nieuw!\n\n"
        "Op de oude manier kon u standaard alleen backups ouder dan XX dagen automatisch "
        "laten wissen,\nnu kunt u ook een vast aantal backups bewaren\n"
        "Dat kan handig zijn als u wat langer op vakantie gaat.");
    ShowSettings();
  } else if (!setupPassed_ && fs::is_regular_file(programDir_ + "Palentor")) {
    ShowSettings();
  }
}

// Passes only if Palentor stands beside this program and LoadDirs reports no problems. It fills
// dirs_, on which settings, backup and restore all rely.
bool TmainForm::CheckSetup() {
  if (!fs::is_regular_file(programDir_ + "Palentor")) {
    Log("Dit programma moet in dezelfde directory als Palentor staan");
    return false;
  }
  std::string problems;
  ::LoadDirs(DirsIniFileName(installFolder_), dirs_, problems);
  if (problems.empty()) return true;
  const std::string backupFolder = dirs_[dkBackup];
  // A backup folder that is set but missing can be chosen again in this program, so the user is
  // asked to do that. In other cases LoadDirs' own text is shown and the user is sent to Palentor.
  if (backupFolder.empty() || fs::is_directory(backupFolder)) {
    Message(problems + "\n\nHerstel deze fout eerst in Palentor.");
  } else {
    Message("De map waar de backups opgeslagen moeten worden (" + backupFolder +
            ") bestaat niet.\nStel die map daarom opnieuw in.");
  }
  return false;
}

void TmainForm::LoadSettings() {
  std::vector<std::string> log;
  // The file name is appended without a separator, so the folders in dirs_ must end in one.
  settings_ = backup::ReadBackupIni(dirs_[dkBackupIni] + "zylBackup.ini", log);
  for (const std::string& line : log)
    Log(line);
  // A missing backup folder is only logged here; the set-up still counts as passed and the buttons
  // stay enabled.
  if (!fs::is_directory(dirs_[dkBackup])) {
    Log("Kan doeldirectory voor de backup: " + dirs_[dkBackup] + " niet vinden");
    Log("");
    Log("De map waar de backups worden opgeslagen is ingesteld op " + dirs_[dkBackup] + ".");
    Log("U kunt deze map wijzigen door te klikken op instellingen en daarna op de knop met de "
        "puntjes.");
  }
}

// Logs the reason in both modes but shows the message box only in a manual run, as an automatic
// one has nobody to close it.
bool TmainForm::PalentorIsOpen() {
  if (!FileMappingExists(kPalentorDatabasesBlock)) return false;
  Log(kPalentorOpen);
  if (!automatic_) Message(kPalentorOpen);
  return true;
}

// Makes the archive and then prunes old ones. busy_ is 1 meanwhile (2 during a restore), since the
// progress callback processes events and a click on a button can come in halfway; that second call
// answers false.
bool TmainForm::BackupRun() {
  if (busy_ != 0 || PalentorIsOpen()) return false;
  busy_ = 1;
  const std::vector<backup::TBackupTask> tasks = backup::BackupTasks(dirs_, programDir_);
  const std::string archive = backup::NextBackupZipName(dirs_[dkBackup], today());
  std::vector<std::string> files;
  // Starts one past the last index, so the first callback differs from it and shows the caption,
  // for task 0 as well.
  size_t shownTask = tasks.size();
  const std::string error = backup::MakeBackup(
      tasks, archive,
      [&](size_t task, int percent) {
        if (task != shownTask) {
          shownTask = task;
          message_->setText(ToQString(tasks[task].caption));
        }
        taskBar_->setValue(percent);
        const int run = backup::RunPercent(tasks, task, percent);
        runBar_->setValue(run);
        // The title shows the progress of a minimised window. The number is padded to two digits:
        // 7 gives "ZylBackup 07%".
        if (automatic_)
          setWindowTitle(QStringLiteral("ZylBackup %1%").arg(run, 2, 10, QLatin1Char('0')));
        // The backup runs on the GUI thread, so without this the window would neither repaint nor
        // react until the end.
        QApplication::processEvents();
        return true;
      },
      files);
  // Logged before the result is looked at, so a failed run also shows the lines gathered so far.
  for (const std::string& line : files)
    Log(line);
  message_->clear();
  if (!error.empty()) {
    // A failed run leaves no archive and prunes nothing.
    Log("Backup mislukt: " + error);
    if (!automatic_) Message("Backup mislukt: " + error);
    busy_ = 0;
    return false;
  }
  Log("Klaar met backuppen. Nu oude backups wissen.");
  Log("");
  std::vector<std::string> pruned;
  // Runs only after the new archive is made. What it reports is just logged: the run counts as
  // successful whatever the pruning did.
  backup::DeleteOldBackups(dirs_[dkBackup], settings_, today(), pruned);
  for (const std::string& line : pruned)
    Log(line);
  Log("Klaar!");
  busy_ = 0;
  return true;
}

// Goes through three questions: the warning, the archive and the targets. A refusal at any of them
// skips the rest and ends at the last line, which frees busy_ again.
void TmainForm::RestoreFromZip() {
  if (busy_ != 0 || PalentorIsOpen()) return;
  busy_ = 2;
  QMessageBox confirm(
      QMessageBox::Warning, QStringLiteral("Waarschuwing"),
      QStringLiteral("Als u backups terug zet, zet u palentor misschien terug naar een oude "
                     "versie.\nOok worden alle door u gemaakte gegevens (projecten, "
                     "instellingen, profielen, artikelen) overschreven.\nDoorgaan J/N"),
      QMessageBox::Yes | QMessageBox::No, this);
  confirm.setTextFormat(Qt::PlainText);
  std::string archive;
  // chooseArchive is tested first because calling an empty std::function throws.
  if (RunModal(confirm) == QMessageBox::Yes && chooseArchive &&
      chooseArchive(dirs_[dkBackup], archive)) {
    Log("Terugzetten van backup " + archive);
    // A copy, so folders and ticks chosen in the dialog hold for this restore only.
    std::vector<backup::TdirKindInfo> kinds = restorable_;
    if (targetsForm_->Execute("Directories waarnaar de backup terug gezet wordt", kinds) ==
        QDialog::Accepted) {
      // Leaves only the ticked kinds. The dialog does not accept OK without a tick, so at least
      // one remains.
      std::erase_if(kinds, [](const backup::TdirKindInfo& k) { return !k.restoreChecked; });
      std::vector<std::string> log;
      const std::string error = backup::RestoreFromZip(archive, programDir_, kinds, log);
      for (const std::string& line : log)
        Log(line);
      if (error.empty()) {
        Log("Terugzetten is klaar");
      } else {
        Log("Terugzetten mislukt: " + error);
        Message("Terugzetten mislukt: " + error);
      }
    }
  }
  busy_ = 0;
}

// Edits copies. The members change only after OK and a successful write, so after a cancel or an
// error the window goes on with the old folder and settings.
void TmainForm::ShowSettings() {
  std::string folder = dirs_[dkBackup];
  backup::TBackupSettings settings = settings_;
  if (setupForm_->Execute(folder, settings) != QDialog::Accepted) return;
  const std::string error = backup::WriteBackupIni(
      installFolder_, dirs_[dkBackupIni] + "zylBackup.ini", folder, settings);
  if (!error.empty()) {
    Message(error);  // nothing was written
    return;
  }
  settings_ = settings;
  dirs_[dkBackup] = DirWithBackslash(folder);
}
