// The article checker: operations that would find no article when articles
// or whole groups go away, with the message that names the groups.
#include "classes/artikelenCheckerU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"

namespace {

class Checker : public ::testing::Test {
 protected:
  TCatalogus cat;
  TArtikelenChecker checker;

  void SetUp() override { cat.StandaardNormen(); }
};

}  // namespace

TEST_F(Checker, AnOperationNeedsAVisibleArticleInOneOfItsGroups) {
  std::string msg;
  EXPECT_TRUE(checker.ControleerBewerking(cat.grondverven, cat.kozijn, msg));
  EXPECT_TRUE(checker.ControleerBewerking(cat.schuren, cat.kozijn, msg));  // asks for none
  EXPECT_EQ(msg, "");

  cat.wit->SetVisible(false);
  cat.hoogglans->SetVisible(false);
  EXPECT_FALSE(checker.ControleerBewerking(cat.grondverven, cat.kozijn, msg));
  EXPECT_EQ(msg,
            "Er is geen artikel voor de bewerking 'Grondverven' op bouwdeel 'Kozijn'. Om dit te "
            "verhelpen kunt u een artikel toevoegen in één van de volgende artikelgroepen:\r\n"
            "Grondverf, Lak.");

  TBewerkingList bewerkingen;
  bewerkingen.Add(cat.schuren);
  bewerkingen.Add(cat.aflakken);
  bewerkingen.Add(cat.grondverven);
  EXPECT_FALSE(checker.ControleerBewerkingen(bewerkingen, cat.kozijn, msg));
  EXPECT_NE(msg.find("'Aflakken'"), std::string::npos);  // the first failure
}

TEST_F(Checker, GroupsLeftWithoutAVisibleArticle) {
  TArtikelList weg;
  weg.Add(cat.hoogglans);
  TArtikelGroepList groepen;
  EXPECT_TRUE(checker.WordenGroepenLeeg(weg, nullptr));
  EXPECT_FALSE(checker.GetLeegWordendeGroepen(weg, nullptr, groepen));
  ASSERT_EQ(groepen.Count(), 1);
  EXPECT_EQ(groepen.Get(0), cat.lak);

  TArtikelList niets;
  EXPECT_FALSE(checker.WordenGroepenLeeg(niets, nullptr));
}

TEST_F(Checker, PairsThatWouldLoseTheirArticle) {
  TArtikelGroepList groepen;
  groepen.Add(cat.lak);
  TBewBouwdeelListO paren;
  checker.ZoekBewerkingenZonderArtikel(groepen, paren);
  // Only lacquering a frame asks for lacquer alone; grounding has its own group.
  ASSERT_EQ(paren.Count(), 1);
  EXPECT_EQ(paren.Get(0)->GetBewerking(), cat.aflakken);
  EXPECT_EQ(paren.Get(0)->GetBouwdeel(), cat.kozijn);

  // With the white paint hidden, grounding depends on lacquer too.
  cat.wit->SetVisible(false);
  paren.Clear();
  checker.ZoekBewerkingenZonderArtikel(groepen, paren);
  EXPECT_EQ(paren.Count(), 3);
}
