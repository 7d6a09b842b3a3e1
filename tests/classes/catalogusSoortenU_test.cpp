// Catalogue kinds, VAT rates and the copy bookkeeping: the VAT range and
// texts, the save rules of wood weights and gloss levels, the copy look-up.
#include "classes/catalogusSoortenU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"
#include "classes/btwU.h"
#include "classes/copyDataU.h"

// Percentages are stored in ten-thousandths, so 1000000 is 100% and still allowed, while 1000100
// is 100.01% and refused. Zero is valid; -1 is the nearest value below it.
TEST(Btw, RangeAndTexts) {
  EXPECT_NO_THROW(TBTW(1, 0));
  EXPECT_NO_THROW(TBTW(1, 1000000));
  try {
    TBTW(1, 1000100);
    // Reached only when nothing was thrown; without it a missing exception would pass unnoticed.
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_EQ(e.Message(), "Ongeldig BTW percentage: 100,01");
  }
  EXPECT_THROW(TBTW(1, -1), EZylException);

  EXPECT_EQ(TBTW(1, 210000).GetPercentageTekst(), " 21,0");
  EXPECT_EQ(TBTW(1, 0).GetPercentageTekst(), "verlegd");

  struct Case {
    double percentage;
    const char* tekst;
    const char* incl;
  };
  // These functions take the plain percentage, 21 and not 210000. Decimals appear only when
  // needed, with a comma, and zero gives the same text from both.
  for (const Case& c : {Case{21, "21%", "Incl. 21% BTW"}, Case{17.5, "17,5%", "Incl. 17,5% BTW"},
                        Case{0, "Btw verlegd", "Btw verlegd"}}) {
    EXPECT_EQ(BtwPercentageToStr(c.percentage), c.tekst);
    EXPECT_EQ(BtwInclToStr(c.percentage), c.incl);
  }
}

// The ids differ from the sorted order, so 0, 90000, 210000 must come out as 2, 3, 1.
TEST(Btw, ValuesSortByPercentage) {
  TBtwValuesO values;
  values.Add(new TBTW(1, 210000));
  values.Add(new TBTW(2, 0));
  values.Add(new TBTW(3, 90000));
  values.Sort();
  EXPECT_EQ(values.Get(0)->GetID(), 2);
  EXPECT_EQ(values.Get(1)->GetID(), 3);
  EXPECT_EQ(values.Get(2)->GetID(), 1);
}

TEST(CopyData, FindsTheCopyOfTheFirstPairUntilReset) {
  TCopyData copies;
  TIDObject a, b, kopieA, andereKopieA;
  copies.AddKopie(&a, &kopieA);
  copies.AddKopie(&a, &andereKopieA);
  EXPECT_EQ(copies.GetKopie(&a), &kopieA);
  EXPECT_EQ(copies.GetKopie(&b), nullptr);
  copies.Reset();
  EXPECT_EQ(copies.GetKopie(&a), nullptr);
}

TEST(CatalogusSoorten, WoodWeightsAndGlossLevelsInsertThenWriteOnlyWhenChanged) {
  // Not used until the end, but it must exist first: it installs the stores that update() writes
  // to.
  TCatalogus cat;
  Thoutzwaarte zwaar;
  zwaar.SetName("zwaar");
  zwaar.update();  // unstored: inserted
  TGlans glans;
  glans.SetName("hoogglans");
  glans.update();
  glans.update();  // unchanged: nothing
  glans.SetName("zijdeglans");
  glans.update();
  zwaar.SetName("licht");
  zwaar.update();
  // Five updates, four calls: the repeated one on glans leaves no line.
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"SaveNewHoutzwaarte zwaar", "SaveNewGlans hoogglans",
                                      "UpdateGlans zijdeglans", "UpdateHoutzwaarte licht"}));
  EXPECT_FALSE(glans.NeedsSaving());
}
