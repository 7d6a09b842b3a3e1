// The one-list choosers' remembered state: first use, indexes beyond the
// list, preset objects, and shapes that do not fit.
#include <gtest/gtest.h>

#include <memory>

#include "All/zylMoney.h"
#include "UI/kies/core/kiesKeuzeU.h"

namespace {

// Four consecutive values from a: 7 gives 7, 8, 9, 10. The first value therefore tells which list
// a memento holds. The caller owns the list, and a temporary one is gone once the calling
// statement ends.
std::unique_ptr<TFloatList> KiesTestBounds(float a) {
  auto list = std::make_unique<TFloatList>();
  for (float v : {a, a + 1, a + 2, a + 3})
    list->Add(v);
  return list;
}

// A plain vector lets one EXPECT_EQ check count, order and values together.
std::vector<int> KiesTestInts(const TIntList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i)
    out.push_back(list[i]);
  return out;
}

}  // namespace

TEST(KiesLijst, FirstUseSelectsNothingAndShapesTheMemento) {
  TConcrmemento m(1014, -1);
  // The restore also writes: it leaves the given bounds in the first float list and adds the empty
  // lists that a later store fills.
  const TKiesLijstStand stand = KiesLijstHerstel(m, *KiesTestBounds(10), 5, false, false);
  EXPECT_FALSE(stand.applyBounds);
  EXPECT_TRUE(stand.selected.empty());
  EXPECT_EQ(stand.topIndex, -1);
  ASSERT_EQ(m.FloatListCount(), 2);
  EXPECT_EQ(m.FloatList(0)->Count(), 4);
  EXPECT_EQ(m.FloatList(1)->Count(), 0);
  ASSERT_EQ(m.IntListCount(), 2);
  EXPECT_EQ(m.IntList(0)->Count() + m.IntList(1)->Count(), 0);
}

TEST(KiesLijst, RemembersSelectionAndTopWithinTheList) {
  struct {
    const char* naam;
    std::vector<int32_t> keuze;
    int top;
    int items;
    bool multi;
    bool preset;
    std::vector<int> verwacht;
    int verwachtTop;
  } gevallen[] = {
      {"single within", {2}, 1, 5, false, false, {2}, 1},
      {"single beyond: first item", {7}, 9, 5, false, false, {0}, -1},
      {"single, two values: first item", {1, 2}, 0, 5, false, false, {0}, 0},
      {"multi keeps those within", {4, 1, 5, -1}, 3, 5, true, false, {4, 1}, 3},
      {"multi with presets ignores memory", {1, 2}, 0, 5, true, true, {}, 0},
      {"empty list", {0}, 0, 0, false, false, {}, -1},
  };
  for (const auto& g : gevallen) {
    TConcrmemento m(1, -1);
    // The store gives the memento its fitting shape. The two integer lists, selection and top
    // index, are then overwritten directly to set up states such as a negative index or two values
    // for a single choice.
    KiesLijstBewaar(m, *KiesTestBounds(1), *KiesTestBounds(2), {}, 0);
    SetMementoIntArray(m, 0, g.keuze);
    SetMementoIntArray(m, 1, {g.top});
    // Valid indexes run from 0 to items - 1. With 5 items the multi choice {4, 1, 5, -1} keeps {4,
    // 1} in stored order, while the single choice {7} falls back to item 0 and its top index 9
    // becomes -1. With no items there is nothing to fall back to.
    const TKiesLijstStand stand =
        KiesLijstHerstel(m, *KiesTestBounds(50), g.items, g.multi, g.preset);
    EXPECT_TRUE(stand.applyBounds) << g.naam;
    EXPECT_EQ(stand.selected, g.verwacht) << g.naam;
    EXPECT_EQ(stand.topIndex, g.verwachtTop) << g.naam;
  }
}

TEST(KiesLijst, StoreAfterAMisfitShapeAndRoundTrip) {
  // One float list and no integer lists (another version's state): the
  // store must not fail and the next use restores what was stored.
  TConcrmemento m(1, -1);
  m.AddFloatList(*KiesTestBounds(3));
  // Called only for its repair of the shape; the result is not needed.
  KiesLijstHerstel(m, *KiesTestBounds(50), 4, true, false);
  EXPECT_EQ(m.FloatListCount(), 2);
  KiesLijstBewaar(m, *KiesTestBounds(7), *KiesTestBounds(8), {0, 3}, 2);
  EXPECT_EQ(KiesTestInts(*m.IntList(0)), (std::vector<int>{0, 3}));
  EXPECT_EQ(KiesTestInts(*m.IntList(1)), (std::vector<int>{2}));
  const TKiesLijstStand stand = KiesLijstHerstel(m, *KiesTestBounds(50), 4, true, false);
  EXPECT_EQ(stand.selected, (std::vector<int>{0, 3}));
  EXPECT_EQ(stand.topIndex, 2);
  // The stored 7 survives the restore that was offered 50.
  EXPECT_FLOAT_EQ(m.FloatList(0)->Get(0), 7);
}

TEST(KiesArtikelMemento, MisfitPartsAreRebuiltOnePerPart) {
  {  // first use
    TConcrmemento m(1014, -1);
    const TKiesArtikelStand s = KiesArtikelHerstel(m, *KiesTestBounds(5));
    EXPECT_FALSE(s.applyBounds);
    EXPECT_TRUE(s.save);
    EXPECT_FALSE(s.filter);
    EXPECT_EQ(s.producentId, -1);
    EXPECT_FLOAT_EQ(m.FloatList(0)->Get(0), 5);
    EXPECT_TRUE(MementoBoolShapeIs(m, {2}));
    EXPECT_EQ(KiesTestInts(*m.IntList(0)), (std::vector<int>{-1}));
  }
  {  // stored state comes back
    TConcrmemento m(1014, -1);
    // Each value differs from its first-use default, so an unwanted reset would show.
    KiesArtikelBewaar(m, *KiesTestBounds(1), false, true, 12);
    const TKiesArtikelStand s = KiesArtikelHerstel(m, *KiesTestBounds(5));
    EXPECT_TRUE(s.applyBounds);
    EXPECT_FALSE(s.save);
    EXPECT_TRUE(s.filter);
    EXPECT_EQ(s.producentId, 12);
  }
  {  // a supplier part of two values: reset, and the filter goes off
    TConcrmemento m(1014, -1);
    KiesArtikelBewaar(m, *KiesTestBounds(1), true, true, 12);
    // Only the supplier part misfits, so the stored bounds still apply. The filter was stored as
    // on, but goes off together with the lost supplier.
    SetMementoIntArray(m, 0, {12, 13});
    const TKiesArtikelStand s = KiesArtikelHerstel(m, *KiesTestBounds(5));
    EXPECT_TRUE(s.applyBounds);
    EXPECT_FALSE(s.filter);
    EXPECT_EQ(s.producentId, -1);
    EXPECT_EQ(KiesTestInts(*m.IntList(0)), (std::vector<int>{-1}));
  }
}

TEST(KiesGetal, TheNormTimeWithTwoDecimals) {
  // The expected text takes the separator from the program, so it holds under any locale.
  const std::string s(1, DecimalSeparatorChar());
  // 150000 shows as 15.00, a factor of 10000; an empty unit also drops the slash.
  EXPECT_EQ(KiesTijdnormTekst(150000, "m2"), "15" + s + "00 min/m2");
  EXPECT_EQ(KiesTijdnormTekst(150000, ""), "15" + s + "00 min");
}
