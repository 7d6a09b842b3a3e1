// The Dutch clipboard menu of every rich-text editor: copy, cut, paste and
// select all, on the right mouse button.
// Thread-safety: GUI thread only.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QTextEdit>

#include "compon/imageListU.h"

class TContextPopUp : public QMenu {
 public:
  // Its four actions, and an item for each in that order.
  explicit TContextPopUp(QWidget* owner);
  // The editor may take another popup then.
  ~TContextPopUp() override;

  // The popup becomes the editor's context menu and its actions act on that
  // editor; menu and actions take the image list (nullptr: none). An editor
  // that has a popup already is a programming error.
  void Attach(QTextEdit* richText, TImageList* images);
  QTextEdit* RichText() const { return richText_; }
  TActionList* ActionList() const { return actions_; }

 private:
  // Copy and cut need a selection, cut and paste an editor that may change.
  void UpdateActions();

  TActionList* actions_;
  QAction* copy_;
  QAction* cut_;
  QAction* paste_;
  QAction* selectAll_;
  QPointer<QTextEdit> richText_;
};
