// The bases of the program's dialogs: a form that keeps its own size with a
// bottom panel for its buttons, and the same with Ok and Afbreken.
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>

#include "UI/baseForms/baseFrm.h"

class TZylBaseDialogForm : public TZylBaseForm {
  ZYL_FORM(TZylBaseDialogForm, TZylBaseForm, -1)
 public:
  explicit TZylBaseDialogForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  QWidget* TopPanel() const { return topPanel_; }
  QWidget* BottomPanel() const { return bottomPanel_; }

  // The top panel's content over the bottom panel's (a form with a layout
  // of its own answers its layout's).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // Client area and bottom-panel height of the design.
  void SetDesign(int width, int height, int bottomHeight);
  void resizeEvent(QResizeEvent* event) override;
  // A dialog opens on its own first control (FocusAreaFirst).
  void showEvent(QShowEvent* event) override;
  void DesignScaled(const TFontScale& scale) override;
  // The width the bottom panel's buttons need; 0 for a plain bottom panel.
  virtual int BottomPanelWidth() const;
  // The menu bar (when the dialog has one) over the top panel over the
  // bottom panel.
  void PlacePanels();
  int MenuHeight() const;
  QWidget* topPanel_;
  QWidget* bottomPanel_;
  int bottomHeight_ = 41;
};

class TZylbaseDialogCancelOkForm : public TZylBaseDialogForm {
  ZYL_FORM(TZylbaseDialogCancelOkForm, TZylBaseDialogForm, -1)
 public:
  explicit TZylbaseDialogCancelOkForm(QWidget* owner = nullptr);

  bool Cancelled() const { return cancelled_; }
  TZylBitButton* OkButton() const { return btnOk_; }
  TZylBitButton* CancelButton() const { return btnCancel_; }
  QAction* OkAction() const { return actOk_; }
  QAction* CancelAction() const { return actCancel_; }

  virtual void actOkExecute() { SetModalResult(1); }
  virtual void actCancelExecute() {
    cancelled_ = true;
    SetModalResult(2);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  int BottomPanelWidth() const override;

 private:
  bool cancelled_ = false;
  QAction* actOk_;
  QAction* actCancel_;
  TZylBitButton* btnOk_;
  TZylBitButton* btnCancel_;
};
