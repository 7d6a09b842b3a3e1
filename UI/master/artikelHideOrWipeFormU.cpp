/*
 * Asks whether an article is to be hidden or wiped, with hiding chosen beforehand.
 */
#include "UI/master/artikelHideOrWipeFormU.h"

#include <QVBoxLayout>

TArtikelHideOrWipeForm::TArtikelHideOrWipeForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      rbHide(new QRadioButton(QStringLiteral("Verbergen"), TopPanel())),
      rbWipe(new QRadioButton(QStringLiteral("Wissen"), TopPanel())) {
  setWindowTitle(QStringLiteral("Artikel verwijderen"));
  auto* kolom = new QVBoxLayout(TopPanel());
  kolom->addWidget(rbHide);
  kolom->addWidget(rbWipe);
  rbHide->setChecked(true);
  SetDesign(260, 120, 41);
}

int TArtikelHideOrWipeForm::Execute(bool& hide) {
  const int result = ShowModal();
  // Set after a cancel as well, so the caller must check the result before using it.
  hide = rbHide->isChecked();
  return result;
}
