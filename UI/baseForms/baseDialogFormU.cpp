// Base dialogs.
#include "UI/baseForms/baseDialogFormU.h"

#include <QMenuBar>
#include <algorithm>

#include "All/widgets/zylLayout.h"
#include "UI/baseForms/formScaleU.h"

// The panels exist before the body runs because SetDesign places them at once. The sizes given
// here are the default, which a descendant replaces by calling SetDesign again.
TZylBaseDialogForm::TZylBaseDialogForm(QWidget* owner)
    : TZylBaseForm(owner), topPanel_(new QWidget(this)), bottomPanel_(new QWidget(this)) {
  setWindowState(Qt::WindowNoState);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  topPanel_->setObjectName(QStringLiteral("TopPanel"));
  // The dialog grows to what is placed on its top panel by hand.
  topPanel_->setProperty(kGrowsToContent, true);
  bottomPanel_->setObjectName(QStringLiteral("bottomPanel"));
  // The base form made the help panel before these two panels, so it would lie beneath them
  // without this.
  HelpNetPanel()->raise();
  SetDesign(592, 516, 41);
  CenterButtonsVertically(bottomPanel_);
}

void TZylBaseDialogForm::SetDesign(int width, int height, int bottomHeight) {
  // Set before the resize: on a visible dialog that runs resizeEvent, and PlacePanels there reads
  // this height.
  bottomHeight_ = bottomHeight;
  resize(width, height);
  // Qt holds back the resize event of a hidden widget until it is shown, so the panels are placed
  // here directly. At 592 by 516 with 41 for the bottom, the top panel gets 475 and the bottom one
  // starts at y 475.
  PlacePanels();
}

int TZylBaseDialogForm::MenuHeight() const {
  auto* menu = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  // Asks isHidden, not isVisible: before the dialog is shown its menu bar is not visible yet, but
  // must already count.
  return menu != nullptr && !menu->isHidden() ? menu->sizeHint().height() : 0;
}

void TZylBaseDialogForm::PlacePanels() {
  // A dialog with a menu has its top panel under it.
  const int top = MenuHeight();
  if (top > 0)
    findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)->setGeometry(0, 0, width(), top);
  topPanel_->setGeometry(0, top, width(), height() - bottomHeight_ - top);
  bottomPanel_->setGeometry(0, height() - bottomHeight_, width(), bottomHeight_);
}

namespace {

// What a panel's content asks: its layout's hint; for controls placed by
// hand, their bounds with the margin they keep at the left and top kept at
// the right and bottom too; nothing for an empty panel.
QSize PanelHint(const QWidget& panel, bool least) {
  if (panel.layout() != nullptr) return least ? panel.minimumSizeHint() : panel.sizeHint();
  const QRect content = panel.childrenRect();
  // The empty QSize is invalid, which both size hints test for and pass on; KeepContentWhole then
  // leaves the size limits alone.
  if (content.isEmpty()) return {};
  // QRect's right() is left + width - 1, hence the + 1: a control at x 8, 100 wide, asks 107 + 1 +
  // 8 = 116.
  return {content.right() + 1 + std::max(content.left(), 0),
          content.bottom() + 1 + std::max(content.top(), 0)};
}

}  // namespace

QSize TZylBaseDialogForm::sizeHint() const {
  if (layout() != nullptr) return TZylBaseForm::sizeHint();
  const QSize top = PanelHint(*topPanel_, false);
  if (!top.isValid()) return {};
  return {std::max(top.width(), BottomPanelWidth()), MenuHeight() + top.height() + bottomHeight_};
}

QSize TZylBaseDialogForm::minimumSizeHint() const {
  if (layout() != nullptr) return TZylBaseForm::minimumSizeHint();
  const QSize top = PanelHint(*topPanel_, true);
  if (!top.isValid()) return {};
  return {std::max(top.width(), BottomPanelWidth()), MenuHeight() + top.height() + bottomHeight_};
}

int TZylBaseDialogForm::BottomPanelWidth() const {
  return 0;
}

void TZylBaseDialogForm::DesignScaled(const TFontScale& scale) {
  // FitToFont calls this before it resizes the window, so the next PlacePanels works with the
  // scaled height.
  bottomHeight_ = scale.Y(bottomHeight_);
}

void TZylBaseDialogForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  PlacePanels();
}

void TZylBaseDialogForm::showEvent(QShowEvent* event) {
  // Runs at every show, but a focus the user left on a usable control of the top panel stays
  // there.
  FocusAreaFirst(this, topPanel_);
  TZylBaseForm::showEvent(event);
}

// The actions call virtual methods, so a descendant's override of actOkExecute or actCancelExecute
// is what the buttons run.
TZylbaseDialogCancelOkForm::TZylbaseDialogCancelOkForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      actOk_(BaseActions()->AddAction("actOk", "Ok", 64, [this] { actOkExecute(); })),
      actCancel_(
          BaseActions()->AddAction("actCancel", "Afbreken", 10, [this] { actCancelExecute(); })),
      btnOk_(new TZylBitButton(bottomPanel_)),
      btnCancel_(new TZylBitButton(bottomPanel_)) {
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnOk_->SetAction(actOk_);
  btnCancel_->SetAction(actCancel_);
  btnOk_->resize(97, 32);
  btnCancel_->resize(105, 32);
  setTabOrder(btnOk_, btnCancel_);
  // Keeps the size set by the base and only raises the bottom panel to 46.
  SetDesign(width(), height(), 46);
}

void TZylbaseDialogCancelOkForm::resizeEvent(QResizeEvent* event) {
  TZylBaseDialogForm::resizeEvent(event);
  // After the base call, which gives the bottom panel the width the buttons are centred in.
  CenterControlsInParent({btnCancel_, btnOk_}, 10);
  const int least = BottomPanelWidth();
  // This resize can re-enter resizeEvent; it ends there, as the width is then no longer below the
  // least.
  if (width() < least) resize(least, height());
}

int TZylbaseDialogCancelOkForm::BottomPanelWidth() const {
  // With the constructor's widths 105 + 97 + 30 = 232; the size hints use it too.
  return btnCancel_->width() + btnOk_->width() + 30;
}
