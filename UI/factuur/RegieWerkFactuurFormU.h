// The invoice editor of a time-and-material project: each invoice carries a
// set of bookings and its amount follows from them. A new invoice takes every
// booking not yet on an invoice; "Verdelen" moves bookings between invoices;
// Cancel puts back the invoices and every booking's link. Printing offers the
// time-and-material letters in a small chooser.
// Thread-safety: GUI thread only.
#pragma once

#include <QRadioButton>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/factuur/baseFacturenFormU.h"

class TIdList;

class TRegieWerkFactuurForm : public TbaseFacturenForm {
  ZYL_FORM(TRegieWerkFactuurForm, TbaseFacturenForm, 1125)
 public:
  explicit TRegieWerkFactuurForm(QWidget* owner = nullptr);

  std::vector<int> GetZichtbareKolommen() const override;
  void SetupColumns() override;
  void ShowProjectInfo() override;
  void PrintSelected() override;
  void BewaarKopie(TFactuurHandler& kopie) override;
  void HerstelKopie(TFactuurHandler& kopie) override;
  void NieuweFactuur() override;
  bool IsBewerkbaar(TFactuur& factuur, int kolom) override;
  bool ValideerCel(TFactuur& factuur, int kolom, std::string& tekst) override;
  void VerdeelVerbruik();
  bool KanVerdelen() const;

  QLabel* lblFactuurBedrag;
  QAction* actShowVerbruikVerdeling;

 protected:
  void Initialise() override;

 private:
  void ToonOngefactureerd();
};

// "Kies factuur": which of the first two letters of the list prints.
class TKiesBriefRegiewerkFactuurForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TKiesBriefRegiewerkFactuurForm, TZylbaseDialogCancelOkForm, 1126)
 public:
  explicit TKiesBriefRegiewerkFactuurForm(QWidget* owner = nullptr);
  // The list position of the chosen letter after OK, else -1.
  int Execute(TIdList& brieven, int& index);
  QRadioButton *rbFirst, *rbSecond;

 protected:
  void LoadSettings() override;
  void SaveSettings() override;
};
