// The undo factory's groups and records, and the copy tracker.
#include "DataAccess/zylUndoU.h"

#include <gtest/gtest.h>

#include "classes/concrArtikelU.h"
#include "classes/prijsU.h"

namespace {

TMoney UndoEuro(int e) {
  return TMoney(e) * 10000;
}

}  // namespace

TEST(UndoFactory, GroupsAreUndoneNewestFirstBackToTheFirstValue) {
  TObject artikel;  // a price answers only under its article
  TArtikelPrijs prijs;
  prijs.SetOwnerUnchecked(&artikel);
  prijs.SetPrijs(0, UndoEuro(10));
  prijs.SetPercVerkoop(UndoEuro(20));
  prijs.SetNeedsSaving(false);
  TSessionUndoFactory undo;

  // Recording off: nothing is kept.
  EXPECT_EQ(undo.PrijsChanged(&prijs), nullptr);
  EXPECT_TRUE(undo.IsEmpty());

  undo.SetEnabled(true);
  undo.BeginGroup();
  undo.PrijsChanged(&prijs);
  prijs.SetPrijs(0, UndoEuro(12));
  prijs.SetPercVerkoop(UndoEuro(30));
  undo.PrijsChanged(&prijs);  // the same price twice in one group
  prijs.SetPrijs(0, UndoEuro(15));
  undo.EndGroup();
  undo.PrijsChanged(&prijs);  // outside a group: a group of its own
  prijs.SetPrijs(0, UndoEuro(20));
  EXPECT_EQ(undo.GroupCount(), 2);

  undo.UndoLast();
  EXPECT_EQ(prijs.GetPrijs(0), UndoEuro(15));
  EXPECT_TRUE(prijs.NeedsSaving());  // as recorded: changed but unsaved
  undo.UndoLast();
  EXPECT_EQ(prijs.GetPrijs(0), UndoEuro(10));
  EXPECT_EQ(prijs.GetPercVerkoop(), UndoEuro(20));
  EXPECT_FALSE(prijs.NeedsSaving());
  EXPECT_TRUE(undo.IsEmpty());
  undo.UndoLast();  // no group: nothing happens
  EXPECT_EQ(prijs.GetPrijs(0), UndoEuro(10));
}

TEST(UndoFactory, EmptyGroupsUndoAllClearAndCalculationArticles) {
  TSessionUndoFactory undo;
  undo.SetEnabled(true);
  undo.BeginGroup();
  undo.EndGroup();
  EXPECT_FALSE(undo.IsEmpty());  // an empty group is on the stack
  undo.Clear();
  EXPECT_TRUE(undo.IsEmpty());

  // One group per calculation article, as the margin visitor records them.
  TConcrArtikel a, b;
  a.SetPrijs(0, UndoEuro(3));
  a.SetPrijs(1, UndoEuro(4));
  b.SetPrijs(0, UndoEuro(5));
  b.SetPrijs(1, UndoEuro(6));
  for (TConcrArtikel* x : {&a, &b}) {
    undo.BeginGroup();
    undo.AddConcrArtikelPrijsUndo(std::make_unique<TundoConcrArtikelPrijs>(x));
    undo.EndGroup();
    x->SetPrijs(0, UndoEuro(99));
    x->SetPrijs(1, UndoEuro(99));
  }
  undo.UndoAll();
  EXPECT_EQ(a.GetPrijs(0), UndoEuro(3));
  EXPECT_EQ(a.GetPrijs(1), UndoEuro(4));
  EXPECT_EQ(b.GetPrijs(0), UndoEuro(5));
  EXPECT_EQ(b.GetPrijs(1), UndoEuro(6));
  EXPECT_TRUE(undo.IsEmpty());

  undo.SetEnabled(false);
  undo.AddConcrArtikelPrijsUndo(std::make_unique<TundoConcrArtikelPrijs>(&a));
  EXPECT_TRUE(undo.IsEmpty());

  TArtikelPrijs prijs;
  EXPECT_EQ(TSessionUndoFactory::UndoClassFor(&prijs, 0), TUndoArtikelPrijsChange::StaticClass());
  EXPECT_EQ(TSessionUndoFactory::UndoClassFor(&a, 0), nullptr);
  EXPECT_EQ(TSessionUndoFactory::UndoClassFor(&a, 1), TUndoDelete::StaticClass());
  EXPECT_EQ(TSessionUndoFactory::UndoClassFor(&a, 2), TUndoInsert::StaticClass());
  EXPECT_EQ(TSessionUndoFactory::UndoClassFor(&a, 3), nullptr);
}

TEST(CopyTracker, FindsTheFirstCopyOfASource) {
  TObject source, other, copy1, copy2;
  TCopyTrackerObjs tracker;
  tracker.Add(&source, &copy1);
  tracker.Add(&source, &copy2);
  EXPECT_EQ(tracker.FindCopy(&source), &copy1);
  EXPECT_EQ(tracker.FindCopy(&other), nullptr);
  EXPECT_THROW(tracker.Add(&other, nullptr), EZylAssertion);
}
