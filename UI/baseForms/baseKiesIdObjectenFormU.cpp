// The pick form.
#include "UI/baseForms/baseKiesIdObjectenFormU.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/widgets/zylLists.h"
#include "UI/baseForms/zylDialogUtilsU.h"
#include "compon/guardedU.h"

namespace {

// The hourglass while it lives.
class TWaitCursor {
 public:
  // Qt stacks override cursors, so this call needs exactly one matching restore. Tying the pair to
  // a scope also covers the early return in SortList.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QListWidget* MakeList(QWidget* parent) {
  auto* box = new QListWidget(parent);
  box->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return box;
}

QLabel* MakeHeader(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  // Without this the label would not paint the Window colour that is set in its palette below.
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, ToQColor(clNavy));
  pal.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(pal);
  return label;
}

TZylGraphicButton* MakeArrow(const char* caption, QWidget* parent) {
  auto* b = new TZylGraphicButton(parent);
  b->setText(QString::fromUtf8(caption));
  b->resize(75, 32);
  return b;
}

}  // namespace

// Members are initialised in the order in which the class declares them. pnlButtons must therefore
// stay declared before btnCancel, which takes it as its parent here.
TbaseKiesIDobjectenForm::TbaseKiesIDobjectenForm(QWidget* owner)
    : TZylBaseForm(owner),
      lbLeft(MakeList(this)),
      lbRight(MakeList(this)),
      lblLeft(MakeHeader("Te kiezen", this)),
      lblRight(MakeHeader("Gekozen", this)),
      btnRight(MakeArrow(">", this)),
      btnAllRight(MakeArrow(">>", this)),
      btnLeft(MakeArrow("<", this)),
      btnAllLeft(MakeArrow("<<", this)),
      pnlButtons(new QWidget(this)),
      btnCancel(new TZylBitButton(pnlButtons)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowState(Qt::WindowNoState);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->SetAction(
      BaseActions()->AddAction("Afbreken", "Afbreken", 65, [this] { AfbrekenExecute(); }));
  btnCancel->resize(105, 32);
  Guarded::connect(btnRight, &QAbstractButton::clicked, this, [this] { btnRightClick(); });
  Guarded::connect(btnLeft, &QAbstractButton::clicked, this, [this] { btnLeftClick(); });
  Guarded::connect(btnAllRight, &QAbstractButton::clicked, this, [this] { btnAllRightClick(); });
  Guarded::connect(btnAllLeft, &QAbstractButton::clicked, this, [this] { btnAllLeftClick(); });
  Guarded::connect(lbLeft, &QListWidget::itemDoubleClicked, this, [this] { lbLeftDblClick(); });
  // A list receives its mouse events on its viewport, so the filter goes there, and eventFilter
  // compares against the viewport too.
  for (QListWidget* box : {lbLeft, lbRight})
    box->viewport()->installEventFilter(this);
  lbLeft->setFocus();
  resize(714, 429);
}

// Keeps the three pointers without copying the lists, so they must stay alive while the form is in
// use: FillLists reads them and StoreChosen writes the result on closing. The choice holds indexes
// into allItems. A null choice starts with nothing chosen, and a null result makes StoreChosen do
// nothing.
int TbaseKiesIDobjectenForm::Execute(const TNamedIDlist* allItems, const TIntList* initialChoice,
                                     TIntList* result) {
  allItems_ = allItems;
  initialChoice_ = initialChoice;
  result_ = result;
  return ShowModal();
}

std::string TbaseKiesIDobjectenForm::ItemText(TNamedIdObject* obj) {
  return obj->GetName();
}

// Calls may nest, because MoveSelected and MoveAll call SortList, which opens a pair of its own.
// The depth then runs 1, 2, 1, 0, and only the outermost pair touches the lists, so nothing is
// repainted halfway through a move.
void TbaseKiesIDobjectenForm::BeginListUpdate() {
  if (updateDepth_++ == 0) {
    lbLeft->setUpdatesEnabled(false);
    lbRight->setUpdatesEnabled(false);
  }
}

void TbaseKiesIDobjectenForm::EndListUpdate() {
  if (--updateDepth_ == 0) {
    lbLeft->setUpdatesEnabled(true);
    lbRight->setUpdatesEnabled(true);
  }
}

// The lists are filled first, because the state of the buttons follows from their rows and
// selection.
void TbaseKiesIDobjectenForm::Initialise() {
  FillLists();
  UpdateButtons();
  ArrangeControls();
}

// Puts each object in one of the two lists, walking allItems_ in order, so that order decides and
// not the order of the initial choice. With four objects and a choice of 2, 0 the left list gets
// 1, 3 and the right one 0, 2.
void TbaseKiesIDobjectenForm::FillLists() {
  TWaitCursor wait;
  BeginListUpdate();
  lbLeft->clear();
  lbRight->clear();
  if (allItems_)
    for (int i = 0; i < allItems_->Count(); ++i) {
      TNamedIdObject* obj = allItems_->Get(i);
      const bool chosen = initialChoice_ && initialChoice_->IndexOf(i) >= 0;
      auto* item = new QListWidgetItem(ToQString(ItemText(obj)), chosen ? lbRight : lbLeft);
      // The object tied to the row is what SortList and StoreChosen go by later; the text is for
      // display only.
      SetItemObject(item, obj);
    }
  EndListUpdate();
}

// Turns the rows of the right list back into indexes in allItems_, in row order. It is called from
// done, so it also runs on a cancel.
void TbaseKiesIDobjectenForm::StoreChosen() {
  if (!result_) return;
  result_->Clear();
  for (int i = 0; i < lbRight->count(); ++i) {
    TObject* obj = ItemObject(lbRight->item(i));
    const int index = allItems_ ? allItems_->IndexOf(obj) : -1;
    ZYL_ASSERT(index >= 0, "een gekozen object staat niet in de lijst van alle objecten");
    result_->Add(index);
  }
}

// Compares no texts: it rebuilds the box by walking allItems_ and adding back the objects the box
// held. With all objects A, B, C, D, a box showing D, B becomes B, D. The rebuilt rows are new, so
// the selection is gone afterwards, and an object outside allItems_ would not return.
void TbaseKiesIDobjectenForm::SortList(QListWidget* box) {
  TWaitCursor wait;
  if (box->count() <= 1 || !allItems_) return;
  // Gathered before clear(), which deletes the items that lead to the objects.
  std::vector<TObject*> objects;
  for (int i = 0; i < box->count(); ++i)
    objects.push_back(ItemObject(box->item(i)));
  BeginListUpdate();
  box->clear();
  for (TNamedIdObject* obj : *allItems_)
    if (std::find(objects.begin(), objects.end(), obj) != objects.end()) {
      auto* item = new QListWidgetItem(ToQString(ItemText(obj)), box);
      SetItemObject(item, obj);
    }
  EndListUpdate();
}

void TbaseKiesIDobjectenForm::UpdateButtons() {
  btnRight->setEnabled(HasSelection(lbLeft));
  btnLeft->setEnabled(HasSelection(lbRight));
  btnAllRight->setEnabled(lbLeft->count() > 0);
  btnAllLeft->setEnabled(lbRight->count() > 0);
}

// Moves the selected rows across and leaves one row selected in the source, so the same arrow can
// be clicked again at once.
void TbaseKiesIDobjectenForm::MoveSelected(QListWidget* source, QListWidget* target) {
  BeginListUpdate();
  // Must be read before the loop takes the selected rows out.
  const int firstSelected = FirstSelectedIndex(source);
  // Runs backwards, so taking out a row does not shift the rows still to be visited. The copies
  // arrive in reverse order, which SortList puts right below.
  for (int i = source->count() - 1; i >= 0; --i) {
    if (!source->item(i)->isSelected()) continue;
    // takeItem hands the item over to the caller, hence the delete below.
    QListWidgetItem* item = source->takeItem(i);
    auto* copy = new QListWidgetItem(item->text(), target);
    SetItemObject(copy, ItemObject(item));
    delete item;
  }
  if (source->count() > 0 && firstSelected >= 0) {
    ClearListSelection(source);
    // The row that moved up into the first gap, or else the last row. With rows 3 and 4 of five
    // selected, three remain and min(3, 2) gives row 2.
    const int at = std::min(firstSelected, source->count() - 1);
    source->item(at)->setSelected(true);
    // NoUpdate moves only the current row and leaves the selection just made as it is.
    source->setCurrentRow(at, QItemSelectionModel::NoUpdate);
  }
  SortList(target);
  EndListUpdate();
  UpdateButtons();
}

void TbaseKiesIDobjectenForm::MoveAll(QListWidget* source, QListWidget* target) {
  BeginListUpdate();
  // SortList rebuilds the target and so loses its selection; the objects selected there are noted
  // beforehand.
  TNamedIDlist remembered;
  for (int i = 0; i < target->count(); ++i)
    if (target->item(i)->isSelected())
      if (auto* obj = dynamic_cast<TNamedIdObject*>(ItemObject(target->item(i))))
        remembered.Add(obj);
  for (int i = source->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = source->takeItem(i);
    auto* copy = new QListWidgetItem(item->text(), target);
    SetItemObject(copy, ItemObject(item));
    delete item;
  }
  SortList(target);
  if (target->hasFocus())
    SelectListBoxObjects(remembered, target);
  else if (target->count() > 0) {
    ClearListSelection(target);
    target->item(0)->setSelected(true);
  }
  EndListUpdate();
  UpdateButtons();
  // Comes last, since focusing the target earlier would make the hasFocus test above true in each
  // case.
  target->setFocus();
}

void TbaseKiesIDobjectenForm::btnRightClick() {
  MoveSelected(lbLeft, lbRight);
}
void TbaseKiesIDobjectenForm::btnLeftClick() {
  MoveSelected(lbRight, lbLeft);
}
void TbaseKiesIDobjectenForm::btnAllRightClick() {
  MoveAll(lbLeft, lbRight);
}
void TbaseKiesIDobjectenForm::btnAllLeftClick() {
  MoveAll(lbRight, lbLeft);
}

// Runs many times for one activation, so repeating it must do no harm: it adds the first row to
// the selection without clearing other rows. If the left list has rows but is disabled or hidden,
// the focus stays where it is.
void TbaseKiesIDobjectenForm::FocusLists() {
  if (lbLeft->count() == 0) {
    lbRight->setFocus();
    if (lbRight->count() > 0) lbRight->item(0)->setSelected(true);
  } else if (lbLeft->isEnabled() && lbLeft->isVisible()) {
    lbLeft->setFocus();
    lbLeft->item(0)->setSelected(true);
  }
  UpdateButtons();
}

bool TbaseKiesIDobjectenForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate)
    // As the form always did: the focus request is queued 101 times, so it
    // still wins after whatever else the activation queued.
    for (int i = 0; i < 101; ++i)
      QMetaObject::invokeMethod(
          this, [this] { FocusLists(); }, Qt::QueuedConnection);
  return TZylBaseForm::event(e);
}

bool TbaseKiesIDobjectenForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
    // Only the two viewports are given this filter in the constructor, so a watched object other
    // than the left one is taken for the right one.
    QListWidget* other = watched == lbLeft->viewport() ? lbRight : lbLeft;
    ClearListSelection(other);
    // The filter runs before the list itself handles the click, so the selection is still the old
    // one. The zero timer lets UpdateButtons see the new one.
    QTimer::singleShot(0, this, [this] { UpdateButtons(); });
  }
  return TZylBaseForm::eventFilter(watched, e);
}

// The result is stored first, so it is ready when the base class ends the dialog and Execute
// returns.
void TbaseKiesIDobjectenForm::done(int result) {
  StoreChosen();
  TZylBaseForm::done(result);
}

// Divides the width by percentages, rounded down. At 714 by 429 the lists start at x 28 and 385,
// both 299 wide, and run from y 30 to 377, which is 10 above the cancel button's reckoned top of
// 387.
void TbaseKiesIDobjectenForm::ArrangeControls() {
  const int W = width(), H = height();
  pnlButtons->setGeometry(0, H - 37, W, 37);
  const int cancelTop = H - btnCancel->height() - 10;
  const int listTop = 30;
  const int listHeight = cancelTop - 10 - listTop;
  lbLeft->setGeometry(W * 4 / 100, listTop, W * 42 / 100, listHeight);
  lblLeft->setGeometry(lbLeft->x(), listTop - 20, lbLeft->width(), 18);
  lbRight->setGeometry(W * 54 / 100, listTop, W * 42 / 100, listHeight);
  lblRight->setGeometry(lbRight->x(), listTop - 20, lbRight->width(), 18);
  const std::pair<TZylGraphicButton*, int> arrows[] = {
      {btnRight, 10}, {btnAllRight, 18}, {btnLeft, 40}, {btnAllLeft, 48}};
  // The arrows fit between the lists.
  const int gap = lbRight->x() - (lbLeft->x() + lbLeft->width());
  for (auto [b, percent] : arrows) {
    b->resize(std::max(b->minimumSizeHint().width(), gap - 8), b->height());
    b->move((W - b->width()) / 2, H * percent / 100);
  }
  CenterButtonsVertically(pnlButtons);
}

void TbaseKiesIDobjectenForm::resizeEvent(QResizeEvent* e) {
  TZylBaseForm::resizeEvent(e);
  ArrangeControls();
}

TKiesIDobjectenForm::TKiesIDobjectenForm(QWidget* owner)
    : TbaseKiesIDobjectenForm(owner), btnOk(new TZylBitButton(pnlButtons)) {
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setText(QStringLiteral("OK"));
  btnOk->resize(89, 32);
  Guarded::connect(btnOk, &QAbstractButton::clicked, this, [this] { SluitenExecute(); });
  // A virtual call from the base constructor would stop at the base class's version, so the layout
  // with btnOk is first run here.
  ArrangeControls();
}

void TKiesIDobjectenForm::ArrangeControls() {
  CenterRowHorizontally({btnCancel, btnOk}, 30);
  TbaseKiesIDobjectenForm::ArrangeControls();
  // btnCancel has its final height in the panel only after the base layout, so btnOk copies it
  // last.
  btnOk->move(btnOk->x(), btnCancel->y());
}
