// Expression tokens: argument slots, value buffer growth, equality of nodes and
// the bound of the token pool.
#include "dbengine/sql/exprToken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds tokens by hand, without a parser, and checks what their fields and value buffers hold
// after each call. Tokens point at their children without copying them, while value bytes belong
// to the token itself, so the copying tests look at addresses for the first and at contents for
// the second. The pool tests follow a token through Pop, use and Push, first on one thread and
// then on four, where marks written into the tokens reveal a double hand-out. The last test checks
// two small shape predicates on tokens filled in directly.
TEST(ExpToken, ArgumentSlotsGrowWithNilEntries) {
  TExpToken t, a;
  EXPECT_EQ(t.GetArgument(5), nullptr);
  t.SetArgument(3, &a);
  ASSERT_EQ(t.ArgumentCount(), 4u);
  EXPECT_EQ(t.GetArgument(0), nullptr);
  EXPECT_EQ(t.GetArgument(2), nullptr);
  EXPECT_EQ(t.GetArgument(3), &a);
  t.Arguments.clear();
}

TEST(ExpToken, ValueBufferGrowsIn256ByteSteps) {
  TExpToken t;
  EXPECT_EQ(t.ReservedBytes(), 256);
  t.SetDataSize(0);
  EXPECT_EQ(t.ReservedBytes(), 256);
  t.Value()[10] = 7;
  // 300 bytes no longer fit in one step of 256, so the buffer goes to two steps, 512. In the same
  // way 600 bytes take three steps, 768.
  t.SetDataSize(300);
  EXPECT_EQ(t.ReservedBytes(), 512);
  EXPECT_EQ(t.Value()[10], 7);   // old bytes kept
  EXPECT_EQ(t.Value()[400], 0);  // new ones zeroed
  // Clear gives a grown buffer back to one zeroed step and sets both estimates to -1, not to 0.
  t.Clear();
  EXPECT_EQ(t.ReservedBytes(), 256);
  EXPECT_EQ(t.Value()[10], 0);
  EXPECT_EQ(t.EstimatedCount, -1);
  EXPECT_EQ(t.EstimatedCost, -1);
}

TEST(ExpToken, AssignSharesChildrenAndCopiesTheWholeBuffer) {
  TExpToken src, child, dst;
  src.Kind = ekBinaryOperator;
  src.Left = &child;
  src.SetDataSize(600);
  // Byte 599 is the last of the 600 data bytes, so a copy that stopped at the first 256-byte step
  // would lose it.
  src.Value()[599] = 9;
  src.Arguments.push_back(&child);
  dst.Assign(src);
  EXPECT_EQ(dst.Left, &child);
  EXPECT_EQ(dst.Arguments.at(0), &child);
  EXPECT_EQ(dst.ReservedBytes(), 768);
  EXPECT_EQ(dst.Value()[599], 9);
}

TEST(ExpToken, AssignCopiesNamesAndFieldsAndClearEmptiesThemAll) {
  TExpToken src, child, dst;
  src.Text = "501 - Groep";
  src.ColumnName = "Groep";
  src.TableName = "Taken";
  src.Arguments = {&child, nullptr};
  src.Kind = ekColumn;
  src.EstimatedCost = 7;
  src.Scale = 2;
  src.Right = &child;
  dst.Assign(src);
  EXPECT_EQ(dst.Text, "501 - Groep");
  EXPECT_EQ(dst.ColumnName, "Groep");
  EXPECT_EQ(dst.TableName, "Taken");
  EXPECT_EQ(dst.Arguments, src.Arguments);
  EXPECT_EQ(dst.Kind, ekColumn);
  EXPECT_EQ(dst.EstimatedCost, 7);
  EXPECT_EQ(dst.Scale, 2);
  EXPECT_EQ(dst.Right, &child);
  dst.Clear();
  // Comparing with a newly built token keeps these checks right when a field's default value
  // changes.
  const TExpToken fresh;
  EXPECT_TRUE(dst.Text.empty() && dst.ColumnName.empty() && dst.TableName.empty());
  EXPECT_TRUE(dst.Arguments.empty());
  EXPECT_EQ(dst.Kind, fresh.Kind);
  EXPECT_EQ(dst.EstimatedCost, fresh.EstimatedCost);
  EXPECT_EQ(dst.Scale, fresh.Scale);
  EXPECT_EQ(dst.Right, nullptr);
  src.Arguments.clear();
}

TEST(ExpToken, ClearAndAssignLeavesWhatClearThenAssignLeaves) {
  // A used token keeps bytes, marks and a grown buffer; the copy must not
  // let any of them show through.
  auto used = [](int32_t size) {
    auto t = std::make_unique<TExpToken>();
    t->Text = "oud";
    t->LeftOffset = t->WritePosition = 3;
    t->SetDataSize(size);
    // The whole reserved buffer is filled, not just the data bytes, so a byte the copy neither
    // overwrites nor zeroes shows up in the final comparison.
    std::fill(t->Value(), t->Value() + t->ReservedBytes(), uint8_t(0xAB));
    return t;
  };
  auto source = [](int32_t size) {
    auto t = std::make_unique<TExpToken>();
    t->Text = "501 - Groep";
    t->Kind = ekColumn;
    t->DataType = kdtInteger;
    if (size == 0) {
      t->ReserveValue(0);  // no buffer at all
      return t;
    }
    t->SetDataSize(size);
    t->Value()[0] = 5;
    t->Value()[size - 1] = 6;
    return t;
  };
  // A used size of 4 stays within 256 bytes and 700 takes 768. The sources have no buffer, 256 or
  // 512 bytes, so the copy has to grow, shrink and keep its buffer.
  for (int32_t usedSize : {4, 700})
    for (int32_t sourceSize : {0, 4, 300}) {
      SCOPED_TRACE(std::to_string(usedSize) + " " + std::to_string(sourceSize));
      auto expected = used(usedSize), got = used(usedSize);
      const auto s = source(sourceSize);
      expected->Clear();
      expected->Assign(*s);
      got->ClearAndAssign(*s);
      EXPECT_EQ(got->Text, expected->Text);
      EXPECT_EQ(got->Kind, expected->Kind);
      EXPECT_EQ(got->DataSize, expected->DataSize);
      EXPECT_EQ(got->LeftOffset, 0);
      EXPECT_EQ(got->WritePosition, 0);
      // This must stop the test on a mismatch, because the next line reads both buffers over the
      // length of the first one.
      ASSERT_EQ(got->ReservedBytes(), expected->ReservedBytes());
      EXPECT_TRUE(std::equal(got->Value(), got->Value() + got->ReservedBytes(), expected->Value()));
    }
}

TEST(ExpToken, IsSameAs) {
  auto column = [](const char* table, const char* name) {
    auto t = std::make_unique<TExpToken>();
    t->Kind = ekColumn;
    t->TableName = table;
    t->ColumnName = name;
    return t;
  };
  // Table and column names are compared without regard to case.
  EXPECT_TRUE(column("a", "Name")->IsSameAs(*column("A", "NAME")));
  EXPECT_FALSE(column("a", "Name")->IsSameAs(*column("b", "Name")));

  auto integer = [](int32_t v) {
    auto t = std::make_unique<TExpToken>();
    t->Kind = ekConstant;
    t->DataType = kdtInteger;
    t->SetDataSize(4);
    t->PutI32(v);
    return t;
  };
  EXPECT_TRUE(integer(1)->IsSameAs(*integer(1)));
  EXPECT_FALSE(integer(1)->IsSameAs(*integer(2)));

  TExpToken nullConst, emptyString;
  nullConst.Kind = emptyString.Kind = ekConstant;
  nullConst.IsNull = true;
  emptyString.DataType = kdtString;
  emptyString.PutText("");
  EXPECT_TRUE(emptyString.IsNull);
  // Both constants are marked null here, and that alone does not make them the same.
  EXPECT_FALSE(nullConst.IsSameAs(emptyString));
}

TEST(ExpTokenStack, KeepsAtMost256AndClearsWhatItHandsOut) {
  TExpTokenStack pool;
  TExpToken* t = pool.Pop();
  t->Text = "x";
  t->SetDataSize(700);
  // Push takes the pointer by reference and sets it to nil, so the caller cannot go on using a
  // token the pool now holds.
  pool.Push(t);
  EXPECT_EQ(t, nullptr);
  TExpToken* again = pool.Pop();
  EXPECT_TRUE(again->Text.empty());
  EXPECT_EQ(again->ReservedBytes(), 256);
  EXPECT_EQ(again->DataSize, 0);
  pool.Push(again);

  std::vector<TExpToken*> many;
  // All 257 tokens are taken before one goes back, so they are all different and the last Push
  // finds the pool already holding 256.
  for (int i = 0; i < 257; ++i)
    many.push_back(pool.Pop());
  for (auto*& p : many)
    pool.Push(p);
  EXPECT_EQ(pool.IdleCount(), 256u);
}

TEST(ExpTokenStack, HandsEachIdleTokenToOneThreadAtATime) {
  // Each thread marks what it holds with its own number and checks the mark
  // before giving the token back: a token handed out twice is overwritten
  // by its other holder (and freed twice at the end).
  TExpTokenStack pool;
  std::vector<std::thread> threads;
  // Each thread counts in its own element, which needs no lock; the vector is read after the
  // joins.
  std::vector<int> faults(4, 0);
  for (int n = 0; n < 4; ++n) {
    threads.emplace_back([&pool, &faults, n] {
      for (int i = 0; i < 20000; ++i) {
        TExpToken* a = pool.Pop();
        TExpToken* b = pool.Pop();
        // The marks run from 1 to 4 for the first token and from 11 to 14 for the second, so no
        // two holders write the same number.
        a->FieldNumber = static_cast<uint16_t>(n + 1);
        b->FieldNumber = static_cast<uint16_t>(n + 11);
        // Yielding between writing and checking the marks gives another holder of the same token
        // time to overwrite them.
        std::this_thread::yield();
        if (a == b || a->FieldNumber != n + 1 || b->FieldNumber != n + 11) ++faults[n];
        pool.Push(b);
        pool.Push(a);
      }
    });
  }
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(faults, std::vector<int>(4, 0));
  // At most two tokens a thread were ever out, each kept once.
  const size_t count = pool.IdleCount();
  std::set<TExpToken*> idle;
  for (size_t i = 0; i < count; ++i)
    idle.insert(pool.PopUnreset());
  EXPECT_LE(count, 8u);
  // The set drops duplicates, so equal sizes mean that no token was in the pool twice. It also
  // makes the deletes below free each one once.
  EXPECT_EQ(idle.size(), count);
  for (TExpToken* t : idle)
    delete t;
}

TEST(ExpToken, OptimiserShapeTests) {
  TExpToken upper, col, other;
  upper.Kind = ekFunction;
  upper.OpCode = eoUpper;
  col.Kind = ekColumn;
  upper.Arguments = {&col};
  EXPECT_TRUE(IsUpperOfColumn(&upper));
  // The argument is now a token that was not made a column, so UPPER alone is not enough for the
  // test to hold.
  upper.Arguments = {&other};
  EXPECT_FALSE(IsUpperOfColumn(&upper));
  upper.Arguments.clear();
  upper.OpCode = eoTextSearch;
  EXPECT_TRUE(IsTextSearch(&upper));
  EXPECT_FALSE(IsTextSearch(nullptr));
}

}  // namespace
