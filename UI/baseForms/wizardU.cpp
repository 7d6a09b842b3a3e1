// The wizard engine.
#include "UI/baseForms/wizardU.h"

#include <QTimer>

#include "All/widgets/zylLayout.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"

// A press left from an earlier showing would otherwise be read as the answer to the next one.
void ClearStepState(TStepState& state) {
  state = TStepState{};
}

// The cast goes sideways from the widget to the step interface, so a null form or one without the
// interface ends as srNone. When both flags are set, next wins.
int QueryStepState(QWidget* form) {
  auto* step = dynamic_cast<TWizardStepForm*>(form);
  TStepState* state = step ? step->GetStepState() : nullptr;
  if (!state) return srNone;
  if (state->NextPressed) return srNext;
  if (state->BackPressed) return srBack;
  return srNone;
}

// Stricter than StepResultOfForm: with modal result 7 and NextPressed set this gives srNone, while
// the other gives srNext.
int StepResultOf(const TStepState& state, int modalResult) {
  if (modalResult == 1) return state.NextPressed ? srNext : (state.BackPressed ? srBack : srNone);
  if (modalResult == 2) return srCancel;
  return srNone;
}

int StepResultOfForm(int modalResult, QWidget* form) {
  return modalResult == 2 ? srCancel : QueryStepState(form);
}

void ArrangeWizardButtons(QWidget* first, QWidget* second, QWidget* third, bool centreVertically) {
  ZYL_ASSERT(first != nullptr);
  ZYL_ASSERT(second != nullptr);
  ZYL_ASSERT(third != nullptr);
  if (centreVertically) {
    CenterVertically(first);
    CenterVertically(second);
    CenterVertically(third);
  }
  first->move(10, first->y());
  PlaceAtPercentage(second, third, 66, 6);
}

Twizard::Twizard(QObject* owner) : QObject(owner) {}

Twizard::~Twizard() = default;

void Twizard::EnsureSetUp() {
  if (setUp_) return;
  // Set before the call, so a SetUp that itself calls Restart does not start again. SetUp is
  // virtual and cannot reach the concrete wizard from the base constructor, hence the late call.
  setUp_ = true;
  SetUp();
}

namespace {

bool IsWarningStep(TZylBaseForm* form) {
  auto* step = dynamic_cast<TWizardStepForm*>(form);
  return step && step->IsWarningStep();
}

}  // namespace

bool Twizard::IsSkippedForm(TZylBaseForm* form) {
  auto* step = dynamic_cast<TWizardStepForm*>(form);
  return step && step->IsWarningStep() && !step->WantsShow();
}

// Only moves the index. Unless a form already stands there, CurrentForm answers null and
// runCurrentForm cannot go on; an override can bring the form in through GotoForm.
void Twizard::Next() {
  ++index_;
}

// Destroys the last form at once, so pointers to it end here. With three forms and index 2, the
// third goes and the index becomes 1.
void Twizard::Back() {
  DropLastForm();
  --index_;
}

void Twizard::First() {
  index_ = forms_.empty() ? -1 : 0;
}

// Forms already walked stay in the list and none is added, so a first form has to be there before
// Run.
void Twizard::Restart() {
  EnsureSetUp();
  finished_ = false;
  index_ = 0;
}

void Twizard::AddRunFunction(TFormClass formClass, TRunFunction method) {
  ZYL_ASSERT(formClass != nullptr, "AddRunFunction zonder formklasse");
  ZYL_ASSERT(static_cast<bool>(method), "AddRunFunction zonder methode");
  runFunctions_.push_back({formClass, std::move(method)});
}

// The wizard owns the form, which has no parent widget; the pointer returned is only borrowed. The
// index does not move.
TZylBaseForm* Twizard::AddForm(TFormClass formClass) {
  ZYL_ASSERT(formClass && formClass->Create, "AddForm met een klasse zonder form");
  std::unique_ptr<TZylBaseForm> form(formClass->Create(nullptr));
  form->hide();
  forms_.push_back(std::move(form));
  return forms_.back().get();
}

// With forms A, B, C and index 0, going to B moves to index 1 and keeps C. Going to D drops B and
// C, adds D and also ends at index 1.
int Twizard::GotoForm(TFormClass formClass) {
  const int last = FormCount() - 1;
  if (index_ < last) {
    TZylBaseForm* next = Form(index_ + 1);
    if (next->FormClass() == formClass) {
      ++index_;
      return 0;
    }
    DropFormsAfterCurrent();
  }
  AddForm(formClass);
  index_ = FormCount() - 1;
  return 0;
}

TZylBaseForm* Twizard::CurrentForm() const {
  if (forms_.empty() || index_ < 0 || index_ >= FormCount()) return nullptr;
  return Form(index_);
}

TZylBaseForm* Twizard::LastForm() const {
  return forms_.empty() ? nullptr : forms_.back().get();
}

void Twizard::DropLastForm() {
  if (!forms_.empty()) forms_.pop_back();
}

void Twizard::DropFormsAfterCurrent() {
  while (FormCount() > index_ + 1)
    forms_.pop_back();
}

int Twizard::runCurrentForm() {
  TZylBaseForm* form = CurrentForm();
  ZYL_ASSERT(form != nullptr, "runCurrentForm zonder stap");
  // The first match in order of registration wins, and a base class matches its descendants too,
  // so a derived form's function has to be registered before its base's.
  for (const TStartRunFunction& f : runFunctions_)
    if (FormClassInheritsFrom(form->FormClass(), f.FormClass)) return f.Method();
  throw EZylException(Format("Kan de uitvoerende functie bij %s niet vinden in runCurrentForm",
                             form->FormClass()->Name));
}

// Repeats the current step until it is cancelled or finished_ is set; srNone runs the same step
// again. Only Restart clears finished_, so it comes before a second run.
int Twizard::Run() {
  EnsureSetUp();
  for (;;) {
    const int r = runCurrentForm();
    if (r == srCancel) {
      Cancelled();
      return 2;
    }
    HandleStepResult(CurrentForm(), r);
    if (finished_) return 1;
  }
}

void Twizard::HandleStepResult(TZylBaseForm* form, int result) {
  (void)form;
  // A step that called Finish while it ran stays the current one.
  if (finished_) return;
  switch (result) {
    case srBack:
      // There is nothing before the first step, so going back from it ends the run, and Run
      // answers 1.
      if (index_ == 0)
        finished_ = true;
      else
        Back();
      break;
    case srNext:
      Next();
      break;
    case srCancel:
      Cancelled();
      break;
    default:
      break;
  }
}

// Steps form, warning, form with index 2 give number 2. The second bound covers an index already
// past the last form.
int Twizard::StepNumber() const {
  if (index_ == -1) return 0;
  int n = 0;
  for (int i = 0; i <= index_ && i < FormCount(); ++i)
    if (Form(i) && !IsWarningStep(Form(i))) ++n;
  return n;
}

std::string Twizard::StepCaption() const {
  return Format("Stap %d", StepNumber());
}

void Twizard::RemoveSkippedForms() {
  // Goes from back to front so that erasing does not shift the forms still to be checked. The
  // index follows its form: when form 1 goes, index 2 becomes 1.
  for (int i = FormCount() - 1; i >= 0; --i) {
    if (!IsSkippedForm(Form(i))) continue;
    // Released once pending events are handled; the list lets go of it.
    forms_[static_cast<size_t>(i)].release()->deleteLater();
    forms_.erase(forms_.begin() + i);
    if (index_ >= i) --index_;
  }
}

// ---- TWizardStarter ----

TWizardStarter::TWizardStarter(QWidget* owner, int failedResult)
    : TZylBaseForm(owner), failedResult_(failedResult) {
  // Shown only to run the wizard modally: no window of its own on the screen
  // (a frameless translucent one is a black box without a compositor).
  setAttribute(Qt::WA_DontShowOnScreen);
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setMinimumSize(1, 1);
  resize(1, 1);
}

void TWizardStarter::showEvent(QShowEvent* event) {
  TZylBaseForm::showEvent(event);
  // A form can be shown more than once; the wizard runs only the first time.
  if (started_) return;
  started_ = true;
  // Once the modal run has begun, so that its end can end the run.
  QTimer::singleShot(0, this, [this] {
    int result = failedResult_;
    try {
      result = RunWizard();
    } catch (const std::exception& e) {
      // Out of an event handler nothing may escape; the run is undone.
      ShowMessageBeep(ErrorMessageText(e));
    }
    // Reached after an error too; otherwise the modal run would keep waiting on a form nobody can
    // see.
    SetModalResult(result);
  });
}
