// The quote documents that paint their own body on the quote base: by
// systems with amount columns (2000), the totals quote with time, article
// and consumption per operation (2001), plain paragraphs (2002), the offer
// letter that states the quote total at its marker (2019) and the
// acceptance letter, a plain merge letter with fewer macros (2032).
// Thread-safety: GUI thread only.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "UI/printpreview/printPrevBaseOfferteFormU.h"

class THoofdProjectdeel;
class TBaseProjectDeel;
class TProjectDeelRegel;
class TconcrBewerking;

// Appends a run to the paragraph at the preview's cursor in the marker's
// font, size and colours.
void OfferteSchrijfStuk(TprintPrevBaseOfferteForm& form, const QString& text, bool bold = false,
                        bool underline = false);
// The operation's catalogue name.
std::string OfferteBewerkingNaam(TconcrBewerking* bewerking);

class TprintPrevOfferteSystemenForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevOfferteSystemenForm, TprintPrevBaseOfferteForm, 2000)
 public:
  explicit TprintPrevOfferteSystemenForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;

 private:
  void PaintHoofdProjectdeel(THoofdProjectdeel* hoofd);
  void PaintProjectdeel(THoofdProjectdeel* hoofd, TBaseProjectDeel* deel);
  void PaintRegel(THoofdProjectdeel* hoofd, TBaseProjectDeel* deel, TProjectDeelRegel* regel);
  void PaintBewerkingen(TProjectDeelRegel* regel);
  void PaintAantalRijen(THoofdProjectdeel* hoofd, TBaseProjectDeel* deel, TProjectDeelRegel* regel);
  // Always sales prices.
  int prijsSoort_ = 1;
};

class TprintPrevOfferteTotaalForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevOfferteTotaalForm, TprintPrevBaseOfferteForm, 2001)
 public:
  explicit TprintPrevOfferteTotaalForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;

 private:
  void PaintHoofdProjectdeel(THoofdProjectdeel* hoofd);
  void PaintProjectdeel(TBaseProjectDeel* deel);
  void PaintRegelKop(TProjectDeelRegel* regel);
  void PaintBewerkingen(TProjectDeelRegel* regel);
  // An operation's texts: name, time, labour, article, consumption,
  // material, total.
  static std::vector<std::string> BewerkingCellen(TconcrBewerking* bewerking);
};

class TprintPrevOfferteSimpleForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevOfferteSimpleForm, TprintPrevBaseOfferteForm, 2002)
 public:
  explicit TprintPrevOfferteSimpleForm(QWidget* owner = nullptr);
  void PaintQuoteLines() override;

 private:
  void PaintHoofdProjectdeel(THoofdProjectdeel* hoofd);
  void PaintProjectdeel(TBaseProjectDeel* deel);
  void PaintRegel(TProjectDeelRegel* regel);
  // Name | perimeter | area | labour | material | total.
  std::vector<std::string> BewerkingCellen(TconcrBewerking* bewerking, const std::string& omtrek,
                                           const std::string& oppervlak);
  // Always sales prices.
  int prijsSoort_ = 1;
};

class TprintPrevOfferteAanbiedingForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevOfferteAanbiedingForm, TprintPrevBaseOfferteForm, 2019)
 public:
  explicit TprintPrevOfferteAanbiedingForm(QWidget* owner = nullptr);
  // The quote total where the marker stood, nothing else.
  void PaintQuoteLines() override;
};

class TprintPrevOfferteAkkoordForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevOfferteAkkoordForm, TprintPrevBaseOfferteForm, 2032)
 public:
  explicit TprintPrevOfferteAkkoordForm(QWidget* owner = nullptr);
  // The quote's macros without the work order's, time-and-material and
  // consumption tables; the quote-lines marker simply disappears.
  void PrepareMacros() override;
};
