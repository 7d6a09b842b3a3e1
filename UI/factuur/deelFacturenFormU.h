// The partial-invoices editor of a quoted project: the project price billed
// in invoices by whole percentages or by amounts, the extra work in the last
// invoice or on its own invoice, amounts and descriptions automatic or typed.
// The options drive the invoice handler, which does the money; this form
// checks what is typed and reports what does not add up.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>

#include "UI/factuur/baseFacturenFormU.h"

class TdeelFacturenForm : public TbaseFacturenForm {
  ZYL_FORM(TdeelFacturenForm, TbaseFacturenForm, 1119)
 public:
  explicit TdeelFacturenForm(QWidget* owner = nullptr);

  std::vector<int> GetZichtbareKolommen() const override;
  void SetupColumns() override;
  void ShowProjectInfo() override;
  std::vector<std::string> CollectErrors() override;
  void PrintSelected() override;
  void NieuweFactuur() override;
  bool IsBewerkbaar(TFactuur& factuur, int kolom) override;
  // Why the invoice's percentage or amount cell takes no typing, and what
  // to do about it; empty when it does (or for another column).
  std::string WaaromVast(TFactuur& factuur, int kolom);
  bool ValideerCel(TFactuur& factuur, int kolom, std::string& tekst) override;
  void VerstuurdGewijzigd(TFactuur& factuur) override;

  // The options, as a click on their boxes (or labels) sets them.
  void MeerwerkVerwerkenGeklikt();
  void ProcentenGeklikt();
  void AutoOmsGeklikt();
  void VerdeelBedragGeklikt();
  void NieuweMeerwerkFactuur();

  QWidget* pnlControl;
  QCheckBox *cbMeerwerkVerwerken, *cbProcenten, *cbAutoOms, *cbVerdeelFactuurBedrag;
  QLabel *lblOfferteBedrag, *lblMeerwerk, *lblMeerwerkAangenomen, *lblSubTotaal;
  // "Uren", "Materiaal", "Algemeen", "Totaal" at sales price.
  QGroupBox *pnlVerbruik, *pnlMeerwerk;
  QLabel* verbruikBedragen[4];
  QLabel* meerwerkBedragen[4];
  QAction* actNewMeerwerkFactuur;

 protected:
  void Initialise() override;
  void LoadSettings() override;
  void SaveSettings() override;

 private:
  // Sets the box without running its click.
  static void ZetStil(QCheckBox* box, bool checked);
  void UpdateMeerwerkKnop();
  void ZetGridTag();
  void VulNaKeuze();
};
