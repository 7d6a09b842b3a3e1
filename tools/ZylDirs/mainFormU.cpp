// ZylDirs' main window.
#include "tools/ZylDirs/mainFormU.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <filesystem>

#include "All/VVersionInfo.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/skplabel.h"
#include "compon/zylButtons.h"
#include "compon/zylGraphics.h"
#include "tools/ZylDirs/copyDirsFormU.h"
#include "tools/ZylDirs/dirMacrosFormU.h"
#include "tools/common/toolWidgetsU.h"
#include "tools/core/dirsCopyU.h"
#include "tools/core/dirsIniWriterU.h"

namespace {

// Shows the folder of each directory kind and lets the user move it, then offers to copy the old
// contents along. The first show event runs ShowDirKinds, which loads the folders and builds the
// rows. A row's button leads through a queued call to HandleChangeDirMessage, which passes the
// choice to tools::SetDirKindDir; Rebuild then loads everything again. snapshot_ keeps the folders
// of the first load, and its difference from current_ decides whether the copy button is enabled
// and whether closing asks a question.
constexpr TZylColor kDefaultColour = ZylRGB(255, 255, 0);  // yellow
constexpr TZylColor kOwnColour = ZylRGB(0, 255, 255);      // aqua

// The caption with its first letter in upper case (after a leading
// apostrophe, the second).
std::string CapitalCaption(std::string caption) {
  size_t at = !caption.empty() && caption[0] == '\'' ? 1 : 0;
  // Covers an empty caption and a lone apostrophe, which have no letter to change. The cast to
  // unsigned char is needed because toupper is undefined for negative values, which bytes above
  // 127 can be.
  if (at < caption.size())
    caption[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[at])));
  return caption;
}

// A QLabel guesses the format by itself and could take a text with angle brackets for markup;
// plain text shows folder names as they are.
QLabel* PlainLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// Holds pointers without owning the widgets: the panel is a child of rows_ and the others are
// children of the panel. Deleting the panel destroys them all, after which the TRow must go too.
struct TmainForm::TRow {
  int kind;
  QWidget* panel;
  QLabel* caption;
  TFileNameLabel* folder;
  TPropButton* browse;
  QLabel* access;
  std::string accessText;  // whole, also where the label shortens it
  bool isDefault;
};

TmainForm::TmainForm(const std::string& programDir, QWidget* parent)
    : QWidget(parent, Qt::Window), programDir_(programDir) {
  auto* menu = new QMenuBar(this);
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(QStringLiteral("Macro's"), this, [this] {
    TdirMacrosForm form(this);
    form.Execute();
  });

  auto* legend = new QHBoxLayout;
  for (auto [colour, text] :
       {std::pair{kDefaultColour, "Oude standaard map. Alles staat onder één directory"},
        std::pair{kOwnColour, "Map, eigen instelling"}}) {
    auto* swatch = new QLabel(this);
    swatch->setFixedSize(16, 16);
    // A label does not paint its palette's window colour by itself; without this the swatch would
    // stay blank.
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    swatch->setPalette(palette);
    legend->addWidget(swatch);
    legend->addWidget(new QLabel(QString::fromUtf8(text), this));
    legend->addSpacing(20);
  }
  legend->addStretch(1);
  versionLabel_ = PlainLabel(this);
  setupLabel_ = PlainLabel(this);

  QWidget* scroll = nullptr;
  rows_ = tools::NewRowsArea(this, scroll);

  buttons_ = new QWidget(this);
  buttons_->setFixedHeight(40);
  kopieer_ = tools::NewButton(buttons_, "Kopiëer mappen");
  afbreken_ = tools::NewButton(buttons_, "Afbreken");
  sluiten_ = tools::NewButton(buttons_, "Sluiten");
  Guarded::connect(kopieer_, &QAbstractButton::clicked, this, [this] { ShowCopyDirs(); });
  Guarded::connect(afbreken_, &QAbstractButton::clicked, this, [this] {
    // Must be set before close(), because closeEvent reads it to skip the question about copying.
    cancelled_ = true;
    close();
  });
  Guarded::connect(sluiten_, &QAbstractButton::clicked, this, [this] { close(); });

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(legend);
  layout->addWidget(versionLabel_);
  layout->addWidget(setupLabel_);
  layout->addWidget(scroll, 1);
  layout->addWidget(buttons_);
  resize(900, 420);

  chooseFolder = [this](const std::string& start, std::string& chosen) {
    return tools::ChooseFolder(this, start, chosen);
  };
}

// Defined here, where TRow is complete; the header only declares it, and the unique_ptr list
// cannot be destroyed with an incomplete type.
TmainForm::~TmainForm() = default;

void TmainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowDirKinds();
}

void TmainForm::ShowDirKinds() {
  // Later show events stop here. Rebuild clears the flag to get past it.
  if (shown_) return;
  shown_ = true;
  TVVersionInfo version;
  setWindowTitle(ToQString("ZylDir (" + version.FileVersion() + ")"));
  versionLabel_->setText(ToQString("Versie: " + version.FileVersion()));
  // Has to come first: the texts and rows below use installFolder_, current_ and defaults_, which
  // it fills.
  LoadDirs();
  const std::string table = DirWithBackslash(programDir_) + "zylDirs.ini";
  setupLabel_->setText(
      std::filesystem::is_regular_file(table)
          ? ToQString("De setup van de directories staat in " + table)
          : ToQString("Alle bestanden van Palentor staan in directory: " + installFolder_));
  for (int kind : kDirKinds)
    AddDirKindPanel(kind);
  // Taken at the first load only. Rebuild comes through here as well, and a fresh snapshot then
  // would equal current_, so no change would be left to copy.
  if (!snapshotTaken_) {
    snapshot_ = current_;
    snapshotTaken_ = true;
  }
  UpdateKopieer();
}

// The installation folder is the parent of the program's folder, and the defaults are derived from
// it. The call with :: reaches the free function; without it the name would mean this member. A
// message from reading is shown, after which the window goes on with what current_ holds.
void TmainForm::LoadDirs() {
  installFolder_ = ParentDirectory(DirWithBackslash(programDir_));
  DefaultDirs(installFolder_, defaults_);
  std::string messages;
  const std::string table = DirsIniFileName(installFolder_);
  ::LoadDirs(table, current_, messages);
  if (!messages.empty())
    ShowError("Fout bij het lezen van de directories uit " + table + "\nFout: " + messages);
}

void TmainForm::AddDirKindPanel(int kind) {
  auto row = std::make_unique<TRow>();
  row->kind = kind;
  row->panel = new QWidget(rows_);
  row->panel->setFixedHeight(tools::RowHeight(row->panel, 20));
  row->caption = PlainLabel(row->panel);
  row->caption->setText(ToQString(CapitalCaption(DirKindCaption(kind))));
  const std::string& folder = current_[static_cast<size_t>(kind)];
  row->isDefault = tools::SameDir(folder, defaults_[static_cast<size_t>(kind)]);
  row->folder = new TFileNameLabel(row->panel);
  row->folder->SetCaption(ToQString(folder));
  row->folder->SetColor(row->isDefault ? kDefaultColour : kOwnColour);
  row->browse = new TPropButton(row->panel);
  Guarded::connect(row->browse, &QAbstractButton::clicked, this, [this, kind] {
    // Posted: the handler rebuilds the rows, this button's too.
    QMetaObject::invokeMethod(
        this, [this, kind] { HandleChangeDirMessage(kind); }, Qt::QueuedConnection);
  });
  row->access = PlainLabel(row->panel);
  const bool exists = std::filesystem::is_directory(folder);
  const std::string access = exists ? dirsCopy::AccessText(folder) : std::string();
  // The parts at the shares of the row's width, whenever it gets one; a
  // folder that is missing shortened to the room its label has.
  TRow* placed = row.get();
  // The callback outlives this method. Its pointer stays good because moving the unique_ptr into
  // rowList_ leaves the TRow where it is, and Rebuild deletes the panel before the TRow.
  tools::PlaceOnResize(row->panel, [placed, folder, exists, access](int w, int h) {
    const int line = placed->caption->fontMetrics().height() + 2;
    // In a row 900 wide the caption runs from 18 to 324, the folder from 342 to 542, the button
    // starts at 546 and the access text at 738 with 160 of room.
    placed->caption->setGeometry(w * 2 / 100, (h - line) / 2, w * 36 / 100 - w * 2 / 100, line);
    placed->folder->setGeometry(w * 38 / 100, (h - line - 2) / 2, 200, line + 2);
    placed->browse->move(placed->folder->geometry().right() + 1 + 4,
                         (h - placed->browse->height()) / 2);
    placed->access->setGeometry(w * 82 / 100, (h - line) / 2, w - w * 82 / 100 - 2, line);
    if (exists)
      placed->access->setText(ToQString(access));
    else
      tools::SetFittedPathText(placed->access, folder, " bestaat niet");
  });
  row->accessText = exists ? access : folder + " bestaat niet";
  row->access->setText(ToQString(row->accessText));
  // Wide enough that every caption and access text has its share.
  const int least = std::max((row->caption->sizeHint().width() + 4) * 100 / 34,
                             exists ? (row->access->sizeHint().width() + 4) * 100 / 18 : 0);
  // The divisors are the shares used above: 34 percent for the caption, 18 for the access text.
  // Hints of 166 and 176 ask for 500 and 1000, so 1000 counts. A missing folder asks for nothing,
  // as its text is shortened to fit.
  rows_->setMinimumWidth(std::max(rows_->minimumWidth(), least));
  tools::AddRow(rows_, row->panel);
  // During a Rebuild the window is already visible, and Qt keeps a child made then hidden until it
  // is shown.
  row->panel->show();
  rowList_.push_back(std::move(row));
}

void TmainForm::Rebuild() {
  // This destroys the browse buttons too, so it must not run inside a button's own click; the
  // queued call in AddDirKindPanel sees to that.
  for (auto& row : rowList_)
    delete row->panel;
  rowList_.clear();
  shown_ = false;
  ShowDirKinds();
}

void TmainForm::HandleChangeDirMessage(int kind) {
  const auto k = static_cast<size_t>(kind);
  std::string error;
  // A folder already at its default has nothing to go back to, so the question is skipped and the
  // chooser opens at once.
  if (!tools::SameDir(current_[k], defaults_[k])) {
    QMessageBox box(
        QMessageBox::Question, windowTitle(),
        ToQString("Wil je de standaard directory nemen (Heel Palentor in één directory)?\n"
                  "De directory wordt dan: " +
                  defaults_[k]),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    if (RunModal(box) == QMessageBox::Yes) {
      // An empty error means success. After a failure the rows stay as they were, since they still
      // show the folders last loaded.
      tools::SetDirKindDir(installFolder_, kind, defaults_[k], error);
      if (!error.empty())
        ShowError(error);
      else
        Rebuild();
      return;
    }
  }
  std::string chosen;
  if (chooseFolder && chooseFolder(current_[k], chosen)) {
    tools::SetDirKindDir(installFolder_, kind, chosen, error);
    if (!error.empty()) ShowError(error);
  }
  // Also runs when no folder was chosen or setting it failed, so the rows show what is read back
  // and not what was asked for.
  Rebuild();
}

void TmainForm::ShowCopyDirs() {
  // A new window each time, because TcopyDirsForm builds its rows only once and remembers that it
  // has copied.
  TcopyDirsForm form(this);
  form.Execute(snapshot_, current_);
}

void TmainForm::ShowError(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, windowTitle(), ToQString(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

void TmainForm::UpdateKopieer() {
  kopieer_->setEnabled(!tools::SameDirArrays(snapshot_, current_));
}

// A kind without a row, as before the first show, gives empty texts and isDefault false.
TmainForm::TRowTexts TmainForm::Row(int kind) const {
  for (const auto& row : rowList_)
    if (row->kind == kind)
      return {row->caption->text().toStdString(), row->folder->Caption().toStdString(),
              row->accessText, row->isDefault};
  return {};
}

// Takes the same path as a mouse click. The change itself is queued, so rowList_ stays intact
// during this loop and the work waits for the event loop.
void TmainForm::ClickRowButton(int kind) {
  for (const auto& row : rowList_)
    if (row->kind == kind) row->browse->click();
}

void TmainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceButtons();
}

void TmainForm::PlaceButtons() {
  const int total = kopieer_->width() + afbreken_->width() + sluiten_->width();
  // Centres the widths without the two gaps of 5. Three buttons of 100 in a bar of 882 start at
  // 291, 396 and 501.
  kopieer_->move((buttons_->width() - total) / 2, 4);
  afbreken_->move(kopieer_->geometry().right() + 1 + 5, 4);
  sluiten_->move(afbreken_->geometry().right() + 1 + 5, 4);
}

void TmainForm::closeEvent(QCloseEvent* event) {
  if (cancelled_ || tools::SameDirArrays(snapshot_, current_)) {
    event->accept();
    return;
  }
  QMessageBox box(QMessageBox::Warning, windowTitle(),
                  QStringLiteral("Er zijn mappen gewijzigd. Wilt u de inhoud naar de nieuwe "
                                 "mappen kopieren?"),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setTextFormat(Qt::PlainText);
  if (RunModal(box) != QMessageBox::Yes) {
    event->accept();
    return;
  }
  // After Yes this window stays open and the copy window appears over it; the user closes this one
  // separately.
  event->ignore();
  ShowCopyDirs();
}
