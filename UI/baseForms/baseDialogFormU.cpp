// Base dialogs.
#include "UI/baseForms/baseDialogFormU.h"

#include "All/widgets/zylLayout.h"

TZylBaseDialogForm::TZylBaseDialogForm(QWidget* owner)
    : TZylBaseForm(owner), topPanel_(new QWidget(this)), bottomPanel_(new QWidget(this)) {
  setWindowState(Qt::WindowNoState);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  topPanel_->setObjectName(QStringLiteral("TopPanel"));
  bottomPanel_->setObjectName(QStringLiteral("bottomPanel"));
  HelpNetPanel()->raise();
  SetDesign(592, 516, 41);
  CenterButtonsVertically(bottomPanel_);
}

void TZylBaseDialogForm::SetDesign(int width, int height, int bottomHeight) {
  bottomHeight_ = bottomHeight;
  resize(width, height);
  topPanel_->setGeometry(0, 0, width, height - bottomHeight);
  bottomPanel_->setGeometry(0, height - bottomHeight, width, bottomHeight);
}

void TZylBaseDialogForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  topPanel_->setGeometry(0, 0, width(), height() - bottomHeight_);
  bottomPanel_->setGeometry(0, height() - bottomHeight_, width(), bottomHeight_);
}

TZylbaseDialogCancelOkForm::TZylbaseDialogCancelOkForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      actOk_(BaseActions()->AddAction("actOk", "Ok", 64, [this] { actOkExecute(); })),
      actCancel_(
          BaseActions()->AddAction("actCancel", "Afbreken", 10, [this] { actCancelExecute(); })),
      btnOk_(new TZylBitButton(bottomPanel_)),
      btnCancel_(new TZylBitButton(bottomPanel_)) {
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnOk_->SetAction(actOk_);
  btnCancel_->SetAction(actCancel_);
  btnOk_->resize(97, 32);
  btnCancel_->resize(105, 32);
  setTabOrder(btnOk_, btnCancel_);
  SetDesign(width(), height(), 46);
}

void TZylbaseDialogCancelOkForm::resizeEvent(QResizeEvent* event) {
  TZylBaseDialogForm::resizeEvent(event);
  CenterControlsInParent({btnCancel_, btnOk_}, 10);
  const int least = btnCancel_->width() + btnOk_->width() + 30;
  if (width() < least) resize(least, height());
}
