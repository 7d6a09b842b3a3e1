// Moving bookings between the time-and-material invoices of a project: above
// the bookings on no invoice, below those of the chosen invoice; single or
// all, never on or off a sent invoice. Cancel puts back every link found at
// opening; after OK the links belong to the invoice editor, which saves them
// or puts them back with its invoices.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>

#include "All/tupleU.h"
#include "UI/baseForms/baseDialogFormU.h"

class TBaseVerbruik;
class TFactuur;
class TFactuurHandler;
class TOrder;
class TProject;
class TRegiewerkFactuur;
class TSortGrid;

class TverdeelVerbruikOverFacturenForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TverdeelVerbruikOverFacturenForm, TZylbaseDialogCancelOkForm, 1130)
 public:
  explicit TverdeelVerbruikOverFacturenForm(QWidget* owner = nullptr);

  int Execute(TRegiewerkFactuur& factuur, bool readOnly);

  TFactuur* GekozenFactuur() const;
  void KiesFactuur(TFactuur* factuur);
  // Whether nothing may move: asked so, no invoice chosen, or it is sent.
  bool IsAlleenLezen() const;
  void NaarFactuur();
  void UitFactuur();
  void AllesUitFactuur();
  void AllesNaarFactuur();
  void Vul();

  TSortGrid *grOrderVerbruik, *grFactuurVerbruik;
  QComboBox* cbFacturen;
  QLabel *lblPrjCode, *lblPrjOmschrijving, *lblFactuurBedrag, *lblKlantNaam, *lblFctBedrag,
      *lblFctVerstuurd;
  QAction *actToFct, *actToVerbruik, *ActAllToOrder, *actAllToFct;

 private:
  // False (with the warning) when the chosen invoice is sent.
  bool MagVerplaatsen();
  void ToonLabels();
  void UpdateActies();
  void VulGridMet(TSortGrid* grid, const std::vector<TBaseVerbruik*>& boekingen);
  TBaseVerbruik* Geselecteerd(TSortGrid* grid) const;

  TOrder* order_ = nullptr;             // not owned
  TFactuurHandler* handler_ = nullptr;  // not owned
  TTuples oorspronkelijk_;
  bool gevraagdAlleenLezen_ = false;
};
