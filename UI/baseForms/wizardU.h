// The engine of step-by-step tasks: it keeps the step forms walked so far,
// runs the current one modally and moves forward, back or stops by the
// step's answer. A concrete wizard registers one run function per step form
// class in SetUp and chooses the next step in Next. Conditional warnings the
// user switched off are skipped and do not count as steps.
// Thread-safety: GUI thread only.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"

// Step results.
enum : uint8_t { srBack = 0, srNext = 1, srCancel = 2, srNone = 3 };

// Which button of a step form was pressed.
struct TStepState {
  bool NextPressed = false;
  bool BackPressed = false;
};

// A step form tells the wizard its step state through this interface; a form
// without it cannot answer, which counts as "show the same step again".
class TWizardStepForm {
 public:
  virtual ~TWizardStepForm() = default;
  virtual TStepState* GetStepState() = 0;
  // A conditional warning is no numbered step, and is skipped when the
  // session no longer wants it shown.
  virtual bool IsWarningStep() const { return false; }
  virtual bool WantsShow() const { return true; }
};

void ClearStepState(TStepState& state);
// No answer 3; else next 1, back 0, neither 3.
int QueryStepState(QWidget* form);
// Modal result 1: next 1, back 0, else 3; modal result 2: 2; any other: 3.
int StepResultOf(const TStepState& state, int modalResult);
// 2 for a cancelled form, else QueryStepState.
int StepResultOfForm(int modalResult, QWidget* form);

// A step form's bottom row: first at left 10, second with its right edge at
// 66 % of the parent's width less 3, third 6 pixels after it.
void ArrangeWizardButtons(QWidget* first, QWidget* second, QWidget* third, bool centreVertically);

class Twizard : public QObject {
 public:
  using TRunFunction = std::function<int()>;

  explicit Twizard(QObject* owner = nullptr);
  ~Twizard() override;

  virtual bool IsSkippedForm(TZylBaseForm* form);
  virtual void Next();
  virtual void Back();
  virtual void First();
  virtual void Cancelled() {}
  // Registers the run functions; called once before the first Restart or Run.
  virtual void SetUp() = 0;
  virtual void Finish() { finished_ = true; }
  virtual void Restart();

  void AddRunFunction(TFormClass formClass, TRunFunction method);
  TZylBaseForm* AddForm(TFormClass formClass);
  // Moves on to a step of the class, keeping the next step when it is of
  // that class; answers 0.
  int GotoForm(TFormClass formClass);
  TZylBaseForm* CurrentForm() const;
  TZylBaseForm* LastForm() const;
  void DropLastForm();
  void DropFormsAfterCurrent();
  // 1 finished, 2 cancelled.
  int Run();
  int runCurrentForm();
  void HandleStepResult(TZylBaseForm* form, int result);
  // "Stap " and the step number.
  std::string StepCaption() const;
  // Steps up to the current one that are no conditional warnings.
  int StepNumber() const;
  void RemoveSkippedForms();

  int CurrentIndex() const { return index_; }
  void SetCurrentIndex(int index) { index_ = index; }
  bool Finished() const { return finished_; }
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TZylBaseForm* Form(int index) const { return forms_[static_cast<size_t>(index)].get(); }

 private:
  void EnsureSetUp();

  struct TStartRunFunction {
    TFormClass FormClass;
    TRunFunction Method;
  };
  std::vector<std::unique_ptr<TZylBaseForm>> forms_;
  int index_ = -1;
  std::vector<TStartRunFunction> runFunctions_;
  bool finished_ = false;
  bool setUp_ = false;
};

// The form a wizard is registered under, so that a caller opens the wizard by
// name as any other form: shown modally it runs the wizard once and ends with
// the wizard's answer. It is never seen, on whatever desktop: the wizard's own
// forms are.
class TWizardStarter : public TZylBaseForm {
 public:
  // failedResult: the answer when the wizard ends by an error.
  TWizardStarter(QWidget* owner, int failedResult);
  bool FillsWorkArea() override { return false; }

 protected:
  // Runs the wizard with the starter as owner; answers the modal result.
  virtual int RunWizard() = 0;
  void showEvent(QShowEvent* event) override;

 private:
  int failedResult_;
  bool started_ = false;
};
