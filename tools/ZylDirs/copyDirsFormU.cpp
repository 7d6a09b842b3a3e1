// The copy window of ZylDirs.
#include "tools/ZylDirs/copyDirsFormU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylBase.h"
#include "All/zylText.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/skplabel.h"
#include "compon/zylButtons.h"
#include "tools/common/toolWidgetsU.h"
#include "tools/core/dirsCopyU.h"
#include "tools/core/dirsIniWriterU.h"

// Copies the contents of moved folders from their old place to the new one, for the rows the user
// leaves checked. Execute stores both folder tables before the window opens, since the first show
// event builds the rows from them. The row vectors run parallel: index i means the same row in
// kinds_, panels_, checks_ and both label lists. Closing passes through done(), where MayClose
// asks for confirmation unless copying was started or the user cancelled.
TcopyDirsForm::TcopyDirsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Kopiëer bestanden naar nieuwe directories?"));
  auto* top = new QLabel(
      QString::fromUtf8("Alleen de inhoud van aangevinkte mappen worden gekopiëerd."), this);
  QWidget* scroll = nullptr;
  rows_ = tools::NewRowsArea(this, scroll);
  progress_ = new QLabel(this);
  progress_->setTextFormat(Qt::PlainText);
  progress_->hide();
  auto* buttons = new QWidget(this);
  buttons->setFixedHeight(40);
  kopieer_ = tools::NewButton(buttons, "Kopiëer bestanden");
  afbreken_ = tools::NewButton(buttons, "Afbreken");
  sluiten_ = tools::NewButton(buttons, "Sluiten");
  Guarded::connect(kopieer_, &QAbstractButton::clicked, this, [this] { CopyChecked(); });
  Guarded::connect(afbreken_, &QAbstractButton::clicked, this, [this] {
    // Set before done(), because MayClose reads it there and would otherwise ask about files not
    // yet copied.
    cancelled_ = true;
    done(QDialog::Rejected);
  });
  Guarded::connect(sluiten_, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(scroll, 1);
  layout->addWidget(progress_);
  layout->addWidget(buttons);
  resize(760, 360);
}

int TcopyDirsForm::Execute(const TDirArray& oldDirs, const TDirArray& newDirs) {
  old_ = oldDirs;
  new_ = newDirs;
  return RunModal(*this);
}

void TcopyDirsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can get more than one show event, for instance when it is restored after being
  // minimised; without this flag the rows would be added again.
  if (activated_) return;
  activated_ = true;
  AddRows();
  PlaceControls();
}

void TcopyDirsForm::AddRows() {
  for (int kind : kDirKinds) {
    const auto k = static_cast<size_t>(kind);
    // Unchanged kinds get no row, so a row's index is not its kind. If only the third kind
    // differs, its row has index 0 and kinds_[0] leads back to the folder tables.
    if (tools::SameDir(old_[k], new_[k])) continue;
    auto* panel = new QWidget(rows_);
    panel->setFixedHeight(25);
    auto* oldLabel = new TFileNameLabel(panel);
    oldLabel->SetCaption(ToQString(old_[k]));
    auto* newLabel = new TFileNameLabel(panel);
    newLabel->SetCaption(ToQString(new_[k]));
    auto* check = new QCheckBox(panel);
    check->setChecked(true);
    tools::AddRow(rows_, panel);
    kinds_.push_back(kind);
    panels_.push_back(panel);
    oldLabels_.push_back(oldLabel);
    newLabels_.push_back(newLabel);
    checks_.push_back(check);
  }
}

void TcopyDirsForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceControls();
}

void TcopyDirsForm::PlaceControls() {
  const int w = width();
  for (size_t i = 0; i < panels_.size(); ++i) {
    const int h = panels_[i]->height();
    // Shares of the window's width, in whole pixels. At 760 wide the check box starts at 15, the
    // old folder runs from 76 to 425 and the new one from 442 to 715; in a row 25 high they sit 4
    // from the top.
    checks_[i]->setGeometry(w * 2 / 100, (h - 17) / 2, w * 6 / 100, 17);
    oldLabels_[i]->setGeometry(w * 10 / 100, (h - 17) / 2, w * 46 / 100, 17);
    newLabels_[i]->setGeometry(w * 57 / 98, (h - 17) / 2, w * 36 / 100, 17);
  }
  kopieer_->move(w * 25 / 100, 4);
  // QRect::right() is the last pixel inside the button, hence the 1 before the gap of 4.
  afbreken_->move(kopieer_->geometry().right() + 1 + 4, 4);
  sluiten_->move(afbreken_->geometry().right() + 1 + 4, 4);
}

void TcopyDirsForm::CopyChecked() {
  copied_ = true;
  progress_->show();
  // The try surrounds the whole loop, so the first failure ends the copying: kinds done before it
  // stay copied and later ones are not started.
  try {
    for (size_t i = 0; i < kinds_.size(); ++i) {
      if (!checks_[i]->isChecked()) continue;
      const auto k = static_cast<size_t>(kinds_[i]);
      dirsCopy::CopyDirContents(
          old_[k], new_[k], [this](const std::string& source, const std::string& target) {
            progress_->setText(ToQString("Kopiëren: " + source + " naar " + target));
            // Copying runs on the GUI thread, so the new text would not be painted before the end
            // without this.
            QApplication::processEvents();
          });
    }
  } catch (const std::exception& e) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ZylDirs"), ToQString(e.what()),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    RunModal(box);
  }
  progress_->hide();
}

bool TcopyDirsForm::MayClose() {
  if (cancelled_ || copied_) return true;
  QMessageBox box(QMessageBox::Warning, windowTitle(),
                  QStringLiteral("U heeft nog geen bestanden gekopieerd. Toch sluiten?"),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setTextFormat(Qt::PlainText);
  return RunModal(box) == QMessageBox::Yes;
}

void TcopyDirsForm::done(int result) {
  if (MayClose()) QDialog::done(result);
}

void TcopyDirsForm::closeEvent(QCloseEvent* event) {
  // The window's close button asks through done(), once.
  event->ignore();
  // QDialog's reject() calls the overridden done(), which hides the window if MayClose agrees.
  reject();
}
