/*
 * Paints the bodies of several quote documents on one base form. Three of them walk the
 * calculation from main part to part to line to operation and print sizes and costs, one mainly in
 * tables, the others in paragraphs whose tab stops are measured from the texts. The remaining two
 * only write the quote total at the cursor or remove macros. Text goes in at the editor's cursor,
 * so the order of the calls is the order on paper. Each table has its own painter, which is
 * filled, painted and removed again before the next one is made.
 */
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

// Casts before multiplying, so the product is computed as TMoney: 40 becomes 40 * MoneyScale.
TMoney VarPct(int percent) {
  return static_cast<TMoney>(percent) * MoneyScale;
}

QString VarQ(const std::string& text) {
  return QString::fromStdString(text);
}

// Without a calculation or a project the text is empty, and the heading shows just "Project: ".
std::string ProjectOmschrijving(TBaseCalc* calc) {
  TProject* project = calc != nullptr ? calc->GetProject() : nullptr;
  return project != nullptr ? project->GetOmschrijving() : std::string();
}

// The line's perimeter and area as printed; empty when absent or zero.
struct TRegelMaten {
  std::string aantal;
  std::string omtrek;
  std::string oppervlak;
  // The flags say whether the line has the size at all. A flag can be true while its text is
  // empty, since a zero is blanked.
  bool heeftOmtrek = false;
  bool heeftOppervlak = false;
};

// GetAfmetingen is called for its two flags; its numbers are dropped, because the texts come from
// AfmetingenAsStrings.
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

// An operation of another kind than TConcrBewEigenAfmeting keeps three empty texts. Mind the order
// in the call: the area goes before the perimeter, the reverse of the struct.
TEigenMaten EigenMaten(TconcrBewerking* bewerking) {
  TEigenMaten m;
  if (auto* eigen = dynamic_cast<TConcrBewEigenAfmeting*>(bewerking))
    eigen->AfmetingTeksten(true, m.aantal, m.oppervlak, m.omtrek);
  return m;
}

// Uses GeenToeslagen, as the total column of the operation rows does, so the labour, material and
// total of a row belong together.
std::string VarLoon(TconcrBewerking* b, int soort) {
  return MoneyToStr(b->GetArbeidsKosten(soort, GeenToeslagen));
}

std::string VarMateriaal(TconcrBewerking* b, int soort) {
  return MoneyToStr(b->GetMatKosten(soort));
}

}  // namespace

// textCursor() gives a copy. Setting it back leaves the editor's cursor behind the new run, where
// the next text has to go.
void OfferteSchrijfStuk(TprintPrevBaseOfferteForm& form, const QString& text, bool bold,
                        bool underline) {
  QTextCursor at = form.Editor()->textCursor();
  QTextCharFormat f;
  // Without a font size from the marker its attributes are skipped, but bold and underline still
  // apply.
  if (form.MarkerAttr().fontSize > 0) SetParColor(form.MarkerAttr(), f);
  SetParFontStyles(bold, underline, false, f);
  at.insertText(text, f);
  form.Editor()->setTextCursor(at);
}

// Falls back on the operation's own name when it has no linked GetBewerking().
std::string OfferteBewerkingNaam(TconcrBewerking* bewerking) {
  return bewerking->GetBewerking() != nullptr ? bewerking->GetBewerking()->GetName()
                                              : bewerking->GetName();
}

// ---- By systems ----

TprintPrevOfferteSystemenForm::TprintPrevOfferteSystemenForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

// Prints the project heading, the main parts with a quantity, the surcharges on the whole
// calculation, the totals and last the system descriptions.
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
  // When no main part has a quantity there are no amounts to show, so just the heading and the
  // system descriptions remain.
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
    // Comes after SetupTotalsTable, so the header is on whatever that call leaves set.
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

// The name is printed before the check on contents, so a main part that has nothing to show still
// appears by name. A name of blanks gets no table.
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
  // Stops when there is no part with a quantity and no surcharge of either kind. A main part with
  // just a surcharge goes on, because its totals have to show it.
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
  // Only a Tprojectdeel has lines to walk. Another kind of part still gets its heading and its
  // totals.
  if (auto* volledig = dynamic_cast<Tprojectdeel*>(deel))
    for (int i = 0; i < volledig->RegelCount(); ++i)
      PaintRegel(hoofd, deel, volledig->GetRegel(i));
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
}

void TprintPrevOfferteSystemenForm::PaintRegel(THoofdProjectdeel* hoofd, TBaseProjectDeel* deel,
                                               TProjectDeelRegel* regel) {
  // Checked before the heading is made, so such a line leaves no lone "Bouwdeel:" title behind.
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

// Prints one row for each system that the line has in full, and a row for each operation no such
// row covers. If a system has operations with labour 10 and 20 and material 5 and 15, its row
// reads 30, 20 and 50, and an operation outside the system follows in its own row. Loose
// operations go into a second table, because they have their own quantity and sizes.
void TprintPrevOfferteSystemenForm::PaintBewerkingen(TProjectDeelRegel* regel) {
  const TRegelMaten maten = RegelMaten(regel);
  TRtfTablePainter* p = NewTablePainter();
  ApplyMarkerFont(*p);
  p->FitToPage();
  p->SetHeaders({"Bewerkingen", "m", "m2", "loon", "materiaal", "totaal"});
  p->SetHasHeader(true);
  p->FormatHeader();
  p->SetRowUnderlineTabs(0, true);
  // Adds up to 100: 40 for the name and five times 12 for the figures.
  p->SetColPercentages({VarPct(40), VarPct(12), VarPct(12), VarPct(12), VarPct(12), VarPct(12)});
  p->GetCol(0)->SetAlignment(taLeftJustify);
  p->SetMoneyCols({1, 2, 3, 4, 5});
  // The operations already counted in a system's row. The second loop skips them, otherwise their
  // amounts would show twice.
  std::vector<TconcrBewerking*> getoond;
  TSysteemList systemen;
  regel->CollectSystemen(systemen);
  bool rijen = false;
  for (TSysteem* systeem : systemen) {
    TBewerkingList extra, ontbrekend;
    regel->SysteemVerschil(systeem, &extra, &ontbrekend);
    // A missing operation, or any loose operation on the line, keeps the system from being summed
    // up; its operations then appear one by one below. Extra operations do not prevent the row,
    // they just add a "+" to the code.
    if (regel->HasLosseBewerkingen() || !ontbrekend.IsEmpty()) continue;
    TMoney loon = 0, materiaal = 0;
    for (int i = 0; i < regel->BewerkingCount(); ++i) {
      TconcrBewerking* b = regel->GetBewerking(i);
      // Systems are compared by pointer, not by code, so this relies on CollectSystemen returning
      // the same objects that the operations point to.
      if (b->GetSysteem() != systeem) continue;
      loon += b->GetArbeidsKosten(prijsSoort_, GeenToeslagen);
      materiaal += b->GetMatKosten(prijsSoort_);
      getoond.push_back(b);
    }
    // The sizes are those of the line and are not added up per operation; only the money is
    // summed.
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
  // Without rows the table is not painted, which avoids a header above nothing. The painter is
  // removed in both cases.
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
  // One column more than the table above, for the quantity: 30 + 10 + 5 times 12 is again 100.
  los->SetColPercentages(
      {VarPct(30), VarPct(10), VarPct(12), VarPct(12), VarPct(12), VarPct(12), VarPct(12)});
  los->GetCol(0)->SetAlignment(taLeftJustify);
  los->SetMoneyCols({1, 2, 3, 4, 5, 6});
  for (int i = 0; i < regel->LosseBewerkingCount(); ++i) {
    TconcrBewerking* b = regel->GetLosseBewerking(i);
    // The sizes come from the operation itself, not from the line, which is what sets this table
    // apart from the first.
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
  // The same division as the first operations table, so these figures stand under its columns.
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
    // Labour is taken with DoorberekendeToeslagen here, while the operation rows above use
    // GeenToeslagen. The "1 x" row can therefore differ from the sum of those rows.
    const TMoney loon = regel->GetArbeidsKosten(prijsSoort_, DoorberekendeToeslagen);
    const TMoney materiaal = regel->GetMatKosten(prijsSoort_);
    const int r = p->AddRow({label, FormatSizeFactor(heeftOmtrek, factor, omtrek),
                             FormatSizeFactor(heeftOppervlak, factor, oppervlak),
                             FormatAmountFactor(true, false, factor, loon),
                             FormatAmountFactor(true, false, factor, materiaal),
                             FormatAmountFactor(true, false, factor, loon + materiaal)});
    p->SetRowMoney(r, 5);
    p->GetCell(0, r)->SetAlignment(taLeftJustify);
  };
  // Left out when the line has exactly one system and no loose operations. With no system, with
  // several, or with loose operations, this row gives the line's figures for one piece.
  if (regel->HasLosseBewerkingen() || systemen.Count() != 1) rij(regel->GetName() + " (1 x)", 1);
  // A part without a name is the total of its pieces: no "(6 x)" alone.
  const auto naam = [](TCalcElt* deel) {
    return TrimText(deel->GetName()).empty() ? std::string("Totaal") : deel->GetName();
  };
  if (deel->GetAantal() != 1 && hoofd->GetAantal() != 1) {
    if (deel->GetAantal() > 1)
      rij(Format("%s (%s x)", naam(deel),
                 MoneyToStrDec(true, 2, static_cast<TMoney>(deel->GetAantal()) * MoneyScale)),
          deel->GetAantal());
    if (hoofd->GetAantal() > 1)
      rij(Format("%s (%d x)", naam(hoofd), regel->GetTotaalAantal()), regel->GetTotaalAantal());
  }
  // The table starts with an empty row, so a count above 1 means that at least one row of figures
  // was added.
  if (p->RowCount() > 1) PaintTable(true);
  RemoveLastTablePainter();
}

// ---- Totals ----

TprintPrevOfferteTotaalForm::TprintPrevOfferteTotaalForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

// Paints all main parts first, then the surcharges on the project and the totals, so that each
// figure follows what it is built on.
void TprintPrevOfferteTotaalForm::PaintQuoteLines() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  PaintProjectSurcharges(true);
  PaintProjectTotals();
}

void TprintPrevOfferteTotaalForm::PaintHoofdProjectdeel(THoofdProjectdeel* hoofd) {
  // Looks at the total quantity; at zero or below even the name is left out.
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
      // An incomplete line is skipped whole, both its heading and its operations.
      if (regel->IsOnvolledig()) continue;
      PaintRegelKop(regel);
      PaintBewerkingen(regel);
    }
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

// Each size present takes the next tab stop. After a short name a perimeter stands at 4000 and the
// area at 5000, but an area without a perimeter moves up to 4000.
void TprintPrevOfferteTotaalForm::PaintRegelKop(TProjectDeelRegel* regel) {
  const TRegelMaten maten = RegelMaten(regel);
  std::string tekst = regel->GetName();
  if (maten.heeftOmtrek) tekst += "\t" + maten.omtrek + " m";
  if (maten.heeftOppervlak) tekst += "\t" + maten.oppervlak + " m2";
  WriteParagraph(VarQ(tekst), true, false, 0, {4000, 5000, 7000, 8000},
                 {kVarLinks, kVarLinks, kVarRechts, kVarDecimaal});
}

// The operations of a line as a table whose figures' columns are as wide
// as their widest text: "9,129 emmer" and five-figure amounts never run
// into the next column, and each header ends where its values end (the
// article's starts where they start). The names share what is left.
void TprintPrevOfferteTotaalForm::PaintBewerkingen(TProjectDeelRegel* regel) {
  if (regel->HasNoBewerkingen()) return;
  // The order must match both the headings and the texts from BewerkingCellen, since the widths
  // and the fitting below use these indexes. kKolommen is the number of columns, 7.
  enum { kNaam, kTijd, kLoon, kArtikel, kVerbruik, kMateriaal, kTotaal, kKolommen };
  struct TRij {
    std::vector<std::string> cellen;  // empty: the loose operations' title
  };
  std::vector<TRij> rijen;
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    rijen.push_back({BewerkingCellen(regel->GetBewerking(i))});
  if (regel->HasLosseBewerkingen()) {
    // An entry without cells marks where the title goes. Each loop over the rows has to test for
    // it before it reads a cell.
    rijen.push_back({});
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      rijen.push_back({BewerkingCellen(regel->GetLosseBewerking(i))});
  }
  const QTextCursor at = Editor()->textCursor();
  const auto breedte = [&at](const std::string& tekst) { return TextWidth(at, VarQ(tekst)); };
  const std::vector<std::string> koppen = {"Bewerkingen", "tijd",      "loon",  "artikel",
                                           "verbruik",    "materiaal", "totaal"};
  std::vector<int> nodig(kKolommen, 0);
  int voorKomma = 0, vanafKomma = 0;
  // Starts from the headings, so that a column with short or empty values still has room for its
  // title.
  for (int k = 0; k < kKolommen; ++k)
    nodig[k] = breedte(koppen[k]);
  for (const TRij& r : rijen) {
    if (r.cellen.empty()) continue;
    for (int k = 0; k < kKolommen; ++k) {
      // Consumption is lined up on the decimal separator, so the widths before and from it are
      // kept apart: "9,129 emmer" counts as "9" and ",129 emmer". A text without a separator
      // counts wholly as the part before.
      if (k != kVerbruik) {
        nodig[k] = std::max(nodig[k], breedte(r.cellen[k]));
        continue;
      }
      const size_t komma = r.cellen[k].find(DecimalSeparatorChar());
      voorKomma = std::max(voorKomma, breedte(r.cellen[k].substr(0, komma)));
      if (komma != std::string::npos)
        vanafKomma = std::max(vanafKomma, breedte(r.cellen[k].substr(komma)));
    }
  }
  // A heading wider than both halves together widens the left half. With a heading of 800, 500
  // from the separator and 100 before it, the left half becomes 300.
  voorKomma = std::max(voorKomma, nodig[kVerbruik] - vanafKomma);
  // From the right edge leftwards, then the names and the articles share
  // the room between.
  constexpr int kTussen = 200;
  const int rand = PageLayoutOf(*Document()).BodyWidth() - 30;
  const int totaal = rand;
  // Each stop follows from the one to its right. With the edge at 9000, total 700, material 800
  // and consumption 300 before and 900 from the separator, material ends at 8100, the separator
  // stands at 6200 and the article ends at 5700.
  const int materiaal = totaal - nodig[kTotaal] - kTussen;
  const int verbruik = materiaal - nodig[kMateriaal] - kTussen - vanafKomma;
  const int artikelEind = verbruik - voorKomma - kTussen;
  // The widths of time and labour plus the three gaps between the name and the article.
  const int cijfers = nodig[kTijd] + kTussen + nodig[kLoon] + 2 * kTussen;
  // The names keep what they need up to 3000 twips, the articles at least
  // 1500; both give way when the figures need the room.
  int naam = std::min(nodig[kNaam], 3000);
  // With an article end of 5700 and 1700 for the figures, a name that needs 3500 is first held to
  // 3000 and then to 5700 - 1500 - 1700 = 2500. The lower limit of 800 keeps some of the name
  // readable, at the cost of the article.
  naam = std::max(std::min(naam, artikelEind - 1500 - cijfers), 800);
  const int tijd = naam + kTussen + nodig[kTijd];
  const int loon = tijd + kTussen + nodig[kLoon];
  const int artikel = loon + kTussen;
  // Can come out below zero when the name is held at 800 and the figures are wide; the article
  // then gets no width.
  const int artikelBreedte = std::max(artikelEind - artikel, 0);
  // The consumption heading gets a right tab at the end of the widest value, not at the separator
  // where the values are aligned.
  WriteParagraph(VarQ(MetTabs(koppen)), false, true, 0,
                 {tijd, loon, artikel, verbruik + vanafKomma, materiaal, totaal},
                 {kVarRechts, kVarRechts, kVarLinks, kVarRechts, kVarRechts, kVarRechts});
  for (TRij& r : rijen) {
    if (r.cellen.empty()) {
      WriteParagraph(QString());
      WriteParagraph(QStringLiteral("Bewerking(en) met m/m2/stuks die los staan van de meetstaat"));
      continue;
    }
    // Name and article are cut to size after the measuring, because their room is known only now.
    // A longer text would run past its tab stop and shift the figures behind it.
    r.cellen[kNaam] = FitText(at, VarQ(r.cellen[kNaam]), naam).toStdString();
    r.cellen[kArtikel] = FitText(at, VarQ(r.cellen[kArtikel]), artikelBreedte).toStdString();
    WriteParagraph(VarQ(MetTabs(r.cellen)), false, false, 0,
                   {tijd, loon, artikel, verbruik, materiaal, totaal},
                   {kVarRechts, kVarRechts, kVarLinks, kVarDecimaal, kVarRechts, kVarRechts});
  }
  WriteParagraph(QString());
}

// Returns seven texts even without an article; article, consumption and material are then empty. A
// shorter result would break the caller, which reads the cells by column index.
std::vector<std::string> TprintPrevOfferteTotaalForm::BewerkingCellen(TconcrBewerking* b) {
  // The same price kind as prijsSoort_ in the other two forms that print amounts.
  constexpr int kSoort = 1;
  std::string artikel, verbruik, materiaal;
  if (TConcrArtikel* a = b->GetConcrArtikel()) {
    // The packages with the decimals that give the material cost at the
    // package's price.
    const TMoney kosten = a->GetMatKosten(kSoort);
    verbruik =
        HoeveelheidTekst(GetVerpakkingVerbruik(a), GetVerpakkingPrijs(a, kSoort), kosten) + " " +
        GetToonEenheidNaam(a, false);
    artikel = a->GetName();
    materiaal = MoneyToStr(kosten);
  }
  return {OfferteBewerkingNaam(b),
          MinutesToHMText(b->BerekenTijd()),
          VarLoon(b, kSoort),
          artikel,
          verbruik,
          materiaal,
          ArbeidsPlusMateriaalAsString(*b, kSoort, GeenToeslagen)};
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
  // Without a main part that has a quantity the body ends after the project line, with no totals.
  if (!calc->HasHoofdProjectdeelMetAantal()) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    if (calc->GetHoofdProjectdeel(i)->GetAantal() != 0)
      PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  PaintProjectTotals();
}

// The name and the two closing blank paragraphs are written even when no part has a quantity.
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

// The totals come after the lines through a wrapper, and also for a part that is not a
// Tprojectdeel and so has no lines here.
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

// Collects the texts of all operations first, derives the tab stops from the widest ones, and then
// writes the heading and the rows.
void TprintPrevOfferteSimpleForm::PaintRegel(TProjectDeelRegel* regel) {
  if (regel->IsOnvolledig()) return;
  // A line without a Bouwdeel keeps the label, with nothing behind it.
  const std::string bouwdeel =
      regel->GetBouwdeel() != nullptr ? regel->GetBouwdeel()->GetName() : "";
  WriteParagraph(VarQ("Bouwdeel:\t" + bouwdeel), false, false, 0, {2100, 3950},
                 {kVarLinks, kVarLinks});
  QTextCursor kop = Editor()->textCursor();
  SetParagraphBorder(kop, ThinBox());
  // The rows first, so that every figure's column is as wide as its widest
  // text ("536,9956" beside "1862,33" ran into one).
  std::vector<std::vector<std::string>> rijen;
  const TRegelMaten maten = RegelMaten(regel);
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    rijen.push_back(BewerkingCellen(regel->GetBewerking(i), maten.omtrek, maten.oppervlak));
  // The number of rows with the line's own sizes, and so the index of the first loose operation.
  const size_t vast = rijen.size();
  for (int i = 0; i < regel->LosseBewerkingCount(); ++i) {
    TconcrBewerking* b = regel->GetLosseBewerking(i);
    const TEigenMaten eigen = EigenMaten(b);
    rijen.push_back(BewerkingCellen(b, eigen.omtrek, eigen.oppervlak));
  }
  const QTextCursor at = Editor()->textCursor();
  const std::vector<std::string> koppen = {"Bewerkingen", "m",         "m2",
                                           "loon",        "materiaal", "totaal"};
  // The sizes line up on the decimal separator, because their number of decimals can differ; the
  // amounts line up on their right edge.
  const std::vector<bool> decimaal = {false, true, true, false, false, false};
  std::vector<int> stops, kopStops;
  std::vector<TTabKind> soorten;
  int naam = 0;
  {
    constexpr int kTussen = 200;
    int rand = PageLayoutOf(*Document()).BodyWidth() - 30;
    std::vector<int> kolomStops(koppen.size()), kolomKop(koppen.size());
    // Runs from the last column down to 1. Column 0, the name, has no stop and takes what is left.
    for (size_t k = koppen.size(); k-- > 1;) {
      int voor = 0, na = 0;
      for (const auto& r : rijen) {
        // For a column without decimal alignment the position is npos, so the whole text counts as
        // the part before. In a size column "536,9956" is split into "536" and ",9956".
        const size_t komma = decimaal[k] ? r[k].find(DecimalSeparatorChar()) : std::string::npos;
        voor = std::max(voor, TextWidth(at, VarQ(r[k].substr(0, komma))));
        if (komma != std::string::npos)
          na = std::max(na, TextWidth(at, VarQ(r[k].substr(komma))));
      }
      // When the heading is wider than the widest value, the extra room goes to the left half, so
      // the heading still ends where the values end.
      voor = std::max(voor, TextWidth(at, VarQ(koppen[k])) - na);
      kolomKop[k] = rand;
      // The heading ends at the column's right edge and the values have their separator at this
      // stop. With the edge at 6000, 300 before and 400 from the separator, the heading ends at
      // 6000, the stop is 5600 and the next column ends at 6000 - 700 - 200 = 5100.
      kolomStops[k] = rand - na;
      rand -= voor + na + kTussen;
    }
    // What remains left of the figures is the room for the name; zero when the figures fill the
    // line.
    naam = std::max(rand, 0);
    for (size_t k = 1; k < koppen.size(); ++k) {
      kopStops.push_back(kolomKop[k]);
      stops.push_back(kolomStops[k]);
      soorten.push_back(decimaal[k] ? kVarDecimaal : kVarRechts);
    }
  }
  WriteParagraph(VarQ(MetTabs(koppen)), false, true, 0, kopStops,
                 std::vector<TTabKind>(kopStops.size(), kVarRechts));
  for (size_t i = 0; i < rijen.size(); ++i) {
    // Puts the title before the first loose operation. Without loose operations the index never
    // gets here, and without other rows the title comes first.
    if (i == vast) {
      WriteParagraph(QString());
      WriteParagraph(
          QStringLiteral("Bewerking(en) waar het aantal m/m2/stuks los staat van de meetstaat"));
    }
    // The name is cut to its room, otherwise a long one would pass the first tab stop and push the
    // figures along.
    rijen[i][0] = FitText(at, VarQ(rijen[i][0]), naam).toStdString();
    WriteParagraph(VarQ(MetTabs(rijen[i])), false, false, 0, stops, soorten);
  }
  WriteParagraph(QString());
}

// The sizes are passed in, because an ordinary operation shows those of its line and a loose one
// its own.
std::vector<std::string> TprintPrevOfferteSimpleForm::BewerkingCellen(TconcrBewerking* b,
                                                                      const std::string& omtrek,
                                                                      const std::string& oppervlak) {
  return {OfferteBewerkingNaam(b),
          omtrek,
          oppervlak,
          VarLoon(b, prijsSoort_),
          VarMateriaal(b, prijsSoort_),
          ArbeidsPlusMateriaalAsString(*b, prijsSoort_, GeenToeslagen)};
}

// ---- Offer and acceptance letters ----

TprintPrevOfferteAanbiedingForm::TprintPrevOfferteAanbiedingForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

// Adds a run to the paragraph at the cursor instead of a new paragraph, so the amount can stand
// inside a sentence of the letter.
void TprintPrevOfferteAanbiedingForm::PaintQuoteLines() {
  if (GetCalc() == nullptr) return;
  OfferteSchrijfStuk(*this, VarQ(QuoteEndAmountText()));
}

TprintPrevOfferteAkkoordForm::TprintPrevOfferteAkkoordForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

// The base goes first, because the removal can only take out macros that are already there.
void TprintPrevOfferteAkkoordForm::PrepareMacros() {
  TprintPrevBaseOfferteForm::PrepareMacros();
  RemoveMacrosOfClasses({TWerkbonPersoneelRegelsMacro::StaticClass(),
                         TRegiewerkFactuurMacro::StaticClass(), TPrjVerbruikRegels::StaticClass(),
                         TWerkbonArtikelRegelsMacro::StaticClass()});
}
