// The period chooser as the time-sheet wizard's step: it opens with what it
// remembered, refuses an end before the start and stays open, answers next,
// back and cancel as step results, and shows the weeks of the chosen year.
#include <gtest/gtest.h>

#include "All/widgets/zylControls.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/uiTestSupport.h"
#include "UI/weekstaat/baseDatumRangeFormU.h"
#include "classes/memento/memento.h"

namespace {

// Drives the real period form through the session's stored form state. Each test fills that state
// before constructing the form, because the form opens with what it finds there, and queues a step
// in runner before calling Execute. The queued step looks at the open dialog and presses its
// actions by object name; after Execute the test checks the step result and the returned period.
class DatumRangeStap : public TMainSessionTest {
 protected:
  DatumRangeStap() { TestApp(); }
  TMemento& Geheugen() { return *ZylSession().GetFormState(1115, -1); }
  static TDateTime Datum(QDateTimeEdit* picker) { return FromQDateTime(picker->dateTime()); }
  // Triggers the first action with this object name. An unknown name marks the test as failed
  // instead of passing unnoticed.
  static void Druk(TZylBaseForm& form, const char* actie) {
    for (QAction* a : form.BaseActions()->Actions())
      if (a->objectName() == QString::fromLatin1(actie)) return a->trigger();
    ADD_FAILURE() << "geen actie " << actie;
  }

  TScriptedRunner runner;
};

TEST_F(DatumRangeStap, ADatePeriodEndingBeforeItsStartStaysOpenUntilMended) {
  const TDateTime van = EncodeDate(2025, 12, 29);
  const TDateTime tot = EncodeDate(2025, 12, 20);
  SetMementoBoolArray(Geheugen(), 0, {false, true});
  // Emptied first so that the two lists added next land at index 0, the form's bounds, and index
  // 1, the dates.
  Geheugen().SetFloatListCount(0);
  Geheugen().AddFloatArray({0, 0, 400, 300});
  Geheugen().AddFloatArray({static_cast<float>(van), static_cast<float>(tot)});
  TDatumRangeWizardForm stap;
  runner.Then([&](QDialog&) {
    EXPECT_TRUE(stap.rbData->isChecked());
    EXPECT_FALSE(stap.cbmWeekNrs->isVisible());
    EXPECT_TRUE(stap.dtpStart->isEnabled());
    // An exact comparison works although the dates were stored as floats: whole day numbers of
    // this size fit a float without rounding. The reversed period is shown as remembered; its
    // order is only judged on Next.
    EXPECT_EQ(Datum(stap.dtpStart), van);
    EXPECT_EQ(Datum(stap.dtpEnd), tot);
    Druk(stap, "actNext");
    ASSERT_FALSE(ui->CallsOf("ShowMessage").empty());
    EXPECT_EQ(ui->CallsOf("ShowMessage").back(), "De einddatum moet later zijn dan de startdatum");
    EXPECT_TRUE(stap.isVisible());
    EXPECT_FALSE(stap.GetStepState()->NextPressed);
    // The refusal left the same dialog open, so the correction and the second press belong to this
    // same queued step.
    SetDateSilently(stap.dtpEnd, EncodeDate(2026, 1, 4));
    Druk(stap, "actNext");
  });
  TDateTime start = 0, eind = 0;
  // Starts as the opposite of the expected answer, so the check below proves that Execute wrote
  // it.
  bool week = true;
  EXPECT_EQ(stap.Execute("Kies tijdvak voor dit overzicht", start, week, eind), srNext);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(stap.windowTitle().toStdString(), "Kies tijdvak voor dit overzicht");
  EXPECT_FALSE(week);
  EXPECT_EQ(start, van);
  EXPECT_EQ(eind, EncodeDate(2026, 1, 4));
  // Remembered for the next time, the bounds left alone.
  ASSERT_EQ(Geheugen().FloatListCount(), 2);
  EXPECT_NEAR(Geheugen().FloatList(1)->Get(1), EncodeDate(2026, 1, 4), 0.01);
}

TEST_F(DatumRangeStap, AWeekOfTheYearFillsThePickersAndEachButtonAnswersItsStep) {
  struct TGeval {
    const char* knop;
    int stap;
  };
  for (const TGeval& g :
       {TGeval{"actNext", srNext}, TGeval{"actPrev", srBack}, TGeval{"actCancel", srCancel}}) {
    SCOPED_TRACE(g.knop);
    // Set again in each round, as the rounds share one stored state. Week 1 is used because the
    // list runs from there to the current week.
    SetMementoBoolArray(Geheugen(), 0, {true, false});
    SetMementoIntArray(Geheugen(), 0, {1, CurrentYear()});
    TDatumRangeWizardForm stap;
    runner.Then([&](QDialog&) {
      EXPECT_TRUE(stap.rbWeekNrs->isChecked());
      EXPECT_TRUE(stap.cbmWeekNrs->isVisible());
      EXPECT_FALSE(stap.dtpStart->isEnabled());
      // No hours are booked: the current year alone, its weeks up to now.
      ASSERT_EQ(stap.cbJaren->count(), 1);
      EXPECT_EQ(stap.cbmWeekNrs->count(), CurrentWeekNumber());
      EXPECT_EQ(stap.cbmWeekNrs->currentText().toStdString(), "1");
      TDateTime maandag = 0, zondag = 0;
      ASSERT_TRUE(WeekToDates(CurrentYear(), 1, maandag, zondag));
      // In week mode the pickers are locked but still follow the week, here its Monday and Sunday.
      EXPECT_EQ(Datum(stap.dtpStart), maandag);
      EXPECT_EQ(Datum(stap.dtpEnd), zondag);
      Druk(stap, g.knop);
    });
    TDateTime start = 0, eind = 0;
    bool week = false;
    EXPECT_EQ(stap.Execute("Kies tijdvak", start, week, eind), g.stap);
    EXPECT_TRUE(runner.Done());
    // Back and cancel hand over the period as well, not just next. Monday to Sunday is a
    // difference of 6, as both days count.
    EXPECT_TRUE(week);
    EXPECT_EQ(eind - start, 6);
  }
}

}  // namespace
