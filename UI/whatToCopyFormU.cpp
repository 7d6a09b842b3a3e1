// "Wat kopiëren?".
#include "UI/whatToCopyFormU.h"

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "UI/wizard/core/kopieKeuzeU.h"
#include "compon/guardedU.h"

// Shows a modal dialog with one check box per offered item and hands back the ticked ones as a bit
// set. Execute builds the boxes anew on each call and reads the outcome from them after the dialog
// closes. In between, a click runs CheckBoxClick, which sends the whole set through
// PasWatKopierenAan and writes the answer back to the boxes. The closing handlers record how the
// user left, in state_ or cancelled_, before they set the modal result.
TbaseWhatToCopyForm::TbaseWhatToCopyForm(QWidget* owner)
    : TZylBaseDialogForm(owner),
      lblProject(new QLabel(QStringLiteral("Wat wilt u kopiëren?"), TopPanel())),
      pnlCheckBoxes(new QWidget(TopPanel())),
      btnAfbreken(new TZylBitButton(BottomPanel())),
      actAfbreken_(
          BaseActions()->AddAction("afbreken", "Afbreken", 65, [this] { afbrekenExecute(); })) {
  setWindowTitle(QStringLiteral("Wat kopiëren?"));
  // The prompt names a project: its name is the user's text.
  lblProject->setTextFormat(Qt::PlainText);
  lblProject->move(20, 10);
  btnAfbreken->SetAction(actAfbreken_);
  btnAfbreken->resize(105, 32);
  SetDesign(340, 120, 49);
}

QCheckBox* TbaseWhatToCopyForm::CheckBoxOf(int item) const {
  for (QCheckBox* box : boxes_)
    if (box->property("item").toInt() == item) return box;
  return nullptr;
}

// Bit n of both sets stands for item n: aangeboden 5 gives boxes for items 0 and 2, and if only
// the second is still ticked, gekozen becomes 4. gekozen is filled after a cancel too, so the
// caller must look at the modal result or Cancelled first.
int TbaseWhatToCopyForm::Execute(const std::string& caption, const std::string& prompt,
                                 uint8_t aangeboden, uint8_t& gekozen) {
  ClearStepState(state_);
  cancelled_ = false;
  setWindowTitle(ToQString(caption));
  lblProject->setText(ToQString(prompt));
  lblProject->adjustSize();
  LoadSettings();
  LoadBounds();
  // clear() only drops the pointers; without the delete, the boxes of an earlier call would stay
  // visible in pnlCheckBoxes.
  qDeleteAll(boxes_);
  boxes_.clear();
  // The boxes below the prompt.
  const int boxesTop = ControlBottom(lblProject) + 6;
  pnlCheckBoxes->setGeometry(0, boxesTop, TopPanel()->width(), TopPanel()->height() - boxesTop);
  for (int item = 0; item < WatKopierenItemCount; ++item) {
    // Items that are not offered count as ticked too, so the rule in CheckBoxClick works on the
    // full set; they cannot reach gekozen, which is read from the boxes alone.
    items_[static_cast<size_t>(item)] = true;
    if ((aangeboden & (1u << item)) == 0) continue;
    auto* box = new QCheckBox(QString::fromUtf8(WatKopierenItemTekst(item)), pnlCheckBoxes);
    box->setProperty("item", item);
    box->setChecked(true);
    box->resize(200, box->sizeHint().height());
    // The 40 is measured in the top panel, and subtracting boxesTop turns it into a position
    // inside pnlCheckBoxes. With boxesTop 30 and boxes 20 high, the first lands at 10 and the
    // second at 40.
    box->move(20, (box->height() + 10) * static_cast<int>(boxes_.size()) + 40 - boxesTop);
    box->show();
    // A click, not every change: setting the boxes from the rule must not
    // run the rule again.
    Guarded::connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxClick(box); });
    boxes_.push_back(box);
  }
  if (!boxes_.empty()) {
    const int onderkant = ControlBottom(boxes_.back()) + boxesTop + TopPanel()->y();
    resize(width(), onderkant + BottomPanel()->height() + 20);
    pnlCheckBoxes->resize(TopPanel()->width(), ControlBottom(boxes_.back()) + 10);
  }
  const int result = ShowModal();
  gekozen = 0;
  for (QCheckBox* box : boxes_)
    if (box->isChecked()) gekozen |= static_cast<uint8_t>(1u << box->property("item").toInt());
  SaveBounds();
  return result;
}

// items_ still holds the state from before the click, while the box already has its new one; the
// rule gets both and answers the complete new set.
void TbaseWhatToCopyForm::CheckBoxClick(QCheckBox* box) {
  ZYL_ASSERT(box != nullptr, "baseWhatToCopyFormU: de afzender is geen check box");
  uint8_t set = 0;
  for (int i = 0; i < WatKopierenItemCount; ++i)
    if (items_[static_cast<size_t>(i)]) set |= static_cast<uint8_t>(1u << i);
  set = PasWatKopierenAan(set, box->property("item").toInt(), box->isChecked());
  for (int i = 0; i < WatKopierenItemCount; ++i)
    items_[static_cast<size_t>(i)] = (set & (1u << i)) != 0;
  for (QCheckBox* b : boxes_)
    b->setChecked(items_[static_cast<size_t>(b->property("item").toInt())]);
}

void TbaseWhatToCopyForm::afbrekenExecute() {
  cancelled_ = true;
  SetModalResult(2);
}

// Next and back both end with modal result 1, so only the flags in state_ tell them apart;
// cancelling ends with 2.
void TbaseWhatToCopyForm::VolgendeExecute() {
  state_.NextPressed = true;
  SetModalResult(1);
}

void TbaseWhatToCopyForm::PrevExecute() {
  state_.BackPressed = true;
  SetModalResult(1);
}

TwhatToCopyForm::TwhatToCopyForm(QWidget* owner)
    : TbaseWhatToCopyForm(owner), btnSluiten(new TZylBitButton(BottomPanel())) {
  btnSluiten->SetAction(BaseActions()->AddAction("ActOk", "Ok", 64, [this] { ActOkExecute(); }));
  btnSluiten->resize(105, 32);
}

void TwhatToCopyForm::resizeEvent(QResizeEvent* event) {
  TbaseWhatToCopyForm::resizeEvent(event);
  CenterControlsInParent({btnSluiten, btnAfbreken}, 10);
}
