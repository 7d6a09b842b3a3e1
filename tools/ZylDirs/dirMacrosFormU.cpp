// The folder macros window.
#include "tools/ZylDirs/dirMacrosFormU.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "All/dirMacroU.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/zylButtons.h"
#include "tools/common/toolWidgetsU.h"

TdirMacrosForm::TdirMacrosForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("dirMacrosForm"));
  auto* header = new QLabel(QStringLiteral("Macronaam  => resultaat berekening macro"), this);
  QWidget* scroll = nullptr;
  rows_ = tools::NewRowsArea(this, scroll);
  auto* sluiten = tools::NewButton(this, "Sluiten", 90);
  sluiten->SetModalResult(QDialog::Accepted);
  connect(sluiten, &QAbstractButton::clicked, this, [this] { done(QDialog::Accepted); });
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
    panel->setFixedHeight(20);
    auto* nameLabel = new QLabel(QString::fromStdString("<" + name + ">"), panel);
    auto* valueLabel = new QLabel(QString::fromStdString(DirMacroHandler().GetMacro(name)), panel);
    for (QLabel* label : {nameLabel, valueLabel})
      label->setTextFormat(Qt::PlainText);
    tools::AddRow(rows_, panel);
    panels_.push_back(panel);
    names_.push_back(nameLabel);
    values_.push_back(valueLabel);
  }
  PlaceRows();
  return RunModal(*this);
}

void TdirMacrosForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceRows();
}

void TdirMacrosForm::PlaceRows() {
  const int width = rows_->width();
  for (size_t i = 0; i < panels_.size(); ++i) {
    names_[i]->setGeometry(width * 2 / 100, 2, width * 20 / 100, 15);
    values_[i]->setGeometry(width * 25 / 100, 2, width * 70 / 100, 15);
  }
}
