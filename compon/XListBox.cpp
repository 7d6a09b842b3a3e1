// The grid's drop-down list.
#include "compon/XListBox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "compon/MyGrids.h"
#include "compon/zylGraphics.h"

namespace {

const QColor kPaleYellow(255, 255, 220);

// Owner-drawn items: white on the highlight when selected, else the list's
// text colour on pale yellow; each item framed, neighbours sharing a line.
class TListItemPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QRect r = option.rect.adjusted(0, -1, -1, -1);
    p->save();
    p->setFont(option.font);
    p->setPen(QPen(option.palette.color(QPalette::WindowText), 1));
    p->setBrush(selected ? ToQColor(clHighlight) : kPaleYellow);
    p->drawRect(r);
    p->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    p->drawText(option.rect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
  }
};

bool IsCharacterKey(const QKeyEvent* e) {
  return !e->text().isEmpty() && !(e->modifiers() & Qt::ControlModifier);
}

}  // namespace

TSpecialListBox::TSpecialListBox(TXListbox* window) : QListWidget(window), window_(window) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setItemDelegate(new TListItemPainter(this));
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont f = font();
  f.setPointSize(10);
  setFont(f);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
}

void TSpecialListBox::keyPressEvent(QKeyEvent* event) {
  window_->KeyPressed = true;
  int key = event->key();
  if (window_->onKeyDown) window_->onKeyDown(window_, key, event->modifiers());
  if (key == 0) return;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (TMyCustomGrid* grid = window_->Grid())
      grid->MoveToNextEditableCell((event->modifiers() & Qt::ShiftModifier) != 0);
    window_->hide();
    return;
  }
  // With nothing chosen yet the first Down chooses the first item (and Up
  // the last), not the one after the item Qt made current unseen.
  if ((key == Qt::Key_Down || key == Qt::Key_Up) && selectedItems().isEmpty() && count() > 0) {
    setCurrentRow(key == Qt::Key_Down ? 0 : count() - 1);
    return;
  }
  if (IsCharacterKey(event)) {
    if (key == Qt::Key_Escape) window_->Accepted = false;
    window_->hide();
    return;
  }
  if (key == Qt::Key_Escape) {
    window_->Accepted = false;
    window_->hide();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// Tab and Shift+Tab take the choice and go on from the cell to the grid's
// next or previous editable cell, as from any other cell (Qt would only move
// the focus inside the pop-up).
bool TSpecialListBox::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      TMyCustomGrid* grid = window_->Grid();
      window_->hide();
      if (grid != nullptr) grid->TabKey(event);
      return true;
    }
  }
  return QListWidget::event(event);
}

void TSpecialListBox::keyReleaseEvent(QKeyEvent* event) {
  if (!window_->KeyPressed) return;  // the release of the key that opened the list
  int key = event->key();
  if (window_->onKeyUp) window_->onKeyUp(window_, key, event->modifiers());
}

void TSpecialListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  if (window_->onMouseDown) window_->onMouseDown(window_, event->button());
}

void TSpecialListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (window_->onMouseUP) window_->onMouseUP(window_, event->button());
}

TXListbox::TXListbox(TMyCustomGrid* grid)
    : QWidget(grid, Qt::Popup | Qt::FramelessWindowHint),
      grid_(grid),
      list_(new TSpecialListBox(this)) {
  setFocusPolicy(Qt::NoFocus);
  setFocusProxy(list_);
  resize(100, 100);
  list_->setGeometry(1, 1, 98, 98);
  hide();
}

void TXListbox::SetItems(const TXStringList& items) {
  std::vector<std::string> texts;
  for (int i = 0; i < items.Count(); ++i)
    texts.push_back(items[i]);
  if (sorted_)
    std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
      return QString::compare(ToQString(a), ToQString(b), Qt::CaseInsensitive) < 0;
    });
  list_->clear();
  for (const std::string& t : texts)
    list_->addItem(ToQString(t));
}

void TXListbox::ClearItems() {
  list_->clear();
}

std::string TXListbox::GetItem(int index) const {
  QListWidgetItem* item = list_->item(index);
  return item ? FromQString(item->text()) : std::string();
}

int TXListbox::ItemCount() const {
  return list_->count();
}

// The item shown chosen: Qt makes the first item current when the list
// takes the focus without showing it chosen, and that one is no choice.
int TXListbox::ItemIndex() const {
  return list_->selectedItems().isEmpty() ? -1 : list_->currentRow();
}

int TXListbox::IndexOfItem(const std::string& text) const {
  const QString t = ToQString(text);
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->text() == t) return i;
  return -1;
}

void TXListbox::SelectItemText(const std::string& text) {
  const int i = IndexOfItem(text);
  if (i >= 0) SetItemIndex(i);
}

void TXListbox::SetItemIndex(int index) {
  list_->setCurrentRow(index);
}

void TXListbox::SetCell(int col, int row) {
  CellCol = col;
  CellRow = row;
}

void TXListbox::SetListWidth(int width) {
  resize(width, height());
}

void TXListbox::SetFocus() {
  if (isVisible() && list_->isEnabled()) list_->setFocus(Qt::PopupFocusReason);
}

void TXListbox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  list_->setGeometry(rect().adjusted(1, 1, -1, -1));
  exited_ = false;
  KeyPressed = false;
  SetFocus();
  if (onEnter) onEnter(this);
}

void TXListbox::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (exited_) return;
  exited_ = true;
  if (onExit) onExit(this);
}

void TXListbox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kPaleYellow);
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
