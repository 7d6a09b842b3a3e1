// The grid searcher.
#include "compon/gridSearch.h"

// Colours the cells of a grid that match a text and steps through them. The constructor saves
// three of the grid's handlers and installs its own, which call the saved ones first so that the
// hit colours win. The hits live in search_, and FirstHit and NextHit pass the one they find to
// GoTo, which brings it into view.
TGridSearcher::TGridSearcher(QObject* owner, TSortGrid* grid, const std::string& text,
                             TZylColor background, TZylColor textColour)
    : QObject(owner), grid_(grid), background_(background), textColour_(textColour) {
  previousFormat_ = grid->OnGetCellFormat;
  previousValidate_ = grid->OnCellValidate;
  previousColors_ = grid->OnGetSelectedColors;
  grid->OnGetCellFormat = [this](QObject* sender, int col, int row, TGridDrawState state,
                                 TFormatOptions& format, TEditorKind& kind) {
    if (previousFormat_) previousFormat_(sender, col, row, state, format, kind);
    if (HasHits() && marking_ && searching_ && IsHit(col, row)) {
      format.Brush = {background_, Qt::SolidPattern};
      format.Font.Color = textColour_;
    }
  };
  grid->OnGetSelectedColors = [this](QObject* sender, int col, int row, bool canEdit,
                                     TZylColor& colour, TZylColor& font) {
    if (previousColors_) previousColors_(sender, col, row, canEdit, colour, font);
    // Unlike the cell format above, this does not look at marking_, so a selected hit keeps its
    // colours when marking is off.
    if (searching_ && IsHit(col, row)) {
      colour = background_;
      font = textColour_;
    }
  };
  grid->OnCellValidate = [this](QObject* sender, int col, int row, const std::string& oldValue,
                                std::string& newValue, bool& valid) {
    if (previousValidate_) previousValidate_(sender, col, row, oldValue, newValue, valid);
    // An edit only raises the flag; the hits stay as they were until SetSearchText or FirstHit
    // searches again.
    outdated_ = true;
  };
  search_.SetSearchText(text, grid->Data());
}

TGridSearcher::~TGridSearcher() {
  if (!grid_) return;
  // This puts back what the constructor found, so two searchers on one grid must be destroyed in
  // reverse order of creation.
  grid_->OnGetCellFormat = previousFormat_;
  grid_->OnCellValidate = previousValidate_;
  grid_->OnGetSelectedColors = previousColors_;
  grid_->InvalidateGrid();
}

void TGridSearcher::SetSearchText(const std::string& text) {
  search_.SetSearchText(text, grid_->Data());
  searching_ = true;
  outdated_ = false;
}

const TCell* TGridSearcher::FirstHit() {
  const TCell* hit = search_.FirstHit(grid_->Data());
  outdated_ = false;
  if (hit) GoTo(*hit);
  return hit;
}

const TCell* TGridSearcher::NextHit() {
  const TCell* hit = search_.NextHit();
  if (hit) GoTo(*hit);
  return hit;
}

void TGridSearcher::ClearHits() {
  search_.ClearHits();
  grid_->InvalidateGrid();
}

void TGridSearcher::Stop() {
  searching_ = false;
  grid_->InvalidateGrid();
}

void TGridSearcher::SetMarking(bool on) {
  if (on == marking_) return;
  marking_ = on;
  grid_->InvalidateGrid();
}

void TGridSearcher::GoTo(const TCell& hit) {
  // Row 0 is never made current: with a RowCount of 5 only rows 1 to 4 qualify. Other hits are
  // still scrolled to.
  if (selectOnGo_ && hit.Row >= 1 && hit.Row < grid_->RowCount()) {
    grid_->GotoCell(hit.Col, hit.Row, false);
    grid_->RepaintNow();
  }
  grid_->ScrollCellInView(hit.Col, hit.Row);
  grid_->InvalidateGrid();
}
