// The folder macros window.
#include "tools/ZylDirs/dirMacrosFormU.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "All/dirMacroU.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"
#include "tools/common/toolWidgetsU.h"

// Lists each folder macro with the folder it gives here, in a scrolling area above a close button.
// The constructor builds the empty window; Execute asks the macro handler for the names, adds a
// row for each and then runs the window. It appends without clearing, so one window object should
// be executed once.
TdirMacrosForm::TdirMacrosForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("dirMacrosForm"));
  auto* header = new QLabel(QStringLiteral("Macronaam  => resultaat berekening macro"), this);
  QWidget* scroll = nullptr;
  rows_ = tools::NewRowsArea(this, scroll);
  auto* sluiten = tools::NewButton(this, "Sluiten", 90);
  sluiten->SetModalResult(QDialog::Accepted);
  Guarded::connect(sluiten, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(sluiten);
  bottom->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(scroll, 1);
  layout->addLayout(bottom);
  resize(640, 480);
}

int TdirMacrosForm::Execute() {
  TXStringList names;
  DirMacroHandler().ListNames(names);
  for (int i = 0; i < names.Count(); ++i) {
    const std::string name = names[i];
    auto* panel = new QWidget(rows_);
    panel->setFixedHeight(tools::RowHeight(panel, 20));
    auto* nameLabel = new QLabel(QString::fromStdString("<" + name + ">"), panel);
    const std::string value = DirMacroHandler().GetMacro(name);
    auto* valueLabel = new QLabel(QString::fromStdString(value), panel);
    for (QLabel* label : {nameLabel, valueLabel})
      label->setTextFormat(Qt::PlainText);
    // Name and value at their shares of the row, whenever it gets a width;
    // a long folder shortened to its room.
    tools::PlaceOnResize(panel, [nameLabel, valueLabel, value](int w, int h) {
      // Runs on later resizes, long after the loop has ended, so value is captured as a copy. The
      // label is fitted from that whole text each time and can show more again when the row
      // widens. At 640 wide the name starts at 12 with 128 of room, the value at 160 with 448.
      const int line = nameLabel->fontMetrics().height() + 1;
      nameLabel->setGeometry(w * 2 / 100, (h - line) / 2, w * 20 / 100, line);
      valueLabel->setGeometry(w * 25 / 100, (h - line) / 2, w * 70 / 100, line);
      tools::SetFittedPathText(valueLabel, value, "");
    });
    // Turns the name's 20 percent share round: a name needing 100 pixels asks for 102 * 100 / 20 =
    // 510. The maximum keeps the demand of the widest name so far.
    rows_->setMinimumWidth(
        std::max(rows_->minimumWidth(), (nameLabel->sizeHint().width() + 2) * 100 / 20));
    tools::AddRow(rows_, panel);
    panels_.push_back(panel);
    names_.push_back(nameLabel);
    values_.push_back(valueLabel);
  }
  return RunModal(*this);
}
