// ZylBackup's settings dialog.
#include "tools/ZylBackup/setupformU.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "tools/common/toolWidgetsU.h"

// Lets the user edit the backup folder and the rule for removing old backups, and hands the values
// back only when the dialog is accepted. Execute copies the caller's settings into the controls,
// runs the dialog and reads the controls again. Each toggle of the check box or a radio button
// runs ApplyStrategy, which derives from ChosenStrategy what is enabled. Both buttons end in
// done(), which can refuse an acceptance and so keep the dialog open.
Tsetupform::Tsetupform(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Instellingen"));
  auto* folderBox = new QGroupBox(QStringLiteral("Map waar backups worden opgeslagen"), this);
  folder_ = new QLineEdit(folderBox);
  auto* browse = new TPropButton(folderBox);
  // The lambda reads chooseFolder at the moment of the click, so the default set at the end of the
  // constructor, or a replacement put in later, is the one used. An empty function is skipped, as
  // calling it would throw.
  Guarded::connect(browse, &QAbstractButton::clicked, this, [this] {
    std::string chosen;
    if (chooseFolder && chooseFolder(folder_->text().toStdString(), chosen))
      folder_->setText(ToQString(chosen));
  });
  auto* folderRow = new QHBoxLayout(folderBox);
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse);

  auto* deleteBox = new QGroupBox(QStringLiteral("Oude backups wissen"), this);
  cbDeleteBackups_ = new QCheckBox(QStringLiteral("Oude backups wissen"), deleteBox);
  auto* explanation = new QLabel(
      QStringLiteral("Er zijn twee manieren om oude backups automatisch te laten wissen: \n"
                     "1. Alle backups ouder dan een vast aantal dagen wissen\n"
                     "2. De laatste 10 (of ander vast aantal) backups bewaren en de rest wissen "
                     "(aanbevolen, denk aan lange vakanties).\n\n"
                     "Om hoeveel dagen of hoeveel backups het gaat kunt u hieronder aangeven"),
      deleteBox);
  explanation->setWordWrap(true);
  explanation->setTextFormat(Qt::PlainText);
  // Sharing deleteBox as parent makes the two radio buttons exclude each other. Switching from one
  // to the other toggles both, so ApplyStrategy runs twice; it only derives state from the
  // controls, so that does no harm.
  rbTime_ = new QRadioButton(deleteBox);
  rbCount_ = new QRadioButton(deleteBox);
  days_ = new QSpinBox(deleteBox);
  count_ = new QSpinBox(deleteBox);
  // Must come before Execute sets values: a spin box starts with the range 0 to 99 and would cut
  // 365 down to 99. With this range a stored 0 shows as 1, and 1 is what an accepted dialog writes
  // back.
  for (QSpinBox* spin : {days_, count_})
    spin->setRange(1, 100000);
  daysText_[0] = new QLabel(QStringLiteral("Wis backup ouder dan "), deleteBox);
  daysText_[1] = new QLabel(QStringLiteral("dagen"), deleteBox);
  countText_[0] = new QLabel(QStringLiteral("Laat"), deleteBox);
  countText_[1] = new QLabel(QStringLiteral("backup(s) staan"), deleteBox);
  auto* grid = new QGridLayout;
  grid->addWidget(rbTime_, 0, 0);
  grid->addWidget(daysText_[0], 0, 1);
  grid->addWidget(days_, 0, 2);
  grid->addWidget(daysText_[1], 0, 3);
  grid->addWidget(rbCount_, 1, 0);
  grid->addWidget(countText_[0], 1, 1);
  grid->addWidget(count_, 1, 2);
  grid->addWidget(countText_[1], 1, 3);
  // Column 4 holds nothing and takes the spare width, which keeps the four real columns together
  // at the left.
  grid->setColumnStretch(4, 1);
  auto* deleteLayout = new QVBoxLayout(deleteBox);
  deleteLayout->addWidget(cbDeleteBackups_);
  deleteLayout->addWidget(explanation);
  deleteLayout->addLayout(grid);
  Guarded::connect(cbDeleteBackups_, &QCheckBox::toggled, this, [this] { ApplyStrategy(); });
  Guarded::connect(rbTime_, &QRadioButton::toggled, this, [this] { ApplyStrategy(); });
  Guarded::connect(rbCount_, &QRadioButton::toggled, this, [this] { ApplyStrategy(); });

  auto* ok = tools::NewButton(this, "Ok", 90);
  auto* cancel = tools::NewButton(this, "Afbreken", 90);
  Guarded::connect(ok, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
  Guarded::connect(cancel, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folderBox);
  layout->addWidget(deleteBox);
  layout->addLayout(buttons);

  chooseFolder = [this](const std::string& start, std::string& chosen) {
    return tools::ChooseFolder(this, start, chosen);
  };
}

// The check box is tested first, so a marked radio button does not count while deleting is off:
// with "count" marked and the box off the answer is 0, although Execute still stores 3.
int Tsetupform::ChosenStrategy() const {
  if (!cbDeleteBackups_->isChecked()) return 0;
  if (rbCount_->isChecked()) return 3;
  if (rbTime_->isChecked()) return 2;
  return 0;
}

void Tsetupform::ApplyStrategy() {
  const int strategy = ChosenStrategy();
  // The casts give the braced list one element type; spin box and label pointers mixed would not
  // compile.
  for (QWidget* w : {static_cast<QWidget*>(days_), static_cast<QWidget*>(daysText_[0]),
                     static_cast<QWidget*>(daysText_[1])})
    w->setEnabled(strategy == 2);
  for (QWidget* w : {static_cast<QWidget*>(count_), static_cast<QWidget*>(countText_[0]),
                     static_cast<QWidget*>(countText_[1])})
    w->setEnabled(strategy == 3);
  // Taken from the check box and not from the strategy: with deleting on and neither way marked
  // the strategy is 0, yet the radio buttons must be usable to mark one.
  const bool deleting = cbDeleteBackups_->isChecked();
  rbTime_->setEnabled(deleting);
  rbCount_->setEnabled(deleting);
}

int Tsetupform::Execute(std::string& folder, backup::TBackupSettings& settings) {
  if (settings.strategy == 0) settings.strategy = 2;
  folder_->setText(ToQString(folder));
  cbDeleteBackups_->setChecked(settings.deleteOld);
  (settings.strategy == 3 ? rbCount_ : rbTime_)->setChecked(true);
  days_->setValue(settings.days);
  count_->setValue(settings.count);
  // The setters above emit toggled only when a state really changes, so this call settles what is
  // enabled whatever the controls held before.
  ApplyStrategy();
  const int result = RunModal(*this);
  if (result == QDialog::Accepted) {
    folder = folder_->text().toStdString();
    settings.deleteOld = cbDeleteBackups_->isChecked();
    settings.days = days_->value();
    settings.count = count_->value();
    // With deleting off the way chosen is kept, so the first-use notice does
    // not come back; nothing is removed while deleting is off.
    settings.strategy = rbCount_->isChecked() ? 3 : 2;
  }
  return result;
}

// QDialog's reject() ends here too, so Escape takes the same path as "Afbreken" and passes without
// the check.
void Tsetupform::done(int result) {
  if (result == QDialog::Accepted && cbDeleteBackups_->isChecked() && ChosenStrategy() == 0) {
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QString::fromUtf8("Wil u eerst de aangeven hoe u backups wilt wissen.\n"
                                      "U kunt de punt voor één van de twee keuzes zetten"),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    RunModal(box);
    // Leaving without QDialog::done keeps the dialog open with its values, so the user can still
    // mark one of the two ways.
    return;
  }
  QDialog::done(result);
}
