// Widening a table widget's columns to their content.
#include "compon/wholeColumnsU.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <algorithm>

namespace {

// Keeps a table's columns wide enough by attaching one helper object to it, found again by this
// name. Changes in the model call Later, which queues a single FitColumns pass for the event loop.
// That pass measures headers and cells and widens what is too narrow.
const char* const kKeeperName = "zylWholeColumns";

void FitColumns(QTableWidget& table) {
  QHeaderView* header = table.horizontalHeader();
  QStyleOptionViewItem option;
  option.initFrom(table.viewport());
  option.font = table.font();
  option.fontMetrics = table.fontMetrics();
  for (int col = 0; col < table.columnCount(); ++col) {
    // A hidden column reports width 0, so it would seem too narrow for its content.
    if (table.isColumnHidden(col) || header->sectionResizeMode(col) != QHeaderView::Interactive)
      continue;
    int need = header->isVisible() ? header->sectionSizeHint(col) : 0;
    for (int row = 0; row < table.rowCount(); ++row) {
      if (table.item(row, col) == nullptr || table.cellWidget(row, col) != nullptr) continue;
      const QModelIndex index = table.model()->index(row, col);
      need = std::max(need, table.itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // Columns only grow: a need of 120 widens 80, a need of 50 leaves it.
    if (need > table.columnWidth(col)) table.setColumnWidth(col, need);
  }
}

// Fits the table's columns once the events of a change are done.
class TColumnKeeper : public QObject {
 public:
  explicit TColumnKeeper(QTableWidget& table) : QObject(&table), table_(&table) {
    setObjectName(QString::fromLatin1(kKeeperName));
    QAbstractItemModel* model = table.model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::columnsInserted})
      QObject::connect(model, signal, this, [this] { Later(); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, this, [this] { Later(); });
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { Later(); });
    QObject::connect(model, &QAbstractItemModel::modelReset, this, [this] { Later(); });
    Later();
  }

 private:
  void Later() {
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Cleared before fitting, so a change made during the pass queues another one.
          queued_ = false;
          if (table_ != nullptr) FitColumns(*table_);
        },
        Qt::QueuedConnection);
  }

  QPointer<QTableWidget> table_;
  bool queued_ = false;
};

}  // namespace

void KeepColumnsWhole(QTableWidget& table) {
  if (table.findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly))
    return;
  // The table is the keeper's parent and deletes it.
  new TColumnKeeper(table);
}
