/*
 * Runs a grid page of bookings for a handler set through SetHandler, which must come first:
 * without a handler, adding, copying, deleting and recomputing do nothing. The row object is the
 * link between screen and data, so an edit goes from grid callback to booking, then back to the
 * cells through ShowRow. Adding, copying and deleting change the handler first, then call the
 * page's Fill to rebuild the rows, and then have the surrounding window show its totals. That
 * window is looked up among the parents each time, so a page also works outside one.
 */
#include "UI/verbruik/baseVerbruikFormU.h"

#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylComponents.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/orders.h"
#include "classes/verbruikPaginasU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "compon/setup.h"

// Builds the grid as the page's whole content and hooks up its callbacks. The Qt::Widget flag
// makes the form an embedded child instead of a window of its own.
TbaseVerbruikForm::TbaseVerbruikForm(QWidget* owner) : TZylBaseForm(owner) {
  setWindowFlags(Qt::Widget);
  HelpNetPanel()->hide();
  grVerbruik = new TSortGrid(this);
  grVerbruik->setObjectName("grVerbruik");
  grVerbruik->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                         goEditing | goAlwaysShowEditor);
  TSortOptions sort = grVerbruik->SortOptions();
  sort.CanSort = true;
  sort.SortStyle = ssAutomatic;
  sort.SortCol = 0;
  sort.SortDirection = sdAscending;
  grVerbruik->SetSortOptions(sort);
  grVerbruik->SetRowHeights(0, 32);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grVerbruik);

  // The grid may ask for a sort style before SetHandler has run; the layout depends on the
  // handler's mode, so until then each column sorts automatically.
  grVerbruik->OnGetSortStyle = [this](QObject*, int col, TSortStyle& style) {
    if (handler_ == nullptr)
      style = ssAutomatic;
    else
      style = IsRegie() ? GetSortStyleRegie(col) : GetSortStyle(col);
  };
  // Opening the date editor already writes to the booking: a date of zero or less becomes today
  // and is stored at once, so the row shows what the editor starts with. Totals are recomputed in
  // OnSetDate, not here.
  grVerbruik->OnGetDate = [this](QObject*, int, int row, int&, int&, TDateTime& date) {
    if (TBaseVerbruik* v = RowVerbruik(row)) {
      if (date <= 0) date = Today();
      v->SetDatum(date);
      ShowRow(row);
    }
  };
  grVerbruik->OnSetDate = [this](QObject*, int, int row, TDateTime date) {
    if (TBaseVerbruik* v = RowVerbruik(row)) {
      v->SetDatum(date);
      ShowRow(row);
      Recompute();
    }
  };
  // Entering past the last cell appends a booking, unless the form is read-only. If no booking can
  // be made, nextCol and nextRow keep the values the grid passed in.
  grVerbruik->OnEnterLastCell = [this](int& nextCol, int& nextRow) {
    if (GetReadOnly()) return;
    if (TBaseVerbruik* v = NewVerbruik()) {
      // Sorting may have put the new booking anywhere, so its row is looked up; the lower bound of
      // 1 keeps the cursor off the header row.
      nextRow = std::max(1, grVerbruik->IndexOfRowObject(v));
      nextCol = NewRowColumn();
    }
  };
}

// A page must override this: SetHandler asks for the widths on its first call, and this version
// throws.
TFloatList TbaseVerbruikForm::getDefaultColWidths() {
  throw EZylException(
      Format("getDefaultColWidths is niet geïmplementeerd voor %s", FormClass()->Name));
}

bool TbaseVerbruikForm::IsMeerwerkHandler() {
  return handler_ != nullptr && handler_->GetSoort() == 2;
}

bool TbaseVerbruikForm::IsRegie() const {
  return handler_ != nullptr && handler_->IsRegiewerk();
}

// Row 0 holds the headers, so it answers nullptr, as do rows outside the grid and data rows
// without a booking. Callers rely on this to skip the blank row of an empty grid.
TBaseVerbruik* TbaseVerbruikForm::RowVerbruik(int row) const {
  if (row < 1 || row >= grVerbruik->RowCount()) return nullptr;
  return dynamic_cast<TBaseVerbruik*>(grVerbruik->GetRowObject(row));
}

TBaseVerbruik* TbaseVerbruikForm::SelectedVerbruik() const {
  return RowVerbruik(grVerbruik->Row());
}

TVerbruikPaginaHouder* TbaseVerbruikForm::Owner() const {
  // The holder interface is no QWidget, hence the dynamic_cast on each ancestor; the nearest one
  // that implements it wins.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* form = dynamic_cast<TVerbruikPaginaHouder*>(w)) return form;
  return nullptr;
}

void TbaseVerbruikForm::ShowCells(int row, const std::vector<std::string>& cells) {
  for (size_t k = 0; k < cells.size(); ++k)
    grVerbruik->SetCells(static_cast<int>(k), row, cells[k]);
}

void TbaseVerbruikForm::FillBookings(int count,
                                     const std::function<TBaseVerbruik*(int)>& booking) {
  // The state is saved before the rows are replaced and restored after the sort, because both
  // steps move bookings to other rows.
  grVerbruik->SaveState();
  std::vector<TBaseVerbruik*> boekingen;
  for (int i = 0; i < count; ++i)
    boekingen.push_back(booking(i));
  FillRows(boekingen);
  grVerbruik->Resort();
  grVerbruik->RestoreState();
}

// Without a layout for the mode the column gets ssNormal; a page without layouts overrides this
// method or accepts that.
TSortStyle TbaseVerbruikForm::GetSortStyleRegie(int col) {
  const TVerbruikLayout* layout = PageLayout(true);
  return layout != nullptr ? layout->Sortering(col) : ssNormal;
}

TSortStyle TbaseVerbruikForm::GetSortStyle(int col) {
  const TVerbruikLayout* layout = PageLayout(false);
  return layout != nullptr ? layout->Sortering(col) : ssNormal;
}

void TbaseVerbruikForm::SetupColumns() {
  if (const TVerbruikLayout* layout = PageLayout(IsRegie())) SetupColumnsOf(*layout);
}

void TbaseVerbruikForm::SetupColumnsOf(const TVerbruikLayout& layout) {
  SetTag(grVerbruik, layout.tag);
  TXStringList koppen;
  for (const TVerbruikKolom& k : layout.kolommen)
    koppen.Add(k.kop);
  SetGridHeadersFromList(grVerbruik, koppen);
}

// Puts booking i on row i + 1 and leaves the cell texts to the page's ShowRow. The bookings stay
// in the given order; sorting is up to the caller, as FillBookings does.
void TbaseVerbruikForm::FillRows(const std::vector<TBaseVerbruik*>& bookings) {
  grVerbruik->BeginUpdate();
  grVerbruik->ClearRows();
  // At least two rows remain, the header and one data row: no bookings give 2 rows with row 1
  // blank, three bookings give 4.
  grVerbruik->SetRowCount(std::max<int>(2, static_cast<int>(bookings.size()) + 1));
  // Old texts and row objects are wiped first, so a row that gets no booking cannot still point to
  // an earlier one.
  for (int row = 1; row < grVerbruik->RowCount(); ++row) {
    for (int col = 0; col < grVerbruik->ColCount(); ++col)
      grVerbruik->SetCells(col, row, "");
    grVerbruik->SetRowObject(row, nullptr);
  }
  for (size_t i = 0; i < bookings.size(); ++i) {
    grVerbruik->SetRowObject(static_cast<int>(i) + 1, bookings[i]);
    ShowRow(static_cast<int>(i) + 1);
  }
  grVerbruik->EndUpdate();
}

bool TbaseVerbruikForm::SelectVerbruik(const TBaseVerbruik* booking) {
  if (booking == nullptr) return false;
  return grVerbruik->SelectRowObject(booking) > 0;
}

// Can be called again for another handler: headers, rows and totals follow the new one, while the
// column widths are loaded once per form.
void TbaseVerbruikForm::SetHandler(TBaseVerbruikHandler* handler) {
  ZYL_ASSERT(handler != nullptr, "SetHandler zonder handler");
  handler_ = handler;
  // Sets the grid's tag, under which its columns are remembered, so it has to precede the loading
  // of the widths.
  SetupColumns();
  if (!columnsLoaded_) {
    const TFloatList widths = getDefaultColWidths();
    // A layout never stored restores nothing: then the shares of the page.
    if (!LoadGridColumnsList(grVerbruik, &widths, false))
      LoadGridColumnsList(grVerbruik, &widths, true);
    columnsLoaded_ = true;
  }
  Fill();
  if (TVerbruikPaginaHouder* owner = Owner()) {
    owner->ShowTotals();
    owner->ApplyWinstPercentageRule();
  }
}

void TbaseVerbruikForm::RemoveEmptyRows() {
  if (handler_ == nullptr) return;
  // Each empty booking is detached from its row before the handler removes it, so the grid holds
  // no reference to it afterwards. The row itself stays; this method does not refill the grid.
  for (int row = grVerbruik->RowCount() - 1; row >= 1; --row) {
    TBaseVerbruik* v = RowVerbruik(row);
    if (v == nullptr || !v->IsEmpty()) continue;
    grVerbruik->SetRowObject(row, nullptr);
    handler_->VerwijderVerbruik(v, true);
  }
}

// The handler gets the booking before Fill, since Fill rebuilds the rows from the page's bookings;
// selecting it has to wait until its row exists.
TBaseVerbruik* TbaseVerbruikForm::NewVerbruik() {
  if (handler_ == nullptr) return nullptr;
  TBaseVerbruik* v = CreateVerbruik();
  if (v == nullptr) return nullptr;
  handler_->AddVerbruik(v, true);
  Fill();
  SelectVerbruik(v);
  if (TVerbruikPaginaHouder* owner = Owner()) owner->ShowTotals();
  return v;
}

TBaseVerbruik* TbaseVerbruikForm::CopySelected() {
  TBaseVerbruik* bron = SelectedVerbruik();
  if (handler_ == nullptr || bron == nullptr) return nullptr;
  // The column is noted before Fill rebuilds the grid, so the cursor can return to the same column
  // in the copy's row.
  const int col = grVerbruik->Col();
  TBaseVerbruik* kopie = CreateVerbruik();
  if (kopie == nullptr) return nullptr;
  kopie->Assign(bron);
  // Clears whatever invoice Assign may have brought along; a copy that kept it would count as
  // invoiced and be refused by DeleteSelected.
  kopie->SetFactuur(nullptr);
  handler_->AddVerbruik(kopie, true);
  Fill();
  if (TVerbruikPaginaHouder* owner = Owner()) owner->ShowTotals();
  SelectVerbruik(kopie);
  grVerbruik->SetCol(col);
  grVerbruik->setFocus();
  return kopie;
}

void TbaseVerbruikForm::SaveGridSettings() {
  // A page that never got a handler has loaded no widths, and saving then would replace the
  // remembered ones with the grid's initial widths.
  if (columnsLoaded_) SaveGridColumns(grVerbruik);
}

// Refuses an invoiced booking with a warning and leaves grid and handler as they were.
bool TbaseVerbruikForm::DeleteSelected() {
  TBaseVerbruik* v = SelectedVerbruik();
  if (v == nullptr || handler_ == nullptr) return false;
  if (v->IsGefactureerd()) {
    WarningDlg("Verbruik zit in factuur verwerkt",
               Format("Het gekozen verbruik %s is al in factuur %s verwerkt en kan dus niet "
                      "gewist worden.",
                      "(" + v->GetDescription() + ")", "'" + v->GetFactuurCode() + "'"));
    return false;
  }
  const int row = grVerbruik->Row();
  grVerbruik->SetRowObject(row, nullptr);
  handler_->VerwijderVerbruik(v, true);
  Fill();
  // Keeps the cursor near the deleted row. With three bookings and row 3 deleted, a refill through
  // FillRows leaves 3 rows including the header, so min(3, 2) selects row 2; with none left it is
  // row 1.
  grVerbruik->SetRow(std::max(1, std::min(row, grVerbruik->RowCount() - 1)));
  if (TVerbruikPaginaHouder* owner = Owner()) owner->ShowTotals();
  return true;
}

void TbaseVerbruikForm::Recompute() {
  if (handler_ == nullptr) return;
  // The project gets its new totals before the window refreshes, so that the results are shown
  // after the store and not before it.
  handler_->StoreTotalsInProject();
  if (TVerbruikPaginaHouder* owner = Owner()) {
    owner->RefreshResultaten();
    owner->ShowTotals();
  }
}
