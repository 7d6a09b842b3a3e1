/*
 * Prints the open hours as a letter with a seven-column table. PrintUrenTeDoen looks up the letter
 * and runs a modal preview on the stack; Execute hands that preview its letter and records and
 * then fills it, and PaintManagementTable builds the table from the records. The row texts come
 * from UrenTeDoenRijTeksten, which the window's grid uses too, so screen and paper show the same
 * values.
 */
#include "UI/management/printPrevOverzUrenTedoenFormU.h"

#include <QApplication>

#include "All/zylDates.h"
#include "DataAccess/programSessionU.h"
#include "UI/management/managementAfdrukkenU.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "classes/projectWalkerU.h"
#include "documents/rtfTablePainter.h"
#include "documents/textFinder.h"

// The order of these seven texts is the column order of both the printed table and the window's
// grid, so a change here must be followed in both. The record must have a project, because it is
// dereferenced unchecked; a project without a customer gets an empty name.
std::vector<std::string> UrenTeDoenRijTeksten(const TProjectOpenStaandeUrenOverzicht& record) {
  const TProject& project = *record.GetProject();
  const TKlant* klant = project.GetKlant();
  return {project.GetCode(),
          project.GetOmschrijving(),
          klant != nullptr ? klant->GetVolledigeNaam() : "",
          DateToDMYText(project.GetUitvoerDatum()),
          record.GecalculeerdText(),
          record.GewerktText(),
          record.ResterendText()};
}

TprintPrevOverzUrenTedoenForm::TprintPrevOverzUrenTedoenForm(QWidget* owner)
    : TprintPrevManagementForm(owner) {
  setWindowTitle(QStringLiteral("Open staande uren"));
}

int TprintPrevOverzUrenTedoenForm::Execute(TBrief* brief, TBaseProjectOverzichtList* lijst) {
  ZYL_ASSERT(brief != nullptr && lijst != nullptr, "uren te doen zonder brief of lijst");
  // Letter and list are set before Fill, because PaintManagementTable paints nothing while lijst_
  // is null. The list is only borrowed and has to outlive the modal preview.
  SetBrief(brief);
  lijst_ = lijst;
  Fill();
  // The caller's hourglass must not stay over the preview.
  while (QApplication::overrideCursor() != nullptr)
    QApplication::restoreOverrideCursor();
  return ShowModal();
}

void TprintPrevOverzUrenTedoenForm::PaintManagementTable(const TCharAttr& marker) {
  if (lijst_ == nullptr) return;
  TRtfTablePainter* p = GetTablePainter();
  p->Clear();
  p->FitToPage();
  // A marker without a positive font size leaves the painter's own font in place.
  if (marker.fontSize > 0) ApplyCharAttrToPainter(*p, marker, *Document());
  p->SetAlignment(taRightJustify);
  p->SetHeaders({"code", "omschrijving", "klant", "uitvoer", "uren", "uren", "uren"});
  p->SetRowTexts(1, {"", "", "", "datum", "(calc.)", "(gew.)", "(rest.)"});
  p->FormatHeader();
  // The header runs over two lines and is underlined once, under the second.
  for (int c = 0; c < p->ColCount(); ++c) {
    TCell* kop = p->GetHeaderCell(c);
    // Read after FormatHeader, so the second header line takes over the style and alignment that
    // the first line was given.
    const TFontStyles stijl = kop->GetFontStyles();
    const uint8_t uitlijning = kop->GetAlignment();
    kop->SetFontStyles(stijl & ~fsUnderline);
    TCell* tweede = p->GetCell(c, 1);
    tweede->SetFontStyles(stijl | fsUnderline);
    tweede->SetAlignment(uitlijning);
    tweede->SetUnderlineTabs(true);
  }
  // The shares add up to 100: 10 + 30 + 21 + 12 + 9 + 9 + 9.
  p->SetColPercentages({10 * MoneyScale, 30 * MoneyScale, 21 * MoneyScale, 12 * MoneyScale,
                        9 * MoneyScale, 9 * MoneyScale, 9 * MoneyScale});
  p->SetColAlignments({taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taRightJustify,
                       taRightJustify, taRightJustify});
  p->UpdateCellPercentages();
  // Widens only the two header rows of the date and hours columns. It runs before any record is
  // added, so this loop never touches a data row.
  for (int c = 3; c < p->ColCount(); ++c)
    for (int rij : {0, 1}) {
      TCell* cel = p->GetCell(c, rij);
      cel->SetWidthShare(cel->GetWidthShare() + 2);
    }
  for (TBaseProjectOverzicht* record : *lijst_) {
    auto* uren = dynamic_cast<TProjectOpenStaandeUrenOverzicht*>(record);
    // Skipping records without a project protects the unchecked dereference in
    // UrenTeDoenRijTeksten.
    if (uren != nullptr && uren->GetProject() != nullptr) p->AddRow(UrenTeDoenRijTeksten(*uren));
  }
  PaintTable(true);
}

int PrintUrenTeDoen(QWidget* owner, TBaseProjectOverzichtList& lijst) {
  auto* sessie = gSessionRoles.programSession;
  TBrief* brief = sessie != nullptr
                      ? sessie->Brieven().FindBriefByClass(TOverzichtUrenTeGaanBrief::StaticClass())
                      : nullptr;
  // Without a session or a letter of this kind nothing is shown, and the caller gets the same
  // answer as for a cancelled preview.
  if (brief == nullptr) return mrCancel;
  TprintPrevOverzUrenTedoenForm preview(owner);
  return preview.Execute(brief, &lijst);
}
