/*
 * Prints a results grid through a letter template. PrintResultaten copies the grid's texts into a
 * painter and passes it to the preview form of the given class, whose Execute finds the matching
 * letter, prepares the macros, fills the document and shows it. At the results macro's marker the
 * form paints a period line and then the table with its totals. The base form fixes that order;
 * derived forms choose the kind of letter and the columns. Texts, totals and period are kept in
 * the form, so that a refill can paint from them.
 */
#include "UI/management/printPrevBaseResultatenFormU.h"

#include "DataAccess/programSessionU.h"
#include "UI/formRegistryU.h"
#include "UI/management/managementAfdrukkenU.h"
#include "classes/briefU.h"
#include "documents/macroHandlerU.h"
#include "documents/rtfTablePainter.h"
#include "documents/textFinder.h"

namespace {

// The print's headers replace the grid's; the last four columns are money.
void ResultaatKolommen(TTablePainter& p, const std::vector<std::string>& koppen,
                       const std::vector<int>& procenten) {
  for (int c = 0; c < static_cast<int>(koppen.size()); ++c)
    p.SetHeaderText(c, koppen[c]);
  std::vector<TMoney> bedragen;
  for (int procent : procenten)
    bedragen.push_back(procent * MoneyScale);
  p.SetColPercentages(bedragen);
  // Ten headers give laatste 9 and money columns 6 to 9; six headers give 2 to 5. With fewer than
  // four the column numbers would turn negative.
  const int laatste = static_cast<int>(koppen.size()) - 1;
  p.SetMoneyCols({laatste - 3, laatste - 2, laatste - 1, laatste});
}

// The letter shown by this preview. Its viewer is compared by class id: a
// letter read before the forms were registered holds the placeholder. A
// letter whose viewer is unknown is found by its kind.
TBrief* BriefVanVoorbeeld(TFormClass voorbeeld, TClass soort) {
  // Without a session there is no letter, and Execute then answers mrCancel. The first letter with
  // a matching viewer wins; the kind is tried only after all letters have been compared.
  auto* sessie = gSessionRoles.programSession;
  if (sessie == nullptr) return nullptr;
  TBriefHandler& brieven = sessie->Brieven();
  for (int i = 0; i < brieven.Count(); ++i) {
    TBrief* brief = brieven.Get(i);
    if (brief->GetViewerForm() != nullptr && brief->GetViewerForm()->ClassId == voorbeeld->ClassId)
      return brief;
  }
  return soort != nullptr ? brieven.FindBriefByClass(soort) : nullptr;
}

}  // namespace

TprintPrevBaseResultatenForm::TprintPrevBaseResultatenForm(QWidget* owner)
    : TPrintPrevLosBriefForm(owner) {}

int TprintPrevBaseResultatenForm::Execute(const TDateRange& periode, TTablePainter& painter,
                                          const TTotResultaten& totalen) {
  // The form keeps its own copy: every fill (also after the template was
  // edited) starts from the window's texts again.
  teksten_.CopyTexts(painter);
  totalen_ = totalen;
  periode_ = periode;
  TBrief* brief = BriefVanVoorbeeld(FormClass(), BriefSoort());
  if (brief == nullptr) return mrCancel;
  SetBrief(brief);
  setWindowTitle(QString::fromStdString(brief->GetMenuNaam()));
  PrepareMacros();
  Fill();
  return ShowModal();
}

void TprintPrevBaseResultatenForm::PrepareMacros() {
  TMacrohandler& handler = Handler();
  // Emptied first, so that a second Execute on the same form starts from a clean list.
  Macros().Clear();
  handler.GetAlgemeneMacros(Macros());
  handler.GetResultatenMacros(Macros());
}

void TprintPrevBaseResultatenForm::Fill() {
  VulBrief([this] { LoadTemplate(); }, true);
}

void TprintPrevBaseResultatenForm::PaintAtMarkers() {
  ReplaceMacroMarker(TProjectenResultatenMacro::StaticClass(),
                     [this] { PaintAtMarker(MarkerAttr()); });
}

void TprintPrevBaseResultatenForm::PaintAtMarker(const TCharAttr& marker) {
  TRtfTablePainter* p = GetTablePainter();
  p->Clear();
  // The table takes over the character attributes of the marker it replaces. A marker without a
  // font size leaves the painter as it is.
  if (marker.fontSize > 0) ApplyCharAttrToPainter(*p, marker, *Document());
  Refill();
}

void TprintPrevBaseResultatenForm::Refill() {
  // The period line is a table of its own, two columns of 10 and 90 percent, with a temporary
  // painter. It is painted and removed before the results are laid out, because PaintResultTable
  // and PaintTotals fill whichever painter GetTablePainter answers.
  TRtfTablePainter* regel = NewTablePainter();
  regel->FitToPage();
  if (MarkerAttr().fontSize > 0) ApplyCharAttrToPainter(*regel, MarkerAttr(), *Document());
  regel->SetColCount(2);
  regel->SetColPercentages({10 * MoneyScale, 90 * MoneyScale});
  regel->SetHeaders({"Periode:", periode_.Caption()});
  regel->AddEmptyRow();
  for (int c = 0; c < 2; ++c) {
    regel->GetHeaderCell(c)->SetAlignment(taLeftJustify);
    regel->GetHeaderCell(c)->SetFontStyles(fsBold);
  }
  PaintTable(true);
  RemoveLastTablePainter();

  // The totals are added before the headers are aligned and the table is painted, so both steps
  // work on the complete table.
  PaintResultTable();
  PaintTotals();
  // Each header over its column's values (a customer's name or a project's
  // description from where it starts, an amount ending where it ends), not
  // centred beside them.
  GetTablePainter()->AlignHeadersWithColumns();
  PaintTable(false);
}

void TprintPrevBaseResultatenForm::PaintResultTable() {
  TRtfTablePainter* p = GetTablePainter();
  // The grid's header texts come along with this copy. Derived forms therefore call this method
  // first and set their own headers afterwards; the other way round the copy would overwrite them.
  p->CopyTexts(teksten_);
  p->FitToPage();
  p->FormatHeader();
}

TprintPrevProjectenResultatenForm::TprintPrevProjectenResultatenForm(QWidget* owner)
    : TprintPrevBaseResultatenForm(owner) {
  setWindowTitle(QStringLiteral("Resultaten per project"));
}

void TprintPrevProjectenResultatenForm::PaintResultTable() {
  TprintPrevBaseResultatenForm::PaintResultTable();
  ResultaatKolommen(*GetTablePainter(),
                    {"Projectcode", "klant", "omschrijving", "datum", "soort", "status", "offerte",
                     "kostprijs", "winst", "winstperc"},
                    {10, 20, 18, 9, 6, 7, 7, 7, 7, 7});
}

TClass TprintPrevProjectenResultatenForm::BriefSoort() const {
  return TProjectenResultaatBrief::StaticClass();
}

void TprintPrevProjectenResultatenForm::PaintTotals() {
  TRtfTablePainter* p = GetTablePainter();
  const int laatste = p->LastCol();
  // The totals row does not exist yet, so LastRow() is still the last row copied from the grid.
  // Underlining its four amounts, columns 6 to 9 of ten, draws the line above the totals.
  for (int c = laatste - 3; c <= laatste; ++c)
    p->GetCell(c, p->LastRow())->IncludeFontStyle(fsUnderline);
  const int rij = p->AddEmptyRow();
  // The indexes run against the columns: text 1 belongs under "offerte" and text 0 under
  // "kostprijs".
  p->SetCellText(laatste - 3, rij, Totalen().GetText(1));
  p->SetCellText(laatste - 2, rij, Totalen().GetText(0));
  p->SetCellText(laatste - 1, rij, Totalen().WinstText());
  p->SetCellText(laatste, rij, Totalen().PercentText());
}

TprintPrevProjectenResultatenGroupByKlantForm::TprintPrevProjectenResultatenGroupByKlantForm(
    QWidget* owner)
    : TprintPrevBaseResultatenForm(owner) {
  setWindowTitle(QStringLiteral("Resultaten per klant"));
}

void TprintPrevProjectenResultatenGroupByKlantForm::PaintResultTable() {
  TprintPrevBaseResultatenForm::PaintResultTable();
  TRtfTablePainter* p = GetTablePainter();
  ResultaatKolommen(*p,
                    {"klant", "projecten", "offerteprijzen", "kostprijzen", "winst", "winstperc."},
                    {40, 12, 12, 12, 12, 12});
  // Column 1, "projecten", falls outside the money columns 2 to 5 and gets its own alignment.
  p->GetCol(1)->SetAlignment(taCenter);
}

int PrintResultaten(int previewClassId, QWidget* owner, const TDateRange& periode, int colCount,
                    int rowCount, const std::function<std::string(int col, int row)>& cellText,
                    const TTotResultaten& totalen) {
  TFormClass cls = FindFormClass(previewClassId);
  if (cls == nullptr) return mrCancel;
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, owner);
  // The id may lead to a form of another kind, such as a placeholder; the cast finds that out
  // before anything is painted. The unique_ptr frees the form on every return.
  auto* preview = dynamic_cast<TprintPrevBaseResultatenForm*>(form.get());
  if (preview == nullptr) return mrCancel;
  // The painter can be local, because Execute copies its texts into the form before the window is
  // shown.
  TRtfTablePainter painter(preview->Document());
  FillTablePainterFromGrid(colCount, rowCount, cellText, painter);
  return preview->Execute(periode, painter, totalen);
}

TClass TprintPrevProjectenResultatenGroupByKlantForm::BriefSoort() const {
  return TProjectenResultaatGroupByKlantBrief::StaticClass();
}
