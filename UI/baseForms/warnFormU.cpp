// The question dialog.
#include "UI/baseForms/warnFormU.h"

#include <QCloseEvent>
#include <QTextDocument>
#include <memory>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylText.h"
#include "UI/baseForms/modalRunner.h"

namespace {
// ArrangeControls and GrowToText both take this strip off the form's height; they have to agree,
// or the text would be cut off.
constexpr int kBottomHeight = 41;
}

TwarnForm::TwarnForm(QWidget* owner)
    : TZylBaseForm(owner),
      panel1_(new QWidget(this)),
      viewer_(new QTextBrowser(panel1_)),
      pnlBottom_(new QWidget(this)),
      btnAfbreken_(new TZylBitButton(pnlBottom_)),
      btnNee_(new TZylBitButton(pnlBottom_)),
      btnJa_(new TZylBitButton(pnlBottom_)) {
  // Always on top and without border icons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setWindowState(Qt::WindowNoState);
  viewer_->setReadOnly(true);
  viewer_->setOpenLinks(false);
  viewer_->setFrameShape(QFrame::NoFrame);
  viewer_->setTextInteractionFlags(Qt::NoTextInteraction);
  // The body takes no focus, so the keyboard stays with the buttons.
  viewer_->setFocusPolicy(Qt::NoFocus);
  QAction* afbreken = BaseActions()->AddAction("Afbreken", "&Afbreken", 130, [this] { Answer(2); });
  QAction* nee = BaseActions()->AddAction("Nee", "Nee", 130, [this] { Answer(7); });
  QAction* ja = BaseActions()->AddAction("Ja", "Ja", 129, [this] { Answer(1); });
  const std::pair<TZylBitButton*, QAction*> buttons[] = {
      {btnAfbreken_, afbreken}, {btnNee_, nee}, {btnJa_, ja}};
  for (auto [button, action] : buttons) {
    button->setObjectName(QStringLiteral("btn") + action->objectName());
    button->SetAction(action);
    button->resize(105, 32);
  }
  setTabOrder(btnAfbreken_, btnNee_);
  setTabOrder(btnNee_, btnJa_);
  resize(534, 212);
  ArrangeControls();
}

// The flag is up only during the call that ends the form. closeEvent reads it to tell a button's
// close from one by the window system, which it refuses while the form is modal.
void TwarnForm::Answer(int result) {
  closingByButton_ = true;
  if (modal_)
    SetModalResult(result);
  else
    close();
  closingByButton_ = false;
}

void TwarnForm::ArrangeControls() {
  panel1_->setGeometry(0, 0, width(), height() - kBottomHeight);
  // Keeps the height GrowToText measured when that is more than the panel's; the viewer is never
  // made lower here.
  viewer_->setGeometry(0, 0, panel1_->width(), std::max(viewer_->height(), panel1_->height()));
  pnlBottom_->setGeometry(0, height() - kBottomHeight, width(), kBottomHeight);
  const TControlArray buttons{btnAfbreken_, btnNee_, btnJa_};
  int sum = 0;
  for (QWidget* b : VisibleControls(buttons))
    sum += b->width();
  // Reserves 40 pixels for the gaps. At width 534 three buttons of 105 give (534 - 355) / 2 = 89,
  // and two give (534 - 250) / 2 = 142.
  const int margin = (width() - (sum + 40)) / 2;
  SpreadVisibleHorizontally(buttons, margin);
  for (QWidget* b : buttons)
    CenterVertically(b);
}

void TwarnForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  ArrangeControls();
}

void TwarnForm::closeEvent(QCloseEvent* event) {
  // Only the buttons end the question.
  if (modal_ && !closingByButton_) {
    event->ignore();
    return;
  }
  TZylBaseForm::closeEvent(event);
}

// Takes the form off the screen first, so that one left open by ShowLines is refilled out of
// sight. The choice of buttons has to come before GrowToText, which spreads the visible ones.
void TwarnForm::Prepare(const std::string& caption, bool showNee, bool showAfbreken) {
  setVisible(false);
  btnNee_->setVisible(showNee);
  btnAfbreken_->setVisible(showAfbreken);
  btnJa_->setVisible(true);
  setWindowTitle(ToQString(caption));
}

void TwarnForm::GrowToText() {
  // Measured on a copy: the viewer lays its own document out to its
  // viewport, which has no width of its own before the form is shown.
  std::unique_ptr<QTextDocument> copy(viewer_->document()->clone());
  copy->setTextWidth(panel1_->width() - 2 * viewer_->frameWidth());
  // The cast drops a fraction of a pixel; the 4 extra pixels more than make up for it.
  const int textHeight = static_cast<int>(copy->size().height()) + 2 * viewer_->frameWidth() + 4;
  viewer_->resize(panel1_->width(), textHeight);
  const int panelHeight = height() - kBottomHeight;
  // The form only grows. At height 212 the panel has 171, so a text of 300 makes the form 212 +
  // 300 - 171 = 341. A form used again keeps the height of its longest text.
  if (textHeight > panelHeight) resize(width(), height() + textHeight - panelHeight);
  // Called directly because a hidden widget gets its resize event only once it is shown.
  ArrangeControls();
}

// Takes more codes than Answer gives: 6 also means Ja and 3 also Afbreken. Any other code leaves
// the focus as it is.
void TwarnForm::FocusDefault(int defaultResult) {
  switch (defaultResult) {
    case 1:
    case 6:
      btnJa_->setFocus();
      break;
    case 2:
    case 3:
      btnAfbreken_->setFocus();
      break;
    case 7:
      btnNee_->setFocus();
      break;
    default:
      break;
  }
}

int TwarnForm::AskLines(const std::string& caption, const std::vector<std::string>& lines,
                        bool showNee, bool showAfbreken, int defaultResult) {
  // Set before the form is shown, since Answer and closeEvent choose their way by it.
  modal_ = true;
  Prepare(caption, showNee, showAfbreken);
  // Only an empty list gives "<leeg>"; a list with one empty string shows a blank body.
  viewer_->setPlainText(ToQString(lines.empty() ? std::string("<leeg>") : JoinLines(lines)));
  GrowToText();
  FocusDefault(defaultResult);
  return ShowModal();
}

int TwarnForm::AskRich(const std::string& caption, const std::string& richText, bool showNee,
                       bool showAfbreken, int defaultResult) {
  modal_ = true;
  Prepare(caption, showNee, showAfbreken);
  // The body is read as markup, so a literal "<" or "&" has to be escaped by the caller.
  viewer_->setHtml(ToQString(richText));
  GrowToText();
  FocusDefault(defaultResult);
  return ShowModal();
}

// Returns at once, and the result code of the button pressed is dropped: Answer just closes the
// form.
void TwarnForm::ShowLines(const std::string& caption, const std::vector<std::string>& lines,
                          bool showNee, bool showAfbreken) {
  modal_ = false;
  Prepare(caption, showNee, showAfbreken);
  viewer_->setPlainText(ToQString(lines.empty() ? std::string("<leeg>") : JoinLines(lines)));
  GrowToText();
  show();
}

void TwarnForm::showEvent(QShowEvent* event) {
  TZylBaseForm::showEvent(event);
  // Measured again now that the form is being shown; a text that already fits changes nothing.
  GrowToText();
}
