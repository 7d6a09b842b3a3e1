// The articles that go with a supplier: the list shown before a deletion,
// and the explanation when the deletion would empty article groups.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QListWidget>

#include "UI/baseForms/baseDialogFormU.h"

class TArtikelList;
class Tproducent;

class TprodArtikelenForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TprodArtikelenForm, TZylbaseDialogCancelOkForm, 1141)
 public:
  explicit TprodArtikelenForm(QWidget* owner = nullptr);
  // The session's supplier with the given one's id (assertion when none is
  // given); OK at once when it has no visible articles.
  int Execute(Tproducent* producent);

  QLabel* lblHeader;
  QListWidget* lbArtikelen;

 protected:
  // Fills the list with the supplier's visible articles by name; their count.
  int VulArtikelen(Tproducent& producent);
  std::string BasisCaption(const Tproducent& producent) const;
};

class TWisArtikelenVoorProducentForm : public TprodArtikelenForm {
  ZYL_FORM(TWisArtikelenVoorProducentForm, TprodArtikelenForm, 1069)
 public:
  explicit TWisArtikelenVoorProducentForm(QWidget* owner = nullptr);
  ~TWisArtikelenVoorProducentForm() override;
  // ookWeg: the articles already marked for deletion.
  int Execute(Tproducent* producent, const TArtikelList& ookWeg);

  QLabel* lblHeaderArtGroepen;
  QListWidget* lbArtGroepen;

 private:
  std::pair<int, int> oudePauzes_;
};
