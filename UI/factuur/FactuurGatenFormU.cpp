// The gaps in the invoice numbering.
#include "UI/factuur/FactuurGatenFormU.h"

#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"

TfactuurGatenForm::TfactuurGatenForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      lbFactuurGaten_(new QListWidget(TopPanel())),
      btnOk_(new QPushButton(QStringLiteral("Ok"), BottomPanel())) {
  setWindowTitle(QStringLiteral("Gaten in de factuurnummering"));
  lbFactuurGaten_->setObjectName(QStringLiteral("lbFactuurGaten"));
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnOk_->resize(97, 32);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lbFactuurGaten_);
  SetDesign(420, 300, 46);
  // The single way out offered by the form's own controls; its result is what Execute returns.
  Guarded::connect(btnOk_, &QAbstractButton::clicked, this, [this] { SetModalResult(mrOk); });
}

int TfactuurGatenForm::Execute(int jaar, const std::vector<std::string>& gaten) {
  // Replaces the general title of the constructor, as the year is known only now.
  setWindowTitle(
      ToQString(Format("De volgende factuurnummers zijn beschikbaar voor het jaar %d", jaar)));
  LoadSettings();
  LoadBounds();
  // Makes the form reusable: a second Execute doesn't add to the numbers of the first. The numbers
  // appear in the order the caller gives.
  lbFactuurGaten_->clear();
  for (const std::string& gat : gaten)
    lbFactuurGaten_->addItem(ToQString(gat));
  CenterControlsInParent({btnOk_}, 0);
  const int result = ShowModal();
  // The bounds are saved whatever the result, so a resized window comes back that way.
  SaveBounds();
  return result;
}

void TfactuurGatenForm::showEvent(QShowEvent* event) {
  TZylBaseDialogForm::showEvent(event);
  lbFactuurGaten_->setFocus();
  // Selects the first number so that the arrow keys work at once; an empty list has no row to
  // select.
  if (lbFactuurGaten_->count() > 0) lbFactuurGaten_->setCurrentRow(0);
}
