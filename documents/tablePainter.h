// The table model that every document table is built in before a painter
// writes it (rtfTablePainter.h): columns, rows of cells, texts, widths in
// twips and formats that cascade from cell to column to painter.
//
// Every format attribute has a painter default (ResetFormat), the tab count
// included, so a lookup always ends in a value.
// Not thread-safe: a painter belongs to one document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "All/TypedLi.h"
#include "All/XStringList.h"
#include "All/floatList.h"
#include "All/zylMoney.h"

class TTablePainter;
class TCol;

// Font styles, a set of bits.
using TFontStyles = uint8_t;
enum : TFontStyles { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Horizontal alignment of a cell.
enum : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Attribute codes of the cascading lookup.
enum TFormatProperty : int {
  fpFont = 0,
  fpFontName = 1,
  fpFontSize = 2,
  fpAlignment = 3,
  fpFontStyles = 4,
  fpTabCount = 5,
  fpTabPos = 6,
  fpTabStyle = 7,
  fpIsGeld = 8,
  fpUnderlineTabs = 9,
};
// "font", "fontname", ...; "Onbekend" for any other code.
std::string FormatPropertyName(int code);

constexpr int kFormatTabCount = 11;

// A format record in which every attribute has its own "set" flag; an
// attribute that is not set is asked of GetNextToAsk.
class TFormatInfo : public TObject {
  ZYL_CLASS(TFormatInfo, TObject)
 public:
  // The object to ask for an attribute that is not set here; nullptr = none,
  // and the attribute has the painter default.
  virtual const TFormatInfo* GetNextToAsk(int code) const;

  virtual uint8_t GetAlignment() const;
  virtual TFontStyles GetFontStyles() const;
  virtual std::string GetFontName() const;
  virtual int GetTabCount() const;
  virtual int GetTabPos(int index) const;
  virtual uint8_t GetTabStyle(int index) const;
  virtual int GetFontSize() const;

  // Also switches money off: an aligned cell is no amount.
  virtual void SetAlignment(uint8_t alignment);
  virtual void SetFontStyles(TFontStyles styles);
  virtual void SetTabCount(int count);
  virtual void SetTabPos(int index, int position);
  virtual void SetTabStyle(int index, uint8_t style);
  virtual void SetFontName(const std::string& name);
  virtual void SetFontSize(int size);
  virtual void SetUnderlineTabs(bool on);

  bool GetIsGeld() const;
  // Money on clears the own alignment: an amount takes its alignment from
  // further up.
  void SetIsGeld(bool on);
  bool GetUnderlineTabs() const;
  void IncludeFontStyle(TFontStyles styles);
  void ExcludeFontStyle(TFontStyles styles);

  void ClearAlignment() { alignmentSet_ = false; }
  void ClearFontStyles() { fontStylesSet_ = false; }
  void ClearIsGeld() { isGeldSet_ = false; }

 private:
  uint8_t alignment_ = taLeftJustify;
  bool alignmentSet_ = false;
  bool underlineTabs_ = false;
  bool underlineTabsSet_ = false;
  TFontStyles fontStyles_ = 0;
  bool fontStylesSet_ = false;
  std::string fontName_;
  bool fontNameSet_ = false;
  int fontSize_ = 0;
  bool fontSizeSet_ = false;
  int tabCount_ = 0;
  bool tabCountSet_ = false;
  int tabPos_[kFormatTabCount] = {};
  bool tabPosSet_ = false;
  uint8_t tabStyle_[kFormatTabCount] = {};
  bool tabStyleSet_ = false;
  bool isGeld_ = false;
  bool isGeldSet_ = false;
};

class TCell : public TFormatInfo {
  ZYL_CLASS(TCell, TFormatInfo)
 public:
  TCell() = default;
  explicit TCell(TCol* col) : col_(col) {}

  // Its column; a cell of the header row asks the painter.
  const TFormatInfo* GetNextToAsk(int code) const override;

  const std::string& GetText() const { return text_; }
  // Marks the painter changed.
  void SetText(const std::string& text);
  float GetWidthShare() const { return widthShare_; }
  void SetWidthShare(float share) { widthShare_ = share; }
  TCol* GetCol() const { return col_; }
  int GetColIndex() const;
  // Twips the cell's tab stop moves right (negative: left) of where its
  // column and alignment put it.
  int GetTabOffset() const { return tabOffset_; }
  void SetTabOffset(int twips) { tabOffset_ = twips; }

 private:
  std::string text_;
  float widthShare_ = 0;  // percent of the total width; 0 throughout
  TCol* col_ = nullptr;
  int tabOffset_ = 0;
};

// A cell of row 0, created as such: it asks the painter.
class THeader : public TCell {
  ZYL_CLASS(THeader, TCell)
 public:
  THeader() = default;
  explicit THeader(TCol* col) : TCell(col) {}
  const TFormatInfo* GetNextToAsk(int code) const override;
};

class TCol : public TFormatInfo {
  ZYL_CLASS(TCol, TFormatInfo)
 public:
  TCol() = default;
  TCol(TTablePainter* painter, int index) : painter_(painter), index_(index) {}

  const TFormatInfo* GetNextToAsk(int code) const override;

  TTablePainter* Painter() const { return painter_; }
  int Index() const { return index_; }
  int Width() const { return width_; }
  void SetWidth(int twips) { width_ = twips; }
  // The row of a cell in this column; -1 when it is not there.
  int IndexOfCell(const TCell* cell) const;

 private:
  TTablePainter* painter_ = nullptr;
  int index_ = 0;
  int width_ = 0;
};

ZYL_DECLARE_LISTS(TCell)
ZYL_DECLARE_LISTS(TCol)
ZYL_DECLARE_LISTS(TCellList)  // TCellListList, TCellListListO: rows

class TTablePainter : public TFormatInfo {
  ZYL_CLASS(TTablePainter, TFormatInfo)
 public:
  TTablePainter();
  ~TTablePainter() override = default;

  // The painter is the end of every lookup.
  const TFormatInfo* GetNextToAsk(int code) const override;

  // ---- Size ----
  int ColCount() const { return cols_.Count(); }
  // The header row included.
  int RowCount() const { return rows_.Count(); }
  int LastCol() const { return ColCount() - 1; }
  int LastRow() const { return RowCount() - 1; }
  void SetColCount(int count);
  void SetRowCount(int count);
  void ClearRows() { SetRowCount(0); }
  // No rows, no columns, the defaults.
  void Clear();
  TCol* AddCol();

  // ---- Cells (reading or writing beyond the table grows it first) ----
  TCell* GetCell(int col, int row);
  std::string GetCellText(int col, int row) { return GetCell(col, row)->GetText(); }
  void SetCellText(int col, int row, const std::string& text) { GetCell(col, row)->SetText(text); }
  TCol* GetCol(int index) const { return cols_.Get(index); }
  // Cell (index, 0); the message "error" and nullptr when it is missing.
  TCell* GetHeaderCell(int index) const;
  // Cell (LastCol, LastRow); nullptr without columns or rows.
  TCell* LastCell() const;
  // A row's cells, in column order.
  TCellList* Row(int row) const { return rows_.Get(row); }

  // ---- Rows ----
  // Writes the texts into a new last row, adding columns for extra texts;
  // answers the row.
  int AddRow(const std::vector<std::string>& texts);
  int AddEmptyRow();
  int AddTextRow(const std::string& text);
  int AddRowStrings(const TXStringList& texts);
  void SetRowTexts(int row, const std::vector<std::string>& texts);
  void ClearRowTexts(int row);
  // The same size and texts as the other.
  void CopyTexts(TTablePainter& other);

  // ---- Header ----
  void SetHeaders(const std::vector<std::string>& texts);
  void SetHeaderTexts(const TXStringList& texts);
  void SetHeaderText(int index, const std::string& text) { SetCellText(index, 0, text); }
  // Moves the tab stop of header cell i by a number of twips (negative:
  // left), so a header can stand clear of its neighbour.
  void SetHeaderOffset(int index, int twips);
  bool HasHeader() const { return hasHeader_; }
  void SetHasHeader(bool on);
  void FormatHeader();

  // ---- Widths (twips) ----
  int TotalWidth() const { return totalWidth_; }
  void SetTotalWidth(int twips) { totalWidth_ = twips; }
  int LeftOffset() const { return leftOffset_; }
  // Percentages as amounts (four implied decimals); a sum of 101 or more is
  // an error.
  void SetColPercentages(const std::vector<TMoney>& amounts);
  void SetColWidths(const TFloatList& percentages);
  int GetColWidth(int index) const { return GetCol(index)->Width(); }
  void SetColWidth(int index, int twips) { GetCol(index)->SetWidth(twips); }
  void UpdateCellPercentages();
  // Column c starts after the widths of the columns before it.
  int ColStart(int col) const;
  int ColEnd(int col) const { return ColStart(col) + GetColWidth(col); }

  // ---- Money and style ----
  void SetDecimalCols(const std::vector<bool>& flags);
  void SetMoneyCols(const std::vector<int>& cols);
  // Money on for cells 0..n of the row.
  void SetRowMoney(int row, int n);
  void SetColAlignments(const std::vector<uint8_t>& alignments);
  void SetRowUnderlineTabs(int row, bool on);
  void UnderlineLastCell();

  // The usual set-up in one call.
  void Init(const std::vector<std::string>& headers, const std::vector<bool>& decimals,
            const std::vector<TMoney>& percentages);

  bool GetChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  bool GetAutoFit() const { return autoFit_; }
  void SetAutoFit(bool on) { autoFit_ = on; }

  // The painter defaults.
  virtual void ResetFormat();
  // Filled by the painters that write into a document.
  virtual void AutoFitCols() {}
  virtual void FitToPage() {}

 protected:
  TColListO& Cols() { return cols_; }

 private:
  void NeedIndex(int index) const;

  bool changed_ = false;
  bool hasHeader_ = true;
  bool autoFit_ = true;
  TColListO cols_;
  TCellListListO rows_;
  int totalWidth_ = 0;
  int leftOffset_ = 0;
};

// Copies a grid's texts: the column count becomes the grid's, and every grid
// cell, row 0 included, goes to the painter cell of the same position.
void FillTablePainterFromGrid(int colCount, int rowCount,
                              const std::function<std::string(int col, int row)>& cellText,
                              TTablePainter& painter);
