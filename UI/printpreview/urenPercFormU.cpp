/*
 * Lets the user edit one percentage in a modal dialog and gives it back only on acceptance.
 * Execute copies the caller's value into percentage_ and shows it as text. actOkExecute parses
 * that text, and a valid one goes into percentage_ and closes the dialog, after which Execute
 * passes it on.
 */
#include "UI/printpreview/urenPercFormU.h"

#include <QSignalBlocker>

#include "classes/ports/baseSessionUIu.h"
#include "UI/printpreview/core/urenPercentageU.h"
#include "compon/zylButtons.h"

TUrenPercForm::TUrenPercForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblPercHeader_(new QLabel(QStringLiteral("Percentage"), TopPanel())),
      edPerc_(new QLineEdit(TopPanel())),
      lblPerc_(new QLabel(QStringLiteral("%"), TopPanel())) {
  lblPercHeader_->setObjectName(QStringLiteral("lblPercHeader"));
  edPerc_->setObjectName(QStringLiteral("edPerc"));
  lblPerc_->setObjectName(QStringLiteral("lblPerc"));
  edPerc_->setAlignment(Qt::AlignRight);
  edPerc_->resize(60, edPerc_->sizeHint().height());
  SetDesign(300, 90, 46);
}

int TUrenPercForm::Execute(const std::string& caption, float& percentage) {
  setWindowTitle(QString::fromStdString(caption));
  percentage_ = percentage;
  {
    // Filling the field is not an edit by the user, so its signals stay silent in this block.
    const QSignalBlocker stil(edPerc_);
    edPerc_->setText(QString::fromStdString(UrenPercentageText(percentage)));
  }
  const int result = ShowModal();
  if (IsOkOrYes(result)) percentage = percentage_;
  return result;
}

void TUrenPercForm::actOkExecute() {
  // A local copy, so a refused text leaves percentage_ at its last accepted value.
  float waarde = percentage_;
  const std::string melding = CheckUrenPercentage(edPerc_->text().toStdString(), waarde);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return;
  }
  percentage_ = waarde;
  SetModalResult(mrOk);
}

void TUrenPercForm::showEvent(QShowEvent* event) {
  TZylbaseDialogCancelOkForm::showEvent(event);
  OkButton()->setFocus();
}

void TUrenPercForm::resizeEvent(QResizeEvent* event) {
  TZylbaseDialogCancelOkForm::resizeEvent(event);
  // Header, edit and "%" as one group, centred with gaps of 20 and 10.
  lblPercHeader_->adjustSize();
  // The labels must have their final widths before the group is measured.
  lblPerc_->adjustSize();
  const int breed = lblPercHeader_->width() + 20 + edPerc_->width() + 10 + lblPerc_->width();
  // With a panel 300 wide, labels of 60 and 10 and the edit of 60, the group is 160 wide and
  // starts at 70.
  const int x = (TopPanel()->width() - breed) / 2;
  const int h = TopPanel()->height();
  lblPercHeader_->move(x, (h - lblPercHeader_->height()) / 2);
  edPerc_->move(lblPercHeader_->x() + lblPercHeader_->width() + 20, (h - edPerc_->height()) / 2);
  lblPerc_->move(edPerc_->x() + edPerc_->width() + 10, (h - lblPerc_->height()) / 2);
}
