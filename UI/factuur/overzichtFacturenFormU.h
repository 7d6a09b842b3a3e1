// The invoices of one year across every project (those of the project being
// edited taken from its open handler), filtered by sent state, with the print
// of the list and the gaps in the numbering of one prefix.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "UI/baseForms/baseFrm.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/factuurOverzichtU.h"

class TSortGrid;
class TzoekForm;

class ToverzichtFacturenForm : public TZylBaseForm, public TFacturenOverzichtVenster {
  ZYL_FORM(ToverzichtFacturenForm, TZylBaseForm, 1120)
 public:
  explicit ToverzichtFacturenForm(QWidget* owner = nullptr);
  ~ToverzichtFacturenForm() override;
  int Execute(int jaar, TFactuurHandler& handler) override;

  // The filter kind: 1 not sent, 2 sent, 3 all.
  int FilterSoort() const;
  // Reloads the chosen year, filters and fills.
  void LaadFacturen();
  void ActPrintExecute();
  void actGatenFactuurNummeringExecute();
  void Initialise() override;

  TSortGrid* grFacturen() const { return grid_; }
  QRadioButton* rbNotSend() const { return rbNotSend_; }
  QRadioButton* rbSend() const { return rbSend_; }
  QRadioButton* rbAll() const { return rbAll_; }
  QComboBox* cbYears() const { return cbYears_; }
  QPushButton* btnGaten() const { return btnGaten_; }
  QPushButton* btnPrint() const { return btnPrint_; }
  const TFactuurJaarOverzicht& Overzicht() const { return *overzicht_; }
  // The invoice of a grid row; nullptr for none.
  TFactuur* RijFactuur(int row) const;
  TOudeFactuur* RijOudeFactuur(int row) const;

 protected:
  bool FillsWorkArea() override { return false; }

 private:
  void FilterEnVul();
  void VulGrid();
  void ZetFilterSoort(int soort);

  TFactuurHandler* handler_ = nullptr;  // not owned
  std::unique_ptr<TFactuurJaarOverzicht> overzicht_;
  TSortGrid* grid_;
  TzoekForm* zoek_;
  QRadioButton* rbNotSend_;
  QRadioButton* rbSend_;
  QRadioButton* rbAll_;
  QComboBox* cbYears_;
  QPushButton* btnPrint_;
  QPushButton* btnGaten_;
  QPushButton* btnSluiten_;
  bool geactiveerd_ = false;
};
