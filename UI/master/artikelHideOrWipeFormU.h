// The data-entry mode's question what to do with an article that goes:
// "Verbergen" (the default) or "Wissen".
// Thread-safety: GUI thread only.
#pragma once

#include <QRadioButton>

#include "UI/baseForms/baseDialogFormU.h"

class TArtikelHideOrWipeForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TArtikelHideOrWipeForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TArtikelHideOrWipeForm(QWidget* owner = nullptr);
  // The modal result; hide tells whether "Verbergen" was chosen.
  int Execute(bool& hide);

  QRadioButton* rbHide;
  QRadioButton* rbWipe;
};
