// TTypedList: item-class checks, ownership, the naming rule's list pairs,
// index errors, growing, key-based lookup and sorting.
#include "All/TypedLi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "All/Intlist.h"

namespace {

int alive = 0;  // live TDier instances, to see which operations free items

// Only the two written constructors raise the counter while the destructor lowers it, so a
// constructor added later must count too or TearDown reports a wrong balance.
class TDier : public TObject {
  ZYL_CLASS(TDier, TObject)
 public:
  TDier() { ++alive; }
  explicit TDier(int n) : nr(n) { ++alive; }
  ~TDier() override { --alive; }
  int nr = 0;
};
class THond : public TDier {
  ZYL_CLASS(THond, TDier)
 public:
  using TDier::TDier;
};
// Shares only TObject with TDier, so it serves as the item a TDier list must refuse. It leaves the
// alive counter alone.
class TKat : public TObject {
  ZYL_CLASS(TKat, TObject)
};

ZYL_DECLARE_LISTS(TDier)
ZYL_DECLARE_LISTS_FROM(THond, TDierList)

// A list that finds by key, as id lists do.
class TDierNrList : public TTypedListOf<TDier, TDierList> {
  ZYL_CLASS(TDierNrList, TDierList)
 public:
  // Matches on nr instead of on the pointer, and the first match wins. The cast is unchecked, so
  // obj must point to a TDier; a null or another class would be read as one.
  int IndexOf(const TObject* obj) const override {
    const int nr = static_cast<const TDier*>(obj)->nr;
    for (int i = 0; i < Count(); ++i)
      if (Get(i)->nr == nr) return i;
    return -1;
  }
};

class TypedList : public ::testing::Test {
 protected:
  void SetUp() override { alive = 0; }
  // Runs after the test body has returned, so its local items and lists are already destroyed. A
  // positive count means a leak, a negative one a double delete.
  void TearDown() override { EXPECT_EQ(alive, 0) << "items leaked or freed twice"; }
};

TEST_F(TypedList, NamingRuleGivesTypedPairs) {
  TDierList plain;
  TDierListO owning;
  THondListO honden;
  EXPECT_FALSE(plain.OwnsItem());
  EXPECT_TRUE(owning.OwnsItem());
  EXPECT_EQ(owning.ItemClass(), TDier::StaticClass());
  EXPECT_EQ(honden.ItemClass(), THond::StaticClass());
  EXPECT_TRUE(honden.OwnsItem());
  EXPECT_TRUE(Is<TDierList>(&honden));
  EXPECT_TRUE(Is<THondList>(&honden));
  // THondListO descends from THondList and so from TDierList, but not from TDierListO. Ask
  // OwnsItem whether a list owns its items; the class test would miss this one.
  EXPECT_FALSE(Is<TDierListO>(&honden));
  EXPECT_EQ(honden.ClassName(), "THondListO");
}

TEST_F(TypedList, WrongItemClassIsRefusedAndListUnchanged) {
  TDierListO dieren;
  TKat kat;
  dieren.Add(new THond(1));  // a descendant is welcome
  try {
    dieren.Add(&kat);
    FAIL() << "TKat accepted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDier expected but parameter has type TKat");
  }
  THondList honden;
  TDier dier;
  // The cast to TObject* gets a plain TDier past the compiler, so the refusal has to come from the
  // item-class check at run time.
  EXPECT_THROW(honden.Add(static_cast<TObject*>(&dier)), Exception);
  EXPECT_THROW(dieren.Insert(0, &kat), Exception);
  EXPECT_THROW(dieren.Put(0, &kat), Exception);
  EXPECT_THROW(dieren.Remove(&kat), Exception);
  // kat lives on the stack, so an owning list that had taken it in would delete it on destruction.
  // The count still stands at the one THond.
  EXPECT_EQ(dieren.Count(), 1);
  EXPECT_THROW(dieren.Add(static_cast<TDier*>(nullptr)), EZylAssertion);
}

TEST_F(TypedList, OwningListFreesOnlyWhereItShould) {
  struct Case {
    const char* op;
    void (*run)(TDierListO&);
    int aliveAfter;  // of the three items
  };
  // Static so that the lambdas below can reach it without a capture; a capturing lambda would not
  // convert to the plain function pointer in Case.
  static TDier* kept = nullptr;
  const Case cases[] = {
      {"Delete", [](TDierListO& l) { l.Delete(1); }, 2},
      {"Remove", [](TDierListO& l) { EXPECT_TRUE(l.Remove(l[0])); }, 2},
      {"Clear", [](TDierListO& l) { l.Clear(); }, 0},
      {"Truncate", [](TDierListO& l) { l.Truncate(1); }, 1},
      {"SetCount", [](TDierListO& l) { l.SetCount(0); }, 0},
      {"DeleteLast", [](TDierListO& l) { l.DeleteLast(); }, 2},
      {"Put",
       [](TDierListO& l) {
         // Put hands back no pointer and does not free the item it displaces, so the old one is
         // saved first. Three items plus the new one make the expected 4.
         kept = l[0];
         l.Put(0, new TDier(9));
       },
       4},
      {"Extract", [](TDierListO& l) { kept = l.Extract(0); }, 3},
      {"ExtractItem", [](TDierListO& l) { kept = l.ExtractItem(l.Last()); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    kept = nullptr;
    {
      TDierListO l;
      for (int i = 0; i < 3; ++i)
        l.Add(new TDier(i));
      c.run(l);
      EXPECT_EQ(alive, c.aliveAfter);
      EXPECT_TRUE(l.OwnsItem());
    }
    // For Put, 4 were alive and the list frees the 3 it still holds, which leaves the displaced
    // one. Where nothing was kept the count must be 0, and deleting the null pointer does nothing.
    EXPECT_EQ(alive, kept ? 1 : 0);  // destruction freed the rest
    delete kept;
  }
  EXPECT_EQ(TDierListO().Extract(0), nullptr);
}

TEST_F(TypedList, OwnershipAndAssignGuards) {
  TDierListO owning;
  TDierList plain;
  TDier a(1), b(2);
  plain.Add(&a);
  plain.Add(&b);
  try {
    // a and b are stack objects: a list that became their owner while holding them would delete
    // them in its destructor.
    plain.SetOwnsItem(true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "OwnsItem can only be changed with an empty list");
  }
  try {
    // Refused although the source does not own its items, because the target does: it would end up
    // freeing a and b.
    owning.Assign(plain);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "clonen van owned typedlist");
  }
  EXPECT_TRUE(owning.IsEmpty());

  TDierList copy;
  copy.Add(&b);
  // Assign replaces what was there, so the earlier &b does not make it three. AddList below
  // appends, and lets the same pointers in a second time: 2 + 2 = 4.
  copy.Assign(plain);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy[0], &a);  // the same objects, not copies
  EXPECT_EQ(copy[1], &b);
  copy.AddList(plain);
  EXPECT_EQ(copy.Count(), 4);
  EXPECT_THROW(plain.SetItemClass(TKat::StaticClass()), EZylAssertion);
}

TEST_F(TypedList, IndexErrors) {
  TDierList l;
  TDier a;
  l.Add(&a);
  // With one item, Get, Put and Delete accept index 0 only, while Insert also accepts 1, the
  // position just past the end. Move needs an existing target position, so 1 is refused there.
  EXPECT_THROW(l.Get(1), EListError);
  EXPECT_THROW(l.Get(-1), EListError);
  EXPECT_THROW(l.Put(1, &a), EListError);
  EXPECT_THROW(l.Delete(1), EListError);
  EXPECT_THROW(l.Insert(2, &a), EListError);
  EXPECT_THROW(l.Move(0, 1), EListError);
  l.Insert(1, &a);  // Insert at Count appends
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(TDierList().Last(), nullptr);
}

TEST_F(TypedList, SetCountGrowsOwningListWithInstancesOfTheItemClass) {
  THondListO honden;
  honden.Add(new THond(5));
  // Two items are added to the one present, built from the list's item class, so they are THond
  // and not TDier. The existing item keeps its place.
  honden.SetCount(3);
  ASSERT_EQ(honden.Count(), 3);
  EXPECT_EQ(honden[2]->ClassType(), THond::StaticClass());
  EXPECT_EQ(honden[0]->nr, 5);
  TDierList plain;
  // A list that does not own its items refuses to grow this way, as nobody would free the
  // instances it made.
  EXPECT_THROW(plain.SetCount(1), EZylAssertion);
}

TEST_F(TypedList, KeepIndexesAndMove) {
  TDierListO l;
  for (int i = 0; i < 5; ++i)
    l.Add(new TDier(i));
  // The argument names the items that stay. Of 0 to 4, the items 1, 3 and 4 are removed and freed,
  // hence alive is 2.
  l.KeepIndexes(TIntList{0, 2});
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[0]->nr, 0);
  EXPECT_EQ(l[1]->nr, 2);
  EXPECT_EQ(alive, 2);
  l.Add(new TDier(7));
  // The list holds 0, 2, 7; taking index 2 out and putting it at index 0 gives 7, 0, 2.
  l.Move(2, 0);
  std::string order;
  for (TDier* d : l)
    order += std::to_string(d->nr);
  EXPECT_EQ(order, "702");
}

TEST_F(TypedList, KeyBasedIndexOfDrivesRemoveAndFindSame) {
  TDierNrList l;
  // The class descends from the list that does not own, so ownership is switched on here, while
  // the list is still empty as SetOwnsItem demands.
  l.SetOwnsItem(true);
  l.Add(new TDier(1));
  TDier* two = l.Add(new TDier(2));
  TDier probe(2);
  EXPECT_EQ(l.FindSame(&probe), two);
  TDier other(3);
  // Without a match FindSame answers its own argument, not null, so compare the result with the
  // argument to tell whether something was found.
  EXPECT_EQ(l.FindSame(&other), &other);
  EXPECT_TRUE(l.Remove(&probe));  // frees the list's own equal item
  EXPECT_EQ(l.Count(), 1);
  EXPECT_FALSE(l.Remove(&other));
}

TEST_F(TypedList, SortOrdersAndSurvivesInconsistentCompare) {
  TDierListO l;
  for (int nr : {5, 3, 9, 1, 3})
    l.Add(new TDier(nr));
  l.Sort([](TDier* a, TDier* b) { return a->nr - b->nr; });
  std::string order;
  for (TDier* d : l)
    order += std::to_string(d->nr);
  EXPECT_EQ(order, "13359");

  int descending = -1;
  l.Sort(
      [](void* ctx, TObject* a, TObject* b) {
        // The factor -1 from the context turns the order round: for 9 and 1 the result is -1 * 8 =
        // -8, so 9 comes first.
        return *static_cast<int*>(ctx) * (static_cast<TDier*>(a)->nr - static_cast<TDier*>(b)->nr);
      },
      &descending);
  EXPECT_EQ(l[0]->nr, 9);
  EXPECT_EQ(l.Last()->nr, 1);

  for (int i = 0; i < 200; ++i)
    l.Add(new TDier(i));
  std::mt19937 rng(7);
  // Answers -1, 0 or 1 at random, so it contradicts itself; std::sort would have undefined
  // behaviour with such an order. The fixed seed gives the same numbers on each run.
  l.Sort([&rng](TDier*, TDier*) { return static_cast<int>(rng() % 3) - 1; });
  std::vector<int> nrs;
  for (TDier* d : l)
    nrs.push_back(d->nr);
  std::sort(nrs.begin(), nrs.end());
  EXPECT_EQ(nrs.size(), 205u);
  // The 5 first items and 200 new ones make 205. The values 5, 3, 9, 1, 3 all occur in 0 to 199
  // already, so 200 distinct ones remain; std::unique needs the sort above to count them.
  EXPECT_EQ(std::unique(nrs.begin(), nrs.end()) - nrs.begin(), 200);  // nothing lost or doubled
}

}  // namespace
