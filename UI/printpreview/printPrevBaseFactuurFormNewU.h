// The invoice documents: the new layout's base, which fills an invoice
// letter for one invoice (its macros read the invoice, its extra work and the
// overview of the project's invoices are painted at their markers, the
// document is saved as the invoice's file), and its four percentage-invoice
// kinds; the time-and-material invoices, which itemise the bookings billed on
// the invoice by kind and end with the summary; and the question which kinds
// to itemise.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <memory>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/printpreview/core/factuurDocumentU.h"
#include "UI/printpreview/printPreViewFormU.h"

class TFactuur;
class TOrder;
class TRegiewerkFactuur;
class TVerbruikForFactuur;

// Each macro once, at its first place.
void VerwijderDubbeleMacros(TMacroList& macros);

class TPrintPrevBaseFactuurFormNew : public TprintPrevBasePrjForm {
  ZYL_FORM(TPrintPrevBaseFactuurFormNew, TprintPrevBasePrjForm, -1)
 public:
  explicit TPrintPrevBaseFactuurFormNew(QWidget* owner = nullptr);
  ~TPrintPrevBaseFactuurFormNew() override;

  // Fills the letter for the invoice (of a handler) and its project and
  // shows it; the letter's default file name and its needs-saving flag are
  // as before afterwards. The modal result.
  virtual int ExecuteFactuur(TBrief* brief, TFactuur* factuur);
  // Run from the letters: the object is the invoice.
  int ExecuteBrief(TBrief& brief, TIDObject* object) override;
  TFactuur* GetFactuur() const { return factuur_; }

  void PrepareMacros() override;
  TPrjComp* GetMacroProject() override;
  TKlant* GetMacroKlant() override;
  // Invoices never ask whether to show VAT.
  int CanShow() override;
  bool ShowsExtraWork() override;
  void PaintExtraWorkTitle() override;
  void FormatTableHeader() override;

  // The project's folder, made when missing; the file "Factuur_" + code.
  std::string DocumentFolder() override;
  std::string DocumentFileName() override;
  bool SaveAs(const std::string& folder, const std::string& name) override;
  bool SaveTo(const std::string& fileName) override;
  void PrepareEmail(const std::string& file) override;

 protected:
  void PaintAtMarkers() override;
  void PaintExtraWorkAtMarker();
  void PaintInvoicesAtMarker();
  // The painter's size becomes the marker's.
  void ApplyMarkerFontSize();

 private:
  void BewaarBestandsnaam(const std::string& file);

  TFactuur* factuur_ = nullptr;  // not owned
};

// The first of several part invoices (2037).
class TprintPrevHoofdFactuurForm : public TPrintPrevBaseFactuurFormNew {
  ZYL_FORM(TprintPrevHoofdFactuurForm, TPrintPrevBaseFactuurFormNew, 2037)
 public:
  explicit TprintPrevHoofdFactuurForm(QWidget* owner = nullptr);
};

// A further part invoice (2038): its extra work without VAT lines.
class TprintPrevDeelFactuurForm : public TPrintPrevBaseFactuurFormNew {
  ZYL_FORM(TprintPrevDeelFactuurForm, TPrintPrevBaseFactuurFormNew, 2038)
 public:
  explicit TprintPrevDeelFactuurForm(QWidget* owner = nullptr);
  bool ShowExtraWorkVat() override { return false; }
};

// The single invoice (2039): its extra work without VAT lines.
class TprintPrevOngedeeldeFactuurForm : public TPrintPrevBaseFactuurFormNew {
  ZYL_FORM(TprintPrevOngedeeldeFactuurForm, TPrintPrevBaseFactuurFormNew, 2039)
 public:
  explicit TprintPrevOngedeeldeFactuurForm(QWidget* owner = nullptr);
  bool ShowExtraWorkVat() override { return false; }
};

// The extra-work invoice (2040).
class TPrintPrevMeerwerkFactuurForm : public TPrintPrevBaseFactuurFormNew {
  ZYL_FORM(TPrintPrevMeerwerkFactuurForm, TPrintPrevBaseFactuurFormNew, 2040)
 public:
  explicit TPrintPrevMeerwerkFactuurForm(QWidget* owner = nullptr);
};

// ---- Time and material ----

class TprintPrevBaseFactRegieForm : public TPrintPrevBaseFactuurFormNew {
  ZYL_FORM(TprintPrevBaseFactRegieForm, TPrintPrevBaseFactuurFormNew, -1)
 public:
  explicit TprintPrevBaseFactRegieForm(QWidget* owner = nullptr);
  ~TprintPrevBaseFactRegieForm() override;

  // Requires a time-and-material invoice; copies the bookings billed on it.
  int ExecuteFactuur(TBrief* brief, TFactuur* factuur) override;
  // Whether the kind (a booking class) is itemised.
  virtual bool IsDetailedKind(TClass kind) = 0;
  // The copies of the invoice's bookings (empty before ExecuteFactuur).
  TVerbruikForFactuur* Boekingen() const { return boekingen_.get(); }

 protected:
  void PaintAtMarkers() override;
  void PaintRegieAtMarker();

 private:
  TOrder* order_ = nullptr;  // not owned
  std::unique_ptr<TVerbruikForFactuur> boekingen_;
};

// The kinds to itemise are asked first (2003).
class TPrintPrevFactRegieWerkForm : public TprintPrevBaseFactRegieForm {
  ZYL_FORM(TPrintPrevFactRegieWerkForm, TprintPrevBaseFactRegieForm, 2003)
 public:
  explicit TPrintPrevFactRegieWerkForm(QWidget* owner = nullptr);
  // Shown only when the kinds were chosen with OK.
  int CanShow() override;
  bool IsDetailedKind(TClass kind) override;
  const std::vector<TClass>& ChosenKinds() const { return gekozen_; }

 private:
  std::vector<TClass> gekozen_;
};

// Every kind itemised, nothing asked (2027).
class TprintPrevFactRegieWerkUitgebreidForm : public TprintPrevBaseFactRegieForm {
  ZYL_FORM(TprintPrevFactRegieWerkUitgebreidForm, TprintPrevBaseFactRegieForm, 2027)
 public:
  explicit TprintPrevFactRegieWerkUitgebreidForm(QWidget* owner = nullptr);
  bool IsDetailedKind(TClass) override { return true; }
};

// "Kies soorten verbruik": a box per kind of booking (staff hours, articles,
// general costs), remembered between uses.
class TkiesSoortenVerbruikForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TkiesSoortenVerbruikForm, TZylbaseDialogCancelOkForm, 1135)
 public:
  explicit TkiesSoortenVerbruikForm(QWidget* owner = nullptr);
  // The message shows above the boxes when it is not empty.
  int Execute(const std::string& message);
  // The booking classes whose boxes are ticked, in the boxes' order.
  std::vector<TClass> GetChosenKinds() const;
  QCheckBox* Box(int i) const { return boxes_.at(static_cast<size_t>(i)); }
  QLabel* Melding() const { return lblMelding_; }

 private:
  QLabel* lblMelding_;
  std::vector<QCheckBox*> boxes_;
};
