// Grid columns the user switches on and off through checked menu items:
// each TSaveColInfo is one column of the caller's model with its menu item,
// header text and width; the list numbers the switched-on columns and fills
// the grid's columns from them.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class TSortGrid;
class TSaveColInfoList;

class TSaveColInfo : public QObject {
 public:
  using TChangeCallback = std::function<void(TSaveColInfo* info)>;

  // A checkable sub-item of the parent menu with the caption; clicking it
  // switches the column and calls the callback. Owned by its menu item.
  TSaveColInfo(QMenu* parentItem, bool checked, const std::string& caption, int width, int index,
               TChangeCallback callback);
  // Everything at once, without calling the callback.
  void Assign(const std::string& caption, const std::string& headerText, bool checked,
              TChangeCallback callback);
  bool GetChecked() const { return menuItem_->isChecked(); }
  // Without calling the callback; the list is numbered again.
  void SetChecked(bool on);

  QAction* MenuItem() const { return menuItem_; }
  int Index() const { return index_; }
  // The grid column; -1 when switched off.
  int GridCol = -1;
  std::string HeaderText;
  int Width;
  TSaveColInfoList* List = nullptr;

 private:
  QAction* menuItem_;
  int index_;
  TChangeCallback callback_;
};

// The columns in the caller's order; does not own them.
class TSaveColInfoList {
 public:
  void Add(TSaveColInfo* info);
  int Count() const { return static_cast<int>(items_.size()); }
  TSaveColInfo* operator[](int i) const { return items_[i]; }
  // Switched-on columns get the grid columns 0, 1, 2, ... in list order.
  void Renumber();
  int CountOn() const;
  // The list index of the entry shown in the grid column; -1 when none.
  int IndexOfColumn(int gridCol) const;
  void ApplyWidths(TSortGrid* grid) const;
  // Empties the grid and makes its columns those switched on, with their
  // headers and widths.
  void RefillGrid(TSortGrid* grid);

 private:
  std::vector<TSaveColInfo*> items_;
};
