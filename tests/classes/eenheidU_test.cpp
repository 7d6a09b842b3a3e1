// Units: loading through the data layer, the default length unit, the fixed
// conversion table and its factors. Dimensions: names, checks and messages,
// value kinds, change-checked setters, clearing, emptiness and copying.
#include "classes/eenheidU.h"

#include <gtest/gtest.h>

#include "fakes/FakeSession.h"

namespace {

// Exercises a unit handler filled from rows, and dimension objects that hold their value as a
// whole number scaled by 10000, so 2,5 is 25000. Rows go from here through fake.data.unitRows into
// the handler's load(), which makes the units, fills the conversion table and settles the default
// length unit; units can be looked up after that. The handler and the session share the default
// through standaardLengteEenheidId. The dimension tests need no handler and create their objects
// by class. Messages are often compared as a whole list, so an extra one also fails a test.
std::vector<TUnitRow> Catalogue() {
  // The last two values are the dimension number and the factor: 0 makes a piece unit, 1 a length,
  // 2 an area and 3 a volume. The areas and volumes all have factor 1, so the factors between them
  // that the tests expect cannot come from these rows.
  return {{1, true, "m", 1, 1},     {2, true, "cm", 1, 0.01f}, {3, true, "m2", 2, 1},
          {4, true, "stuks", 0, 1}, {5, true, "cm2", 2, 1},    {6, true, "m3", 3, 1},
          {7, true, "liter", 3, 1}, {8, true, "ml", 3, 1},     {9, true, "gram", 0, 1},
          {10, true, "kg", 0, 1},   {11, true, "vreemd", 7, 1}};
}

struct Units : ::testing::Test {
  // Declared before the handler, so the session is there when the handler is made and outlives it
  // when the fixture is taken down.
  FakeSession fake;
  TUnitHandler handler;
  Units() {
    fake.session.unitHandler = &handler;
    // Id 1 is "m", a length unit in the catalogue, so a normal load keeps it and shows no message.
    // Tests that compare the whole message list rely on this.
    fake.session.standaardLengteEenheidId = 1;
  }
  void Load(std::vector<TUnitRow> rows = Catalogue()) {
    // The rows must be in the fake data layer before load() is called, because the handler reads
    // them from there.
    fake.data.unitRows = std::move(rows);
    handler.load();
  }
  TUnit* U(const char* name) { return handler.FindByName(name); }
};

TEST_F(Units, LoadSortsUnitsByDimensionAndPicksTheFirstLengthUnit) {
  fake.session.standaardLengteEenheidId = 99;  // unknown
  Load();
  EXPECT_EQ(handler.UnitCount(), 10);  // the row with dimensie 7 makes no unit
  EXPECT_EQ(handler.GetUnit(0)->GetName(), "m");
  // m and cm are the lengths, m2 and cm2 the areas, and stuks, gram and kg the piece units. With
  // m3, liter and ml that makes the 10 units.
  EXPECT_EQ(handler.LengthUnitCount(), 2);
  EXPECT_EQ(handler.AreaUnitCount(), 2);
  EXPECT_EQ(handler.PieceUnitCount(), 3);
  EXPECT_TRUE(Is<TVolumeUnit>(handler.GetById(7)));
  EXPECT_EQ(handler.GetById(11), nullptr);
  // The search ignores case and the spaces around the name.
  EXPECT_EQ(handler.FindByName("  LITER "), handler.GetById(7));
  EXPECT_EQ(handler.GetStandaardLengteEenheid(), handler.GetById(1));
  // Because 99 matches no unit, the first length unit is chosen, its id is written back to the
  // session and the user is told.
  EXPECT_EQ(fake.session.standaardLengteEenheidId, 1);
  EXPECT_EQ(fake.ui.messages, std::vector<std::string>{"De standaard lengte-eenheid is m"});
  EXPECT_TRUE(handler.IsLoaded());
}

TEST_F(Units, KnownDefaultIsKeptSilentlyAndWrittenBack) {
  fake.session.standaardLengteEenheidId = 2;
  Load();
  EXPECT_EQ(handler.GetStandaardLengteEenheid()->GetName(), "cm");
  EXPECT_TRUE(fake.ui.messages.empty());
  handler.SetStandaardLengteEenheid(U("m"));
  EXPECT_EQ(fake.session.standaardLengteEenheidId, 1);
  // Overwriting the session's id shows that the handler's own choice leads: update() puts 1 back.
  fake.session.standaardLengteEenheidId = 0;
  handler.update();
  EXPECT_EQ(fake.session.standaardLengteEenheidId, 1);
}

TEST_F(Units, WithoutLengthUnitsStartUpGetsAnErrorInsteadOfAnExit) {
  // The first list has no units at all, the second has a unit but no length; both must end in the
  // same error.
  for (auto rows : {std::vector<TUnitRow>{}, std::vector<TUnitRow>{{3, true, "m2", 2, 1}}}) {
    // A handler of its own for each round, so nothing from the previous load can supply a default.
    TUnitHandler h;
    fake.data.unitRows = rows;
    try {
      h.load();
      // Reached when load() returns normally, which would otherwise let the test pass without any
      // error.
      ADD_FAILURE();
    } catch (const EZylException& e) {
      EXPECT_STREQ(e.what(), "Kan geen standaard eenheid kiezen");
    }
    EXPECT_EQ(h.GetStandaardLengteEenheid(), nullptr);
  }
}

TEST_F(Units, AFailingReadStillBuildsTheTableAndPassesTheError) {
  fake.data.unitRows = Catalogue();
  // The read breaks off after three rows. Those rows leave no units behind, as the count of 0
  // below shows.
  fake.data.failAfterUnitRows = 3;
  EXPECT_THROW(handler.load(), EZylException);
  EXPECT_EQ(handler.UnitCount(), 0);
  EXPECT_EQ(handler.Conversions().Count(), 0);
  // The table has six pairs and each missing pair gives one message. The same six appear where
  // "cm" is missing: five pairs stay and one is reported.
  EXPECT_EQ(fake.ui.messages.size(), 6u);  // every pair misses its units
}

TEST_F(Units, ConversionFactorsWithoutChaining) {
  Load();
  struct Case {
    const char *from, *to;
    bool ok;
    float factor;
  } cases[] = {
      {"m", "cm", true, 0.01f},      {"cm", "m", true, 100},        {"m", "m", true, 1},
      {"m2", "cm2", true, 0.0001f},  {"m3", "liter", true, 0.001f}, {"liter", "m3", true, 1000},
      {"liter", "ml", true, 0.001f}, {"kg", "gram", true, 0.001f},  {"gram", "kg", true, 1000},
      {"liter", "cm2", false, 0},    {"liter", "cm", false, 0},     {"m", "m2", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so a factor that was never filled in is noticed.
    float f = -1;
    // The factor is the worth of one target unit in source units, so an amount is divided by it: 3
    // m to cm is 3 / 0.01 = 300. Multiplying would convert the wrong way round.
    EXPECT_EQ(handler.GetConversionFactor(U(c.from), U(c.to), f), c.ok) << c.from << c.to;
    EXPECT_EQ(handler.CanConvert(U(c.from), U(c.to)), c.ok);
    // For a refused pair only the answer false is checked, not what is left in the factor.
    if (c.ok) {
      EXPECT_FLOAT_EQ(f, c.factor) << c.from << " " << c.to;
    }
  }
  float f = 0;
  handler.GetConversionFactor(U("liter"), U("ml"), f);
  EXPECT_FLOAT_EQ(5 / f, 5000);  // a packaging of 5 liter is 5000 ml
}

TEST_F(Units, MissingUnitSkipsItsPairWithAMessage) {
  auto rows = Catalogue();
  // Relies on "cm" being the second row of the catalogue.
  rows.erase(rows.begin() + 1);  // no "cm"
  Load(rows);
  EXPECT_EQ(handler.Conversions().Count(), 5);
  EXPECT_FALSE(handler.CanConvert(U("m"), U("m2")));
  EXPECT_EQ(fake.ui.messages,
            std::vector<std::string>{"Kan de eenheid cm niet vinden voor de omrekentabel"});
}

TEST_F(Units, ConvertibleUnitsAndTheirClosure) {
  Load();
  TUnitList list;
  // The unit asked for is itself part of the result, so a caller gets it back along with the
  // others.
  handler.AddConvertibleUnits(U("m3"), list);
  ASSERT_EQ(list.Count(), 3);  // load order: m3 itself, liter, ml
  EXPECT_EQ(list.Get(1)->GetName(), "liter");
  TUnitList offered;
  offered.Add(U("m"));
  offered.Add(U("kg"));
  // Works on the list it is given: the units already there keep their places and the new ones
  // follow. m converts to itself as well, yet it is not added a second time.
  handler.ExpandConvertible(offered);
  std::string names;
  for (TUnit* u : offered)
    names += u->GetName() + " ";
  EXPECT_EQ(names, "m kg cm gram ");
}

TEST_F(Units, NamesFactorsAndConversionErrors) {
  Load();
  TUnit* piece = handler.GetById(4);
  // With false a unit gives its short form where it has one, "st." for stuks and "gr." for gram; m
  // has none and gives its plain name. With true, stuks is written in full.
  EXPECT_EQ(piece->GetWeergaveNaam(false), "st.");
  EXPECT_EQ(piece->GetWeergaveNaam(true), "stuks");
  EXPECT_EQ(handler.GetById(9)->GetWeergaveNaam(false), "gr.");
  EXPECT_EQ(U("m")->GetWeergaveNaam(false), "m");
  // The row gives cm the factor 0.01, and 1 / 0.01 is 100.
  EXPECT_FLOAT_EQ(U("cm")->InverseFactor(), 100);
  EXPECT_STREQ(TConvertException(*U("liter"), *U("cm")).what(),
               "Kan de eenheid liter niet converteren naar de eenheid cm");
  TunitFactory factory;
  // The factory takes the factor before the dimension and the name last, unlike the order in
  // TUnitRow. Here 2.5 is the factor and 2 makes it an area unit.
  std::unique_ptr<TUnit> made(factory.CreateUnit(20, false, 2.5f, 2, "dm2"));
  EXPECT_TRUE(Is<TAreaUnit>(made.get()));
  EXPECT_FALSE(made->IsVisible());
  EXPECT_FALSE(made->NeedsSaving());
  // Dimension 4 belongs to no unit class, so the answer is null and not an error.
  EXPECT_EQ(factory.CreateUnit(21, true, 1, 4, "x"), nullptr);
}

TEST_F(Units, ResultDimensionsAndTheirUnits) {
  Load();
  struct Case {
    TClass unit, result;
    const char* text;
  } cases[] = {
      {TLengthUnit::StaticClass(), TOmtrekAfmeting::StaticClass(), "m"},
      {TAreaUnit::StaticClass(), TOppervlakteAfmeting::StaticClass(), "m2"},
      {TPieceUnit::StaticClass(), TAantalAfmeting::StaticClass(), "st."},
  };
  for (const Case& c : cases) {
    // One unit class is taken through all the helpers, so the mapping from unit to result
    // dimension and the mapping back have to stay in step.
    std::unique_ptr<TAfmeting> made = createResultAfm(c.unit);
    EXPECT_EQ(made->ClassType(), c.result);
    EXPECT_EQ(ResultAfmetingClassVanUnitClass(c.unit), c.result);
    EXPECT_EQ(UnitClassVanResultAfmeting(c.result), c.unit);
    EXPECT_EQ(GetResultAfmetingEenheidTekst(c.result), c.text);
    EXPECT_TRUE(afmetingToUnit(c.result)->InheritsFrom(c.unit));
  }
  // The function expects a unit class. Given a dimension class it returns null and shows the first
  // of the two messages compared below.
  EXPECT_EQ(createResultAfm(TAantalAfmeting::StaticClass()), nullptr);
  EXPECT_EQ(createResultAfm(TPieceUnit::StaticClass())->GetWaarde(), 10000);  // a count of 1
  EXPECT_EQ(createResultAfm(TVolumeUnit::StaticClass())->ClassType(),
            TVolumeAfmeting::StaticClass());
  // Volume goes one way only: createResultAfm makes a volume dimension from the volume unit, but
  // the way back does not know it. This function then answers null with a message, while the two
  // further down raise an assertion.
  EXPECT_EQ(afmetingToUnit(TVolumeAfmeting::StaticClass()), nullptr);
  EXPECT_EQ(fake.ui.messages, (std::vector<std::string>{"error in createResultAfm",
                                                        "Onbekende class in afmetingToUnit"}));
  EXPECT_THROW(UnitClassVanResultAfmeting(TVolumeAfmeting::StaticClass()), EZylAssertion);
  EXPECT_THROW(GetResultAfmetingEenheidTekst(TVolumeAfmeting::StaticClass()), EZylAssertion);
}

// ---- Dimensions ----

struct Dimensions : ::testing::Test {
  FakeSession fake;
};

TEST_F(Dimensions, NamesTagsKindsAndClearedValues) {
  struct Case {
    TClass cls;
    const char *formula, *name, *tag;
    // The first two do not exclude each other: TAantalAfmeting and TEigenAantal are both decimal
    // and whole, the lengths only decimal, and THoogteAantal, TBreedteAantal and
    // TExtraLengteAantal only whole.
    bool decimal, whole, own;
    const char* initial;  // WaardeAsString when new
    // Empty is not the same as zero. THoogteAantal shows 2 and is empty, TExtraLengteAantal shows
    // 1 and is not, and TAantalAfmeting starts as a filled 1 but becomes an empty 0 when cleared.
    bool emptyWhenNew;
    const char* cleared;
    bool emptyWhenCleared;
  } cases[] = {
      {TLengte::StaticClass(), "L", "lengte", "l", true, false, false, "0,00", true, "0,00", true},
      {TEigenLengte::StaticClass(), "L", "Eigen lengte", "e_l", true, false, true, "0,00", true,
       "0,00", true},
      {TBreedte::StaticClass(), "B", "Breedte", "b", true, false, false, "0,00", true, "0,00",
       true},
      {TEigenBreedte::StaticClass(), "B", "Breedte", "e_b", true, false, true, "0,00", true, "0,00",
       true},
      {THoogte::StaticClass(), "H", "hoogte", "h", true, false, false, "0,00", true, "0,00", true},
      {TEigenHoogte::StaticClass(), "H", "hoogte", "e_h", true, false, true, "0,00", true, "0,00",
       true},
      {TOntwikkeldeMaat::StaticClass(), "OM", "ontwikkelde maat", "o_m", true, false, false, "0,00",
       true, "0,00", true},
      {TExtraLengte::StaticClass(), "EXTL", "eigen lengte", "ex_l", true, false, false, "0", true,
       "0", true},
      {THoogteAantal::StaticClass(), "HA", "Hoogteaantal", "h_a", false, true, false, "2", true,
       "2", true},
      {TBreedteAantal::StaticClass(), "BA", "Breedte-aantal", "b_a", false, true, false, "2", true,
       "2", true},
      {TExtraLengteAantal::StaticClass(), "EXTLA", "extralengte-aantal", "ex_l_a", false, true,
       false, "1", false, "1", false},
      {TAantalAfmeting::StaticClass(), "A", "aantal", "a", true, true, false, "1", false, "0",
       true},
      {TEigenAantal::StaticClass(), "A", "aantal", "e_a", true, true, true, "1", false, "0", true},
  };
  for (const Case& c : cases) {
    // The cast is unchecked, so a class added to the table must descend from TAfmeting.
    std::unique_ptr<TAfmeting> d(static_cast<TAfmeting*>(c.cls->CreateInstance()));
    SCOPED_TRACE(d->ClassName());
    EXPECT_EQ(d->formulenaam(), c.formula);
    EXPECT_EQ(d->GetName(), c.name);
    EXPECT_EQ(d->GetXMLTag(), c.tag);
    EXPECT_EQ(d->IsDecimaal(), c.decimal);
    EXPECT_EQ(d->IsGeheel(), c.whole);
    EXPECT_EQ(d->IsEigenAfmeting(), c.own);
    EXPECT_EQ(d->WaardeAsString(), c.initial);
    EXPECT_EQ(d->isEmtpy(), c.emptyWhenNew);
    EXPECT_FALSE(d->NeedsSaving());
    // 5 differs from every cleared value in the table, so clear() has to do something for the next
    // check to hold.
    d->SetIntWaarde(5);
    d->clear();
    EXPECT_EQ(d->WaardeAsString(), c.cleared);
    EXPECT_EQ(d->isEmtpy(), c.emptyWhenCleared);
  }
  // A class that fell back on the base version of formulenaam or isEmtpy would have left a message
  // here.
  EXPECT_TRUE(fake.ui.messages.empty());
}

TEST_F(Dimensions, ChecksAnswerTheirMessage) {
  struct Case {
    TClass cls;
    const char* text;
    const char* message;
  } cases[] = {
      {TLengte::StaticClass(), "12,5", ""},
      {TLengte::StaticClass(), "-1", "lengte moet groter of gelijk aan 0 zijn"},
      {TLengte::StaticClass(), "", "Een lege regel waar een getal verwacht werd"},
      {TBreedte::StaticClass(), "-0,5", "De breedt mag niet kleiner dan 0 zijn"},
      {THoogte::StaticClass(), "0", ""},
      {THoogte::StaticClass(), "-3", "De hoogte moet altijd groter dan 0 zijn"},
      {TOntwikkeldeMaat::StaticClass(), "-3", "De ontwikkelde maat mag niet negatief zijn"},
      {TExtraLengte::StaticClass(), "-3", ""},
      {TExtraLengte::StaticClass(), "3a", "a is niet toegestaan voor een getal"},
      {THoogteAantal::StaticClass(), "-1", "Hoogte-aantal mag niet negatief zijn"},
      {THoogteAantal::StaticClass(), "1,5", "1,5 is niet een geheel getal"},
      {TBreedteAantal::StaticClass(), "-1", "Breedte-aantal mag niet negatief zijn"},
      {TExtraLengteAantal::StaticClass(), "-1", "Extralengte-aantal mag niet negatief zijn"},
      {TAantalAfmeting::StaticClass(), "3", ""},
      {TAantalAfmeting::StaticClass(), "2,5", "2,5 is niet een geheel getal"},
      {TOmtrekAfmeting::StaticClass(), "-1", "Omtrek moet groter of gelijk aan 0 zijn"},
      {TOppervlakteAfmeting::StaticClass(), "-1", "Oppervlak moet groter of gelijk aan 0 zijn"},
      {TVolumeAfmeting::StaticClass(), "0", ""},
      {TVolumeAfmeting::StaticClass(), "-1", "Volume moet positief zijn"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TAfmeting> d(static_cast<TAfmeting*>(c.cls->CreateInstance()));
    // CheckWaarde reports by its return value: an empty text means accepted, anything else is the
    // message for the user. It does not throw for a refused text.
    EXPECT_EQ(d->CheckWaarde(c.text), c.message) << d->ClassName() << " '" << c.text << "'";
  }
}

TEST_F(Dimensions, ValueKindErrorsNameClassAndKind) {
  struct Case {
    TClass cls;
    // A plain function pointer is enough because the lambdas capture nothing; the object to act on
    // is passed in.
    void (*act)(TAfmeting&);
    const char* message;
  } cases[] = {
      {TLengte::StaticClass(), [](TAfmeting& d) { d.GetIntWaarde(); },
       "Van TLengte kan geen geheel getal-waarden opgevraagd worden"},
      {TOppervlakteAfmeting::StaticClass(), [](TAfmeting& d) { d.GetIntWaarde(); },
       "Van TOppervlakteAfmeting kan geen geheel getal-waarden opgevraagd worden"},
      {THoogteAantal::StaticClass(), [](TAfmeting& d) { d.SetWaarde(10000); },
       "Van THoogteAantal kan geen decimaal getal-waarden opgevraagd worden"},
      {TBreedteAantal::StaticClass(), [](TAfmeting& d) { d.SetWaarde(10000); },
       "Van TBreedteAantal kan geen decimaal getal-waarden opgevraagd worden"},
      {THoogte::StaticClass(), [](TAfmeting& d) { d.SetWaardeAsString("-2"); },
       "Van THoogte kan geen string-waarde-waarden opgevraagd worden"},
      {THoogteAantal::StaticClass(), [](TAfmeting& d) { d.SetWaardeAsString("x"); },
       "Van THoogteAantal kan geen string-waarde-waarden opgevraagd worden"},
      {TAantalAfmeting::StaticClass(), [](TAfmeting& d) { d.SetWaardeAsString("1,5"); },
       "Van TAantalAfmeting kan geen geheel getal-waarden opgevraagd worden"},
      {TBreedte::StaticClass(), [](TAfmeting& d) { d.SetWaardeAsString("-1"); },
       "De breedt mag niet kleiner dan 0 zijn"},
      {TVolumeAfmeting::StaticClass(), [](TAfmeting& d) { d.SetWaardeAsString("-1"); },
       "Volume moet positief zijn"},
      {TOntwikkeldeMaat::StaticClass(), [](TAfmeting& d) { d.SetWaardeAsString("12a"); },
       "12a bevat niet alleen getallen"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TAfmeting> d(static_cast<TAfmeting*>(c.cls->CreateInstance()));
    try {
      c.act(*d);
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      // The whole text is compared. For "-2" THoogte names its class and the kind of value, while
      // TBreedte and TVolumeAfmeting pass on the message of their own check.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(Dimensions, ValuesTextsAndRounding) {
  TBreedte b;
  b.SetWaardeAsString("2,5");
  EXPECT_EQ(b.GetWaarde(), 25000);
  EXPECT_EQ(b.WaardeAsString(), "2,50");
  EXPECT_EQ(b.GetIntWaarde(), 2);  // halves to even
  // 3,5 goes up to 4 where 2,5 went down to 2. Together they rule out both cutting off the
  // decimals and rounding every half up.
  b.SetWaarde(35000);
  EXPECT_EQ(b.GetIntWaarde(), 4);

  TAantalAfmeting a;
  a.SetWaardeAsString("3");
  EXPECT_EQ(a.GetWaarde(), 30000);
  EXPECT_EQ(a.WaardeAsString(), "3");
  EXPECT_EQ(a.GetIntWaarde(), 3);

  TVolumeAfmeting v;
  // Volumes drop trailing zeros, so 15000 reads "1,5" and 20000 reads "2", unlike a breadth, which
  // keeps two decimals.
  v.SetWaarde(15000);
  EXPECT_EQ(v.WaardeAsString(), "1,5");
  v.SetWaarde(20000);
  EXPECT_EQ(v.WaardeAsString(), "2");
  v.SetWaarde(12345);
  EXPECT_EQ(v.WaardeAsString(), "1,234");  // three decimals, halves to even

  TExtraLengte e;
  // 2,4 is shown without decimals, but the text alone is rounded here; nothing is said of the
  // stored value.
  e.SetWaarde(24000);
  EXPECT_EQ(e.WaardeAsString(), "2");

  THoogteAantal ha;
  ha.SetWaardeAsString("4");
  EXPECT_EQ(ha.GetIntWaarde(), 4);
  // The scaled value can be read from a whole-number dimension, although setting it through
  // SetWaarde is refused.
  EXPECT_EQ(ha.GetWaarde(), 40000);

  TExtraLengteAantal ela;
  // This count does accept a scaled value, unlike THoogteAantal and TBreedteAantal, and 2,5 comes
  // back as 2.
  ela.SetWaarde(25000);
  EXPECT_EQ(ela.GetIntWaarde(), 2);
  EXPECT_FALSE(ela.NeedsSaving());  // this setter never marks
}

TEST_F(Dimensions, CheckedSettersMarkOnlyAChangeResultsAlwaysMark) {
  THoogte h;
  // A new height is already 0, so neither of these two calls changes anything.
  h.SetWaarde(0);
  h.SetIntWaarde(0);
  EXPECT_FALSE(h.NeedsSaving());
  h.SetIntWaarde(3);
  EXPECT_TRUE(h.NeedsSaving());
  EXPECT_EQ(h.GetWaarde(), 30000);

  THoogteAantal ha;
  // 2 is the value that a new THoogteAantal starts with, so this is no change either.
  ha.SetIntWaarde(2);
  EXPECT_FALSE(ha.NeedsSaving());

  TAantalAfmeting a;
  a.SetIntWaarde(7);  // never marks
  EXPECT_FALSE(a.NeedsSaving());

  TOmtrekAfmeting o;
  o.SetWaarde(0);  // marks even without a change
  EXPECT_TRUE(o.NeedsSaving());
  TOppervlakteAfmeting opp;
  opp.SetIntWaarde(0);
  EXPECT_TRUE(opp.NeedsSaving());

  TBreedte deep;
  deep.SetNeedsSavingDeep();
  EXPECT_TRUE(deep.NeedsSaving());
  EXPECT_TRUE(fake.ui.messages.empty());
}

TEST_F(Dimensions, ResultDimensionsKeepTheBaseMessages) {
  TOmtrekAfmeting o;
  // For this class the base version answers with an empty name and a message. GetXMLTag puts its
  // notice in the returned text instead, so two messages are expected and not three.
  EXPECT_EQ(o.formulenaam(), "");
  EXPECT_FALSE(o.isEmtpy());
  EXPECT_EQ(o.GetXMLTag(), "xmlcode van class TOmtrekAfmeting");
  EXPECT_EQ(fake.ui.messages,
            (std::vector<std::string>{"formulenaam is niet gedefinieerd in TOmtrekAfmeting",
                                      "isEmtpy is niet geimplementeerd voor TOmtrekAfmeting"}));
}

TEST_F(Dimensions, AssignCopiesByKind) {
  TBreedte source;
  source.SetWaardeAsString("1,25");
  TLengte l;
  // A length accepts a breadth as its source: the classes need not be the same.
  l.Assign(&source);
  EXPECT_EQ(l.GetWaarde(), 12500);
  EXPECT_EQ(l.GetName(), "Breedte");  // name and id-object fields come along

  TOntwikkeldeMaat om;
  om.Assign(&source);
  EXPECT_EQ(om.GetWaarde(), 12500);
  EXPECT_EQ(om.GetName(), "ontwikkelde maat");  // only the value
  // Another name is set first, because clear() must restore the name as well as the value.
  om.SetName("x");
  om.clear();
  EXPECT_EQ(om.GetName(), "ontwikkelde maat");

  TBreedteAantal ba;
  ba.SetIntWaarde(5);
  THoogteAantal ha;
  ha.Assign(&ba);
  EXPECT_EQ(ha.GetIntWaarde(), 5);
  TAantalAfmeting a;
  a.Assign(&ba);
  // The whole number 5 of the source becomes 50000 on the scale of this class.
  EXPECT_EQ(a.GetWaarde(), 50000);
  EXPECT_THROW(ha.Assign(&l), EZylException);  // a length has no whole number
}

}  // namespace
