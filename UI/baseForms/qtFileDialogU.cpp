// Qt's file chooser with its columns whole.
#include "UI/baseForms/qtFileDialogU.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

void FitFileDialogColumns(QFileDialog& dialog) {
  for (QTreeView* tree : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = tree->header();
    if (header == nullptr || header->count() < 2) continue;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int col = 1; col < header->count(); ++col)
      header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
    // The name as wide as the longest one listed, and at least a third of
    // the room the columns take; the dialog grows to that within the screen.
    // (The tree hides its measure of a column; the view's is the same.)
    const QAbstractItemView& view = *tree;
    int others = 0;
    for (int col = 1; col < header->count(); ++col)
      if (!header->isSectionHidden(col))
        others += std::max(header->sectionSizeHint(col), view.sizeHintForColumn(col));
    const int name = std::max(others / 2, view.sizeHintForColumn(0));
    int wanted = dialog.width() - tree->viewport()->width() + others + name;
    if (const QScreen* screen = dialog.screen())
      wanted = std::min(wanted, screen->availableGeometry().width());
    if (dialog.width() < wanted) dialog.resize(wanted, dialog.height());
  }
}

namespace {

// The columns fitted again once the chooser has read a folder's files.
void FitAsFilesCome(QFileDialog& dialog) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (model == nullptr || model->property("zylFitted").toBool()) return;
  model->setProperty("zylFitted", true);
  QPointer<QFileDialog> guarded(&dialog);
  QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [guarded] {
    if (guarded != nullptr) FitFileDialogColumns(*guarded);
  });
}

class TFileDialogFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
        FitAsFilesCome(*dialog);
        FitFileDialogColumns(*dialog);
      }
    return false;
  }
};

}  // namespace

void FitFileDialogsAsTheyOpen() {
  static QPointer<TFileDialogFitter> fitter;
  if (fitter != nullptr || QCoreApplication::instance() == nullptr) return;
  fitter = new TFileDialogFitter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(fitter);
}
