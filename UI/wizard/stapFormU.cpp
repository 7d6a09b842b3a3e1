// The wizard's step-form base.
#include "UI/wizard/stapFormU.h"

#include "All/widgets/zylControls.h"
#include "compon/zylButtons.h"

namespace {
constexpr int kOnderHoogte = 49;
}

// Both panels are children of the form and are freed with it, so no destructor is needed here.
// Only the caption of the back button differs per step.
TNieuwProjectStapForm::TNieuwProjectStapForm(QWidget* owner, const char* vorige)
    : TZylBaseForm(owner), client_(new QWidget(this)), bottom_(new QWidget(this)) {
  btnAfbreken = new TZylBitButton(bottom_);
  btnVorige = new TZylBitButton(bottom_);
  btnVolgende = new TZylBitButton(bottom_);
  btnAfbreken->SetAction(
      BaseActions()->AddAction("afbreken", "Afbreken", 65, [this] { AfbrekenExecute(); }));
  btnVorige->SetAction(BaseActions()->AddAction("vorige", vorige, 56, [this] { VorigeExecute(); }));
  btnVolgende->SetAction(
      BaseActions()->AddAction("volgende", "Volgende", 60, [this] { VolgendeExecute(); }));
  for (TZylBitButton* b : {btnAfbreken, btnVorige, btnVolgende})
    b->resize(105, 32);
  // Enter in a field or on a choice goes on, as "Volgende" does.
  btnVolgende->SetDefault(true);
  resize(520, 320);
}

void TNieuwProjectStapForm::showEvent(QShowEvent* event) {
  FocusAreaFirst(this, client_);
  TZylBaseForm::showEvent(event);
}

// A step form can run more than once, so this must come before ShowModal: a flag left by the
// previous run would otherwise count as the answer of this one.
void TNieuwProjectStapForm::BeginStap(const std::string& caption) {
  ClearStepState(state_);
  cancelled_ = false;
  setWindowTitle(ToQString(caption));
}

// Skips MagSluiten, so a refused field cannot keep the user from cancelling.
void TNieuwProjectStapForm::AfbrekenExecute() {
  cancelled_ = true;
  SetModalResult(2);
}

// Next and back both end with result 1; the direction is only in state_, which is therefore set
// before the form closes and after MagSluiten has agreed.
void TNieuwProjectStapForm::VolgendeExecute() {
  if (!MagSluiten(true)) return;
  state_.NextPressed = true;
  SetModalResult(1);
}

void TNieuwProjectStapForm::VorigeExecute() {
  if (!MagSluiten(false)) return;
  state_.BackPressed = true;
  SetModalResult(1);
}

void TNieuwProjectStapForm::ArrangeControls() {
  // At 520 by 320 the client area is 271 high and the button row fills the 49 pixels below it.
  client_->setGeometry(0, 0, width(), height() - kOnderHoogte);
  bottom_->setGeometry(0, height() - kOnderHoogte, width(), kOnderHoogte);
  ArrangeWizardButtons(btnAfbreken, btnVorige, btnVolgende, true);
  // "Afbreken" a little further from the others.
  btnAfbreken->move(std::max(2, btnAfbreken->x() - 20), btnAfbreken->y());
}

void TNieuwProjectStapForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  ArrangeControls();
}
