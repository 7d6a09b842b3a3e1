// Lists of memory streams: deep copy and its guards.
#include "All/memStrmLi.h"

#include <gtest/gtest.h>

namespace {

TEST(MemStrmList, AssignCopiesWholeContents) {
  auto source = NewMemStrmListO(2);
  source->Get(0)->WriteText("rtf");  // position at the end: the copy must still be whole
  TMemStrmListO copy;
  copy.EnsureCount(3);
  copy.Assign(*source);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_NE(copy.Get(0), source->Get(0));
  EXPECT_EQ(copy.Get(0)->DataString(), "rtf");
  EXPECT_EQ(copy.Get(0)->Position(), 0);
  EXPECT_EQ(copy.Get(1)->Size(), 0);
  copy.EnsureCount(1);
  EXPECT_EQ(copy.Count(), 2);
}

TEST(MemStrmList, AssignGuards) {
  TMemStrmListO owning;
  TMemStrmList plain;
  EXPECT_THROW(plain.Assign(owning), EZylAssertion);
  TTypedList other(TMemoryStream::StaticClass(), false);
  EXPECT_THROW(owning.Assign(other), EZylAssertion);
}

}  // namespace
