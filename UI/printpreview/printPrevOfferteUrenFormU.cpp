/*
 * Writes an hours quote as tabbed paragraphs, one small table per project part. Each main part
 * goes down to its project parts and from there to their lines, where the rows are worked out from
 * the systems and operations of a line. Row times are summed from the operations, while the totals
 * are asked from the part itself with DoorberekendeToeslagen. The time column and the totals share
 * one right tab, so the figures stay under each other.
 */
#include "UI/printpreview/printPrevOfferteUrenFormU.h"

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcElt.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"

namespace {

constexpr int kUrenBouwdeelTab = 4300;
constexpr int kUrenTijdTab = 8800;
// The space between the two tabs, 8800 - 4300 = 4500, to which the middle column's text is fitted;
// it has to change with them.
constexpr int kUrenBewerkingBreedte = 4500;

}  // namespace

TprintPrevOfferteUrenForm::TprintPrevOfferteUrenForm(QWidget* owner)
    : TprintPrevBaseOfferteUrenForm(owner) {}

void TprintPrevOfferteUrenForm::PaintHoofdProjectdeel(THoofdProjectdeel* deel) {
  WriteParagraph(QString::fromStdString(deel->GetName()), true, false, 14);
  WriteParagraph(QString());
  for (int i = 0; i < deel->ProjectdeelCount(); ++i) {
    PaintProjectdeel(deel->GetProjectdeel(i));
    // Also written after a part that painted nothing.
    WriteParagraph(QString());
  }
  WriteParagraph(QString());
  if (ShowPartTotals(deel)) PaintHoofdProjectdeelTotal(deel);
}

void TprintPrevOfferteUrenForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  auto* projectdeel = dynamic_cast<Tprojectdeel*>(deel);
  // Other kinds of part and parts without lines stop here, before a heading, column header or
  // total is written.
  if (projectdeel == nullptr || projectdeel->RegelCount() == 0) return;
  WriteParagraph(QString::fromStdString(deel->GetName()), true, false, 12);
  PaintColumnHeader();
  const int n = projectdeel->RegelCount();
  for (int i = 0; i < n; ++i)
    PaintRegel(projectdeel->GetRegel(i), i == n - 1);
  PaintProjectdeelTotal(deel);
}

void TprintPrevOfferteUrenForm::PaintColumnHeader() {
  WriteParagraph(QStringLiteral("Bouwdeel\tSysteem/bewerking\tTijd"), true, true, 0,
                 {kUrenBouwdeelTab, kUrenTijdTab}, {TTabKind::Left, TTabKind::Right});
}

// Gathers the rows first and writes them afterwards, because the last row of the part's last line
// is written differently. With a completely used system whose operations take 30 and 45 minutes
// and one operation of 10 without a system, the rows are 75 and 10.
void TprintPrevOfferteUrenForm::PaintRegel(TProjectDeelRegel* regel, bool laatsteRegel) {
  struct TUrenRij {
    std::string bouwdeel, wat;
    double minuten;
  };
  // A line without a building part shows its own name in the first column.
  const std::string bouwdeel =
      regel->GetBouwdeel() != nullptr ? regel->GetBouwdeel()->GetName() : regel->GetName();
  std::vector<TUrenRij> rijen;
  TSysteemList systemen, getoond;
  regel->CollectSystemen(systemen);
  for (TSysteem* systeem : systemen) {
    // Operations of a system that is not completely used get their own rows further down.
    if (!regel->IsSysteemVolledig(systeem)) continue;
    double minuten = 0;
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      if (regel->GetBewerking(i)->GetSysteem() == systeem)
        minuten += regel->GetBewerking(i)->BerekenTijd();
    rijen.push_back({bouwdeel, systeem->GetCode(), minuten});
    // Remembered so that the lambda below leaves out operations whose time is already in a system
    // row.
    getoond.Add(systeem);
  }
  auto bewerking = [&](TconcrBewerking* b) {
    if (b->GetSysteem() != nullptr && getoond.IndexOf(b->GetSysteem()) >= 0) return;
    rijen.push_back({bouwdeel, b->GetBewerking() != nullptr ? b->GetBewerking()->GetName() : "",
                     b->BerekenTijd()});
  };
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    bewerking(regel->GetBewerking(i));
  for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
    bewerking(regel->GetLosseBewerking(i));
  for (size_t r = 0; r < rijen.size(); ++r) {
    QTextCursor at = Editor()->textCursor();
    const QString tekst = FitText(at, QString::fromStdString(rijen[r].bouwdeel), kUrenBouwdeelTab) +
                          QStringLiteral("\t") +
                          FitText(at, QString::fromStdString(rijen[r].wat), kUrenBewerkingBreedte) +
                          QStringLiteral("\t");
    const QString tijd = QString::fromStdString(MinutesToHMText(CorrectedTime(rijen[r].minuten)));
    // True for a single row at most: with three rows in the last line that is r = 2.
    const bool onderstreep = laatsteRegel && r + 1 == rijen.size();
    // The underlined time is left out here and inserted below with its own format; the tab that
    // ends tekst already puts it in the time column.
    WriteParagraph(onderstreep ? tekst : tekst + tijd, false, false, 0,
                   {kUrenBouwdeelTab, kUrenTijdTab}, {TTabKind::Left, TTabKind::Right});
    if (onderstreep) {
      // The part's last time is underlined: its total follows.
      QTextCursor c = Editor()->textCursor();
      QTextCharFormat f = c.charFormat();
      f.setFontUnderline(true);
      c.insertText(QStringLiteral("  ") + tijd, f);
      // textCursor() returned a copy, so the editor is given the moved cursor explicitly.
      Editor()->setTextCursor(c);
    }
  }
}

void TprintPrevOfferteUrenForm::PaintProjectdeelTotal(TBaseProjectDeel* deel) {
  // The leading tab runs to the right tab of the time column, so the total ends where the row
  // times end.
  WriteParagraph(
      QString::fromStdString("\tTotaal " + RoundedTime(deel->GetTijd(DoorberekendeToeslagen))),
      false, false, 0, {kUrenTijdTab}, {TTabKind::Right});
}

void TprintPrevOfferteUrenForm::PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) {
  WriteParagraph(
      QString::fromStdString("\t" + Format("Totale tijd voor %s: %s", deel->GetName(),
                                           RoundedTime(deel->GetTijd(DoorberekendeToeslagen)))),
      true, false, 0, {kUrenTijdTab}, {TTabKind::Right});
}

void TprintPrevOfferteUrenForm::SetGrandTotalTabs(std::vector<int>& positions,
                                                  std::vector<TTabKind>& kinds) {
  positions = {kUrenTijdTab};
  kinds = {TTabKind::Right};
}
