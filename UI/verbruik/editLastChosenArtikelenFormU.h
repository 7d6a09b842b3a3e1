// The pruning of the consumption article chooser's last chosen articles: a
// check list of the entries; Ok removes the checked ones.
// Thread-safety: GUI thread only.
#pragma once

#include <QListWidget>

#include "UI/baseForms/baseDialogFormU.h"
#include "classes/artikelU.h"

class TeditLastChosenArtikelenForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TeditLastChosenArtikelenForm, TZylbaseDialogCancelOkForm, 1118)
 public:
  explicit TeditLastChosenArtikelenForm(QWidget* owner = nullptr);
  // The list must own its entries; answers the modal result.
  int Execute(TartikelGekozenList& lijst);
  void actOkExecute() override;

  QListWidget* lbArtikelen;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TartikelGekozenList* lijst_ = nullptr;
};
