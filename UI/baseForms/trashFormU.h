// A small borderless window with a waste bin onto which the user drags items
// to remove them; the bin opens while an item is over it.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <functional>

#include "UI/baseForms/baseFrm.h"

class QDragMoveEvent;
class QDropEvent;

class TTrashForm : public TZylBaseForm {
  ZYL_FORM(TTrashForm, TZylBaseForm, -1)
 public:
  explicit TTrashForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  using TDragOver = std::function<bool(QDragMoveEvent*)>;
  using TDragDrop = std::function<void(QDropEvent*)>;
  // Both bins take the caller's handlers; the closed bin is shown.
  void SetDropHandlers(TDragOver dragOver, TDragDrop dragDrop);
  void ShowOpen();
  void ShowClosed();
  bool IsOpen() const { return !imgOpen->isHidden(); }
  QLabel* imgClosed;
  QLabel* imgOpen;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The bin fills the window, whatever size its place gives it.
  void resizeEvent(QResizeEvent* event) override;

 private:
  TDragOver dragOver_;
  TDragDrop dragDrop_;
};

// The bin drawn closed or open.
QPixmap WasteBinPicture(bool open, QSize size);
