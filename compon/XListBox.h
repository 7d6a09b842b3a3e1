// The drop-down list a sort grid opens over a list cell: a small frameless
// pop-up above every window holding one owner-drawn, sorted list. Character
// keys and a click elsewhere close it; its owner (the grid) takes the chosen
// item through the window's events.
// Thread-safety: GUI thread only.
#pragma once

#include <QListWidget>
#include <QWidget>
#include <functional>
#include <string>

#include "All/XStringList.h"

class TXListbox;
class TMyCustomGrid;

class TSpecialListBox : public QListWidget {
 public:
  explicit TSpecialListBox(TXListbox* window);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TXListbox* window_;
};

class TXListbox : public QWidget {
  friend class TSpecialListBox;

 public:
  using TListMouseEvent = std::function<void(QObject* sender, Qt::MouseButton button)>;
  using TListKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
  using TListNotify = std::function<void(QObject* sender)>;

  // The grid owns the window; a null grid makes a list without one.
  explicit TXListbox(TMyCustomGrid* grid);

  // The chosen item may be taken; Escape clears it.
  bool Accepted = false;
  bool KeyPressed = false;
  int CellCol = -1;
  int CellRow = -1;

  TListMouseEvent onMouseUP;
  TListMouseEvent onMouseDown;
  TListKeyEvent onKeyUp;
  TListKeyEvent onKeyDown;
  // Raised once when the list closes (however it closes), and on entering.
  TListNotify onExit;
  TListNotify onEnter;

  void SetItems(const TXStringList& items);
  void ClearItems();
  std::string GetItem(int index) const;
  int ItemCount() const;
  // The item shown chosen; -1 for none.
  int ItemIndex() const;
  int IndexOfItem(const std::string& text) const;
  void SelectItemText(const std::string& text);
  void SetItemIndex(int index);
  void SetCell(int col, int row);
  // Sorted lists keep their items in text order without regard to case.
  void SetSorted(bool sorted) { sorted_ = sorted; }
  bool Sorted() const { return sorted_; }
  void SetListWidth(int width);
  void SetFocus();
  TSpecialListBox* List() const { return list_; }
  TMyCustomGrid* Grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TMyCustomGrid* grid_;
  TSpecialListBox* list_;
  bool sorted_ = true;
  bool exited_ = false;
};
