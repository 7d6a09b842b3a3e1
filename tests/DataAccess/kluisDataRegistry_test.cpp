// What the model sees of the data layer: the class-to-table registry and the
// demo catalogue read through it.
#include <gtest/gtest.h>

#include "All/stackU.h"
#include "All/xmlU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/kluisDataNoUpdate.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "classes/calcU.h"
#include "classes/eenheidU.h"
#include "classes/klantU.h"
#include "classes/toeslagU.h"
#include "common/tempFolder.h"

namespace {

TEST(KluisDataRegistry, MatchesExactClassesOnly) {
  // Lookup goes by exact class, not by ancestry: the derived TToeslagVastBedrag yields
  // "offerteToeslag", while asking for its parent TToeslag throws instead of returning an empty
  // name.
  TKluisData d;
  EXPECT_EQ(d.GetTableName(TKlant::StaticClass()), "Klant");
  EXPECT_EQ(d.GetTableName(TToeslagVastBedrag::StaticClass()), "offerteToeslag");
  EXPECT_EQ(d.GetTableName(TCalc::StaticClass()), "werkmateriaal");
  // The base of the surcharges is no table of its own.
  EXPECT_THROW(d.GetTableName(TToeslag::StaticClass()), EZylAssertion);
}

TEST(KluisDataRegistry, ANoUpdateRowWritesItsNumbersAndIsNeverStoredThroughTheObject) {
  TKluisData d;
  TNodataUpdate rij(7, true);
  rij.SetClassId(4001);
  rij.SetObjId(600012);
  EXPECT_EQ(d.GetTableNameOf(rij), "noUpdates");

  TXmlCharConverter converter;
  TMemoryStream stream;
  // The writer gets this stack by reference, so a count of 0 after WriteXML shows that no element
  // was left open.
  TStringStack open;
  TXmlWriter writer(converter, stream, open);
  rij.WriteXML(writer);
  EXPECT_NE(writer.GetText().find("<noupdate id = \"7\" classid = \"4001\" objid = \"600012\">"),
            std::string::npos)
      << writer.GetText();
  EXPECT_EQ(open.Count(), 0) << "its element is closed";

  // Starts without the ids of rij, so 4001 and 600012 can only arrive through Assign.
  TNodataUpdate kopie;
  kopie.Assign(&rij);
  EXPECT_EQ(kopie.GetClassId(), 4001);
  EXPECT_EQ(kopie.GetObjId(), 600012);
  // The first pair spells out its type because the loop deduces the element type from it; the
  // second can then use bare braces.
  for (auto [call, tekst] :
       {std::pair<void (TNodataUpdate::*)(), const char*>{
            &TNodataUpdate::savenew, "TnoUpdateData.savenew mag niet aangeroepen worden"},
        {&TNodataUpdate::update, "TnoUpdateData.update mag niet aangeroepen worden"}}) {
    try {
      (kopie.*call)();
      // Reached only when the call returns without throwing; the loop still goes on to the next
      // method.
      ADD_FAILURE() << tekst;
    } catch (const EZylException& e) {
      // The whole message must match, including the spelling TnoUpdateData, which differs from the
      // class name.
      EXPECT_EQ(e.Message(), tekst);
    }
  }
}

TEST(KluisDataModel, TheDataLayerOpensTheDemoAndReadsItsUnits) {
  // Declared before d, so it is destroyed after the data object that works on the databases inside
  // it.
  TTempFolder folder;
  // When the variable is unset, the catalogue is read from ./resources/demo, relative to the
  // working directory.
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  MakeDatabases(folder / "zyl1", folder / "zyl2");
  LoadDemoCatalogue(folder / "zyl1", folder / "zyl2",
                    std::string(root != nullptr ? root : ".") + "/resources/demo");
  std::string error;
  // A failed open is reported through error, so that is asserted before d is dereferenced.
  std::unique_ptr<TKluisData> d = OpenDatabase(folder / "zyl1", folder / "zyl2", error);
  ASSERT_EQ(error, "");
  TUnitListO units;
  TunitFactory factory;
  d->LoadEenheden(units, factory);
  // ASSERT stops the test on a wrong count, before units[2] is read; that index also relies on the
  // order of loading.
  ASSERT_EQ(units.Count(), 10);
  TUnit* cm = units[2];
  EXPECT_EQ(cm->GetName(), "cm");
  EXPECT_FLOAT_EQ(cm->GetOmrekenFactor(), 0.01f);
  EXPECT_EQ(cm->GetOrigin(), OriginProgramma);
}

}  // namespace
