// Calculation elements: time, labour, material and surcharges summed over the
// children and by quantity, per unit and over the project quantity, with the
// money rounding; quantities from text; moving elements in the tree.
#include "classes/calcElt.h"

#include <gtest/gtest.h>

#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "fakes/FakeSession.h"
#include "fakes/TestNodes.h"

namespace {

// Layer between a real level class and its test class that gives child group 0 a list of general
// calculation elements, so that test leaves can be hung directly under a line. Other groups get no
// list class.
template <class Base>
class TWithChildren : public Base {
 public:
  TClass ChildListClass(int group, bool owning) const override {
    if (group != 0) return nullptr;
    return owning ? TCalcEltListO::StaticClass() : TCalcEltList::StaticClass();
  }
};
class TTestHoofd : public TWithChildren<THoofdProjectdeel> {
  // The macro is given THoofdProjectdeel as the base and passes over TWithChildren, which declares
  // no class of its own. The two classes below do the same.
  ZYL_CLASS(TTestHoofd, THoofdProjectdeel)
};
class TTestDeel : public TWithChildren<TBaseProjectDeel> {
  ZYL_CLASS(TTestDeel, TBaseProjectDeel)
};
class TTestRegel : public TWithChildren<TBaseProjectdeelRegel> {
  ZYL_CLASS(TTestRegel, TBaseProjectdeelRegel)
};

// project (wages 30.00 purchase, 45.00 sale) > calculation > main part > part > line
struct CalcTree : ::testing::Test {
  // Declared first, so the session exists before the project and the calculation are built and
  // outlives them both.
  FakeSession fake;
  TProject project;
  TTestCalc calc;
  TTestHoofd* main = new TTestHoofd;
  TTestDeel* part = new TTestDeel;
  TTestRegel* line = new TTestRegel;

  CalcTree() {
    // The index set here is the one the cost getters take as their first argument: 0 for purchase,
    // 1 for sale.
    project.SetUurloon(0, Eur(30));
    project.SetUurloon(1, Eur(45));
    calc.SetOwner(&project);
    calc.AddChild(0, main, true);
    main->AddChild(0, part, true);
    part->AddChild(0, line, true);
  }
  // Minutes and material are those of one piece; the quantities of the levels above multiply them.
  TTestLeaf* AddOp(TCalcElt* parent, float minutes, TMoney material) {
    auto* op = new TTestLeaf(minutes, material);
    parent->AddChild(0, op, true);
    return op;
  }
  // The surcharge is stored in the calculation's handler and only points at its target, so it is
  // not among the target's children. With doorberekenen true its minutes count as time; with false
  // perStuk counts as an amount.
  TTestToeslag* AddToeslag(TCalcElt* doel, bool doorberekenen, float minutes, TMoney perStuk) {
    auto* t = new TTestToeslag(doel, doorberekenen, minutes, perStuk);
    calc.GetToeslagenHandler()->AddToeslag(t, true);
    return t;
  }
};

TEST_F(CalcTree, TimeAndMoneySumOverChildrenTimesTheQuantity) {
  AddOp(line, 10, Eur(2.50));
  AddOp(line, 20, Eur(4));
  line->SetAantal(3);
  // (10 + 20) minutes × 3 is 90 minutes, or 1.5 hours: 67.50 at the sale wage. Material is (2.50 +
  // 4.00) × 3 = 19.50, which makes 87.00 together.
  EXPECT_FLOAT_EQ(line->GetTijd(AlleToeslagen), 90);
  EXPECT_EQ(line->GetArbeidsKosten(1, AlleToeslagen), Eur(67.50));  // 45.00 an hour
  EXPECT_EQ(line->GetArbeidsKosten(0, AlleToeslagen), Eur(45));     // 30.00 an hour
  EXPECT_EQ(line->GetMatKosten(1), Eur(19.50));
  EXPECT_EQ(line->GetTotaalKosten(1, GeenToeslagen), Eur(87));
  // Hours come back in money scale, so one and a half hours equals Eur(1.5).
  EXPECT_EQ(line->GetUren(AlleToeslagen), Eur(1.5));
  EXPECT_EQ(line->TijdAsString(AlleToeslagen), "1:30");
  EXPECT_EQ(line->ArbeidsKostenAsString(1, AlleToeslagen), "67,50");
  EXPECT_EQ(line->GetArbeidsKostenPerStuk(1, AlleToeslagen), Eur(22.50));
  EXPECT_EQ(line->GetMatKostenPerStuk(1), Eur(6.50));
  EXPECT_FLOAT_EQ(line->GetTijdPerStuk(AlleToeslagen), 30);
  EXPECT_EQ(line->TotaalKostenPerStukAsString(1, GeenToeslagen), "29,00");
  // ... and up the tree.
  EXPECT_FLOAT_EQ(calc.GetTijd(AlleToeslagen), 90);
  EXPECT_EQ(main->GetMatKosten(1), Eur(19.50));

  // At quantity 0 the values per piece are 0 as well, although the children still hold time and
  // material; a division by the quantity must not be reached.
  line->SetAantal(0);
  EXPECT_EQ(line->GetTijd(AlleToeslagen), 0);
  EXPECT_EQ(line->GetArbeidsKosten(1, AlleToeslagen), 0);
  EXPECT_EQ(line->GetMatKosten(1), 0);
  EXPECT_EQ(line->GetTotaalKosten(1, AlleToeslagen), 0);
  EXPECT_EQ(line->GetMatKostenPerStuk(1), 0);
  EXPECT_EQ(line->GetTijdPerStuk(AlleToeslagen), 0);
  EXPECT_EQ(line->GetTotaalTijd(AlleToeslagen), 0);
}

TEST_F(CalcTree, TotalQuantityMultipliesTheElementAncestors) {
  line->SetAantal(2);
  part->SetAantal(3);
  main->SetAantal(1);
  // 2 lines × 3 parts × 1 main part.
  EXPECT_EQ(line->GetTotaalAantal(), 6);
  EXPECT_TRUE(line->IsMeervoudig());
  EXPECT_FALSE(main->IsMeervoudig());

  AddOp(line, 15, Eur(1.25));
  // Whole-project values: value × total quantity / quantity.
  EXPECT_EQ(line->GetMatKosten(1), Eur(2.50));
  // The line's own 2.50 already covers its quantity of 2, so the whole project gives 2.50 × 6 / 2
  // = 7.50.
  EXPECT_EQ(line->GetMatKostenTotaal(1), Eur(7.50));
  EXPECT_EQ(line->MatKostenTotaalAsString(1), "7,50");
  // 15 minutes × 6 pieces is 90 minutes, here as a whole number in ten-thousandths of a minute,
  // where GetTijd returns plain minutes.
  EXPECT_EQ(line->GetTotaalTijd(AlleToeslagen), 90 * 10000);
  EXPECT_EQ(line->TotaalTijdAsString(AlleToeslagen), "1:30");
  EXPECT_EQ(line->GetArbeidsKostenTotaal(1, AlleToeslagen), Eur(67.50));
  EXPECT_EQ(line->GetTotaalKostenTotaal(1, GeenToeslagen), Eur(75));
}

// One piece's time is priced in whole cents (a half cent up, as a reader of
// the quote rounds it) and then multiplied by the quantity: the quote prints
// time and labour per piece and the total times its factor, and each line
// recomputes to the cent.
TEST_F(CalcTree, LabourIsPricedInCentsPerPieceThenTimesTheQuantity) {
  project.SetUurloon(1, Eur(46.25));
  AddOp(line, 18, 0);  // 18 minutes at 46.25: 13.875
  EXPECT_EQ(line->GetArbeidsKosten(1, AlleToeslagen), Eur(13.88));
  line->SetAantal(3);
  part->SetAantal(2);
  EXPECT_EQ(line->GetArbeidsKosten(1, AlleToeslagen), Eur(41.64));  // not 41.625
  EXPECT_EQ(line->GetArbeidsKostenPerStuk(1, AlleToeslagen), Eur(13.88));
  // The total quantity is 6, and 6 × 13.88 = 83.28: the rounded price of a piece is multiplied,
  // not the exact one.
  EXPECT_EQ(line->GetArbeidsKostenTotaal(1, AlleToeslagen), Eur(83.28));
  // The part's piece: 54 minutes at 46.25 is 41.625, so 41.63 twice.
  EXPECT_EQ(part->GetArbeidsKostenPerStuk(1, AlleToeslagen), Eur(41.63));
  // Each level rounds its own piece, so the part's 83.26 differs from the 83.28 of its only line
  // over the project. Summing the children's labour would not give this figure.
  EXPECT_EQ(part->GetArbeidsKosten(1, AlleToeslagen), Eur(83.26));
}

TEST_F(CalcTree, PassedOnMinutesCountForTheTargetOnlyWithTheirFilterButAlwaysAbove) {
  AddOp(line, 600, 0);
  AddToeslag(part, true, 60, 0);
  EXPECT_FLOAT_EQ(part->GetTijd(GeenToeslagen), 600);
  EXPECT_FLOAT_EQ(part->GetTijd(BedragToeslagen), 600);
  EXPECT_FLOAT_EQ(part->GetTijd(DoorberekendeToeslagen), 660);
  // Even with GeenToeslagen the main part sees 660, because that filter leaves out only surcharges
  // aimed at the element being asked.
  EXPECT_FLOAT_EQ(main->GetTijd(GeenToeslagen), 660);  // the children always include them
  // 600 minutes is 10 hours at 45.00; with the passed-on hour it is 11 hours, 495.00.
  EXPECT_EQ(part->GetArbeidsKosten(1, GeenToeslagen), Eur(450));
  EXPECT_EQ(part->GetArbeidsKosten(1, AlleToeslagen), Eur(495));
  // Passed-on minutes are added once, not multiplied by the target's quantity.
  part->SetAantal(2);
  // 600 × 2 + 60; multiplying the surcharge too would give 1320.
  EXPECT_FLOAT_EQ(part->GetTijd(DoorberekendeToeslagen), 1260);
  EXPECT_TRUE(part->HasToeslagen());
  EXPECT_FALSE(line->HasToeslagen());
}

TEST_F(CalcTree, AmountSurchargesOfTheElementAndBelowUnlessNoneAreAsked) {
  AddOp(line, 60, Eur(10));
  line->SetAantal(2);
  AddToeslag(part, false, 0, Eur(5));   // 5.00 per part
  AddToeslag(main, false, 0, Eur(1));   // 1.00 per main part
  AddToeslag(main, true, 30, Eur(99));  // passed on: never an amount
  part->SetAantal(3);
  // main per unit: its own 1.00 + part's (5.00 + line's 0) × 3
  EXPECT_EQ(main->GetToeslagBedragPerStuk(1), Eur(16));
  EXPECT_EQ(main->ToeslagBedrag(1), Eur(16));
  // 5.00 per part × 3 parts. The line's quantity of 2 plays no role, as the surcharge is aimed at
  // the part.
  EXPECT_EQ(part->ToeslagBedrag(1), Eur(15));
  EXPECT_EQ(part->GetToeslagBedragTotaal(1), Eur(15));
  EXPECT_EQ(part->ToeslagBedragTotaalAsString(1), "15,00");
  // The filter makes no difference to the part's labour here: the only surcharge with minutes is
  // aimed at the main part above it.
  const TMoney labour = part->GetArbeidsKosten(1, BedragToeslagen);
  const TMoney material = part->GetMatKosten(1);
  EXPECT_EQ(part->GetTotaalKosten(1, GeenToeslagen), labour + material);
  EXPECT_EQ(part->GetTotaalKosten(1, BedragToeslagen), labour + material + Eur(15));
  EXPECT_EQ(part->TotaalKostenAsString(1, BedragToeslagen),
            MoneyToStr(labour + material + Eur(15)));
  // The 5.00 surcharge is still attached, yet a quantity of 0 brings the amount per piece to 0.
  part->SetAantal(0);
  EXPECT_EQ(part->GetToeslagBedragPerStuk(1), 0);
}

TEST_F(CalcTree, QuantityFromText) {
  struct Case {
    const char* text;
    const char* error;  // nullptr: accepted
    int aantal;
  } cases[] = {
      {"4", nullptr, 4},
      {" 7 ", nullptr, 7},
      {"0", nullptr, 0},
      {"-2", "aantal moet positief zijn ", 0},
      {"2,5", "Geheel getal verwacht", 0},
      {"", "getal verwacht", 0},
      {"drie", "drie bestaat niet alleen uit getallen", 0},
  };
  for (const Case& c : cases) {
    // Reset before each case to a value that no accepted text yields, so that a refused text can
    // be seen to leave the quantity alone.
    line->SetAantal(9);
    if (c.error == nullptr) {
      line->SetAantalAsString(c.text);
      EXPECT_EQ(line->GetAantal(), c.aantal) << c.text;
    } else {
      try {
        line->SetAantalAsString(c.text);
        ADD_FAILURE() << c.text;
      } catch (const EZylException& e) {
        // The whole message is compared, including the trailing space after "zijn".
        EXPECT_STREQ(e.what(), c.error);
      }
      EXPECT_EQ(line->GetAantal(), 9);
    }
  }
  EXPECT_EQ(line->AantalAsString(), "9");
}

TEST_F(CalcTree, FindsItsLevelsAndDescribesItself) {
  TTestLeaf* op = AddOp(line, 1, 0);
  EXPECT_EQ(op->GetProjectdeelRegel(), line);
  EXPECT_EQ(op->GetProjectdeel(), part);
  EXPECT_EQ(op->GetHoofdProjectdeel(), main);
  EXPECT_EQ(main->GetProjectdeel(), nullptr);
  EXPECT_EQ(op->IndexInParent(), -1);

  line->SetBeschrijving("Kozijnen");
  EXPECT_TRUE(line->NeedsSaving());
  EXPECT_EQ(line->GetBeschrijving(), "Kozijnen");
  // The line has no name yet. The replacement text comes without quotes although they are asked
  // for; only a real name is quoted.
  EXPECT_EQ(GetNaamOfZonderOmschrijving(line, true), "zonder omschrijving");
  line->SetName("Voorgevel");
  EXPECT_EQ(GetNaamOfZonderOmschrijving(line, true), "'Voorgevel'");
  EXPECT_EQ(GetNaamOfZonderOmschrijving(line, false), "Voorgevel");

  // One minute at 45.00 an hour is 0.75, and the operation has no material.
  EXPECT_EQ(GetArbeidsPlusMateriaal(*op, 1, AlleToeslagen), Eur(0.75));
  EXPECT_EQ(ArbeidsPlusMateriaalAsString(*op, 1, AlleToeslagen), "0,75");
}

TEST_F(CalcTree, LastChildWithAQuantity) {
  // The result is an index within the given group, or -1. The line counts without a SetAantal
  // call, so a new line starts with a quantity other than 0.
  EXPECT_EQ(FindLastChildMetAantal(part, 0), 0);
  EXPECT_EQ(FindLastChildMetAantal(part, 1), -1);
  EXPECT_EQ(FindLastChildMetAantal(line, 0), -1);  // empty
  auto* second = new TTestRegel;
  part->AddChild(0, second, true);
  second->SetAantal(0);
  // The second line has quantity 0 and is skipped, which leaves the one at index 0.
  EXPECT_EQ(FindLastChildMetAantal(part, 0), 0);
  line->SetAantal(0);
  EXPECT_EQ(FindLastChildMetAantal(part, 0), -1);
  EXPECT_EQ(FindLastChildMetAantal(calc.GetToeslagenHandler(), 0), -1);
}

TEST_F(CalcTree, MovingOntoAnElementOfTheOldParentsClassAppends) {
  auto* otherPart = new TTestDeel;
  main->AddChild(0, otherPart, true);
  auto* stay = new TTestRegel;
  otherPart->AddChild(0, stay, true);
  // The target has the class of the line's old parent, so the line becomes its child, behind the
  // one already there.
  MovePrjComp(line, otherPart);
  EXPECT_EQ(part->ChildCount(0), 0);
  ASSERT_EQ(otherPart->ChildCount(0), 2);
  EXPECT_EQ(otherPart->GetChild(0, 1), line);
  EXPECT_EQ(line->GetOwner(), otherPart);
  EXPECT_EQ(line->GetOrderNr(), 1);
  // Both the moved line, with its new owner and order number, and the receiving part have
  // something to store.
  EXPECT_TRUE(line->NeedsSaving() && otherPart->NeedsSaving());
}

TEST_F(CalcTree, MovingOntoASiblingLevelInsertsBeforeIt) {
  auto* otherPart = new TTestDeel;
  main->AddChild(0, otherPart, true);
  auto* target = new TTestRegel;
  otherPart->AddChild(0, new TTestRegel, true);
  otherPart->AddChild(0, target, true);
  line->SetID(40);  // a stored line is not queued for insertion
  // The target is itself a line, so the moved line joins the target's parent and takes index 1,
  // pushing the target to 2.
  MovePrjComp(line, target);
  ASSERT_EQ(otherPart->ChildCount(0), 3);
  EXPECT_EQ(otherPart->GetChild(0, 1), line);
  EXPECT_EQ(otherPart->GetChild(0, 2), target);
  EXPECT_EQ(target->GetOrderNr(), 2);
  // The queue holds the two lines created here without an id; the moved line has id 40 and stays
  // out.
  EXPECT_EQ(otherPart->GetChildGroup(0)->NewQueue()->Count(), 2);
  MovePrjComp(line, line);  // nothing
  EXPECT_EQ(otherPart->GetChild(0, 1), line);
}

}  // namespace
