// Paging through a component's photos, also through an empty list.
#include "UI/archive/core/fotoBladerenU.h"

#include <gtest/gtest.h>

using namespace FotoBladeren;

// An index of -1 means no current photo. With count 0 it stays -1 both ways; with count 2 it gives
// 0 forwards and 1 backwards.
TEST(FotoBladeren, PagingWrapsAtBothEndsAndNeverDividesByAnEmptyList) {
  struct TGeval {
    int index, count, volgende, vorige;
  } gevallen[] = {
      {0, 3, 1, 2}, {2, 3, 0, 1}, {1, 3, 2, 0}, {0, 1, 0, 0}, {-1, 0, -1, -1}, {-1, 2, 0, 1},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.index);
    EXPECT_EQ(Volgende(g.index, g.count), g.volgende);
    EXPECT_EQ(Vorige(g.index, g.count), g.vorige);
  }
}

TEST(FotoBladeren, AfterARemovalThePhotoBeforeTheEndStaysCurrent) {
  // The second argument is the count after the removal.
  EXPECT_EQ(NaVerwijderen(2, 2), 1);  // the last of three went
  EXPECT_EQ(NaVerwijderen(0, 2), 0);
  EXPECT_EQ(NaVerwijderen(0, 0), -1);
  EXPECT_EQ(Positie(-1, 0), "0 / 0");
  EXPECT_EQ(Positie(2, 3), "3 / 3");
}

TEST(FotoBladeren, ArrowOpacityGrowsTowardsTheEdge) {
  // Here a = 100, and a² / 2 = 5000 is capped at 200.
  EXPECT_EQ(PijlDekking(0, 500), 200);
  EXPECT_EQ(PijlDekking(90, 500), 50);  // a = 10, a² / 2
  EXPECT_EQ(PijlDekking(100, 500), 0);
  EXPECT_EQ(PijlDekking(3, 4), 0);
}
