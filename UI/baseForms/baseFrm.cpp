// The base form's behaviour.
#include "UI/baseForms/baseFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

#include "All/widgets/workAreaU.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylDates.h"
#include "All/zylShell.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "UI/baseForms/iconsU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/baseForms/progressFormU.h"
#include "UI/baseForms/zylDialogUtilsU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/AlignEdit.h"
#include "compon/EditType.h"
#include "compon/wholeColumnsU.h"

namespace {

const char* const kNoClassId = "Er is nog geen classID voor %s gedefinieerd";
const char* const kAlleenLezen = "Alleen lezen";
const char* const kOutOfScale = "*********";

// A window placed with its title bar above its screen's work area comes down
// onto it. Qt, asked to move or resize a window just shown before the window
// manager has told its frame, may take the frame's position for the client
// area's: at the screen's top the title bar would be out of reach.
void KeepTitleBarOnScreen(QWidget& window) {
  if (window.isMaximized() || window.isFullScreen()) return;
  QWindow* handle = window.windowHandle();
  const QScreen* screen = window.screen();
  if (handle == nullptr || screen == nullptr || !handle->isVisible()) return;
  const QRect frame = window.frameGeometry();
  const int top = screen->availableGeometry().top();
  if (frame == window.geometry() || frame.top() >= top) return;
  handle->setFramePosition(QPoint(frame.left(), top));
}

// The place a window has as it is shown (the dialog's centring, remembered
// bounds) is its frame's, as a window's pos() is; Qt may take it for the client
// area's when the window was made before it was shown.
void KeepFrameAtPlace(QWidget& window) {
  QWindow* handle = window.windowHandle();
  if (handle == nullptr || window.isMaximized() || window.isFullScreen() ||
      (window.windowFlags() & Qt::FramelessWindowHint))
    return;
  handle->setFramePosition(window.pos());
  KeepOnWorkAreaOnceFramed(window);
}

}  // namespace

// --- form classes ---

TFormClass TZylBaseForm::StaticFormClass() {
  static const TFormClassInfo info{"TZylBaseForm", nullptr, -1, nullptr};
  return &info;
}

bool FormClassInheritsFrom(TFormClass cls, TFormClass base) {
  for (; cls; cls = cls->Parent)
    if (cls == base) return true;
  return false;
}

int FormClassID(TFormClass cls) {
  if (cls->ClassId == -1) ShowMessageFmtBeep(kNoClassId, cls->Name);
  return cls->ClassId;
}

// --- TZylBaseForm ---

TZylBaseForm::TZylBaseForm(QWidget* owner)
    : QDialog(owner),
      baseActions_(new TActionList(this, dmIcons().icons)),
      actionList2_(new TActionList(this, dmIcons().icons48x48)),
      pnlHelpNet_(new QWidget(this)),
      btnHelpNet_(new TZylImgButton(pnlHelpNet_)) {
  resize(1005, 670);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(clZylForm));
  setPalette(pal);
  setAutoFillBackground(true);
  setMinimumSize(60, 40);
  pnlHelpNet_->setGeometry(856, 3, 49, 49);
  pnlHelpNet_->hide();
  btnHelpNet_->setObjectName(QStringLiteral("btnHelpNet"));
  btnHelpNet_->setGeometry(0, 0, 48, 48);
  QAction* help = actionList2_->AddAction("actStartHelpNet", "", 2, [this] { ShowWebHelp(); });
  btnHelpNet_->SetAction(help);
}

TZylBaseForm::~TZylBaseForm() = default;

bool TZylBaseForm::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate:
    case QEvent::Show:
      // A window system without a window manager (or the offscreen one)
      // may never activate a shown form: showing counts as an activation.
      Activated();
      break;
    case QEvent::Move:
      // Where the window system put the window.
      if (e->spontaneous()) KeepTitleBarOnScreen(*this);
      break;
    case QEvent::WindowDeactivate:
      // A typed cell value is stored before another window takes over.
      CommitGridEdit();
      break;
    default:
      break;
  }
  const bool shown = e->type() == QEvent::Show && !e->spontaneous();
  const bool handled = QDialog::event(e);
  if (shown) KeepFrameAtPlace(*this);
  return handled;
}

void TZylBaseForm::setVisible(bool visible) {
  // Maximised by design, unless the form keeps its own size; decided when it
  // is first shown, when the descendant's answer is known.
  const bool first = visible && !shownBefore_;
  if (first) {
    shownBefore_ = true;
    if (FillsWorkArea() && isWindow()) setWindowState(windowState() | Qt::WindowMaximized);
    FitToFont();
    if (isWindow() && !(windowState() & Qt::WindowMaximized)) {
      // The form's own resize handling places its controls now, so that the
      // window has the size they need before it is mapped: a window
      // manager may still answer a resize of a window just mapped with the
      // size it was mapped at.
      QResizeEvent placed(size(), size());
      QCoreApplication::sendEvent(this, &placed);
      KeepContentWhole();
    }
  }
  QDialog::setVisible(visible);
  // Controls that the form's own resize handling places are where they
  // belong only now.
  if (first && isWindow()) KeepContentWhole();
}

void TZylBaseForm::FitToFont() {
  // Qt's tables keep the grids' rule for their columns.
  for (QTableWidget* table : findChildren<QTableWidget*>())
    KeepColumnsWhole(*table);
  const TFontScale scale = FontScaleOf(font());
  designScale_ = scale;
  if (!scale.IsOne()) {
    ScaleDesign(*this, scale);
    DesignScaled(scale);
    if (isWindow() && !boundsRemembered_ && !(windowState() & Qt::WindowMaximized))
      resize(scale.X(width()), scale.Y(height()));
  }
  MakeRoomForTexts(*this);
  if (isWindow()) KeepContentWhole();
}

void TZylBaseForm::KeepContentWhole() {
  const QRect area = GetWorkArea();
  const QSize least = minimumSizeHint();
  if (least.isValid()) {
    const QSize floor = minimumSize().expandedTo(least.boundedTo(area.size()));
    // The content's least size wins over a most size the design gave.
    setMaximumSize(maximumSize().expandedTo(floor));
    setMinimumSize(floor);
    // A window at the design's size takes its size hint; a size the user
    // chose (remembered bounds) only needs to hold the content.
    const bool ownSize = FillsWorkArea() || boundsRemembered_;
    const QSize want = (ownSize ? least : sizeHint().expandedTo(least)).boundedTo(area.size());
    if (!isMaximized() && (width() < want.width() || height() < want.height()))
      GrowTo(size().expandedTo(want));
  }
  GrowToHandPlacedContent();
}

void TZylBaseForm::GrowToHandPlacedContent() {
  // What no layout holds: controls the form places by hand (in its resize
  // handling) that a size chosen at a smaller font, or the design's, leaves
  // sticking out of their panel or too small for their text. The window
  // grows while that helps.
  if (isMaximized() || !isWindow()) return;
  // Its frame too stays on the work area: before the show, as wide as its
  // owner's.
  const QWidget* framed =
      isVisible() ? this : (parentWidget() ? parentWidget()->window() : nullptr);
  const QSize frame =
      framed != nullptr && framed->isVisible()
          ? (framed->frameGeometry().size() - framed->size()).expandedTo(QSize(0, 0))
          : QSize(0, 0);
  const QSize areaSize = GetWorkArea().size() - frame;
  for (int pass = 0; pass < 4; ++pass) {
    QSize over = ContentOverflow(*this);
    if (pass == 0 && !isVisible() && (over.width() > 0 || over.height() > 0)) {
      // Hidden, the form's resize handling waits for the show: what it
      // places is measured where it goes at this size, not where it was left
      // (a remembered size would grow by that each time it is opened).
      QResizeEvent placed(size(), size());
      QCoreApplication::sendEvent(this, &placed);
      MakeRoomForTexts(*this);
      over = ContentOverflow(*this);
    }
    if (over.width() <= 0 && over.height() <= 0) return;
    const QSize before = size();
    const QSize grown =
        (before + QSize(std::max(0, over.width()), std::max(0, over.height()))).boundedTo(areaSize);
    if (grown == before) return;
    setMaximumSize(maximumSize().expandedTo(grown));
    GrowTo(grown);
    if (!isVisible()) {
      // Hidden, the form's resize handling waits for the show: it places
      // its controls now, to be measured again.
      QResizeEvent placed(size(), before);
      QCoreApplication::sendEvent(this, &placed);
    }
    MakeRoomForTexts(*this);
    const QSize after = ContentOverflow(*this);
    if (after.width() >= over.width() && after.height() >= over.height()) {
      // Nothing placed follows the window's size: its own size stays.
      GrowTo(before);
      return;
    }
    // The user cannot make it smaller than its content again.
    setMinimumSize(minimumSize().expandedTo(grown.boundedTo(size())));
  }
}

void TZylBaseForm::GrowTo(QSize wanted) {
  const QRect area = GetWorkArea();
  resize(wanted);
  // A window without a place of its own yet gets one when it is shown (a
  // dialog over its owner, on the screen).
  if (!isVisible() && !testAttribute(Qt::WA_Moved)) return;
  // Grown, it stays on the work area.
  QRect bounds = frameGeometry();
  if (bounds.right() > area.right()) bounds.moveRight(area.right());
  if (bounds.bottom() > area.bottom()) bounds.moveBottom(area.bottom());
  const QPoint place(std::max(bounds.left(), area.left()), std::max(bounds.top(), area.top()));
  move(place);
  // On the screen the point is the frame's, also before the window manager
  // has told the frame (Qt would then take it for the client area's).
  if (isVisible() && windowHandle() != nullptr) {
    windowHandle()->setFramePosition(place);
    KeepOnWorkAreaOnceFramed(*this);
  }
}

void TZylBaseForm::Activated() {
  SetToolbarDisabledImages(nullptr);
  // After the activation has finished and the form is on the screen.
  QMetaObject::invokeMethod(
      this, [this] { FirstActivate(); }, Qt::QueuedConnection);
}

void TZylBaseForm::FirstActivate() {
  if (initialised_) return;
  initialised_ = true;
  Initialise();
}

void TZylBaseForm::keyPressEvent(QKeyEvent* e) {
  // The class library's forms do not close on Escape; Enter and Escape reach
  // the painted buttons through their own filter.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (HandleDialogKey(this, e->key())) return;
    e->ignore();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TZylBaseForm::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange && !IsMainForm() && isMinimized()) {
    // Minimising a dialog minimises the whole program.
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    setWindowState(change->oldState() & ~Qt::WindowMinimized);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TZylBaseForm*>(w); form && form->IsMainForm())
        form->showMinimized();
    return;
  }
  QDialog::changeEvent(e);
}

void TZylBaseForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
}

void TZylBaseForm::SetMinTrackSize(int width, int height) {
  minTrackWidth_ = width;
  minTrackHeight_ = height;
  setMinimumSize(width != -1 ? width : 60, height != -1 ? height : 40);
}

std::string TZylBaseForm::GetHelpQuery() {
  return ConcatTrimmed(Format("helpNr=%d", GetClassID()), "extraParams=" + GetExtraHelpParams(),
                       "&");
}

void TZylBaseForm::ShowWebHelp() {
  const std::string base =
      gSessionRoles.forms ? gSessionRoles.forms->GetHelpNetUrl() : std::string();
  ShowIfNotEmpty(OpenUrl(base + "?" + GetHelpQuery()));
}

void TZylBaseForm::LoadSettings() {
  memento_ = gSessionRoles.forms ? gSessionRoles.forms->GetFormState(GetClassID(), -1) : nullptr;
  if (!memento_) memento_ = LocalFormStates().GetMemento(GetClassID(), -1);
}

void TZylBaseForm::LoadBounds() {
  ZYL_ASSERT(memento_ != nullptr, "LoadBounds voor LoadSettings");
  if (FillsWorkArea()) {
    // The work area is the frame's: maximised, the window manager fits the
    // title bar and borders in it (a client area of the work area's size
    // would put the title bar above the screen or the bottom below it).
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  if (memento_->FloatListCount() > 0) ApplyScaledBounds(memento_->FloatList(0), this);
}

void TZylBaseForm::SaveBounds() {
  ZYL_ASSERT(memento_ != nullptr, "SaveBounds voor LoadSettings");
  if (FillsWorkArea())
    SetMementoFloatList(*memento_, 0, TFloatList{0, 0, 600, 400});
  else
    SetMementoFloatList(*memento_, 0, *BoundsToScaledList(*this));
}

void TZylBaseForm::FitToContents() {
  int w = width(), h = height();
  QWidget* control = nullptr;
  int margin = 0;
  GetRightControl(control, margin);
  if (control) {
    const QPoint controlEdge = control->mapToGlobal(QPoint(control->width(), 0));
    const QPoint formEdge = mapToGlobal(QPoint(width(), 1));
    if (formEdge.x() < controlEdge.x() + margin) w += controlEdge.x() + margin - formEdge.x();
  }
  GetBottomControl(control, margin);
  if (control) {
    const QPoint controlEdge = control->mapToGlobal(QPoint(0, control->height()));
    const QPoint formEdge = mapToGlobal(QPoint(1, height()));
    if (formEdge.y() < controlEdge.y() + margin) h += controlEdge.y() + margin - formEdge.y();
  }
  resize(w, h);
}

TPendingEditHolder* EnclosingSortGrid(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget())
    if (auto* holder = dynamic_cast<TPendingEditHolder*>(w)) return holder;
  return nullptr;
}

void TZylBaseForm::CommitGridEdit() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != this) return;
  if (TPendingEditHolder* grid = EnclosingSortGrid(focus)) grid->CommitPendingEdit();
}

void TZylBaseForm::SetEditReadOnly(QLineEdit* edit, bool value) {
  edit->setReadOnly(value);
}
void TZylBaseForm::SetAlignEditReadOnly(TXAlignEdit* edit, bool value) {
  edit->setReadOnly(value);
}
void TZylBaseForm::SetCheckBoxReadOnly(QCheckBox* box, bool value) {
  box->setEnabled(!value);
}

void TZylBaseForm::SetControlsReadOnly(bool value) {
  for (QObject* o : findChildren<QObject*>()) {
    if (auto* align = dynamic_cast<TXAlignEdit*>(o))
      SetAlignEditReadOnly(align, value);
    else if (auto* edit = qobject_cast<QLineEdit*>(o);
             edit && !dynamic_cast<TCustomEditButton*>(o) && !qobject_cast<QComboBox*>(o->parent()))
      SetEditReadOnly(edit, value);
    else if (auto* box = qobject_cast<QCheckBox*>(o))
      SetCheckBoxReadOnly(box, value);
    else if (auto* combo = qobject_cast<QComboBox*>(o))
      combo->setEnabled(!value);
  }
}

void TZylBaseForm::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  readOnly_ = value;
  UpdateReadOnlyCaption();
}

std::string TZylBaseForm::ReadOnlySuffix() {
  std::string text = kAlleenLezen;
  text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return " (" + text + ")";
}

void TZylBaseForm::AddReadOnlySuffix() {
  // Setting the flag already added it; a form that adds it after its caption
  // must not get it twice.
  const QString suffix = ToQString(ReadOnlySuffix());
  if (GetReadOnly() && !windowTitle().endsWith(suffix)) setWindowTitle(windowTitle() + suffix);
}

void TZylBaseForm::UpdateReadOnlyCaption() {
  if (GetReadOnly()) {
    AddReadOnlySuffix();
    return;
  }
  const QString suffix = ToQString(ReadOnlySuffix());
  QString caption = windowTitle();
  if (caption.endsWith(suffix)) {
    caption.chop(suffix.size());
    setWindowTitle(caption);
  }
}

void TZylBaseForm::ShowProgress(const std::string& caption, int widthPercent) {
  CloseProgress();
  progress_ = new TProgressForm(this);
  progress_->resize(MulDiv(width(), widthPercent, 100), progress_->height());
  progress_->ShowWithCaption(caption);
  QApplication::processEvents();
}

void TZylBaseForm::StepProgress(const std::string& message, float percent) {
  if (progress_) progress_->Step(message, percent);
}

void TZylBaseForm::CloseProgress() {
  if (!progress_) return;
  progress_->close();
  delete progress_.data();
}

TProgressForm* TZylBaseForm::ProgressForm() const {
  return progress_.data();
}

int TZylBaseForm::FrameHeight() const {
  return frameGeometry().height() - height();
}

void TZylBaseForm::CenterButtonsVertically(QWidget* container) {
  for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (dynamic_cast<TZylBitButton*>(w) || dynamic_cast<TZylGraphicButton*>(w) ||
        qobject_cast<QPushButton*>(w))
      CenterVertically(w);
}

void TZylBaseForm::SetToolbarDisabledImages(QToolBar* toolbar) {
  std::vector<QToolBar*> bars;
  if (toolbar)
    bars.push_back(toolbar);
  else
    for (QToolBar* b : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
      bars.push_back(b);
  const TdmIcons& shared = dmIcons();
  for (QToolBar* bar : bars)
    for (QAction* a : bar->actions()) {
      const int index = ActionImageIndex(a);
      if (index < 0 || index >= shared.icons->Count() || index >= shared.iconsDisabled->Count())
        continue;
      QIcon icon(QPixmap::fromImage(shared.icons->Image(index)));
      icon.addPixmap(QPixmap::fromImage(shared.iconsDisabled->Image(index)), QIcon::Disabled);
      a->setIcon(icon);
    }
}

void TZylBaseForm::SetMenuImages(QMenuBar* menu) {
  const TdmIcons& shared = dmIcons();
  std::vector<QMenu*> pending;
  auto apply = [&](const QList<QAction*>& actions) {
    for (QAction* a : actions) {
      a->setIcon(QIcon());
      const int index = ActionImageIndex(a);
      if (index >= 0 && index < shared.icons->Count())
        a->setIcon(QIcon(QPixmap::fromImage(shared.icons->Image(index))));
      if (a->menu()) pending.push_back(a->menu());
    }
  };
  apply(menu->actions());
  while (!pending.empty()) {
    QMenu* m = pending.back();
    pending.pop_back();
    apply(m->actions());
  }
}

void TZylBaseForm::ShowPercentDiff(QWidget* label, TMoney newAmount, TMoney oldAmount) {
  ShowPercentDiffColored(label, clBlack, newAmount, oldAmount, clRed);
}

void TZylBaseForm::ShowPercentDiffColored(QWidget* label, TZylColor riseColor, TMoney newAmount,
                                          TMoney oldAmount, TZylColor fallColor) {
  float change = 0;
  if (oldAmount != 0)
    change = static_cast<float>(static_cast<double>(newAmount - oldAmount) * 100 /
                                static_cast<double>(oldAmount));
  const TZylColor colour = change < 0 ? fallColor : riseColor;
  std::string text;
  if (oldAmount == 0 || std::fabs(change) > 1000)
    text = kOutOfScale;
  else
    text =
        FormatMoneyPadded(5, 1, false, static_cast<TMoney>(std::llround(change * 10)) * 1000) + "%";
  setBaseContrCapt(label, text, colour);
}

int TZylBaseForm::ShowModal() {
  return RunModal(*this);
}

// --- cell comparisons ---

namespace {

int CompareSign(double d) {
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int CompareTexts(const std::string& a, const std::string& b) {
  return CompareSign(CompareTextCallback(a, b));
}

double TextToDouble(const std::string& text) {
  return static_cast<double>(StrToMoney(TrimText(text))) / MoneyScale;
}

}  // namespace

int CompareNumericCells(const std::string& a, const std::string& b) {
  std::string x = a, y = b;
  if (!x.empty() && x.back() == '%') x.pop_back();
  if (!y.empty() && y.back() == '%') y.pop_back();
  const bool validX = CheckFloatText(x).empty(), validY = CheckFloatText(y).empty();
  if (!validX && !validY) return CompareTexts(x, y);
  if (!validX) return -1;
  if (!validY) return 1;
  return CompareSign(TextToDouble(x) - TextToDouble(y));
}

int CompareDateCells(const std::string& a, const std::string& b) {
  return CompareSign(DMYTextToDate(a) - DMYTextToDate(b));
}

int CompareAmountCells(const std::string& a, const std::string& b) {
  if (IsMoneyText(a) && IsMoneyText(b)) {
    const TMoney x = RoundMoneyToCents(StrToMoney(a)), y = RoundMoneyToCents(StrToMoney(b));
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return CompareTexts(a, b);
}

QAction* NamedAction(TZylBaseForm& form, std::vector<QAction*>& acties, const char* naam,
                     const char* caption, const char* hint, std::function<void()> handler) {
  QAction* a = form.BaseActions()->AddAction(naam, caption, -1, std::move(handler));
  a->setObjectName(QString::fromUtf8(naam));
  a->setToolTip(QString::fromUtf8(hint));
  acties.push_back(a);
  return a;
}

QAction* FindNamedAction(const std::vector<QAction*>& acties, const std::string& naam) {
  for (QAction* a : acties)
    if (FromQString(a->objectName()) == naam) return a;
  return nullptr;
}

void FocusAreaFirst(QWidget* window, QWidget* area) {
  const auto usable = [&](QWidget* w) {
    return w != nullptr && area->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
           w->isEnabled() && w->isVisibleTo(window);
  };
  const auto unchosen = [](QWidget* w) {
    auto* keuze = qobject_cast<QRadioButton*>(w);
    return keuze != nullptr && !keuze->isChecked();
  };
  QWidget* gekozen = window->focusWidget();
  if (usable(gekozen) && !unchosen(gekozen)) return;
  gekozen = nullptr;
  for (QWidget* w = window->nextInFocusChain(); w != window && gekozen == nullptr;
       w = w->nextInFocusChain())
    if (usable(w)) gekozen = w;
  // Of a row of choices, the one chosen.
  if (unchosen(gekozen))
    for (auto* ander : gekozen->parentWidget()->findChildren<QRadioButton*>(
             QString(), Qt::FindDirectChildrenOnly))
      if (ander->isChecked() && usable(ander)) {
        gekozen = ander;
        break;
      }
  if (gekozen != nullptr) gekozen->setFocus();
}
