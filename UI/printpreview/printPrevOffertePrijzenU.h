// The quotes that show prices rather than the cost build-up: a price per
// project part (2026), per unit of measure (2029) and one price per building
// part in a table (2030) for a full calculation, and the quotes of the quick
// calculations by hours (2022) and by price per unit (2023).
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "UI/printpreview/printPrevBaseOfferteFormU.h"

class THoofdProjectdeel;
class TBaseProjectDeel;
class TProjectDeelRegel;
class TconcrBewerking;
class TSysteem;

class TprintPrevPrijsPerPrjdeelForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevPrijsPerPrjdeelForm, TprintPrevBaseOfferteForm, 2026)
 public:
  explicit TprintPrevPrijsPerPrjdeelForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;

 private:
  void PaintHoofdProjectdeel(THoofdProjectdeel* hoofd);
  void PaintProjectdeel(TBaseProjectDeel* deel);
  void PaintRegel(TProjectDeelRegel* regel);
  void PaintBewerkingen(TProjectDeelRegel* regel);
};

class TprintPrevPrijsPerEenheidForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevPrijsPerEenheidForm, TprintPrevBaseOfferteForm, 2029)
 public:
  explicit TprintPrevPrijsPerEenheidForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;

 private:
  void PaintHoofdProjectdeel(THoofdProjectdeel* hoofd);
  void PaintProjectdeel(TBaseProjectDeel* deel);
  void PaintRegel(TProjectDeelRegel* regel);
  void PaintSamenvatting(TProjectDeelRegel* regel, TSysteem* systeem);
  void PaintBewerkingenKop();
  void PaintBewerking(TconcrBewerking* bewerking);
  void PaintRegelTotaal(TProjectDeelRegel* regel);
  // Whether the project part's summary header was written.
  bool kopGeschreven_ = false;
};

class TprintPrevPrijsForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevPrijsForm, TprintPrevBaseOfferteForm, 2030)
 public:
  explicit TprintPrevPrijsForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;
  // The base's, with the amount column 10 % wide.
  void SetupTotalsTable() override;
  void SetupProjectSurchargesTable() override;

 private:
  void SetupPrijsTabel();
  void PaintHoofdProjectdeel(THoofdProjectdeel* hoofd);
  void PaintProjectdeel(TBaseProjectDeel* deel);
  void PaintRegel(TProjectDeelRegel* regel);
};

class TprintPrevSdUrenOfferteForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevSdUrenOfferteForm, TprintPrevBaseOfferteForm, 2022)
 public:
  explicit TprintPrevSdUrenOfferteForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;
};

class TprintPrevSdPrijsPerEenhOfferteForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevSdPrijsPerEenhOfferteForm, TprintPrevBaseOfferteForm, 2023)
 public:
  explicit TprintPrevSdPrijsPerEenhOfferteForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;
};
