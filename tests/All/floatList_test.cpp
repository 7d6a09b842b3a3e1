// TFloatList: growing with 1.0, stream layout, copies, text.
#include "All/floatList.h"

#include <gtest/gtest.h>

#include "All/zylFormat.h"
#include "All/zylStream.h"

namespace {

// Checks a list of floats through its visible values and its exact stream bytes. Loading appends
// to what the list already holds, while Assign replaces it with separate copies.
TEST(FloatList, SetCountGrowsWithOneAndShrinksFromTheEnd) {
  TFloatList l{0.5f, 2.0f};
  l.SetCount(5);
  EXPECT_EQ(l.Values(), (std::vector<float>{0.5f, 2.0f, 1.0f, 1.0f, 1.0f}));
  l.SetCount(1);
  EXPECT_EQ(l.Values(), (std::vector<float>{0.5f}));
  EXPECT_TRUE(l.OwnsItem());
}

TEST(FloatList, StreamLayoutAndAppendingLoad) {
  TMemoryStream s;
  TFloatList{1.0f, -2.5f}.SaveToStream(s);
  // A little-endian 32-bit count, then four bytes for each float: 1.0 is 0x3F800000 and -2.5 is
  // 0xC0200000.
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0x20, 0xC0}));
  s.SetPosition(0);
  TFloatList l{3.0f};
  l.LoadFromStream(s);
  EXPECT_EQ(l.Values(), (std::vector<float>{3.0f, 1.0f, -2.5f}));
  EXPECT_EQ(l.Sum(), 1.5f);

  // Six bytes keep the count of 2 but only half of the first float.
  s.SetSize(6);
  s.SetPosition(0);
  EXPECT_THROW(TFloatList().LoadFromStream(s), EStreamError);
}

TEST(FloatList, AssignMakesHoldersOfItsOwn) {
  TFloatList a{1.0f, 2.0f}, b{9.0f};
  b.Assign(a);
  b.Put(0, 7.0f);
  EXPECT_EQ(a.Get(0), 1.0f);
  EXPECT_EQ(b.Values(), (std::vector<float>{7.0f, 2.0f}));
  b.Insert(0, 4.0f);
  EXPECT_EQ(b[0], 4.0f);
  EXPECT_THROW(b.Insert(9, 1.0f), EListError);
}

TEST(FloatList, TextUsesTheDecimalSeparator) {
  // The separator is a global setting, so it is saved here and put back for other tests.
  const char old = FormatSettings().DecimalSeparator;
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(FloatListText(TFloatList{1.5f, 2.0f, 0.1f}, ';'), "1,5;2;0,1");
  EXPECT_EQ(FloatListText(TFloatList(), ';'), "");
  FormatSettings().DecimalSeparator = old;
}

}  // namespace
