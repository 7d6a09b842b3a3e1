// The winter-painting letters' progress: a step per customer at whole
// per cents of 90 by the number of customers, then 92 and 98.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UI/printpreview/core/winterschilderU.h"

namespace {

TEST(WinterschilderVoortgang, EveryCustomerMovesTheBarTo90) {
  struct Geval {
    int aantal;
    std::vector<int> procenten;
  } gevallen[] = {{1, {90}}, {3, {30, 60, 90}}, {7, {12, 25, 38, 51, 64, 77, 90}}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.aantal);
    std::vector<int> procenten;
    for (int i = 0; i < g.aantal; ++i)
      procenten.push_back(WinterschilderKlantStap("klant", i, g.aantal).procent);
    EXPECT_EQ(procenten, g.procenten);
  }
  EXPECT_EQ(WinterschilderKlantStap("J. de Vries", 0, 2), (TVoortgangStap{"J. de Vries", 45}));
  EXPECT_THAT(WinterschilderSlotStappen(),
              ::testing::ElementsAre(TVoortgangStap{"Inlezen gegenereerd bestand", 92},
                                     TVoortgangStap{"Inlezen gegenereerd bestand", 98}));
}

}  // namespace
