// The what-to-copy step.
#include "UI/wizard/whatToCopyPrevNextFormU.h"

// Adds just the two buttons; the PrevExecute and VolgendeExecute they call, and "Afbreken" itself,
// come from the base form.
TwhatToCopyPrevNextForm::TwhatToCopyPrevNextForm(QWidget* owner)
    : TbaseWhatToCopyForm(owner),
      btnVorige(new TZylBitButton(BottomPanel())),
      btnVolgende(new TZylBitButton(BottomPanel())) {
  btnVorige->SetAction(BaseActions()->AddAction("vorige", "Vorige", 56, [this] { PrevExecute(); }));
  btnVolgende->SetAction(
      BaseActions()->AddAction("volgende", "Volgende", 60, [this] { VolgendeExecute(); }));
  btnVorige->resize(105, 32);
  btnVolgende->resize(105, 32);
}

// The base lays out first; the button row placed here has to come last to hold.
void TwhatToCopyPrevNextForm::resizeEvent(QResizeEvent* event) {
  TbaseWhatToCopyForm::resizeEvent(event);
  ArrangeWizardButtons(btnAfbreken, btnVorige, btnVolgende, true);
  btnAfbreken->move(std::max(2, btnAfbreken->x() - 20), btnAfbreken->y());
}
