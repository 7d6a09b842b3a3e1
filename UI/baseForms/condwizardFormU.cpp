// Conditional-warning wizard step.
#include "UI/baseForms/condwizardFormU.h"

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionDataU.h"
#include "compon/guardedU.h"

// Shows one numbered warning as a modal wizard step and records how the user left it. Prepare
// clears the step state, gets the text from the session and runs the dialog. Next and back both
// end it with modal result 1 and differ only in the flag set in state_, while cancel gives 2 and
// sets neither flag. When the dialog finishes, the checkbox is written back to the session under
// the number Prepare stored.
TcondWizardForm::TcondWizardForm(QWidget* owner)
    : TZylBaseForm(owner),
      lblMelding(new TSKPLabel(this)),
      cbWantNoWarning(nullptr),
      btnCancel(nullptr),
      btnPrev(nullptr),
      btnNext(nullptr),
      checkPanel_(new QWidget(this)),
      bottomPanel_(new QWidget(this)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
  setWindowState(Qt::WindowNoState);
  lblMelding->SetColor(clWhiteColor);
  lblMelding->SetBorderThickness(1);
  cbWantNoWarning = new QCheckBox(QStringLiteral("Toon deze melding nooit meer"), checkPanel_);
  cbWantNoWarning->setLayoutDirection(Qt::RightToLeft);  // text left of the box
  cbWantNoWarning->adjustSize();
  btnCancel = new TZylBitButton(bottomPanel_);
  btnPrev = new TZylBitButton(bottomPanel_);
  btnNext = new TZylBitButton(bottomPanel_);
  btnCancel->SetAction(
      BaseActions()->AddAction("actAfbreken", "Afbreken", 65, [this] { actAfbrekenExecute(); }));
  btnPrev->SetAction(
      BaseActions()->AddAction("actPrev", "Terug", 56, [this] { actPrevExecute(); }));
  btnNext->SetAction(
      BaseActions()->AddAction("actNext", "Volgende", 60, [this] { actNextExecute(); }));
  for (TZylBitButton* b : {btnCancel, btnPrev, btnNext})
    b->resize(105, 32);
  Guarded::connect(this, &QDialog::finished, this, [this] { FormClose(); });
  resize(481, 190);
}

// Stacks three strips from the bottom up: 49 for the buttons, 30 for the checkbox and the rest for
// the message, which is 111 at a height of 190.
void TcondWizardForm::ArrangeControls() {
  bottomPanel_->setGeometry(0, height() - 49, width(), 49);
  checkPanel_->setGeometry(0, height() - 49 - 30, width(), 30);
  lblMelding->setGeometry(0, 0, width(), height() - 49 - 30);
  CenterInParent(cbWantNoWarning);
  CenterControlsInParent({btnCancel, btnPrev, btnNext}, 10);
}

void TcondWizardForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  ArrangeControls();
}

int TcondWizardForm::Prepare(int warningNumber) {
  // The form can be shown again, and a flag left from the previous showing would be taken for this
  // one's answer.
  ClearStepState(state_);
  warningNumber_ = warningNumber;
  std::vector<std::string> lines;
  std::string caption;
  // Without a forms role the texts stay empty, and the step is still shown.
  if (gSessionRoles.forms) gSessionRoles.forms->GetCondWarningText(warningNumber, lines, caption);
  lblMelding->SetCaption(ToQString(JoinLines(lines)));
  setWindowTitle(ToQString(caption));
  return ShowModal();
}

bool TcondWizardForm::WantsShow() const {
  return gSessionRoles.forms ? gSessionRoles.forms->CondWarningEnabled(warningNumber_) : true;
}

void TcondWizardForm::actNextExecute() {
  state_.NextPressed = true;
  SetModalResult(1);
}

void TcondWizardForm::actPrevExecute() {
  state_.BackPressed = true;
  SetModalResult(1);
}

// Connected to the finished signal, so the setting is stored after a cancel too. The box is worded
// negatively, hence the inversion: ticked stores false.
void TcondWizardForm::FormClose() {
  if (gSessionRoles.forms)
    gSessionRoles.forms->SetCondWarningEnabled(warningNumber_, !cbWantNoWarning->isChecked());
}
