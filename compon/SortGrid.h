// TSortGrid, the grid on every list of the program: a string grid whose rows
// carry their objects, where each form decides per cell its colours,
// alignment and kind (plain, check box, drop-down list, date picker,
// ellipsis button, in-place text) through OnGetCellFormat; edited cells are
// validated (by the cell's typed edit and OnCellValidate); rows are selected
// one by one or several with Ctrl and Shift; a header click sorts (the rows
// and their comparisons live in classes/sortGridData); rows a filter rejects
// are parked out of sight; the grid's layout is remembered
// (TRememberedGrid) and a pending edit is stored before another window takes
// the mouse (TPendingEditHolder).
// Thread-safety: GUI thread only.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "All/XStringList.h"
#include "classes/sortGridData.h"
#include "compon/EditType.h"
#include "compon/MyGrids.h"
#include "compon/datumEditU.h"
#include "compon/gridSettingsU.h"
#include "compon/pendingEditU.h"

class TGridHintform;
class TXListbox;
class TSortGrid;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVertAlignment { taTopJustify, taBottomJustify, taMiddle };
enum TCellBevelStyle { cbNone, cbRaised, cbLowered };
enum TMyPrintRange { prAll, prSelected };

// The format every OnGetCellFormat handler receives and may change.
struct TFormatOptions {
  TCellBrush Brush;
  TCellFont Font;
  TAlignment AlignmentHorz = taLeftJustify;
  TVertAlignment AlignmentVert = taTopJustify;
  TCellBevelStyle BevelStyle = cbNone;
  TZylColor BevelHighlight = clWindowColor;
  TZylColor BevelShadow = clWindowColor;
  bool HideText = false;
};

// Stored with the form; the grid itself does not print.
struct TPrintOptions {
  std::string JobTitle;
  std::string PageTitle;
  unsigned Copies = 0;
  TMyPrintRange PrintRange = prAll;
  unsigned FromRow = 0;
  unsigned ToRow = 0;
  unsigned PreviewPage = 0;
};

// The date picker of date cells: the program's day picker, laid over the
// cell it edits.
class TXDateTimePicker : public TDatumEdit {
 public:
  explicit TXDateTimePicker(TSortGrid* grid);
  int CellCol = -1;
  int CellRow = -1;
  bool Accept = false;
  // The grid's; set by the grid.
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode mode) { dragMode_ = mode; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Its drag start drags the grid; drags over it are drags over the grid.
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool TakeTab(QEvent* event);
  TSortGrid* grid_;
  TDragMode dragMode_;
  QPoint pressAt_{-1, -1};  // an automatic drag starts on moving on
};

class TSortGrid : public TMyStringGrid, public TRememberedGrid, public TPendingEditHolder {
  friend class TXDateTimePicker;

 public:
  explicit TSortGrid(QWidget* parent = nullptr);
  ~TSortGrid() override;

  // ---- Properties ----
  TSortOptions& SortOptions() { return Data().Options(); }
  const TSortOptions& SortOptions() const { return Data().Options(); }
  void SetSortOptions(const TSortOptions& options) { Data().Options() = options; }
  TPrintOptions PrintOptions;
  bool MultiSelect() const { return multiSelect_; }
  // Switching it on selects whole rows.
  void SetMultiSelect(bool on);
  bool HideRows = false;
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool on);
  const TXStringList& UserSettings() const { return userSettings_; }
  void SetUserSettings(const TXStringList& settings);
  TAlignment AlignmentHorz = taLeftJustify;
  TVertAlignment AlignmentVert = taTopJustify;
  TCellBevelStyle BevelStyle = cbNone;
  bool ProportionalScrollBars = false;
  bool ExtendedKeys = false;
  TVertAlignment headersVAlignment() const { return headersVAlignment_; }
  void SetHeadersVAlignment(TVertAlignment alignment);
  QPointer<QMenu> PopupMenu;
  bool GetModified() const { return modified_; }
  // Raises OnModified each time it is set.
  void SetModified(bool on);

  // ---- Events ----
  std::function<void(QObject* sender, int col, int row, TGridDrawState state,
                     TFormatOptions& format, TEditorKind& editorKind)>
      OnGetCellFormat;
  std::function<void(QObject* sender, int aCol, int aRow, const std::string& oldValue,
                     std::string& newValue, bool& valid)>
      OnCellValidate;
  // The typed edit of a cell's text (teString: any text); a text that does
  // not convert is refused with the typed edit's message.
  std::function<void(QObject* sender, int aCol, int aRow, TTypeForEdit& type)> OnGetEditType;
  std::function<void(QObject* sender, int aCol, int aRow, bool& checked)> OnGetChecked;
  std::function<void(QObject* sender, int aCol, int aRow, bool state)> OnSetChecked;
  std::function<void(QObject* sender, int aCol, int aRow, TXStringList& strs, int& itemIndex,
                     int& width, int& height, bool& sorted)>
      OnGetComboBox;
  std::function<void(QObject* sender, int aCol, int aRow, const std::string& str)> OnSetComboBox;
  std::function<void(QObject* sender, int aCol, int aRow, int& width, int& height, TDateTime& date)>
      OnGetDate;
  std::function<void(QObject* sender, int aCol, int aRow, TDateTime date)> OnSetDate;
  std::function<void(QObject* sender, int aCol, int aRow)> OnSetEllipsis;
  std::function<void(int& nextCol, int& nextRow)> OnEnterLastCell;
  using THintEvent = std::function<bool(QObject* sender, int x, int y, int aCol, int aRow,
                                        int& deltaX, int& deltaY, TGridHintform* hintWindow)>;
  // Assigning creates the hint window, clearing frees it.
  void SetOnGetHint(THintEvent handler);
  const THintEvent& onGetHint() const { return onGetHint_; }
  std::function<bool(QObject* sender, int aCol, TSortDirection direction)> onCustomSort;
  std::function<void(QObject* sender, int& col)> OnStartSort;
  std::function<void(QObject* sender, int col, TSortStyle& style)> OnGetSortStyle;
  std::function<void(QObject* sender, int col)> OnEndSort;
  std::function<void(TXStringList& rows, bool& accept)> OnSetFilter;
  TGridNotifyEvent OnSearch;  // stored, never raised
  TGridNotifyEvent OnEndUpdate;
  TGridNotifyEvent OnModified;
  std::function<void(QObject* sender, int aRow)> OnRowInsert;
  std::function<void(QObject* sender, int aRow)> OnRowDelete;
  std::function<void(QObject* sender, int aCol)> OnColumnInsert;
  std::function<void(QObject* sender, int aCol)> OnColumnDelete;
  TGridNotifyEvent OnColumnWidthsChanged;
  TGridNotifyEvent OnRowHeightsChanged;
  std::function<void(QObject* sender, int oldColCount, int oldRowCount)> OnSizeChanged;

  // ---- Rows, selection and cells ----
  // The row object of the first row of the selection; nullptr when the
  // selection starts at row 0.
  TObject* currentObject() const;
  void clearCurrentObject();
  bool IsRowSelected(int row) const { return selection_.IsSelected(row); }
  void SelectRow(int row, bool selected);
  void ClearSelection() override;
  int FirstSelectedRow() const { return selection_.First(); }
  void SetSelectAnchor(int row) { selection_.SetAnchor(row); }
  const std::vector<int>& SelectedRowList() const { return selection_.Rows(); }
  // Requires goRowSelect (assertion).
  virtual void SelectRange(int row);
  // Validates and stores a pending in-place edit.
  virtual void CommitEdit();
  void CommitPendingEdit() override { CommitEdit(); }
  void SetChecked(int col, int row, bool checked);
  bool GetChecked(int col, int row);
  void InsertRow(int row);
  void InsertColumn(int col);
  void DeleteRow(int row) override;
  void DeleteColumn(int col) override;
  void MoveRow(int from, int to);
  void MoveColumn(int from, int to);
  // b moves to a, then a + 1 to b.
  void ExchangeRows(int a, int b);
  void GotoCell(int col, int row, bool scroll);
  void ScrollToCell(int col, int row);
  void NextCell(int col, int row, int& nextCol, int& nextRow);
  void PrevCell(int col, int row, int& prevCol, int& prevRow);
  bool MoveToNextEditableCell(bool backwards) override;
  void AutoSizeColumn(int col, bool force);
  bool ShowDatePicker(int col, int row) override;
  void ShowCellList(int col, int row);
  void PopupKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void GetCellFormat(int col, int row, TFormatOptions& format, TEditorKind& kind);
  TEditorKind CurrentEditorKind();
  TMouseCellInfo GetLastMouseCell() const { return lastMouseCell_; }
  void HideHint();
  void InvalidateRow(int row);
  void InvalidateCol(int col);
  TXListbox* ListForm() const { return list_; }
  TXDateTimePicker* DatePicker() const { return datePicker_; }
  TGridHintform* HintWindow() const { return hint_; }

  // ---- Sorting, filtering and state ----
  void SortByColumn(int col);
  void Resort();
  TSortStyle DetectSortStyle(int col) const { return Data().DetectSortStyle(col); }
  // The row where the new row ended up after sorting; -1 when it is parked.
  // Its row object is nullptr.
  int AddRow(const TXStringList& texts);
  int AddRowArray(std::initializer_list<std::string> texts);
  void Clear();
  void ClearRows();
  void ClearRow(int row);
  bool IsRowEmpty(int row) const { return Data().IsRowEmpty(row); }
  void SaveState();
  void RestoreState();
  TGridState GetState() const;
  void SetState(const TGridState& state);
  const std::string& Cell(int col, int row) const { return Cells(col, row); }

  // ---- TRememberedGrid ----
  int ColCount() const override { return TMyCustomGrid::ColCount(); }
  int RowCount() const override { return TMyCustomGrid::RowCount(); }
  int GridWidth() const override { return TMyCustomGrid::GridWidth(); }
  int ColWidth(int col) const override { return ColWidths(col); }
  void SetColWidth(int col, int width) override { SetColWidths(col, width); }
  void SetColShare(int col, double share) override { TMyCustomGrid::SetColShare(col, share); }
  int SortColumn() const override { return SortOptions().SortCol; }
  void SetSortColumn(int col) override { SortOptions().SortCol = col; }
  int SortDirection() const override { return SortOptions().SortDirection; }
  void SetSortDirection(int direction) override;
  int TopRow() const override { return TMyCustomGrid::TopRow(); }
  void SetTopRow(int row) override { TMyCustomGrid::SetTopRow(row); }
  std::vector<int> SelectedRows() const override { return selection_.Rows(); }
  void SelectRow(int row) override { SelectRow(row, true); }
  bool RowSelectMode() const override { return (Options() & goRowSelect) != 0; }
  void SetCurrentRow(int row) override { SetRow(row); }

  // ---- Overrides of the grid core ----
  void SelectRect(const TGridRect& rect) override;
  void UpdateEdit() override;
  void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
  bool SelectCell(int col, int row) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  std::string GetEditMask(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void SetDragMode(TDragMode mode) override;
  // The typed edit's message for the cell's text; empty when it is accepted.
  std::string TypedCheck(int col, int row, const std::string& text);

 protected:
  void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
  void KeyUp(int& key, Qt::KeyboardModifiers shift) override;
  void KeyPress(QChar& key) override;
  void MouseDown(QMouseEvent* event, int x, int y) override;
  void MouseUp(QMouseEvent* event, int x, int y) override;
  void MouseMove(QMouseEvent* event, int x, int y) override;
  void HeaderMouseDown(QMouseEvent* event, int col, int x) override;
  void HeaderMouseUp(QMouseEvent* event, int col, int x) override;
  void HeaderDblClick(QMouseEvent* event, int col, int x) override;
  void ColumnMoved(int from, int to) override;
  void SizeChanged(int oldColCount, int oldRowCount) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void DoEnter() override;
  void DoExit() override;
  void MouseLeft() override;
  void focusInEvent(QFocusEvent* event) override;
  void CurrentCellChanged() override;
  void UserActionStarted() override { refusalShown_ = false; }
  void CellSetFromCode(int col, int row) override;
  // Measured in each cell's format: the widest value and header word with
  // the margins they are painted with (the sort arrow's room in the sort
  // column), and the tallest wrapped header caption.
  int ContentWidth(int col) override;
  int HeaderContentHeight() override;
  void DragEnded() override { dragStart_ = {-1, -1}; }

 private:
  void RememberCell();
  // Answers false when the cell's text was refused (the editor stays).
  bool ValidateRememberedCell();
  void PostResort();
  void ClickAction(int col, int row, int x);
  void SpaceAction(int col, int row);
  void TakeListChoice();
  void ClosePopup();
  void CloseDatePicker(bool store);
  void DrawCheckBox(QPainter& p, const QRect& rect, int col, int row, bool selected, bool focus);
  void DrawButton(QPainter& p, const QRect& rect, bool ellipsis);
  void DrawSortArrow(QPainter& p, const QRect& rect, bool ascending);
  void CalcTextOffsets(const QRect& rect, const QString& text, const TFormatOptions& format,
                       int col, int& x, int& y);
  void CountsChanged(int oldCols, int oldRows);
  TXStringList RowStrings(int row) const;
  int EdgeDistance(int x) const;

  bool multiSelect_ = false;
  bool filtered_ = false;
  bool modified_ = false;
  TXStringList userSettings_;
  TVertAlignment headersVAlignment_ = taMiddle;
  THintEvent onGetHint_;
  TRowSelection selection_;
  TGridStateStack states_;
  int keptRow_ = 1;
  bool navigation_ = true;
  bool keepSelection_ = false;
  bool rijGekozen_ = false;  // a move asked to be told once it is made
  bool validating_ = false;
  bool refusalShown_ = false;  // once per key or click
  bool enterValidated_ = false;
  bool savedUpdateOnSizeChange_ = false;
  bool inUpdate_ = false;
  TGridCoord pressed_{-1, -1};
  TGridCoord released_{-1, -1};
  int pressedHeaderCol_ = -1;
  int pressedHeaderX_ = -1;
  QPoint dragStart_{-1, -1};
  TMouseCellInfo lastMouseCell_;
  // The cell being edited: its position, text and the modified flag then.
  TGridCoord rememberedCell_{-1, -1};
  std::string rememberedText_;
  bool rememberedModified_ = false;
  TXListbox* list_ = nullptr;
  TXDateTimePicker* datePicker_ = nullptr;
  TGridHintform* hint_ = nullptr;
  QImage arrowUp_, arrowDown_, unchecked_, checked_;
};

// ---- Helpers for forms ----

// ColCount := the number of texts; row 0 of column i := text i.
void SetGridHeaders(TSortGrid* grid, std::initializer_list<std::string> texts);
void SetGridHeadersFromList(TSortGrid* grid, const TXStringList& texts);
// Height of row 0 := round(grid height × percentage / 100).
void SetHeaderHeightPerc(TSortGrid* grid, int percentage);
// The header look used by most OnGetCellFormat handlers for row 0.
void SetHeaderCellFormat(TSortGrid* grid, bool centred, TFormatOptions& format);
void AlignColumnsFormat(TSortGrid* grid, const std::vector<uint8_t>& centredCols,
                        const std::vector<uint8_t>& rightCols, int col, TFormatOptions& format);
int IntMax(int a, int b);
