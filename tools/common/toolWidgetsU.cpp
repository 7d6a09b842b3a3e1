// The tools' shared window pieces.
#include "tools/common/toolWidgetsU.h"

#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/modalRunner.h"
#include "compon/skplabel.h"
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
  // The painted caption stands between frames of 4 pixels.
  const int need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 12;
  button->setFixedSize(std::max(width, need), 32);
  return button;
}

namespace {
class TRowPlacer : public QObject {
 public:
  TRowPlacer(QWidget* row, std::function<void(int, int)> place)
      : QObject(row), place_(std::move(place)) {
    row->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const auto* row = static_cast<QWidget*>(watched);
      place_(row->width(), row->height());
    }
    return false;
  }

 private:
  std::function<void(int, int)> place_;
};
}  // namespace

void PlaceOnResize(QWidget* row, std::function<void(int width, int height)> place) {
  new TRowPlacer(row, std::move(place));
}

int RowHeight(const QWidget* row, int least) {
  return std::max(least, row->fontMetrics().height() + 6);
}

void SetFittedPathText(QLabel* label, const std::string& path, const std::string& after) {
  const QString tail = QString::fromStdString(after);
  const QFontMetrics metrics = label->fontMetrics();
  const int room = label->width() - metrics.horizontalAdvance(tail) - 2;
  label->setText(MinimizeName(QString::fromStdString(path), metrics, std::max(room, 0)) + tail);
  label->setToolTip(QString::fromStdString(path + after));
}

void SetRadioCheckedSilently(QRadioButton* button, bool checked) {
  QSignalBlocker block(button);
  button->setChecked(checked);
}

}  // namespace tools
