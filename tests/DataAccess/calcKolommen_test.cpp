/*
 * Checks how the grid's columns map to fixed entries, how wide they are and how a layout is
 * stored. TCalcKolommen holds visibility and pixel widths per entry; SchrijfCalcLayout puts them
 * in a memento as fractions of the grid width, and LeesCalcLayout turns them back into pixels for
 * a grid of another size. A memento of the wrong shape leaves the defaults in force.
 */
#include <gtest/gtest.h>

#include "classes/calcEditor/calcKolommen.h"
#include "classes/memento/memento.h"

TEST(CalcKolommen, HiddenEntriesShiftGridColumnsNeverEntries) {
  TCalcKolommen k(1000);
  // Defaults: only the remark is hidden.
  EXPECT_FALSE(k.Zichtbaar(ckOpmerking));
  EXPECT_EQ(k.ZichtbaarCount(), 13);
  EXPECT_EQ(k.GridKolom(ckFactor), 1);
  EXPECT_EQ(k.KolomVanGrid(1), ckFactor);
  k.ZetZichtbaar(ckFactor, false);
  EXPECT_EQ(k.GridKolom(ckFactor), -1);
  EXPECT_EQ(k.KolomVanGrid(1), ckAfmetingen);
  // With entries 1 and 2 hidden, entries 3 to 13 take grid columns 1 to 11. Column 12 lies past
  // the last visible one and gives -1, the same answer as for a hidden entry.
  EXPECT_EQ(k.KolomVanGrid(11), ckTotaleKosten);
  EXPECT_EQ(k.KolomVanGrid(12), -1);
  for (int col = 0; col < k.ZichtbaarCount(); ++col)
    EXPECT_EQ(k.GridKolom(k.KolomVanGrid(col)), col);
}

TEST(CalcKolommen, DefaultWidthsFollowTheGridAndTheScrollBar) {
  TCalcKolommen k(1000);
  EXPECT_EQ(k.Breedte(ckNaam), 225);
  EXPECT_EQ(k.Breedte(ckOpmerking), 119);
  // The second argument is taken off the grid width first, so 225 becomes 202.5 and rounds up to
  // 203.
  k.ZetStandaard(1000, 100);
  EXPECT_EQ(k.Breedte(ckNaam), 203);  // 225 × 900 / 1000
}

TEST(CalcKolommen, MenuCaptionsJoinTheHeaderLines) {
  EXPECT_EQ(KolomMenuTekst(CalcKolomDefinities()[ckArbeidTijd].Kop), "arbeidtijd");
  EXPECT_EQ(KolomMenuTekst(CalcKolomDefinities()[ckMateriaalPerEenheid].Kop),
            "materiaalkosten/eenheid");
  // Each header line loses its outer blanks and trailing hyphens before joining, so "toeslag-" and
  // "kosten--" become one word.
  EXPECT_EQ(KolomMenuTekst(" toeslag- \n kosten--"), "toeslagkosten");
}

namespace {

// A count of -1 leaves that array out, which differs from adding an empty one. The order is fixed:
// bounds first, then widths, since the reader tells the float lists apart by position.
std::unique_ptr<TConcrmemento> KolomMemento(int floats0, int floats1, int bools, float fractie) {
  auto m = std::make_unique<TConcrmemento>(1026, -1);
  m->AddFloatArray(std::vector<float>(floats0, 0.1f));
  if (floats1 >= 0) m->AddFloatArray(std::vector<float>(floats1, fractie));
  if (bools >= 0) {
    std::vector<bool> shown(bools, true);
    // Entry 2 is the factor, visible by default, so finding it hidden proves that the stored
    // states were used.
    if (bools > 2) shown[2] = false;
    m->AddBoolArray(shown);
  }
  return m;
}

}  // namespace

TEST(CalcKolommen, OnlyTheExactMementoShapeGivesAStoredLayoutElseAllDefaults) {
  struct TVorm {
    const char* wat;
    int floats0, floats1, bools;
    float fractie;
    bool gelezen;
  };
  const TVorm vormen[] = {
      {"exact", 4, 14, 14, 0.05f, true},
      {"13 widths", 4, 13, 14, 0.05f, false},
      {"no widths", 4, -1, 14, 0.05f, false},
      {"15 shown states", 4, 14, 15, 0.05f, false},
      {"no shown states", 4, 14, -1, 0.05f, false},
      {"3 bounds", 3, 14, 14, 0.05f, false},
      {"a width of 0", 4, 14, 14, 0.0f, false},
      {"a width above the grid", 4, 14, 14, 1.5f, false},
  };
  for (const TVorm& v : vormen) {
    SCOPED_TRACE(v.wat);
    auto m = KolomMemento(v.floats0, v.floats1, v.bools, v.fractie);
    TCalcKolommen k(800);
    EXPECT_EQ(LeesCalcLayout(*m, 800, k), v.gelezen);
    if (v.gelezen) {
      EXPECT_FALSE(k.Zichtbaar(ckFactor));
      EXPECT_TRUE(k.Zichtbaar(ckOpmerking));
      // The stored fraction 0.05 of a grid of 800 gives 40 pixels.
      EXPECT_EQ(k.Breedte(ckNaam), 40);
    } else {
      // One bad array rejects the whole layout: visibility and widths are both compared with a new
      // default object, so nothing may be taken over in part.
      const TCalcKolommen standaard(800);
      for (int i = 0; i < CalcKolomCount; ++i) {
        EXPECT_EQ(k.Zichtbaar(i), standaard.Zichtbaar(i));
        EXPECT_EQ(k.Breedte(i), standaard.Breedte(i));
      }
    }
  }
}

TEST(CalcKolommen, StoredLayoutReadsBackAndHiddenEntriesKeepTheirFraction) {
  TConcrmemento m(1026, -1);
  // The bounds must be in place first, because the widths are expected as the second float list.
  m.AddFloatArray({0.1f, 0.2f, 0.5f, 0.6f});
  TCalcKolommen k(1000);
  k.ZetZichtbaar(ckOpmerking, true);
  k.ZetBreedte(ckOpmerking, 150);
  SchrijfCalcLayout(m, k, 1000, 0, 0, 7);
  // Hide the remark with another width: its stored fraction stays.
  k.ZetZichtbaar(ckOpmerking, false);
  k.ZetBreedte(ckOpmerking, 10);
  k.ZetBreedte(ckNaam, 300);
  // The second write updates the existing lists instead of adding new ones. The hidden remark
  // keeps 150 / 1000 = 0.15 although its width is now 10, while the name gets 300 / 1000 = 0.3.
  SchrijfCalcLayout(m, k, 1000, 0, 0, 3);
  ASSERT_EQ(m.FloatListCount(), 2);
  EXPECT_FLOAT_EQ(m.FloatList(0)->Get(2), 0.5f);  // bounds untouched
  EXPECT_FLOAT_EQ(m.FloatList(1)->Get(ckOpmerking), 0.15f);
  ASSERT_EQ(m.IntListCount(), 1);
  EXPECT_EQ(m.IntList(0)->Count(), 3);
  EXPECT_EQ(m.IntList(0)->Get(2), 3);

  // Reading at twice the width doubles the pixels: 0.3 × 2000 = 600 for the name and 0.15 × 2000 =
  // 300 for the remark.
  TCalcKolommen terug(2000);
  ASSERT_TRUE(LeesCalcLayout(m, 2000, terug));
  EXPECT_EQ(terug.Breedte(ckNaam), 600);
  EXPECT_FALSE(terug.Zichtbaar(ckOpmerking));
  EXPECT_EQ(terug.Breedte(ckOpmerking), 300);
}
