// TBoolList: stream layout, loading, joined text.
#include "All/boolList.h"

#include <gtest/gtest.h>

#include "All/zylStream.h"

namespace {

TEST(BoolList, StreamLayoutAndAppendingLoad) {
  TMemoryStream s;
  TBoolList{true, false, true}.SaveToStream(s);
  // A four-byte count, low byte first, then one byte for each value.
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 1}));

  TMemoryStream in(std::string("\x02\x00\x00\x00\x00\x07", 6));  // any non-zero byte is true
  // The list starts with one value, and the bytes 0 and 7 are appended as false and true.
  TBoolList l{true};
  l.LoadFromStream(in);
  EXPECT_EQ(l.Values(), (std::vector<bool>{true, false, true}));

  // The count promises two values but only one byte follows, which raises an error.
  TMemoryStream shortStream(std::string("\x02\x00\x00\x00\x01", 5));
  EXPECT_THROW(TBoolList().LoadFromStream(shortStream), EStreamError);
}

TEST(BoolList, JoinedText) {
  EXPECT_EQ(TBoolList({true, false}).JoinedText(';'), "true;false");
  EXPECT_EQ(TBoolList().JoinedText(';'), "");
}

}  // namespace
