// What the model sees of the data layer: the class-to-table registry and the
// demo catalogue read through it.
#include <gtest/gtest.h>

#include "DataAccess/kluisData.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "classes/calcU.h"
#include "classes/eenheidU.h"
#include "classes/klantU.h"
#include "classes/toeslagU.h"
#include "common/tempFolder.h"

namespace {

TEST(KluisDataRegistry, MatchesExactClassesOnly) {
  TKluisData d;
  EXPECT_EQ(d.GetTableName(TKlant::StaticClass()), "Klant");
  EXPECT_EQ(d.GetTableName(TToeslagVastBedrag::StaticClass()), "offerteToeslag");
  EXPECT_EQ(d.GetTableName(TCalc::StaticClass()), "werkmateriaal");
  // The base of the surcharges is no table of its own.
  EXPECT_THROW(d.GetTableName(TToeslag::StaticClass()), EZylAssertion);
}

TEST(KluisDataModel, TheDataLayerOpensTheDemoAndReadsItsUnits) {
  TTempFolder folder;
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  MakeDatabases(folder / "zyl1", folder / "zyl2");
  LoadDemoCatalogue(folder / "zyl1", folder / "zyl2",
                    std::string(root != nullptr ? root : ".") + "/resources/demo");
  std::string error;
  std::unique_ptr<TKluisData> d = OpenDatabase(folder / "zyl1", folder / "zyl2", error);
  ASSERT_EQ(error, "");
  TUnitListO units;
  TunitFactory factory;
  d->LoadEenheden(units, factory);
  ASSERT_EQ(units.Count(), 10);
  TUnit* cm = units[2];
  EXPECT_EQ(cm->GetName(), "cm");
  EXPECT_FLOAT_EQ(cm->GetOmrekenFactor(), 0.01f);
  EXPECT_EQ(cm->GetOrigin(), OriginProgramma);
}

}  // namespace
