// The new-VAT dialog.
#include "UI/settings/nieuweBTWFormU.h"

#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/settings/core/instellingenRegelsU.h"
#include "compon/AlignEdit.h"

TnieuweBTWForm::TnieuweBTWForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), edit1_(new TXAlignEdit(TopPanel())) {
  setWindowTitle(QStringLiteral("Nieuw BTW-percentage"));
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setAlignment(Qt::AlignRight);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addStretch();
  layout->addWidget(edit1_);
  layout->addStretch();
  OkButton()->SetDefault(true);
  SetDesign(260, 100, 46);
}

// The caller's percentage is written only when the dialog closes with mrOk; after a cancel it
// keeps its old value. The edit is emptied on each call, so nothing typed earlier comes back.
int TnieuweBTWForm::Execute(const std::string& caption, TMoney& percentage) {
  setWindowTitle(ToQString(caption));
  edit1_->clear();
  edit1_->setFocus();
  const int result = ShowModal();
  if (result == mrOk) percentage = percentage_;
  return result;
}

void TnieuweBTWForm::actOkExecute() {
  // An empty message means the text was accepted, with the parsed value left in percentage_, where
  // Execute picks it up once the modal run ends.
  const std::string melding =
      Instellingen::ControleerNieuweBtw(FromQString(edit1_->text()), percentage_);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    edit1_->setFocus();
    return;
  }
  SetModalResult(mrOk);
}
