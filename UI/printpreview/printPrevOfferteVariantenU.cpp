#include "UI/printpreview/printPrevOfferteVariantenU.h"

#include <QTextCursor>
#include <algorithm>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "UI/printpreview/core/alineaModelU.h"
#include "UI/printpreview/core/verbruikOverzichtU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"
#include "classes/verpakkingObjWrapper.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroHandlerU.h"
#include "documents/rtfDocument.h"

namespace {

constexpr TTabKind kVarLinks = TTabKind::Left;
constexpr TTabKind kVarRechts = TTabKind::Right;
constexpr TTabKind kVarDecimaal = TTabKind::Decimal;

TMoney VarPct(int percent) {
  return static_cast<TMoney>(percent) * MoneyScale;
}

QString VarQ(const std::string& text) {
  return QString::fromStdString(text);
}

std::string ProjectOmschrijving(TBaseCalc* calc) {
  TProject* project = calc != nullptr ? calc->GetProject() : nullptr;
  return project != nullptr ? project->GetOmschrijving() : std::string();
}

// The line's perimeter and area as printed; empty when absent or zero.
struct TRegelMaten {
  std::string aantal;
  std::string omtrek;
  std::string oppervlak;
  bool heeftOmtrek = false;
  bool heeftOppervlak = false;
};

TRegelMaten RegelMaten(TProjectDeelRegel* regel) {
  TRegelMaten m;
  float aantal = 0;
  int64_t omtrek = 0, oppervlak = 0;
  regel->GetAfmetingen(aantal, omtrek, oppervlak, m.heeftOppervlak, m.heeftOmtrek);
  regel->AfmetingenAsStrings(m.aantal, m.omtrek, m.oppervlak);
  EmptyIfZeroText(m.omtrek);
  EmptyIfZeroText(m.oppervlak);
  return m;
}

// A loose operation's own quantity, perimeter and area.
struct TEigenMaten {
  std::string aantal;
  std::string omtrek;
  std::string oppervlak;
};

TEigenMaten EigenMaten(TconcrBewerking* bewerking) {
  TEigenMaten m;
  if (auto* eigen = dynamic_cast<TConcrBewEigenAfmeting*>(bewerking))
    eigen->AfmetingTeksten(true, m.aantal, m.oppervlak, m.omtrek);
  return m;
}

std::string VarLoon(TconcrBewerking* b, int soort) {
  return MoneyToStr(b->GetArbeidsKosten(soort, GeenToeslagen));
}

std::string VarMateriaal(TconcrBewerking* b, int soort) {
  return MoneyToStr(b->GetMatKosten(soort));
}

}  // namespace

void OfferteSchrijfStuk(TprintPrevBaseOfferteForm& form, const QString& text, bool bold,
                        bool underline) {
  QTextCursor at = form.Editor()->textCursor();
  QTextCharFormat f;
  if (form.MarkerAttr().fontSize > 0) SetParColor(form.MarkerAttr(), f);
  SetParFontStyles(bold, underline, false, f);
  at.insertText(text, f);
  form.Editor()->setTextCursor(at);
}

std::string OfferteBewerkingNaam(TconcrBewerking* bewerking) {
  return bewerking->GetBewerking() != nullptr ? bewerking->GetBewerking()->GetName()
                                              : bewerking->GetName();
}

// ---- By systems ----

TprintPrevOfferteSystemenForm::TprintPrevOfferteSystemenForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevOfferteSystemenForm::PaintQuoteLines() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  TRtfTablePainter* p = NewTablePainter();
  p->SetColCount(1);
  p->SetHasHeader(false);
  p->SetAutoFit(true);
  p->SetTotalWidth(7600);
  p->AutoFitCols();
  const int rij = p->AddRow({"Project: " + ProjectOmschrijving(calc)});
  p->GetCell(0, rij)->SetFontSize(12);
  p->GetCell(0, rij)->IncludeFontStyle(fsBold);
  p->GetCell(0, rij)->SetAlignment(taLeftJustify);
  p->AddEmptyRow();
  p->AddEmptyRow();
  PaintTable(true);
  RemoveLastTablePainter();
  if (!calc->HasHoofdProjectdeelMetAantal()) {
    PaintSysteembeschrijvingen();
    return;
  }
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    if (calc->GetHoofdProjectdeel(i)->GetAantal() != 0)
      PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  if (calc->HasToeslagOpCalc()) {
    TRtfTablePainter* t = NewTablePainter();
    // The header spans the totals table's three columns.
    t->SetHeaders({"Toeslagen voor het hele project", "", ""});
    SetupTotalsTable();
    t->SetHasHeader(true);
    t->GetHeaderCell(0)->IncludeFontStyle(fsBold);
    TCalcWrapper wrapper(calc);
    PaintAmountSurcharges(wrapper);
    PaintTable(true);
    RemoveLastTablePainter();
  }
  PaintProjectTotals();
  PaintSysteembeschrijvingen();
}

void TprintPrevOfferteSystemenForm::PaintHoofdProjectdeel(THoofdProjectdeel* hoofd) {
  if (!TrimText(hoofd->GetName()).empty()) {
    TRtfTablePainter* p = NewTablePainter();
    ApplyMarkerFont(*p);
    p->FitToPage();
    p->SetHeaders({hoofd->GetName()});
    p->SetHasHeader(true);
    p->FormatHeader();
    p->GetHeaderCell(0)->SetFontSize(12);
    p->GetHeaderCell(0)->IncludeFontStyle(fsBold);
    p->AddEmptyRow();
    PaintTable(true);
    RemoveLastTablePainter();
  }
  THoofdProjectdeelWrapper wrapper(hoofd);
  if (!hoofd->HasProjectdeelMetAantal() && !HasPartSurcharges(wrapper, false) &&
      !HasPartSurcharges(wrapper, true))
    return;
  for (int i = 0; i < hoofd->ProjectdeelCount(); ++i)
    if (hoofd->GetProjectdeel(i)->GetAantal() != 0)
      PaintProjectdeel(hoofd, hoofd->GetProjectdeel(i));
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
  WriteParagraph(QString());
}

void TprintPrevOfferteSystemenForm::PaintProjectdeel(THoofdProjectdeel* hoofd,
                                                     TBaseProjectDeel* deel) {
  WriteParagraph(QString());
  TRtfTablePainter* p = NewTablePainter();
  ApplyMarkerFont(*p);
  p->FitToPage();
  p->SetHeaders({deel->GetName()});
  p->SetHasHeader(true);
  p->GetHeaderCell(0)->IncludeFontStyle(fsBold);
  p->AddEmptyRow();
  PaintTable(true);
  RemoveLastTablePainter();
  if (auto* volledig = dynamic_cast<Tprojectdeel*>(deel))
    for (int i = 0; i < volledig->RegelCount(); ++i)
      PaintRegel(hoofd, deel, volledig->GetRegel(i));
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
}

void TprintPrevOfferteSystemenForm::PaintRegel(THoofdProjectdeel* hoofd, TBaseProjectDeel* deel,
                                               TProjectDeelRegel* regel) {
  if (regel->HasNoBewerkingen() && regel->HasNoConcrBouwdelen()) return;
  TRtfTablePainter* p = NewTablePainter();
  ApplyMarkerFont(*p);
  p->FitToPage();
  p->SetColCount(1);
  p->SetHasHeader(false);
  const int rij = p->AddRow({"Bouwdeel: " + regel->GetName()});
  p->GetCell(0, rij)->IncludeFontStyle(fsBold);
  p->GetCell(0, rij)->SetAlignment(taLeftJustify);
  p->AddEmptyRow();
  PaintTable(true);
  RemoveLastTablePainter();
  PaintBewerkingen(regel);
  PaintAantalRijen(hoofd, deel, regel);
}

void TprintPrevOfferteSystemenForm::PaintBewerkingen(TProjectDeelRegel* regel) {
  const TRegelMaten maten = RegelMaten(regel);
  TRtfTablePainter* p = NewTablePainter();
  ApplyMarkerFont(*p);
  p->FitToPage();
  p->SetHeaders({"Bewerkingen", "m", "m2", "loon", "materiaal", "totaal"});
  p->SetHasHeader(true);
  p->FormatHeader();
  p->SetRowUnderlineTabs(0, true);
  p->SetColPercentages({VarPct(40), VarPct(12), VarPct(12), VarPct(12), VarPct(12), VarPct(12)});
  p->GetCol(0)->SetAlignment(taLeftJustify);
  p->SetMoneyCols({1, 2, 3, 4, 5});
  std::vector<TconcrBewerking*> getoond;
  TSysteemList systemen;
  regel->CollectSystemen(systemen);
  bool rijen = false;
  for (TSysteem* systeem : systemen) {
    TBewerkingList extra, ontbrekend;
    regel->SysteemVerschil(systeem, &extra, &ontbrekend);
    if (regel->HasLosseBewerkingen() || !ontbrekend.IsEmpty()) continue;
    TMoney loon = 0, materiaal = 0;
    for (int i = 0; i < regel->BewerkingCount(); ++i) {
      TconcrBewerking* b = regel->GetBewerking(i);
      if (b->GetSysteem() != systeem) continue;
      loon += b->GetArbeidsKosten(prijsSoort_, GeenToeslagen);
      materiaal += b->GetMatKosten(prijsSoort_);
      getoond.push_back(b);
    }
    p->AddRow({"Systeem " + systeem->GetCode() + (extra.IsEmpty() ? "" : "+"), maten.omtrek,
               maten.oppervlak, MoneyToStr(loon), MoneyToStr(materiaal),
               MoneyToStr(loon + materiaal)});
    rijen = true;
  }
  for (int i = 0; i < regel->BewerkingCount(); ++i) {
    TconcrBewerking* b = regel->GetBewerking(i);
    if (std::find(getoond.begin(), getoond.end(), b) != getoond.end()) continue;
    const QTextCursor at = Editor()->textCursor();
    p->AddRow({FitTextBeforeAmount(at, VarQ(OfferteBewerkingNaam(b)), 3700, VarQ(maten.aantal))
                   .toStdString(),
               maten.omtrek, maten.oppervlak, VarLoon(b, prijsSoort_), VarMateriaal(b, prijsSoort_),
               ArbeidsPlusMateriaalAsString(*b, prijsSoort_, GeenToeslagen)});
    rijen = true;
  }
  if (rijen) {
    p->AddEmptyRow();
    PaintTable(true);
  }
  RemoveLastTablePainter();
  if (!regel->HasLosseBewerkingen()) return;
  TRtfTablePainter* los = NewTablePainter();
  ApplyMarkerFont(*los);
  los->FitToPage();
  los->SetHeaders({"Bewerkingen", "aantal", "m", "m2", "loon", "materiaal", "totaal"});
  los->SetHasHeader(true);
  los->FormatHeader();
  los->SetColPercentages(
      {VarPct(30), VarPct(10), VarPct(12), VarPct(12), VarPct(12), VarPct(12), VarPct(12)});
  los->GetCol(0)->SetAlignment(taLeftJustify);
  los->SetMoneyCols({1, 2, 3, 4, 5, 6});
  for (int i = 0; i < regel->LosseBewerkingCount(); ++i) {
    TconcrBewerking* b = regel->GetLosseBewerking(i);
    const TEigenMaten eigen = EigenMaten(b);
    los->AddRow({OfferteBewerkingNaam(b), eigen.aantal, eigen.omtrek, eigen.oppervlak,
                 VarLoon(b, prijsSoort_), VarMateriaal(b, prijsSoort_),
                 ArbeidsPlusMateriaalAsString(*b, prijsSoort_, GeenToeslagen)});
  }
  los->AddEmptyRow();
  PaintTable(true);
  RemoveLastTablePainter();
}

void TprintPrevOfferteSystemenForm::PaintAantalRijen(THoofdProjectdeel* hoofd,
                                                     TBaseProjectDeel* deel,
                                                     TProjectDeelRegel* regel) {
  TRtfTablePainter* p = NewTablePainter();
  ApplyMarkerFont(*p);
  p->FitToPage();
  p->SetColCount(6);
  p->SetHasHeader(false);
  p->SetColPercentages({VarPct(40), VarPct(12), VarPct(12), VarPct(12), VarPct(12), VarPct(12)});
  p->AddEmptyRow();
  TSysteemList systemen;
  regel->CollectSystemen(systemen);
  // The line's own values times the factor of the part or main part.
  auto rij = [&](const std::string& label, double factor) {
    float aantal = 0;
    int64_t omtrek = 0, oppervlak = 0;
    bool heeftOppervlak = false, heeftOmtrek = false;
    regel->GetAfmetingen(aantal, omtrek, oppervlak, heeftOppervlak, heeftOmtrek);
    const TMoney loon = regel->GetArbeidsKosten(prijsSoort_, DoorberekendeToeslagen);
    const TMoney materiaal = regel->GetMatKosten(prijsSoort_);
    const int r = p->AddRow({label, FormatAmountFactor(heeftOmtrek, false, factor, omtrek),
                             FormatAmountFactor(heeftOppervlak, false, factor, oppervlak),
                             FormatAmountFactor(true, false, factor, loon),
                             FormatAmountFactor(true, false, factor, materiaal),
                             FormatAmountFactor(true, false, factor, loon + materiaal)});
    p->SetRowMoney(r, 5);
    p->GetCell(0, r)->SetAlignment(taLeftJustify);
  };
  if (regel->HasLosseBewerkingen() || systemen.Count() != 1) rij(regel->GetName() + " (1 x)", 1);
  if (deel->GetAantal() != 1 && hoofd->GetAantal() != 1) {
    if (deel->GetAantal() > 1)
      rij(Format("%s (%s x)", deel->GetName(),
                 MoneyToStrDec(true, 2, static_cast<TMoney>(deel->GetAantal()) * MoneyScale)),
          deel->GetAantal());
    if (hoofd->GetAantal() > 1)
      rij(Format("%s (%d x)", hoofd->GetName(), regel->GetTotaalAantal()),
          regel->GetTotaalAantal());
  }
  if (p->RowCount() > 1) PaintTable(true);
  RemoveLastTablePainter();
}

// ---- Totals ----

TprintPrevOfferteTotaalForm::TprintPrevOfferteTotaalForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevOfferteTotaalForm::PaintQuoteLines() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  PaintProjectSurcharges(true);
  PaintProjectTotals();
}

void TprintPrevOfferteTotaalForm::PaintHoofdProjectdeel(THoofdProjectdeel* hoofd) {
  if (hoofd->GetTotaalAantal() <= 0) return;
  WriteParagraph(VarQ(hoofd->GetName()), true, false, 12);
  WriteParagraph(QString());
  for (int i = 0; i < hoofd->ProjectdeelCount(); ++i)
    PaintProjectdeel(hoofd->GetProjectdeel(i));
  THoofdProjectdeelWrapper wrapper(hoofd);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevOfferteTotaalForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  WriteParagraph(QString());
  WriteParagraph(VarQ(deel->GetName()), true, false, 12);
  WriteParagraph(QString());
  if (auto* volledig = dynamic_cast<Tprojectdeel*>(deel))
    for (int i = 0; i < volledig->RegelCount(); ++i) {
      TProjectDeelRegel* regel = volledig->GetRegel(i);
      if (regel->IsOnvolledig()) continue;
      PaintRegelKop(regel);
      PaintBewerkingen(regel);
    }
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevOfferteTotaalForm::PaintRegelKop(TProjectDeelRegel* regel) {
  const TRegelMaten maten = RegelMaten(regel);
  std::string tekst = regel->GetName();
  if (maten.heeftOmtrek) tekst += "\t" + maten.omtrek + " m";
  if (maten.heeftOppervlak) tekst += "\t" + maten.oppervlak + " m2";
  WriteParagraph(VarQ(tekst), true, false, 0, {4000, 5000, 7000, 8000},
                 {kVarLinks, kVarLinks, kVarRechts, kVarDecimaal});
}

void TprintPrevOfferteTotaalForm::PaintBewerkingen(TProjectDeelRegel* regel) {
  if (regel->HasNoBewerkingen()) return;
  WriteParagraph(QStringLiteral("Bewerkingen\ttijd\tloon\tartikel\tverbruik\tmateriaal\ttotaal"),
                 false, true, 0, {3250, 3730, 4400, 6950, 7950, 8820},
                 {kVarRechts, kVarLinks, kVarLinks, kVarLinks, kVarLinks, kVarLinks});
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    PaintBewerking(regel->GetBewerking(i));
  if (regel->HasLosseBewerkingen()) {
    WriteParagraph(QString());
    WriteParagraph(QStringLiteral("Bewerking(en) met m/m2/stuks die los staan van de meetstaat"));
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      PaintBewerking(regel->GetLosseBewerking(i));
  }
  WriteParagraph(QString());
}

void TprintPrevOfferteTotaalForm::PaintBewerking(TconcrBewerking* b) {
  constexpr int kSoort = 1;
  std::string artikel, verbruik, materiaal;
  const QTextCursor at = Editor()->textCursor();
  if (TConcrArtikel* a = b->GetConcrArtikel()) {
    // The packages with the decimals that give the material cost at the
    // package's price.
    const TMoney kosten = a->GetMatKosten(kSoort);
    const std::string getal =
        HoeveelheidTekst(GetVerpakkingVerbruik(a), GetVerpakkingPrijs(a, kSoort), kosten);
    verbruik = getal + " " + GetToonEenheidNaam(a, false);
    artikel = FitTextBeforeAmount(at, VarQ(a->GetName()), 2600, VarQ(getal)).toStdString();
    materiaal = MoneyToStr(kosten);
  }
  const std::string naam = FitText(at, VarQ(OfferteBewerkingNaam(b)), 3200).toStdString();
  WriteParagraph(
      VarQ(MetTabs({naam, MinutesToHMText(b->BerekenTijd()), VarLoon(b, kSoort), artikel, verbruik,
                    materiaal, ArbeidsPlusMateriaalAsString(*b, kSoort, GeenToeslagen)})),
      false, false, 0, {3200, 3900, 4400, 7000, 8200, 9000},
      {kVarRechts, kVarDecimaal, kVarLinks, kVarDecimaal, kVarDecimaal, kVarDecimaal});
}

// ---- Simple ----

TprintPrevOfferteSimpleForm::TprintPrevOfferteSimpleForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevOfferteSimpleForm::PaintQuoteLines() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  WriteParagraph(VarQ("Project: " + ProjectOmschrijving(calc)), true);
  WriteParagraph(QString());
  WriteParagraph(QString());
  if (!calc->HasHoofdProjectdeelMetAantal()) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    if (calc->GetHoofdProjectdeel(i)->GetAantal() != 0)
      PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  PaintProjectTotals();
}

void TprintPrevOfferteSimpleForm::PaintHoofdProjectdeel(THoofdProjectdeel* hoofd) {
  if (!hoofd->GetName().empty()) WriteParagraph(VarQ(hoofd->GetName()), true);
  if (hoofd->HasProjectdeelMetAantal())
    for (int i = 0; i < hoofd->ProjectdeelCount(); ++i)
      if (hoofd->GetProjectdeel(i)->GetAantal() != 0) {
        PaintProjectdeel(hoofd->GetProjectdeel(i));
        WriteParagraph(QString());
      }
  WriteParagraph(QString());
  WriteParagraph(QString());
}

void TprintPrevOfferteSimpleForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  WriteParagraph(VarQ(deel->GetName()), true);
  if (auto* volledig = dynamic_cast<Tprojectdeel*>(deel))
    for (int i = 0; i < volledig->RegelCount(); ++i) {
      WriteParagraph(QString());
      PaintRegel(volledig->GetRegel(i));
    }
  WriteParagraph(QString());
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevOfferteSimpleForm::PaintRegel(TProjectDeelRegel* regel) {
  if (regel->IsOnvolledig()) return;
  const std::string bouwdeel =
      regel->GetBouwdeel() != nullptr ? regel->GetBouwdeel()->GetName() : "";
  WriteParagraph(VarQ("Bouwdeel:\t" + bouwdeel), false, false, 0, {2100, 3950},
                 {kVarLinks, kVarLinks});
  QTextCursor kop = Editor()->textCursor();
  SetParagraphBorder(kop, ThinBox());
  WriteParagraph(QStringLiteral("Bewerkingen\tm\tm2\tloon\tmateriaal\ttotaal"), false, true, 0,
                 {3600, 4400, 5210, 6110, 7610, 9010},
                 {kVarLinks, kVarLinks, kVarLinks, kVarLinks, kVarLinks, kVarLinks});
  const TRegelMaten maten = RegelMaten(regel);
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    PaintBewerking(regel->GetBewerking(i), maten.aantal, maten.omtrek, maten.oppervlak);
  if (regel->HasLosseBewerkingen()) {
    WriteParagraph(QString());
    WriteParagraph(
        QStringLiteral("Bewerking(en) waar het aantal m/m2/stuks los staat van de meetstaat"));
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i) {
      TconcrBewerking* b = regel->GetLosseBewerking(i);
      const TEigenMaten eigen = EigenMaten(b);
      PaintBewerking(b, eigen.aantal, eigen.omtrek, eigen.oppervlak);
    }
  }
  WriteParagraph(QString());
}

void TprintPrevOfferteSimpleForm::PaintBewerking(TconcrBewerking* b, const std::string& aantal,
                                                 const std::string& omtrek,
                                                 const std::string& oppervlak) {
  const QTextCursor at = Editor()->textCursor();
  const std::string naam =
      FitTextBeforeAmount(at, VarQ(OfferteBewerkingNaam(b)), 3700, VarQ(aantal)).toStdString();
  WriteParagraph(
      VarQ(MetTabs({naam, omtrek, oppervlak, VarLoon(b, prijsSoort_), VarMateriaal(b, prijsSoort_),
                    ArbeidsPlusMateriaalAsString(*b, prijsSoort_, GeenToeslagen)})),
      false, false, 0, {3700, 4460, 5410, 6610, 7810, 9210},
      {kVarDecimaal, kVarDecimaal, kVarDecimaal, kVarDecimaal, kVarDecimaal, kVarDecimaal});
}

// ---- Offer and acceptance letters ----

TprintPrevOfferteAanbiedingForm::TprintPrevOfferteAanbiedingForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevOfferteAanbiedingForm::PaintQuoteLines() {
  if (GetCalc() == nullptr) return;
  OfferteSchrijfStuk(*this, VarQ(QuoteEndAmountText()));
}

TprintPrevOfferteAkkoordForm::TprintPrevOfferteAkkoordForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevOfferteAkkoordForm::PrepareMacros() {
  TprintPrevBaseOfferteForm::PrepareMacros();
  RemoveMacrosOfClasses({TWerkbonPersoneelRegelsMacro::StaticClass(),
                         TRegiewerkFactuurMacro::StaticClass(), TPrjVerbruikRegels::StaticClass(),
                         TWerkbonArtikelRegelsMacro::StaticClass()});
}
