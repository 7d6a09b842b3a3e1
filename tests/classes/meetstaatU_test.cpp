// Measurement statements: every dimension's getter and setter with and
// without the dimension, what marks the statement as changed, copies, and the
// line hearing of every change of a measurement.
#include "classes/meetstaatU.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "catalogusFixture.h"

namespace {

// A statement with every dimension a measurement can have.
std::unique_ptr<TConcrMeetStaat> VolledigeMeetstaat() {
  auto staat = std::make_unique<TConcrMeetStaat>();
  // The element type is spelled out because the pointers are of different classes, from which no
  // common type would be deduced.
  for (TAfmeting* afmeting : std::initializer_list<TAfmeting*>{
           new THoogte, new TBreedte, new TAantalAfmeting, new THoogteAantal, new TBreedteAantal,
           new TExtraLengte, new TExtraLengteAantal, new TOntwikkeldeMaat})
    staat->AddAfmeting(afmeting);
  // Done last, so that a test starts from an unmarked statement and a mark found later comes from
  // its own change.
  staat->SetNeedsSaving(false);
  return staat;
}

TEST(Meetstaat, EveryDimensionWithAndWithoutIt) {
  FakeSession fake;
  struct Case {
    const char* what;
    std::function<void(TMeetstaat&)> set;
    std::function<int64_t(const TMeetstaat&)> get;
    int64_t without;  // what the getter answers without the dimension
    // Differs from the value without the dimension, so a setter that did nothing would be noticed.
    int64_t set_to;
    const char* missing;  // the message of the setter without it
  };
  // Without their dimension sizes and the height and width counts read as 0, but the plain count
  // and the extra length count read as 1. Only the extra length count has no message, as its
  // setter then does nothing.
  const std::vector<Case> cases = {
      {"height", [](TMeetstaat& s) { s.SetHoogte(21000); },
       [](const TMeetstaat& s) { return s.GetHoogte(); }, 0, 21000,
       "Er is geen Hoogte bekend bij deze meetstaat"},
      {"width", [](TMeetstaat& s) { s.SetBreedte(8500); },
       [](const TMeetstaat& s) { return s.GetBreedte(); }, 0, 8500,
       "Er is geen breedte bekend bij deze meetstaat"},
      {"height count", [](TMeetstaat& s) { s.SetHoogteAantal(3); },
       [](const TMeetstaat& s) { return s.GetHoogteAantal(); }, 0, 3,
       "Er is geen extraHoogteAantal bekend bij deze meetstaat"},
      {"width count", [](TMeetstaat& s) { s.SetBreedteAantal(4); },
       [](const TMeetstaat& s) { return s.GetBreedteAantal(); }, 0, 4,
       "Er is geen extrabreedteAantal bekend bij deze meetstaat"},
      {"extra length", [](TMeetstaat& s) { s.SetExtraLengte(-5000); },
       [](const TMeetstaat& s) { return s.GetExtraLengte(); }, 0, -5000,
       "Er is zijn geen extra meters in deze meetstaat"},
      {"developed size", [](TMeetstaat& s) { s.SetOntwikkeldeMaat(3500); },
       [](const TMeetstaat& s) { return s.GetOntwikkeldeMaat(); }, 0, 3500,
       "Er is geen ontwikkelde maat bekend bij deze meetstaat"},
      {"count", [](TMeetstaat& s) { s.SetAantal(5); },
       [](const TMeetstaat& s) { return s.GetAantal(); }, 1, 5,
       "Geen aantal gevonden in meetstaat"},
      {"extra length count", [](TMeetstaat& s) { s.SetExtraLengteAantal(6); },
       [](const TMeetstaat& s) { return s.GetExtraLengteAantal(); }, 1, 6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TConcrMeetStaat leeg;
    EXPECT_EQ(c.get(leeg), c.without);
    if (c.missing == nullptr) {
      EXPECT_NO_THROW(c.set(leeg));  // without it nothing happens
    } else {
      // Caught by hand because the text is compared as well as the type; ADD_FAILURE is reached
      // only when nothing was thrown.
      try {
        c.set(leeg);
        ADD_FAILURE() << "no message";
      } catch (const EZylException& e) {
        EXPECT_EQ(e.Message(), c.missing);
      }
    }
    // The refused or ignored set must not have added the dimension after all, so the getter still
    // gives its value for a missing one.
    EXPECT_EQ(c.get(leeg), c.without);

    std::unique_ptr<TConcrMeetStaat> staat = VolledigeMeetstaat();
    c.set(*staat);
    EXPECT_EQ(c.get(*staat), c.set_to);
  }
  // Unlike the getters in the table, this one gives no substitute value on a statement without
  // dimensions but raises an assertion.
  EXPECT_THROW(TConcrMeetStaat().GetLengte(), EZylAssertion);
}

TEST(Meetstaat, CountsAsTextAndLookUpsByClass) {
  FakeSession fake;
  std::unique_ptr<TConcrMeetStaat> staat = VolledigeMeetstaat();
  TConcrMeetStaat leeg;
  // The extra length count reads "1" with or without its dimension, whereas the three text
  // functions below give an empty text when theirs is missing.
  EXPECT_EQ(staat->ExtraLengteAantalAsString(), "1");
  EXPECT_EQ(leeg.ExtraLengteAantalAsString(), "1");
  EXPECT_EQ(AantalAsString(*staat), "1");
  // A new width count or height count starts at 2, not at 1.
  EXPECT_EQ(BreedteAantalAsString(*staat), "2");
  EXPECT_EQ(HoogteAantalAsString(*staat), "2");
  for (auto text : {AantalAsString, BreedteAantalAsString, HoogteAantalAsString})
    EXPECT_EQ(text(leeg), "");

  // A look-up takes the first dimension of the class or of a descendant: an
  // own height before the height answers for it.
  TConcrMeetStaat eigen;
  // The order of adding matters: with the plain height first, SetHoogte would have filled that
  // one.
  eigen.AddAfmeting(new TEigenHoogte);
  eigen.AddAfmeting(new THoogte);
  eigen.SetHoogte(12000);
  // The value went to the first match only; the second height keeps its 0.
  EXPECT_EQ(eigen.GetAfmeting(0)->GetWaarde(), 12000);
  EXPECT_EQ(eigen.GetAfmeting(1)->GetWaarde(), 0);
  // Asked for the base class, the look-up matches any dimension and so gives the first one.
  // Without a match it gives null.
  EXPECT_EQ(eigen.FindAfmeting(TAfmeting::StaticClass()), eigen.GetAfmeting(0));
  EXPECT_EQ(eigen.FindAfmeting(TBreedte::StaticClass()), nullptr);
  eigen.ClearAfmetingen();
  EXPECT_EQ(eigen.AfmetingCount(), 0);
}

TEST(Meetstaat, OnlyARealChangeMarksTheStatement) {
  FakeSession fake;
  std::unique_ptr<TConcrMeetStaat> staat = VolledigeMeetstaat();
  EXPECT_FALSE(staat->NeedsSaving());
  // 0 and 2 are the values these dimensions start with, so setting them again changes nothing.
  staat->SetHoogte(0);  // unchanged
  staat->SetHoogteAantal(2);
  EXPECT_FALSE(staat->NeedsSaving());
  // The count is set without a mark.
  staat->SetAantal(3);
  EXPECT_FALSE(staat->NeedsSaving());

  staat->SetBreedte(10000);
  EXPECT_TRUE(staat->NeedsSaving());
  // The mark sits on the changed dimension itself, and the statement reports it when asked. The
  // height, set to the value it had, stays unmarked.
  EXPECT_TRUE(staat->FindAfmeting(TBreedte::StaticClass())->NeedsSaving());
  EXPECT_FALSE(staat->FindAfmeting(THoogte::StaticClass())->NeedsSaving());

  // Clearing the statement clears every dimension; its own flag alone does
  // not count.
  staat->SetNeedsSaving(false);
  // The qualified call skips the statement's own override and sets just the flag inherited from
  // TPrjComp, without touching the dimensions.
  staat->TPrjComp::SetNeedsSaving(true);
  EXPECT_FALSE(staat->NeedsSaving());
  // Marks every dimension, and through them the statement, without any value having changed.
  staat->SetNeedsSavingDeep();
  for (int i = 0; i < staat->AfmetingCount(); ++i)
    EXPECT_TRUE(staat->GetAfmeting(i)->NeedsSaving()) << i;
}

TEST(Meetstaat, CopiesAndOwners) {
  FakeSession fake;
  std::unique_ptr<TConcrMeetStaat> bron = VolledigeMeetstaat();
  bron->SetHoogte(20000);
  // Cleared so that the marks found on the copy can only come from the copying.
  bron->SetNeedsSaving(false);
  TConcrMeetStaat kopie;
  // A dimension the source does not have. The equal counts below, 8 and not 9, show that
  // AssignDynamic replaces what was there instead of adding to it.
  kopie.AddAfmeting(new TVolumeAfmeting);
  kopie.AssignDynamic(bron.get());
  // Fatal on a mismatch, because the loop reads both statements with the same index.
  ASSERT_EQ(kopie.AfmetingCount(), bron->AfmetingCount());
  EXPECT_EQ(kopie.GetHoogte(), 20000);
  for (int i = 0; i < kopie.AfmetingCount(); ++i) {
    // Each dimension is a new object of the same class at the same place, owned by the copy. It is
    // marked for saving although the source is not.
    EXPECT_NE(kopie.GetAfmeting(i), bron->GetAfmeting(i));
    EXPECT_EQ(kopie.GetAfmeting(i)->ClassType(), bron->GetAfmeting(i)->ClassType());
    EXPECT_TRUE(kopie.GetAfmeting(i)->NeedsSaving());
    EXPECT_EQ(kopie.GetAfmeting(i)->GetOwner(), &kopie);
  }
  // Assign copies nothing and takes only statements.
  TConcrMeetStaat leeg;
  leeg.Assign(bron.get());
  EXPECT_EQ(leeg.AfmetingCount(), 0);
  TIDObject anders;
  EXPECT_THROW(leeg.Assign(&anders), EZylAssertion);
  EXPECT_THROW(leeg.AssignDynamic(&anders), EZylAssertion);

  // A statement belongs to a concrete building part.
  EXPECT_THROW(CreateMeetstaat(nullptr), EZylAssertion);
  // This statement was made on its own, without a building part, so asking whether it has a height
  // raises an assertion instead of answering no.
  EXPECT_THROW(HasAfmeting(*bron, THoogte::StaticClass()), EZylAssertion);
}

TEST(Meetstaat, TheLineHearsOfEveryChangeOfAMeasurement) {
  TCatalogus cat;
  cat.StandaardNormen();
  struct Case {
    const char* what;
    std::function<void(TconcrBouwdeel&)> change;
    // Whether the line must be told. It is not the same as being marked for saving: the new count
    // marks nothing and is still heard.
    bool heard;
  };
  // In the last case the clone is a temporary that lives until the end of the full expression, so
  // the pointer from get() stays valid during AssignDynamic.
  const std::vector<Case> cases = {
      {"a height set to its value", [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetHoogte(0); },
       false},
      {"a new height", [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetHoogte(5000); }, true},
      {"a new count, which marks nothing",
       [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetAantal(4); }, true},
      {"a width typed into the dimension",
       [](TconcrBouwdeel& d) { d.GetAfmeting(1)->SetWaardeAsString("1,5"); }, true},
      {"the dimensions dropped", [](TconcrBouwdeel& d) { d.GetMeetstaat()->ClearAfmetingen(); },
       true},
      {"the statement of a copy", [](TconcrBouwdeel& d) { d.AssignDynamic(d.Clone().get()); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new line and building part for each case, so that dropped dimensions or changed sizes do
    // not carry over into the next.
    TTestRegel lijn(cat.kozijn);
    TconcrBouwdeel* deel = lijn.AddConcrBouwdeel();
    // Set to zero after the part is added, so that only calls caused by the change itself are
    // counted.
    lijn.resets = 0;
    c.change(*deel);
    // One change may reach the line more than once, so the test asks whether it heard anything and
    // not how often.
    EXPECT_EQ(lijn.resets > 0, c.heard) << lijn.resets;
  }
}

}  // namespace
