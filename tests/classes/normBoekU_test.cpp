// The norm book: user norms over program norms, the look-ups by article and
// group, the changes of the norm-book screen and the save of the user norms.
#include "classes/normBoekU.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "catalogusFixture.h"

namespace {

class NormBook : public ::testing::Test {
 protected:
  TCatalogus cat;
  TnormBoek& boek = cat.normBoek;

  void SetUp() override { cat.StandaardNormen(); }

  TNorm* Norm(TBewerking* bewerking, TBouwdeel* bouwdeel, TNamedIdObject* artikel) {
    return static_cast<TNorm*>(boek.GetNorm(bewerking, bouwdeel, 0, artikel));
  }
};

}  // namespace

TEST_F(NormBook, FindsTheNormOfAnArticleByGroupThenMainGroup) {
  TBaseNorm* norm = boek.FindNorm(cat.kozijn, cat.grondverven, cat.wit);
  ASSERT_NE(norm, nullptr);
  EXPECT_EQ(norm->GetArtikelSoort(), cat.grondverf);

  // Lacquer has no grounding norm of its own group: its main group's norm.
  norm = boek.FindNorm(cat.kozijn, cat.grondverven, cat.hoogglans);
  ASSERT_NE(norm, nullptr);
  EXPECT_EQ(norm->GetArtikelSoort(), cat.verf);

  EXPECT_EQ(boek.FindNorm(cat.kozijn, cat.aflakken, cat.vuller), nullptr);
  EXPECT_EQ(boek.FindNorm(cat.deur, cat.aflakken, nullptr), nullptr);  // only a forbidden one
  EXPECT_EQ(boek.FindNorm(cat.kozijn, cat.schuren, nullptr)->GetArtikelSoort(), nullptr);
  EXPECT_EQ(boek.FindNormVoorArtikelGroep(cat.kozijn, cat.grondverven, cat.lak), nullptr);
}

TEST_F(NormBook, AKeyTheBookLacksGivesItsForbiddenNorm) {
  TBaseNorm* norm = boek.GetNorm(cat.schuren, cat.deur, 0, nullptr);
  EXPECT_TRUE(Is<TForbiddenNorm>(norm));
  EXPECT_EQ(boek.GetNorm(cat.schuren, cat.deur, 0, nullptr), norm);
  // An operation of another substrate is a programming error.
  EXPECT_THROW(boek.GetNorm(cat.metaalVerven, cat.kozijn, 0, nullptr), EZylAssertion);
}

TEST_F(NormBook, UserNormsTakeTheProgramNormsPlace) {
  // The user changed the lacquering time; the consumption stays the program's.
  cat.data.userNormRijen.push_back({77, cat.aflakken, cat.kozijn, cat.lak, 9, -1});
  TNorm* norm = Norm(cat.aflakken, cat.kozijn, cat.lak);
  ASSERT_TRUE(Is<TUserNorm>(norm));
  EXPECT_EQ(norm->GetTijd(), 90000);
  EXPECT_EQ(norm->GetVerbruik(), 800);
  EXPECT_FALSE(norm->NeedsSaving());
  TUserNorm* user = static_cast<TUserNorm*>(norm);
  EXPECT_TRUE(user->IsNormTijdGewijzigd());
  EXPECT_FALSE(user->IsVerbruikGewijzigd());

  TBaseNormList normen;
  EXPECT_TRUE(boek.GetNormen(cat.kozijn, cat.aflakken, normen));
  EXPECT_EQ(normen.Get(0), user);
  normen.Clear();
  EXPECT_FALSE(boek.GetNormen(cat.kozijn, cat.grondverven, normen));
  EXPECT_EQ(normen.Count(), 2);
  EXPECT_EQ(std::count(cat.data.calls.begin(), cat.data.calls.end(), "LoadUserNorms"), 1);
}

TEST_F(NormBook, AUserNormForAMissingKeyOverridesItsForbiddenNorm) {
  cat.data.userNormRijen.push_back({78, cat.schuren, cat.deur, nullptr, 4, -1});
  TNorm* norm = Norm(cat.schuren, cat.deur, nullptr);
  ASSERT_TRUE(Is<TUserNorm>(norm));
  EXPECT_TRUE(Is<TForbiddenNorm>(static_cast<TUserNorm*>(norm)->GetProgNorm()));
  EXPECT_EQ(norm->GetTijd(), 40000);
}

TEST_F(NormBook, ChangingTheTimeMakesAUserNormOnce) {
  TNorm* prog = Norm(cat.grondverven, cat.kozijn, cat.grondverf);
  EXPECT_EQ(boek.SetNormTijd(prog, 6), prog);  // the same minutes: nothing
  EXPECT_EQ(boek.UserNormCount(), 0);

  TBaseNorm* user = boek.SetNormTijd(prog, 6.5);
  ASSERT_TRUE(Is<TUserNorm>(user));
  EXPECT_EQ(static_cast<TNorm*>(user)->GetTijd(), 65000);
  EXPECT_EQ(prog->GetTijd(), 60000);
  EXPECT_EQ(Norm(cat.grondverven, cat.kozijn, cat.grondverf), user);
  EXPECT_EQ(boek.SetNormVerbruik(user, 120), user);
  EXPECT_EQ(boek.UserNormCount(), 1);

  // Back to the program time: the consumption still differs, but the time
  // decides.
  EXPECT_EQ(boek.ResetTijd(static_cast<TUserNorm*>(user)), user);
  EXPECT_EQ(static_cast<TNorm*>(user)->GetTijd(), 60000);
  EXPECT_EQ(boek.ResetTijd(static_cast<TUserNorm*>(user)), prog);
  EXPECT_EQ(boek.UserNormCount(), 0);
  EXPECT_EQ(Norm(cat.grondverven, cat.kozijn, cat.grondverf), prog);

  // Only the time differs: putting it back removes the user norm at once.
  TBaseNorm* alleenTijd = boek.SetNormTijd(prog, 7);
  ASSERT_TRUE(Is<TUserNorm>(alleenTijd));
  EXPECT_EQ(boek.ResetTijd(static_cast<TUserNorm*>(alleenTijd)), prog);
  EXPECT_EQ(boek.UserNormCount(), 0);

  TBaseNorm* verboden = boek.GetNorm(cat.schuren, cat.deur, 0, nullptr);
  EXPECT_THROW(boek.SetNormTijd(verboden, 1), EZylAssertion);
}

TEST_F(NormBook, SaveDeletesInsertsThenWrites) {
  cat.data.userNormRijen.push_back({77, cat.aflakken, cat.kozijn, cat.lak, 9, -1});
  cat.data.userNormRijen.push_back({79, cat.schuren, cat.kozijn, nullptr, 2, -1});
  auto* aflakken = static_cast<TUserNorm*>(Norm(cat.aflakken, cat.kozijn, cat.lak));
  auto* schuren = static_cast<TUserNorm*>(Norm(cat.schuren, cat.kozijn, nullptr));
  boek.RemoveUserNorm(aflakken);
  boek.SetNormTijd(schuren, 2.5);
  TBaseNorm* nieuw = boek.SetNormTijd(Norm(cat.grondverven, cat.deur, cat.grondverf), 11);
  TBaseNorm* onbewaard = boek.SetNormTijd(Norm(cat.grondverven, cat.kozijn, cat.verf), 8);
  boek.RemoveUserNorm(static_cast<TUserNorm*>(onbewaard));  // never stored: nothing to delete
  cat.data.calls.clear();
  boek.update();
  EXPECT_EQ(cat.data.calls,
            (std::vector<std::string>{"DeleteObjectInZyl2 77", "SaveNewUserNorm 5000",
                                      "UpdateUserNorm 79"}));
  EXPECT_EQ(nieuw->GetID(), 5000);
  EXPECT_FALSE(schuren->NeedsSaving());
  TUserNorm vreemd;
  EXPECT_THROW(boek.RemoveUserNorm(&vreemd), EZylAssertion);
}

TEST_F(NormBook, ArticleGroupsAnOperationAsksFor) {
  TArtikelGroepList groepen;
  boek.GetArtikelGroepen(cat.kozijn, cat.grondverven, groepen);
  ASSERT_EQ(groepen.Count(), 2);
  EXPECT_EQ(groepen.Get(0), cat.grondverf);
  EXPECT_EQ(groepen.Get(1), cat.lak);
  // Only a forbidden norm: the list is left as it was, doubles and all.
  groepen.Clear();
  groepen.Add(cat.lak);
  groepen.Add(cat.lak);
  boek.GetArtikelGroepen(cat.deur, cat.aflakken, groepen);
  EXPECT_EQ(groepen.Count(), 2);
  // No article: nothing is added, and the doubles go.
  boek.GetArtikelGroepen(cat.kozijn, cat.schuren, groepen);
  ASSERT_EQ(groepen.Count(), 1);
  EXPECT_EQ(groepen.Get(0), cat.lak);
}

TEST_F(NormBook, OperationsOfABuildingPartAndConsumptionUnits) {
  TBewerkingList bewerkingen;
  boek.GetBewerkingenVoorBouwdeel(cat.kozijn, bewerkingen);
  // Grounding comes once per kind of article; the forbidden norm is left out.
  EXPECT_EQ(bewerkingen.Count(), 4);
  bewerkingen.Clear();
  boek.GetBewerkingenVoorBouwdeel(cat.deur, bewerkingen);
  ASSERT_EQ(bewerkingen.Count(), 1);
  EXPECT_EQ(bewerkingen.Get(0), cat.grondverven);

  TUnitList eenheden;
  cat.wit->GetVerbruikEenheden(eenheden);
  ASSERT_EQ(eenheden.Count(), 2);  // ml on a frame, liter on a door
  EXPECT_EQ(eenheden.Get(0), cat.ml);
  EXPECT_EQ(eenheden.Get(1), cat.liter);
}
