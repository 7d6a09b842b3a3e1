// The glass information of a full calculation goes into the calculation
// row's glass columns and comes back from them, so the glass wizard finds
// it complete the next time.
#include <gtest/gtest.h>

#include "calcDemoFixture.h"
#include "classes/glasCalculatorU.h"

TEST_F(TCalcDemoTest, GlassInformationIsStoredInTheCalculationRowAndReadBack) {
  auto* full = dynamic_cast<TCalc*>(calc);
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->GetGlasCalculator()->IsCompleet());
  struct Case {
    TGlasLocatie locatie;
    bool compleet;
  };
  for (const Case& c : {Case{{12, 2, true}, true}, Case{{1, 3, false}, true},
                        Case{{0, 1, true}, false}, Case{{40, 4, false}, false}}) {
    full->SetGlasLocatie(c.locatie);
    EXPECT_TRUE(full->NeedsSaving());
    full->update();
    TCalc gelezen(full->GetID(), project.get());
    demoData->LoadCalc(gelezen);
    const TGlasLocatie& terug = gelezen.GetGlasLocatie();
    EXPECT_EQ(terug.hoogte, c.locatie.hoogte);
    EXPECT_EQ(terug.regio, c.locatie.regio);
    EXPECT_EQ(terug.bebouwd, c.locatie.bebouwd);
    EXPECT_FALSE(gelezen.NeedsSaving());
    EXPECT_EQ(gelezen.GetGlasCalculator()->IsCompleet(), c.compleet);
  }
  // Setting the same information again is no change.
  full->update();
  full->SetNeedsSaving(false);
  full->SetGlasLocatie({40, 4, false});
  EXPECT_FALSE(full->NeedsSaving());
}
