// Searching a list of named objects: hits by name (and an article's
// description), the cyclic walk, and hits that follow the owner's additions
// and removals.
#include "classes/namedLiSearcher.h"

#include <gtest/gtest.h>

#include "classes/artikelU.h"

namespace {

// The owner list is declared before the searcher, so the searcher is destroyed first and does not
// outlive the objects it searches. The constructor gives the searcher two callbacks: one that
// lists the owner's objects and one that counts the reported changes.
class NamedSearch : public ::testing::Test {
 protected:
  NamedSearch() {
    for (const char* name : {"Jansen", "de Vries", "Janssen", "Bakker", "JAN"})
      Add(name);
    searcher.Setup(
        [this](TNamedIDlist& list) {
          for (TNamedIdObject* o : owner)
            list.Add(o);
        },
        [this] { ++changes; });
  }
  // Appends by default, or inserts at the given index. The id is the count plus one, which stays
  // unique as long as nothing was removed before.
  TNamedIdObject* Add(const char* name, int at = -1) {
    auto* o = new TNamedIdObject(owner.Count() + 1, true);
    o->SetName(name);
    if (at < 0)
      owner.Add(o);
    else
      owner.Insert(at, o);
    return o;
  }
  // Hits are indices in the owner's list. Looking them up by comparing with IndexOf, instead of
  // indexing directly, turns an index outside the list into "?" and so into a readable mismatch.
  std::vector<std::string> HitNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < searcher.HitCount(); ++i) {
      TNamedIdObject* o = nullptr;
      for (TNamedIdObject* x : owner)
        if (owner.IndexOf(x) == searcher.Hits()[i]) o = x;
      names.push_back(o ? o->GetName() : "?");
    }
    return names;
  }
  TNamedIDlistO owner;
  TNamedListSearcher searcher;
  int changes = 0;
};

TEST_F(NamedSearch, FindsNamesAndWalksCyclically) {
  EXPECT_EQ(searcher.CurrentItem(), nullptr);
  EXPECT_EQ(searcher.NextItem(), nullptr);
  EXPECT_TRUE(searcher.SetSearchText("jan"));
  // Case is ignored and the hits keep the owner's order: indices 0, 2 and 4.
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"Jansen", "Janssen", "JAN"}));
  EXPECT_EQ(searcher.CurrentItem()->GetName(), "Jansen");
  EXPECT_EQ(searcher.NextItem()->GetName(), "Janssen");
  EXPECT_EQ(searcher.NextItem()->GetName(), "JAN");
  EXPECT_EQ(searcher.NextItem()->GetName(), "Jansen");
  EXPECT_EQ(searcher.CurrentIndex(), 0);
  searcher.SetSearchText("");
  EXPECT_EQ(searcher.HitCount(), 0);
  EXPECT_EQ(searcher.CurrentIndex(), -1);
}

TEST_F(NamedSearch, HitsFollowAdditionsAndRemovals) {
  searcher.SetSearchText("jan");
  TNamedIdObject* front = Add("Jan de Wit", 0);
  // Refresh comes after the insertion, because the searcher has to see the new object in the
  // owner's list. The old hits 0, 2 and 4 move to 1, 3 and 5, and the new object becomes hit 0.
  searcher.Refresh(front);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"Jan de Wit", "Jansen", "Janssen", "JAN"}));
  TNamedIdObject* other = Add("Pietersen", 1);
  searcher.Refresh(other);
  // Pietersen is no hit, yet it stands at index 1 and pushes the hits behind it up by one, to 2, 4
  // and 6.
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"Jan de Wit", "Jansen", "Janssen", "JAN"}));

  // Removing a hit before the current one keeps the current object.
  while (searcher.CurrentItem()->GetName() != "Janssen")
    searcher.NextItem();
  TNamedIdObject* current = searcher.CurrentItem();
  TNamedIdObject* jansen = owner[2];
  ASSERT_EQ(jansen->GetName(), "Jansen");
  // The searcher is told while the object is still in the owner's list, so its index can still be
  // found; the owner removes it afterwards. Keep this order.
  searcher.RemoveItem(jansen);
  owner.Remove(jansen);
  EXPECT_EQ(searcher.CurrentItem(), current);
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"Jan de Wit", "Janssen", "JAN"}));
  // Removing the current last hit moves on to the first.
  while (searcher.CurrentItem()->GetName() != "JAN")
    searcher.NextItem();
  TNamedIdObject* last = searcher.CurrentItem();
  searcher.RemoveItem(last);
  owner.Remove(last);
  EXPECT_EQ(searcher.CurrentItem()->GetName(), "Jan de Wit");
  // Two calls of Refresh and two of RemoveItem. Setting the text and walking through the hits add
  // nothing to the count.
  EXPECT_EQ(changes, 4);

  EXPECT_THROW(searcher.RemoveItem(nullptr), EZylAssertion);
  EXPECT_THROW(searcher.Refresh(nullptr), EZylAssertion);  // nothing was added
  TNamedListSearcher bare;
  // Without Setup there is no source to read the objects from.
  EXPECT_THROW(bare.Refresh(nullptr), EZylAssertion);
}

TEST(ArtikelSearch, AlsoFindsTheDescription) {
  TNamedIDlistO artikelen;
  auto* a = new TArtikel(1, true);
  a->SetName("Grondverf");
  a->SetOmschrijving("Voor kaal HOUT binnen");
  auto* b = new TArtikel(2, true);
  b->SetName("Houtbeits");
  artikelen.Add(a);
  artikelen.Add(b);
  // A plain named object among the articles has no description, and the searcher has to pass over
  // it without trouble.
  artikelen.Add(new TNamedIdObject(3, true));
  TartikelSearcher searcher;
  searcher.Setup(
      [&](TNamedIDlist& list) {
        for (TNamedIdObject* o : artikelen)
          list.Add(o);
      },
      {});
  // The first article matches by its description, in capitals, and the second by its name. The
  // change callback was left empty, which Setup accepts.
  searcher.SetSearchText("hout");
  EXPECT_EQ(searcher.Hits(), (std::vector<int>{0, 1}));
}

}  // namespace
