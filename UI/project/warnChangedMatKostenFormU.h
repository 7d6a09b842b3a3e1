// The extra article margin's warning ("Gewijzigde materiaalkosten voor het
// project"): the old and new margins and a table of the cost items before and
// after, with "Afbreken", "Ok" and "Details"; and the details per group of
// articles ("Wijzig marge op alle artikelen in een project ").
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>

#include "UI/baseForms/baseDialogFormU.h"

class TCmdChangeArtikelMargePerc;
class QTextDocument;

// The warning's text: the fixed paragraphs with the percentages put in as
// plain text and the table in the place of its marker.
void BouwMargeWaarschuwing(QTextDocument& doc, const TCmdChangeArtikelMargePerc& cmd);

class TWarnChangedMatKostenForm : public TZylBaseDialogForm {
  ZYL_FORM(TWarnChangedMatKostenForm, TZylBaseDialogForm, -1)
 public:
  explicit TWarnChangedMatKostenForm(QWidget* owner = nullptr);
  int Execute(TCmdChangeArtikelMargePerc& cmd);
  QTextEdit* Tekst() const { return rtfText_; }
  TZylBitButton* DetailsButton() const { return btnDetails_; }
  TZylBitButton* OkButton() const { return btnOk_; }
  TZylBitButton* CancelButton() const { return btnCancel_; }
  void actDetailsExecute();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TCmdChangeArtikelMargePerc* cmd_ = nullptr;
  QTextEdit* rtfText_;
  TZylBitButton* btnCancel_;
  TZylBitButton* btnOk_;
  TZylBitButton* btnDetails_;
};

class TartikelenVoorExtraMargeForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TartikelenVoorExtraMargeForm, TZylbaseDialogCancelOkForm, 1102)
 public:
  explicit TartikelenVoorExtraMargeForm(QWidget* owner = nullptr);
  int Execute(TCmdChangeArtikelMargePerc& cmd);
  QTableWidget* Grid() const { return grArtikelen_; }
  QLabel* KlantLabel() const { return lblKlant_; }
  QLabel* ProjectLabel() const { return lblProject_; }

 private:
  QLabel* lblKlant_;
  QLabel* lblProject_;
  QLabel* lblHuidig_;
  QLabel* lblNieuw_;
  QLabel* lblMatHuidig_;
  QLabel* lblMatNieuw_;
  QTableWidget* grArtikelen_;
};
