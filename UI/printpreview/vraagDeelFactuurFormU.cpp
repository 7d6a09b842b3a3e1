/*
 * Asks a whole percentage in a modal dialog, starting from the caller's proposal.
 * LeesDeelPercentage reads the field twice: actOkExecute uses it to keep the dialog open on a bad
 * text, and Execute uses it after acceptance to deliver the number.
 */
#include "UI/printpreview/vraagDeelFactuurFormU.h"

#include <QLabel>
#include <QVBoxLayout>

#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"

TvraagDeelFactuurForm::TvraagDeelFactuurForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edPercentage_(new QLineEdit(TopPanel())),
      lblMelding_(new QLabel(TopPanel())) {
  setWindowTitle(QStringLiteral("Deelfactuur"));
  edPercentage_->setObjectName(QStringLiteral("edPercentage"));
  edPercentage_->setAlignment(Qt::AlignRight);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(
      new QLabel(QStringLiteral("Welk percentage van de offerte brengt deze deelfactuur in "
                                "rekening?"),
                 TopPanel()));
  layout->addWidget(edPercentage_);
  lblMelding_->setObjectName(QStringLiteral("lblMelding"));
  lblMelding_->setWordWrap(true);
  lblMelding_->hide();
  layout->addWidget(lblMelding_);
  // Enter in the field reaches the form's OK as every dialog key does: once.
  SetDesign(360, 110, 46);
}

namespace {

const char* const kNietsTeFactureren =
    "De offerte is al helemaal gefactureerd: er is niets meer te factureren.";

// A whole percentage above 0 and at most 100; false for any other text.
bool LeesDeelPercentage(const QString& tekst, int& percentage) {
  int waarde = 0;
  // The output is written after the tests, so 0 and 101 return false and leave it untouched, while
  // 1 and 100 pass.
  if (!TryStrToInt(TrimText(tekst.toStdString()), waarde) || waarde <= 0 || waarde > 100)
    return false;
  percentage = waarde;
  return true;
}

}  // namespace

int TvraagDeelFactuurForm::Execute(int& percentage) {
  // The proposal of 0 still appears in the field, but OK refuses it until another number is typed.
  if (percentage <= 0) {
    lblMelding_->setText(QString::fromUtf8(kNietsTeFactureren));
    lblMelding_->show();
  }
  edPercentage_->setText(QString::number(percentage));
  edPercentage_->selectAll();
  const int result = ShowModal();
  // actOkExecute has already checked this text, so the return value is not needed; after a cancel
  // the caller's number stays as it was.
  if (IsOkOrYes(result)) LeesDeelPercentage(edPercentage_->text(), percentage);
  return result;
}

void TvraagDeelFactuurForm::actOkExecute() {
  int waarde = 0;
  if (!LeesDeelPercentage(edPercentage_->text(), waarde)) {
    ShowMessageBeep("Het percentage moet een heel getal groter dan 0 en ten hoogste 100 zijn");
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}
