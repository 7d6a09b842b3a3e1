#include "UI/main/mainFormU.h"

#include <QCloseEvent>

#include "DataAccess/zylSessionU.h"

TMainForm::TMainForm(TZylSession& session, QWidget* owner)
    : TZylBaseForm(owner), session_(session) {
  setWindowTitle("Projectenoverzicht");
}

TMainForm::~TMainForm() = default;

void TMainForm::Prepare() {}

bool TMainForm::CloseQuery() {
  return true;
}

bool TMainForm::CloseMainForm() {
  return close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  CloseDown();
  event->accept();
  TZylBaseForm::closeEvent(event);
}

void TMainForm::CloseDown() {
  closed_ = true;
  if (onClosed_) onClosed_();
}
