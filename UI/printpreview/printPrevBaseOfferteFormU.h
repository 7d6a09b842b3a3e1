// The base of every quotation preview: the project's letter filled, and at
// each quote-lines marker the quote body painted from the project's
// calculation. It asks whether amounts show VAT, answers the quote-total
// macro, and paints the blocks the quote variants are built from: the
// totals of a main part, part or line, the surcharges on the whole project,
// "Totalen hele project" with site factors, discount and VAT, the system
// descriptions and a line's deviations from its system. Tables are tab-stop
// paragraphs (the previews' table painters).
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "All/zylMoney.h"
#include "UI/printpreview/printPreViewFormU.h"

class TBaseCalc;
class TCalc;
class TCalcElt;
class TSdUrenCalc;
class TsdPrijsPerEenhCalc;
class TPrjDeelWrapper;
class TProjectDeelRegel;
class TSysteem;
class TToeslag;

class TprintPrevBaseOfferteForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevBaseOfferteForm, TprintPrevBasePrjForm, -1)
 public:
  explicit TprintPrevBaseOfferteForm(QWidget* owner = nullptr);
  ~TprintPrevBaseOfferteForm() override;

  // Takes the project's calculation and the quote-total macro's code; a
  // full calculation is checked first. Answers the preview's result.
  int Execute(TPrjComp* project, TBrief* brief) override;
  // The VAT question.
  int CanShow() override;
  // The project's macros with the quote's two; the project's invoice
  // amount follows the VAT answer.
  void PrepareMacros() override;
  // The quote-total code gives QuoteEndAmountText (with a calculation).
  TMergeValue MacroToText(const QString& code) override;
  // The quote's total: with VAT "<amount> (inclusief 21% BTW)" or, at 0 %,
  // "<amount> (BTW verlegd)"; without "<amount> (excl. BTW)".
  std::string QuoteEndAmountText();

  // ---- The variants' hooks ----
  // Whether an element gets a totals block: not a main part when the
  // calculation has none, or has one without surcharges.
  virtual bool ShowPartTotals(TCalcElt* element);
  virtual void SetupTotalsTable();
  virtual void PaintQuoteLinesAtMarkers();
  // At one articles marker; nothing here.
  virtual void PaintArticlesAtMarker() {}
  virtual void ReplaceArticlesMarkers();
  virtual void SetupProjectSurchargesTable();
  virtual void PaintSysteem(TSysteem* systeem);
  virtual void PaintSysteembeschrijvingen();
  // The totals block of a main part, part or line.
  virtual void PaintPartTotals(TPrjDeelWrapper& wrapper, bool trailingEmptyRow);
  // The amount surcharges on the calculation itself; answers whether it has
  // surcharges on itself.
  virtual bool PaintProjectSurcharges(bool withTotal);
  virtual void SetProjectSurchargesTitle();
  // "Totalen hele project".
  virtual void PaintProjectTotals();
  // A six-column amount row: label, m, m2, labour, material, total.
  virtual void PaintQuoteRow(const std::string& label, TPrjDeelWrapper& wrapper, TCalcElt* element);
  // (empty) | "Totaal" | amount.
  virtual void AddTotaalRow(TMoney amount);
  // The quote body at one quote-lines marker; every variant paints its own.
  virtual void PaintQuoteLines() {}

  // ---- For the variants ----
  // Whether a surcharge on the element is passed on as hours (or, false,
  // charged as an amount).
  bool HasPartSurcharges(TPrjDeelWrapper& wrapper, bool passedOnAsHours);
  // A row per amount surcharge on the element that is not 0 per piece;
  // answers whether there was one.
  bool PaintAmountSurcharges(TPrjDeelWrapper& wrapper);
  // The line's deviations from its first system; answers whether the line
  // uses that system completely (false without a system).
  bool PaintSystemDeviations(TProjectDeelRegel* line);
  double QuantityFactor(TPrjDeelWrapper& wrapper, TCalcElt* element);
  void PaintLooseOperationsTitle();
  TBaseCalc* GetCalc() const { return calc_; }
  TCalc* GetFullCalc() const;
  TSdUrenCalc* GetSdUrenCalc() const;
  TsdPrijsPerEenhCalc* GetSdPrijsPerEenhCalc() const;
  // Empty unless show; else value × factor with two decimals.
  static std::string FormatAmountFactor(bool show, bool stripZeros, double factor, TMoney value);
  // A perimeter or area times the factor, with the decimals it is worked out
  // with (up to four); empty when not shown.
  static std::string FormatSizeFactor(bool show, double factor, TMoney value);
  // Right at 7000 and decimal at 8000 twips.
  static void SetDimensionTabs(QTextBlockFormat& format);
  // A new paragraph after the cursor's, in the marker's font, size and
  // colours, with the tab stops and styles; the cursor ends after its text.
  void WriteParagraph(const QString& text, bool bold = false, bool underline = false,
                      double fontSize = 0, const std::vector<int>& tabs = {},
                      const std::vector<TTabKind>& kinds = {});
  bool ShowVat() const { return BtwTonen(); }
  const std::string& QuoteTotalCode() const { return quoteTotalCode_; }

 protected:
  void PaintAtMarkers() override;
  void done(int result) override;

 private:
  void PaintHoursSurcharges(TPrjDeelWrapper& wrapper);
  void PaintSurchargeRow(TPrjDeelWrapper& wrapper, TToeslag* toeslag);
  void PaintDiscountRow();
  void AddVatRow();
  void ResetMacroSources();

  TBaseCalc* calc_ = nullptr;
  std::string quoteTotalCode_;
};
