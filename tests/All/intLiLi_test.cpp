// Lists of value lists: nested stream layout, loading only into owning lists.
#include "All/intLiLi.h"

#include <gtest/gtest.h>

namespace {

// Checks that an outer list writes its count and then each inner list in turn, and that loading
// makes new inner lists and appends them. Since loading creates objects, it is only allowed on a
// list that owns its items.
TEST(ValueListLists, NestedStreamLayout) {
  TintListListO lists;
  lists.Add(new TIntList{5});
  lists.Add(new TIntList);
  TMemoryStream s;
  lists.SaveToStream(s);
  // Read as 32-bit numbers: two lists, the first with one value, 5, the second with none.
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));

  s.SetPosition(0);
  TintListListO loaded;
  loaded.Add(new TIntList{1});
  loaded.LoadFromStream(s);  // appends
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.Get(1)->Values(), std::vector<int32_t>{5});
  EXPECT_TRUE(loaded.Get(2)->IsEmpty());
}

TEST(ValueListLists, EachKindRoundTrips) {
  TMemoryStream s;
  TStringListListO strings;
  strings.Add(new TXStringList{"a", "bc"});
  TFloatListListO floats;
  floats.Add(new TFloatList{0.25f});
  TBoolListListO bools;
  bools.Add(new TBoolList{true, false});
  strings.SaveToStream(s);
  floats.SaveToStream(s);
  bools.SaveToStream(s);

  s.SetPosition(0);
  TStringListListO strings2;
  TFloatListListO floats2;
  TBoolListListO bools2;
  // Nothing separates the three in the stream, so they must be loaded in the order of saving; the
  // last check shows that each read exactly its own bytes.
  strings2.LoadFromStream(s);
  floats2.LoadFromStream(s);
  bools2.LoadFromStream(s);
  EXPECT_EQ(strings2.Get(0)->ToVector(), (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(floats2.Get(0)->Get(0), 0.25f);
  EXPECT_EQ(bools2.Get(0)->Values(), (std::vector<bool>{true, false}));
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(ValueListLists, BrokenStreamKeepsCompleteListsAndNonOwningListRefusesToLoad) {
  // The second list promises three values but has one. The length of 14 is given because the text
  // contains zero bytes.
  TMemoryStream s(
      std::string("\x02\x00\x00\x00"
                  "\x01\x00\x00\x00\x01"
                  "\x03\x00\x00\x00\x01",
                  14));
  TBoolListListO bools;
  EXPECT_THROW(bools.LoadFromStream(s), EStreamError);
  EXPECT_EQ(bools.Count(), 1);  // the half-read second list is freed, not kept

  s.SetPosition(0);
  TBoolListList plain;
  EXPECT_THROW(plain.LoadFromStream(s), EZylAssertion);
}

}  // namespace
