/*
 * Shows general-cost bookings in a grid and writes cell edits back to them. Drawing and editing
 * both reach a row's booking through RowBooking, and IsRegie() picks the column layout. An edit
 * goes through ValidateCell into the booking, after which the row is redrawn from that booking and
 * the totals are recomputed if the outcome asks for it.
 */
#include "UI/verbruik/VerbruikAlgemeenFormU.h"

#include <optional>

#include "All/widgets/zylComponents.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/verbruik/verbruikFormU.h"
#include "classes/orders.h"
#include "classes/verbruikPaginasU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"

TVerbruikAlgemeenForm::TVerbruikAlgemeenForm(QWidget* owner) : TbaseVerbruikForm(owner) {
  SetTag(grVerbruik, AlgemeenLayout(false).tag);
  grVerbruik->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    // The layout is looked up on each call, so a changed IsRegie() applies without reinstalling
    // the handler.
    canEdit =
        !GetReadOnly() && RowBooking(row) != nullptr && AlgemeenLayout(IsRegie()).IsBewerkbaar(col);
  };
  grVerbruik->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                       TFormatOptions& f, TEditorKind& kind) {
    f.Font.Color = clBlack;
    if (row == 0) {
      SetHeaderCellFormat(grVerbruik, true, f);
      return;
    }
    if (col == GetDateColumn()) kind = ekDate;
    if (col == 1 || col == 2)
      f.AlignmentHorz = taCenter;
    else if (col >= 3)
      f.AlignmentHorz = taRightJustify;
  };
  grVerbruik->OnCellValidate = [this](QObject*, int col, int row, const std::string& oldText,
                                      std::string& text, bool& valid) {
    valid = ValidateCell(col, row, oldText, text);
  };
}

// Null when the row has no booking or one of another type; callers must test for it.
TVerbruikAlgemeen* TVerbruikAlgemeenForm::RowBooking(int row) const {
  return dynamic_cast<TVerbruikAlgemeen*>(RowVerbruik(row));
}

const TVerbruikLayout* TVerbruikAlgemeenForm::PageLayout(bool regie) const {
  return &AlgemeenLayout(regie);
}

TFloatList TVerbruikAlgemeenForm::getDefaultColWidths() {
  if (IsRegie()) return TFloatList{30, 20, 20, 12, 12};
  return TFloatList{64, 13, 12, 10};
}

void TVerbruikAlgemeenForm::ShowRow(int row) {
  TVerbruikAlgemeen* v = RowBooking(row);
  if (v == nullptr) return;
  ShowCells(row, AlgemeenRij(*v, IsRegie()));
}

void TVerbruikAlgemeenForm::Fill() {
  TBaseVerbruikHandler* h = Handler();
  // Without a handler the count is 0, leaving no index for which the lambda would dereference the
  // null h.
  FillBookings(h != nullptr ? h->AantalVerbruikAlgemeen() : 0, [h](int i) { return h->GetVerbruikAlgemeen(i); });
}

TBaseVerbruik* TVerbruikAlgemeenForm::CreateVerbruik() {
  auto* v = new TVerbruikAlgemeen();
  v->SetDatum(Now());
  return v;
}

bool TVerbruikAlgemeenForm::ShowsWinstPercentage() {
  return Handler() != nullptr && (Handler()->IsProjectRegiewerk() || Handler()->IsRegiewerk());
}

bool TVerbruikAlgemeenForm::ValidateCell(int col, int row, const std::string& oldText,
                                         std::string& text) {
  TVerbruikAlgemeen* v = RowBooking(row);
  if (v == nullptr) return true;
  // Stays empty unless the owner has automatic profit switched on, so an absent percentage differs
  // from one of 0.
  std::optional<TMoney> winst;
  if (TVerbruikPaginaHouder* owner = Owner(); owner != nullptr && owner->AutoWinstPercentage())
    winst = owner->WinstPercentage();
  const TCelInvoer invoer = ZetAlgemeenCel(*v, IsRegie(), col, text, winst);
  // Redrawn before the outcome is tested, so the row shows the booking's values after a refused
  // entry too.
  ShowRow(row);
  if (!invoer.geldig) {
    if (invoer.melding.empty()) {
      // Dates come from the picker: the cell keeps what it showed.
      text = oldText;
      return true;
    }
    ShowMessageBeep(invoer.melding);
    return false;
  }
  // Hands the grid the text ShowRow just wrote, not the raw typing.
  text = grVerbruik->Cells(col, row);
  if (invoer.herbereken) Recompute();
  return true;
}
