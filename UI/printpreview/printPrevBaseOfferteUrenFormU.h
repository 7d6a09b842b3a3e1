// The hours quotes: the calculated working time of a full calculation per
// main part, part and line instead of money, every time corrected by a
// percentage (50 to 150) that each hours quote remembers by its class id.
// They never ask about VAT and do not check the statement first.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <string>
#include <vector>

#include "UI/printpreview/printPrevBaseOfferteFormU.h"

class THoofdProjectdeel;
class TBaseProjectDeel;
class TZylButtonBase;

class TprintPrevBaseOfferteUrenForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevBaseOfferteUrenForm, TprintPrevBaseOfferteForm, -1)
 public:
  explicit TprintPrevBaseOfferteUrenForm(QWidget* owner = nullptr);

  // The remembered percentage, the quote, the percentage remembered again.
  int Execute(TPrjComp* project, TBrief* brief) override;
  int CanShow() override { return mrOk; }
  bool CheckCalculationLines(const std::string&, TBaseCalc*, bool) override { return true; }
  void LoadSettings() override;
  void SaveSettings() override;

  // The body: every main part with an empty paragraph after it, then the
  // grand total.
  void PaintQuoteLines() override;
  virtual void BeforeBody() {}
  virtual void PaintProjectdeelTotal(TBaseProjectDeel* deel) { (void)deel; }
  virtual void PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) { (void)deel; }
  virtual void PaintColumnHeader() {}
  virtual void PaintProjectdeel(TBaseProjectDeel* deel) { (void)deel; }
  // Its name (14 points, bold), its parts, its total.
  virtual void PaintHoofdProjectdeel(THoofdProjectdeel* deel);
  // Tab + "Totale gecalculeerde uren " + the calculation's time, bold.
  virtual void PaintGrandTotal();
  virtual void SetGrandTotalTabs(std::vector<int>& positions, std::vector<TTabKind>& kinds) {
    (void)positions;
    (void)kinds;
  }

  float Percentage() const { return percentage_; }
  void SetPercentage(float percentage);
  // The minutes corrected by the percentage.
  double CorrectedTime(double minutes) const;
  // Corrected and rounded to whole minutes, as h:mm.
  std::string RoundedTime(double minutes) const;
  // "Bewerk percentage": asks the percentage; on Ok the document is filled
  // again.
  void EditPercentage();
  QLabel* PercLabel() const { return lblPerc_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  float percentage_ = 100;
  QLabel* lblPerc_ = nullptr;
};
