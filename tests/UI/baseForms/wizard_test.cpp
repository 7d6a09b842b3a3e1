// Wizards walk scripted step forms: numbering without conditional warnings,
// back on the first step, cancel, forms kept or made anew, skipped warnings.
#include "UI/baseForms/wizardU.h"

#include <gtest/gtest.h>

#include "UI/baseForms/condwizardFormU.h"
#include "UI/uiTestSupport.h"

namespace {

// A step form with Vorige, Volgende and Afbreken in its step state.
class TStepForm : public TZylBaseForm, public TWizardStepForm {
  ZYL_FORM(TStepForm, TZylBaseForm, -1)
 public:
  explicit TStepForm(QWidget* owner = nullptr) : TZylBaseForm(owner) {
    setWindowState(Qt::WindowNoState);
  }
  TStepState* GetStepState() override { return &state; }
  // Clears the state first, so at most one flag is set when the form closes. srBack, for instance,
  // leaves only BackPressed set with modal result 1, which StepResultOf reads as srBack; srCancel
  // leaves both flags clear and closes with 2.
  void Press(int step) {
    ClearStepState(state);
    if (step == srNext) state.NextPressed = true;
    if (step == srBack) state.BackPressed = true;
    SetModalResult(step == srCancel ? 2 : 1);
  }
  TStepState state;
};
class TStepA : public TStepForm {
  ZYL_FORM(TStepA, TStepForm, -1)
 public:
  using TStepForm::TStepForm;
};
class TStepB : public TStepForm {
  ZYL_FORM(TStepB, TStepForm, -1)
 public:
  using TStepForm::TStepForm;
};
// A form that cannot tell its step state.
class TMuteForm : public TZylBaseForm {
  ZYL_FORM(TMuteForm, TZylBaseForm, -1)
 public:
  using TZylBaseForm::TZylBaseForm;
};

// Warning 5, then A, then B; the run functions record the captions.
class TTestWizard : public Twizard {
 public:
  void SetUp() override {
    AddRunFunction(TcondWizardForm::StaticFormClass(), [this] {
      auto* form = static_cast<TcondWizardForm*>(CurrentForm());
      captions.push_back("warning");
      return StepResultOfForm(form->Prepare(5), form);
    });
    // Registered for the base class TStepForm, this one function serves both TStepA and TStepB, so
    // the wizard's lookup has to accept a form derived from the registered class.
    AddRunFunction(TStepForm::StaticFormClass(), [this] {
      TZylBaseForm* form = CurrentForm();
      form->setWindowTitle(QString::fromStdString(StepCaption()));
      captions.push_back(StepCaption());
      return StepResultOfForm(form->ShowModal(), form);
    });
  }
  void Restart() override {
    Twizard::Restart();
    // Twizard::Restart keeps the forms already walked, so the first form is added only to an empty
    // list; without this test a second Restart would add it twice.
    if (FormCount() == 0)
      AddForm(withWarning ? TcondWizardForm::StaticFormClass() : TStepA::StaticFormClass());
  }
  void Next() override {
    // The route follows from the type of the current form alone: warning to A, A to B, and B, the
    // last one, finishes the wizard.
    TZylBaseForm* form = CurrentForm();
    if (dynamic_cast<TcondWizardForm*>(form))
      GotoForm(TStepA::StaticFormClass());
    else if (dynamic_cast<TStepA*>(form))
      GotoForm(TStepB::StaticFormClass());
    else
      Finish();
  }
  void Cancelled() override { ++cancelled; }
  bool withWarning = true;
  std::vector<std::string> captions;
  int cancelled = 0;
};

class WizardTest : public WidgetTest {
 protected:
  void Press(int step) {
    // Only queues the answer: the handler runs when a later dialog is shown, so the Press calls
    // come before Run and in the order of the dialogs. The step is captured by value because Press
    // has returned by then.
    runner.Then([step](QDialog& form) {
      // The warning form is driven through its real buttons. Every other dialog is taken to be a
      // TStepForm, whose Press sets the result directly.
      if (auto* warning = dynamic_cast<TcondWizardForm*>(&form)) {
        QTest::mouseClick(step == srNext   ? warning->btnNext
                          : step == srBack ? warning->btnPrev
                                           : warning->btnCancel,
                          Qt::LeftButton);
        return;
      }
      static_cast<TStepForm&>(form).Press(step);
    });
  }
  TScriptedRunner runner;
  TFormsSession session;
  TRecordingUI ui;
};

TEST_F(WizardTest, WalksForwardAndNumbersStepsWithoutTheWarning) {
  session.warnings[5] = {"Let op: de prijzen zijn van vorig jaar"};
  TTestWizard wizard;
  wizard.Restart();
  Press(srNext);  // warning
  Press(srNext);  // A
  // Back frees this B, so the next step forward builds another one. The run function records a
  // caption at each showing, which gives 1, 2, 1, 2 after the warning.
  Press(srBack);  // B: back to A
  Press(srNext);  // A again
  Press(srNext);  // a new B
  EXPECT_EQ(wizard.Run(), 1);
  EXPECT_EQ(wizard.captions,
            (std::vector<std::string>{"warning", "Stap 1", "Stap 2", "Stap 1", "Stap 2"}));
  EXPECT_EQ(wizard.StepNumber(), 2);
  EXPECT_EQ(wizard.cancelled, 0);
  EXPECT_TRUE(runner.Done());
}

TEST_F(WizardTest, BackOnTheFirstStepFinishesAndCancelCancelsOnce) {
  TTestWizard first;
  first.withWarning = false;
  first.Restart();
  Press(srBack);
  // With no step before the first, Back ends the run with 1, the same result as a normal finish,
  // and not with the 2 of a cancel.
  EXPECT_EQ(first.Run(), 1);

  TTestWizard second;
  second.withWarning = false;
  second.Restart();
  Press(srNext);
  Press(srCancel);
  EXPECT_EQ(second.Run(), 2);
  EXPECT_EQ(second.cancelled, 1);
}

TEST_F(WizardTest, BackFreesTheStepAndRestartKeepsTheWalkedOnes) {
  TTestWizard wizard;
  wizard.withWarning = false;
  wizard.Restart();
  wizard.Next();
  // A QPointer turns null when its form is destroyed, which is how the test sees that Back has
  // freed B.
  QPointer<TZylBaseForm> b = wizard.CurrentForm();
  ASSERT_TRUE(dynamic_cast<TStepB*>(b.data()));
  wizard.Back();
  EXPECT_TRUE(b.isNull());
  wizard.Next();
  QPointer<TZylBaseForm> newB = wizard.CurrentForm();
  wizard.Restart();
  EXPECT_EQ(wizard.CurrentIndex(), 0);
  wizard.Next();
  // Had Restart freed the form, newB would be null here and the comparison would fail.
  EXPECT_EQ(wizard.CurrentForm(), newB.data());  // kept with what the user entered
  EXPECT_EQ(wizard.FormCount(), 2);
}

TEST_F(WizardTest, ASwitchedOffWarningIsSkippedAndTicksAreRemembered) {
  session.warnings[5] = {"Let op"};
  // The user ticks "Toon deze melding nooit meer" and goes on.
  TTestWizard wizard;
  wizard.Restart();
  runner.Then([](QDialog& form) {
    auto& warning = static_cast<TcondWizardForm&>(form);
    EXPECT_EQ(warning.lblMelding->Caption(), "Let op");
    warning.cbWantNoWarning->setChecked(true);
    QTest::mouseClick(warning.btnNext, Qt::LeftButton);
  });
  Press(srNext);
  Press(srNext);
  EXPECT_EQ(wizard.Run(), 1);
  EXPECT_FALSE(session.CondWarningEnabled(5));
  // The forms are the warning at 0, A at 1 and B at 2, so the index is 2, and the step number is
  // also 2 because the warning isn't counted.
  EXPECT_EQ(wizard.CurrentIndex(), 2);
  EXPECT_EQ(wizard.StepNumber(), 2);
  // The warning is now switched off and leaves the list: three forms become two and the index
  // moves from 2 to 1, still on B, so the caption stays the same.
  wizard.RemoveSkippedForms();
  EXPECT_EQ(wizard.FormCount(), 2);
  EXPECT_EQ(wizard.CurrentIndex(), 1);
  EXPECT_EQ(wizard.StepCaption(), "Stap 2");
}

TEST_F(WizardTest, StepResultsFromFormsAndMissingRunFunctions) {
  TStepState state;
  EXPECT_EQ(StepResultOf(state, 1), srNone);
  state.BackPressed = true;
  EXPECT_EQ(StepResultOf(state, 1), srBack);
  // BackPressed is still set here, so the checks below show the precedence: Next wins over Back,
  // modal result 2 wins over both flags, and an unknown result such as 7 gives srNone whatever the
  // flags say.
  state.NextPressed = true;
  EXPECT_EQ(StepResultOf(state, 1), srNext);
  EXPECT_EQ(StepResultOf(state, 2), srCancel);
  EXPECT_EQ(StepResultOf(state, 7), srNone);
  TMuteForm mute;
  // Without a step state only the modal result is left to go by, so a cancel is recognised and a 1
  // is not.
  EXPECT_EQ(StepResultOfForm(1, &mute), srNone);
  EXPECT_EQ(StepResultOfForm(2, &mute), srCancel);

  class TEmptyWizard : public Twizard {
    void SetUp() override {}
  } wizard;
  wizard.Restart();
  wizard.AddForm(TMuteForm::StaticFormClass());
  try {
    wizard.Run();
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_STREQ(e.what(),
                 "Kan de uitvoerende functie bij TMuteForm niet vinden in runCurrentForm");
  }
  EXPECT_THROW(wizard.AddRunFunction(nullptr, [] { return 1; }), EZylAssertion);
}

TEST_F(WizardTest, WizardButtonsSitAtTwoThirds) {
  QWidget panel;
  panel.resize(600, 49);
  TZylBitButton a(&panel), b(&panel), c(&panel);
  for (TZylBitButton* x : {&a, &b, &c})
    x->resize(105, 32);
  ArrangeWizardButtons(&a, &b, &c, true);
  EXPECT_EQ(a.x(), 10);
  // The split lies at 600 * 66 / 100 = 396. The second button ends 3 pixels before it, at 393, and
  // the third starts 6 pixels further on, at 399.
  EXPECT_EQ(b.x() + b.width(), 600 * 66 / 100 - 3);
  EXPECT_EQ(c.x(), b.x() + b.width() + 6);
  EXPECT_EQ(a.y(), (49 - 32) / 2);
  EXPECT_THROW(ArrangeWizardButtons(&a, nullptr, &c, false), EZylAssertion);
}

}  // namespace
