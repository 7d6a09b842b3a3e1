// The rows behind a sort grid, without any window: cells holding a text and
// an object, the comparisons of the sort styles, stable sorting on a column
// with secondary key columns, parking the rows a filter rejects, the list of
// selected rows, the grid's nested saved states, and finding a text in the
// cells with the search bar's walk from hit to hit. The grid widgets
// (compon/SortGrid) show, edit and drive them.
// Thread-safety: one thread (the GUI thread) at a time; the decimal character
// is set once at start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "All/zylBase.h"
#include "All/zylDates.h"

enum TSortStyle {
  ssAutomatic,
  ssNormal,
  ssNumeric,
  ssNumericExtended,
  ssDateTime,
  ssTime,
  ssCustom
};
enum TSortDirection { sdAscending, sdDescending };

// A custom comparison of two cell texts: negative, zero or positive.
using TSortCompareMethod = std::function<int(const std::string& a, const std::string& b)>;

// A grid's sort settings; copying copies every field, the compare method too.
struct TSortOptions {
  bool CanSort = true;
  // Comma-separated column numbers that order rows with equal keys.
  std::string SecondaryIndex;
  TSortStyle SortStyle = ssNormal;
  bool SortCaseSensitive = false;
  int SortCol = 0;
  TSortDirection SortDirection = sdAscending;
  bool UpdateOnSizeChange = false;

  // Used by ssCustom; an empty method clears it.
  void SetCompareMethod(TSortCompareMethod method) { compare_ = std::move(method); }
  const TSortCompareMethod& CompareMethod() const { return compare_; }

 private:
  TSortCompareMethod compare_;
};

// ---- Comparisons (each answers -1, 0 or 1) ----

// The character numbers are read with: '.' or ','; anything else raises
// EZylException "Decimaal teken moet . of , zijn". Character 0 until set.
void SetDecimalSeparator(char ch);
char SortDecimalSeparator();

// Byte-wise, as two zero-terminated texts.
int CompareRaw(std::string_view a, std::string_view b);
// The fault of a text read as a number ("Een lege regel waar een getal
// verwacht werd", "<c> is niet toegestaan voor een getal"); empty when none.
std::string CheckNumberText(std::string_view text);
// A number with four implied decimals. A text with other characters than
// digits, '-' and the decimal character raises EZylException "<text> bevat
// niet alleen getallen"; a part that is no integer raises EConvertError.
int64_t NumberTextToFixed(std::string_view text);
int CompareNumbers(std::string_view a, std::string_view b);
// Texts that differ in their digits compare by those numbers ("item9" before
// "item10"); -1 when either text is empty.
int CompareNumericExtended(std::string_view a, std::string_view b);
// d-m-yyyy, read as every typed date is (DMYTextToDate); a text without '-'
// is the zero date (30 December 1899). A part that is no number, or an
// impossible date, raises EConvertError.
TDateTime TextToSortDate(std::string_view text);
// h[:m[:s[.z]]] with an optional AM or PM; anything else raises EConvertError.
TDateTime TextToSortTime(std::string_view text);
int CompareDates(std::string_view a, std::string_view b);
int CompareTimes(std::string_view a, std::string_view b);
// Lowers the letters A-Z only; every other byte stays.
void LowerCaseAZ(std::string& text);
// Raises the letters a-z only.
void UpperCaseAZ(std::string& text);

// Two cell texts compared by a key column's style (the options give the
// custom compare method of ssCustom, which must be set: assertion). The
// direction is not applied here.
int CompareByStyle(TSortStyle style, const TSortOptions& options, std::string_view a,
                   std::string_view b);

// ---- Cells ----

struct TGridCell {
  std::string Text;
  TObject* Object = nullptr;  // never owned
};

// Asked for the style of a key column before its pass.
using TSortStyleQuery = std::function<void(int col, TSortStyle& style)>;

// The cells of a grid: row 0 is the header, rows 1 .. RowCount-1 the data
// rows, and the rows a filter parked follow right after them. Cells may be
// read and written beyond the counts (reading there gives an empty text and
// no object); a negative index raises EListError. Memory grows with the
// rows actually written.
class TSortGridData {
 public:
  TSortGridData(int colCount = 5, int rowCount = 5);

  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }
  // At least 2 rows (assertion). More rows are new empty rows in front of the
  // parked ones; fewer drops the data rows at the end.
  void SetRowCount(int count);
  // At least 1 column (assertion); fewer drops the cells beyond.
  void SetColCount(int count);

  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  TObject* Object(int col, int row) const;
  void SetObject(int col, int row, TObject* obj);
  // The object of column 0 of a data row; nullptr for the header, a row
  // outside the data rows, or a row without one.
  TObject* RowObject(int row) const;
  // The first data row whose row object is obj; -1 when none.
  int IndexOfRowObject(const TObject* obj) const;

  // A new empty row at the position; the rows from there move down.
  void InsertRow(int row);
  // Removes the row (RowCount - 1, never below 2: then the row is emptied).
  void DeleteRow(int row);
  // The row moves to the position; the rows between shift by one.
  void MoveRow(int from, int to);
  void MoveColumn(int from, int to);
  // b moves to a, then a + 1 to b.
  void ExchangeRows(int a, int b);
  void ClearRow(int row);
  bool IsRowEmpty(int row) const;
  // Every data row and every parked row dropped (the header stays); two
  // rows are left.
  void ClearDataRows();

  TSortOptions& Options() { return options_; }
  const TSortOptions& Options() const { return options_; }

  // The key columns of a sort on col: SecondaryIndex's columns with col
  // first. A column that is no number raises EConvertError.
  std::vector<int> KeyColumns(int col) const;
  // ssNumeric when every data cell of the column reads as a number, else
  // ssDateTime when every one is a date with '-', else ssTime when every one
  // reads as a time, else ssNormal.
  TSortStyle DetectSortStyle(int col) const;
  // Sorts the data rows stably on the key columns of col: the first key
  // counts most, each further key orders rows with equal keys before it, and
  // rows equal in every key keep their order (in both directions). Each
  // key's style comes from the query when given, else from the options
  // (ssAutomatic detects it and keeps the answer); they are asked from the
  // last key to the first. Answers the row where the kept row (a row number
  // before the sort) ended up; -1 when it is no data row.
  int SortRows(int col, int keptRow, const TSortStyleQuery& styleQuery = {});

  // Filtering: rows the filter rejects move, in their order, to the front of
  // the parked rows right after the data rows; the accepted rows close up in
  // their order. Without a filter every row is rejected. When no data row is
  // left an empty row 1 stands in. Answers whether data rows remain that
  // should be sorted again.
  bool ParkRows(const std::function<bool(int row)>& accept);
  // Brings every parked row back at the end (an empty row 1 is dropped).
  void UnparkRows();
  int ParkedCount() const { return parked_; }

  // Adds a row of texts (see the sort grid's AddRow). Unfiltered, the last row
  // takes the texts when it is empty, else a new last row; filtered, a row
  // the filter rejects is parked at once. `resort` sorts the grid; answers
  // the row where the new row ended up, -1 when it was parked.
  int AddRow(const std::vector<std::string>& texts, bool filtered,
             const std::function<bool(const std::vector<std::string>&)>& accept,
             const std::function<void()>& resort);

 private:
  using TRow = std::vector<TGridCell>;
  TRow* RowAt(int row) const;
  TRow& WritableRow(int row);
  void CheckIndex(int col, int row) const;

  std::vector<std::unique_ptr<TRow>> rows_;
  int rowCount_;
  int colCount_;
  int parked_ = 0;
  TSortOptions options_;
};

// ---- Selected rows ----

// The rows selected in a multi-select grid, in selection order, and the
// anchor of a range selection (-1 = none).
class TRowSelection {
 public:
  const std::vector<int>& Rows() const { return rows_; }
  bool IsSelected(int row) const;
  // Adds the row once, or removes it.
  void Select(int row, bool on);
  void Clear() { rows_.clear(); }
  int First() const { return rows_.empty() ? -1 : rows_.front(); }
  int Anchor() const { return anchor_; }
  void SetAnchor(int row) { anchor_ = row; }
  // Only the rows from the anchor to the row (either way), or only the row
  // without an anchor; the row becomes the anchor.
  void SelectRange(int row);

 private:
  std::vector<int> rows_;
  int anchor_ = -1;
};

// ---- Saved states ----

struct TGridState {
  bool CanSort = true;
  int TopRow = 1;
  int Col = 0;
  int Row = 1;
  bool operator==(const TGridState&) const = default;
};

// Nested SaveState/RestoreState: only the outermost level's state is ever
// restored. Room for 10 levels.
class TGridStateStack {
 public:
  static constexpr int Room = 10;
  static constexpr const char* TooSmall = "Statestack van grid te klein";
  // Answers false when 9 or more levels were already open (the caller shows
  // TooSmall); the level opens either way.
  bool Save(const TGridState& state);
  // Closes a level (assertion: one must be open); answers the state to apply
  // when the outermost level closed.
  std::optional<TGridState> Restore();
  int OpenLevels() const { return level_ + 1; }

 private:
  int level_ = -1;
  TGridState outermost_;
};

// The state a grid takes back: the top row when it lies before the last row,
// the current row at most RowCount - 1, the column unless rows are selected
// whole.
TGridState StateToApply(const TGridState& saved, int rowCount, int currentCol, int currentTopRow,
                        bool rowSelect);

// ---- Searching the cells ----

struct TCell {
  int Col = 0;
  int Row = 0;
  bool operator==(const TCell&) const = default;
};

// The hits of a text in the data rows of a grid: every cell whose text,
// upper-cased a-z only, contains the text upper-cased the same way, in row
// order and within a row in column order. An empty text finds nothing.
class TCellSearch {
 public:
  const std::string& SearchText() const { return text_; }
  // Clears the hits and searches anew.
  void SetSearchText(const std::string& text, const TSortGridData& data);
  void Search(const TSortGridData& data);
  void ClearHits();
  bool HasHits() const { return !hits_.empty(); }
  int HitCount() const { return static_cast<int>(hits_.size()); }
  int CurrentIndex() const { return index_; }
  // nullptr when there is no current hit.
  const TCell* CurrentHit() const;
  // Searches again and answers the first hit; nullptr when none.
  const TCell* FirstHit(const TSortGridData& data);
  // The hit after the current one, from the last back to the first.
  const TCell* NextHit();
  bool IsHit(int col, int row) const;

 private:
  std::string text_;
  std::vector<TCell> hits_;
  int index_ = -1;
};

// The search bar's button: "Zoek" (state 0) searches the text, then
// "Volgende (i/n)" (state 1) walks the hits, cyclic; state 2 is disabled.
class TSearchBarWalk {
 public:
  static constexpr const char* SearchCaption = "Zoek";

  int State() const { return state_; }
  const std::string& Caption() const { return caption_; }
  bool Enabled() const { return state_ != 2; }
  // Acts only on a change of state (state 1 shows the current hit).
  void SetState(int state, const TCellSearch& search);
  // A changed text returns the bar to state 0 and drops the hits; answers
  // whether the button may be pressed (the text is not empty).
  bool TextChanged(const std::string& text, TCellSearch& search);
  // The button. Answers the hit gone to (nullptr when the search found
  // nothing: `beep` is then set).
  const TCell* Execute(const std::string& text, TCellSearch& search, const TSortGridData& data,
                       bool& beep);

 private:
  int state_ = 0;
  std::string caption_ = SearchCaption;
};
