// The general-costs page of the consumption window: costs that are neither
// hours nor articles, one per row, with a purchase total and, for time-and-
// material work, a sales total that the automatic profit can fill in.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/verbruik/baseVerbruikFormU.h"

class TVerbruikAlgemeen;

class TVerbruikAlgemeenForm : public TbaseVerbruikForm {
  ZYL_FORM(TVerbruikAlgemeenForm, TbaseVerbruikForm, -1)
 public:
  explicit TVerbruikAlgemeenForm(QWidget* owner = nullptr);

  const TVerbruikLayout* PageLayout(bool regie) const override;
  void ShowRow(int row) override;
  TBaseVerbruik* CreateVerbruik() override;
  int GetDateColumn() override { return 1; }
  TFloatList getDefaultColWidths() override;
  void Fill() override;
  // A time-and-material project or handler.
  bool ShowsWinstPercentage() override;

  TVerbruikAlgemeen* RowBooking(int row) const;

 private:
  bool ValidateCell(int col, int row, const std::string& oldText, std::string& text);
};
