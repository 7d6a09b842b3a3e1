// Surcharges: what each kind contributes to its target per piece and in
// total, passed-on hours, the value's rounding, filters, texts, quote lines,
// copying and the rows it writes.
#include "classes/toeslagU.h"

#include <gtest/gtest.h>

#include "classes/calcU.h"
#include "classes/prjDeelWrapper.h"
#include "fakes/FakeSession.h"
#include "fakes/TestNodes.h"

namespace {

// Records the surcharge rows written; a new row gets the next id.
class TToeslagData : public TFakeStores, public TStubSurchargeStore {
 public:
  // New rows count up from 500, which keeps their ids apart from -1, the id of a surcharge that
  // has not been saved.
  int nextId = 500;
  void SaveNewOfferteToeslag(TToeslag& t) override {
    // Giving the surcharge an id here matters: a later update then changes the existing row
    // instead of adding a second one.
    t.SetID(nextId++);
    calls.push_back("SaveNewOfferteToeslag " + t.GetName());
  }
  void SaveNewGebruikerToeslag(TToeslag& t) override {
    t.SetID(nextId++);
    calls.push_back("SaveNewGebruikerToeslag " + t.GetName());
  }
  void UpdateOfferteToeslag(TToeslag& t) override {
    calls.push_back("UpdateOfferteToeslag " + t.GetName());
  }
  void UpdateGebruikerToeslag(TToeslag& t) override {
    calls.push_back("UpdateGebruikerToeslag " + t.GetName());
  }
  void DeleteOfferteToeslag(TToeslag& t) override {
    calls.push_back("DeleteOfferteToeslag " + t.GetName());
  }
  void DeleteGebruikerToeslag(TToeslag& t) override {
    calls.push_back("DeleteGebruikerToeslag " + t.GetName());
  }
  // Nothing is added to the handler, so a session handler in these tests starts without stored
  // surcharges.
  void LoadGebruikerToeslagen(TSessionToeslagenHandler&) override {
    calls.push_back("LoadGebruikerToeslagen");
  }
};

// A project part whose group 0 holds any calculation element.
class TDeel : public TBaseProjectDeel {
  ZYL_CLASS(TDeel, TBaseProjectDeel)
 public:
  TDeel() = default;
  TDeel(const std::string& naam, int aantal) {
    SetName(naam);
    SetAantal(aantal);
  }
  // Group 0 is the one group with a list. Other groups get nullptr, and the owning flag chooses
  // between the owning and the plain list class.
  TClass ChildListClass(int group, bool owning) const override {
    if (group != 0) return nullptr;
    return owning ? TCalcEltListO::StaticClass() : TCalcEltList::StaticClass();
  }
};

// project (45.00 an hour sale, 30.00 purchase) > calculation > main > part
// (quantity 3) > a leaf with fixed minutes and material.
struct Toeslagen : ::testing::Test {
  FakeSession fake;
  TToeslagData data;
  TProject project;
  TTestCalc calc;
  TTestNode* main = new TTestNode("main");
  TDeel* part = new TDeel("part", 3);
  // Stays null until a test calls Leaf, so a test that uses leaf directly has to call that first.
  TTestLeaf* leaf = nullptr;

  // The recording store is put in place before the rates and the tree are set up. Index 0 is the
  // purchase rate and 1 the sale rate, the same numbers the tests pass to the amount methods: 120
  // minutes cost 60.00 at 0 and 90.00 at 1.
  Toeslagen() {
    gDataStores = StoresOf(data);
    project.SetUurloon(0, Eur(30));
    project.SetUurloon(1, Eur(45));
    // The hourly rates sit on the project, so the calculation has to be linked to it before labour
    // can be priced.
    calc.SetOwner(&project);
    calc.AddChild(0, main, true);
    main->AddChild(0, part, true);
  }
  // gDataStores must not keep referring to data once the fixture is gone, so it is pointed back at
  // the store of the fake session before the members are destroyed.
  ~Toeslagen() override { gDataStores = StoresOf(fake.data); }
  // Minutes and material are for one piece of the part. With the part's quantity of 3, Leaf(40, 0)
  // comes to 120 minutes.
  void Leaf(float minutes, TMoney material) {
    leaf = new TTestLeaf(minutes, material);
    part->AddChild(0, leaf, true);
  }
  // The surcharge is named after its kind, which is why the recorded calls end in texts such as
  // "vast bedrag". For the percentage kinds the value is a percentage, so 10 means 10 %, and for
  // the fixed kind it is an amount in euros.
  template <class T>
  T* Add(TCalcElt* doel, double waarde) {
    auto* t = new T;
    t->SetName(t->Soortnaam());
    t->SetDoel(doel);
    t->SetWaarde(Eur(waarde));
    calc.GetToeslagenHandler()->AddToeslag(t, true);
    return t;
  }
};

TEST_F(Toeslagen, ValueIsKeptInCents) {
  TToeslagVastBedrag t;
  t.SetWaarde(Eur(12.3456));
  EXPECT_EQ(t.GetWaarde(), Eur(12.35));
  t.SetNeedsSaving(false);
  // Setting the value it already holds, 12.35 after rounding, does not mark the surcharge for
  // saving.
  t.SetWaarde(Eur(12.35));
  EXPECT_FALSE(t.NeedsSaving());
  t.SetWaarde(Eur(-0.005));
  EXPECT_EQ(t.GetWaarde(), Eur(-0.01));  // halves away from zero
}

TEST_F(Toeslagen, LabourPercentageOfTheTargetPerPiece) {
  Leaf(40, 0);  // 120 minutes: 90.00 labour
  auto* t = Add<TToeslagArbKosten>(part, 10);
  // A labour surcharge starts as passed on and would then have an amount of 0, so this is switched
  // off to get money instead of minutes.
  t->SetDoorberekenen(false);
  // The 90.00 labour over 3 pieces gives a base of 30.00 each; 10 % of that is 3.00 a piece and
  // 9.00 for the part.
  EXPECT_EQ(t->GetBasisPerStuk(1), Eur(30));
  EXPECT_EQ(t->GetBedragPerStuk(1), Eur(3));
  EXPECT_EQ(t->GetBedrag(1), Eur(9));
  EXPECT_EQ(t->GetBedragPerStukVanDoel(1), Eur(3));
  EXPECT_EQ(t->GetBedragOnafgerond(1), Eur(9));
  EXPECT_EQ(t->GetBedragTotaal(1), Eur(9));
  // At the purchase rate the same 120 minutes cost 60.00, which is 20.00 a piece.
  EXPECT_EQ(t->GetBasisPerStuk(0), Eur(20));
  EXPECT_EQ(part->ToeslagBedrag(1), Eur(9));
  EXPECT_FALSE(t->IsEmpty());
  main->SetAantal(2);  // the whole project has six parts
  // The totals also count the quantities above the target: 2 main parts of 3 pieces at 3.00 give
  // 18.00.
  EXPECT_EQ(t->GetBedragTotaal(1), Eur(18));
  EXPECT_EQ(t->GetBedragOnafgerondTotaal(1), Eur(18));
}

TEST_F(Toeslagen, PassedOnLabourAddsMinutesInsteadOfAnAmount) {
  Leaf(200, 0);  // 600 minutes
  auto* t = Add<TToeslagArbKosten>(part, 10);
  ASSERT_TRUE(t->GetDoorberekenen());  // a new labour surcharge is passed on
  EXPECT_EQ(t->GetBedrag(1), 0);
  // A passed-on surcharge counts as empty because it has no amount, even though it adds an hour.
  // Code that drops empty surcharges has to keep this in mind.
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_FLOAT_EQ(t->GetDoorberekendeUren(), 1.0f);
  EXPECT_EQ(t->DoorberekendAsString(), "Doorberekend 1:00 uren");
  // The target's time takes in the extra minutes: 600 plus 10 % is 660.
  EXPECT_FLOAT_EQ(part->GetTijd(DoorberekendeToeslagen), 660);
  EXPECT_EQ(t->GetDoorberekendeArbeidsKosten(1), Eur(45));
  main->SetAantal(2);
  // The hours follow the quantity of the main part and double to 2, while the minutes and the time
  // of the part stay those of one target, 60 and 660.
  EXPECT_FLOAT_EQ(t->GetDoorberekendeUren(), 2.0f);
  EXPECT_FLOAT_EQ(t->GetDoorberekendeMinuten(), 60);
  EXPECT_FLOAT_EQ(part->GetTijd(DoorberekendeToeslagen), 660);
  // Two hours at the sale rate of 45.00.
  EXPECT_EQ(t->GetDoorberekendeArbeidsKostenTotaal(1), Eur(90));
  EXPECT_EQ(t->DoorberekendeUrenDoelAsString(), "1:00");
}

TEST_F(Toeslagen, MaterialFixedAndAllCosts) {
  Leaf(0, Eur(100));  // part quantity 3: 300.00
  part->SetAantal(2);
  auto* mat = Add<TToeslagMatKosten>(part, 10);
  EXPECT_EQ(mat->GetBasisPerStuk(1), Eur(100));
  EXPECT_EQ(mat->GetBedragPerStuk(1), Eur(10));
  // 10 % of 100.00 material is 10.00 a piece, and the quantity is now 2.
  EXPECT_EQ(mat->GetBedrag(1), Eur(20));
  EXPECT_EQ(mat->GetBedragTotaal(1), 0);  // the material kind has no total of its own
  EXPECT_FALSE(mat->KanDoorberekenen());

  part->SetAantal(4);
  auto* vast = Add<TToeslagVastBedrag>(part, 25);
  EXPECT_FALSE(vast->IsPercentage());
  EXPECT_EQ(vast->GetBedragPerStuk(1), Eur(25));
  // The fixed value holds for one piece, so a quantity of 4 makes it 100.00.
  EXPECT_EQ(vast->GetBedrag(1), Eur(100));
  EXPECT_EQ(vast->GetBasisPerStuk(1), Eur(100));
  // Without a target there is nothing to count pieces of, so even a fixed amount drops to 0.
  vast->SetDoel(nullptr);
  EXPECT_EQ(vast->GetBedragPerStuk(1), 0);
  EXPECT_EQ(vast->GetBedrag(1), 0);
  EXPECT_TRUE(vast->IsEmpty());
  EXPECT_EQ(vast->DoelAsString(), "Geen");

  // All costs: labour without surcharges plus material, per piece.
  auto* alle = Add<TToeslagAllekosten>(part, 10);
  leaf->SetAantal(1);
  // The material surcharge of 10.00 a piece is still on the part but stays out of this base, which
  // is 100.00 and not 110.00. The amount is 10.00 times 4 pieces.
  EXPECT_EQ(alle->GetBasisPerStuk(1), Eur(100));
  EXPECT_EQ(alle->GetBedrag(1), Eur(40));
}

TEST_F(Toeslagen, ATargetWithoutQuantity) {
  Leaf(60, Eur(10));
  // With a quantity of 0 a percentage has no costs to work on, and its per-piece values must come
  // out as 0 too. The fixed kind keeps its 25.00 a piece, and only its total becomes 0.
  part->SetAantal(0);
  auto* pct = Add<TToeslagArbMatkosten>(part, 10);
  auto* vast = Add<TToeslagVastBedrag>(part, 25);
  EXPECT_EQ(pct->GetBasisPerStuk(1), 0);
  EXPECT_EQ(pct->GetBedragPerStuk(1), 0);
  EXPECT_EQ(pct->GetBedrag(1), 0);
  EXPECT_EQ(pct->GetBedragPerStukVanDoel(1), 0);
  EXPECT_EQ(vast->GetBedragPerStuk(1), Eur(25));
  EXPECT_EQ(vast->GetBedrag(1), 0);
  // The check looks at the amount per piece, 25.00, and not at the total of 0.
  EXPECT_TRUE(vast->IsNulPerStuk() == false);
}

TEST_F(Toeslagen, ListsFilterAndTotal) {
  Leaf(40, Eur(10));
  auto* uren = Add<TToeslagArbKosten>(part, 10);
  auto* vast = Add<TToeslagVastBedrag>(part, 5);
  auto* nul = Add<TToeslagMatKosten>(part, 0);
  TToeslagList list;
  calc.GetToeslagenHandler()->GetToeslagenVoor(part, list);
  EXPECT_TRUE(list.HasDoorberekend() && list.HasBedrag());
  // The fixed 5.00 times 3 pieces is the whole total; the passed-on labour adds minutes and the
  // third surcharge is 0 %.
  EXPECT_EQ(list.GetTotaalBedrag(1), Eur(15));
  EXPECT_EQ(list.TotaalBedragAsString(1), "15,00");
  // SelectByFilter leaves the list itself as it was: the next selection still finds the labour
  // surcharge in it.
  EXPECT_EQ(list.SelectByFilter(GeenToeslagen)->Count(), 0);
  EXPECT_EQ(list.SelectByFilter(DoorberekendeToeslagen)->Get(0), uren);
  // The 0 % surcharge goes, but the passed-on one stays although its amount is 0 as well, so 2 are
  // left.
  list.RemoveNulBedragen();
  EXPECT_EQ(list.Count(), 2);
  // Unlike SelectByFilter, FilterOp shortens the list itself.
  list.FilterOp(BedragToeslagen);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0), vast);
  (void)nul;
}

TEST_F(Toeslagen, KindsTheirNamesAndQuoteLines) {
  struct Case {
    TClass kind;
    int classId;
    const char *tag, *soortnaam, *basis, *omschrijving;
    bool doorberekenen, percentage;
  } cases[] = {
      {TToeslagArbKosten::StaticClass(), 1018, "tsa", "percentage over de arbeidskosten",
       "van de loonkosten", "Percentage van de arbeidkosten", true, true},
      {TToeslagMatKosten::StaticClass(), 1019, "tsm", "percentage over de materiaalkosten",
       "van de materiaalkosten", "Percentage van de materiaalkosten", false, true},
      {TToeslagArbMatkosten::StaticClass(), 1020, "tsab",
       "percentage over de materiaal- en arbeidkosten", "van materiaal- en loonkosten",
       "Percentage op de arbeid- en materiaalkosten", false, true},
      {TToeslagVastBedrag::StaticClass(), 1021, "tsv", "vast bedrag", "", "Vast bedrag", false,
       false},
      {TToeslagAllekosten::StaticClass(), 1022, "tsa", "percentage over alle kosten",
       "van alle kosten", "Percentage van alle kosten", false, true},
  };
  TToeslagListO prototypes;
  CreateToeslagPrototypes(prototypes);
  ASSERT_EQ(prototypes.Count(), 5);
  // The prototypes have their own order, with all costs at index 3, so an index here does not
  // match the rising class ids in the table above.
  EXPECT_EQ(prototypes.Get(3)->ClassType(), TToeslagAllekosten::StaticClass());
  for (const Case& c : cases) {
    // The kinds are created from their class with id -1, as new surcharges, so the last check in
    // the loop sees the default setting: passed on exactly when the kind allows it.
    std::unique_ptr<TToeslag> t(static_cast<TToeslag*>(NewIdObject(c.kind, -1, true)));
    EXPECT_EQ(t->ClassID(), c.classId);
    EXPECT_EQ(t->GetXMLTag(), c.tag);
    EXPECT_EQ(t->Soortnaam(), c.soortnaam);
    EXPECT_EQ(t->BasisOmschrijving(), c.basis);
    EXPECT_EQ(ToeslagSoortOmschrijving(c.kind), c.omschrijving);
    EXPECT_EQ(KanDoorberekenenVoorSoort(c.kind), c.doorberekenen);
    EXPECT_EQ(IsPercentageSoort(c.kind), c.percentage);
    EXPECT_EQ(t->GetDoorberekenen(), c.doorberekenen);  // as created
  }
  // A class that is not a surcharge kind is refused with an exception instead of getting an empty
  // text.
  EXPECT_THROW(ToeslagSoortOmschrijving(TCalc::StaticClass()), EZylAssertion);
  TTestToeslag abstracte;
  // A kind without its own Soortnaam does not throw: it returns an empty text and reports the
  // class name in a message.
  EXPECT_EQ(abstracte.Soortnaam(), "");
  EXPECT_EQ(fake.ui.messages.back(), "Soortnaam is niet geimplementeerd in TTestToeslag");

  Leaf(40, Eur(10));  // labour 90.00, material 30.00
  TProjectdeelWrapper wrapper(part);
  // 12.5 % of 120 minutes is 15 minutes, so the base in the quote line is 135 minutes at 45.00 an
  // hour, 101.25.
  auto* arb = Add<TToeslagArbKosten>(part, 12.5);
  auto* mat = Add<TToeslagMatKosten>(part, 10);
  auto* beide = Add<TToeslagArbMatkosten>(part, 10);
  auto* vast = Add<TToeslagVastBedrag>(part, 25);
  // The labour base includes the 15 minutes passed on; the amount per piece is
  // 12.5 % of 30.00.
  EXPECT_EQ(arb->OfferteRegel(wrapper, 1), "12,5% van de lookosten a 101,25\t3,75");
  // The base in the text is for the 3 pieces, 30.00, while the amount after the tab is for one
  // piece: 10 % of 10.00.
  EXPECT_EQ(mat->OfferteRegel(wrapper, 1), "10,00% van de materiaalkosten a 30,00\t1,00");
  // The base counts labour and material, 120.00, plus the amounts of the material, combined and
  // fixed surcharges for 3 pieces. The 4.00 is 10 % of the bare 40.00 a piece.
  EXPECT_EQ(beide->OfferteRegel(wrapper, 1),
            "10% van de materiaal- en loonkosten a 210,00\t4,00");  // 120 + 3 + 12 + 75
  // A fixed amount has no base to describe, so the line starts with the value itself.
  EXPECT_EQ(vast->OfferteRegel(wrapper, 1), "25\t25,00");
  EXPECT_EQ(vast->DoelAsString(), "part");
  // A target that is the calculation itself is shown with a fixed text instead of a name.
  vast->SetDoel(&calc);
  EXPECT_EQ(vast->DoelAsString(), "Hele calculatie");
}

TEST_F(Toeslagen, XmlCopiesAndOwner) {
  auto* t = Add<TToeslagArbMatkosten>(part, 7.5);
  // The part gets its id after the surcharge was aimed at it, and the XML still shows 31, so the
  // target's id is looked up when the values are asked for.
  part->SetID(31);
  std::vector<std::string> names, values;
  t->GetXMLFields(names);
  t->GetXMLValues(values);
  EXPECT_EQ(names, (std::vector<std::string>{"id", "naam", "waarde", "doel_class_id", "doel_id",
                                             "doorberekenen"}));
  EXPECT_EQ(values[2], "7,50");
  EXPECT_EQ(values[4], "31");
  EXPECT_EQ(values[5], "false");

  t->SetBeschrijving("opmerking");
  TToeslagArbMatkosten copy;
  // Assign takes over the value and the name but neither the target nor the description, so a
  // caller that wants the same target has to set it afterwards.
  copy.Assign(t);
  EXPECT_EQ(copy.GetWaarde(), Eur(7.5));
  EXPECT_EQ(copy.GetName(), t->GetName());
  EXPECT_EQ(copy.GetDoel(), nullptr);
  EXPECT_EQ(copy.GetBeschrijving(), "");
  // Clone goes further than Assign and keeps the target and the owner as well.
  std::unique_ptr<TIDObject> clone = t->Clone();
  auto* c = static_cast<TToeslag*>(clone.get());
  EXPECT_EQ(c->GetDoel(), part);
  EXPECT_EQ(c->GetOwner(), t->GetOwner());
  EXPECT_EQ(c->GetWaarde(), Eur(7.5));

  TToeslagVastBedrag los;
  // A calculation is not accepted as the owner. The surcharge is left without one, and it then
  // cannot say whether it belongs to a project, so that question throws too.
  EXPECT_THROW(los.SetOwner(&calc), EZylAssertion);
  EXPECT_THROW(los.IsProjectToeslag(), EZylAssertion);
}

TEST_F(Toeslagen, RowsOfProjectAndUserSurcharges) {
  auto* t = Add<TToeslagVastBedrag>(part, 5);
  // The id is still -1, so the first update adds a row and the store hands out an id.
  t->update();
  EXPECT_EQ(data.calls.back(), "SaveNewOfferteToeslag vast bedrag");
  EXPECT_NE(t->GetID(), -1);
  data.calls.clear();
  // The log was just cleared and has to hold one call after both updates, which shows that this
  // one wrote nothing.
  t->update();  // unchanged
  t->SetWaarde(Eur(6));
  t->update();
  EXPECT_EQ(data.calls, std::vector<std::string>{"UpdateOfferteToeslag vast bedrag"});
  t->RemoveDB();
  EXPECT_EQ(data.calls.back(), "DeleteOfferteToeslag vast bedrag");

  // The owning handler decides which rows are used: under a session handler the surcharge goes to
  // the user rows, not to those of the quote.
  TSessionToeslagenHandler sessie(&fake.session);
  auto* sjabloon = new TToeslagArbKosten;
  sjabloon->SetName("Risico");
  sessie.AddToeslag(sjabloon, true);
  sessie.update();
  EXPECT_EQ(data.calls.back(), "SaveNewGebruikerToeslag Risico");
  EXPECT_FALSE(sjabloon->IsProjectToeslag());
  sjabloon->RemoveDB();
  EXPECT_EQ(data.calls.back(), "DeleteGebruikerToeslag Risico");
}

}  // namespace
