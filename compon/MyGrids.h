// The program's grid family on Qt's model/view. TMyCustomGrid is a
// QTableView whose row 0 is the header row (shown by the view's horizontal
// header) and whose data rows start at 1; the grid keeps its own current cell,
// anchor and selection, paints every cell itself through DrawCell, and lays
// one in-place editor (TInplaceEdit) over the current cell. TMyDrawGrid adds
// the drawing and editing events, TMyStringGrid a text and an object per
// cell (column 0 holding the row's object). Every grid of the program is a
// TSortGrid (compon/SortGrid.h) built on these.
//
// Grid coordinates are the grid's own everywhere in this interface: columns
// 0 .. ColCount-1, rows 0 .. RowCount-1 with row 0 the header. They meet Qt's
// model rows (grid row - 1) in one place only, the table model and header of
// MyGrids.cpp.
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "All/XStringList.h"
#include "All/zylBase.h"
#include "classes/sortGridData.h"
#include "compon/AlignEdit.h"
#include "compon/controlDrag.h"
#include "compon/zylGraphics.h"

class TMyCustomGrid;

// The kind of a cell's editor.
enum TEditorKind : uint8_t { ekPlain, ekCheckBox, ekComboBox, ekDate, ekEllipsis, ekEdit };

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1u, gdFocused = 2u, gdFixed = 4u };
using TGridDrawState = unsigned;

struct TGridCoord {
  int X = 0;  // column
  int Y = 0;  // row
  bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
  bool Contains(int col, int row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
};

// Where a client point lies: its cell (row and column both -1 outside the
// cells) and its offsets from the cell's left and top edges.
struct TMouseCellInfo {
  int Row = -1;
  int Col = -1;
  int DX = 0;
  int DY = 0;
};

class EInvalidGridOperation : public Exception {
  using Exception::Exception;
};

// Named apart from the model's TNotifyEvent (a TObject sender), so that a
// window can use the grids and the model together.
using TGridNotifyEvent = std::function<void(QObject* sender)>;
using TOnIsEditable = std::function<void(QObject* sender, int col, int row, bool& canEdit)>;
using TonGetSelectedColors =
    std::function<void(QObject* sender, int aCol, int aRow, bool canEdit, TZylColor& selectedColor,
                       TZylColor& selectedFontColor)>;
// Keys are Qt key codes; a handler that sets the key to 0 stops the grid's
// own handling of it.
using TGridKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
using TGridKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
// The drag events of the class library's controls; points are the grid's
// (viewport coordinates, row 0 above them). A handler of OnDragOver starts
// with accept true.
using TDragOverEvent = std::function<void(QObject* sender, QObject* source, int x, int y,
                                          TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(QObject* sender, QObject* source, int x, int y)>;
using TEndDragEvent = std::function<void(QObject* sender, QObject* target, int x, int y)>;

enum TFontStyle : unsigned { fsBold = 1u, fsItalic = 2u, fsUnderline = 4u, fsStrikeOut = 8u };

// The brush and font a cell is painted with (the canvas's).
struct TCellBrush {
  TZylColor Color = clWindowColor;
  Qt::BrushStyle Style = Qt::SolidPattern;
};
struct TCellFont {
  QFont Font;
  TZylColor Color = clWindowText;
  unsigned Style = 0;  // TFontStyle flags
  QFont Qt() const;    // the font with the style applied
};

// What a cell is being painted with while DrawCell runs.
struct TGridCanvas {
  QPainter* Painter = nullptr;
  TCellBrush Brush;
  TCellFont Font;
};

// The editor laid over the current cell: the program's aligned edit, hidden
// unless the grid shows it. It writes every user change back to its cell.
class TInplaceEdit : public TXAlignEdit {
 public:
  explicit TInplaceEdit(TMyCustomGrid* grid);

  TMyCustomGrid* Grid() const { return grid_; }
  // Empty text, the cell's mask, text and limit; the loaded text is what
  // Escape returns to.
  virtual void UpdateContents();
  virtual void BoundsChanged();
  // Placing (Move repaints, UpdateLoc does not); an empty rectangle hides.
  void Move(const QRect& cellRect);
  void UpdateLoc(const QRect& cellRect);
  void Hide();
  void SetFocus();
  void Deselect();
  // The current cell's editor kind and selection text colour.
  TEditorKind CellEditorKind() const;
  TZylColor CellFontColor() const;
  const QString& LoadedText() const { return loaded_; }
  // What Escape returns to; none: the next load takes the cell's text.
  void SetLoadedText(const std::optional<QString>& text) {
    if (text)
      loaded_ = *text;
    else
      loadedCell_ = {-1, -1};
  }
  bool MouseDown() const { return mouseDown_; }
  // The user has just moved to the cell and not typed in it yet: the first
  // key typed replaces its whole text, and a click into the editor selects
  // it all instead of placing the caret. Typing (or placing the caret with
  // Home, End, F2 or a double click) ends it; loading another cell starts it.
  bool Fresh() const;
  // The text all selected, to be replaced by the next key.
  void MarkFresh();
  // The caret and selection of what the user is typing in the cell, to be
  // put back after the cell is loaded again; none when he is not typing there.
  struct TCaret {
    QString text;
    int position = 0;
    int selectionStart = -1;
    int selectionLength = 0;
  };
  std::optional<TCaret> TypingIn(TGridCoord cell) const;
  void RestoreCaret(const TCaret& caret);
  // The grid's; set by the grid.
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode mode) { dragMode_ = mode; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Drags over the editor are drags over the grid.
  bool event(QEvent* event) override;

 private:
  void Place(const QRect& cellRect, bool redraw);
  // Sends the key to the grid's key handling; true when it is then dropped.
  void ToGrid(QKeyEvent* event);
  // The user typed in the cell or placed the caret: it is fresh no more.
  void UserTookCell();
  bool KeyPressPart(QKeyEvent* event);
  // A drag from the editor drags the grid, unless it follows the last press
  // so closely that it is a double click with a shaky hand.
  void StartGridDrag(const QMouseEvent* event);

  TMyCustomGrid* grid_;
  QString loaded_;
  TGridCoord loadedCell_{-1, -1};
  // The cell the user typed in (or placed the caret in) since he moved there.
  TGridCoord userCell_{-1, -1};
  bool freshClick_ = false;  // the last press selected the fresh text all
  bool mouseDown_ = false;
  TDragMode dragMode_ = dmManual;
  QPoint pressAt_;              // the last left press, in the editor
  bool autoDragArmed_ = false;  // an automatic drag starts on moving on
};

class TMyCustomGrid : public QTableView {
  friend class TInplaceEdit;
  friend class TGridTableModel;
  friend class TGridHeader;
  friend class TGridDelegate;

 public:
  explicit TMyCustomGrid(QWidget* parent = nullptr);
  ~TMyCustomGrid() override;

  // ---- Counts and geometry ----
  int ColCount() const { return data_->ColCount(); }
  void SetColCount(int count);
  // Below 2 gives 2.
  int RowCount() const { return data_->RowCount(); }
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);
  int FixedRows() const { return 1; }
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);
  // -1 is a hidden column.
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  // The column's width as a share of the grid's width. Set before the grid
  // has its shown width, the share is kept and laid out on that width.
  void SetColShare(int col, double share);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  int GridWidth() const;
  int GridHeight() const;
  int VisibleRowCount() const;
  int VisibleColCount() const;
  int TopRow() const;
  // Raised to 1 when lower; at most the last row.
  void SetTopRow(int row);
  int LeftCol() const;
  void SetLeftCol(int col);
  // The cell's rectangle in viewport coordinates (the header's for row 0);
  // empty when not visible.
  QRect CellRect(int col, int row) const;
  void MouseToCellOffsets(int x, int y, TMouseCellInfo& info) const;
  TGridCoord MouseCoord(int x, int y) const;

  // ---- Current cell and selection ----
  int Col() const { return current_.X; }
  int Row() const { return current_.Y; }
  void SetCol(int col);
  // Raises OnRowSelected, also when the row stays.
  void SetRow(int row);
  TGridCoord Anchor() const { return anchor_; }
  TGridRect Selection() const;
  void FocusCell(int col, int row, bool moveAnchor);
  void MoveCurrent(int col, int row, bool moveAnchor, bool show);
  void ClampInView(TGridCoord cell);
  void ScrollCellInView(int col, int row) { ClampInView({col, row}); }
  virtual void SelectRect(const TGridRect& rect);

  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  bool Updating() const { return updating_; }
  // True when the grid or a control inside it has the focus.
  bool FocusedWithin() const;

  // ---- Properties added to the class library's grid ----
  bool AdvanceOnEnter = true;
  bool ScaleCols = true;
  int firstColMargin = 0;
  TZylColor GridLineColor() const { return gridLineColor_; }
  void SetGridLineColor(TZylColor color);
  TZylColor readOnlyColor() const { return readOnlyColor_; }
  void SetReadOnlyColor(TZylColor color);
  TZylColor selColor() const { return selColor_; }
  void SetSelColor(TZylColor color);
  TZylColor selFontColor() const { return selFontColor_; }
  void SetSelFontColor(TZylColor color);
  TZylColor Color() const { return color_; }
  void SetColor(TZylColor color);
  TZylColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TZylColor color);
  bool DefaultDrawing = true;

  TOnIsEditable OnIsEditable;
  TonGetSelectedColors OnGetSelectedColors;
  TGridNotifyEvent OnRowSelected;
  TGridNotifyEvent OnBeginUpdate;
  TGridNotifyEvent Onmouseleave;
  TGridNotifyEvent OnClick;
  TGridNotifyEvent OnDblClick;
  TGridKeyEvent OnKeyDown;
  TGridKeyEvent OnKeyUp;
  TGridKeyPressEvent OnKeyPress;

  // ---- Dragging ----
  TDragMode DragMode() const { return dragMode_; }
  // The in-place editor (and the sort grid's date picker) follow it.
  virtual void SetDragMode(TDragMode mode);
  // Drags the grid until the drop or the cancel, raising OnStartDrag before
  // and OnEndDrag after; the target asks the grid what is dragged (its
  // current row, its selection). Nothing when a drag runs already.
  void BeginDrag();
  bool Dragging() const { return dragging_; }
  TGridNotifyEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  // Without OnDragOver the grid takes no drop.
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  // A control drag over the grid: raises OnDragOver, then scrolls on when
  // the mouse is over the partly shown row below the last whole one, or
  // back when it is over the header.
  virtual void DragOver(QObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DragDrop(QObject* source, int x, int y);
  // A drag event over the grid, its header or one of its editors, at a point
  // in the grid's coordinates; and a drag that left them.
  void DragAt(QDropEvent* event, QPoint at);
  void DragLeft();
  // Passes a drag event over a part of the grid (its header, an editor laid
  // over a cell) to the grid; false for any other event.
  bool PassDrag(QWidget* part, QEvent* event);
  // A Tab or Shift+Tab pressed on the grid or one of its editors: in a grid
  // edited in place it goes to the next or previous editable cell, as Enter
  // does, and answers true; false leaves the key to Qt, which moves the focus
  // out of the grid (past the last editable cell, or before the first).
  bool TabKey(QEvent* event);

  // The colours a selected cell is painted with.
  TZylColor GetSelectedColor(int col, int row) const;
  TZylColor GetSelectedFontColor(int col, int row) const;

  // ---- Virtual operations ----
  virtual bool ShowDatePicker(int col, int row) = 0;
  virtual void PopupKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) = 0;
  // Moves on after Enter or Tab (backwards with Shift); false when no
  // editable cell lies further that way (the cell stays).
  virtual bool MoveToNextEditableCell(bool backwards) = 0;
  // The column Left (step -1) or Right (step 1) goes to from the current
  // cell: in a grid edited in place the nearest one of the row that may be
  // edited (the current one when none further that way may be, while it
  // may), else the neighbour. Not clamped to the grid.
  int ArrowCol(int step);
  virtual bool NothingCallsThis() { return false; }
  virtual void UpdateEdit();
  virtual bool CanEditShow();
  virtual void ShowEditor(TEditorKind kind);
  virtual void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) = 0;
  virtual bool SelectCell(int col, int row);
  virtual void DeleteColumn(int col);
  virtual void DeleteRow(int row);
  // Not counted: each BeginUpdate starts the bracket again, the first
  // EndUpdate ends it. Size changes made meanwhile take effect at the end.
  virtual void BeginUpdate();
  virtual void EndUpdate();

  // ---- Editing (the in-place editor) ----
  bool IsCellEditable();
  void HideEditor();
  TEditorKind EditorMode() const { return editorMode_; }
  void SetEditorMode(TEditorKind kind);
  void ShowEditorChar(QChar ch);
  void InvalidateEditor();
  void UpdateText();
  TInplaceEdit* InplaceEditor() const { return editor_; }
  TGridCoord EditorCell() const { return editorCell_; }
  virtual std::string GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::string& value);
  // The class library's edit mask ("!99/99/0000;1;_"); empty for none.
  virtual std::string GetEditMask(int col, int row);
  // -1: the cell may not be changed; 0: no limit.
  virtual int GetEditLimit() { return 0; }
  virtual bool CanEditAcceptKey(QChar key);
  virtual bool CanEditModify() { return canModify_; }

  // ---- Row objects (the object of column 0 of a data row) ----
  TObject* GetRowObject(int row) const { return data_->RowObject(row); }
  void SetRowObject(int row, TObject* obj);
  TObject* GetCurrentRowObject() const { return GetRowObject(Row()); }
  int IndexOfRowObject(const TObject* obj) const;
  // Makes the object's row current and selected and shows it; -1 when no
  // data row holds it.
  int SelectRowObject(const TObject* obj);

  // The cells, with the header in row 0.
  TSortGridData& Data() { return *data_; }
  const TSortGridData& Data() const { return *data_; }
  // Valid while DrawCell runs.
  TGridCanvas& Canvas() { return canvas_; }
  // Repaints the cell (row 0: its header section).
  void InvalidateCell(int col, int row);
  void InvalidateGrid();
  void RepaintNow();

  // Shown texts are never cut: every shown column the user has not sized
  // himself becomes at least as wide as its content (ContentWidth), and the
  // header row as high as its wrapped captions (HeaderContentHeight). Runs
  // once the events of a change are done; callable at once.
  void FitToContent();

 protected:
  // Shrinks the columns the user has not sized, the last first, towards
  // their content's width while the columns are wider than the view;
  // whether any changed.
  bool GiveUpSlack();
  // What a column's texts need across and what the header row needs down,
  // margins included; 0 for nothing. The sort grid measures its cells.
  virtual int ContentWidth(int col) {
    (void)col;
    return 0;
  }
  virtual int HeaderContentHeight() { return 0; }
  // A change of the cells, counts or widths: the content is fitted after it.
  void ContentChanged();

  // ---- Hooks the descendants refine ----
  virtual void SizeChanged(int oldColCount, int oldRowCount);
  virtual void ColWidthsChanged() {}
  virtual void RowHeightsChanged() {}
  virtual void ColumnMoved(int from, int to) { (void)from, (void)to; }
  virtual void RowMoved(int from, int to) { (void)from, (void)to; }
  virtual void TopLeftChanged();
  virtual void Click();
  virtual void DblClick();
  virtual void CreateEditor();
  // The grid's key handling, also reached from the in-place editor.
  virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
  virtual void KeyUp(int& key, Qt::KeyboardModifiers shift);
  virtual void KeyPress(QChar& key);
  virtual void MouseDown(QMouseEvent* event, int x, int y);
  virtual void MouseUp(QMouseEvent* event, int x, int y);
  virtual void MouseMove(QMouseEvent* event, int x, int y);
  // Row 0 presses and releases come through the header (x, y in the
  // grid's viewport coordinates; y < 0 on the header).
  virtual void HeaderMouseDown(QMouseEvent* event, int col, int x) {
    (void)event, (void)col, (void)x;
  }
  virtual void HeaderMouseUp(QMouseEvent* event, int col, int x) {
    (void)event, (void)col, (void)x;
  }
  virtual void HeaderDblClick(QMouseEvent* event, int col, int x) {
    (void)event, (void)col, (void)x;
  }
  virtual void DoEnter() {}
  virtual void DoExit();
  virtual void MouseLeft();
  // Moves a row or column with its cells.
  void MoveRowCells(int from, int to);
  void MoveColumnCells(int from, int to);
  // The counts changed in the data (from the old counts given): the view
  // follows and SizeChanged runs, or both wait for EndUpdate.
  void ChangeSize(int oldColCount, int oldRowCount);
  bool Loading() const { return false; }
  bool writingFromEditor() const { return writingFromEditor_ > 0; }
  // The focus moved into, within or out of the grid and its editor: raises
  // DoEnter and DoExit when it entered or left the grid as a whole.
  void FocusChanged();
  // The editor kind of the current cell, without moving the editor.
  void SetEditorModeOnly(TEditorKind kind) { editorMode_ = kind; }
  // After the current cell moved (or the selection was set).
  virtual void CurrentCellChanged() {}
  // A key or mouse press of the user begins (on the grid or its editor).
  virtual void UserActionStarted() {}
  // A cell's text was set by code, not by the editor.
  virtual void CellSetFromCode(int col, int row) { (void)col, (void)row; }
  // A drag of the grid ended (dropped or not).
  virtual void DragEnded() {}

  // ---- Qt ----
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  bool viewportEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  unsigned long lastPressTime_ = 0;  // message time of the last left press

 private:
  void SyncView();
  // Sets a colour field and repaints when it changed.
  void ChangeColor(TZylColor& field, TZylColor color);
  void ApplyWidth(int col);
  void SetCurrentIndexQuietly();
  void PaintCell(QPainter& painter, int col, int row, const QRect& rect);
  TGridDrawState DrawState(int col, int row) const;
  void LoadEditor();
  int ModelRows() const;
  // Tab and Shift+Tab inside the grid; false when the focus is to leave it.
  bool TabNavigation(bool forward);
  // Gives the focus to the window's next (or previous) control outside the
  // grid; false when there is none.
  bool LeaveByTab(bool forward);
  bool EditsInPlace() const;

  std::unique_ptr<TSortGridData> data_;
  class TGridTableModel* model_;
  class TGridHeader* header_;
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;  // per row; 0 = the default
  int fixedCols_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  TGridCoord current_{1, 1};
  TGridCoord anchor_{1, 1};
  TGridOptions options_ =
      goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  bool updating_ = false;
  bool selecting_ = false;
  bool applyingWidths_ = false;
  int shownCols_ = 0;
  int shownRows_ = 0;
  TZylColor gridLineColor_ = clZylBorder;
  TZylColor readOnlyColor_ = 0x80FFFF;
  TZylColor selColor_ = clHighlight;
  TZylColor selFontColor_ = clBlack;
  TZylColor color_ = clWindowColor;
  TZylColor fixedColor_ = clBtnFace;
  TEditorKind editorMode_ = ekPlain;
  TInplaceEdit* editor_ = nullptr;
  TGridCoord editorCell_{-1, -1};
  bool canModify_ = true;
  int writingFromEditor_ = 0;
  TGridCanvas canvas_;
  int lastWidth_ = 0;
  // Until the grid is shown its width is not yet the layout's: the widths
  // set meanwhile relate to laidOutFor_ (exactly to the shares given) and
  // are laid out again on the first width the grid is shown with.
  bool widthSettled_ = false;
  int laidOutFor_ = 0;
  std::vector<double> shares_;   // per column; below 0: none
  std::vector<bool> userSized_;  // the user dragged the column's edge
  bool fitQueued_ = false;
  bool focusWithin_ = false;
  TDragMode dragMode_ = dmManual;
  bool dragging_ = false;
  QPoint autoDragFrom_{-1, -1};
  // The drag over the grid (a drag's leave carries neither) and its point.
  QPointer<QObject> dragOverSource_;
  QPoint dragOverAt_;
};

// The drawing and editing events of the class library's draw grid.
class TMyDrawGrid : public TMyCustomGrid {
 public:
  explicit TMyDrawGrid(QWidget* parent = nullptr) : TMyCustomGrid(parent) {}

  std::function<void(QObject* sender, int col, int row, const QRect& rect, TGridDrawState state)>
      OnDrawCell;
  std::function<void(QObject* sender, int col, int row, std::string& mask)> OnGetEditMask;
  std::function<void(QObject* sender, int col, int row, std::string& value)> OnGetEditText;
  std::function<void(QObject* sender, int col, int row, const std::string& value)> OnSetEditText;
  std::function<void(QObject* sender, int col, int row, bool& canSelect)> OnSelectCell;
  std::function<void(QObject* sender, int from, int to)> OnColumnMoved;
  std::function<void(QObject* sender, int from, int to)> OnRowMoved;
  TGridNotifyEvent OnTopLeftChanged;

  std::string GetEditMask(int col, int row) override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  bool SelectCell(int col, int row) override;

 protected:
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;
  void TopLeftChanged() override;
};

class TMyStringGrid;

// One row or column of a string grid seen as a list of strings.
class TMyStringGridStrings {
 public:
  TMyStringGridStrings(TMyStringGrid* grid, int index, bool isRow)
      : grid_(grid), index_(index), isRow_(isRow) {}
  int Count() const;
  std::string Get(int i) const;
  void Put(int i, const std::string& text);
  TObject* Objects(int i) const;
  void SetObject(int i, TObject* obj);
  // The text in the first empty cell (an empty text as one blank); -1 when
  // none is empty.
  int Add(const std::string& text);
  void Clear();
  // Raise EInvalidGridOperation.
  void Insert(int i, const std::string& text);
  void Delete(int i);
  // Texts and objects up to the smaller count.
  void Assign(const TXStringList& strings);

 private:
  TMyStringGrid* grid_;
  int index_;
  bool isRow_;
};

class TMyStringGrid : public TMyDrawGrid {
 public:
  explicit TMyStringGrid(QWidget* parent = nullptr) : TMyDrawGrid(parent) {}

  // Reading beyond the counts gives an empty text or no object; a negative
  // index raises EListError. Writing repaints the cell and, for the current
  // cell when the editor did not write it, reloads the editor.
  const std::string& Cells(int col, int row) const { return Data().Cell(col, row); }
  void SetCells(int col, int row, const std::string& text);
  TObject* Objects(int col, int row) const { return Data().Object(col, row); }
  void SetObjects(int col, int row, TObject* obj);
  TMyStringGridStrings Rows(int row) { return {this, row, true}; }
  TMyStringGridStrings Cols(int col) { return {this, col, false}; }

  // The current-cell highlight is off (the sort grid's painting reads it).
  bool SelectionHidden = false;

  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
};

// Selects the object's row without scrolling (the highlight back on);
// switches the highlight off and answers -1 when no row holds it.
int GridSelectObject(TMyStringGrid* grid, const TObject* obj);
void GridHideSelection(TMyStringGrid* grid);
TObject* GridLastRowObject(TMyCustomGrid* grid);
void GridSetLastRowObject(TMyCustomGrid* grid, TObject* obj);
bool GridHasVScrollBar(const TMyCustomGrid* grid);
int VScrollBarWidth();
