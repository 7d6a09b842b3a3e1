// TIntList: stream layout, appending loads, sorting, joining.
#include "All/Intlist.h"

#include <gtest/gtest.h>

#include "All/zylStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(IntList, StreamLayoutAndAppendingLoad) {
  TMemoryStream s;
  TIntList{1, -2}.SaveToStream(s);
  // The count comes first, then the values, each as four bytes with the lowest first: -2 is
  // 0xFFFFFFFE and is stored as FE FF FF FF.
  EXPECT_EQ(s.Bytes(), (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

  s.SetPosition(0);
  TIntList l{7};
  l.LoadFromStream(s);
  EXPECT_EQ(l.Values(), (std::vector<int32_t>{7, 1, -2}));
  // The load above moved the position to the end, so the stream is set back before it is read
  // again.
  s.SetPosition(0);
  EXPECT_EQ(TIntList(s).Values(), (std::vector<int32_t>{1, -2}));
}

TEST(IntList, StreamEndingBeforeTheCountRaisesAndKeepsWhatWasRead) {
  TMemoryStream s;
  // The count promises three values but only the 5 follows, so the second value cannot be read.
  s.WriteInt32(3);
  s.WriteInt32(5);
  s.SetPosition(0);
  TIntList l;
  EXPECT_THROW(l.LoadFromStream(s), EStreamError);
  EXPECT_EQ(l.Values(), (std::vector<int32_t>{5}));
}

TEST(IntList, SortUniqueAndJoinedText) {
  TIntList l{3, 1, 3, 2, 1};
  l.SortUnique();
  EXPECT_EQ(l.Values(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(l.CommaText(), "1,2,3");
  EXPECT_EQ(l.JoinedText(';'), "1;2;3");
  EXPECT_EQ(TIntList().CommaText(), "");
  EXPECT_EQ(l.Sum(), 6);
  EXPECT_EQ(TIntList({INT32_MAX, 1}).Sum(), INT32_MIN);  // 32-bit arithmetic
}

TEST(IntList, JoinedTextIsCutAt255Characters) {
  TIntList l;
  for (int i = 0; i < 100; ++i)
    l.Add(12345);
  // Uncut, the text would have 500 digits and 99 commas, 599 characters.
  const std::string text = l.CommaText();
  // 42 times "12345," and "123" fill 255 characters; the last one is dropped.
  EXPECT_EQ(text.size(), 254u);
  EXPECT_EQ(text.substr(text.size() - 3), ",12");
}

TEST(IntList, IndexErrors) {
  TIntList l{1};
  EXPECT_THROW(l.Get(1), EListError);
  EXPECT_THROW(l.Put(-1, 0), EListError);
  // Insert takes an index up to the count: with one value, 2 is refused, while 1, used below,
  // appends.
  EXPECT_THROW(l.Insert(2, 0), EListError);
  EXPECT_THROW(TIntList().First(), EListError);
  l.Insert(1, 4);
  EXPECT_EQ(l.Last(), 4);
  EXPECT_EQ(l.IndexOf(4), 1);
  EXPECT_EQ(l.IndexOf(9), -1);
}

}  // namespace
