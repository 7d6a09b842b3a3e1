/*
 * Writes the invoice block into a letter: a line with the amount, then the VAT and the total.
 * PaintAtMarkers finds the marker and puts the editor's cursor there, PaintInvoiceAtMarker writes
 * from that cursor, and FactuurRegel supplies the text and the amount excluding VAT. The
 * part-invoice form has its own FactuurRegel, which yields a line only after VraagVooraf has
 * stored a percentage above 0.
 */
#include "UI/printpreview/PrintPrevOfferteFactuurFormU.h"

#include <QTextCursor>

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "UI/printpreview/urenOfferteSchrijverU.h"
#include "UI/printpreview/vraagDeelFactuurFormU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/prjComp.h"
#include "classes/projectU.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroHandlerU.h"
#include "documents/textFinder.h"

namespace {

constexpr int kFactuurVerkoop = 1;
constexpr int kFactuurGrootte = 10;
constexpr int kFactuurBedragTab = 6900;

// Appends a run to the cursor's paragraph in the marker's font at size 10.
void OfferteFactuurStuk(QTextCursor& at, const TCharAttr& marker, const std::string& text,
                        bool bold = false, bool underline = false) {
  QTextCharFormat f;
  // A marker without a font size passes on no colour. The size is set afterwards, so it is 10
  // whatever the marker had.
  if (marker.fontSize > 0) SetParColor(marker, f);
  f.setFontPointSize(kFactuurGrootte);
  SetParFontStyles(bold, underline, false, f);
  at.insertText(QString::fromStdString(text), f);
}

// Loads the calculation before handing it out, so callers can read its totals at once. Null means
// there is no project or no calculation.
TBaseCalc* CalcVan(TPrjComp* comp) {
  TProject* project = comp != nullptr ? comp->GetProjectOf() : nullptr;
  TBaseCalc* calc = project != nullptr ? project->GetCalcOf() : nullptr;
  if (calc != nullptr) calc->load();
  return calc;
}

}  // namespace

TPrintPrevOfferteFactuurForm::TPrintPrevOfferteFactuurForm(QWidget* owner)
    : TPrintPrevBaseOfferteFactuurForm(owner) {}

void TPrintPrevOfferteFactuurForm::PrepareMacros() {
  TPrintPrevBaseOfferteFactuurForm::PrepareMacros();
  // Runs after the base class, which has to set up the macros before one can be taken out.
  RemoveMacrosOfClasses({TRegiewerkFactuurMacro::StaticClass()});
}

void TPrintPrevOfferteFactuurForm::PaintAtMarkers() {
  TPrintPrevBaseOfferteFactuurForm::PaintAtMarkers();
  // Made only to ask for the marker text to search for.
  TFactuurMacro factuur;
  ReplaceMarker(*Document(), QString::fromStdString(factuur.GetValue()),
                [this](QTextCursor& at, const TCharAttr& attr) {
                  // PaintInvoiceAtMarker takes no arguments, so the marker's attributes and the
                  // position travel through the form and the editor. The cursor is handed back
                  // afterwards, so that the caller's position lies behind the written block.
                  SetMarkerAttr(attr);
                  Editor()->setTextCursor(at);
                  PaintInvoiceAtMarker();
                  at = Editor()->textCursor();
                });
}

bool TPrintPrevOfferteFactuurForm::FactuurRegel(std::string& tekst, TMoney& bedrag) {
  // The invoiced project's calculation (the letter may be shown for an
  // invoice).
  TBaseCalc* calc = CalcVan(Project());
  if (calc == nullptr) return false;
  tekst = "Volgens offerte";
  // Rounded before the VAT is worked out, so the VAT is taken over the amount as printed.
  bedrag = RoundMoneyToCents(calc->GetTotaalExclBtw(kFactuurVerkoop));
  return true;
}

TMoney TPrintPrevOfferteFactuurForm::BtwPercentage() {
  TProject* project = Project() != nullptr ? Project()->GetProjectOf() : nullptr;
  return project != nullptr ? project->GetBtwPerc() : 0;
}

// Uses the same line and percentage as the printed block, so both give the same amounts. On false,
// btw is left untouched.
bool TPrintPrevOfferteFactuurForm::GefactureerdBedrag(TMoney& bedrag, TMoney& btw) {
  std::string tekst;
  if (!FactuurRegel(tekst, bedrag)) return false;
  btw = BtwBedrag(bedrag, BtwPercentage());
  return true;
}

void TPrintPrevOfferteFactuurForm::PaintInvoiceAtMarker() {
  TPrintPrevBaseOfferteFactuurForm::PaintInvoiceAtMarker();
  std::string tekst;
  TMoney bedrag = 0;
  if (!FactuurRegel(tekst, bedrag)) return;
  const TMoney percentage = BtwPercentage();
  const TCharAttr marker = MarkerAttr();
  QTextCursor at = Editor()->textCursor();
  WriteQuoteParagraph(at, marker, QString(), false, false, kFactuurGrootte);
  WriteQuoteParagraph(at, marker, QString::fromStdString(tekst + "\t" + MoneyToStr(bedrag)), false,
                      false, kFactuurGrootte, {kFactuurBedragTab}, {TTabKind::Decimal});
  // The first tab right-aligns the VAT text at 5900 and the second leads to the amount column. The
  // amount follows as a separate run because only that part is underlined.
  WriteQuoteParagraph(
      at, marker,
      QStringLiteral("\t") + QString::fromStdString(BTWText(percentage)) + QStringLiteral("\t"),
      false, false, kFactuurGrootte, {5900, kFactuurBedragTab},
      {TTabKind::Right, TTabKind::Decimal});
  OfferteFactuurStuk(at, marker, MoneyToStr(BtwBedrag(bedrag, percentage)), false, true);
  WriteQuoteParagraph(at, marker, QStringLiteral("Totaal:\t"), false, false, kFactuurGrootte,
                      {kFactuurBedragTab}, {TTabKind::Decimal});
  // With 1000.00 at 21 percent the VAT reads 210.00 and this total 1210.00.
  OfferteFactuurStuk(at, marker, WithCurrencySymbol(MoneyToStr(InclBtw(bedrag, percentage))), true,
                     true);
  Editor()->setTextCursor(at);
}

// ---- TPrintPrevDeelFactuurOudForm ----

int TPrintPrevDeelFactuurOudForm::VraagVooraf(TProject& project) {
  // Proposed: the part of the quote no invoice has billed yet (0 when the
  // invoices cover it; the dialog then says so).
  int percentage = project.GetFactuurHandler()->OngefactureerdPercentage();
  TvraagDeelFactuurForm vraag(this);
  const int antwoord = vraag.Execute(percentage);
  // Any other answer keeps the percentage that was there before.
  if (IsOkOrYes(antwoord)) percentage_ = percentage;
  return antwoord;
}

bool TPrintPrevDeelFactuurOudForm::FactuurRegel(std::string& tekst, TMoney& bedrag) {
  TBaseCalc* calc = CalcVan(Project());
  if (calc == nullptr || percentage_ <= 0) return false;
  // As a percentage invoice: that part of the quote's total, in cents.
  tekst = Format("Deelfactuur: %d %% van de offerte", percentage_);
  // The whole percentage is first brought to the money scale: 40 percent of 1000.00 gives 400.00.
  bedrag =
      MoneyPercentage(calc->GetTotaalExclBtw(kFactuurVerkoop), TMoney{percentage_} * MoneyScale);
  return true;
}
