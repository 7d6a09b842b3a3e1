// The article page of the consumption window: one article booking per row,
// with the quantity in the article's display unit (its packaging when it has
// one) and prices per display unit. New bookings come from the article
// chooser; the ellipsis of the article cell chooses another article.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/verbruik/baseVerbruikFormU.h"

class TVerbruikArtikel;

class TVerbruikArtikelForm : public TbaseVerbruikForm {
  ZYL_FORM(TVerbruikArtikelForm, TbaseVerbruikForm, -1)
 public:
  explicit TVerbruikArtikelForm(QWidget* owner = nullptr);

  const TVerbruikLayout* PageLayout(bool regie) const override;
  void ShowRow(int row) override;
  TBaseVerbruik* CreateVerbruik() override;
  int GetDateColumn() override;
  TFloatList getDefaultColWidths() override;
  int NewRowColumn() override { return 1; }
  void Fill() override;
  // Books every article chosen in the chooser (several allowed); the last
  // booking made, nullptr when nothing was chosen.
  TBaseVerbruik* NewVerbruik() override;
  // The ellipsis of the article cell: one article from the chooser.
  void ChangeArtikel(int row);

  TVerbruikArtikel* RowBooking(int row) const;
  // The text of the packaging hint at a cell; empty where none is shown.
  std::string HintAt(int col, int row) const;

 private:
  bool ValidateCell(int col, int row, const std::string& oldText, std::string& text);
};
