// The table model: cascading formats, the grid of cells and the operations
// the previews fill it with.
#include "documents/tablePainter.h"

#include <cmath>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"

namespace {

// The painter defaults: what ResetFormat sets and what an attribute that
// nobody set answers.
constexpr uint8_t kDefaultAlignment = taLeftJustify;
constexpr int kDefaultFontSize = 11;
const char* const kDefaultFontName = "arial";

// Valid tab indexes run from 0 to 10. Every tab getter and setter runs this check before it
// touches the fixed arrays.
void CheckTabIndex(int index) {
  ZYL_ASSERT(index >= 0 && index < kFormatTabCount, "tabindex buiten bereik");
}

}  // namespace

std::string FormatPropertyName(int code) {
  switch (code) {
    case fpFont:
      return "font";
    case fpFontName:
      return "fontname";
    case fpFontSize:
      return "fontsize";
    case fpAlignment:
      return "alignment horizontaal";
    case fpFontStyles:
      return "fontStyles";
    case fpTabCount:
      return "tabcount";
    case fpTabPos:
      return "tabPos";
    case fpTabStyle:
      return "tabStyle";
    case fpIsGeld:
      return "isGeld";
    case fpUnderlineTabs:
      return "underLineTabs";
    default:
      return "Onbekend";
  }
}

// ---- TFormatInfo ----

const TFormatInfo* TFormatInfo::GetNextToAsk(int code) const {
  (void)code;
  return nullptr;
}

// The pattern of all the getters here: the own value when its flag is set, otherwise the same
// getter on the next object, otherwise the default. A body cell with no alignment asks its column,
// which asks the painter. Each attribute climbs separately, so a cell can have its own font size
// and still take its alignment from above.
uint8_t TFormatInfo::GetAlignment() const {
  if (alignmentSet_) return alignment_;
  const TFormatInfo* next = GetNextToAsk(fpAlignment);
  return next ? next->GetAlignment() : kDefaultAlignment;
}

TFontStyles TFormatInfo::GetFontStyles() const {
  if (fontStylesSet_) return fontStyles_;
  const TFormatInfo* next = GetNextToAsk(fpFontStyles);
  return next ? next->GetFontStyles() : 0;
}

std::string TFormatInfo::GetFontName() const {
  if (fontNameSet_) return fontName_;
  const TFormatInfo* next = GetNextToAsk(fpFontName);
  return next ? next->GetFontName() : kDefaultFontName;
}

int TFormatInfo::GetTabCount() const {
  if (tabCountSet_) return tabCount_;
  const TFormatInfo* next = GetNextToAsk(fpTabCount);
  return next ? next->GetTabCount() : 0;
}

int TFormatInfo::GetTabPos(int index) const {
  CheckTabIndex(index);
  if (tabPosSet_) return tabPos_[index];
  const TFormatInfo* next = GetNextToAsk(fpTabPos);
  return next ? next->GetTabPos(index) : 0;
}

uint8_t TFormatInfo::GetTabStyle(int index) const {
  CheckTabIndex(index);
  if (tabStyleSet_) return tabStyle_[index];
  const TFormatInfo* next = GetNextToAsk(fpTabStyle);
  return next ? next->GetTabStyle(index) : 0;
}

int TFormatInfo::GetFontSize() const {
  if (fontSizeSet_) return fontSize_;
  const TFormatInfo* next = GetNextToAsk(fpFontSize);
  return next ? next->GetFontSize() : kDefaultFontSize;
}

bool TFormatInfo::GetIsGeld() const {
  if (isGeldSet_) return isGeld_;
  const TFormatInfo* next = GetNextToAsk(fpIsGeld);
  return next ? next->GetIsGeld() : false;
}

bool TFormatInfo::GetUnderlineTabs() const {
  if (underlineTabsSet_) return underlineTabs_;
  const TFormatInfo* next = GetNextToAsk(fpUnderlineTabs);
  return next ? next->GetUnderlineTabs() : false;
}

// Sets the money flag as well as its value, so an explicit "no money" hides what lies above:
// centring one cell in a money column makes GetIsGeld answer false for that cell alone.
void TFormatInfo::SetAlignment(uint8_t alignment) {
  alignment_ = alignment;
  alignmentSet_ = true;
  isGeld_ = false;
  isGeldSet_ = true;
}

void TFormatInfo::SetFontStyles(TFontStyles styles) {
  fontStyles_ = styles;
  fontStylesSet_ = true;
}

void TFormatInfo::SetTabCount(int count) {
  tabCount_ = count;
  tabCountSet_ = true;
}

void TFormatInfo::SetTabPos(int index, int position) {
  CheckTabIndex(index);
  // One flag covers the whole array, so the first write copies all inherited positions before
  // changing one. With inherited stops 100, 200, 300, setting index 1 to 500 gives 100, 500, 300
  // here. From then on, later changes further up no longer reach this object.
  if (!tabPosSet_)
    for (int i = 0; i < kFormatTabCount; ++i)
      tabPos_[i] = GetTabPos(i);
  tabPos_[index] = position;
  tabPosSet_ = true;
}

void TFormatInfo::SetTabStyle(int index, uint8_t style) {
  CheckTabIndex(index);
  // Copies the inherited styles first, for the same reason as in SetTabPos: the flag makes all
  // entries count as the object's own.
  if (!tabStyleSet_)
    for (int i = 0; i < kFormatTabCount; ++i)
      tabStyle_[i] = GetTabStyle(i);
  tabStyle_[index] = style;
  tabStyleSet_ = true;
}

void TFormatInfo::SetFontName(const std::string& name) {
  fontName_ = name;
  fontNameSet_ = true;
}

void TFormatInfo::SetFontSize(int size) {
  fontSize_ = size;
  fontSizeSet_ = true;
}

void TFormatInfo::SetUnderlineTabs(bool on) {
  underlineTabs_ = on;
  underlineTabsSet_ = true;
}

void TFormatInfo::SetIsGeld(bool on) {
  isGeld_ = on;
  isGeldSet_ = true;
  // Only the flag goes, so GetAlignment looks further up again. Switching money off leaves the
  // alignment as it is, which lets ResetFormat and FormatHeader call SetIsGeld(false) after
  // SetAlignment without losing it.
  if (on) alignmentSet_ = false;
}

// Starts from the effective styles, inherited ones included, and stores the result as the object's
// own. With bold (1) from the column, adding underline (4) stores 5; a later style change on the
// column then no longer shows here.
void TFormatInfo::IncludeFontStyle(TFontStyles styles) {
  SetFontStyles(GetFontStyles() | styles);
}

// The complement is computed as an int, hence the cast back to the style type. Taking underline
// out of 5 leaves 1, again stored as the object's own value.
void TFormatInfo::ExcludeFontStyle(TFontStyles styles) {
  SetFontStyles(GetFontStyles() & static_cast<TFontStyles>(~styles));
}

// ---- Cells and columns ----

const TFormatInfo* TCell::GetNextToAsk(int code) const {
  (void)code;
  if (col_ == nullptr) return nullptr;
  TTablePainter* painter = col_->Painter();
  // Compares by identity, because a plain TCell can stand in row 0: one made while the table had
  // no header, which was switched on later. The Count test keeps Get within a row that has fewer
  // cells than there are columns.
  if (painter != nullptr && painter->HasHeader() && painter->RowCount() > 0 &&
      col_->Index() < painter->Row(0)->Count() && painter->Row(0)->Get(col_->Index()) == this)
    return painter;
  return col_;
}

// Marks the painter changed even when the new text equals the old one. A cell without a column or
// painter just stores its text.
void TCell::SetText(const std::string& text) {
  text_ = text;
  if (col_ != nullptr && col_->Painter() != nullptr) col_->Painter()->SetChanged(true);
}

int TCell::GetColIndex() const {
  return col_ ? col_->Index() : -1;
}

const TFormatInfo* THeader::GetNextToAsk(int code) const {
  (void)code;
  return GetCol() ? GetCol()->Painter() : nullptr;
}

const TFormatInfo* TCol::GetNextToAsk(int code) const {
  (void)code;
  return painter_;
}

// Searches the rows from the top for this very object, not for an equal text, so the cost grows
// with the number of rows.
int TCol::IndexOfCell(const TCell* cell) const {
  for (int row = 0; row < painter_->RowCount(); ++row) {
    const TCellList* cells = painter_->Row(row);
    if (index_ < cells->Count() && cells->Get(index_) == cell) return row;
  }
  return -1;
}

// ---- TTablePainter ----

TTablePainter::TTablePainter() {
  // Qualified because a virtual call in a constructor runs this class's version anyway; an
  // override in a derived painter does not take part here.
  TTablePainter::ResetFormat();
}

const TFormatInfo* TTablePainter::GetNextToAsk(int code) const {
  (void)code;
  return nullptr;
}

// Gives the painter an own value for every attribute, so lookups from cells and columns end here.
// Rows and columns stay, but the total width drops to 0 and must be set again before percentages
// are turned into widths.
void TTablePainter::ResetFormat() {
  SetAlignment(kDefaultAlignment);
  SetUnderlineTabs(false);
  SetFontStyles(0);
  SetFontSize(kDefaultFontSize);
  SetIsGeld(false);
  SetFontName(kDefaultFontName);
  SetTabCount(0);
  for (int i = 0; i < kFormatTabCount; ++i) {
    SetTabPos(i, 0);
    SetTabStyle(i, 0);
  }
  autoFit_ = true;
  hasHeader_ = true;
  changed_ = false;
  totalWidth_ = 0;
  leftOffset_ = 0;
}

// Rejects negative values only; callers treat an index past the end as a request to grow, and a
// count of 0 is valid.
void TTablePainter::NeedIndex(int index) const {
  if (index < 0) ListIndexError(index);
}

// Extends every existing row with a cell for the new column, which keeps all rows as long as the
// column list. The index is taken before the column is added, so the first one gets 0.
TCol* TTablePainter::AddCol() {
  TCol* col = cols_.Add(new TCol(this, ColCount()));
  for (int row = 0; row < RowCount(); ++row)
    rows_.Get(row)->Add(row == 0 ? new THeader(col) : new TCell(col));
  return col;
}

void TTablePainter::SetColCount(int count) {
  NeedIndex(count);
  while (ColCount() < count)
    AddCol();
  if (ColCount() > count) {
    // Cells point to their column, so the rows are shortened before the columns themselves go.
    for (TCellList* row : rows_)
      row->Truncate(count);
    cols_.Truncate(count);
  }
}

void TTablePainter::SetRowCount(int count) {
  NeedIndex(count);
  while (RowCount() < count) {
    auto* row = new TCellListO;
    // Evaluated for each new row, so only the first row of an empty table can become a header.
    // Growing from 0 to 2 rows with three columns gives three THeader cells and then three TCell
    // cells.
    const bool header = hasHeader_ && RowCount() == 0;
    for (TCol* col : cols_)
      row->Add(header ? new THeader(col) : new TCell(col));
    rows_.Add(row);
  }
  rows_.Truncate(count);
}

void TTablePainter::Clear() {
  SetRowCount(0);
  SetColCount(0);
  ResetFormat();
}

// On an empty table, GetCell(2, 1) makes three columns and two rows. Reading a text through
// GetCellText can therefore enlarge the table too.
TCell* TTablePainter::GetCell(int col, int row) {
  NeedIndex(col);
  NeedIndex(row);
  if (col >= ColCount()) SetColCount(col + 1);
  if (row >= RowCount()) SetRowCount(row + 1);
  return rows_.Get(row)->Get(col);
}

TCell* TTablePainter::GetHeaderCell(int index) const {
  if (index < 0 || index >= ColCount() || RowCount() == 0) {
    ShowMessageBeep("error");
    return nullptr;
  }
  return rows_.Get(0)->Get(index);
}

void TTablePainter::SetHeaderOffset(int index, int twips) {
  if (TCell* header = GetHeaderCell(index)) header->SetTabOffset(twips);
}

TCell* TTablePainter::LastCell() const {
  if (ColCount() == 0 || RowCount() == 0) return nullptr;
  return rows_.Get(LastRow())->Get(LastCol());
}

// The row number is taken before growing. In an empty table that is row 0, so with a header
// switched on the first added row is the header row. Cells beyond the given texts stay empty.
int TTablePainter::AddRow(const std::vector<std::string>& texts) {
  const int row = RowCount();
  if (static_cast<int>(texts.size()) > ColCount()) SetColCount(static_cast<int>(texts.size()));
  SetRowCount(row + 1);
  SetRowTexts(row, texts);
  return row;
}

int TTablePainter::AddEmptyRow() {
  return AddRow(std::vector<std::string>(ColCount()));
}

int TTablePainter::AddTextRow(const std::string& text) {
  return AddRow({text});
}

int TTablePainter::AddRowStrings(const TXStringList& texts) {
  std::vector<std::string> row;
  for (int i = 0; i < texts.Count(); ++i)
    row.push_back(texts[i]);
  return AddRow(row);
}

void TTablePainter::SetRowTexts(int row, const std::vector<std::string>& texts) {
  for (int i = 0; i < static_cast<int>(texts.size()); ++i)
    SetCellText(i, row, texts[i]);
}

// Works on an existing row and does not grow the table. Only texts go; the cells keep their
// formats.
void TTablePainter::ClearRowTexts(int row) {
  for (TCell* cell : *rows_.Get(row))
    cell->SetText("");
}

// Sizes are made equal first, so reading from the other table never enlarges it. Formats, widths
// and the header setting are not copied.
void TTablePainter::CopyTexts(TTablePainter& other) {
  SetColCount(other.ColCount());
  SetRowCount(other.RowCount());
  for (int row = 0; row < RowCount(); ++row)
    for (int col = 0; col < ColCount(); ++col)
      SetCellText(col, row, other.GetCellText(col, row));
}

// The column count becomes exactly the number of texts, so surplus columns disappear with their
// cells in every row. Row 0 is created by the first text written; an empty list removes all
// columns and creates no row.
void TTablePainter::SetHeaders(const std::vector<std::string>& texts) {
  SetColCount(static_cast<int>(texts.size()));
  for (int i = 0; i < static_cast<int>(texts.size()); ++i)
    SetHeaderText(i, texts[i]);
}

void TTablePainter::SetHeaderTexts(const TXStringList& texts) {
  std::vector<std::string> headers;
  for (int i = 0; i < texts.Count(); ++i)
    headers.push_back(texts[i]);
  SetHeaders(headers);
}

// Switching off drops the own alignment, styles and money setting of row 0, so those are inherited
// again. Switching on formats nothing; that takes a call to FormatHeader.
void TTablePainter::SetHasHeader(bool on) {
  if (on == hasHeader_) return;
  hasHeader_ = on;
  if (!on && RowCount() > 0)
    for (TCell* cell : *rows_.Get(0)) {
      cell->ClearAlignment();
      cell->ClearFontStyles();
      cell->ClearIsGeld();
    }
}

void TTablePainter::FormatHeader() {
  if (RowCount() == 0)
    throw EZylException("alleen als er een header is, kun je het format daarvan instellen");
  for (int col = 0; col < ColCount(); ++col) {
    TCell* cell = rows_.Get(0)->Get(col);
    // The first column is tested before the last, so a single column is left-aligned. Three
    // columns become left, centre and right.
    cell->SetAlignment(col == 0 ? taLeftJustify : col == LastCol() ? taRightJustify : taCenter);
    cell->SetFontStyles(fsBold | fsUnderline);
    cell->SetIsGeld(false);
    cell->SetUnderlineTabs(true);
  }
}

void TTablePainter::SetColPercentages(const std::vector<TMoney>& amounts) {
  TFloatList percentages;
  TMoney sum = 0;
  for (TMoney amount : amounts) {
    sum += amount;
    percentages.Add(static_cast<float>(static_cast<double>(amount) / MoneyScale));
  }
  // The sum is checked in whole amounts before any width changes. The limit leaves room for
  // rounded shares: three times 33.34 makes 100.02 and passes.
  if (sum >= 101 * MoneyScale)
    throw EZylException("som van de percentages van de kolommen is groter dan 100");
  SetColWidths(percentages);
}

void TTablePainter::SetColWidths(const TFloatList& percentages) {
  if (percentages.Count() < ColCount())
    throw EZylException(Format(
        "Het aantal kolombreedtes in de parameter (%d) is te klein voor het aantal kolommen (%d)",
        percentages.Count(), ColCount()));
  // Extra percentages add columns; too few were refused above.
  SetColCount(percentages.Count());
  // Needs the total width to be set, otherwise every column gets 0. Each width is rounded by
  // itself, halves away from zero: 25 percent of 9070 is 2267.5 and becomes 2268. The widths may
  // thus add up to slightly more or less than the total.
  for (int i = 0; i < ColCount(); ++i)
    SetColWidth(i, static_cast<int>(std::lround(double{percentages[i]} * totalWidth_ / 100)));
  autoFit_ = false;
}

void TTablePainter::UpdateCellPercentages() {
  if (RowCount() == 0) return;
  for (TCell* cell : *rows_.Get(0))
    cell->SetWidthShare(0);
}

// With offset 0 and widths 1000, 2000 and 1500, column 2 starts at 3000. Passing ColCount() gives
// the right edge of the table.
int TTablePainter::ColStart(int col) const {
  int start = leftOffset_;
  for (int i = 0; i < col; ++i)
    start += GetColWidth(i);
  return start;
}

// A false flag is stored as well, so it overrides a money setting on the painter. Cells with their
// own setting keep it, and header cells, which skip their column, are not affected.
void TTablePainter::SetDecimalCols(const std::vector<bool>& flags) {
  if (static_cast<int>(flags.size()) < ColCount())
    throw EZylException(Format(
        "De parameter voor het doorgeven van de decimale kolommen (%d) is kleiner dan het aantal "
        "kolommen (%d)",
        static_cast<int>(flags.size()), ColCount()));
  ZYL_ASSERT(static_cast<int>(flags.size()) == ColCount(), "meer decimale kolommen dan kolommen");
  for (int i = 0; i < ColCount(); ++i)
    GetCol(i)->SetIsGeld(flags[i]);
}

void TTablePainter::SetMoneyCols(const std::vector<int>& cols) {
  for (int col : cols)
    GetCol(col)->SetIsGeld(true);
}

// Column n is included, and missing cells are created. The setting lies on the cells themselves,
// so it wins over that of their columns.
void TTablePainter::SetRowMoney(int row, int n) {
  for (int col = 0; col <= n; ++col)
    GetCell(col, row)->SetIsGeld(true);
}

// Aligning a column switches its money off, so money columns must be set after this call, not
// before.
void TTablePainter::SetColAlignments(const std::vector<uint8_t>& alignments) {
  ZYL_ASSERT(static_cast<int>(alignments.size()) == ColCount(),
             "aantal uitlijningen ongelijk aan het aantal kolommen");
  for (int i = 0; i < ColCount(); ++i)
    GetCol(i)->SetAlignment(alignments[i]);
}

void TTablePainter::SetRowUnderlineTabs(int row, bool on) {
  for (int col = 0; col < ColCount(); ++col)
    GetCell(col, row)->SetUnderlineTabs(on);
}

void TTablePainter::UnderlineLastCell() {
  if (TCell* cell = LastCell()) cell->IncludeFontStyle(fsUnderline);
}

// The order matters: Clear resets the total width, so FitToPage must supply it before the
// percentages are applied; FormatHeader needs the row that SetHeaders makes and throws when there
// are no headers. The percentages may add columns, and the decimal flags must match the final
// count.
void TTablePainter::Init(const std::vector<std::string>& headers, const std::vector<bool>& decimals,
                         const std::vector<TMoney>& percentages) {
  Clear();
  FitToPage();
  SetHeaders(headers);
  SetHasHeader(true);
  FormatHeader();
  SetColPercentages(percentages);
  SetDecimalCols(decimals);
}

// Rows are added as texts are written but never removed, so a painter that already had more rows
// keeps the surplus ones.
void FillTablePainterFromGrid(int colCount, int rowCount,
                              const std::function<std::string(int col, int row)>& cellText,
                              TTablePainter& painter) {
  painter.SetColCount(colCount);
  for (int row = 0; row < rowCount; ++row)
    for (int col = 0; col < colCount; ++col)
      painter.SetCellText(col, row, cellText(col, row));
}
