/*
 * Checks the conversion between typed centimetres and twips in both directions, and the tab lists
 * that are written with the same measures.
 */
#include "UI/printpreview/core/maatTekstU.h"

#include <gtest/gtest.h>

namespace {

TEST(MaatTekst, CentimetresAreReadWithEitherSeparatorAndWrittenWithTheProgramsOwn) {
  struct Geval {
    const char* tekst;
    std::optional<int> twips;
  };
  // One centimetre counts as 567 twips and halves round away from zero: 2,5 x 567 = 1417.5 gives
  // 1418, and -0,5 gives -284.
  const Geval gevallen[] = {{"2,5", 1418},  {"2.5", 1418},  {" 1 ", 567}, {"0", 0},
                            {"-0,5", -284}, {"3 cm", 1701}, {"", {}},     {"abc", {}},
                            {"2,5x", {}},   {"1e9", {}},    {"nan", {}},  {"101", {}}};
  for (const Geval& g : gevallen)
    EXPECT_EQ(LeesCm(g.tekst), g.twips) << g.tekst;
  EXPECT_EQ(CmTekst(1418, ','), "2,5");
  EXPECT_EQ(CmTekst(567, ','), "1");
  EXPECT_EQ(CmTekst(1701 + 6, '.'), "3.01");
  EXPECT_EQ(CmTekst(-284, ','), "-0,5");
}

TEST(MaatTekst, TabListsKeepTheirOrderAndKindsAndRefuseWhatIsNotUnderstood) {
  // A missing letter means L, and 12 stays before 4: the list is not sorted.
  EXPECT_EQ(LeesTabs("2,5 L; 8 r;12D ; 4"),
            (std::vector<TTabSpec>{{1418, 'L'}, {4536, 'R'}, {6804, 'D'}, {2268, 'L'}}));
  EXPECT_EQ(LeesTabs(""), std::vector<TTabSpec>{});
  EXPECT_EQ(LeesTabs("2 X"), std::nullopt);
  EXPECT_EQ(LeesTabs("-1 L"), std::nullopt);
  const std::vector<TTabSpec> tabs{{1418, 'L'}, {6804, 'D'}};
  EXPECT_EQ(LeesTabs(TabsTekst(tabs, ',')), tabs);
}

}  // namespace
