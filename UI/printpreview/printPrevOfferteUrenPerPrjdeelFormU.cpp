/*
 * Writes an hours quote in plain paragraphs with a single time per project part, without going
 * into the lines. The times come from the parts' own GetTijd with DoorberekendeToeslagen, for the
 * project parts as well as the main part's total.
 */
#include "UI/printpreview/printPrevOfferteUrenPerPrjdeelFormU.h"

#include "All/zylText.h"
#include "UI/printpreview/urenOfferteSchrijverU.h"
#include "classes/calcU.h"
#include "classes/projectdeelU.h"

TprintPrevOfferteUrenPerPrjdeelForm::TprintPrevOfferteUrenPerPrjdeelForm(QWidget* owner)
    : TprintPrevBaseOfferteUrenForm(owner) {}

void TprintPrevOfferteUrenPerPrjdeelForm::PaintHoofdProjectdeel(THoofdProjectdeel* deel) {
  WriteParagraph(QString::fromStdString(deel->GetName()), true, false, 14);
  WriteParagraph(QString());
  for (int i = 0; i < deel->ProjectdeelCount(); ++i)
    PaintProjectdeel(deel->GetProjectdeel(i));
  WriteParagraph(QString());
  // Called unconditionally; whether a total appears is decided inside.
  PaintHoofdProjectdeelTotal(deel);
}

void TprintPrevOfferteUrenPerPrjdeelForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  auto* projectdeel = dynamic_cast<Tprojectdeel*>(deel);
  // Lines are only counted here: a part without them gets no paragraph at all.
  if (projectdeel == nullptr || projectdeel->RegelCount() == 0) return;
  WriteParagraph(QString::fromStdString(deel->GetName() + "\t" +
                                        RoundedTime(deel->GetTijd(DoorberekendeToeslagen))),
                 false, false, 0, {kUrenTijdTab}, {TTabKind::Right});
}

void TprintPrevOfferteUrenPerPrjdeelForm::PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) {
  if (!ShowPartTotals(deel)) return;
  // A name that is blank after trimming drops the "voor" as well: "Dak" gives "Totale tijd voor
  // Dak: ", a blank name "Totale tijd: ".
  const std::string voor =
      TrimText(deel->GetName()).empty() ? "" : " voor " + TrimText(deel->GetName());
  WriteParagraph(QString::fromStdString(Format(
      "Totale tijd%s: %s ", voor, RoundedTime(deel->GetTijd(DoorberekendeToeslagen)) + " u")));
}

void TprintPrevOfferteUrenPerPrjdeelForm::SetGrandTotalTabs(std::vector<int>& positions,
                                                           std::vector<TTabKind>& kinds) {
  // Puts the grand total's tab where the project part times have theirs.
  positions = {kUrenTijdTab};
  kinds = {TTabKind::Right};
}
