// The glass-information window on the demo calculation: map clicks choose a
// region (or only beep), the coastal strip follows the region, mode 1 keeps
// height and surroundings, and only "Sluit" writes the information back.
#include <gtest/gtest.h>

#include "classes/glasCalculatorU.h"
#include "glasDemoFixture.h"

namespace {

// A point of the map widget that lands on the image's pixel.
QPoint KaartPunt(TRegioKaart* kaart, QPoint beeld) {
  const QImage& a = kaart->Afbeelding();
  return {(beeld.x() * kaart->width() + a.width() - 1) / a.width(),
          (beeld.y() * kaart->height() + a.height() - 1) / a.height()};
}

void KlikKaart(TRegioKaart* kaart, QPoint beeld) {
  const QPoint punt = KaartPunt(kaart, beeld);
  ASSERT_EQ(kaart->BeeldPunt(punt), beeld);
  QTest::mouseClick(kaart, Qt::LeftButton, {}, punt);
}

const QPoint kRood(100, 60);
const QPoint kGroen(90, 180);
const QPoint kGeel(170, 170);
const QPoint kZee(10, 10);
const QPoint kWit(230, 250);

}  // namespace

TEST_F(TGlasDemoTest, MapClicksChooseARegionAndOnlySluitWritesBack) {
  full->SetNeedsSaving(false);
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TGlasInfoForm&>(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), "Informatie voor bepaling glasdikte volgen NENxxx");
    // The demo has no wind-pressure table: whole metres 1 to 100.
    ASSERT_EQ(form.HoogteCombo()->count(), 100);
    EXPECT_EQ(form.HoogteCombo()->currentIndex(), -1);
    EXPECT_TRUE(form.OnbebouwdKnop()->isChecked());
    EXPECT_FALSE(form.KuststrookBox()->isEnabled());
    struct Case {
      QPoint punt;
      int regio;  // after the click
      bool beep;
    };
    for (const Case& c : {Case{kWit, -1, true}, Case{kGroen, 2, false}, Case{kZee, 2, true},
                          Case{kRood, 1, false}, Case{kGeel, 3, false}}) {
      glasUi.calls.clear();
      KlikKaart(form.Kaart(), c.punt);
      EXPECT_EQ(form.Stand().locatie.regio, c.regio);
      EXPECT_EQ(glasUi.CallsOf("SystemBeep").size(), c.beep ? 1u : 0u);
    }
    EXPECT_EQ(form.Kleurvlak()->palette().color(QPalette::Window), QColor(255, 255, 0));
    // The coastal strip belongs to regions 1 and 2 only.
    KlikKaart(form.Kaart(), kRood);
    ASSERT_TRUE(form.KuststrookBox()->isEnabled());
    form.KuststrookBox()->click();
    EXPECT_TRUE(form.Stand().kuststrook);
    KlikKaart(form.Kaart(), kGeel);
    EXPECT_FALSE(form.KuststrookBox()->isChecked());
    EXPECT_FALSE(form.KuststrookBox()->isEnabled());
    // The information button's lines.
    glasUi.calls.clear();
    form.InfoKnop()->click();
    ASSERT_EQ(glasUi.CallsOf("ShowMessage").size(), 1u);
    EXPECT_EQ(glasUi.CallsOf("ShowMessage")[0].rfind("Een gebouw staat in de kuststrook als: ", 0),
              0u);
    form.HoogteCombo()->setCurrentIndex(form.HoogteCombo()->findText("12"));
    form.BebouwdKnop()->click();
    form.CancelButton()->click();
  });
  TGlasInfoForm afgebroken;
  EXPECT_EQ(afgebroken.Execute(*full, 0), mrCancel);
  EXPECT_FALSE(full->NeedsSaving());
  EXPECT_EQ(full->GetGlasLocatie().regio, -1);

  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TGlasInfoForm&>(dialog);
    KlikKaart(form.Kaart(), kGroen);
    form.HoogteCombo()->setCurrentIndex(form.HoogteCombo()->findText("12"));
    form.BebouwdKnop()->click();
    form.OkButton()->click();
  });
  TGlasInfoForm gesloten;
  EXPECT_EQ(gesloten.OkButton()->text().toStdString(), "Sluit");
  EXPECT_EQ(gesloten.Execute(*full, 0), mrOk);
  EXPECT_TRUE(full->NeedsSaving());
  EXPECT_EQ(full->GetGlasLocatie().hoogte, 12);
  EXPECT_EQ(full->GetGlasLocatie().regio, 2);
  EXPECT_TRUE(full->GetGlasLocatie().bebouwd);
  EXPECT_TRUE(full->GetGlasCalculator()->IsCompleet());

  // Mode 1: height and surroundings stay, the map only beeps.
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TGlasInfoForm&>(dialog);
    EXPECT_FALSE(form.HoogteCombo()->isEnabled());
    EXPECT_FALSE(form.BebouwdKnop()->isEnabled());
    EXPECT_EQ(form.HoogteCombo()->currentText().toStdString(), "12");
    glasUi.calls.clear();
    KlikKaart(form.Kaart(), kRood);
    EXPECT_EQ(form.Stand().locatie.regio, 2);
    EXPECT_EQ(glasUi.CallsOf("SystemBeep").size(), 1u);
    form.OkButton()->click();
  });
  TGlasInfoForm alleenLezen;
  EXPECT_EQ(alleenLezen.Execute(*full, 1), mrOk);
  EXPECT_EQ(full->GetGlasLocatie().regio, 2);
  EXPECT_TRUE(runner.Done());
}
