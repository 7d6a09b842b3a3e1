// The sort grid: cell formats and kinds, painting, editing and validation,
// selection, keys and mouse, pop-ups, sorting, filtering and saved states.
#include "compon/SortGrid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "All/widgets/pngResource.h"
#include "All/widgets/zylControls.h"
#include "All/zylValidate.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/XListBox.h"
#include "compon/gridHintFormU.h"
#include "compon/guardedU.h"
#include "platform/scopeGuard.h"

namespace {

// A resource that cannot be loaded gives a null image. DrawSortArrow and DrawCheckBox test for
// that with isNull and draw a shape of their own, so a missing picture never stops the grid from
// being made.
QImage OptionalPng(int resource) {
  try {
    return LoadPngResource(resource);
  } catch (const Exception&) {
    return {};  // a missing picture is drawn by the style
  }
}

// KeyDown uses this to decide whether a key may replace the row selection, and KeyUp to decide
// whether to rebuild it. Tab and Enter are not in the set, so they leave a multiple selection
// alone.
bool IsNavigationKey(int key) {
  return key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down ||
         key == Qt::Key_Left || key == Qt::Key_Right;
}

Qt::Alignment HorizontalFlag(TAlignment a) {
  return a == taRightJustify ? Qt::AlignRight : (a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
}

// Width in pixels of the button at the right of a cell. DrawButton paints it, DrawCell keeps the
// text clear of it and ClickAction tests clicks against it, so all three have to use this one
// value.
constexpr int kButtonWidth = 16;

}  // namespace

// ---- TXDateTimePicker ----

TXDateTimePicker::TXDateTimePicker(TSortGrid* grid)
    : TDatumEdit(grid->viewport()), grid_(grid), dragMode_(grid->DragMode()) {
  setAcceptDrops(true);
  // The line edit covers the picker. With drops refused here, Qt offers a drag over the text to
  // the picker itself, whose event() hands it to the grid.
  lineEdit()->setAcceptDrops(false);
  lineEdit()->installEventFilter(this);
  // CloseDatePicker turns a day before 1900 into an empty cell, so the picker has to be able to
  // hold such early days.
  setMinimumDate(QDate(100, 1, 1));
  hide();
  // Choosing a day in the calendar closes the picker up.
  Guarded::connect(calendarWidget(), &QCalendarWidget::clicked, this, [this](QDate day) {
    setDate(day);
    // The close waits for the event loop, so the calendar has finished handling its click before
    // the picker is hidden. The date is set first because CloseDatePicker reads it back from the
    // picker.
    QTimer::singleShot(0, this, [this] { grid_->CloseDatePicker(true); });
  });
}

// Enter stores the date before moving on. CloseDatePicker also remembers the new cell text, so the
// validation at the start of MoveToNextEditableCell does not take the stored date for an unchecked
// edit. Escape clears Accept and closes without storing.
void TXDateTimePicker::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      grid_->CloseDatePicker(true);
      grid_->MoveToNextEditableCell((event->modifiers() & Qt::ShiftModifier) != 0);
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      TakeTab(event);
      return;
    case Qt::Key_Escape:
      Accept = false;
      grid_->CloseDatePicker(false);
      return;
    default:
      // The grid refuses a day the calendar lacks when the picker closes.
      TDatumEdit::keyPressEvent(event);
  }
}

// Losing the focus counts as accepting the date, except when the focus went to the picker's own
// calendar. The test is made again when the timer fires. If Enter or Escape closed the picker in
// the meantime, CloseDatePicker finds it hidden and returns.
void TXDateTimePicker::focusOutEvent(QFocusEvent* event) {
  TDatumEdit::focusOutEvent(event);
  const QWidget* now = QApplication::focusWidget();
  if (now && calendarWidget()->isAncestorOf(now)) return;  // its own calendar
  if (calendarWidget()->isVisible()) return;
  // Closed after the event, unless the picker took the focus back meanwhile.
  if (isVisible())
    QTimer::singleShot(0, grid_, [this] {
      if (!hasFocus() && !calendarWidget()->isVisible()) grid_->CloseDatePicker(true);
    });
}

// Tab and Shift+Tab take the date and go on to the grid's next or previous
// editable cell, as from any other cell (not to the date's next section).
bool TXDateTimePicker::TakeTab(QEvent* event) {
  // Both event() and eventFilter() pass in events of many kinds, so the type has to be checked
  // before the cast to QKeyEvent.
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
  // The date is stored and the picker closed before the grid handles the key; the grid then moves
  // on from a cell whose text is already final.
  grid_->CloseDatePicker(true);
  grid_->TabKey(event);
  return true;
}

// Looks at the line edit's events before the line edit does. It takes Tab and, with automatic
// dragging, turns a left press followed by enough movement into a drag of the grid. pressAt_ holds
// the press position, and a negative x means that no drag can start. With a start distance of 10,
// a press at (5, 5) and a move to (11, 9) gives 6 + 4 = 10 and starts the drag.
bool TXDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && TakeTab(event)) return true;
  if (watched == lineEdit() && dragMode_ == dmAutomatic) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* e = static_cast<QMouseEvent*>(event);
      pressAt_ = e->button() == Qt::LeftButton ? e->position().toPoint() : QPoint(-1, -1);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      pressAt_ = {-1, -1};
    } else if (event->type() == QEvent::MouseMove && pressAt_.x() >= 0) {
      const auto* e = static_cast<QMouseEvent*>(event);
      if ((e->buttons() & Qt::LeftButton) &&
          (e->position().toPoint() - pressAt_).manhattanLength() >=
              QApplication::startDragDistance()) {
        // Cleared before the drag begins, so that further moves with the same button press cannot
        // start a second one.
        pressAt_ = {-1, -1};
        grid_->BeginDrag();
        return true;
      }
    }
  }
  return TDatumEdit::eventFilter(watched, event);
}

// Tab has to be caught here, because Qt's own event handling uses it to change the focus or the
// date section before keyPressEvent would see it. Drag events are offered to the grid first.
bool TXDateTimePicker::event(QEvent* event) {
  return grid_->PassDrag(this, event) || TakeTab(event) || QDateTimeEdit::event(event);
}

// ---- TSortGrid ----

TSortGrid::TSortGrid(QWidget* parent) : TMyStringGrid(parent) {
  SetFixedCols(0);
  arrowUp_ = OptionalPng(30006);
  arrowDown_ = OptionalPng(30007);
  unchecked_ = OptionalPng(30008);
  checked_ = OptionalPng(30009);
  datePicker_ = new TXDateTimePicker(this);
}

TSortGrid::~TSortGrid() {
  // Both are made on demand, the hint form in SetOnGetHint and the list in ShowCellList. Either
  // may still be null here, which delete accepts.
  delete hint_;
  delete list_;
}

// Switching multiple selection on also forces whole-row selection. Switching it off leaves
// goRowSelect as it is.
void TSortGrid::SetMultiSelect(bool on) {
  multiSelect_ = on;
  if (on) SetOptions(Options() | goRowSelect);
}

void TSortGrid::SetUserSettings(const TXStringList& settings) {
  userSettings_ = settings;
  SetModified(true);
}

void TSortGrid::SetHeadersVAlignment(TVertAlignment alignment) {
  if (alignment == headersVAlignment_) return;
  headersVAlignment_ = alignment;
  InvalidateRow(0);
}

// OnModified is called on each call with true, also when the flag was already set, and not at all
// for false. Code that must put an earlier value back without telling the form writes modified_
// directly.
void TSortGrid::SetModified(bool on) {
  modified_ = on;
  if (on && OnModified) OnModified(this);
}

// 1 means descending and any other number ascending. This only sets the option; the rows stay as
// they are until the next sort.
void TSortGrid::SetSortDirection(int direction) {
  SortOptions().SortDirection = direction == 1 ? sdDescending : sdAscending;
}

// The hint form exists exactly as long as a handler is set: the first handler creates it,
// replacing one handler by another keeps it, and clearing the handler deletes it.
void TSortGrid::SetOnGetHint(THintEvent handler) {
  onGetHint_ = std::move(handler);
  if (onGetHint_ && !hint_) {
    hint_ = new TGridHintform(this);
  } else if (!onGetHint_ && hint_) {
    delete hint_;
    hint_ = nullptr;
  }
}

// ---- Cell format and painting ----

void TSortGrid::GetCellFormat(int col, int row, TFormatOptions& format, TEditorKind& kind) {
  format = TFormatOptions{};
  format.Font = {font(), clWindowText, 0};
  format.Brush = {Color(), Qt::SolidPattern};
  format.AlignmentHorz = AlignmentHorz;
  format.AlignmentVert = AlignmentVert;
  format.BevelStyle = BevelStyle;
  // Raised and lowered use the same two colours with their roles swapped, so light seems to fall
  // from the other side.
  if (BevelStyle == cbRaised) {
    format.BevelHighlight = clBtnHighlight;
    format.BevelShadow = clBtnShadow;
  } else if (BevelStyle == cbLowered) {
    format.BevelHighlight = clBtnShadow;
    format.BevelShadow = clBtnHighlight;
  }
  kind = (Options() & goEditing) ? ekEdit : ekPlain;
  if (OnIsEditable && col >= FixedCols() && row > 0) {
    bool editable = false;
    OnIsEditable(this, col, row, editable);
    if (!editable) format.Brush.Color = readOnlyColor();
  }
  if (OnGetCellFormat) {
    // Callers outside painting have no draw state to pass, so one is made up from the current
    // selection. DrawCell asks the handler again with the real state.
    TGridDrawState state = gdFocused;
    if (Selection().Contains(col, row)) state |= gdSelected;
    OnGetCellFormat(this, col, row, state, format, kind);
  }
}

TEditorKind TSortGrid::CurrentEditorKind() {
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(Col(), Row(), format, kind);
  return kind;
}

// Gives the top left corner of the text, not its baseline. QRect::right() is the last pixel
// inside, hence the + 1. For a cell from 0 to 99 and a text 30 wide, right alignment gives 99 + 1
// - 30 - 2 = 68, which leaves a margin of 2. firstColMargin counts only for left-aligned text in
// column 0, and ContentWidth adds it under the same condition.
void TSortGrid::CalcTextOffsets(const QRect& rect, const QString& text,
                                const TFormatOptions& format, int col, int& x, int& y) {
  const QFontMetrics fm(format.Font.Qt());
  const int w = fm.horizontalAdvance(text), h = fm.height();
  switch (format.AlignmentHorz) {
    case taRightJustify:
      x = rect.right() + 1 - w - 2;
      break;
    case taCenter:
      x = rect.left() + (rect.width() - w) / 2;
      break;
    default:
      x = rect.left() + 2 + (col == 0 ? firstColMargin : 0);
  }
  switch (format.AlignmentVert) {
    case taBottomJustify:
      y = rect.bottom() + 1 - h - 3;
      break;
    case taMiddle:
      y = rect.top() + (rect.height() - h) / 2;
      break;
    default:
      y = rect.top() + 2;
  }
}

// A loaded picture is stretched to the box. Otherwise a triangle 6 pixels high is drawn around the
// middle of the box: with top 10 and height 12 it runs from 13 to 19.
void TSortGrid::DrawSortArrow(QPainter& p, const QRect& box, bool ascending) {
  const QImage& image = ascending ? arrowUp_ : arrowDown_;
  if (!image.isNull()) {
    p.drawImage(box, image);
    return;
  }
  QPainterPath path;
  const double l = box.left() + 0.5, r = box.right() + 0.5, mid = (l + r) / 2;
  const double top = box.top() + box.height() / 2.0 - 3, bottom = top + 6;
  if (ascending) {
    path.moveTo(mid, top);
    path.lineTo(r, bottom);
    path.lineTo(l, bottom);
  } else {
    path.moveTo(l, top);
    path.lineTo(r, top);
    path.lineTo(mid, bottom);
  }
  path.closeSubpath();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(path, QColor(80, 80, 80));
  p.restore();
}

void TSortGrid::DrawCheckBox(QPainter& p, const QRect& rect, int col, int row, bool selected,
                             bool focus) {
  bool checked = false;
  if (OnGetChecked) OnGetChecked(this, col, row, checked);
  // The current cell, and with goRowSelect the whole current row, take the selection colour. Other
  // cells ask the form for its colour, with an empty state so that it answers as for an unselected
  // cell.
  QColor background;
  if ((Options() & goRowSelect && row == Row()) || (col == Col() && row == Row()) ||
      !OnGetCellFormat) {
    background = ToQColor(GetSelectedColor(col, row));
  } else {
    TFormatOptions format;
    TEditorKind kind;
    GetCellFormat(col, row, format, kind);
    TEditorKind unused = kind;
    OnGetCellFormat(this, col, row, 0, format, unused);
    background = ToQColor(format.Brush.Color);
  }
  // For other rows the background that DrawCell filled in stays, so a colour set by the form
  // remains visible.
  if (selected || row == Row()) p.fillRect(rect, background);
  const QImage& image = checked ? checked_ : unchecked_;
  QRect box(0, 0, 13, 13);
  if (!image.isNull()) box.setSize(image.size());
  box.moveCenter(rect.center());
  if (!image.isNull()) {
    p.drawImage(box.topLeft(), image);
  } else {
    QStyleOptionButton option;
    option.rect = box;
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
  }
  if (focus) {
    p.save();
    p.setPen(QPen(QColor(0, 128, 0), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen paints one pixel beyond the rectangle's right and bottom. The
    // uneven adjustment makes up for that: the dotted frame keeps one free pixel from the box on
    // all four sides.
    p.drawRect(box.adjusted(-2, -2, 1, 1));
    p.restore();
  }
}

void TSortGrid::DrawButton(QPainter& p, const QRect& cell, bool ellipsis) {
  QRect r = cell;
  // The button takes the last 16 pixels: with right() at 99 it starts at 84. A cell no wider than
  // the button is covered completely.
  if (r.width() > kButtonWidth) r.setLeft(r.right() + 1 - kButtonWidth);
  QStyleOptionButton option;
  option.rect = r;
  option.state = QStyle::State_Enabled | QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, this);
  p.save();
  p.setPen(QColor(Qt::black));
  if (ellipsis) {
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, QStringLiteral("..."));
  } else {
    QStyleOption arrow;
    arrow.rect = r.adjusted(3, 3, -3, -3);
    arrow.state = QStyle::State_Enabled;
    arrow.palette = palette();
    arrow.palette.setColor(QPalette::ButtonText, Qt::black);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
  }
  p.restore();
}

void TSortGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state) {
  TGridCanvas& canvas = Canvas();
  QPainter& p = *canvas.Painter;
  // While rows are being changed or are hidden, data cells are only filled, and neither the cell
  // texts nor the form's handlers are asked for. The header row is still drawn in full.
  if (row > 0 && (Updating() || HideRows)) {
    p.fillRect(rect, ToQColor(canvas.Brush.Color));
    return;
  }
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(col, row, format, kind);

  // Colours.
  bool selected = false;
  // With goRowSelect the selected rows decide. Without it the grid's own cell state does, and
  // selected rows show as well under multiple selection, as long as the grid is not for editing.
  // SelectionHidden takes the marking away only when goRowSelect is off.
  if (Options() & goRowSelect) {
    if (row > 0 && IsRowSelected(row)) selected = true;
  } else if (state & gdSelected) {
    selected = true;
  } else if (multiSelect_ && row > 0 && IsRowSelected(row) && !(Options() & goEditing)) {
    selected = true;
  }
  if (selected && SelectionHidden && !(Options() & goRowSelect)) selected = false;
  if ((state & gdFixed) && !selected) {
    format.Brush.Color = FixedColor();
    format.Font.Color = clBlack;
  }
  if (selected) {
    format.Brush.Color = GetSelectedColor(col, row);
    format.Font.Color = GetSelectedFontColor(col, row);
  } else if (state == 0) {
    format.Font.Color = clBlack;
  }
  // The form is asked a second time, now with the real draw state and after the selection colours
  // are set, so its colours have the last word. The kind it returns here is dropped; the one from
  // GetCellFormat stays in force for the rest of the painting.
  if (OnGetCellFormat) {
    TEditorKind unused = kind;
    OnGetCellFormat(this, col, row, state, format, unused);
  }
  canvas.Brush = format.Brush;
  canvas.Font = format.Font;
  p.fillRect(rect, QBrush(ToQColor(format.Brush.Color), format.Brush.Style));
  p.setFont(format.Font.Qt());
  p.setPen(ToQColor(format.Font.Color));

  const QString text = ToQString(Cells(col, row));
  if (row == 0) {
    const bool arrow = col == SortOptions().SortCol && SortOptions().CanSort;
    QRect textRect = rect.adjusted(2, 2, -2, -2);
    if (arrow) {
      const int boxWidth = rect.width() <= 10 ? rect.width() - 3 : 8;
      const int top = rect.top() + rect.height() / 2 - 4 - 2;
      DrawSortArrow(p, QRect(rect.left() + 4, top, boxWidth, 12),
                    SortOptions().SortDirection == sdAscending);
      // Room for the sort arrow. ContentWidth and HeaderContentHeight reckon with the same 18
      // pixels, so the three have to change together, or a header measured as fitting will be cut
      // off.
      textRect.setLeft(textRect.left() + 18);
    }
    const QFontMetrics fm(p.font());
    Qt::Alignment align = HorizontalFlag(format.AlignmentHorz);
    // Beside an arrow, a caption too wide for one line is aligned left, whatever the format asks,
    // so that it begins right after the arrow.
    if (arrow && fm.horizontalAdvance(text) > textRect.width()) align = Qt::AlignLeft;
    const QRect wrapped =
        fm.boundingRect(textRect, static_cast<int>(align | Qt::TextWordWrap), text);
    // The drawing flags carry no vertical alignment, so the text is moved down by hand. With 30
    // pixels of room and a wrapped text of 14, the shift is 8 for the middle and 16 for the
    // bottom. A text taller than the room gets 0, which keeps its first line in view.
    int shift = 0;
    if (headersVAlignment_ == taMiddle)
      shift = std::max(0, (textRect.height() - wrapped.height()) / 2);
    else if (headersVAlignment_ == taBottomJustify)
      shift = std::max(0, textRect.height() - wrapped.height());
    p.drawText(textRect.adjusted(0, shift, 0, 0), static_cast<int>(align | Qt::TextWordWrap), text);
  } else if (!format.HideText && kind != ekCheckBox) {
    int x, y;
    CalcTextOffsets(rect, text, format, col, x, y);
    // In a selected combo box or ellipsis cell the text stops before the button. Without the clip
    // a long text would run under it.
    const int right = (kind == ekComboBox || kind == ekEllipsis) && selected
                          ? rect.right() - kButtonWidth
                          : rect.right();
    p.save();
    p.setClipRect(QRect(rect.topLeft(), QPoint(right, rect.bottom())), Qt::IntersectClip);
    // CalcTextOffsets returns the top of the text while drawText wants the baseline, so the ascent
    // is added.
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
    p.restore();
  }

  if (row > 0 && selected && !(Options() & goRowSelect) && !SelectionHidden) {
    p.save();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(2, 1, -1, -1));
    p.restore();
  }
  if (row > 0) {
    const bool current = col == Col() && row == Row();
    if (kind == ekCheckBox) DrawCheckBox(p, rect, col, row, selected, selected);
    if (selected && kind == ekComboBox && row == Row() && (current || EditorMode() != ekPlain))
      DrawButton(p, rect, false);
    if (selected && kind == ekEllipsis) {
      DrawButton(p, rect, true);
      if (format.BevelStyle != cbNone) {
        p.save();
        const QColor dark = ToQColor(format.BevelShadow), light = ToQColor(format.BevelHighlight);
        if (Options() & goFixedVertLine) {
          p.setPen(dark);
          p.drawLine(rect.topRight(), rect.bottomRight());
          p.setPen(light);
          p.drawLine(rect.topLeft(), rect.bottomLeft());
        }
        if (Options() & goFixedHorzLine) {
          p.setPen(dark);
          p.drawLine(rect.bottomLeft(), rect.bottomRight());
          p.setPen(light);
          p.drawLine(rect.topLeft(), rect.topRight());
        }
        p.restore();
      }
    }
  }
  // Called last, so the form can paint over everything drawn above. Rows that were only filled,
  // during an update or with HideRows, do not get here.
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

void TSortGrid::InvalidateRow(int row) {
  if (row == 0) {
    InvalidateCell(0, 0);
    return;
  }
  for (int c = 0; c < ColCount(); ++c)
    InvalidateCell(c, row);
}

// Covers the header and the rows in view, with a little extra at the bottom for a row that shows
// only in part. With TopRow 5 and 10 visible rows it runs from 5 to 16, or to the last row if that
// comes first.
void TSortGrid::InvalidateCol(int col) {
  InvalidateCell(col, 0);
  for (int r = TopRow(); r < RowCount() && r <= TopRow() + VisibleRowCount() + 1; ++r)
    InvalidateCell(col, r);
}

// ---- Editing and validation ----

std::string TSortGrid::GetEditMask(int col, int row) {
  std::string mask = TMyStringGrid::GetEditMask(col, row);
  if (mask.empty() && OnGetEditType) {
    TTypeForEdit type = teString;
    OnGetEditType(this, col, row, type);
    mask = EditMaskOf(type);
  }
  return mask;
}

// Tries to convert the text to the type the form gives for the cell. An empty result means
// accepted; otherwise it is the message of the failed conversion. Without a handler, or for
// teString, any text passes.
std::string TSortGrid::TypedCheck(int col, int row, const std::string& text) {
  if (!OnGetEditType) return {};
  TTypeForEdit type = teString;
  OnGetEditType(this, col, row, type);
  if (type == teString) return {};
  try {
    ConvertTypedText(type, QtInputMask(GetEditMask(col, row)), ToQString(text));
  } catch (const EConvertError& e) {
    return e.what();
  }
  return {};
}

void TSortGrid::SetDragMode(TDragMode mode) {
  TMyStringGrid::SetDragMode(mode);
  // The picker copied the drag mode when it was made, so a later change has to be passed on to it.
  if (datePicker_) datePicker_->SetDragMode(mode);
}

void TSortGrid::SetEditText(int col, int row, const std::string& value) {
  // Compared before the base class stores the value, since afterwards the difference could no
  // longer be seen.
  if (Cells(col, row) != value) SetModified(true);
  TMyStringGrid::SetEditText(col, row, value);
}

// Sets the starting point for ValidateRememberedCell: which cell, its text and the modified flag.
// Call it after the current cell changes and after code has stored, moved or sorted texts;
// otherwise the next validation takes the difference for something the user typed.
void TSortGrid::RememberCell() {
  rememberedCell_ = {Col(), Row()};
  rememberedText_ = Cells(Col(), Row());
  rememberedModified_ = modified_;
}

// Decides whether the cursor may leave the remembered cell; false means that the move must not
// happen. An unchanged text passes at once. A changed one must first convert to the cell's type
// and is then put to OnCellValidate, which may rewrite it. The two refusals differ: a text of the
// wrong type stays in the cell for the user to mend, while one refused by the handler is replaced
// by the old text.
bool TSortGrid::ValidateRememberedCell() {
  // A handler that moves the focus or the cursor can lead back here while it is still running.
  // Answering true at once prevents a second validation inside the first.
  if (validating_) return true;
  const TGridCoord c = rememberedCell_;
  // Rows or columns may have gone since the cell was remembered, and a header is not validated, so
  // such positions pass without a look at the text.
  if (c.Y < 1 || c.Y >= RowCount() || c.X < 0 || c.X >= ColCount()) return true;
  const std::string text = Cells(c.X, c.Y);
  if (text == rememberedText_) return true;
  const std::string refused = TypedCheck(c.X, c.Y, text);
  if (!refused.empty()) {
    // The refused text stays in the editor, to be mended or undone.
    if (!refusalShown_) {
      refusalShown_ = true;
      WarningDlg("", refused);
    }
    if (InplaceEditor() && InplaceEditor()->isVisible())
      InplaceEditor()->setFocus(Qt::OtherFocusReason);
    return false;
  }
  validating_ = true;
  // A value the handler refuses puts the old one back and keeps the cursor
  // in the cell: the move that asked (Enter, Tab, a click) does not happen,
  // so the next value typed lands where the refused one was.
  bool refusedByHandler = false;
  {
    // Released by a scope guard so that an exception from the handler cannot leave the flag set,
    // which would switch validation off from then on.
    auto notValidating = platform::OnExit([this] { validating_ = false; });
    if (OnCellValidate) {
      std::string newText = text;
      bool valid = true;
      OnCellValidate(this, c.X, c.Y, rememberedText_, newText, valid);
      if (valid) {
        if (newText != text) SetModified(true);
        SetCells(c.X, c.Y, newText);
        // The sort is queued because the move that asked for this validation is still under way
        // and works with the present row numbers.
        if (c.X == SortOptions().SortCol) PostResort();
      } else {
        // Puts back the flag as it was when the cell was remembered. It is written directly, since
        // SetModified would compare nothing and could call the form. If a cell holds 12 and the
        // handler refuses 99, it holds 12 again and the refused edit leaves no mark.
        modified_ = rememberedModified_;
        SetCells(c.X, c.Y, rememberedText_);
        refusedByHandler = true;
      }
    }
  }
  RememberCell();
  // A visible editor still holds the typed text, while the handler may have changed or restored
  // the cell. It is reloaded only when the validated cell is still the current one, as the editor
  // otherwise belongs to another cell.
  if (InplaceEditor() && InplaceEditor()->isVisible() && c == TGridCoord{Col(), Row()})
    InplaceEditor()->SetLoadedText(ToQString(Cells(c.X, c.Y)));
  return !refusedByHandler;
}

// Takes over a text that is still in the editor, without waiting for the cursor to leave the cell.
// Only cells that OnIsEditable allows are touched. A text the handler refuses is not written to
// the cell here.
void TSortGrid::CommitEdit() {
  if (validating_ || !InplaceEditor() || !(Options() & goEditing) || !OnIsEditable) return;
  bool editable = false;
  OnIsEditable(this, Col(), Row(), editable);
  if (!editable) return;
  if (OnCellValidate && CurrentEditorKind() == ekEdit) {
    const std::string cell = Cells(Col(), Row());
    std::string text = FromQString(InplaceEditor()->text());
    if (text != cell) {
      bool valid = true;
      // Makes a ValidateRememberedCell that starts from inside the handler return at once.
      validating_ = true;
      OnCellValidate(this, Col(), Row(), cell, text, valid);
      validating_ = false;
      if (valid) SetCells(Col(), Row(), text);
    }
  }
  ValidateRememberedCell();
}

void TSortGrid::UpdateEdit() {
  TMyStringGrid::UpdateEdit();
  TInplaceEdit* editor = InplaceEditor();
  if (!editor || Updating()) return;
  bool editable = true;
  if (OnIsEditable) OnIsEditable(this, Col(), Row(), editable);
  editor->setReadOnly(!editable);
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(Col(), Row(), format, kind);
  QPalette pal = editor->palette();
  pal.setColor(QPalette::Base, ToQColor(GetSelectedColor(Col(), Row())));
  if (OnGetCellFormat) editor->setAlignment(HorizontalFlag(format.AlignmentHorz));
  // These kinds are not edited as text, so the in-place editor is hidden. The test relies on the
  // order of the enumeration: a kind added between these two would lose the text editor as well.
  if (kind >= ekCheckBox && kind <= ekEllipsis) {
    editor->Hide();
  } else if (editor->isVisible()) {
    pal.setColor(QPalette::Base, ToQColor(format.Brush.Color));
    pal.setColor(QPalette::Text, ToQColor(format.Font.Color));
    editor->setAlignment(HorizontalFlag(format.AlignmentHorz));
    editor->setFont(format.Font.Qt());
    // Selecting the text at each refresh would let the next key wipe out what the user has typed
    // so far, so only a Fresh editor gets its text selected.
    if (editor->Fresh()) editor->selectAll();
  }
  editor->setPalette(pal);
}

// The checked state is kept by the form, which answers OnGetChecked and stores it in OnSetChecked;
// the cell's own text is emptied. Cells of another kind are left alone.
void TSortGrid::SetChecked(int col, int row, bool checked) {
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(col, row, format, kind);
  if (kind != ekCheckBox) return;
  SetCells(col, row, "");
  InvalidateRow(row);
  if (OnSetChecked) OnSetChecked(this, col, row, checked);
}

bool TSortGrid::GetChecked(int col, int row) {
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(col, row, format, kind);
  bool checked = false;
  if (kind == ekCheckBox && OnGetChecked) OnGetChecked(this, col, row, checked);
  return checked;
}

// ---- Selection ----

TObject* TSortGrid::currentObject() const {
  const int top = Selection().Top;
  return top > 0 ? GetRowObject(top) : nullptr;
}

void TSortGrid::clearCurrentObject() {
  const int top = Selection().Top;
  if (top > 0) SetRowObject(top, nullptr);
}

// Adds or removes one row and leaves the other rows as they are. Without goRowSelect it also
// switches goRangeSelect off, and a newly selected row becomes the anchor.
void TSortGrid::SelectRow(int row, bool selected) {
  if (Options() & goRowSelect) {
    selection_.Select(row, selected);
  } else {
    SetOptions(Options() & ~goRangeSelect);
    selection_.Select(row, selected);
    if (selected) selection_.SetAnchor(row);
  }
  if (!Updating()) InvalidateRow(row);
}

void TSortGrid::ClearSelection() {
  selection_.Clear();
  InvalidateGrid();
}

void TSortGrid::SelectRange(int row) {
  ZYL_ASSERT((Options() & goRowSelect) != 0, "Sortgrid: SelectRange zonder goRowSelect");
  selection_.SelectRange(row);
  InvalidateGrid();
}

void TSortGrid::SelectRect(const TGridRect& rect) {
  TMyStringGrid::SelectRect(rect);
  selection_.Clear();
  // The header cannot be selected, so a rectangle from row 0 to 3 selects rows 1 to 3.
  for (int r = std::max(rect.Top, 1); r <= rect.Bottom && r < RowCount(); ++r)
    selection_.Select(r, true);
  selection_.SetAnchor(rect.Top);
  RememberCell();
  if (OnRowSelected) OnRowSelected(this);
}

// Gate for moving the current cell. Validation comes first, so a refusal leaves editor, selection
// and position untouched. Then the editor is set for the new cell's kind and the base class
// decides. The row selection follows only when navigation_ is on and keepSelection_ is off;
// callers that set the selection themselves switch keepSelection_ on around their move.
bool TSortGrid::SelectCell(int col, int row) {
  const bool moving = !(col == Col() && row == Row());
  if (moving && !ValidateRememberedCell()) return false;
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(col, row, format, kind);
  if (kind == ekPlain)
    HideEditor();
  else
    SetEditorModeOnly(kind);
  const int left = Row();
  const bool ok = TMyStringGrid::SelectCell(col, row);
  if (ok && navigation_ && !keepSelection_) {
    selection_.Clear();
    selection_.Select(row, true);
    selection_.SetAnchor(left);
    // The handlers read the current row: a move is told once it is made
    // (CurrentCellChanged), whatever made it.
    if (moving)
      rijGekozen_ = true;
    else if (OnRowSelected)
      OnRowSelected(this);
  }
  InvalidateRow(left);
  InvalidateRow(row);
  return ok;
}

// The new cell is remembered before the form hears of it, so a handler that changes or validates
// cells starts from the right text. The flag is cleared before the call, so a move made by the
// handler is not mixed up with this one.
void TSortGrid::CurrentCellChanged() {
  RememberCell();
  if (std::exchange(rijGekozen_, false) && OnRowSelected) OnRowSelected(this);
}

// Width needed to show the column without cutting anything off. For the caption only its widest
// word counts, as it can wrap: words of 50 and 45 pixels need 50 + 4 = 54, or 72 in the sort
// column, where the arrow takes 18. Data cells count with their full text plus 4 pixels of margin.
// Hidden texts and check boxes need nothing.
int TSortGrid::ContentWidth(int col) {
  TFormatOptions format;
  TEditorKind kind;
  int need = 0;
  const QString caption = ToQString(Cells(col, 0));
  if (!caption.trimmed().isEmpty()) {
    GetCellFormat(col, 0, format, kind);
    const QFontMetrics fm(format.Font.Qt());
    const int arrow = col == SortOptions().SortCol && SortOptions().CanSort ? 18 : 0;
    // The caption wraps at its spaces; a word never breaks.
    for (const QString& word :
         caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      need = std::max(need, fm.horizontalAdvance(word) + 4 + arrow);
  }
  if (HideRows) return need;
  for (int row = 1; row < RowCount(); ++row) {
    const std::string& text = Cells(col, row);
    if (text.empty()) continue;
    GetCellFormat(col, row, format, kind);
    if (format.HideText || kind == ekCheckBox) continue;
    int width = QFontMetrics(format.Font.Qt()).horizontalAdvance(ToQString(text)) + 4;
    if (col == 0 && format.AlignmentHorz == taLeftJustify) width += firstColMargin;
    need = std::max(need, width);
  }
  return need;
}

// Height of the tallest caption once wrapped to its present column width, with 4 pixels of margin.
// A sort column 60 wide leaves 60 - 4 - 18 = 38 for the text. The room is at least 1, so that a
// very narrow column still gives a usable rectangle, and the height of 100000 stands for no limit.
int TSortGrid::HeaderContentHeight() {
  int need = 0;
  for (int col = 0; col < ColCount(); ++col) {
    const QString caption = ToQString(Cells(col, 0));
    const int width = ColWidths(col);
    if (caption.trimmed().isEmpty() || width <= 0 || horizontalHeader()->isSectionHidden(col))
      continue;
    TFormatOptions format;
    TEditorKind kind;
    GetCellFormat(col, 0, format, kind);
    int room = width - 4;
    if (col == SortOptions().SortCol && SortOptions().CanSort) room -= 18;
    const QFontMetrics fm(format.Font.Qt());
    need = std::max(
        need, fm.boundingRect(QRect(0, 0, std::max(room, 1), 100000), Qt::TextWordWrap, caption)
                      .height() +
                  4);
  }
  return need;
}

void TSortGrid::CellSetFromCode(int col, int row) {
  // A text the program puts in the cell being edited is no edit of the user.
  if (rememberedCell_ == TGridCoord{col, row}) rememberedText_ = Cells(col, row);
}

// ---- Moving on ----

void TSortGrid::NextCell(int col, int row, int& nextCol, int& nextRow) {
  nextCol = col;
  nextRow = row;
  if (col + 1 < ColCount()) {
    ++nextCol;
    return;
  }
  nextCol = std::min(FixedCols(), ColCount() - 1);
  if (row + 1 < RowCount())
    ++nextRow;
  else if (OnEnterLastCell)
    OnEnterLastCell(nextCol, nextRow);
}

// The mirror image of NextCell. From the first cell of row 1 it wraps to the very last cell, so
// MoveToNextEditableCell stops before calling it there.
void TSortGrid::PrevCell(int col, int row, int& prevCol, int& prevRow) {
  prevCol = col;
  prevRow = row;
  if (col - 1 >= FixedCols()) {
    --prevCol;
    return;
  }
  prevCol = ColCount() - 1;
  if (row - 1 >= 1)
    --prevRow;
  else
    prevRow = RowCount() - 1;
}

bool TSortGrid::MoveToNextEditableCell(bool backwards) {
  // A refused text keeps the cursor in its cell: nothing to leave for.
  if (!ValidateRememberedCell()) return true;
  int c = Col(), r = Row();
  if (!OnIsEditable) {
    const int first = std::min(FixedCols(), ColCount() - 1);
    if (backwards) {
      if (c == first && r == 1) return false;
      // The same variables are passed as input and as result. That works because the inputs are
      // taken by value, so they are copied before the results are written.
      PrevCell(c, r, c, r);
    } else {
      NextCell(c, r, c, r);
      // After the last cell NextCell returns to the first column of the same row. Ending up in the
      // same row and not further right therefore means that there was nowhere to go.
      if (r == Row() && c <= Col()) return false;  // no cell further on
    }
  } else {
    const int first = std::min(FixedCols(), ColCount() - 1);
    bool found = false, pastLastCell = false;
    // The walk has to end even when no cell is editable. Backwards it stops at the first cell of
    // row 1. Forwards it stops at the last cell, which it may pass once, with the help of
    // OnEnterLastCell; reaching the end again gives up.
    while (!found) {
      if (backwards) {
        if (c == first && r == 1) break;
        PrevCell(c, r, c, r);
      } else if (c >= ColCount() - 1 && r >= RowCount() - 1) {
        // Past the last cell only the form can lead on (to a row it adds);
        // where it does not, the walk gives up and the cell stays current.
        if (!OnEnterLastCell || pastLastCell) break;
        pastLastCell = true;
        int nextCol, nextRow;
        NextCell(c, r, nextCol, nextRow);
        // The position is just what NextCell fills in by itself, so the form has not led on to
        // another cell.
        if (nextCol == first && nextRow == r) break;
        c = nextCol;
        r = nextRow;
        if (c < 0 || c >= ColCount() || r < 1 || r >= RowCount()) break;
      } else {
        NextCell(c, r, c, r);
      }
      OnIsEditable(this, c, r, found);
    }
    if (!found) return false;  // nothing editable that way: stay
  }
  if (c < 0 || c >= ColCount() || r < 1 || r >= RowCount()) return false;
  MoveCurrent(c, r, true, true);
  UpdateEdit();
  ClampInView({c, r});
  return true;
}

// Goes to a cell from code and makes its row the only one selected, whatever navigation_ says. The
// position is clamped, which requires at least one column and one data row. SelectCell is called
// first so that a refused text in the old cell stops everything. The real move then runs with
// keepSelection_ on, because the selection is set explicitly afterwards.
void TSortGrid::GotoCell(int col, int row, bool scroll) {
  col = std::clamp(col, 0, ColCount() - 1);
  row = std::clamp(row, 1, RowCount() - 1);
  if (!SelectCell(col, row)) return;
  keepSelection_ = true;
  MoveCurrent(col, row, true, true);
  keepSelection_ = false;
  selection_.Clear();
  selection_.Select(row, true);
  selection_.SetAnchor(row);
  InvalidateGrid();
  if (scroll) ScrollToCell(col, row);
}

void TSortGrid::ScrollToCell(int col, int row) {
  col = std::clamp(col, 0, ColCount() - 1);
  row = std::clamp(row, 1, RowCount() - 1);
  while (col < LeftCol())
    SetLeftCol(LeftCol() - 1);
  while (LeftCol() < col && !CellRect(col, row).isEmpty() &&
         CellRect(col, row).right() > viewport()->width()) {
    const int before = LeftCol();
    SetLeftCol(before + 1);
    // When the grid cannot scroll any further, LeftCol stays the same. Without this test the loop
    // would go on for ever.
    if (LeftCol() == before) break;
  }
  // A row on the last page is shown by scrolling to that page; any other row gets one row of
  // context above it. With 101 rows and 20 visible the last page starts at 81, so row 90 gives 81
  // and row 40 gives 39.
  int top = std::max(1, RowCount() - VisibleRowCount());
  if (!(top < row)) top = std::max(1, row - 1);
  SetTopRow(top);
}

// ---- Rows and columns ----

void TSortGrid::CountsChanged(int oldCols, int oldRows) {
  ChangeSize(oldCols, oldRows);
}

void TSortGrid::InsertRow(int row) {
  const int oldCols = ColCount(), oldRows = RowCount();
  // A position on or after the last row appends, and row 0 becomes 1 because the header stays on
  // top. With RowCount 5, row 2 inserts at 2 and row 4 inserts at 5.
  const int at = row < RowCount() - 1 ? std::max(row, 1) : RowCount();
  Data().InsertRow(at);
  CountsChanged(oldCols, oldRows);
  ClearRow(at);
  MoveCurrent(Col(), at, true, true);
  selection_.Clear();
  selection_.Select(at, true);
  selection_.SetAnchor(at);
  if (OnRowInsert) OnRowInsert(this, at);
}

void TSortGrid::InsertColumn(int col) {
  // The new column is made at the end and then moved into place. Its cells are emptied only after
  // that, at the position where it ended up.
  SetColCount(ColCount() + 1);
  MoveColumnCells(ColCount() - 1, col);
  for (int r = 0; r < RowCount(); ++r) {
    SetCells(col, r, "");
    SetObjects(col, r, nullptr);
  }
  MoveCurrent(col, Row(), true, true);
  if (OnColumnInsert) OnColumnInsert(this, col);
}

// The grid keeps at least one data row: with only a header and one row left, that row is emptied
// instead of removed. The always-visible editor is switched off while rows shift and its option
// put back afterwards. The cell is remembered anew because another row's text may now stand in the
// current position, which validation would take for an edit.
void TSortGrid::DeleteRow(int row) {
  const TGridOptions options = Options();
  SetOptions(options & ~goAlwaysShowEditor);
  SetModified(true);
  if (RowCount() < 3)
    ClearRow(row);
  else
    TMyStringGrid::DeleteRow(row);
  SetOptions(options);
  RememberCell();
  if (OnRowDelete) OnRowDelete(this, row);
}

void TSortGrid::DeleteColumn(int col) {
  const TGridOptions options = Options();
  SetOptions(options & ~goAlwaysShowEditor);
  for (int r = 0; r < RowCount(); ++r) {
    SetCells(col, r, "");
    SetObjects(col, r, nullptr);
  }
  TMyStringGrid::DeleteColumn(col);
  SetOptions(options);
  if (OnColumnDelete) OnColumnDelete(this, col);
}

void TSortGrid::MoveRow(int from, int to) {
  const TGridOptions options = Options();
  SetOptions(options & ~goAlwaysShowEditor);
  MoveRowCells(from, to);
  SetOptions(options);
}

void TSortGrid::MoveColumn(int from, int to) {
  const TGridOptions options = Options();
  SetOptions(options & ~goAlwaysShowEditor);
  MoveColumnCells(from, to);
  SetOptions(options);
}

// Expects a to lie above b. With a = 2 and b = 5, row 5 first moves to 2, which pushes the old row
// 2 down to 3. That is why the second move starts at a + 1.
void TSortGrid::ExchangeRows(int a, int b) {
  MoveRow(b, a);
  MoveRow(a + 1, b);
}

void TSortGrid::ColumnMoved(int from, int to) {
  SetModified(true);
  // Keeps the sort column pointing at the same data. If it is 3, moving column 1 to 5 makes it 2,
  // moving 5 to 1 makes it 4, and moving 3 itself to 0 makes it 0.
  int& sortCol = SortOptions().SortCol;
  if (sortCol == from)
    sortCol = to;
  else if (from < to && sortCol > from && sortCol <= to)
    --sortCol;
  else if (from > to && sortCol >= to && sortCol < from)
    ++sortCol;
  TMyStringGrid::ColumnMoved(from, to);
}

void TSortGrid::SizeChanged(int oldColCount, int oldRowCount) {
  SetModified(true);
  if (SortOptions().UpdateOnSizeChange) SortByColumn(SortOptions().SortCol);
  if (OnSizeChanged) OnSizeChanged(this, oldColCount, oldRowCount);
  TMyStringGrid::SizeChanged(oldColCount, oldRowCount);
}

void TSortGrid::ColWidthsChanged() {
  if (OnColumnWidthsChanged) OnColumnWidthsChanged(this);
}

void TSortGrid::RowHeightsChanged() {
  if (OnRowHeightsChanged) OnRowHeightsChanged(this);
}

void TSortGrid::BeginUpdate() {
  // Sorting at each size change is switched off during the update. Only the first of nested calls
  // saves the setting, as a later one would save the false that is written here.
  if (!inUpdate_) {
    savedUpdateOnSizeChange_ = SortOptions().UpdateOnSizeChange;
    SortOptions().UpdateOnSizeChange = false;
    inUpdate_ = true;
  }
  TMyStringGrid::BeginUpdate();
}

void TSortGrid::EndUpdate() {
  TMyStringGrid::EndUpdate();
  if (inUpdate_) {
    SortOptions().UpdateOnSizeChange = savedUpdateOnSizeChange_;
    inUpdate_ = false;
  }
  if (OnEndUpdate) OnEndUpdate(this);
}

// Fits the column to its widest text plus the width of one X; a column without any text gets the
// width of two small letters. A column whose width is -1 is skipped unless force is given.
void TSortGrid::AutoSizeColumn(int col, bool force) {
  if (col < 0 || col >= ColCount()) return;
  if (ColWidths(col) == -1 && !force) return;
  int widest = 0;
  bool allEmpty = true;
  for (int r = 0; r < RowCount(); ++r) {
    const std::string& text = Cells(col, r);
    TFormatOptions format;
    TEditorKind kind;
    GetCellFormat(col, r, format, kind);
    int w = QFontMetrics(format.Font.Qt()).horizontalAdvance(ToQString(text));
    if (r == 0 && col == SortOptions().SortCol && SortOptions().CanSort) w += 12;
    if (!text.empty()) allEmpty = false;
    widest = std::max(widest, w);
  }
  const QFontMetrics fm(font());
  SetColWidths(col, allEmpty ? fm.horizontalAdvance(QStringLiteral("xx"))
                             : widest + fm.horizontalAdvance(QStringLiteral("X")));
}

// ---- Keys ----

void TSortGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (Updating()) return;
  const TEditorKind kind = CurrentEditorKind();
  const bool plain = kind == ekPlain;
  const bool shiftOnly = (shift & Qt::ShiftModifier) && !(shift & Qt::ControlModifier);
  selection_.SetAnchor(Row());
  // Under multiple selection only navigation keys may replace the selected rows. SelectCell reads
  // this flag, and KeyUp switches it on again.
  if (multiSelect_ && plain) navigation_ = IsNavigationKey(key);
  if (key >= Qt::Key_A && key <= Qt::Key_Z && !(shift & Qt::ControlModifier))
    rememberedCell_ = {Col(), Row()};
  // Ctrl+Insert and Ctrl+Delete work on the current row, and with Shift on the current column. The
  // last data row and the last column are not deleted, but the key is still used up.
  if (ExtendedKeys && plain && (shift & Qt::ControlModifier)) {
    const bool withShift = (shift & Qt::ShiftModifier) != 0;
    if (key == Qt::Key_Insert) {
      if (withShift)
        InsertColumn(Col());
      else
        InsertRow(Row());
      key = 0;
      return;
    }
    if (key == Qt::Key_Delete) {
      if (withShift && ColCount() > 1)
        DeleteColumn(Col());
      else if (!withShift && RowCount() > 2)
        DeleteRow(Row());
      key = 0;
      return;
    }
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Validated here once; the Enter character that follows does not ask again.
    enterValidated_ = true;
    if (!ValidateRememberedCell()) {
      key = 0;
      return;
    }
    SetEditorModeOnly(kind);
    if (kind == ekComboBox) ShowCellList(Col(), Row());
    if (kind == ekDate) ShowDatePicker(Col(), Row());
  }
  if (key == Qt::Key_Space && Row() > 0 && kind != ekEdit && kind != ekPlain) {
    SpaceAction(Col(), Row());
    key = 0;
    return;
  }
  // Shift with Up or Down changes the selection by one row at a time, so SelectCell is kept from
  // replacing it during the move. With rows 3 to 5 selected and the cursor on 5, Shift+Up enters
  // 4, finds both rows selected and deselects 5. Entering a row that is not selected adds it.
  if (multiSelect_ && plain && shiftOnly && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    const int left = Row();
    keepSelection_ = true;
    TMyStringGrid::KeyDown(key, shift);
    keepSelection_ = false;
    const int entered = Row();
    if (entered != left) {
      if (key == Qt::Key_Up && IsRowSelected(entered) && IsRowSelected(left))
        selection_.Select(left, false);  // back over the range: it shrinks
      else
        selection_.Select(entered, true);
    }
    InvalidateGrid();
    return;
  }
  TMyStringGrid::KeyDown(key, shift);
}

void TSortGrid::KeyUp(int& key, Qt::KeyboardModifiers shift) {
  // A navigation key released without Shift reduces the selection to the rows of the grid's
  // current rectangle, and the anchor ends on the last of them.
  if (multiSelect_ && CurrentEditorKind() == ekPlain && IsNavigationKey(key) &&
      !(shift & Qt::ShiftModifier)) {
    const TGridRect r = Selection();
    selection_.Clear();
    for (int row = std::max(r.Top, 1); row <= r.Bottom; ++row) {
      selection_.Select(row, true);
      selection_.SetAnchor(row);
    }
    SetOptions(Options() & ~goRangeSelect);
    InvalidateGrid();
  }
  // Moves by mouse or from code may replace the selection again, whichever key switched this off.
  navigation_ = true;
  TMyStringGrid::KeyUp(key, shift);
  if (OnRowSelected) OnRowSelected(this);
}

void TSortGrid::KeyPress(QChar& key) {
  const bool enter = key == QChar('\r') || key == QChar('\n');
  TMyStringGrid::KeyPress(key);
  // Catches an Enter that did not pass through the validation in KeyDown. The flag is used up
  // here, so it covers a single Enter character.
  if (enter && !enterValidated_) ValidateRememberedCell();
  if (enter) enterValidated_ = false;
}

void TSortGrid::PopupKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
  (void)sender, (void)key, (void)shift;
}

// ---- Cell kinds ----

void TSortGrid::SpaceAction(int col, int row) {
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(col, row, format, kind);
  switch (kind) {
    case ekCheckBox:
      SetChecked(col, row, !GetChecked(col, row));
      break;
    case ekComboBox:
      ShowCellList(col, row);
      break;
    case ekDate:
      if (OnSetDate) OnSetDate(this, col, row, Now());
      break;
    case ekEllipsis:
      if (OnSetEllipsis) OnSetEllipsis(this, col, row);
      break;
    default:
      break;
  }
}

// Combo boxes are missing here because MouseUp opens their list itself. In an ellipsis cell only a
// click on the button counts: with the cell's right() at 99, that is x from 84 on.
void TSortGrid::ClickAction(int col, int row, int x) {
  TFormatOptions format;
  TEditorKind kind;
  GetCellFormat(col, row, format, kind);
  switch (kind) {
    case ekCheckBox:
      SetChecked(col, row, !GetChecked(col, row));
      break;
    case ekDate:
      ShowDatePicker(col, row);
      break;
    case ekEllipsis: {
      const QRect r = CellRect(col, row);
      if (x >= r.right() + 1 - kButtonWidth && OnSetEllipsis) {
        OnSetEllipsis(this, col, row);
        if (col == SortOptions().SortCol) PostResort();
      }
      break;
    }
    default:
      break;
  }
}

// Opens the picker over the cell, provided the form has set OnGetDate. That handler can adjust the
// date and the size, where 0 means the size of the cell. An empty cell starts at today, as does
// one whose text is no date, after a message.
bool TSortGrid::ShowDatePicker(int col, int row) {
  if (!OnGetDate) {
    datePicker_->hide();
    return false;
  }
  const std::string text = Cells(col, row);
  TDateTime date = Today();
  if (!text.empty()) {
    try {
      date = TextToSortDate(text);
    } catch (const Exception& e) {
      WarningDlg("", std::string("Interne fout bij de datumkiezercomponent: ") + e.what() +
                         "\r\ns: " + text);
      date = Today();
    }
  }
  int width = 0, height = 0;
  OnGetDate(this, col, row, width, height, date);
  const QRect cell = CellRect(col, row);
  datePicker_->setDate(ToQDateTime(date).date());
  datePicker_->setGeometry(cell.left() + 2, cell.top() + 1, width ? width : cell.width(),
                           height ? height : cell.height() + 1);
  // The picker remembers its cell, since CloseDatePicker has to store the date there and not in
  // whichever cell is current by then.
  datePicker_->CellCol = col;
  datePicker_->CellRow = row;
  datePicker_->show();
  datePicker_->raise();
  datePicker_->setFocus(Qt::OtherFocusReason);
  datePicker_->Accept = true;
  return true;
}

void TSortGrid::CloseDatePicker(bool store) {
  // Enter, Tab, a calendar click and the loss of focus may all ask for the same close. The first
  // one hides the picker, and the others end here.
  if (!datePicker_->isVisible()) return;
  const int col = datePicker_->CellCol, row = datePicker_->CellRow;
  datePicker_->RondTypenAf();
  // A typed text that is no date (31-02-2026) is refused with a message: the
  // picker would otherwise silently keep or move to another day.
  const std::string melding = datePicker_->Melding();
  const bool geweigerd = store && datePicker_->Accept && !melding.empty();
  if (geweigerd) store = false;
  if (store && datePicker_->Accept && row >= 1 && row < RowCount() && col >= 0 &&
      col < ColCount()) {
    datePicker_->interpretText();  // the day typed, not only the last one taken
    const QDate day = datePicker_->date();
    const TDateTime date = FromQDateTime(QDateTime(day, QTime(0, 0)));
    // A year before 1900 empties the cell, though the form still gets the day itself through
    // OnSetDate. The cell is remembered next, so that the stored date is not validated as typed
    // text.
    SetCells(col, row, day.year() < 1900 ? std::string() : DateToDMYText(date));
    RememberCell();
    if (OnSetDate) OnSetDate(this, col, row, date);
    PostResort();
  }
  datePicker_->Accept = false;
  datePicker_->CellCol = datePicker_->CellRow = -1;
  datePicker_->hide();
  ClosePopup();
  // The message waits until the picker is hidden and the grid has been given the focus back. The
  // text was fetched earlier, before the picker's state was cleared.
  if (geweigerd) datePicker_->MeldWeigering(melding);
}

void TSortGrid::ShowCellList(int col, int row) {
  TXStringList items;
  int itemIndex = -1, width = ColWidths(col), height = 0;
  bool sorted = true;
  if (OnGetComboBox) OnGetComboBox(this, col, row, items, itemIndex, width, height, sorted);
  if (items.Count() == 0) return;
  if (!list_) {
    list_ = new TXListbox(this);
    // Storing the choice rests on onExit alone: the mouse handler merely hides the list, and
    // Escape clears Accepted first so that nothing is stored.
    list_->onExit = [this](QObject*) { TakeListChoice(); };
    list_->onMouseUP = [this](QObject*, Qt::MouseButton) { list_->hide(); };
    list_->onKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
      if (key == Qt::Key_Escape) {
        list_->Accepted = false;
        list_->SelectItemText(Cells(list_->CellCol, list_->CellRow));
        list_->hide();
        key = 0;
      } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // As the arrows in the grid: on to the row's nearest editable cell.
        const int c = ArrowCol(key == Qt::Key_Right ? 1 : -1);
        key = 0;
        list_->hide();
        if (c >= std::min(FixedCols(), ColCount() - 1) && c < ColCount() && c != Col())
          MoveCurrent(c, Row(), true, true);
      }
    };
  }
  list_->SetSorted(sorted);
  list_->SetItems(items);
  list_->Accepted = true;
  // The form's index refers to the order in which it supplied the items. In a sorted list that
  // position may hold another item, so there the entry is looked up by its text.
  if (itemIndex >= 0 && itemIndex < items.Count()) {
    if (!sorted)
      list_->SetItemIndex(itemIndex);
    else
      list_->SelectItemText(items[itemIndex]);
  }
  const QRect cell = CellRect(col, row);
  const int w = width ? width : cell.width() + 1;
  int h = list_->height();
  // A height from the form goes first. Otherwise a short list gets 20 pixels per item plus 5, so 4
  // items make 85, and from 10 items on the height is 100.
  if (height)
    h = height;
  else if (items.Count() < 10)
    h = items.Count() * 20 + 5;
  else
    h = 100;
  // The list is placed in screen coordinates, just below the cell. Where it would reach past the
  // bottom of the screen it goes above the cell instead.
  QPoint at = viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1 + 2));
  const QScreen* screen = this->screen();
  if (screen && at.y() + h >= screen->geometry().bottom())
    at = viewport()->mapToGlobal(QPoint(cell.left(), cell.top() - h));
  list_->setGeometry(at.x(), at.y(), w, h);
  list_->SelectItemText(Cells(col, row));
  list_->SetCell(col, row);
  list_->show();
}

void TSortGrid::TakeListChoice() {
  if (!list_) return;
  const int col = list_->CellCol, row = list_->CellRow;
  // The list's cell is cleared before anything is stored, so a second exit caused by the steps
  // below finds no cell and stores nothing.
  list_->SetCell(-1, -1);
  if (row >= 1 && row < RowCount() && col >= 0 && col < ColCount() && list_->Accepted &&
      list_->ItemIndex() >= 0) {
    const std::string text = list_->GetItem(list_->ItemIndex());
    SetCells(col, row, text);
    if (rememberedCell_ == TGridCoord{col, row}) RememberCell();
    if (OnSetComboBox) OnSetComboBox(this, col, row, text);
    PostResort();
  }
  ClosePopup();
}

void TSortGrid::ClosePopup() {
  InvalidateCol(Col());
  HideEditor();
  try {
    if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
  } catch (...) {
    // Focusing after a pop-up is a courtesy; its failure changes nothing.
  }
}

// ---- Mouse ----

int TSortGrid::EdgeDistance(int x) const {
  const QHeaderView* h = horizontalHeader();
  const int col = h->logicalIndexAt(x);
  if (col < 0) return 0;
  const int left = h->sectionViewportPosition(col), right = left + h->sectionSize(col);
  return std::min(x - left, right - x);
}

void TSortGrid::HeaderMouseDown(QMouseEvent* event, int col, int x) {
  (void)event;
  pressedHeaderCol_ = col;
  pressedHeaderX_ = x;
  // The row that SortByColumn follows to its new position, so the cursor stays on the same data.
  keptRow_ = Row();
}

// Sorts when press and release fall in the same header, away from its edges. The right button
// always sorts descending. The left button starts ascending on a new column and switches direction
// with each further click on it. An edit that is refused stops the sort.
void TSortGrid::HeaderMouseUp(QMouseEvent* event, int col, int x) {
  const int pressed = pressedHeaderCol_;
  pressedHeaderCol_ = -1;
  if (col < 0 || col != pressed || EdgeDistance(x) <= 5 || !SortOptions().CanSort) return;
  if (!ValidateRememberedCell()) return;
  TSortOptions& o = SortOptions();
  if (event->button() == Qt::RightButton)
    o.SortDirection = sdDescending;
  else if (col == o.SortCol && o.SortDirection == sdAscending)
    o.SortDirection = sdDescending;
  else
    o.SortDirection = sdAscending;
  SortByColumn(col);
}

// A double click within 3 pixels of a right edge fits that column. Just right of an edge it fits
// the column to the left, so both sides of a divider do the same.
void TSortGrid::HeaderDblClick(QMouseEvent* event, int col, int x) {
  if (event->button() != Qt::LeftButton || col < 0) return;
  const QHeaderView* h = horizontalHeader();
  const int left = h->sectionViewportPosition(col), right = left + h->sectionSize(col);
  if (right - x <= 3)
    AutoSizeColumn(col, true);
  else if (x - left <= 3 && col > 0)
    AutoSizeColumn(col - 1, true);
}

void TSortGrid::MouseDown(QMouseEvent* event, int x, int y) {
  TGridCoord cell = MouseCoord(x, y);
  if (cell.X < 0 && y >= 0) {
    // Below the last row counts as the last row.
    const int col = columnAt(x);
    if (col >= 0) cell = {col, RowCount() - 1};
  }
  pressed_ = cell;
  const bool left = event->button() == Qt::LeftButton;
  const auto mods = event->modifiers();
  const bool shift = (mods & Qt::ShiftModifier) != 0, ctrl = (mods & Qt::ControlModifier) != 0;
  const TEditorKind kind = CurrentEditorKind();
  if (cell.Y > 0 && left) {
    if (multiSelect_ && !shift && !ctrl && !IsRowSelected(cell.Y) && kind == ekPlain)
      SetOptions(Options() & ~goRangeSelect);
    if (shift && (Options() & goRowSelect)) {
      if (multiSelect_) {
        SelectRange(cell.Y);
      } else {
        selection_.Clear();
        selection_.Select(cell.Y, true);
      }
      InvalidateGrid();
    }
    // Keeps SelectCell from replacing a multiple selection during the press. That includes a plain
    // click on a row already selected, since it may be the start of dragging all of them. If no
    // drag follows, MouseUp reduces the selection to the clicked row.
    keepSelection_ = multiSelect_ && (shift || ctrl || IsRowSelected(cell.Y));
    if (IsRowSelected(cell.Y)) dragStart_ = QPoint(x, y);
  }
  TMyStringGrid::MouseDown(event, x, y);
  keepSelection_ = false;
  if (cell.Y > 0 && left) selection_.SetAnchor(cell.Y);
}

void TSortGrid::MouseMove(QMouseEvent* event, int x, int y) {
  TMyStringGrid::MouseMove(event, x, y);
  // A drag starts once the mouse is more than 10 pixels from the press in either direction.
  // dragStart_ is set only by a press on a selected row.
  if (dragStart_.x() >= 0 && event->buttons() == Qt::LeftButton && !Dragging() &&
      (std::abs(x - dragStart_.x()) > 10 || std::abs(y - dragStart_.y()) > 10)) {
    BeginDrag();
    return;
  }
  if (!onGetHint_ || !hint_) return;
  const TGridCoord cell = MouseCoord(x, y);
  if (cell.X < 0) {
    HideHint();
    return;
  }
  // The handler may change this offset. The hint is centred above the resulting point: with the
  // mouse at (200, 100) on the screen and a hint of 80 by 20, it is placed at (160, 76).
  int dx = 0, dy = -4;
  if (onGetHint_(this, x, y, cell.X, cell.Y, dx, dy, hint_)) {
    const QPoint at = viewport()->mapToGlobal(QPoint(x + dx, y + dy));
    hint_->move(at.x() - hint_->width() / 2, at.y() - hint_->height());
    hint_->ShowHint();
  } else {
    HideHint();
  }
}

// Completes what MouseDown began. Ctrl switches one row on or off, and a plain click leaves only
// the clicked row selected. A range made with Shift was already set at the press, so here the form
// is just told.
void TSortGrid::MouseUp(QMouseEvent* event, int x, int y) {
  if (Dragging()) return;
  dragStart_ = {-1, -1};
  if (focusPolicy() != Qt::NoFocus && !FocusedWithin()) setFocus(Qt::MouseFocusReason);
  TMyStringGrid::MouseUp(event, x, y);
  const TGridCoord cell = MouseCoord(x, y);
  released_ = cell;
  MouseToCellOffsets(x, y, lastMouseCell_);
  if (cell.X < 0) return;
  const bool left = event->button() == Qt::LeftButton;
  const TEditorKind kind = CurrentEditorKind();
  if (left && multiSelect_ && pressed_.Y > 0 && cell.Y > 0 && kind == ekPlain) {
    const auto mods = event->modifiers();
    if (mods & Qt::ControlModifier) {
      SelectRow(cell.Y, !IsRowSelected(cell.Y));
    } else if (!(mods & Qt::ShiftModifier)) {
      SetOptions(Options() & ~goRangeSelect);
      if (cell.Y != Row()) MoveCurrent(Col(), cell.Y, true, true);
      selection_.Clear();
      selection_.Select(cell.Y, true);
      InvalidateGrid();
    }
    if (OnRowSelected) OnRowSelected(this);
  }
  TFormatOptions format;
  TEditorKind cellKind;
  GetCellFormat(cell.X, cell.Y, format, cellKind);
  if (left && cell == TGridCoord{Col(), Row()} && cellKind == ekComboBox) {
    ShowCellList(cell.X, cell.Y);
  } else if (list_) {
    // The click was not on the current combo box cell, so the list forgets its cell and a late
    // exit cannot store a choice there.
    list_->SetCell(-1, -1);
  }
  if (event->button() == Qt::RightButton && cell.Y > 0 && PopupMenu)
    PopupMenu->popup(QCursor::pos());
  // The action needs press and release in the same cell; sliding off a check box before letting go
  // leaves it unchanged.
  if (left && cell.Y > 0 && cell == pressed_ && cellKind != ekComboBox)
    ClickAction(cell.X, cell.Y, x);
}

void TSortGrid::MouseLeft() {
  HideHint();
  TMyStringGrid::MouseLeft();
}

void TSortGrid::HideHint() {
  if (hint_) hint_->HideHint();
}

// ---- Focus ----

void TSortGrid::focusInEvent(QFocusEvent* event) {
  TMyStringGrid::focusInEvent(event);
  // The focus goes on to the in-place editor when it shows.
  TInplaceEdit* editor = InplaceEditor();
  // Focus that returns from a closing pop-up stays on the grid and is not passed to the editor.
  if (editor && editor->isVisible() && event->reason() != Qt::PopupFocusReason)
    editor->setFocus(Qt::OtherFocusReason);
}

void TSortGrid::DoEnter() {
  RememberCell();
  TMyStringGrid::DoEnter();
}

void TSortGrid::DoExit() {
  HideHint();
  const QWidget* now = QApplication::focusWidget();
  // The focus is pulled back only when it went to another widget in the same window; leaving for
  // another window is not fought. The timer lets the present focus change finish first.
  if (!ValidateRememberedCell() && now && now->window() == window()) {
    // A refused text keeps the focus in the grid's editor.
    QTimer::singleShot(0, this, [this] {
      if (InplaceEditor() && InplaceEditor()->isVisible())
        InplaceEditor()->setFocus(Qt::OtherFocusReason);
    });
  }
  TMyStringGrid::DoExit();
}

// ---- Sorting ----

void TSortGrid::PostResort() {
  QMetaObject::invokeMethod(
      this, [this] { Resort(); }, Qt::QueuedConnection);
}

void TSortGrid::Resort() {
  if (!SortOptions().CanSort) return;
  keptRow_ = Row();
  if (SortOptions().SortCol >= 0 && SortOptions().SortCol < ColCount())
    SortByColumn(SortOptions().SortCol);
}

// A custom sort goes first and, by returning true, ends the work here, even when CanSort is off.
// Otherwise the rows are sorted inside an update, and the cursor and selection follow keptRow_ to
// its new place.
void TSortGrid::SortByColumn(int col) {
  TSortOptions& o = SortOptions();
  // The sort column's header makes room for the arrow.
  if (col != o.SortCol) ContentChanged();
  if (onCustomSort) {
    o.SortCol = col;
    if (onCustomSort(this, col, o.SortDirection)) {
      InvalidateGrid();
      return;
    }
  }
  if (!o.CanSort) return;
  const bool hadFocus = FocusedWithin();
  o.SortCol = col;
  BeginUpdate();
  int used = col;
  int kept = -1;
  // If a handler or the sort throws, the update still has to be closed, or the grid would go on
  // painting empty rows. Once the rows are sorted the guard is dismissed, and the normal EndUpdate
  // below takes over.
  auto endOnFailure = platform::OnFailure([this] { EndUpdate(); });
  if (OnStartSort) OnStartSort(this, used);
  TSortStyleQuery query;
  if (OnGetSortStyle) query = [this](int c, TSortStyle& style) { OnGetSortStyle(this, c, style); };
  kept = Data().SortRows(used, keptRow_, query);
  endOnFailure.Dismiss();
  if (kept > 0) {
    keepSelection_ = true;
    MoveCurrent(Col(), kept, true, false);
    keepSelection_ = false;
    selection_.Clear();
    selection_.Select(kept, true);
    selection_.SetAnchor(kept);
  }
  if (OnEndSort) OnEndSort(this, used);
  EndUpdate();
  if (InplaceEditor()) InvalidateEditor();
  // The current position may now hold another row's text, which must not count as an edit.
  RememberCell();
  ClampInView({Col(), Row()});
  if (hadFocus && !FocusedWithin() && isVisible()) setFocus(Qt::OtherFocusReason);
}

// ---- Adding, clearing, filtering ----

TXStringList TSortGrid::RowStrings(int row) const {
  TXStringList strings;
  for (int c = 0; c < ColCount(); ++c)
    strings.AddObject(Cells(c, row), Objects(c, row));
  return strings;
}

// Adds a row through the data, which is told whether a filter is on and how to ask the form about
// the new texts. Without OnSetFilter the accept function stays empty. The old counts are taken
// before the call because CountsChanged needs the size from before the row was added.
int TSortGrid::AddRow(const TXStringList& texts) {
  std::vector<std::string> values;
  for (int i = 0; i < texts.Count(); ++i)
    values.push_back(texts[i]);
  std::function<bool(const std::vector<std::string>&)> accept;
  if (OnSetFilter)
    accept = [this](const std::vector<std::string>& v) {
      TXStringList rows;
      for (const std::string& s : v)
        rows.Add(s);
      bool ok = true;
      OnSetFilter(rows, ok);
      return ok;
    };
  const int oldCols = ColCount(), oldRows = RowCount();
  const int row = Data().AddRow(values, filtered_, accept, [&] {
    CountsChanged(oldCols, oldRows);
    Resort();
  });
  CountsChanged(oldCols, oldRows);
  InvalidateGrid();
  return row;
}

int TSortGrid::AddRowArray(std::initializer_list<std::string> texts) {
  TXStringList list;
  for (const std::string& t : texts)
    list.Add(t);
  return AddRow(list);
}

void TSortGrid::Clear() {
  const bool wasUpdating = Updating();
  if (!wasUpdating) BeginUpdate();
  const int oldCols = ColCount(), oldRows = RowCount();
  Data().ClearDataRows();
  selection_.Clear();
  modified_ = false;
  CountsChanged(oldCols, oldRows);
  keepSelection_ = true;
  MoveCurrent(Col(), 1, true, false);
  keepSelection_ = false;
  ClearRow(1);
  if (!wasUpdating) EndUpdate();
  RememberCell();
  if (OnRowSelected) OnRowSelected(this);
}

// Empties the data rows without moving the cursor or resetting the selection and the modified
// flag, which Clear does handle.
void TSortGrid::ClearRows() {
  const int oldCols = ColCount(), oldRows = RowCount();
  Data().ClearDataRows();
  CountsChanged(oldCols, oldRows);
  InvalidateGrid();
}

void TSortGrid::ClearRow(int row) {
  Data().ClearRow(row);
  InvalidateRow(row);
  if (row == Row() && InplaceEditor()) InvalidateEditor();
}

// Filtering on parks the rows that the form turns down; filtering off brings them back and sorts
// again. Nothing is done when row 1 is empty, which counts as a grid without data, or when there
// are no parked rows to bring back.
void TSortGrid::SetFiltered(bool on) {
  filtered_ = on;
  if ((on && IsRowEmpty(1)) || (!on && Data().ParkedCount() == 0)) return;
  // Filtering is no edit, but the size changes and sorting below can set the modified flag. The
  // earlier value is therefore kept and put back at the end.
  const bool keptModified = modified_;
  const bool wasUpdating = Updating();
  if (!wasUpdating) BeginUpdate();
  const int oldCols = ColCount(), oldRows = RowCount();
  if (on) {
    std::function<bool(int)> accept;
    if (OnSetFilter)
      accept = [this](int row) {
        TXStringList rows = RowStrings(row);
        bool ok = false;
        OnSetFilter(rows, ok);
        return ok;
      };
    const bool sort = Data().ParkRows(accept);
    CountsChanged(oldCols, oldRows);
    if (sort) SortByColumn(SortOptions().SortCol);
    keepSelection_ = true;
    MoveCurrent(0, 1, true, false);
    keepSelection_ = false;
    selection_.Clear();
    selection_.Select(1, true);
    selection_.SetAnchor(1);
  } else {
    Data().UnparkRows();
    CountsChanged(oldCols, oldRows);
    SortByColumn(SortOptions().SortCol);
  }
  if (!wasUpdating) EndUpdate();
  ClampInView({Col(), Row()});
  RememberCell();
  modified_ = keptModified;
  if (keptModified && OnModified) OnModified(this);
}

// ---- Saved states ----

TGridState TSortGrid::GetState() const {
  return {SortOptions().CanSort, TopRow(), Col(), Row()};
}

// The saved state may come from a time when the grid had other rows, so StateToApply first fits it
// to the present grid. A resulting row below 1 leaves the cursor where it is, and the column is
// clamped to the columns there are.
void TSortGrid::SetState(const TGridState& state) {
  const TGridState s =
      StateToApply(state, RowCount(), Col(), TopRow(), (Options() & goRowSelect) != 0);
  SetTopRow(s.TopRow);
  if (s.Row >= 1) MoveCurrent(std::clamp(s.Col, 0, ColCount() - 1), s.Row, true, false);
  SortOptions().CanSort = s.CanSort;
}

void TSortGrid::SaveState() {
  if (!states_.Save(GetState())) WarningDlg("", TGridStateStack::TooSmall);
}

// With nothing left to restore, the grid stays as it is.
void TSortGrid::RestoreState() {
  if (std::optional<TGridState> state = states_.Restore()) SetState(*state);
}

// ---- Helpers for forms ----

void SetGridHeaders(TSortGrid* grid, std::initializer_list<std::string> texts) {
  TXStringList list;
  for (const std::string& t : texts)
    list.Add(t);
  SetGridHeadersFromList(grid, list);
}

void SetGridHeadersFromList(TSortGrid* grid, const TXStringList& texts) {
  grid->SetColCount(texts.Count());
  for (int i = 0; i < texts.Count(); ++i)
    grid->SetCells(i, 0, texts[i]);
}

// The percentage is taken of the grid's present height and does not follow later resizing. A
// height of 150 at 15 percent gives 22.5, which lround makes 23.
void SetHeaderHeightPerc(TSortGrid* grid, int percentage) {
  grid->SetRowHeights(0, static_cast<int>(std::lround(grid->height() * percentage / 100.0)));
}

// Meant to run on a format that is already filled: it replaces the alignment, colours and font
// style and leaves the font itself alone. The vertical alignment comes from the grid, so it agrees
// with how DrawCell places captions.
void SetHeaderCellFormat(TSortGrid* grid, bool centred, TFormatOptions& format) {
  format.AlignmentHorz = centred ? taCenter : taLeftJustify;
  format.Font.Color = clBlack;
  format.Font.Style = 0;
  format.Brush.Color = 0xD8E9EC;
  format.AlignmentVert = grid->headersVAlignment();
}

void AlignColumnsFormat(TSortGrid* grid, const std::vector<uint8_t>& centredCols,
                        const std::vector<uint8_t>& rightCols, int col, TFormatOptions& format) {
  (void)grid;
  auto among = [col](const std::vector<uint8_t>& cols) {
    return std::find(cols.begin(), cols.end(), col) != cols.end();
  };
  // A column named in both lists is centred, as that list is looked at first. Columns in neither
  // list are aligned left.
  format.AlignmentHorz =
      among(centredCols) ? taCenter : (among(rightCols) ? taRightJustify : taLeftJustify);
}

int IntMax(int a, int b) {
  return a > b ? a : b;
}
