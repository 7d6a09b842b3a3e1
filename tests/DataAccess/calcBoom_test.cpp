/*
 * Checks the functions behind the calculation's tree: listing its rows, copying, dropping, adding
 * and deleting elements. The tests work on the fixture's demo calculation, whose elements Hoofd,
 * Deel and Regel look up by index. An insert or move changes which element an index names, so a
 * test that goes on using an element keeps its pointer. Surcharges sit in one list on the
 * calculation and point at their element through GetDoel, which is why copies and drops of
 * surcharges are checked there.
 */
#include <gtest/gtest.h>

#include "calcDemoFixture.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/toeslagU.h"

using CalcBoom = TCalcDemoTest;

// The walk goes depth first, and an element's surcharges come before its children: the
// calculation, its surcharge, the first main part, that part's two surcharges, then the first
// project part. Surcharges count as elements too, so the number of rows equals ElementCount.
TEST_F(CalcBoom, RowsFollowTheTreeWithSurchargesUnderTheirElement) {
  const std::vector<TCalcElt*> rijen = CalcRijen(*calc);
  EXPECT_EQ(static_cast<int>(rijen.size()), calc->ElementCount());
  EXPECT_EQ(rijen[0], calc);
  EXPECT_TRUE(Is<TToeslagVastBedrag>(rijen[1]));
  EXPECT_EQ(rijen[2], Hoofd(0));
  EXPECT_TRUE(Is<TToeslag>(rijen[3]) && Is<TToeslag>(rijen[4]));  // on the main part
  EXPECT_EQ(rijen[5], Deel(0, 0));
  EXPECT_TRUE(Is<TToeslagArbKosten>(rijen[6]));
  EXPECT_EQ(rijen[7], Regel(0, 0, 0));
  EXPECT_EQ(rijen.back(), Regel(1, 1, 1));
}

TEST_F(CalcBoom, CopyOptionsAreWhatTheElementHas) {
  auto* leegDeel = NieuwProjectdeel(*calc, Deel(1, 1));
  struct TGeval {
    const char* wat;
    TCalcElt* element;
    int opties;
  };
  // The options are bit flags joined with |. An element offers only what can be left out of its
  // copy: a project part has no koProjectdeel, a line neither that nor koProjectdeelRegel, and
  // koToeslagen appears only where there are surcharges. The empty part has nothing to choose, so
  // its mask is 0.
  const TGeval gevallen[] = {
      {"main part with surcharges", Hoofd(0),
       koProjectdeel | koProjectdeelRegel | koMeetstaat | koBewerkingen | koToeslagen},
      {"main part", Hoofd(1), koProjectdeel | koProjectdeelRegel | koMeetstaat | koBewerkingen},
      {"part with a surcharge", Deel(0, 0),
       koProjectdeelRegel | koMeetstaat | koBewerkingen | koToeslagen},
      {"empty part", leegDeel, 0},
      {"line", Regel(0, 0, 0), koMeetstaat | koBewerkingen},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    EXPECT_EQ(KopieOpties(g.element), g.opties);
  }
  EXPECT_STREQ(KopieOptieNaam(5), "Toeslagen op project(delen)");
}

// With the calculation as target the copy is appended, so its index equals the old count. Without
// koProjectdeelRegel both project parts come along, but with no lines.
TEST_F(CalcBoom, CopyingAMainPartWithOnlyProjectdeelGivesEmptyParts) {
  const int voor = calc->HoofdProjectdeelCount();
  TCalcElt* kopie = KopieerElement(*calc, Hoofd(0), koProjectdeel, calc);
  ASSERT_EQ(calc->HoofdProjectdeelCount(), voor + 1);
  auto* hoofd = static_cast<THoofdProjectdeel*>(kopie);
  EXPECT_EQ(calc->GetHoofdProjectdeel(voor), hoofd);
  EXPECT_EQ(hoofd->GetName(), "Hoofddeel 1");
  ASSERT_EQ(hoofd->ProjectdeelCount(), 2);
  EXPECT_EQ(hoofd->GetProjectdeel(0)->RegelCount(), 0);
  EXPECT_EQ(Hoofd(0)->GetProjectdeel(0)->RegelCount(), 2);  // the original keeps its lines
}

TEST_F(CalcBoom, CopyRulesKeepOnlyWhatWasChosen) {
  struct TGeval {
    const char* wat;
    int opties;
    bool meetstaat, bewerkingen, losse;
  };
  // For a single line the loose operations follow koBewerkingen, so a copy with measurements only
  // loses them. Copying a whole project part, further down, keeps them even without that flag.
  const TGeval gevallen[] = {
      {"everything", koMeetstaat | koBewerkingen, true, true, true},
      {"measurements only", koMeetstaat, true, false, false},
      {"operations only", koBewerkingen, false, true, true},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // A line copied onto another line lands at that line's place.
    TCalcElt* kopie = KopieerElement(*calc, Regel(0, 0, 0), g.opties, Regel(1, 0, 1));
    // Each round inserts at index 1 and pushes the earlier copy down, so Regel(1, 0, 1) names the
    // previous round's copy the next time, and the expected index stays 1.
    auto* regel = static_cast<TProjectDeelRegel*>(kopie);
    EXPECT_EQ(Deel(1, 0)->IndexOfRegel(regel), 1);
    EXPECT_EQ(regel->HasConcrBouwdelen(), g.meetstaat);
    EXPECT_EQ(regel->HasBewerkingen(), g.bewerkingen);
    EXPECT_EQ(regel->HasLosseBewerkingen(), g.losse);
  }
  // A project part keeps its lines always, and its loose operations.
  auto* deel =
      static_cast<TBaseProjectDeel*>(KopieerElement(*calc, Deel(0, 0), koMeetstaat, Hoofd(1)));
  // The second main part had parts at 0 and 1, so a part copied onto it is appended at 2.
  EXPECT_EQ(Hoofd(1)->IndexOfChild(0, deel), 2);
  ASSERT_EQ(deel->RegelCount(), 2);
  auto* regel = static_cast<TProjectDeelRegel*>(deel->GetRegelElt(0));
  EXPECT_TRUE(regel->HasConcrBouwdelen());
  EXPECT_FALSE(regel->HasBewerkingen());
  EXPECT_TRUE(regel->HasLosseBewerkingen());
  EXPECT_EQ(KopieDoelen(*calc, Deel(0, 0)).size(), 2u);
}

TEST_F(CalcBoom, CopyingWithSurchargesCopiesThemOntoTheCopy) {
  // The copy data belongs to the catalogue and not to the calculation, so it is reset before the
  // copy and once more, with false, after it.
  catalogus.GetCopyData()->Reset();
  const int voor = calc->ToeslagCount();
  TCalcElt* kopie = KopieerElement(*calc, Deel(0, 0), koProjectdeelRegel | koToeslagen, Hoofd(1));
  catalogus.GetCopyData()->Reset(false);
  ASSERT_EQ(calc->ToeslagCount(), voor + 1);
  // The copied surcharge is the last in the calculation's list and has to aim at the copy, not at
  // the original part.
  EXPECT_EQ(calc->GetToeslag(voor)->GetDoel(), kopie);
}

TEST_F(CalcBoom, DropAcceptanceOverEveryRowKind) {
  TToeslag* opCalc = nullptr;
  TToeslag* opDeel = nullptr;
  // Finds the surcharges by what they aim at, so the test doesn't depend on their order in the
  // list.
  for (int i = 0; i < calc->ToeslagCount(); ++i) {
    if (calc->GetToeslag(i)->GetDoel() == calc) opCalc = calc->GetToeslag(i);
    if (calc->GetToeslag(i)->GetDoel() == Deel(0, 0)) opDeel = calc->GetToeslag(i);
  }
  ASSERT_TRUE(opCalc && opDeel);
  struct TGeval {
    const char* wat;
    TCalcElt* gesleept;
    TCalcElt* rij;
    bool ok;
  };
  // A surcharge row stands for the element it aims at: a line is refused on its own part and
  // equally on that part's surcharge. Drops that would leave the element where it is are refused,
  // as are rows of an unfitting level, such as a line on a main part. A main part accepts a row
  // inside another main part, but none inside itself.
  const TGeval gevallen[] = {
      {"line on itself", Regel(0, 0, 0), Regel(0, 0, 0), false},
      {"line on a line of its part", Regel(0, 0, 0), Regel(0, 0, 1), true},
      {"line on its own part", Regel(0, 0, 0), Deel(0, 0), false},
      {"line on another part", Regel(0, 0, 0), Deel(0, 1), true},
      {"line on a surcharge of its own part", Regel(0, 0, 0), opDeel, false},
      {"line on a main part", Regel(0, 0, 0), Hoofd(0), false},
      {"line on the calculation", Regel(0, 0, 0), calc, false},
      {"part on its own main part", Deel(0, 0), Hoofd(0), false},
      {"part on another main part", Deel(0, 0), Hoofd(1), true},
      {"part on another part", Deel(0, 0), Deel(1, 0), true},
      {"part on a line", Deel(0, 0), Regel(1, 0, 0), false},
      {"part on the calculation", Deel(0, 0), calc, false},
      {"main part on its own line", Hoofd(0), Regel(0, 1, 0), false},
      {"main part on its own surcharge row", Hoofd(0), opDeel, false},
      {"main part on another main part", Hoofd(0), Hoofd(1), true},
      {"main part on a line of another", Hoofd(0), Regel(1, 0, 0), true},
      {"main part on the calculation", Hoofd(1), calc, true},
      {"surcharge on a line", opDeel, Regel(0, 0, 0), false},
      {"surcharge on a main part", opDeel, Hoofd(1), true},
      {"surcharge on the calculation's surcharge", opDeel, opCalc, true},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    EXPECT_EQ(AccepteerDrop(g.gesleept, g.rij), g.ok);
  }
}

TEST_F(CalcBoom, DropsMoveWhereTheRowSays) {
  // A line on another line of its part takes that line's place.
  TProjectDeelRegel* eerste = Regel(0, 0, 0);
  // With two lines, the first moves from index 0 to 1 and the other shifts to 0. From here on
  // Regel(0, 0, 0) would name that other line, so the test goes on with the pointer.
  ASSERT_TRUE(VoerDropUit(*calc, eerste, Regel(0, 0, 1)));
  EXPECT_EQ(Deel(0, 0)->IndexOfRegel(eerste), 1);
  // A line on a part of another main part is appended to it.
  ASSERT_TRUE(VoerDropUit(*calc, eerste, Deel(1, 1)));
  EXPECT_EQ(Deel(1, 1)->IndexOfRegel(eerste), 2);
  EXPECT_EQ(Deel(0, 0)->RegelCount(), 1);
  // A surcharge dropped on the calculation's surcharge row aims at the calculation.
  TToeslag* opCalc = nullptr;
  TToeslag* anders = nullptr;
  // The conditional picks which pointer is assigned. The last surcharge on the calculation ends up
  // in opCalc, the last one on another element in anders.
  for (int i = 0; i < calc->ToeslagCount(); ++i)
    (calc->GetToeslag(i)->GetDoel() == calc ? opCalc : anders) = calc->GetToeslag(i);
  ASSERT_TRUE(opCalc && anders);
  ASSERT_TRUE(VoerDropUit(*calc, anders, opCalc));
  EXPECT_EQ(anders->GetDoel(), calc);
  // A refused drop returns false, here for a line dropped on itself.
  EXPECT_FALSE(VoerDropUit(*calc, Regel(0, 1, 0), Regel(0, 1, 0)));
}

TEST_F(CalcBoom, AMainPartDroppedOnAnotherRowGoesToThatRowsMainPart) {
  auto* derde = NieuwHoofdprojectdeel(*calc, Hoofd(1));
  // Taken before the loop because Deel(1, 0) goes by index: once the third main part has moved
  // forward, index 1 may name a different main part.
  TBaseProjectDeel* deelVanTweede = Deel(1, 0);
  ASSERT_EQ(calc->IndexOfHoofdProjectdeel(derde), 2);
  struct TGeval {
    const char* wat;
    TCalcElt* rij;
    int positie;
  };
  const TGeval gevallen[] = {
      {"a line of the first main part", Regel(0, 1, 1), 0},
      {"a part of the second", Deel(1, 0), 1},
      {"the calculation row", calc, 0},
      {"a surcharge on a part of the second", nullptr, 1},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    TCalcElt* rij = g.rij;
    // A null row stands for a surcharge that is made only now, so that the earlier cases run
    // without it.
    if (rij == nullptr) {
      auto* t = new TToeslagVastBedrag(-1, true);
      t->SetDoel(deelVanTweede);
      calc->AddToeslag(t, true);
      rij = t;
    }
    // Start from the end each time.
    calc->MoveHoofdProjectdeel(calc->IndexOfHoofdProjectdeel(derde), 2);
    ASSERT_TRUE(VoerDropUit(*calc, derde, rij));
    // The dropped part takes the index of the row's main part. From the order first, second,
    // third, a drop on a part of the second gives first, third, second, so position 1. The
    // calculation row sends it to the front.
    EXPECT_EQ(calc->IndexOfHoofdProjectdeel(derde), g.positie);
  }
}

TEST_F(CalcBoom, NewPartsGoAfterTheCurrentOne) {
  // A line inside the first main part is enough to place the new one: it comes right after that
  // main part, at index 1. With no current element it goes to the end.
  THoofdProjectdeel* achter = NieuwHoofdprojectdeel(*calc, Regel(0, 1, 0));
  EXPECT_EQ(calc->IndexOfHoofdProjectdeel(achter), 1);
  EXPECT_EQ(achter->GetName(), "Hoofdprojectdeel?");
  THoofdProjectdeel* eind = NieuwHoofdprojectdeel(*calc, nullptr);
  EXPECT_EQ(calc->IndexOfHoofdProjectdeel(eind), calc->HoofdProjectdeelCount() - 1);
  TBaseProjectDeel* deel = NieuwProjectdeel(*calc, Regel(0, 0, 1));
  EXPECT_EQ(Hoofd(0)->IndexOfChild(0, deel), 1);
  EXPECT_EQ(deel->GetName(), "Projectdeel?");
  // With the main part itself as current element the new part becomes its first child. The
  // calculation row lies in no main part, so there the answer is null and nothing can be placed.
  EXPECT_EQ(Hoofd(0)->IndexOfChild(0, NieuwProjectdeel(*calc, Hoofd(0))), 0);
  EXPECT_EQ(NieuwProjectdeel(*calc, calc), nullptr);
}

TEST_F(CalcBoom, ChosenBuildingPartsStandInTheChosenOrderAfterTheCurrentLine) {
  // Deliberately not in ascending order, so a result sorted by id would fail.
  const std::vector<int> ids{203, 204, 201};
  TCalcElt* eerste = VoegRegelsToe(*calc, Regel(0, 0, 0), ids);
  ASSERT_NE(eerste, nullptr);
  // Two lines plus three new ones. The new lines take indexes 1 to 3, and the old second line
  // moves to 4.
  ASSERT_EQ(Deel(0, 0)->RegelCount(), 5);
  EXPECT_EQ(Deel(0, 0)->GetRegelElt(1), eerste);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(
        static_cast<TProjectDeelRegel*>(Deel(0, 0)->GetRegelElt(1 + i))->GetBouwdeel()->GetID(),
        ids[i]);
  EXPECT_NE(Deel(0, 0)->GetRegelElt(1)->GetName().find(catalogus.GetBouwdeelById(203)->GetName()),
            std::string::npos);
  // With a project part as current element the new line goes in front of the lines already there.
  VoegRegelsToe(*calc, Deel(0, 1), {205});
  EXPECT_EQ(static_cast<TProjectDeelRegel*>(Deel(0, 1)->GetRegelElt(0))->GetBouwdeel()->GetID(),
            205);
}

TEST_F(CalcBoom, TheStandardHouseSkipsBuildingPartsTheCatalogueLacks) {
  // A catalogue without the glass door the demo delivers.
  std::unique_ptr<TBouwdeel> glasdeur(
      catalogus.Bouwdelen().ExtractItem(catalogus.GetBouwdeelById(54)));
  ASSERT_NE(glasdeur, nullptr);
  // Comes after the extraction, so that the hashes are built from a list without the glass door.
  // The part itself stays alive in glasdeur until the test ends.
  catalogus.RebuildBewerkingBouwdeelHashes();
  THoofdProjectdeel* huis = VulStandaardHuis(*calc);
  EXPECT_EQ(calc->IndexOfHoofdProjectdeel(huis), 2);
  ASSERT_EQ(huis->ProjectdeelCount(), 5);
  // The building part ids expected per project part, in line order. The missing id 54 leaves no
  // empty line behind, and the five project parts are still made.
  const std::pair<const char*, std::vector<int>> delen[] = {
      {"Voorgevel", {7, 30, 91, 101}},
      {"Achtergevel", {7, 30, 49, 91, 101}},
      {"Linker zijgevel", {7, 30, 101}},
      {"Rechter zijgevel", {7, 30, 101}},
      {"Berging", {49, 100}},
  };
  for (int i = 0; i < 5; ++i) {
    TBaseProjectDeel* deel = huis->GetProjectdeel(i);
    EXPECT_EQ(deel->GetName(), delen[i].first);
    std::vector<int> bouwdelen;
    for (int r = 0; r < deel->RegelCount(); ++r)
      bouwdelen.push_back(
          static_cast<TProjectDeelRegel*>(deel->GetRegelElt(r))->GetBouwdeel()->GetID());
    EXPECT_EQ(bouwdelen, delen[i].second) << delen[i].first;
  }
  EXPECT_EQ(huis->GetName(), "");
}

TEST_F(CalcBoom, DeleteQuestionsOnlyForElementsWithContent) {
  TProjectDeelRegel* gemeten = Regel(0, 0, 0);
  TBaseProjectDeel* vol = Deel(0, 1);
  auto* leeg = static_cast<TProjectDeelRegel*>(calc->CreateRegel());
  Deel(0, 0)->AddRegel(leeg, -1, true);
  // This pointer and the two above are fetched before the new part is made. A part made on the
  // main part goes in at index 0, after which Deel(0, 0) would name the empty one.
  TBaseProjectDeel* eigenDeel = Deel(0, 0);
  TBaseProjectDeel* leegDeel = NieuwProjectdeel(*calc, Hoofd(0));
  THoofdProjectdeel* leegHoofd = NieuwHoofdprojectdeel(*calc, nullptr);
  EXPECT_EQ(VerwijderVraag(gemeten), "projectdeelregel Kozijn 1 uit projectdeel Deel 1.1");
  // An empty text means there is nothing to ask. That holds for elements without content and also
  // for a surcharge, as the last of these checks shows.
  EXPECT_EQ(VerwijderVraag(leeg), "");
  EXPECT_EQ(VerwijderVraag(vol), "projectdeel Deel 1.2 met al zijn regels");
  EXPECT_EQ(VerwijderVraag(leegDeel), "");
  EXPECT_EQ(VerwijderVraag(Hoofd(0)), "hoofdprojectdeel Hoofddeel 1 ");
  EXPECT_EQ(VerwijderVraag(leegHoofd), "");
  EXPECT_EQ(VerwijderVraag(calc->GetToeslag(0)), "");

  const int regels = eigenDeel->RegelCount();
  // Deletes at once; the question is a separate call that the caller has to make first.
  VerwijderElement(*calc, leeg);
  EXPECT_EQ(eigenDeel->RegelCount(), regels - 1);
  const int toeslagen = calc->ToeslagCount();
  VerwijderElement(*calc, calc->GetToeslag(0));
  EXPECT_EQ(calc->ToeslagCount(), toeslagen - 1);
  VerwijderElement(*calc, leegHoofd);
  // Back to the two main parts of the demo, since only the empty one added above was removed.
  EXPECT_EQ(calc->HoofdProjectdeelCount(), 2);
}
