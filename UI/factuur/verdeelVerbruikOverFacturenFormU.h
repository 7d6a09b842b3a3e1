// Moving bookings between the time-and-material invoices of a project: above
// the bookings on no invoice, below those of the chosen invoice; single or
// all, never on or off a sent invoice. Cancel puts back every link found at
// opening; after OK the links belong to the invoice editor (or, opened on a
// booking from the project's error list, to the project), which saves them
// or puts them back with its invoices. Remembers its bounds and where the
// two grids meet, as a share of its height.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QSplitter>

#include "All/tupleU.h"
#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"

class TBaseVerbruik;
class TFactuur;
class TFactuurHandler;
class TOrder;
class TProject;
class TRegiewerkFactuur;
class TSortGrid;

class TverdeelVerbruikOverFacturenForm : public TZylbaseDialogCancelOkForm,
                                         public TVerbruikVerdeelVenster {
  ZYL_FORM(TverdeelVerbruikOverFacturenForm, TZylbaseDialogCancelOkForm, 1130)
 public:
  explicit TverdeelVerbruikOverFacturenForm(QWidget* owner = nullptr);

  int Execute(TRegiewerkFactuur& factuur, bool readOnly);
  // On the project's first invoice with the booking selected above, when the
  // booking is on no invoice and the project has invoices; else "Er zijn
  // geen facturen om het verbruik over te verdelen" and Cancel.
  int ExecuteForBoeking(TBaseVerbruik& boeking, bool readOnly) override;

  TFactuur* GekozenFactuur() const;
  void KiesFactuur(TFactuur* factuur);
  // Whether nothing may move: asked so, no invoice chosen, or it is sent.
  bool IsAlleenLezen() const;
  void NaarFactuur();
  void UitFactuur();
  void AllesUitFactuur();
  void AllesNaarFactuur();
  void Vul();
  // The splitter's top as a share of the form's height.
  float SplitterDeel() const;
  void ZetSplitterDeel(float deel);

  TSortGrid *grOrderVerbruik, *grFactuurVerbruik;
  QComboBox* cbFacturen;
  QLabel *lblPrjCode, *lblPrjOmschrijving, *lblFactuurBedrag, *lblKlantNaam, *lblKlantAdres,
      *lblKlantPlaats, *lblFctBedrag, *lblFctVerstuurd;
  QSplitter* splitter;
  QAction *actToFct, *actToVerbruik, *ActAllToOrder, *actAllToFct, *actProjectInfo, *actKlantInfo;

 protected:
  void Initialise() override;
  void LoadSettings() override;
  void SaveSettings() override;

 private:
  // The common opening on the invoice, the booking (if any) selected above.
  int Open(TFactuur& factuur, TBaseVerbruik* selecteer, bool readOnly);
  // The chosen invoice when bookings can go on and off it.
  TRegiewerkFactuur* GekozenRegieFactuur() const;
  // False (with the warning) when the chosen invoice is sent.
  bool MagVerplaatsen();
  void ToonLabels();
  void UpdateActies();
  void VulGridMet(TSortGrid* grid, const std::vector<TBaseVerbruik*>& boekingen);
  TBaseVerbruik* Geselecteerd(TSortGrid* grid) const;

  TOrder* order_ = nullptr;             // not owned
  TFactuurHandler* handler_ = nullptr;  // not owned
  TBaseVerbruik* selecteer_ = nullptr;  // not owned
  TTuples oorspronkelijk_;
  bool gevraagdAlleenLezen_ = false;
  float splitterDeel_ = -1;  // remembered; -1 none
  bool kolommenGeladen_ = false;
};
