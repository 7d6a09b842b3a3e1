// Edits the year and number of one unsent invoice: the number checked as it
// is typed and at OK (free in the project, not issued, under continuous
// numbering not used in another year, the code length), the year overview
// within reach.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"

class TXAlignEdit;
class TNummerSpin;
class TFactuur;

class TeditFactuurNummerForm : public TZylbaseDialogCancelOkForm, public TFactuurNummerVenster {
  ZYL_FORM(TeditFactuurNummerForm, TZylbaseDialogCancelOkForm, 1123)
 public:
  explicit TeditFactuurNummerForm(QWidget* owner = nullptr);
  // On OK or Yes the invoice takes the year, number and prefix shown;
  // gewijzigd tells whether its code changed.
  int Execute(TFactuur& factuur, bool& gewijzigd) override;

  void actOkExecute() override;
  void SpinOmhoog();
  void SpinOmlaag();
  // The year overview with the year and number shown; the invoice keeps its
  // own code afterwards (only OK, after the checks, changes it).
  void actOverzichtAlleFacturenExecute();

  QLabel* lblPrefix() const { return lblPrefix_; }
  QComboBox* cbYear() const { return cbYear_; }
  TXAlignEdit* edFctCodeInt() const { return edFctCodeInt_; }
  QPushButton* btnOverzicht() const { return btnOverzicht_; }

 protected:
  bool FillsWorkArea() override { return false; }

 private:
  // The year chosen, -1 for none.
  int GekozenJaar() const;
  void ZetNummer(int nummer, int lengte);
  void NummerGetypt(const QString& tekst);

  TFactuur* factuur_ = nullptr;
  QLabel* lblPrefix_;
  QComboBox* cbYear_;
  TXAlignEdit* edFctCodeInt_;
  TNummerSpin* spin_;
  QPushButton* btnOverzicht_;
  QString geldig_;
  int nummer_ = 0;
};
