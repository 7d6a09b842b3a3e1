// A measured building part's row of the detailed measurement statement: the
// statement's dimensions by kind, zeros and the usual count of two left
// empty, perimeter and area of the part alone; and the total of a line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UI/printpreview/core/meetstaatOpbouwU.h"
#include "catalogusFixture.h"

namespace {

using ::testing::ElementsAreArray;

std::string OngewijzigdeTekst(const std::string& tekst, int) {
  return tekst;
}

struct TRijGeval {
  int64_t hoogte, breedte;
  int aantal, hoogteAantal;
  std::vector<std::string> teksten;
};

}  // namespace

TEST(MeetstaatRij, DimensionsPerKindWithZerosAndCountsOfTwoEmpty) {
  TCatalogus cat;
  cat.StandaardNormen();
  // A door measured by height, width, count and number of heights.
  cat.Norm(1, cat.schuren, cat.deur, cat.fHoogte, nullptr, 2, -1, nullptr);
  const TRijGeval gevallen[] = {
      {21000, 8000, 1, 2, {"deur", "1", "0,80", "", "2,10", "", "", "", "", "4,20", "1,68"}},
      {21000, 0, 3, 3, {"deur", "3", "", "", "2,10", "3", "", "", "", "6,30", ""}},
      {0, 0, 1, 2, {"deur", "1", "", "", "", "", "", "", "", "", ""}},
  };
  for (const TRijGeval& g : gevallen) {
    SCOPED_TRACE(g.teksten[1] + " " + g.teksten[5]);
    TTestRegel lijn(cat.deur);
    TconcrBouwdeel* deel = lijn.AddConcrBouwdeel();
    deel->SetName("deur");
    TMeetstaat* staat = deel->GetMeetstaat();
    staat->SetHoogte(g.hoogte);
    staat->SetBreedte(g.breedte);
    staat->SetHoogteAantal(g.hoogteAantal);
    deel->SetAantal(g.aantal);
    const TMeetstaatRij rij = MeetstaatRij(*deel, OngewijzigdeTekst);
    EXPECT_THAT(rij.teksten, ElementsAreArray(g.teksten));
    EXPECT_TRUE(rij.heeftOmtrek);
    EXPECT_TRUE(rij.heeftOppervlakte);
  }
}

TEST(MeetstaatRij, TotalIsWhatTheRowsAddUpToAndEmptyWhenNotPositive) {
  EXPECT_EQ(MeetstaatTotaalTekst(126000, 3), "12,60");
  // 10.00 over 3 pieces stays 10.00 (not 3.3333 three times), and an area
  // keeps the decimals its rows have.
  EXPECT_EQ(MeetstaatTotaalTekst(100000, 3), "10,00");
  EXPECT_EQ(MeetstaatTotaalTekst(51075, 1), "5,1075");
  EXPECT_EQ(MeetstaatTotaalTekst(0, 2), "");
  EXPECT_EQ(MeetstaatTotaalTekst(-5000, 1), "");
  EXPECT_EQ(MeetstaatTotaalTekst(5000, 0), "");
}
