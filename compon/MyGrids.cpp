// The grid core on QTableView, the draw grid's events, the string grid's
// cells and the in-place editor. The table model, the header and the item
// delegate below are the one place where grid rows meet Qt's model rows.
#include "compon/MyGrids.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCursor>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "All/widgets/zylControls.h"
#include "compon/EditType.h"
#include "compon/guardedU.h"
#include "platform/scopeGuard.h"

// Runs a text grid on top of QTableView: Qt scrolls, lays out and delivers events, while the grid
// keeps its own current cell, selection anchor, widths and painting. Changes of size go through
// ChangeSize, which publishes the new counts to Qt's model. Keys and presses lead to MoveCurrent,
// which asks SelectCell, moves the current cell and has UpdateEdit place and load the one in-place
// editor. The editor hands keys back to the grid and its text through UpdateText to SetEditText.
// Between BeginUpdate and EndUpdate resizing, editor updates and input wait or are dropped.
QFont TCellFont::Qt() const {
  QFont f = Font;
  f.setBold((Style & fsBold) != 0);
  f.setItalic((Style & fsItalic) != 0);
  f.setUnderline((Style & fsUnderline) != 0);
  f.setStrikeOut((Style & fsStrikeOut) != 0);
  return f;
}

// ---- Grid rows and Qt's model rows ----

// Model row r is grid row r + 1; the header row 0 is the horizontal header.
// The counts are those the grid last published, so Qt sees every change of
// them between the proper begin and end calls.
class TGridTableModel : public QAbstractTableModel {
 public:
  explicit TGridTableModel(TMyCustomGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}
  int rowCount(const QModelIndex& parent) const override {
    // A table has no child rows, hence 0 below a valid parent. The header row is not counted.
    return parent.isValid() ? 0 : grid_->shownRows_ - 1;
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : grid_->shownCols_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    // Goes through the virtual GetEditText, so Qt reads the same text the editor would load,
    // including what a handler makes of it.
    return ToQString(grid_->GetEditText(index.column(), index.row() + 1));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return ToQString(grid_->Data().Cell(section, 0));
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }
  // Each count changes between its begin and end call, because rowCount and columnCount read it.
  // Going from 5 to 8 grid rows inserts the model rows 4 to 6; going back removes the same three.
  void Publish(int cols, int rows) {
    if (rows > grid_->shownRows_) {
      beginInsertRows({}, grid_->shownRows_ - 1, rows - 2);
      grid_->shownRows_ = rows;
      endInsertRows();
    } else if (rows < grid_->shownRows_) {
      beginRemoveRows({}, rows - 1, grid_->shownRows_ - 2);
      grid_->shownRows_ = rows;
      endRemoveRows();
    }
    if (cols > grid_->shownCols_) {
      beginInsertColumns({}, grid_->shownCols_, cols - 1);
      grid_->shownCols_ = cols;
      endInsertColumns();
    } else if (cols < grid_->shownCols_) {
      beginRemoveColumns({}, cols, grid_->shownCols_ - 1);
      grid_->shownCols_ = cols;
      endRemoveColumns();
    }
  }
  // Takes a grid row from 1 up; row 0 has no model row and would give an invalid index.
  QModelIndex CellIndex(int col, int row) const { return index(row - 1, col); }

 private:
  TMyCustomGrid* grid_;
};

// Row 0: painted by the grid, its presses go to the grid; the sections'
// edges still size the columns.
class TGridHeader : public QHeaderView {
 public:
  explicit TGridHeader(TMyCustomGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    // Without this Qt's own minimum would widen narrow columns that ApplyWidth sets.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
  }
  QSize sizeHint() const override {
    return QSize(QHeaderView::sizeHint().width(), grid_->RowHeights(0));
  }
  // Within 3 pixels of a section's edge: sizing, not a click.
  bool NearEdge(int x, int margin) const {
    const int col = logicalIndexAt(x);
    // Right of the last column there is no edge, so a press there goes to the grid with column -1.
    if (col < 0) return false;
    const int left = sectionViewportPosition(col), right = left + sectionSize(col);
    // With a margin of 3 and a column from 100 to 180, x 103 and 177 are near an edge and 104 is
    // not.
    return x - left <= margin || right - x <= margin;
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    grid_->PaintCell(*painter, logicalIndex, 0, rect);
  }
  void mousePressEvent(QMouseEvent* e) override {
    const int x = static_cast<int>(e->position().x());
    const bool sizing = NearEdge(x, 3);
    // The grid hears of the press before Qt handles it, and not at all when the press starts
    // sizing a column. Qt gets both, as it does the sizing.
    if (!sizing && !grid_->Updating()) grid_->HeaderMouseDown(e, logicalIndexAt(x), x);
    QHeaderView::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Qt ends a sizing first, so the grid sees the final widths. The release is reported also
    // after a sizing, unlike the press.
    QHeaderView::mouseReleaseEvent(e);
    const int x = static_cast<int>(e->position().x());
    if (!grid_->Updating()) grid_->HeaderMouseUp(e, logicalIndexAt(x), x);
  }
  // The base class is not called, so a double click on an edge does not set off Qt's own fitting
  // of the column.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const int x = static_cast<int>(e->position().x());
    if (!grid_->Updating()) grid_->HeaderDblClick(e, logicalIndexAt(x), x);
  }
  // Drags over row 0 are drags over the grid.
  bool viewportEvent(QEvent* e) override {
    return grid_->PassDrag(viewport(), e) || QHeaderView::viewportEvent(e);
  }

 private:
  TMyCustomGrid* grid_;
};

// Every data cell is painted by the grid's DrawCell.
class TGridDelegate : public QStyledItemDelegate {
 public:
  explicit TGridDelegate(TMyCustomGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    grid_->PaintCell(*painter, index.column(), index.row() + 1, option.rect);
  }

 private:
  TMyCustomGrid* grid_;
};

// ---- TInplaceEdit ----

TInplaceEdit::TInplaceEdit(TMyCustomGrid* grid)
    : TXAlignEdit(grid->viewport()), grid_(grid), dragMode_(grid->DragMode()) {
  setFrame(false);
  // The editor is entered by a click or from code, not by Qt's Tab order; Tab is handled by
  // TabKey.
  setFocusPolicy(Qt::ClickFocus);
  setAutoFillBackground(true);
  hide();
  // textEdited comes only from the user's changes and not from setText, so loading a cell does not
  // write back to it. The cell is marked as taken first, because the write may reload the editor
  // and TypingIn then decides whether the caret is kept.
  Guarded::connect(this, &QLineEdit::textEdited, this, [this] {
    UserTookCell();
    grid_->UpdateText();
  });
}

// True while the user has neither typed nor placed the caret in the editor's cell; the next key
// that changes the text then replaces all of it.
bool TInplaceEdit::Fresh() const {
  return !(userCell_ == grid_->EditorCell());
}

void TInplaceEdit::UserTookCell() {
  userCell_ = grid_->EditorCell();
}

void TInplaceEdit::MarkFresh() {
  userCell_ = {-1, -1};
  selectAll();
}

// Gives the caret to keep across a reload, or nothing when the editor is hidden, stands on another
// cell, or the user has not yet taken this one.
std::optional<TInplaceEdit::TCaret> TInplaceEdit::TypingIn(TGridCoord cell) const {
  if (!isVisible() || !(userCell_ == cell) || !(grid_->EditorCell() == cell)) return std::nullopt;
  return TCaret{text(), cursorPosition(), selectionStart(),
                static_cast<int>(selectedText().length())};
}

void TInplaceEdit::RestoreCaret(const TCaret& caret) {
  // If the reload brought another text, the old positions mean nothing there and the caret stays
  // where loading left it.
  if (text() != caret.text) return;
  // A start of -1 means nothing was selected. With the characters 2 to 5 selected and the caret at
  // 2, setSelection(5, -3) selects backwards, so that the caret ends at 2 again.
  if (caret.selectionStart < 0)
    setCursorPosition(caret.position);
  else if (caret.position == caret.selectionStart)
    setSelection(caret.selectionStart + caret.selectionLength, -caret.selectionLength);
  else
    setSelection(caret.selectionStart, caret.selectionLength);
}

void TInplaceEdit::UpdateContents() {
  clear();
  const int col = grid_->Col(), row = grid_->Row();
  // Another cell: the user has typed nothing in it yet.
  if (!(userCell_ == TGridCoord{col, row})) userCell_ = {-1, -1};
  // The mask must stand before the text is set, so that the text is fitted into it.
  setInputMask(QtInputMask(grid_->GetEditMask(col, row)));
  setText(ToQString(grid_->GetEditText(col, row)));
  const int limit = grid_->GetEditLimit();
  // A limit of 0 or less means no limit of the grid's own; 32767 is Qt's default length.
  setMaxLength(limit > 0 ? limit : 32767);
  // Reloading the cell being edited keeps the text from before the edit.
  if (!(loadedCell_ == TGridCoord{col, row})) {
    loaded_ = text();
    loadedCell_ = {col, row};
  }
}

// The caret and the selection stay as they are: a column that widens while
// the user types must not undo the selection that the next key replaces.
void TInplaceEdit::BoundsChanged() {
  setTextMargins(2, 2, 2, 0);
}

void TInplaceEdit::Place(const QRect& cellRect, bool redraw) {
  // CellRect answers an empty rectangle for a cell that is not laid out, and then there is no
  // place for an editor.
  if (cellRect.isEmpty()) {
    Hide();
    return;
  }
  // Two pixels on each side leave the cell's edge visible: a cell of 80 by 20 gets an editor of 76
  // by 16.
  QRect r = cellRect.adjusted(2, 2, -2, -2);
  if (grid_->Col() == 0) r.setLeft(r.left() + grid_->firstColMargin);
  if (r != geometry()) {
    setGeometry(r);
    BoundsChanged();
    if (redraw || !isVisible()) update();
  }
  // When the grid itself holds the focus a visible editor takes it over, so that typing reaches
  // the text.
  if (grid_->hasFocus() && isVisible()) setFocus(Qt::OtherFocusReason);
}

void TInplaceEdit::Move(const QRect& cellRect) {
  Place(cellRect, true);
}

void TInplaceEdit::UpdateLoc(const QRect& cellRect) {
  Place(cellRect, false);
}

void TInplaceEdit::Hide() {
  // The focus is handed over before hiding; Qt would otherwise pass it on to the next widget in
  // the window.
  if (hasFocus()) grid_->setFocus(Qt::OtherFocusReason);
  hide();
}

void TInplaceEdit::SetFocus() {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(grid_->GetSelectedColor(grid_->Col(), grid_->Row())));
  setPalette(pal);
  // The focus is taken only from inside the grid, so loading a cell does not pull it away from
  // another control.
  if (isVisible() && grid_->FocusedWithin()) setFocus(Qt::OtherFocusReason);
}

// Puts the caret at the end and marks the cell as taken, so that the next key appends instead of
// replacing the text.
void TInplaceEdit::Deselect() {
  end(false);
  UserTookCell();
}

TEditorKind TInplaceEdit::CellEditorKind() const {
  return grid_->EditorMode();
}

TZylColor TInplaceEdit::CellFontColor() const {
  return grid_->GetSelectedFontColor(grid_->Col(), grid_->Row());
}

void TInplaceEdit::ToGrid(QKeyEvent* event) {
  // The grid works on a copy of the key, so a handler that clears it stops the grid's action but
  // not the rest of the caller's code.
  int key = event->key();
  grid_->KeyDown(key, event->modifiers());
}

// The character part of a key: the grid sees it first, then the editor.
// Answers true when the key was dropped.
bool TInplaceEdit::KeyPressPart(QKeyEvent* event) {
  if (event->text().isEmpty()) return false;
  QChar ch = event->text().at(0);
  grid_->KeyPress(ch);
  if (ch.isNull()) return true;
  // Control characters and Delete's 127 skip this question, so a column that accepts digits alone
  // still lets Backspace and Delete through.
  if (ch.unicode() >= 32 && ch.unicode() != 127 && !grid_->CanEditAcceptKey(ch)) {
    QApplication::beep();
    return true;
  }
  if (ch == QChar('\t')) return true;
  if (ch == QChar('\r') || ch == QChar('\n')) {
    MarkFresh();
    return true;
  }
  if (ch.unicode() == 27) {
    // Escape brings back the text the cell had when the user came to it. setText does not raise
    // textEdited, so the grid must be told here.
    if (text() != loaded_) {
      setText(loaded_);
      grid_->UpdateText();
    }
    MarkFresh();
    return true;
  }
  // Backspace, characters from the space up, and the paste and cut keys change the text. Paste and
  // cut are matched by key because their characters are control codes below 32; copying is no
  // change and keeps a new cell's selection as it is.
  const bool changes = ch.unicode() == 8 || ch.unicode() >= 32 ||
                       event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
  if (changes && !grid_->CanEditModify()) return true;
  // The first key typed into a cell just moved to replaces its text.
  if (changes && Fresh()) selectAll();
  QPalette pal = palette();
  pal.setColor(QPalette::Text, ToQColor(CellFontColor()));
  setPalette(pal);
  return false;
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event) {
  grid_->UserActionStarted();
  const int key = event->key();
  const auto mods = event->modifiers();
  const TEditorKind kind = CellEditorKind();
  // In these kinds, and in a read-only editor, Left and Right move between cells and not within
  // the text.
  const bool keyKind = kind == ekCheckBox || kind == ekDate || kind == ekEllipsis || isReadOnly();
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (!(mods & Qt::AltModifier)) ToGrid(event);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // The grid acts first and may already have moved to another cell; the character part then
      // runs on the editor as the grid left it.
      ToGrid(event);
      KeyPressPart(event);
      // Enter and Escape end the typing in the cell, also where the grid
      // drops the character: what is typed next replaces the text.
      MarkFresh();
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
      ToGrid(event);
      return;
    case Qt::Key_Left: {
      // As Right: the cell is left when the start of the selection is at
      // the start of the text, so a cell just moved to (all selected) is
      // left at once and never loses its selection to a caret at its start.
      const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
      if (selStart == 0 || keyKind) {
        ToGrid(event);
        return;
      }
      UserTookCell();
      break;
    }
    case Qt::Key_Right: {
      const int selEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
      if (selEnd >= text().length() || keyKind) {
        ToGrid(event);
        return;
      }
      UserTookCell();
      break;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
      // Home and End place the caret, so the user has taken the cell; the key then goes on to the
      // handler and to QLineEdit.
      UserTookCell();
      break;
    case Qt::Key_Insert:
      // Plain Insert belongs to the grid. With Shift it pastes, so it needs leave to modify the
      // text.
      if (!(mods & Qt::ShiftModifier)) {
        ToGrid(event);
        return;
      }
      if (!grid_->CanEditModify()) return;
      break;
    case Qt::Key_F2: {
      int k = key;
      // The handler is called directly and not through ToGrid, because the grid's own F2 would
      // switch the editor mode. If the handler leaves the key alone, the caret goes to the end.
      if (grid_->OnKeyDown) grid_->OnKeyDown(grid_, k, mods);
      if (k == Qt::Key_F2) Deselect();
      return;
    }
    case Qt::Key_Delete:
      if (!grid_->CanEditModify()) return;
      // In a cell not yet taken Delete clears the whole text, just as a typed character would
      // replace it.
      if (Fresh()) selectAll();
      break;
    default:
      break;
  }
  int k = key;
  // Only keys that did not go through ToGrid come this far. ToGrid raises OnKeyDown itself, so the
  // handler hears of each key once.
  if (grid_->OnKeyDown) grid_->OnKeyDown(grid_, k, mods);
  if (k == 0) return;
  if (KeyPressPart(event)) return;
  TXAlignEdit::keyPressEvent(event);
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent* event) {
  TXAlignEdit::keyReleaseEvent(event);
  int key = event->key();
  grid_->KeyUp(key, event->modifiers());
}

void TInplaceEdit::mousePressEvent(QMouseEvent* event) {
  grid_->UserActionStarted();
  // The first press of a double click may land on the grid, which then puts the editor under the
  // mouse. Qt sends the second press here as a plain one, so the time since the grid's press tells
  // the two cases apart.
  if (event->button() == Qt::LeftButton &&
      event->timestamp() - grid_->lastPressTime_ <
          static_cast<unsigned long>(QApplication::doubleClickInterval())) {
    mouseDoubleClickEvent(event);
    return;
  }
  // A click into the editor of a cell the user has just moved to keeps the
  // text selected, so that what he types replaces it; once he has typed in
  // the cell a click places the caret as in any edit.
  const bool fresh = Fresh() && event->button() == Qt::LeftButton;
  TXAlignEdit::mousePressEvent(event);
  // Remembered until the release, because Qt's handling of press, move and release would each
  // disturb the selection made here.
  freshClick_ = fresh;
  if (fresh) selectAll();
  mouseDown_ = event->button() == Qt::LeftButton;
  if (mouseDown_) {
    pressAt_ = event->position().toPoint();
    autoDragArmed_ = dragMode_ == dmAutomatic;
  }
  if (auto* grid = dynamic_cast<TMyStringGrid*>(grid_); grid && grid->SelectionHidden) {
    grid->SelectionHidden = false;
    grid->InvalidateGrid();
  }
}

void TInplaceEdit::mouseReleaseEvent(QMouseEvent* event) {
  TXAlignEdit::mouseReleaseEvent(event);
  // Selects once more after Qt has finished with the click, unless a real drag over the text
  // cleared the mark.
  if (std::exchange(freshClick_, false)) selectAll();
  mouseDown_ = false;
  autoDragArmed_ = false;
  // The grid expects viewport coordinates, not those of the editor.
  const QPoint p = mapTo(grid_->viewport(), event->position().toPoint());
  grid_->MouseUp(event, p.x(), p.y());
}

void TInplaceEdit::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool leftDown = (event->buttons() & Qt::LeftButton) != 0;
  // A hand that shakes while clicking does not select part of the text; a
  // real drag over the text selects what it covers.
  if (freshClick_ && leftDown &&
      (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
    freshClick_ = false;
    UserTookCell();
  }
  // Until the drag threshold is passed QLineEdit does not see the move, so the text stays fully
  // selected.
  if (!(freshClick_ && leftDown)) TXAlignEdit::mouseMoveEvent(event);
  // No press is on record here: with the left button held one is assumed, and without it a drag
  // still marked as running is stale and is cancelled.
  if (!mouseDown_) {
    if (leftDown)
      mouseDown_ = true;
    else if (ControlDragRunning())
      CancelControlDrag();
  }
  const QPoint p = mapTo(grid_->viewport(), at);
  grid_->MouseMove(event, p.x(), p.y());
  if (!leftDown) return;
  // Automatic dragging needs only the usual distance from the press, also inside the cell.
  if (autoDragArmed_ && (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
    StartGridDrag(event);
  } else if (mouseDown_ && !rect().contains(at) && hasFocus()) {
    // Pulled out of the cell with the button down.
    StartGridDrag(event);
  }
}

void TInplaceEdit::StartGridDrag(const QMouseEvent* event) {
  mouseDown_ = false;
  autoDragArmed_ = false;
  const unsigned long lastPress = grid_->lastPressTime_;
  grid_->lastPressTime_ = event->timestamp();
  // A pull that begins less than two double-click intervals after the last recorded press counts
  // as a double click. With an interval of 400 ms that is anything under 800 ms.
  if (event->timestamp() - lastPress < 2ul * QApplication::doubleClickInterval()) {
    const QPoint at = mapTo(grid_->viewport(), pressAt_);
    // Posted, so that it arrives after this handler has returned; it carries the place of the
    // press in the viewport, and Qt's queue owns the event.
    QCoreApplication::postEvent(
        grid_->viewport(),
        new QMouseEvent(QEvent::MouseButtonDblClick, at, grid_->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    return;
  }
  grid_->BeginDrag();
}

// A double click selects the whole text, so that what is typed next
// replaces the value (a caret at its end would append to a number); the
// user has taken the cell, so a click after it places the caret.
void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  (void)event;
  mouseDown_ = false;
  autoDragArmed_ = false;
  freshClick_ = false;
  CancelControlDrag();
  selectAll();
  UserTookCell();
  grid_->DblClick();
}

void TInplaceEdit::enterEvent(QEnterEvent* event) {
  // A mark left from an earlier press would make mouseMoveEvent start a drag as soon as the mouse
  // leaves the cell.
  mouseDown_ = false;
  TXAlignEdit::enterEvent(event);
}

bool TInplaceEdit::event(QEvent* event) {
  // Drags come first, then Tab, which must be caught here because QWidget's event handling turns
  // it into a focus change before keyPressEvent is reached.
  return grid_->PassDrag(this, event) || grid_->TabKey(event) || TXAlignEdit::event(event);
}

void TInplaceEdit::focusInEvent(QFocusEvent* event) {
  TXAlignEdit::focusInEvent(event);
  // Losing the focus deselected the text; a cell not typed in yet gets its
  // selection back, so the first key still replaces it.
  if (Fresh() && isVisible()) selectAll();
  grid_->FocusChanged();
}

void TInplaceEdit::focusOutEvent(QFocusEvent* event) {
  TXAlignEdit::focusOutEvent(event);
  grid_->FocusChanged();
}

// ---- TMyCustomGrid ----

TMyCustomGrid::TMyCustomGrid(QWidget* parent)
    : QTableView(parent), data_(std::make_unique<TSortGridData>(5, 5)) {
  // These counts match the data object and must be set before setModel, since the model answers Qt
  // from them.
  shownCols_ = 5;
  shownRows_ = 5;
  colWidths_.assign(5, defaultColWidth_);
  // A share of -1 means the column has none.
  shares_.assign(5, -1);
  userSized_.assign(5, false);
  rowHeights_.assign(5, 0);
  model_ = new TGridTableModel(this);
  header_ = new TGridHeader(this);
  setHorizontalHeader(header_);
  setModel(model_);
  setItemDelegate(new TGridDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
  setShowGrid(false);
  // The grid paints its own selection from current_ and anchor_, and has its own editor, so Qt's
  // selection and edit triggers are switched off.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Scrolling to the current cell is left to ClampInView; Qt would otherwise scroll when
  // SetCurrentIndexQuietly runs.
  setAutoScroll(false);
  setTabKeyNavigation(false);
  setWordWrap(false);
  // TopRow and LeftCol read the scroll bar values as row and column numbers, which holds only with
  // scrolling by whole items.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  Guarded::connect(header_, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
    // applyingWidths_ tells the grid's own sizing from the user's. Without it each width set by
    // code would count as chosen by the user.
    if (applyingWidths_ || col >= static_cast<int>(colWidths_.size())) return;
    colWidths_[col] = size;
    // From now on FitToContent and GiveUpSlack leave this column's width alone.
    userSized_[col] = true;
    if (editor_ && editor_->isVisible()) editor_->UpdateLoc(CellRect(Col(), Row()));
    ColWidthsChanged();
  });
  for (int c = 0; c < 5; ++c)
    ApplyWidth(c);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Base, ToQColor(color_));
  viewport()->setPalette(pal);
  SetCurrentIndexQuietly();
}

TMyCustomGrid::~TMyCustomGrid() = default;

int TMyCustomGrid::ModelRows() const {
  return shownRows_ - 1;
}

void TMyCustomGrid::ApplyWidth(int col) {
  // A column not yet published has no section; SyncView applies its width after publishing.
  if (col >= shownCols_) return;
  applyingWidths_ = true;
  const int w = colWidths_[col];
  // A negative width hides the column. Hiding and sizing both raise sectionResized, so both stand
  // between the two settings of the flag.
  header_->setSectionHidden(col, w < 0);
  if (w >= 0) header_->resizeSection(col, w);
  applyingWidths_ = false;
}

void TMyCustomGrid::SyncView() {
  // The heights are extended before publishing and the sections sized after it, since the new
  // sections exist only then.
  rowHeights_.resize(RowCount(), 0);
  model_->Publish(ColCount(), RowCount());
  for (int c = 0; c < ColCount(); ++c)
    ApplyWidth(c);
  // A height of 0 stands for the default, which the vertical header applies by itself.
  for (int r = 1; r < RowCount(); ++r)
    if (rowHeights_[r] > 0) verticalHeader()->resizeSection(r - 1, rowHeights_[r]);
  header_->setFixedHeight(RowHeights(0));
  updateGeometries();
}

void TMyCustomGrid::SetCurrentIndexQuietly() {
  // Keeps Qt's current index in step with current_; a cell that is not published has no index and
  // is skipped.
  if (current_.Y < 1 || current_.Y >= shownRows_ || current_.X >= shownCols_) return;
  selectionModel()->setCurrentIndex(model_->CellIndex(current_.X, current_.Y),
                                    QItemSelectionModel::NoUpdate);
}

void TMyCustomGrid::ChangeSize(int oldColCount, int oldRowCount) {
  // During an update the data may grow and shrink freely; EndUpdate runs this method once for the
  // result.
  if (updating_) return;
  SyncView();
  // The current cell and the anchor come inside the grid.
  auto inside = [this](TGridCoord& c) {
    // The clamping needs at least one column and two rows, which SetColCount, SetRowCount,
    // DeleteColumn and DeleteRow maintain. Shrinking from 10 rows to 5 takes a current row 9 to
    // row 4.
    c.X = std::clamp(c.X, 0, ColCount() - 1);
    c.Y = std::clamp(c.Y, 1, RowCount() - 1);
  };
  inside(current_);
  inside(anchor_);
  SetCurrentIndexQuietly();
  InvalidateGrid();
  SizeChanged(oldColCount, oldRowCount);
  ContentChanged();
}

void TMyCustomGrid::SizeChanged(int oldColCount, int oldRowCount) {
  (void)oldColCount, (void)oldRowCount;
  // An override that does not call this leaves the editor at its old place.
  UpdateEdit();
}

void TMyCustomGrid::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == ColCount()) return;
  const int oldCols = ColCount(), oldRows = RowCount();
  data_->SetColCount(count);
  // The three lists always have one entry for each data column, and the code indexes them without
  // further checks.
  colWidths_.resize(count, defaultColWidth_);
  shares_.resize(count, -1);
  userSized_.resize(count, false);
  // At least one column stays outside the fixed ones.
  if (fixedCols_ >= count) fixedCols_ = count - 1;
  // In row selection the anchor marks the last column.
  if (options_ & goRowSelect) anchor_.X = count - 1;
  ChangeSize(oldCols, oldRows);
}

void TMyCustomGrid::SetRowCount(int count) {
  // The header row and one data row always remain.
  count = std::max(count, 2);
  if (count == RowCount()) return;
  const int oldCols = ColCount(), oldRows = RowCount();
  data_->SetRowCount(count);
  rowHeights_.resize(count, 0);
  ChangeSize(oldCols, oldRows);
}

void TMyCustomGrid::SetFixedCols(int count) {
  if (count < 0 || count >= ColCount())
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  fixedCols_ = count;
  InvalidateGrid();
}

void TMyCustomGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  // The new width also wipes out single widths, shares and the user's own sizing.
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  std::fill(shares_.begin(), shares_.end(), -1);
  std::fill(userSized_.begin(), userSized_.end(), false);
  // Notes the grid width these columns were set for; the first resizeEvent scales them from it to
  // the width shown.
  if (!widthSettled_) laidOutFor_ = this->width();
  ContentChanged();
  for (int c = 0; c < ColCount(); ++c)
    ApplyWidth(c);
}

void TMyCustomGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  // Forgets single heights too, that of the header row included, so RowHeights falls back to the
  // new default.
  std::fill(rowHeights_.begin(), rowHeights_.end(), 0);
  verticalHeader()->setDefaultSectionSize(height);
  header_->setFixedHeight(height);
  updateGeometries();
}

int TMyCustomGrid::ColWidths(int col) const {
  if (col < 0 || col >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
  return colWidths_[col];
}

void TMyCustomGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
  // These marks are cleared before the comparison below, so even setting the same width makes the
  // column open to fitting again.
  shares_[col] = -1;
  userSized_[col] = false;
  if (!widthSettled_) laidOutFor_ = this->width();
  ContentChanged();
  if (colWidths_[col] == width) return;
  colWidths_[col] = width;
  ApplyWidth(col);
  if (editor_ && editor_->isVisible()) editor_->UpdateLoc(CellRect(Col(), Row()));
  ColWidthsChanged();
}

void TMyCustomGrid::SetColShare(int col, double share) {
  if (col < 0 || col >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
  // SetColWidths drops the share, so it is stored afterwards. A share of 0.25 gives 75 in a grid
  // 300 wide and 200 once the grid is first shown at 800.
  SetColWidths(col, static_cast<int>(std::lround(share * width())));
  // After the first resize shares are no longer needed; from then on widths scale from one grid
  // width to the next.
  if (!widthSettled_) shares_[col] = share;
}

void TMyCustomGrid::ContentChanged() {
  // Many changes in a row lead to a single fitting: the first one queues it and the others see the
  // flag. Filling a thousand cells measures the columns once.
  if (fitQueued_) return;
  fitQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the work, so that a change made during the fitting can queue another.
        fitQueued_ = false;
        FitToContent();
      },
      Qt::QueuedConnection);
}

void TMyCustomGrid::FitToContent() {
  // Laid out once the grid has its width; while updating the cells are not
  // what will be shown.
  if (!widthSettled_ || updating_) return;
  bool changed = false;
  for (int c = 0; c < ColCount(); ++c) {
    // Columns that are hidden, of no width or sized by the user keep what they have.
    if (colWidths_[c] <= 0 || userSized_[c] || header_->isSectionHidden(c)) continue;
    const int need = ContentWidth(c);
    // Fitting here only widens; narrowing is left to GiveUpSlack.
    if (need <= colWidths_[c]) continue;
    colWidths_[c] = need;
    ApplyWidth(c);
    changed = true;
  }
  // Runs after the widening, since that is what may have pushed columns out of the view.
  if (GiveUpSlack()) changed = true;
  if (changed) {
    if (editor_ && editor_->isVisible()) editor_->UpdateLoc(CellRect(Col(), Row()));
    ColWidthsChanged();
  }
  if (const int height = HeaderContentHeight(); height > RowHeights(0)) SetRowHeights(0, height);
}

bool TMyCustomGrid::GiveUpSlack() {
  // Columns grown to their content (or widths rounded to a new grid width)
  // may push the last ones out of the view: the columns give up what they
  // hold beyond their own content, the last first, so that every column
  // shows where the room allows it and the first keep their share.
  int total = 0;
  for (int c = 0; c < ColCount(); ++c)
    if (colWidths_[c] > 0 && !header_->isSectionHidden(c)) total += colWidths_[c];
  // Take widths 100, 120 and 90 in a view of 280: the excess is 30. If the contents need 60, 115
  // and 70, the last column gives 20, the middle one 5 and the first 5.
  int excess = total - viewport()->width();
  bool changed = false;
  for (int c = ColCount() - 1; c >= 0 && excess > 0; --c) {
    if (colWidths_[c] <= 0 || userSized_[c] || header_->isSectionHidden(c)) continue;
    const int part = std::min(excess, colWidths_[c] - ContentWidth(c));
    // A column already narrower than its content gives nothing. If the columns cannot cover the
    // excess together, the rest stays outside the view and must be scrolled to.
    if (part <= 0) continue;
    colWidths_[c] -= part;
    ApplyWidth(c);
    excess -= part;
    changed = true;
  }
  return changed;
}

int TMyCustomGrid::RowHeights(int row) const {
  if (row < 0 || row >= RowCount()) throw EInvalidGridOperation("Grid index out of range");
  // 0 stands for the default height, so rows without their own height follow SetDefaultRowHeight.
  return rowHeights_[row] > 0 ? rowHeights_[row] : defaultRowHeight_;
}

void TMyCustomGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= RowCount()) throw EInvalidGridOperation("Grid index out of range");
  // A negative height becomes 0 and with that the default; it does not hide the row.
  rowHeights_[row] = std::max(height, 0);
  // Row 0 is the horizontal header and has no section in the vertical one.
  if (row == 0) {
    header_->setFixedHeight(RowHeights(0));
    updateGeometries();
  } else if (row < shownRows_) {
    verticalHeader()->resizeSection(row - 1, RowHeights(row));
  }
  RowHeightsChanged();
}

int TMyCustomGrid::GridWidth() const {
  return width();
}

int TMyCustomGrid::GridHeight() const {
  return height();
}

int TMyCustomGrid::TopRow() const {
  // The scroll bar at 0 shows grid row 1 at the top, as the header row does not scroll.
  return verticalScrollBar()->value() + 1;
}

void TMyCustomGrid::SetTopRow(int row) {
  row = std::clamp(row, 1, RowCount() - 1);
  verticalScrollBar()->setValue(row - 1);
}

int TMyCustomGrid::LeftCol() const {
  return horizontalScrollBar()->value();
}

void TMyCustomGrid::SetLeftCol(int col) {
  horizontalScrollBar()->setValue(std::clamp(col, 0, ColCount() - 1));
}

int TMyCustomGrid::VisibleRowCount() const {
  const int h = viewport()->height();
  int count = 0;
  for (int r = TopRow(), y = 0; r < RowCount(); ++r) {
    y += RowHeights(r);
    // Only rows that fit whole are counted: in a height of 100 rows of 30 give 3. The answer is 0
    // when even the first does not fit, which callers that step by it must allow for.
    if (y > h) break;
    ++count;
  }
  return count;
}

int TMyCustomGrid::VisibleColCount() const {
  const int w = viewport()->width();
  int count = 0;
  for (int c = LeftCol(), x = 0; c < ColCount(); ++c) {
    // A hidden column takes no room here but is still counted.
    x += std::max(colWidths_[c], 0);
    if (x > w) break;
    ++count;
  }
  return count;
}

QRect TMyCustomGrid::CellRect(int col, int row) const {
  // Checked against the published counts, not the data's, because Qt has sections and indexes only
  // for those.
  if (col < 0 || col >= shownCols_ || row < 0 || row >= shownRows_) return {};
  if (row == 0) {
    const int x = header_->sectionViewportPosition(col);
    // The header lies above the viewport, so row 0 gets a negative top: with a height of 20 it
    // covers y -20 to -1. MouseCoord reads negative y the same way.
    return QRect(x, -header_->height(), header_->sectionSize(col), header_->height());
  }
  return visualRect(model_->CellIndex(col, row));
}

void TMyCustomGrid::MouseToCellOffsets(int x, int y, TMouseCellInfo& info) const {
  const TGridCoord c = MouseCoord(x, y);
  // Row first, then column. Outside the cells both are -1 and the offsets stay 0.
  info = {c.Y, c.X, 0, 0};
  if (c.X < 0) return;
  const QRect r = CellRect(c.X, c.Y);
  info.DX = x - r.left();
  info.DY = y - r.top();
}

TGridCoord TMyCustomGrid::MouseCoord(int x, int y) const {
  if (y < 0) {
    // Above the viewport the header alone decides the column, and the row is 0.
    const int col = header_->logicalIndexAt(x);
    return col < 0 ? TGridCoord{-1, -1} : TGridCoord{col, 0};
  }
  const QModelIndex index = indexAt(QPoint(x, y));
  if (!index.isValid()) return {-1, -1};
  return {index.column(), index.row() + 1};
}

void TMyCustomGrid::SetCol(int col) {
  if (col != Col()) FocusCell(col, Row(), true);
}

void TMyCustomGrid::SetRow(int row) {
  if (row != Row()) FocusCell(Col(), row, true);
  // Raised even when the row was current already, so code can set the same row again to have the
  // handler run.
  if (!Loading() && OnRowSelected) OnRowSelected(this);
}

TGridRect TMyCustomGrid::Selection() const {
  TGridRect r{std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y),
              std::max(current_.X, anchor_.X), std::max(current_.Y, anchor_.Y)};
  // Row selection stretches over the full width whatever columns the two corners hold.
  if (options_ & goRowSelect) {
    r.Left = 0;
    r.Right = ColCount() - 1;
  }
  return r;
}

void TMyCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  (void)show;  // the callers scroll
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
    throw EInvalidGridOperation("Grid index out of range");
  // The header row cannot become current; such a call is ignored, not refused with an exception.
  if (row == 0) return;
  // Asked before anything changes, so a refusal leaves the cell, the anchor and the editor as they
  // were.
  if (!SelectCell(col, row)) return;
  const TGridCoord old = current_;
  current_ = {col, row};
  // Without goRangeSelect the anchor follows in any case, so the selection is a single cell or
  // row.
  if (moveAnchor || !(options_ & goRangeSelect)) {
    anchor_ = current_;
    if (options_ & goRowSelect) anchor_.X = ColCount() - 1;
  }
  // In row selection the current cell rests on the first column that is not fixed, with the anchor
  // on the last.
  if (options_ & goRowSelect) current_.X = std::min(fixedCols_, ColCount() - 1);
  SetCurrentIndexQuietly();
  InvalidateGrid();
  UpdateEdit();
  // Compared after the adjustment above, so a sideways step within a selected row is no change.
  if (!(old == current_)) CurrentCellChanged();
}

void TMyCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
  // Brought into range here, so MoveCurrent does not throw for a target beyond the edge. Click
  // follows even when SelectCell refused the move.
  col = std::clamp(col, 0, ColCount() - 1);
  row = std::clamp(row, 0, RowCount() - 1);
  MoveCurrent(col, row, moveAnchor, true);
  UpdateEdit();
  Click();
}

void TMyCustomGrid::ClampInView(TGridCoord cell) {
  if (cell.Y < 1 || cell.Y >= shownRows_ || cell.X < 0 || cell.X >= shownCols_) return;
  const QRect r = CellRect(cell.X, cell.Y);
  const QRect view = viewport()->rect();
  // A cell already shown whole causes no scrolling.
  if (!r.isEmpty() && view.contains(r)) return;
  if (!(options_ & goRowSelect)) {
    const QModelIndex index = model_->CellIndex(cell.X, cell.Y);
    const int left = LeftCol();
    if (cell.X < left) {
      SetLeftCol(cell.X);
    } else if (r.right() > view.right()) {
      scrollTo(index, QAbstractItemView::PositionAtCenter);
      horizontalScrollBar()->setValue(left);
      int c = left;
      // Moves the left column on one at a time until the cell's right edge fits or the cell is the
      // leftmost. With columns of 100 and a view of 250, column 4 is first whole when column 3
      // stands at the left.
      while (c < cell.X && CellRect(cell.X, cell.Y).right() > view.right()) {
        SetLeftCol(++c);
      }
    }
  }
  if (cell.Y < TopRow()) {
    SetTopRow(cell.Y);
  } else {
    // The largest top row that still shows the row whole.
    int top = cell.Y, used = RowHeights(cell.Y);
    // Climbs from the cell while the rows above still fit. With rows of 20 and a view of 100, row
    // 9 gives a top row of 5, which shows rows 5 to 9.
    while (top > 1 && used + RowHeights(top - 1) <= viewport()->height()) {
      used += RowHeights(top - 1);
      --top;
    }
    // Scrolls only downwards; a cell above the top row was dealt with before.
    if (top > TopRow()) SetTopRow(top);
  }
}

// Sets both corners directly: SelectCell is not asked, nothing is clamped, no event is raised and
// the editor is not moved. Callers must pass cells inside the grid.
void TMyCustomGrid::SelectRect(const TGridRect& rect) {
  InvalidateGrid();
  anchor_ = {rect.Left, rect.Top};
  current_ = {rect.Right, rect.Bottom};
  SetCurrentIndexQuietly();
}

void TMyCustomGrid::SetOptions(TGridOptions options) {
  // Row selection and a permanent editor exclude each other, and row selection wins.
  if (options & goRowSelect) options &= ~goAlwaysShowEditor;
  options_ = options;
  if (editorMode_ != ekPlain) {
    if (options & goAlwaysShowEditor)
      ShowEditor(editorMode_);
    else
      SetEditorMode(ekPlain);
  }
  InvalidateGrid();
}

bool TMyCustomGrid::FocusedWithin() const {
  const QWidget* f = QApplication::focusWidget();
  // The in-place editor is a descendant of the grid, so the grid counts as focused while the user
  // types in it.
  return f && (f == this || isAncestorOf(f));
}

void TMyCustomGrid::ChangeColor(TZylColor& field, TZylColor color) {
  if (color == field) return;
  field = color;
  InvalidateGrid();
}
void TMyCustomGrid::SetGridLineColor(TZylColor color) {
  ChangeColor(gridLineColor_, color);
}
void TMyCustomGrid::SetReadOnlyColor(TZylColor color) {
  ChangeColor(readOnlyColor_, color);
}
void TMyCustomGrid::SetSelColor(TZylColor color) {
  ChangeColor(selColor_, color);
}
void TMyCustomGrid::SetSelFontColor(TZylColor color) {
  ChangeColor(selFontColor_, color);
}
void TMyCustomGrid::SetColor(TZylColor color) {
  color_ = color;
  // The viewport takes the colour too, so the area beyond the last cell matches the cells.
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Base, ToQColor(color));
  viewport()->setPalette(pal);
  InvalidateGrid();
}
void TMyCustomGrid::SetFixedColor(TZylColor color) {
  fixedColor_ = color;
  InvalidateGrid();
}

TZylColor TMyCustomGrid::GetSelectedColor(int col, int row) const {
  TZylColor colour = selColor_, font = selFontColor_;
  bool canEdit = (options_ & goEditing) != 0;
  // The order matters: first the selection colour, then the read-only colour for a cell that may
  // not be edited, and last the handler, which sees both results and may replace them.
  if (OnIsEditable) OnIsEditable(const_cast<TMyCustomGrid*>(this), col, row, canEdit);
  if (!canEdit) colour = readOnlyColor_;
  if (OnGetSelectedColors)
    OnGetSelectedColors(const_cast<TMyCustomGrid*>(this), col, row, canEdit, colour, font);
  return colour;
}

TZylColor TMyCustomGrid::GetSelectedFontColor(int col, int row) const {
  // The background is worked out here as well, because the handler is given both colours and may
  // choose the font by the background.
  TZylColor colour = selColor_, font = selFontColor_;
  bool canEdit = (options_ & goEditing) != 0;
  if (OnIsEditable) OnIsEditable(const_cast<TMyCustomGrid*>(this), col, row, canEdit);
  if (!canEdit) colour = readOnlyColor_;
  if (OnGetSelectedColors)
    OnGetSelectedColors(const_cast<TMyCustomGrid*>(this), col, row, canEdit, colour, font);
  return font;
}

bool TMyCustomGrid::SelectCell(int col, int row) {
  (void)col, (void)row;
  // MoveCurrent asks this before it moves; an override answers false to keep the cell from
  // becoming current.
  return true;
}

void TMyCustomGrid::MoveRowCells(int from, int to) {
  if (from == to) return;
  data_->MoveRow(from, to);
  RowMoved(from, to);
  InvalidateGrid();
  // Another row may now lie under the current cell, so the editor has to load it.
  UpdateEdit();
}

void TMyCustomGrid::MoveColumnCells(int from, int to) {
  if (from == to) return;
  data_->MoveColumn(from, to);
  auto move = [from, to](auto& v) {
    const auto kept = v[from];
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, kept);
  };
  move(colWidths_);
  move(shares_);
  move(userSized_);
  // The columns between the two places have shifted as well, so the widths are applied to the
  // whole grid.
  for (int c = 0; c < ColCount(); ++c)
    ApplyWidth(c);
  ColumnMoved(from, to);
  InvalidateGrid();
  UpdateEdit();
}

void TMyCustomGrid::DeleteColumn(int col) {
  if (col < 0 || col >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
  if (ColCount() <= 1) return;
  // The column travels to the end and is cut off there. That way SetColCount can trim the data and
  // the lists together, but ColumnMoved is also called on the way.
  MoveColumnCells(col, ColCount() - 1);
  SetColCount(ColCount() - 1);
}

void TMyCustomGrid::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) throw EInvalidGridOperation("Grid index out of range");
  if (RowCount() <= 2) return;  // the row stays
  const int oldCols = ColCount(), oldRows = RowCount();
  data_->DeleteRow(row);
  // The heights below move up together with their rows.
  rowHeights_.erase(rowHeights_.begin() + row);
  ChangeSize(oldCols, oldRows);
}

void TMyCustomGrid::BeginUpdate() {
  // A flag and not a count: the first EndUpdate ends the update even when BeginUpdate was called
  // twice.
  updating_ = true;
  if (OnBeginUpdate) OnBeginUpdate(this);
}

void TMyCustomGrid::EndUpdate() {
  InvalidateGrid();
  // Must be cleared before ChangeSize, which does nothing while an update runs.
  updating_ = false;
  // The counts from before the update are not kept, so SizeChanged gets the present ones as the
  // old ones.
  ChangeSize(ColCount(), RowCount());
  InvalidateGrid();
}

// ---- Editing ----

bool TMyCustomGrid::CanEditShow() {
  if (!(options_ & goEditing) || (options_ & goRowSelect)) return false;
  // Without goAlwaysShowEditor the window's focus must lie in the grid. The window's own focus
  // widget is asked, so this also holds while the window is not active.
  if (!(options_ & goAlwaysShowEditor)) {
    const QWidget* f = window()->focusWidget();
    if (!(f == this || (f && isAncestorOf(f)))) return false;
  }
  // Without a handler the cell counts as editable here, whereas IsCellEditable then answers false.
  bool canEdit = true;
  if (OnIsEditable) OnIsEditable(this, Col(), Row(), canEdit);
  return canEdit;
}

bool TMyCustomGrid::IsCellEditable() {
  if (editorMode_ == ekEllipsis) return false;
  // A permanent editor is shown on cells without asking the handler.
  if (options_ & goAlwaysShowEditor) return true;
  bool canEdit = false;
  if (OnIsEditable) OnIsEditable(this, Col(), Row(), canEdit);
  return canEdit;
}

void TMyCustomGrid::CreateEditor() {
  editor_ = new TInplaceEdit(this);  // it takes the grid's drag mode
}

void TMyCustomGrid::LoadEditor() {
  // From here on UpdateText writes to this cell, so it is set before the contents are loaded.
  editorCell_ = current_;
  editor_->UpdateContents();
  QFont f = editor_->font();
  f.setPointSizeF(font().pointSizeF());
  editor_->setFont(f);
  canModify_ = GetEditLimit() != -1;
  editor_->show();
  // Comes after show, because SetFocus takes the focus only for a visible editor.
  editor_->SetFocus();
}

void TMyCustomGrid::UpdateEdit() {
  if (updating_) return;
  // Loading the cell again while the user types in it keeps his caret.
  const auto caret = editor_ ? editor_->TypingIn(current_) : std::nullopt;
  if (CanEditShow()) {
    // The editor is made when a cell is first edited and is then reused for each cell.
    if (!editor_) {
      CreateEditor();
      editor_->Hide();
      LoadEditor();
    } else if (!(current_ == editorCell_)) {
      editor_->clear();
      LoadEditor();
    }
  }
  if (!editor_) return;
  // The caret was saved above because this clears the text; LoadEditor below fills it again from
  // the cell.
  editor_->clear();
  editor_->Move(CellRect(Col(), Row()));
  const bool shown = IsCellEditable() && Row() >= 1;
  if (shown) {
    editor_->setVisible(true);
    LoadEditor();
    // RestoreCaret does nothing if the cell's text is no longer the one the user was typing in.
    if (caret) editor_->RestoreCaret(*caret);
  } else {
    editor_->Hide();  // the focus stays with the grid
  }
}

void TMyCustomGrid::ShowEditor(TEditorKind kind) {
  editorMode_ = kind;
  UpdateEdit();
}

void TMyCustomGrid::HideEditor() {
  // Only the mode changes here; the editor widget is shown or hidden by the next UpdateEdit.
  editorMode_ = ekPlain;
}

void TMyCustomGrid::SetEditorMode(TEditorKind kind) {
  if (kind == ekPlain)
    HideEditor();
  else
    ShowEditor(kind);
}

void TMyCustomGrid::ShowEditorChar(QChar ch) {
  if (!editor_ || !editor_->isVisible()) return;
  ShowEditor(ekEdit);
  editor_->setFocus(Qt::OtherFocusReason);
  // QLineEdit deletes by key code and inserts by text, so Backspace needs its key while for other
  // characters the text is enough.
  const int key = ch.unicode() == 8 ? Qt::Key_Backspace : 0;
  // Posted, so the editor handles it like a typed key once the focus has arrived: the checks of
  // KeyPressPart apply and a cell not yet taken has its text replaced.
  QApplication::postEvent(editor_, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, ch));
}

void TMyCustomGrid::InvalidateEditor() {
  // With no valid editor cell, TypingIn finds nothing to keep and UpdateEdit loads the cell again.
  // A caret the user had is therefore not restored.
  editorCell_ = {-1, -1};
  if (editor_) editor_->SetLoadedText(std::nullopt);
  UpdateEdit();
}

void TMyCustomGrid::UpdateText() {
  if (!editor_ || editorCell_.X < 0) return;
  // Tells SetCells that the text comes from the editor, so it does not load the editor again in
  // the middle of typing. The exit guard lowers the count also when a handler throws.
  ++writingFromEditor_;
  auto doneWriting = platform::OnExit([this] { --writingFromEditor_; });
  SetEditText(editorCell_.X, editorCell_.Y, FromQString(editor_->text()));
}

std::string TMyCustomGrid::GetEditText(int col, int row) {
  (void)col, (void)row;
  return {};
}

void TMyCustomGrid::SetEditText(int col, int row, const std::string& value) {
  (void)col, (void)row, (void)value;
}

std::string TMyCustomGrid::GetEditMask(int col, int row) {
  (void)col, (void)row;
  return {};
}

bool TMyCustomGrid::CanEditAcceptKey(QChar key) {
  (void)key;
  return true;
}

// ---- Row objects ----

void TMyCustomGrid::SetRowObject(int row, TObject* obj) {
  // The object of a row is the one stored in its column 0.
  data_->SetObject(0, row, obj);
}

int TMyCustomGrid::IndexOfRowObject(const TObject* obj) const {
  return data_->IndexOfRowObject(obj);
}

int TMyCustomGrid::SelectRowObject(const TObject* obj) {
  const int row = IndexOfRowObject(obj);
  // An unknown object leaves the selection as it was.
  if (row < 0) return -1;
  TGridRect r = Selection();
  const int height = r.Bottom - r.Top;
  r.Top = row;
  r.Bottom = std::min(row + height, RowCount() - 1);
  SelectRect(r);
  // Goes through SetRow so that OnRowSelected is raised; SelectRect raises nothing.
  SetRow(row);
  MoveCurrent(Col(), row, true, true);
  ClampInView(current_);
  UpdateEdit();
  // Painted at once and not with the next events, so the selection shows even if the caller stays
  // busy.
  RepaintNow();
  return row;
}

// ---- Painting ----

void TMyCustomGrid::InvalidateCell(int col, int row) {
  if (row == 0) {
    // A header cell is not repainted singly; the whole header is.
    header_->viewport()->update();
    return;
  }
  const QRect r = CellRect(col, row);
  if (!r.isEmpty()) viewport()->update(r);
}

void TMyCustomGrid::InvalidateGrid() {
  viewport()->update();
  header_->viewport()->update();
}

void TMyCustomGrid::RepaintNow() {
  viewport()->repaint();
  header_->viewport()->repaint();
}

TGridDrawState TMyCustomGrid::DrawState(int col, int row) const {
  TGridDrawState state = 0;
  if (row == 0 || col < fixedCols_) state |= gdFixed;
  if (row > 0 && Selection().Contains(col, row)) state |= gdSelected;
  // In row selection each cell of the current row counts as focused, even while the focus is
  // elsewhere. Otherwise only the current cell does, and only with the focus in the grid.
  if (row > 0 && ((col == current_.X && row == current_.Y && FocusedWithin()) ||
                  ((options_ & goRowSelect) && row == current_.Y)))
    state |= gdFocused;
  return state;
}

void TMyCustomGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect) {
  const TGridDrawState state = DrawState(col, row);
  const bool fixed = (state & gdFixed) != 0;
  const bool vert = (options_ & (fixed ? goFixedVertLine : goVertLine)) != 0;
  const bool horz = (options_ & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
  // The last pixel column and row are left to the grid lines: a cell 80 wide with a vertical line
  // is drawn 79 wide, with the line in the last pixel.
  const QRect inner = rect.adjusted(0, 0, vert ? -1 : 0, horz ? -1 : 0);
  painter.save();
  // The canvas has a painter only during DrawCell; afterwards the pointer is cleared.
  canvas_.Painter = &painter;
  // Brush and font are set afresh for each cell, so what DrawCell changes in one does not show in
  // the next.
  canvas_.Brush = {fixed ? fixedColor_ : color_, Qt::SolidPattern};
  canvas_.Font = {font(), clWindowText, 0};
  painter.setClipRect(inner);
  DrawCell(col, row, inner, state);
  // The clip kept the text inside the cell; the lines below lie outside it and would be cut away.
  painter.setClipping(false);
  if (fixed) {
    // The raised edge of a fixed cell.
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
  }
  painter.setPen(fixed ? QColor(Qt::black) : ToQColor(gridLineColor_));
  if (vert) painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  if (horz) painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  canvas_.Painter = nullptr;
  painter.restore();
}

// ---- Keys ----

void TMyCustomGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (OnKeyDown) {
    OnKeyDown(this, key, shift);
    // A handler that clears the key has dealt with it, and the grid does nothing more.
    if (key == 0) return;
  }
  const bool ctrl = (shift & Qt::ControlModifier) != 0;
  TGridCoord target = current_;
  bool move = true;
  switch (key) {
    case Qt::Key_Up:
      --target.Y;
      break;
    case Qt::Key_Down:
      ++target.Y;
      break;
    case Qt::Key_Left:
      // With the full row selected there is no column to move to, so the view scrolls instead.
      if (options_ & goRowSelect)
        SetLeftCol(LeftCol() - 1);
      else
        target.X = ArrowCol(-1);
      break;
    case Qt::Key_Right:
      if (options_ & goRowSelect)
        SetLeftCol(LeftCol() + 1);
      else
        target.X = ArrowCol(1);
      break;
    case Qt::Key_PageUp:
      // At least one row, as VisibleRowCount is 0 when the top row does not fit whole.
      target.Y -= std::max(VisibleRowCount(), 1);
      break;
    case Qt::Key_PageDown:
      target.Y += std::max(VisibleRowCount(), 1);
      break;
    case Qt::Key_Home:
      if (ctrl)
        target.Y = 1;
      else
        target.X = fixedCols_;
      break;
    case Qt::Key_End:
      if (ctrl)
        target.Y = RowCount() - 1;
      else
        target.X = ColCount() - 1;
      break;
    case Qt::Key_F2:
      SetEditorMode(ekEdit);
      move = false;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      move = false;
      if (AdvanceOnEnter && editorMode_ != ekComboBox && editorMode_ != ekDate) {
        MoveToNextEditableCell((shift & Qt::ShiftModifier) != 0);
        ClampInView(current_);
      }
      break;
    default:
      move = false;
  }
  if (!move) return;
  // A step over the edge is pulled back: Up in row 1 aims at row 0, becomes row 1 again and raises
  // no Click.
  target.X = std::clamp(target.X, std::min(fixedCols_, ColCount() - 1), ColCount() - 1);
  target.Y = std::clamp(target.Y, 1, RowCount() - 1);
  // Shift leaves the anchor where it is, which extends the selection if goRangeSelect is set.
  if (!(target == current_)) FocusCell(target.X, target.Y, !(shift & Qt::ShiftModifier));
  // The moving end of the selection stays in view.
  ClampInView(current_);
}

void TMyCustomGrid::KeyUp(int& key, Qt::KeyboardModifiers shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TMyCustomGrid::KeyPress(QChar& key) {
  if (OnKeyPress) {
    OnKeyPress(this, key);
    if (key.isNull()) return;
  }
  // Enter as a character is dropped unless the editor is always shown; its move was already made
  // by KeyDown.
  if ((key == QChar('\r') || key == QChar('\n')) && !(options_ & goAlwaysShowEditor)) key = QChar();
}

bool TMyCustomGrid::EditsInPlace() const {
  return (options_ & goEditing) && !(options_ & goRowSelect);
}

int TMyCustomGrid::ArrowCol(int step) {
  const int first = std::min(fixedCols_, ColCount() - 1);
  // The plain step may lie outside the grid; KeyDown clamps it.
  if (!EditsInPlace() || !OnIsEditable) return current_.X + step;
  // A grid edited in place goes to the nearest cell of the row the user may
  // type in, as Tab does: a cell he may not edit would swallow his typing.
  for (int c = current_.X + step; c >= first && c < ColCount(); c += step) {
    bool canEdit = false;
    OnIsEditable(this, c, current_.Y, canEdit);
    // If only columns 1 and 4 may be edited, Right from column 1 goes straight to 4, and Right
    // from 4 stays there.
    if (canEdit) return c;
  }
  // Nothing editable further that way: an editable cell keeps the cursor,
  // a row he may not edit is walked cell by cell.
  bool canEdit = false;
  OnIsEditable(this, current_.X, current_.Y, canEdit);
  return canEdit ? current_.X : current_.X + step;
}

bool TMyCustomGrid::TabNavigation(bool forward) {
  int key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
  if (OnKeyDown) {
    OnKeyDown(this, key, forward ? Qt::NoModifier : Qt::ShiftModifier);
    // A key cleared by the handler counts as handled, so the focus does not leave either.
    if (key == 0) return true;
  }
  // A grid edited in place goes from editable cell to editable cell, as
  // Enter does; past the last one (or before the first) the focus leaves it.
  if (EditsInPlace()) {
    if (!MoveToNextEditableCell(!forward)) return false;
    ClampInView(current_);
    return true;
  }
  // Answering false tells the caller to let the focus go on to another control.
  if (!(options_ & goTabs)) return false;
  TGridCoord t = current_;
  const int first = std::min(fixedCols_, ColCount() - 1);
  if (forward) {
    // Past the last column the walk goes on in the next row at the first column that is not fixed;
    // past the last row it ends. Backwards is the mirror image.
    if (++t.X >= ColCount()) {
      t.X = first;
      if (++t.Y >= RowCount()) return false;
    }
  } else if (--t.X < first) {
    t.X = ColCount() - 1;
    if (--t.Y < 1) return false;
  }
  FocusCell(t.X, t.Y, true);
  ClampInView(current_);
  return true;
}

bool TMyCustomGrid::focusNextPrevChild(bool next) {
  // Without goTabs Tab leaves the grid at once. QWidget's version is called directly, so
  // QTableView has no say in it.
  if ((options_ & goTabs) && TabNavigation(next)) return true;
  return QWidget::focusNextPrevChild(next);
}

bool TMyCustomGrid::TabKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (!EditsInPlace() || updating_) return false;
  // Shift+Tab may arrive as Backtab or as Tab with Shift; both go backwards.
  const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
  UserActionStarted();
  // First to another cell, then out of the grid. If neither works the key is not taken and Qt
  // handles it.
  if (!TabNavigation(forward) && !LeaveByTab(forward)) return false;
  key->accept();
  return true;
}

bool TMyCustomGrid::LeaveByTab(bool forward) {
  // The window's focus chain seen from the grid as a whole: the editor, made
  // on first use, stands elsewhere in it, and Qt would go from there.
  for (QWidget* w = forward ? nextInFocusChain() : previousInFocusChain();
       w != nullptr && w != this; w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
    // The grid's own parts are passed over, so the focus really leaves, and so are widgets of
    // other windows that share the chain.
    if (isAncestorOf(w) || w->window() != window()) continue;
    // The same conditions Qt sets for a Tab stop: reached by Tab, visible and enabled.
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()) continue;
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

bool TMyCustomGrid::event(QEvent* event) {
  return TabKey(event) || QTableView::event(event);
}

void TMyCustomGrid::keyPressEvent(QKeyEvent* event) {
  event->accept();
  UserActionStarted();
  // The event was accepted above, so keys pressed during an update are swallowed and do not reach
  // the parent.
  if (updating_) return;
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    if (!focusNextPrevChild(event->key() == Qt::Key_Tab)) event->ignore();
    return;
  }
  int key = event->key();
  KeyDown(key, event->modifiers());
  // KeyDown may have cleared the key, which also cancels its character.
  if (key == 0 || event->text().isEmpty()) return;
  QChar ch = event->text().at(0);
  KeyPress(ch);
  if (ch.isNull()) return;
  // Typing starts the editing: the character is passed on to the editor. Enter and Escape are
  // below 32 and do not come this far.
  if ((options_ & goEditing) && (ch.unicode() == 8 || ch.unicode() >= 32)) ShowEditorChar(ch);
}

void TMyCustomGrid::keyReleaseEvent(QKeyEvent* event) {
  int key = event->key();
  KeyUp(key, event->modifiers());
}

// ---- Mouse ----

void TMyCustomGrid::Click() {
  if (OnClick) OnClick(this);
}

void TMyCustomGrid::DblClick() {
  CancelControlDrag();
  if (OnDblClick) OnDblClick(this);
  // Cancelled again after the handler, since it may have run for long or started something with
  // the button still down.
  CancelControlDrag();
}

void TMyCustomGrid::MouseDown(QMouseEvent* event, int x, int y) {
  const bool dbl = event->type() == QEvent::MouseButtonDblClick;
  const TGridCoord cell = MouseCoord(x, y);
  // The cell was worked out before the handler runs, so the rest of the press still refers to the
  // cell that was hit.
  if (dbl && event->button() == Qt::LeftButton && cell.Y > 0) DblClick();
  if (cell.X < 0) return;
  if (cell.X < fixedCols_ && cell.Y > 0) {
    // A press in a fixed column picks the row and keeps the current column.
    MoveCurrent(Col(), cell.Y, true, true);
    return;
  }
  MoveCurrent(cell.X, cell.Y, true, true);
  if (options_ & goEditing) {
    // Compared only after MoveCurrent, which may have been refused; in row selection the row alone
    // counts.
    const bool isCurrent = (options_ & goRowSelect) ? cell.Y == Row() : current_ == cell;
    if (isCurrent) {
      ShowEditor(editorMode_);
    } else {
      MoveCurrent(cell.X, cell.Y, true, true);
      UpdateEdit();
    }
    // The first press of the double click has already raised Click.
    if (!dbl) Click();
  } else {
    // Selecting by dragging exists only in a grid that is not edited, and only with the left
    // button.
    selecting_ = (options_ & goRangeSelect) != 0 && event->button() == Qt::LeftButton;
    if (!dbl) Click();
  }
}

void TMyCustomGrid::MouseUp(QMouseEvent* event, int x, int y) {
  (void)event;
  selecting_ = false;
  const TGridCoord cell = MouseCoord(x, y);
  // The anchor and not the current cell is brought into view, because MouseMove drags the anchor.
  if (cell.Y > 0 && cell.X >= fixedCols_) ClampInView(anchor_);
}

void TMyCustomGrid::MouseMove(QMouseEvent* event, int x, int y) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  TGridCoord cell = MouseCoord(x, y);
  if (cell.X < 0 || cell.Y < 1) return;
  // The selection stops at the last row shown whole: with row 5 on top and 4 rows visible that is
  // row 8.
  cell.Y = std::min(cell.Y, TopRow() + std::max(VisibleRowCount(), 1) - 1);
  if (!(cell == anchor_)) {
    anchor_ = cell;
    InvalidateGrid();
  }
}

void TMyCustomGrid::mousePressEvent(QMouseEvent* event) {
  if (updating_) return;
  UserActionStarted();
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  // TInplaceEdit compares its own presses with this time to recognise a double click that began on
  // the grid.
  if (event->button() == Qt::LeftButton) lastPressTime_ = event->timestamp();
  const QPoint p = event->position().toPoint();
  // A negative point means no drag is waiting; only a left press on a data row arms one.
  autoDragFrom_ = {-1, -1};
  if (dragMode_ == dmAutomatic && event->button() == Qt::LeftButton &&
      MouseCoord(p.x(), p.y()).Y > 0)
    autoDragFrom_ = p;
  MouseDown(event, p.x(), p.y());
}

void TMyCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (updating_) return;
  UserActionStarted();
  const QPoint p = event->position().toPoint();
  MouseDown(event, p.x(), p.y());
}

void TMyCustomGrid::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared before the update check, so a press does not stay armed when the release falls into an
  // update.
  autoDragFrom_ = {-1, -1};
  if (updating_) return;
  const QPoint p = event->position().toPoint();
  MouseUp(event, p.x(), p.y());
}

void TMyCustomGrid::mouseMoveEvent(QMouseEvent* event) {
  if (updating_) return;
  const QPoint p = event->position().toPoint();
  if (autoDragFrom_.x() >= 0 && (event->buttons() & Qt::LeftButton) &&
      (p - autoDragFrom_).manhattanLength() >= QApplication::startDragDistance()) {
    // Once the drag starts the move is not passed on, so it does not also extend the selection.
    BeginDrag();
    return;
  }
  MouseMove(event, p.x(), p.y());
}

void TMyCustomGrid::wheelEvent(QWheelEvent* event) {
  // One notch of the wheel is 120; smaller movements are not added up. A value of -240 scrolls two
  // rows down.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  for (int i = 0; i < std::abs(notches); ++i)
    SetTopRow(notches < 0 ? std::min(TopRow() + 1, RowCount() - 1) : std::max(TopRow() - 1, 1));
  event->accept();
}

void TMyCustomGrid::leaveEvent(QEvent* event) {
  QTableView::leaveEvent(event);
  MouseLeft();
}

void TMyCustomGrid::MouseLeft() {
  if (Onmouseleave) Onmouseleave(this);
}

bool TMyCustomGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) MouseLeft();
  return QTableView::viewportEvent(event);
}

// ---- Dragging ----

void TMyCustomGrid::SetDragMode(TDragMode mode) {
  dragMode_ = mode;
  if (editor_) editor_->SetDragMode(mode);
}

void TMyCustomGrid::BeginDrag() {
  if (dragging_ || ControlDragRunning()) return;
  // The handlers and the drag itself may destroy the grid, so the pointer is checked after each
  // before a member is touched.
  QPointer<TMyCustomGrid> self(this);
  dragging_ = true;
  selecting_ = false;
  autoDragFrom_ = {-1, -1};
  if (OnStartDrag) OnStartDrag(this);
  if (!self) return;
  QObject* target = RunControlDrag(this);
  if (!self) return;
  // The drag took the release: the press ends here.
  dragging_ = false;
  DragEnded();
  if (OnEndDrag) {
    QPoint at;
    // The place is given in the target's own coordinates and stays 0, 0 when the drag ended on no
    // widget.
    if (const auto* w = qobject_cast<const QWidget*>(target)) at = w->mapFromGlobal(QCursor::pos());
    OnEndDrag(this, target, at.x(), at.y());
  }
}

void TMyCustomGrid::DragOver(QObject* source, int x, int y, TDragState state, bool& accept) {
  accept = false;
  if (OnDragOver) {
    // With a handler the drop is accepted unless the handler refuses it; without one it is
    // refused.
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
  }
  if (state == dsDragLeave) return;  // the mouse is over the grid no more
  const int row = MouseCoord(x, y).Y;
  if (row < 0) return;
  // The row just below the last whole one scrolls the grid down. With row 5 on top and 4 visible
  // that is row 9; the header scrolls it up.
  if (row == TopRow() + VisibleRowCount())
    SetTopRow(TopRow() + 1);
  else if (row == 0)
    SetTopRow(std::max(TopRow() - 1, 1));
}

void TMyCustomGrid::DragDrop(QObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TMyCustomGrid::DragAt(QDropEvent* event, QPoint at) {
  QObject* source = ControlDragSource(event);
  // Between BeginUpdate and EndUpdate the grid is no target, as a disabled
  // control is none.
  if (!source || updating_) {
    dragOverSource_ = nullptr;
    event->ignore();
    return;
  }
  if (event->type() == QEvent::Drop) {
    // The drop ends the drag over the grid, so DragLeft finds no source and reports no leaving.
    dragOverSource_ = nullptr;
    event->acceptProposedAction();
    ControlDragTaken(event, this);
    DragDrop(source, at.x(), at.y());
    return;
  }
  const bool enter = event->type() == QEvent::DragEnter;
  // Source and place are kept because the leave event carries neither.
  dragOverSource_ = source;
  dragOverAt_ = at;
  bool accept = false;
  DragOver(source, at.x(), at.y(), enter ? dsDragEnter : dsDragMove, accept);
  // The grid stays the target of a drag it refuses, so that it still
  // scrolls under it; each move decides whether a drop would be taken.
  if (accept || enter)
    event->acceptProposedAction();
  else
    event->ignore();
}

bool TMyCustomGrid::PassDrag(QWidget* part, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      // Whatever part received the event, the place is turned into viewport coordinates. Over the
      // header y becomes negative, which MouseCoord reads as row 0.
      DragAt(e, viewport()->mapFromGlobal(part->mapToGlobal(e->position().toPoint())));
      return true;
    }
    case QEvent::DragLeave:
      DragLeft();
      return true;
    default:
      return false;
  }
}

void TMyCustomGrid::DragLeft() {
  QObject* source = dragOverSource_;
  // Forgotten before the handler runs, so a second leave event is not reported again.
  dragOverSource_ = nullptr;
  if (!source) return;
  bool accept = false;
  DragOver(source, dragOverAt_.x(), dragOverAt_.y(), dsDragLeave, accept);
}

void TMyCustomGrid::dragEnterEvent(QDragEnterEvent* event) {
  // Qt passes the viewport's drag events on to these handlers, so the position is already in
  // viewport coordinates.
  DragAt(event, event->position().toPoint());
}

void TMyCustomGrid::dragMoveEvent(QDragMoveEvent* event) {
  DragAt(event, event->position().toPoint());
}

void TMyCustomGrid::dragLeaveEvent(QDragLeaveEvent* event) {
  (void)event;
  DragLeft();
}

void TMyCustomGrid::dropEvent(QDropEvent* event) {
  DragAt(event, event->position().toPoint());
}

// ---- Focus, size and scrolling ----

void TMyCustomGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  InvalidateGrid();
  FocusChanged();
}

void TMyCustomGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  InvalidateGrid();
  FocusChanged();
}

void TMyCustomGrid::FocusChanged() {
  const bool within = FocusedWithin();
  // Moving between the grid and its editor changes nothing here, so DoEnter and DoExit run only
  // when the focus enters or leaves the grid as a whole.
  if (within == focusWithin_) return;
  focusWithin_ = within;
  if (within)
    DoEnter();
  else
    DoExit();
}

void TMyCustomGrid::DoExit() {
  // An editor that is not permanent ends with the focus, and the grid returns to plain mode.
  if (!(options_ & goAlwaysShowEditor)) editorMode_ = ekPlain;
}

void TMyCustomGrid::resizeEvent(QResizeEvent* event) {
  const int newWidth = event->size().width();
  if (!widthSettled_) {
    // The first resize delivered is the width the grid is shown with: the
    // widths set before relate to an earlier width (or shares of it).
    widthSettled_ = true;
    if (ScaleCols && laidOutFor_ > 10 && newWidth != laidOutFor_) {
      for (int c = 0; c < ColCount(); ++c) {
        // A share is taken of the new width. Other widths scale in proportion, so 100 set at 400
        // becomes 200 at 800; hidden columns keep their mark.
        if (shares_[c] >= 0)
          colWidths_[c] = static_cast<int>(std::lround(shares_[c] * newWidth));
        else if (colWidths_[c] > 0)
          colWidths_[c] = MulDiv(colWidths_[c], newWidth, laidOutFor_);
        ApplyWidth(c);
      }
      ColWidthsChanged();
    }
    // The shares have served their purpose; later resizes scale the widths themselves.
    std::fill(shares_.begin(), shares_.end(), -1);
  } else if (ScaleCols && lastWidth_ > 10 && newWidth != lastWidth_) {
    // Also a resize that waited while the grid was hidden (a tab not
    // shown): the columns keep their shares of the width.
    for (int c = 0; c < ColCount(); ++c)
      colWidths_[c] = std::max(10, MulDiv(colWidths_[c], newWidth, lastWidth_));
    for (int c = 0; c < ColCount(); ++c)
      ApplyWidth(c);
    ColWidthsChanged();
  }
  // Stored also after the first resize, so the next one has a width to scale from.
  lastWidth_ = newWidth;
  // The widths rounded to the new width stay within the view; measured as
  // it is shown, not later (a hidden grid's rows may be on their way out).
  if (ScaleCols && isVisible() && !updating_ && GiveUpSlack()) ColWidthsChanged();
  QTableView::resizeEvent(event);
  if (editor_ && editor_->isVisible()) editor_->UpdateLoc(CellRect(Col(), Row()));
  ContentChanged();
}

void TMyCustomGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // Another font changes the room the texts need, so the columns are measured again.
  if (event->type() == QEvent::FontChange) ContentChanged();
}

void TMyCustomGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  TopLeftChanged();
}

void TMyCustomGrid::updateGeometries() {
  QTableView::updateGeometries();
  if (editor_ && editor_->isVisible()) editor_->UpdateLoc(CellRect(Col(), Row()));
}

void TMyCustomGrid::TopLeftChanged() {
  // The editor is a child placed by coordinates, so it has to be put back over its cell after
  // scrolling.
  if (editor_) editor_->UpdateLoc(CellRect(Col(), Row()));
  InvalidateGrid();
}

// ---- TMyDrawGrid ----

std::string TMyDrawGrid::GetEditMask(int col, int row) {
  std::string mask;
  if (OnGetEditMask) OnGetEditMask(this, col, row, mask);
  return mask;
}

std::string TMyDrawGrid::GetEditText(int col, int row) {
  std::string value;
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

void TMyDrawGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(this, col, row, value);
}

bool TMyDrawGrid::SelectCell(int col, int row) {
  // Without a handler the move is allowed.
  bool ok = true;
  if (OnSelectCell) OnSelectCell(this, col, row, ok);
  return ok;
}

void TMyDrawGrid::ColumnMoved(int from, int to) {
  if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TMyDrawGrid::RowMoved(int from, int to) {
  if (OnRowMoved) OnRowMoved(this, from, to);
}

void TMyDrawGrid::TopLeftChanged() {
  // The base class moves the editor first, so the handler sees it in its new place.
  TMyCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// ---- TMyStringGrid ----

void TMyStringGrid::SetCells(int col, int row, const std::string& text) {
  // Setting the same text has no effect at all: no repaint, no fitting and no reload of the
  // editor.
  if (Data().Cell(col, row) == text) return;
  Data().SetCell(col, row, text);
  InvalidateCell(col, row);
  ContentChanged();
  // Row 0 is Qt's header, which learns of new text only by this signal.
  if (row == 0) emit model()->headerDataChanged(Qt::Horizontal, col, col);
  // Text from the editor stops here; going on would reload the editor under the user's hands.
  if (writingFromEditor()) return;
  CellSetFromCode(col, row);
  // Code has changed the cell under the editor, which must now show the new text.
  if (col == Col() && row == Row() && !Updating() && InplaceEditor()) InvalidateEditor();
}

void TMyStringGrid::SetObjects(int col, int row, TObject* obj) {
  Data().SetObject(col, row, obj);
  InvalidateCell(col, row);
}

std::string TMyStringGrid::GetEditText(int col, int row) {
  std::string value = Cells(col, row);
  // The handler gets the stored text and may replace it for the editor without changing the cell.
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

void TMyStringGrid::SetEditText(int col, int row, const std::string& value) {
  if (Cells(col, row) != value) SetCells(col, row, value);
  // The event is raised also when the cell already held this text.
  TMyDrawGrid::SetEditText(col, row, value);
}

void TMyStringGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state) {
  TGridCanvas& c = Canvas();
  if (DefaultDrawing) {
    c.Painter->fillRect(rect, QBrush(ToQColor(c.Brush.Color), c.Brush.Style));
    c.Painter->setFont(c.Font.Qt());
    c.Painter->setPen(ToQColor(c.Font.Color));
    c.Painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                        ToQString(Cells(col, row)));
  }
  // The handler draws over the default drawing, or alone when DefaultDrawing is off.
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

int TMyStringGridStrings::Count() const {
  // In a row the items run over the columns, in a column over the rows, the header row included.
  return isRow_ ? grid_->ColCount() : grid_->RowCount();
}

std::string TMyStringGridStrings::Get(int i) const {
  return isRow_ ? grid_->Cells(i, index_) : grid_->Cells(index_, i);
}

void TMyStringGridStrings::Put(int i, const std::string& text) {
  if (isRow_)
    grid_->SetCells(i, index_, text);
  else
    grid_->SetCells(index_, i, text);
}

TObject* TMyStringGridStrings::Objects(int i) const {
  return isRow_ ? grid_->Objects(i, index_) : grid_->Objects(index_, i);
}

void TMyStringGridStrings::SetObject(int i, TObject* obj) {
  if (isRow_)
    grid_->SetObjects(i, index_, obj);
  else
    grid_->SetObjects(index_, i, obj);
}

int TMyStringGridStrings::Add(const std::string& text) {
  for (int i = 0; i < Count(); ++i)
    if (Get(i).empty()) {
      // An empty text is stored as a blank, because the next Add would otherwise take this cell as
      // free and overwrite it.
      Put(i, text.empty() ? " " : text);
      return i;
    }
  // The length is that of the grid, so a full row or column takes nothing more.
  return -1;
}

void TMyStringGridStrings::Clear() {
  // Empties the cells and drops their objects, but the number of items stays.
  for (int i = 0; i < Count(); ++i) {
    Put(i, "");
    SetObject(i, nullptr);
  }
}

void TMyStringGridStrings::Insert(int, const std::string&) {
  throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TMyStringGridStrings::Delete(int) {
  throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TMyStringGridStrings::Assign(const TXStringList& strings) {
  grid_->BeginUpdate();
  // Strings beyond the grid's size are left out, and cells beyond the strings keep their contents.
  const int n = std::min(Count(), strings.Count());
  for (int i = 0; i < n; ++i) {
    Put(i, strings[i]);
    SetObject(i, strings.Objects(i));
  }
  grid_->EndUpdate();
}

// ---- Routines on a grid ----

int GridSelectObject(TMyStringGrid* grid, const TObject* obj) {
  const int row = grid->IndexOfRowObject(obj);
  if (row < 0) {
    // An unknown object hides the selection but does not move the current cell.
    GridHideSelection(grid);
    return -1;
  }
  grid->SelectionHidden = false;
  // Selects one cell in the current column without asking SelectCell, raising events or scrolling
  // to the row.
  grid->SelectRect({grid->Col(), row, grid->Col(), row});
  return row;
}

void GridHideSelection(TMyStringGrid* grid) {
  // Only the flag is set; current_ and anchor_ stay, so the selection can be shown again where it
  // was.
  grid->SelectionHidden = true;
  grid->RepaintNow();
}

TObject* GridLastRowObject(TMyCustomGrid* grid) {
  return grid->GetRowObject(grid->RowCount() - 1);
}

void GridSetLastRowObject(TMyCustomGrid* grid, TObject* obj) {
  grid->SetRowObject(grid->RowCount() - 1, obj);
}

bool GridHasVScrollBar(const TMyCustomGrid* grid) {
  return grid->verticalScrollBar()->isVisible();
}

int VScrollBarWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}
