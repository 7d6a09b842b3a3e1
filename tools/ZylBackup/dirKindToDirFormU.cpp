// ZylBackup's restore targets dialog.
#include "tools/ZylBackup/dirKindToDirFormU.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/skplabel.h"
#include "compon/zylButtons.h"
#include "compon/zylGraphics.h"
#include "tools/common/toolWidgetsU.h"

// Asks, for each kind of data in a backup, which folder it goes back into and whether to restore
// it. Execute builds the rows, runs the dialog and copies the choices into the caller's vector
// only after OK; until then they live in the rows, which point into that vector. On OK, done
// checks the choices and keeps the dialog open while something is wrong. Rows have no layout:
// FitRows makes the window wide enough and eventFilter places a row's parts again at each resize.
struct TdirKindToDirForm::TPanelInfo {
  backup::TdirKindInfo* info;
  std::string folder;
  QWidget* panel;
  QLabel* caption;
  TFileNameLabel* folderLabel;
  TPropButton* browse;
  QCheckBox* check;
};

TdirKindToDirForm::TdirKindToDirForm(QWidget* parent) : QDialog(parent) {
  auto* top = new QLabel(
      QStringLiteral("Geef zonodig andere directories aan waarin de backup terug gezet moet "
                     "worden. Weet wat u doet als u hier dingen gaat wijzigen!!"),
      this);
  top->setWordWrap(true);
  QWidget* scroll = nullptr;
  // Gives back the container for the rows and sets scroll to the widget that goes into the layout
  // around it.
  rows_ = tools::NewRowsArea(this, scroll);
  auto* ok = tools::NewButton(this, "Ok", 90);
  auto* cancel = tools::NewButton(this, "Afbreken", 90);
  Guarded::connect(ok, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
  Guarded::connect(cancel, &QAbstractButton::clicked, this, [this] {
    cancelled_ = true;
    done(QDialog::Rejected);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);
  resize(720, 300);
  chooseFolder = [this](const std::string& start, std::string& chosen) {
    return tools::ChooseFolder(this, start, chosen);
  };
}

TdirKindToDirForm::~TdirKindToDirForm() = default;

// Keeps the stored folder, its label and the colour in step; setting row.folder alone would leave
// the old path on screen.
void TdirKindToDirForm::ShowFolder(TPanelInfo& row, const std::string& folder) {
  row.folder = folder;
  row.folderLabel->SetCaption(ToQString(folder));
  row.folderLabel->SetColor(std::filesystem::is_directory(folder) ? clWhiteColor
                                                                  : ZylRGB(255, 0, 0));
}

int TdirKindToDirForm::Execute(const std::string& caption,
                               std::vector<backup::TdirKindInfo>& kinds) {
  setWindowTitle(ToQString(caption));
  // The other widgets of a row are children of its panel, so deleting the panel deletes them too.
  for (auto& row : panels_)
    delete row->panel;
  panels_.clear();
  // The same dialog object serves several runs; a cancel in the last one would otherwise switch
  // off the checks in done.
  cancelled_ = false;
  for (backup::TdirKindInfo& kind : kinds) {
    auto row = std::make_unique<TPanelInfo>();
    // Points into the caller's vector, which must not grow or shrink while the dialog runs.
    row->info = &kind;
    row->panel = new QWidget(rows_);
    row->panel->installEventFilter(this);
    row->caption = new QLabel(ToQString(kind.caption), row->panel);
    row->caption->setTextFormat(Qt::PlainText);
    row->folderLabel = new TFileNameLabel(row->panel);
    row->browse = new TPropButton(row->panel);
    row->check = new QCheckBox(QStringLiteral("Terug zetten: "), row->panel);
    row->check->setLayoutDirection(Qt::RightToLeft);  // the text on the left
    row->check->setChecked(true);
    // At least 26 high, or the tallest text plus 6: a check box of 24 makes the row 30.
    row->panel->setFixedHeight(
        std::max({26, row->check->sizeHint().height() + 6, row->caption->sizeHint().height() + 6}));
    ShowFolder(*row, kind.folder);
    // Taken before the push_back, so it is the position this row is about to get.
    const size_t index = panels_.size();
    Guarded::connect(row->browse, &QAbstractButton::clicked, this,
                     [this, index] { ChooseRowFolder(index); });
    tools::AddRow(rows_, row->panel);
    panels_.push_back(std::move(row));
  }
  // Only now, as the width needed depends on the widest of all rows.
  FitRows();
  const int result = RunModal(*this);
  if (result == QDialog::Accepted) {
    for (auto& row : panels_) {
      row->info->folder = row->folder;
      row->info->restoreChecked = row->check->isChecked();
    }
  }
  return result;
}

QCheckBox* TdirKindToDirForm::RowCheck(size_t row) const {
  return panels_.at(row)->check;
}

TFileNameLabel* TdirKindToDirForm::RowFolder(size_t row) const {
  return panels_.at(row)->folderLabel;
}

// The row stays as it was when the chooser is empty or answers false. at() throws on a wrong row
// number, so the plain index below it is in range.
void TdirKindToDirForm::ChooseRowFolder(size_t row) {
  std::string chosen;
  if (chooseFolder && chooseFolder(panels_.at(row)->folder, chosen))
    ShowFolder(*panels_[row], chosen);
}

// Returning without calling QDialog::done is what keeps the dialog open. All problems are gathered
// into one message: a missing folder and no tick at all give two lines. A missing folder stops OK
// even if its row is not ticked.
void TdirKindToDirForm::done(int result) {
  if (result == QDialog::Accepted && !cancelled_) {
    std::string lines;
    bool anyChecked = false;
    for (auto& row : panels_) {
      if (!std::filesystem::is_directory(row->folder))
        lines += "Directory " + row->folder + " bestaat niet\n";
      anyChecked = anyChecked || row->check->isChecked();
    }
    if (!anyChecked)
      lines += "Er moet minimaal één ding aangevinkt zijn om terug gezet te worden\n";
    if (!lines.empty()) {
      // Drops the newline after the last problem; lines is not empty here.
      lines.pop_back();
      QMessageBox box(QMessageBox::Warning, windowTitle(), ToQString(lines), QMessageBox::Ok, this);
      box.setTextFormat(Qt::PlainText);
      RunModal(box);
      return;
    }
  }
  QDialog::done(result);
}

bool TdirKindToDirForm::eventFilter(QObject* watched, QEvent* event) {
  // A row is placed in its own width, whenever the layout gives it one.
  if (event->type() == QEvent::Resize)
    for (auto& row : panels_)
      if (row->panel == watched) PlaceRow(*row);
  return QDialog::eventFilter(watched, event);
}

void TdirKindToDirForm::FitRows() {
  // The row's parts stand at fixed shares of its width: the window is at
  // least as wide as the longest caption and the check box need in theirs.
  int least = 0;
  // Turns the width each part needs into a row width through its share. A caption of 96 needs (96
  // + 4) * 100 / 25 = 400, a check box of 120 needs 800; the largest wins.
  for (auto& row : panels_)
    least = std::max({least, (row->caption->sizeHint().width() + 4) * 100 / 25,
                      row->check->sizeHint().width() * 100 / 15,
                      (row->browse->sizeHint().width() + 4) * 100 / 10});
  const int around = width() - rows_->width();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  setMinimumWidth(least + std::max(around, 40) + scrollBar);
  if (width() < minimumWidth()) resize(minimumWidth(), height());
  // A panel whose width stays the same gets no resize event, so the rows are placed here as well.
  for (auto& row : panels_)
    PlaceRow(*row);
}

// The shares must match those in FitRows. In a row of 800 the caption runs from 40 to 236, the
// folder from 240 to 480, the button starts at 560 and the check box runs from 640 to 760.
void TdirKindToDirForm::PlaceRow(TPanelInfo& row) {
  const int w = row.panel->width(), h = row.panel->height();
  const int line = row.caption->sizeHint().height();
  row.caption->setGeometry(w * 5 / 100, (h - line) / 2, w * 25 / 100 - 4, line);
  row.folderLabel->setGeometry(w * 30 / 100, (h - line) / 2, w * 30 / 100, line);
  row.browse->move(w * 70 / 100, (h - row.browse->height()) / 2);
  const int box = row.check->sizeHint().height();
  row.check->setGeometry(w * 80 / 100, (h - box) / 2, w * 15 / 100, box);
}
