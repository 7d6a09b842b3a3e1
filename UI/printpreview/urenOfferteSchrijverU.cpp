/*
 * Writes the hours of a calculation as paragraphs at a text cursor, from main part to project part
 * to line, with totals at each level and a grand total at the end. Body drives the descent, and
 * the text goes out paragraph by paragraph with its own tabs and style. The percentage is applied
 * at the moment a time is turned into text, so the calculation itself stays unchanged. Totals are
 * asked from the calculation's elements and not added up from the printed rows.
 */
#include "UI/printpreview/urenOfferteSchrijverU.h"

#include <QRegularExpression>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "UI/printpreview/core/urenPercentageU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"

namespace {

constexpr int kUrenBouwdeelTab = 4300;
constexpr int kUrenBewerkingBreedte = 4500;
constexpr int kMaxQuoteTabs = 6;

QFont FontAtQuoteCursor(const QTextCursor& at) {
  QFont font = at.document() != nullptr ? at.document()->defaultFont() : QFont();
  return at.charFormat().font().resolve(font);
}

}  // namespace

void WriteQuoteParagraph(QTextCursor& at, const TCharAttr& marker, const QString& text, bool bold,
                         bool underline, double fontSize, const std::vector<int>& tabs,
                         const std::vector<TTabKind>& kinds) {
  ZYL_ASSERT(tabs.size() <= static_cast<size_t>(kMaxQuoteTabs),
             Format("maximaal %d tabs in een alinea", kMaxQuoteTabs));
  StartNewParagraph(at);
  // A heading (bold or underlined, no figure) is printed on the page of
  // what it heads.
  static const QRegularExpression figure(QStringLiteral("\\d"));
  QTextBlockFormat alinea;
  SetKeepWithNext(alinea, (bold || underline) && !text.contains(figure));
  // This replaces the paragraph's whole format, so the tabs can only be set after it.
  at.setBlockFormat(alinea);
  SetParagraphTabs(at, tabs, kinds);
  QTextCharFormat f;
  // Before any marker was found the paragraph keeps the document's font.
  if (marker.fontSize > 0) SetParColor(marker, f);
  // A size of 0 leaves the marker's or the document's size in force.
  if (fontSize > 0) f.setFontPointSize(fontSize);
  SetParFontStyles(bold, underline, false, f);
  // Gives an empty paragraph the same font, and so the same height, as one with text.
  at.setBlockCharFormat(f);
  at.insertText(text, f);
}

// Decides whether an element gets its own total. Anything but a main part, or a missing
// calculation, answers true. A single main part without toeslagen answers false; the same part
// with them, or one of two parts, answers true.
bool ShowQuotePartTotals(TBaseCalc* calc, TCalcElt* element) {
  if (dynamic_cast<THoofdProjectdeel*>(element) == nullptr || calc == nullptr) return true;
  const int n = calc->HoofdProjectdeelCount();
  if (n == 0) return false;
  return !(n == 1 && !calc->GetHoofdProjectdeel(0)->HasToeslagen());
}

TUrenOfferteSchrijver::TUrenOfferteSchrijver(QTextCursor& at, const TCharAttr& marker,
                                             TBaseCalc& calc, float percentage)
    : at_(at), marker_(marker), calc_(calc), percentage_(percentage) {}

std::string TUrenOfferteSchrijver::Afgerond(double minuten) const {
  return RoundedCorrectedTime(minuten, percentage_);
}

void TUrenOfferteSchrijver::Body() {
  for (int i = 0; i < calc_.HoofdProjectdeelCount(); ++i) {
    HoofdProjectdeel(calc_.GetHoofdProjectdeel(i));
    Alinea(QString());
  }
  GrandTotal();
}

void TUrenOfferteSchrijver::HoofdProjectdeel(THoofdProjectdeel* deel) {
  Alinea(QString::fromStdString(deel->GetName()), true, false, 14);
  Alinea(QString());
  for (int i = 0; i < deel->ProjectdeelCount(); ++i) {
    Projectdeel(deel->GetProjectdeel(i));
    Alinea(QString());
  }
  Alinea(QString());
  if (ShowQuotePartTotals(&calc_, deel)) HoofdProjectdeelTotaal(deel);
}

void TUrenOfferteSchrijver::Projectdeel(TBaseProjectDeel* deel) {
  auto* projectdeel = dynamic_cast<Tprojectdeel*>(deel);
  // Such a part prints neither name nor column heads; the empty paragraph of the caller still
  // follows.
  if (projectdeel == nullptr || projectdeel->RegelCount() == 0) return;
  Alinea(QString::fromStdString(deel->GetName()), true, false, 12);
  KolomKop();
  const int n = projectdeel->RegelCount();
  for (int i = 0; i < n; ++i)
    Regel(projectdeel->GetRegel(i), i == n - 1);
  ProjectdeelTotaal(deel);
}

void TUrenOfferteSchrijver::KolomKop() {
  Alinea(QStringLiteral("Bouwdeel\tSysteem/bewerking\tTijd"), true, true, 0,
         {kUrenBouwdeelTab, kUrenTijdTab}, {TTabKind::Left, TTabKind::Right});
}

// Writes one row per complete system and one per remaining operation. A complete system with
// operations of 30 and 45 minutes and a separate operation of 20 give rows of 75 and 20. An
// incomplete system gets no row; its operations appear under their own names.
void TUrenOfferteSchrijver::Regel(TProjectDeelRegel* regel, bool laatsteRegel) {
  struct TUrenRij {
    std::string bouwdeel, wat;
    double minuten;
  };
  const std::string bouwdeel =
      regel->GetBouwdeel() != nullptr ? regel->GetBouwdeel()->GetName() : regel->GetName();
  std::vector<TUrenRij> rijen;
  TSysteemList systemen, getoond;
  regel->CollectSystemen(systemen);
  for (TSysteem* systeem : systemen) {
    if (!regel->IsSysteemVolledig(systeem)) continue;
    double minuten = 0;
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      if (regel->GetBewerking(i)->GetSysteem() == systeem)
        minuten += regel->GetBewerking(i)->BerekenTijd();
    rijen.push_back({bouwdeel, systeem->GetCode(), minuten});
    getoond.Add(systeem);
  }
  auto bewerking = [&](TconcrBewerking* b) {
    // An operation whose system already has a row gets none of its own.
    if (b->GetSysteem() != nullptr && getoond.IndexOf(b->GetSysteem()) >= 0) return;
    rijen.push_back({bouwdeel, b->GetBewerking() != nullptr ? b->GetBewerking()->GetName() : "",
                     b->BerekenTijd()});
  };
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    bewerking(regel->GetBewerking(i));
  for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
    bewerking(regel->GetLosseBewerking(i));
  // Texts are fitted to their column, since one running past its tab would push what follows to a
  // later stop. The second column starts at 4300 and may take 4500, so it ends by 8800.
  const QFont font = FontAtQuoteCursor(at_);
  for (size_t r = 0; r < rijen.size(); ++r) {
    const QString tekst =
        FitTextToWidth(font, QString::fromStdString(rijen[r].bouwdeel), kUrenBouwdeelTab) +
        QStringLiteral("\t") +
        FitTextToWidth(font, QString::fromStdString(rijen[r].wat), kUrenBewerkingBreedte) +
        QStringLiteral("\t");
    const QString tijd =
        QString::fromStdString(MinutesToHMText(CorrectedMinutes(rijen[r].minuten, percentage_)));
    // True for the very last row only: with three rows in the last line that is r = 2. If that
    // line yields no rows, nothing is underlined.
    const bool onderstreep = laatsteRegel && r + 1 == rijen.size();
    // The last time is left out here and inserted separately, so that the underline does not run
    // through the other columns.
    Alinea(onderstreep ? tekst : tekst + tijd, false, false, 0, {kUrenBouwdeelTab, kUrenTijdTab},
           {TTabKind::Left, TTabKind::Right});
    if (onderstreep) {
      // The part's last time is underlined: its total follows.
      QTextCharFormat f = at_.charFormat();
      f.setFontUnderline(true);
      at_.insertText(QStringLiteral("  ") + tijd, f);
    }
  }
}

// The leading tab and the single right tab put the end of the total under the times. It comes from
// the part's GetTijd, so it need not equal the sum of the rows.
void TUrenOfferteSchrijver::ProjectdeelTotaal(TBaseProjectDeel* deel) {
  Alinea(QString::fromStdString("\tTotaal " + Afgerond(deel->GetTijd(DoorberekendeToeslagen))),
         false, false, 0, {kUrenTijdTab}, {TTabKind::Right});
}

void TUrenOfferteSchrijver::HoofdProjectdeelTotaal(THoofdProjectdeel* deel) {
  // A blank name drops the " voor " as well, which gives "Totale tijd: " followed by the time.
  const std::string voor =
      TrimText(deel->GetName()).empty() ? "" : " voor " + TrimText(deel->GetName());
  Alinea(QString::fromStdString("\t" + Format("Totale tijd%s: %s", voor,
                                              Afgerond(deel->GetTijd(DoorberekendeToeslagen)))),
         true, false, 0, {kUrenTijdTab}, {TTabKind::Right});
}

void TUrenOfferteSchrijver::GrandTotal() {
  Alinea(QString::fromStdString("\tTotale gecalculeerde uren " +
                                Afgerond(calc_.GetTijd(DoorberekendeToeslagen))),
         true, false, 0, {kUrenTijdTab}, {TTabKind::Right});
}

void SchilderUrenOfferte(QTextCursor& at, const TCharAttr& marker, TBaseCalc& calc,
                         float percentage) {
  TUrenOfferteSchrijver(at, marker, calc, percentage).Body();
}
