// The base form: one-time initialisation, class ids, remembered bounds per
// class id, the read-only caption and controls, percent differences, cell
// comparisons and the web-help query.
#include "UI/baseForms/baseFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "UI/baseForms/mementoBoundsU.h"
#include "UI/baseForms/progressFormU.h"
#include "UI/uiTestSupport.h"
#include "compon/AlignEdit.h"

namespace {

// A form whose answers the tests can set: it counts its initialisations, and the fills and extra
// fields steer the two overridden questions.
class TCountingForm : public TZylBaseForm {
  ZYL_FORM(TCountingForm, TZylBaseForm, 1049)
 public:
  explicit TCountingForm(QWidget* owner = nullptr) : TZylBaseForm(owner) {
    // A plain window state, so that the tests start from a form that is not maximised.
    setWindowState(Qt::WindowNoState);
  }
  void Initialise() override { ++initialised; }
  bool FillsWorkArea() override { return fills; }
  std::string GetExtraHelpParams() override { return extra; }
  int initialised = 0;
  bool fills = false;
  std::string extra;
};

// The id -1 stands for a form class that has none yet.
class TNoIdForm : public TZylBaseForm {
  ZYL_FORM(TNoIdForm, TZylBaseForm, -1)
 public:
  using TZylBaseForm::TZylBaseForm;
};

class BaseFormTest : public WidgetTest {
 protected:
  // Catches the messages that would otherwise be shown to a user.
  TRecordingUI ui;
  TFormsSession session;
};

TEST_F(BaseFormTest, InitialisesOnceAfterTheFirstActivation) {
  TCountingForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(form.initialised, 0);  // queued: runs after the activation
  QApplication::processEvents();
  EXPECT_EQ(form.initialised, 1);
  EXPECT_TRUE(form.Initialised());
  // Two more activations: initialising again on either of them would reset a form the user is
  // already working in.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&form, &activate);
  QApplication::sendEvent(&form, &activate);
  QApplication::processEvents();
  EXPECT_EQ(form.initialised, 1);
}

TEST_F(BaseFormTest, ClassIdsAreKnownWithoutAnInstance) {
  EXPECT_EQ(FormClassID(TCountingForm::StaticFormClass()), 1049);
  // The list is still empty, so the one message below comes from the class without an id.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(FormClassID(TNoIdForm::StaticFormClass()), -1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Er is nog geen classID voor TNoIdForm gedefinieerd");
  EXPECT_TRUE(
      FormClassInheritsFrom(TCountingForm::StaticFormClass(), TZylBaseForm::StaticFormClass()));
  // The class object also makes the form, and the instance gives the same id as its class.
  std::unique_ptr<TZylBaseForm> made(TCountingForm::StaticFormClass()->Create(nullptr));
  EXPECT_EQ(made->GetClassID(), 1049);
}

TEST_F(BaseFormTest, RemembersBoundsPerClassIdScaledToTheScreen) {
  TCountingForm form;
  form.LoadSettings();
  EXPECT_EQ(form.Memento(), session.states.GetMemento(1049, -1));
  form.move(128, 96);
  form.resize(512, 384);
  form.SaveBounds();
  const QSize screen = ScreenSize();
  // The values are left, top, right and bottom, scaled as if the screen were 1024 wide. Index 3 is
  // therefore the bottom edge, 96 + 384 = 480, and not the height.
  const TFloatList* stored = form.Memento()->FloatList(0);
  EXPECT_FLOAT_EQ(stored->Get(0), 128.0f * 1024 / screen.width());
  EXPECT_FLOAT_EQ(stored->Get(3), 480.0f * 1024 / screen.height());

  // A second instance of the class reads the same memento, and scaling back must give the exact
  // pixels.
  TCountingForm again;
  again.LoadSettings();
  again.LoadBounds();
  EXPECT_EQ(again.pos(), QPoint(128, 96));
  EXPECT_EQ(again.size(), QSize(512, 384));
}

TEST_F(BaseFormTest, AFormThatFillsTheWorkAreaStoresAFixedBoxAndTakesTheArea) {
  TCountingForm form;
  form.fills = true;
  form.LoadSettings();
  form.SaveBounds();
  // A fixed box is stored instead of the real size, which would only repeat the work area of this
  // screen.
  EXPECT_EQ(form.Memento()->FloatList(0)->Values(), (std::vector<float>{0, 0, 600, 400}));
  // The work area is the frame's: the window manager fits it there.
  form.LoadBounds();
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.frameGeometry(), GetWorkArea());
}

TEST_F(BaseFormTest, ReadOnlySuffixAndControls) {
  TCountingForm form;
  form.setWindowTitle("Project");
  form.SetReadOnly(true);
  // Set twice on purpose: the suffix must appear once.
  form.SetReadOnly(true);
  EXPECT_EQ(form.windowTitle(), "Project (alleen lezen)");
  form.SetReadOnly(false);
  EXPECT_EQ(form.windowTitle(), "Project");
  form.setWindowTitle("Anders");
  // The form is no longer read-only, so the new title has to stay untouched.
  form.UpdateReadOnlyCaption();
  EXPECT_EQ(form.windowTitle(), "Anders");

  // The children are found through their parent, the form. Edits become read-only but stay
  // enabled; check and combo boxes are disabled instead.
  auto* edit = new QLineEdit(&form);
  auto* align = new TXAlignEdit(&form);
  auto* check = new QCheckBox(&form);
  auto* combo = new QComboBox(&form);
  form.SetControlsReadOnly(true);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(align->isReadOnly());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_FALSE(combo->isEnabled());
  form.SetControlsReadOnly(false);
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_FALSE(align->isReadOnly());
  EXPECT_TRUE(check->isEnabled());
  EXPECT_TRUE(combo->isEnabled());
}

TEST_F(BaseFormTest, PercentDifferenceTextsAndColours) {
  QLabel label;
  struct Case {
    TMoney newAmount, oldAmount;
    const char* text;
    QColor colour;
  };
  // The difference is taken relative to the old amount: from 100 to 50 is -50,0% in red, from 100
  // to 110 is 10,0% with a space where the minus would be. An old amount of 0 cannot be divided
  // by, and 1 to 20 would be 1900%; both show stars.
  const Case cases[] = {
      {50 * MoneyScale, 0, "*********", Qt::black},
      {50 * MoneyScale, 100 * MoneyScale, "-50,0%", Qt::red},
      {20 * MoneyScale, 1 * MoneyScale, "*********", Qt::black},
      {110 * MoneyScale, 100 * MoneyScale, " 10,0%", Qt::black},
  };
  for (const Case& c : cases) {
    TZylBaseForm::ShowPercentDiff(&label, c.newAmount, c.oldAmount);
    EXPECT_EQ(label.text().toStdString(), c.text);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), c.colour) << c.text;
  }
}

TEST_F(BaseFormTest, CellComparisons) {
  // A text without a number sorts before a number.
  EXPECT_EQ(CompareNumericCells("geen", "12%"), -1);
  // As numbers 12 is more than 9, though as text "12%" would come first.
  EXPECT_EQ(CompareNumericCells("12%", "9"), 1);
  EXPECT_EQ(CompareNumericCells("abc", "ABC"), 0);
  EXPECT_EQ(CompareNumericCells("2,5", "2,50"), 0);
  // Compared as dates: as text, "01" would sort before "31".
  EXPECT_EQ(CompareDateCells("01-02-2024", "31-01-2024"), 1);
  EXPECT_EQ(CompareAmountCells("10,004", "10,001"), 0);  // rounded to cents
  EXPECT_EQ(CompareAmountCells("9,99", "10,00"), -1);
  // Without amounts the texts are compared, ignoring capitals; by character code "b" and "A" would
  // also give 1.
  EXPECT_EQ(CompareAmountCells("b", "A"), 1);
}

TEST_F(BaseFormTest, WebHelpQueryNamesTheClassIdAndExtraParameters) {
  TCountingForm form;
  // The second parameter is present even when it is empty.
  EXPECT_EQ(form.GetHelpQuery(), "helpNr=1049&extraParams=");
  form.extra = "3";
  EXPECT_EQ(form.GetHelpQuery(), "helpNr=1049&extraParams=3");
  EXPECT_EQ(TZylBaseForm::ReadOnlySuffix(), " (alleen lezen)");
}

TEST_F(BaseFormTest, OwnProgressWindowTakesItsShareOfTheWidth) {
  TCountingForm form;
  form.resize(800, 600);
  // The 50 is a percentage of the form's width: half of 800 is 400.
  form.ShowProgress("Bezig", 50);
  ASSERT_NE(form.ProgressForm(), nullptr);
  EXPECT_EQ(form.ProgressForm()->width(), 400);
  form.StepProgress("Laden", 40);
  form.CloseProgress();
  // The pointer is cleared on closing, so nothing can step a window that is gone.
  EXPECT_EQ(form.ProgressForm(), nullptr);
}

}  // namespace
