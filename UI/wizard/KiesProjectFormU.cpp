// The choose-project step.
#include "UI/wizard/KiesProjectFormU.h"

#include "All/zylDates.h"
#include "UI/baseForms/ZoekFormU.h"
#include "classes/namedLiSearcher.h"
#include "compon/SortGrid.h"
#include "compon/setup.h"

namespace {

// Fills a sortable grid with one row per project summary and lets the user pick one. Execute ties
// each summary to its row as the row object before it sorts, and GetChosen reads that object from
// the current row, so the choice does not depend on the list's order. The row objects are the
// caller's own summaries, which must therefore still exist when GetChosen is called.
constexpr int kKiesProjectGridTag = 44;

// A start date that could not be read shows as such, not as an empty one.
std::string StartDatumTekst(const TprojectNotOpen& s) {
  for (const std::string& veld : s.onleesbareVelden)
    if (veld == "startDatum") return "onleesbaar";
  return DateToDMYText(s.startdatum);
}

}  // namespace

TKiesProjectForm::TKiesProjectForm(QWidget* owner)
    : TNieuwProjectStapForm(owner),
      grProjecten(new TSortGrid(Client())),
      zoek_(new TzoekForm(this, Onderpaneel(), nullptr, TNamedListSearcher::StaticClass())) {
  grProjecten->setProperty("tag", kKiesProjectGridTag);
  grProjecten->SetOptions(grProjecten->Options() | goRowSelect);
  // The start date is shown day first, so sorted as plain text 01-12-2024 would come before
  // 02-01-2023; column 3 therefore sorts as a date.
  grProjecten->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col == 3 ? ssDateTime : ssNormal;
  };
  grProjecten->OnGetCellFormat = [](QObject*, int col, int row, TGridDrawState,
                                    TFormatOptions& format, TEditorKind&) {
    if (row >= 1 && col >= 3) format.AlignmentHorz = taCenter;
  };
  resize(640, 420);
}

int TKiesProjectForm::Execute(const std::string& caption,
                              const TprojectNotOpenList& samenvattingen) {
  BeginStap(caption);
  LoadSettings();
  LoadBounds();
  TSortGrid* g = grProjecten;
  g->SetColCount(5);
  // There is at least one row below the heading: three summaries give 4 rows, and an empty list
  // gives 2, the second one blank.
  g->SetRowCount(std::max(2, samenvattingen.Count() + 1));
  const char* const koppen[5] = {"code", "omschrijving", "klant", "startdatum", "in archief"};
  for (int c = 0; c < 5; ++c)
    g->SetCells(c, 0, koppen[c]);
  LoadGridColumns(g, {15, 35, 25, 15, 10}, true);
  for (int r = 1; r < g->RowCount(); ++r) {
    TprojectNotOpen* s = r - 1 < samenvattingen.Count() ? samenvattingen.Get(r - 1) : nullptr;
    // The blank row gets nullptr explicitly, which replaces an object left by an earlier call and
    // makes GetChosen answer nullptr there.
    g->SetRowObject(r, s);
    g->SetCells(0, r, s ? s->GetCode() : "");
    g->SetCells(1, r, s ? s->GetName() : "");
    g->SetCells(2, r, s ? s->klantNaam : "");
    g->SetCells(3, r, s ? StartDatumTekst(*s) : "");
    g->SetCells(4, r, s ? (s->inArchief ? "Ja" : "Nee") : "");
  }
  g->Resort();
  // Row 0 is the heading, which GetChosen does not accept as a choice.
  if (g->Row() < 1) g->SetRow(1);
  // Black on light green, the hit selected when the user goes to it.
  zoek_->StartSearch(g, "", 0x80FF80, 0x000000, true);
  const int result = ShowModal();
  SaveGridColumns(g);
  SaveBounds();
  return result;
}

TprojectNotOpen* TKiesProjectForm::GetChosen() const {
  const int row = grProjecten->Row();
  return row >= 1 ? dynamic_cast<TprojectNotOpen*>(grProjecten->GetRowObject(row)) : nullptr;
}

void TKiesProjectForm::ArrangeControls() {
  TNieuwProjectStapForm::ArrangeControls();
  grProjecten->setGeometry(8, 8, Client()->width() - 16, Client()->height() - 16);
  // The search bar in the left half of the bottom row, the buttons centred
  // in the right half, 3 apart.
  const int half = width() / 2;
  zoek_->setGeometry(10, (Onderpaneel()->height() - zoek_->height()) / 2, half - 20,
                     zoek_->height());
  // The buttons' total width with two gaps of 3: three buttons of 105 make 321. In a form 800 wide
  // they start at 400 + 39 = 439. At 600 the half is too narrow, so the start moves left from 300
  // to 279 and the row ends at the edge.
  const int rij = btnAfbreken->width() + btnVorige->width() + btnVolgende->width() + 2 * 3;
  // Never past the right edge.
  int x = std::min(half + std::max(0, (half - rij) / 2), width() - rij);
  for (TZylBitButton* b : {btnAfbreken, btnVorige, btnVolgende}) {
    b->move(x, (Onderpaneel()->height() - b->height()) / 2);
    x += b->width() + 3;
  }
}
