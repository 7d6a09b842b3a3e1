// Finding a text in the cells of a sort grid: the hits are coloured (through
// the grid's cell-format and selected-colour handlers, which the searcher
// takes over and chains to while it lives) and walked from one to the next.
// The hits themselves are classes/sortGridData's TCellSearch.
// Thread-safety: GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "classes/sortGridData.h"
#include "compon/SortGrid.h"

class TGridSearcher : public QObject {
 public:
  // Hooks the grid's handlers and searches at once.
  TGridSearcher(QObject* owner, TSortGrid* grid, const std::string& text, TZylColor background,
                TZylColor textColour);
  // Gives the grid its handlers back (unless the grid is gone).
  ~TGridSearcher() override;

  TSortGrid* Grid() const { return grid_; }
  const std::string& SearchText() const { return search_.SearchText(); }
  // Clears the hits, searches anew and makes searching active.
  void SetSearchText(const std::string& text);
  // Searches again, then goes to the first hit; nullptr when none.
  const TCell* FirstHit();
  // Goes to the hit after the current one, cyclic; nullptr when none.
  const TCell* NextHit();
  bool HasHits() const { return search_.HasHits(); }
  int HitCount() const { return search_.HitCount(); }
  const TCell* CurrentHit() const { return search_.CurrentHit(); }
  bool IsHit(int col, int row) const { return search_.IsHit(col, row); }
  void ClearHits();
  // Searching inactive: no colouring.
  void Stop();
  void SetMarking(bool on);
  void SetSelectOnGo(bool on) { selectOnGo_ = on; }
  bool Searching() const { return searching_; }
  void SetSearching(bool on) { searching_ = on; }
  // With select on go the hit's cell becomes current; it is shown.
  void GoTo(const TCell& hit);
  TCellSearch& Hits() { return search_; }
  // The hits count as outdated after an edit of a cell.
  bool Outdated() const { return outdated_; }

 private:
  QPointer<TSortGrid> grid_;
  TCellSearch search_;
  TZylColor background_;
  TZylColor textColour_;
  bool searching_ = false;
  bool marking_ = true;
  bool selectOnGo_ = false;
  bool outdated_ = false;
  decltype(TSortGrid::OnGetCellFormat) previousFormat_;
  decltype(TSortGrid::OnCellValidate) previousValidate_;
  decltype(TSortGrid::OnGetSelectedColors) previousColors_;
};
