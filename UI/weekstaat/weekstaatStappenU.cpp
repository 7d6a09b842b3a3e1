/*
 * Runs the wizard steps in which staff and subtotal kind are chosen. Both forms clear their step
 * flags on opening, and their buttons set the next or back flag before closing with mrOk, because
 * the modal result alone does not tell these two apart. The subtotal step translates its flags
 * into a step result itself, while the staff step leaves that to its caller. Its radio buttons
 * carry their kind in the property "tag", which loading, saving and answering all read.
 */
#include "UI/weekstaat/weekstaatStappenU.h"

#include "All/widgets/zylControls.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/weekstaat/core/datumRangeKeuzeU.h"
#include "classes/memento/memento.h"
#include "compon/zylButtons.h"

// ---- TKiesPersoneelWizardForm ----

TKiesPersoneelWizardForm::TKiesPersoneelWizardForm(QWidget* owner) : TKiesIDobjectenForm(owner) {
  setWindowTitle(QStringLiteral("Kies personeel"));
  lblLeft->setText(QStringLiteral("Te kiezen personeel"));
  lblRight->setText(QStringLiteral("Gekozen personeel"));
  actNext = BaseActions()->AddAction("actNext", "Volgende", 60, [this] { actNextExecute(); });
  actPrev = BaseActions()->AddAction("actPrev", "Vorige", 56, [this] { actPrevExecute(); });
  // Its own close would end the step without saying which button it was.
  QObject::disconnect(btnOk, &QAbstractButton::clicked, this, nullptr);
  btnOk->SetAction(actNext);
  // Shares the OK button's parent, so that ArrangeControls can place it by that button's
  // coordinates.
  btnPrev = new TZylBitButton(btnOk->parentWidget());
  btnPrev->SetAction(actPrev);
  btnPrev->resize(btnOk->size());
}

int TKiesPersoneelWizardForm::Execute(const std::string& caption, const TNamedIDlist* personeel,
                                      TIntList* gekozen, const TIntList* vooraf) {
  ClearStepState(state_);
  setWindowTitle(ToQString(caption));
  return TKiesIDobjectenForm::Execute(personeel, vooraf, gekozen);
}

void TKiesPersoneelWizardForm::UpdateButtons() {
  TKiesIDobjectenForm::UpdateButtons();
  // Comes after the inherited update so that this rule has the last word: without a chosen member
  // there is no going on.
  actNext->setEnabled(lbRight->count() > 0);
}

void TKiesPersoneelWizardForm::ArrangeControls() {
  TKiesIDobjectenForm::ArrangeControls();
  btnCancel->move(20, btnCancel->y());
  // Placed from the OK button's position, so the inherited arrangement must have run first.
  btnPrev->move(btnOk->x() - 10 - btnPrev->width(), btnOk->y());
}

void TKiesPersoneelWizardForm::actNextExecute() {
  // The flag goes before the modal result, so it is already there when the closing form is asked
  // for its step state.
  state_.NextPressed = true;
  SetModalResult(mrOk);
}

void TKiesPersoneelWizardForm::actPrevExecute() {
  state_.BackPressed = true;
  SetModalResult(mrOk);
}

// ---- TkiesTijdVakWizardForm ----

TkiesTijdVakWizardForm::TkiesTijdVakWizardForm(QWidget* owner) : TZylBaseDialogForm(owner) {
  setWindowTitle(QStringLiteral("Kies tijdvak voor subtotalen"));
  btnCancel = new TZylBitButton(BottomPanel());
  btnPrev = new TZylBitButton(BottomPanel());
  btnNext = new TZylBitButton(BottomPanel());
  btnCancel->SetAction(
      BaseActions()->AddAction("actCancel", "Afbreken", 65, [this] { SetModalResult(mrCancel); }));
  btnPrev->SetAction(BaseActions()->AddAction("actPrev", "Vorige", 56, [this] {
    state_.BackPressed = true;
    SetModalResult(mrOk);
  }));
  btnNext->SetAction(BaseActions()->AddAction("actNext", "Volgende", 60, [this] {
    state_.NextPressed = true;
    SetModalResult(mrOk);
  }));
  for (TZylBitButton* b : {btnCancel, btnPrev, btnNext})
    b->resize(105, 32);
  SetDesign(420, 160, 49);
}

int TkiesTijdVakWizardForm::Execute(uint8_t toegestaan, int& soort) {
  toegestaan_ = toegestaan;
  ClearStepState(state_);
  // The buttons must exist before the settings can check one and the layout can place them.
  CreateChoices();
  LoadSettings();
  ArrangeControls();
  const int result = ShowModal();
  // Runs whatever the result, so a choice is also remembered after "Vorige" or "Afbreken".
  SaveSettings();
  soort = ChosenKind();
  return StepResultOf(state_, result);
}

void TkiesTijdVakWizardForm::CreateChoices() {
  if (!keuzes_.empty()) return;
  for (int soort = 0; soort <= 2; ++soort) {
    if (!SubtotaalSoortToegestaan(toegestaan_, soort)) continue;
    auto* knop = new QRadioButton(ToQString(SubtotaalSoortTekst(soort)), TopPanel());
    knop->setObjectName(QStringLiteral("rbSoort%1").arg(soort));
    knop->setProperty("tag", soort);
    knop->resize(200, knop->sizeHint().height());
    // "Per week" is the first proposal; LoadSettings may move the check to the remembered kind
    // afterwards.
    knop->setChecked(soort == 1);
    keuzes_.push_back(knop);
  }
  // Without "per week" among them the first is checked: a step left without
  // a choice would otherwise go on with a kind it did not offer.
  if (!keuzes_.empty() && GeenKeuze()) keuzes_.front()->setChecked(true);
}

bool TkiesTijdVakWizardForm::GeenKeuze() const {
  for (QRadioButton* k : keuzes_)
    if (k->isChecked()) return false;
  return true;
}

void TkiesTijdVakWizardForm::LoadSettings() {
  TZylBaseDialogForm::LoadSettings();
  if (Memento() == nullptr) return;
  if (MementoIntShapeIs(*Memento(), {1})) {
    const int onthouden = Memento()->IntList(0)->Get(0);
    // A remembered kind that is not offered matches no button and leaves the check as it was. With
    // kinds 0 and 1 offered and 2 remembered, "per week" stays checked.
    for (QRadioButton* k : keuzes_)
      if (k->property("tag").toInt() == onthouden) k->setChecked(true);
  } else {
    // Another shape is replaced by one list holding kind 1; SaveSettings overwrites it with the
    // checked kind when the step closes.
    SetMementoIntArray(*Memento(), 0, {1});
  }
}

void TkiesTijdVakWizardForm::SaveSettings() {
  if (Memento() == nullptr) return;
  // With no button checked nothing is written and the earlier remembered kind stays.
  for (QRadioButton* k : keuzes_)
    if (k->isChecked()) SetMementoIntArray(*Memento(), 0, {k->property("tag").toInt()});
}

int TkiesTijdVakWizardForm::ChosenKind() const {
  for (QRadioButton* k : keuzes_)
    if (k->isChecked()) return k->property("tag").toInt();
  return 1;
}

void TkiesTijdVakWizardForm::ArrangeControls() {
  const int n = static_cast<int>(keuzes_.size());
  // Spreads n buttons over n + 1 gaps: a panel 120 high with three buttons gives steps of 25 and
  // tops at 35, 60 and 85. With no buttons the divisor is still 1, so a resize before
  // CreateChoices does no harm.
  const int stap = (TopPanel()->height() - 20) / (n + 1);
  for (int i = 0; i < n; ++i)
    keuzes_[static_cast<size_t>(i)]->move(TopPanel()->width() / 3, stap * (i + 1) + 10);
  ArrangeWizardButtons(btnCancel, btnPrev, btnNext, true);
}

void TkiesTijdVakWizardForm::resizeEvent(QResizeEvent* event) {
  // The inherited handling goes first, so the controls are arranged after the base form has dealt
  // with the new size.
  TZylBaseDialogForm::resizeEvent(event);
  ArrangeControls();
}
