// Progress windows driven by progress objects; the gauge ignores positions
// outside 0..100; the embedded window fills its form.
#include <gtest/gtest.h>

#include "UI/baseForms/formProgressInfoU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/uiTestSupport.h"

namespace {

class ProgressTest : public WidgetTest {};

TEST_F(ProgressTest, AStandAloneJobMovesTheGaugeThroughItsParts) {
  TProgressInfo progress;
  progress.StartJob("Catalogus laden", 0, 100, 60);
  TshowStringForm* form = progress.Form();
  EXPECT_EQ(form->Label()->Caption(), "Catalogus laden");
  // The last argument of StartJob is the width of the window as a percentage of the screen.
  EXPECT_EQ(form->width(), MulDiv(ScreenSize().width(), 60, 100));
  TprogressIntervals parts;
  splitCurrJobProgress(progress, {70, 30}, parts);
  // The parts divide 0..100 by 70 and 30, so the second runs from 70 to 100. Position 50 in it is
  // 70 + 15 = 85 on the gauge.
  progress.SetIntervalRec(parts[1]);
  progress.SetMessage("Artikelen");
  progress.SetPosition(50);
  EXPECT_EQ(form->Gauge()->value(), 85);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Label()->Caption(), "Artikelen");
  progress.HideWindow();
  EXPECT_FALSE(form->isVisible());
  progress.SetStepDelay(3);
  EXPECT_EQ(progress.GetStepDelay(), 3);
}

TEST_F(ProgressTest, GaugeIgnoresPositionsOutsideItsScale) {
  TshowStringForm form;
  EXPECT_TRUE(form.ShowStep("Stap", 40));
  // The answer tells whether the position was accepted. The text changes even when it was not, and
  // the gauge keeps its 40.
  EXPECT_FALSE(form.ShowStep("Verder", 120));
  EXPECT_EQ(form.Label()->Caption(), "Verder");
  EXPECT_EQ(form.Gauge()->value(), 40);
  EXPECT_FALSE(form.SetPosition(-1));
  // The inner panel is 12 narrower than the form; the gauge 90 % of it.
  form.resize(536, 64);
  EXPECT_EQ(form.InnerPanel()->width(), 536 - 12);
  // The gauge is measured by the form's 536, not by the panel's 524, which gives 482.
  EXPECT_EQ(form.Gauge()->width(), MulDiv(536, 90, 100));
}

TEST_F(ProgressTest, EmbeddedProgressFillsItsFormAndFollowsTheJob) {
  QWidget host;
  host.resize(500, 300);
  {
    // Made in a block of its own, so that its destructor has run before the host is searched for a
    // window left behind.
    TEmbeddedFormProgressInfo progress(&host);
    progress.ShowIn("Controleren", &host);
    EXPECT_EQ(progress.Form()->parentWidget(), &host);
    EXPECT_EQ(progress.Form()->geometry(), host.rect());
    // The job fills 20 to 40 of the bar, so halfway is 20 + 10 = 30.
    progress.SetInterval(20, 40);
    progress.Report("Tabel 3 van 10", 50);
    EXPECT_EQ(progress.Form()->Bar()->value(), 30);
    EXPECT_EQ(progress.Form()->MessageLabel()->text(), "Tabel 3 van 10");
  }
  EXPECT_TRUE(host.findChildren<TProgressForm*>().isEmpty());  // freed with the object

  TProgressForm bar;
  bar.resize(400, 46);
  bar.show();
  // The bar takes 90 % of 400, which is 360, and the remaining 40 is split over both sides.
  EXPECT_EQ(bar.Bar()->width(), 360);
  EXPECT_EQ(bar.Bar()->x(), 20);
}

}  // namespace
