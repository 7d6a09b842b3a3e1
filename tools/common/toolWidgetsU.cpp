// The tools' shared window pieces.
#include "tools/common/toolWidgetsU.h"

#include <QFileDialog>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/zylButtons.h"

namespace tools {

bool ChooseFolder(QWidget* parent, const std::string& start, std::string& chosen) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setDirectory(ToQString(start));
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().first().toStdString();
  return true;
}

QWidget* NewRowsArea(QWidget* parent, QWidget*& scrollArea) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  auto* rows = new QWidget;
  auto* layout = new QVBoxLayout(rows);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addStretch(1);
  scroll->setWidget(rows);
  scrollArea = scroll;
  return rows;
}

void AddRow(QWidget* rows, QWidget* panel) {
  auto* layout = static_cast<QVBoxLayout*>(rows->layout());
  layout->insertWidget(layout->count() - 1, panel);
}

TZylBitButton* NewButton(QWidget* parent, const char* caption, int width) {
  auto* button = new TZylBitButton(parent);
  button->setText(QString::fromUtf8(caption));
  button->setFixedSize(width, 32);
  return button;
}

void SetRadioCheckedSilently(QRadioButton* button, bool checked) {
  QSignalBlocker block(button);
  button->setChecked(checked);
}

}  // namespace tools
