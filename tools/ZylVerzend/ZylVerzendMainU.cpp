// ZylVerzend's window and its large-tables dialog.
#include "tools/ZylVerzend/ZylVerzendMainU.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

#include "All/VVersionInfo.h"
#include "All/widgets/zylControls.h"
#include "All/zipArchiveU.h"
#include "All/zylShell.h"
#include "All/zylText.h"
#include "DataAccess/zylSessionNawU.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "platform/folders.h"
#include "platform/osInfo.h"
#include "platform/removeTree.h"
#include "platform/scopeGuard.h"
#include "tools/common/toolWidgetsU.h"
#include "tools/core/verzendCoreU.h"
#include "tools/core/verzenderU.h"

namespace fs = std::filesystem;

namespace {

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool MatchesMaskNoCase(const char* mask, const std::string& name) {
  return ::fnmatch(mask, name.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace

// ---- TGroteBestandenForm ----

TGroteBestandenForm::TGroteBestandenForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Grote bestanden"));
  auto* layout = new QVBoxLayout(this);
  for (const verzend::TLargeTable& table : verzend::LargeTableChoices()) {
    auto* box = new QCheckBox(QString::fromUtf8(table.caption), this);
    Guarded::connect(box, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
    layout->addWidget(box);
    boxes_.push_back(box);
  }
  allOn_ = tools::NewButton(this, "Alles aanvinken");
  allOff_ = tools::NewButton(this, "Alles ontvinken");
  Guarded::connect(allOn_, &QAbstractButton::clicked, this, [this] {
    for (QCheckBox* b : boxes_)
      b->setChecked(true);
  });
  Guarded::connect(allOff_, &QAbstractButton::clicked, this, [this] {
    for (QCheckBox* b : boxes_)
      b->setChecked(false);
  });
  auto* ok = tools::NewButton(this, "Ok", 90);
  auto* cancel = tools::NewButton(this, "Afbreken", 90);
  Guarded::connect(ok, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
  Guarded::connect(cancel, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
  auto* row = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(allOn_), static_cast<QWidget*>(allOff_),
                     static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
    row->addWidget(w);
  layout->addLayout(row);
}

void TGroteBestandenForm::UpdateButtons() {
  bool anyOn = false, anyOff = false;
  for (QCheckBox* b : boxes_)
    (b->isChecked() ? anyOn : anyOff) = true;
  allOn_->setEnabled(anyOff);
  allOff_->setEnabled(anyOn);
}

int TGroteBestandenForm::Execute(const std::string& folder, std::vector<std::string>& paths) {
  const std::vector<verzend::TLargeTable>& tables = verzend::LargeTableChoices();
  auto pathOf = [&](size_t i) { return DirWithBackslash(folder) + tables[i].table + ".blb"; };
  auto inPaths = [&](const std::string& path) {
    return std::find_if(paths.begin(), paths.end(),
                        [&](const std::string& p) { return SameText(p, path); });
  };
  for (size_t i = 0; i < boxes_.size(); ++i)
    boxes_[i]->setChecked(inPaths(pathOf(i)) != paths.end());
  UpdateButtons();
  const int result = RunModal(*this);
  for (size_t i = 0; i < boxes_.size(); ++i) {
    auto at = inPaths(pathOf(i));
    if (boxes_[i]->isChecked() && at == paths.end()) {
      // The table's file as it is named in the folder.
      std::string found = pathOf(i);
      for (const std::string& large : verzend::LargeTables(folder))
        if (SameText(large, found)) found = large;
      paths.push_back(found);
    } else if (!boxes_[i]->isChecked() && at != paths.end()) {
      paths.erase(at);
    }
  }
  return result;
}

// ---- TForm1 ----

TForm1::TForm1(const std::string& programDir, QWidget* parent)
    : QWidget(parent, Qt::Window), programDir_(DirWithBackslash(programDir)) {
  TVVersionInfo version;
  setWindowTitle(ToQString("Problemen melden (" + version.FileVersion() + ")"));
  auto* send = new QGroupBox(QStringLiteral("Ik wil het volgende verzenden"), this);
  auto* note = new QLabel(
      QStringLiteral("Wilt U in dit vak alleen dingen veranderen als de helpdesk daarom gevraagd "
                     "heeft?"),
      send);
  note->setWordWrap(true);
  kinds_ = new QListWidget(send);
  indexes_ = new QCheckBox(QStringLiteral("Indexen toevoegen"), send);
  indexes_->setChecked(true);
  staffNumbers_ =
      new QCheckBox(QStringLiteral("BSN en bankrekeningen van personeel meesturen"), send);
  auto* large = tools::NewButton(send, "Grote bestanden");
  auto* sendLayout = new QVBoxLayout(send);
  sendLayout->addWidget(note);
  sendLayout->addWidget(kinds_, 1);
  sendLayout->addWidget(indexes_);
  sendLayout->addWidget(staffNumbers_);
  sendLayout->addWidget(large);

  list_ = new QListWidget(this);
  encrypted_ = new QLabel(QStringLiteral("De gegevens worden versleuteld verstuurd."), this);
  sizeLabel_ = new QLabel(this);
  auto* add = tools::NewButton(this, "Voeg bestand toe");
  add->setToolTip(QStringLiteral("Voeg een bestand toe dat u naar ZylSoftware wilt verzenden toe"));
  auto* screenshot = tools::NewButton(this, "Voeg schermafdruk toe", 170);
  screenshot->setToolTip(
      QStringLiteral("Voegt een schermafdruk van het prikbord toe als een jpg bestand"));
  auto* remove = tools::NewButton(this, "Verwijder");
  remove->setToolTip(
      QStringLiteral("Verwijder geselecteerd bestand dat u naar ZylSoftware wilt verzenden"));
  auto* fileButtons = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(add), static_cast<QWidget*>(screenshot),
                     static_cast<QWidget*>(remove)})
    fileButtons->addWidget(w);

  auto* header = new QLabel(
      QStringLiteral("Omschrijf hier onder uw probleem. Geef een exacte beschrijving over hoe we "
                     "de fout kunnen zien.\nBijvoorbeeld: Ik open project P012345, ik bekijk het "
                     "resultatenscherm artikelen dan verwacht ik 20 euro maar ik zie 30 euro"),
      this);
  header->setWordWrap(true);
  memo_ = new QPlainTextEdit(this);
  progress_ = new QLabel(this);
  progress_->setTextFormat(Qt::PlainText);
  progressBar_ = new QProgressBar(this);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  auto* start = tools::NewButton(this, "Start", 90);
  auto* sluit = tools::NewButton(this, "Sluit", 90);
  auto* progressPanel = new QVBoxLayout;
  progressPanel->addWidget(progress_);
  progressPanel->addWidget(progressBar_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(start);
  bottom->addLayout(progressPanel, 1);
  bottom->addWidget(sluit);

  auto* right = new QVBoxLayout;
  right->addWidget(list_, 1);
  right->addWidget(encrypted_);
  right->addWidget(sizeLabel_);
  right->addLayout(fileButtons);
  auto* top = new QHBoxLayout;
  top->addWidget(send);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(header);
  layout->addWidget(memo_, 1);
  layout->addLayout(bottom);
  resize(820, 600);

  Guarded::connect(kinds_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!activated_) return;
    SetKindChecked(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
  });
  Guarded::connect(indexes_, &QCheckBox::toggled, this, [this](bool on) {
    if (activated_) SetIndexes(on);
  });
  Guarded::connect(large, &QAbstractButton::clicked, this, [this] { ShowLargeTables(); });
  Guarded::connect(add, &QAbstractButton::clicked, this, [this] {
    std::string path;
    if (!busy_ && chooseFile && chooseFile(path)) AddFile(path);
  });
  Guarded::connect(screenshot, &QAbstractButton::clicked, this, [this] {
    if (!busy_) AddScreenshot();
  });
  Guarded::connect(remove, &QAbstractButton::clicked, this, [this] {
    if (!busy_) RemoveSelected();
  });
  Guarded::connect(start, &QAbstractButton::clicked, this, [this] { Start(); });
  Guarded::connect(sluit, &QAbstractButton::clicked, this, [this] { close(); });

  chooseFile = [this](std::string& path) {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(ToQString(installFolder_));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().first().toStdString();
    return true;
  };
}

TForm1::~TForm1() {
  std::error_code ignored;
  if (!privateFolder_.empty()) platform::RemoveTree(privateFolder_, ignored);
}

void TForm1::Message(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, windowTitle(), ToQString(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

bool TForm1::CheckSetup() {
  installFolder_ = ParentDirectory(programDir_);
  std::string problems;
  ::LoadDirs(DirsIniFileName(installFolder_), dirs_, problems);
  CheckDirs(dirs_, problems);
  if (!problems.empty()) {
    Message(problems);
    return false;
  }
  if (!fs::is_regular_file(programDir_ + "Palentor")) {
    Message("Dit programma moet in dezelfde directory staan als Palentor");
    return false;
  }
  // A private folder for the description and screenshots, gone at the end.
  std::string pattern = DirWithBackslash(platform::TempDir()) + "zylverzend-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    Message("Kan geen tijdelijke map maken in " + platform::TempDir());
    return false;
  }
  privateFolder_ = pattern;
  password_ = verzend::ArchivePassword(dirs_[dkUserSettings] + "zylVerzend.ini");
  encrypted_->setVisible(!password_.empty());
  return true;
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FirstActivation();
}

void TForm1::FirstActivation() {
  if (activated_) return;
  memo_->setPlainText(QString::fromUtf8(verzend::kDescriptionHint));
  largeTables_ = verzend::LargeTables(dirs_[dkZyl2]);
  for (const verzend::TOfferedKind& kind : verzend::OfferedKinds()) {
    auto* item = new QListWidgetItem(ToQString(DirKindCaption(kind.kind)), kinds_);
    item->setData(Qt::UserRole, kind.kind);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(kind.checkedAtStart ? Qt::Checked : Qt::Unchecked);
    if (kind.checkedAtStart) SetKindChecked(kind.kind, true);
  }
  activated_ = true;
  progress_->setText(
      QStringLiteral("Vink boven aan welke bestanden meegestuurd moeten worden (indien nodig)"));
}

void TForm1::SetKindChecked(int kind, bool checked) {
  std::erase_if(files_, [&](const TEntry& e) { return e.kind == kind; });
  if (checked) {
    std::string error;
    for (const std::string& path :
         verzend::KindFiles(kind, dirs_[static_cast<size_t>(kind)], indexes_->isChecked(), error))
      files_.push_back({path, kind});
    if (!error.empty()) Message(error);
  }
  ShowList();
}

void TForm1::SetIndexes(bool on) {
  auto isIndex = [](const std::string& path) {
    return SameText(fs::path(path).extension().string(), ".idx");
  };
  if (!on) {
    std::erase_if(files_, [&](const TEntry& e) {
      return (e.kind == dkZyl1 || e.kind == dkZyl2) && isIndex(e.path);
    });
  } else {
    for (int kind : {dkZyl2, dkZyl1}) {
      const bool checked = std::any_of(files_.begin(), files_.end(),
                                       [&](const TEntry& e) { return e.kind == kind; });
      std::string error;
      if (!checked) continue;
      for (const std::string& path :
           verzend::KindFiles(kind, dirs_[static_cast<size_t>(kind)], true, error))
        if (isIndex(path)) files_.push_back({path, kind});
    }
  }
  ShowList();
}

void TForm1::AddFile(const std::string& path) {
  files_.push_back({path, 0});
  ShowList();
}

std::string TForm1::PrivateFile(const std::string& stem, const std::string& extension) {
  for (int n = 1; n <= 99; ++n) {
    const std::string name = DirWithBackslash(privateFolder_) + stem + (n < 10 ? "0" : "") +
                             std::to_string(n) + extension;
    // Made exclusively: never a file that is there already.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    ::close(fd);
    temporary_.push_back(name);
    return name;
  }
  return {};
}

bool TForm1::AddScreenshot() {
  const QImage image = QApplication::clipboard()->image();
  if (image.isNull()) return false;
  const std::string name = PrivateFile("screendump_", ".jpg");
  if (name.empty()) {
    Message("Kan geen nieuwe bestandsnaam bepalen screendump");
    return false;
  }
  if (!image.save(ToQString(name), "JPG")) return false;
  AddFile(name);
  return true;
}

void TForm1::RemoveSelected() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(files_.size())) return;
  files_.erase(files_.begin() + row);
  ShowList();
  list_->setCurrentRow(std::min(row, static_cast<int>(files_.size()) - 1));
  list_->setFocus();
}

void TForm1::ShowLargeTables() {
  std::vector<std::string> copy = largeTables_;
  TGroteBestandenForm form(this);
  if (form.Execute(dirs_[dkZyl2], copy) == QDialog::Accepted) largeTables_ = copy;
  // Bring the list in line: only large tables among its *.blb entries.
  std::erase_if(files_, [&](const TEntry& e) {
    return SameText(fs::path(e.path).extension().string(), ".blb") &&
           std::find(largeTables_.begin(), largeTables_.end(), e.path) == largeTables_.end();
  });
  for (const std::string& table : largeTables_)
    if (std::none_of(files_.begin(), files_.end(),
                     [&](const TEntry& e) { return e.path == table; }))
      files_.push_back({table, 0});
  ShowList();
}

void TForm1::ShowList() {
  const QString selected = list_->currentItem() ? list_->currentItem()->text() : QString();
  list_->clear();
  uint64_t total = 0;
  for (const TEntry& e : files_) {
    list_->addItem(ToQString(e.path));
    std::error_code ec;
    const auto size = fs::file_size(e.path, ec);
    if (!ec) total += size;
  }
  const auto kept = list_->findItems(selected, Qt::MatchExactly);
  if (!selected.isEmpty() && !kept.isEmpty()) list_->setCurrentItem(kept.first());
  sizeLabel_->setText(
      ToQString("Totaal (niet gecomprimeerd): " + std::to_string(total / 1000) + " Kb"));
}

std::string TForm1::Start() {
  if (busy_) return {};
  const std::string description = memo_->toPlainText().toStdString();
  if (verzend::DescriptionMissing(description)) {
    Message("Er moet een foutomschrijving zijn");
    return {};
  }
  busy_ = true;
  // However this ends (a refusal, a failure to write, a raised error), the
  // window takes the next start.
  auto idle = platform::OnExit([this] {
    busy_ = false;
    ShowProgress("", 0);
  });
  ShowProgress("Opslaan foutomschrijving", 0);
  const std::string descriptionFile = PrivateFile("foutOmschrijving", ".txt");
  {
    std::ofstream out(descriptionFile, std::ios::binary | std::ios::trunc);
    out << description;
  }
  std::vector<zipArchive::SourceFile> sources;
  auto entryOf = [](const TEntry& e) {
    return (e.kind == 0 ? std::string("extra") : DirKindKey(e.kind)) + "/" +
           fs::path(e.path).filename().string();
  };
  // The staff table goes as a copy without social-security numbers unless
  // the user ticks otherwise.
  bool staffCopied = false;
  std::string staffFolder = DirWithBackslash(privateFolder_) + "personeel";
  for (const TEntry& e : files_) {
    const std::string name = fs::path(e.path).filename().string();
    if (!staffNumbers_->isChecked() && e.kind == dkZyl2 && MatchesMaskNoCase("personeel.*", name)) {
      if (!staffCopied) {
        fs::create_directories(staffFolder);
        const std::string error = verzend::CopyStaffWithoutBsn(
            dirs_[dkZyl2], staffFolder,
            ReadMakerSettings(dirs_[dkZylSoftware] + "Palentor.zys").tabelWachtwoord);
        if (!error.empty()) {
          Message(error);
          return {};
        }
        staffCopied = true;
      }
      sources.push_back({DirWithBackslash(staffFolder) + name, entryOf(e)});
      continue;
    }
    if (fs::exists(e.path)) sources.push_back({e.path, entryOf(e)});
  }
  sources.push_back({descriptionFile, "foutomschrijving.txt"});

  ShowProgress("Comprimeren van te versturen bestanden", 0);
  const std::string folder = DirWithBackslash(platform::DataHome()) + "Palentor/probleemmeldingen";
  fs::create_directories(folder);
  const verzend::TUserInfo user = verzend::ReadUserInfo(dirs_[dkUserInfo] + "userData.ini");
  const std::string archive = verzend::ArchiveName(folder, verzend::ArchiveOwner(user), now());
  zipArchive::WriteOptions options;
  options.password = password_;
  std::string error;
  if (!zipArchive::WriteFilesVerified(sources, archive, options, error, [&](size_t i) {
        // Packing is the first fifth of the work.
        ShowProgress("Comprimeren: " + sources[i].path, int(i * 20 / sources.size()));
        return true;
      })) {
    Message(error);
    return {};
  }
  // Delivered, the archive has done its work; otherwise it stays for the
  // user to send another way.
  if (Send(archive, descriptionFile, user)) {
    std::error_code ec;
    fs::remove(archive, ec);
  }
  return archive;
}

void TForm1::ShowProgress(const std::string& text, int percent) {
  progress_->setText(ToQString(text));
  progressBar_->setValue(percent);
  QApplication::processEvents();
}

bool TForm1::Send(const std::string& archive, const std::string& descriptionFile,
                  const verzend::TUserInfo& user) {
  const std::string kept = "De probleemmelding is bewaard in " + archive + ".";
  std::string error;
  const std::string address = verzend::ReportAddress(dirs_[dkZylSoftware] + "Palentor.zys", error);
  if (address.empty()) {
    ShowProgress("", 0);  // nothing goes: no bar half way under the message
    Message(error + "\n" + kept);
    return false;
  }
  const std::string userData = dirs_[dkUserInfo] + "userData.ini";
  if (!user.found) Message("Kan " + userData + " niet vinden");
  verzend::TVerzender verzender;
  const std::string answer = verzender.Send(
      address, verzend::ReportFields(FileVersionText(programDir_ + "Palentor"), user, now()),
      archive, descriptionFile,
      // The upload is the other four fifths.
      [this](const std::string& text, int percent) { ShowProgress(text, 20 + percent * 80 / 100); },
      [] { QApplication::processEvents(); });
  if (!answer.empty()) {
    ShowProgress("", 0);
    Message(answer + "\n" + kept);
    return false;
  }
  Message(verzend::kVerzonden);
  return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Not while the report is packed or sent: its files are still in use.
  if (busy_) {
    event->ignore();
    return;
  }
  std::error_code ec;
  for (const std::string& file : temporary_)
    fs::remove(file, ec);
  QWidget::closeEvent(event);
}
