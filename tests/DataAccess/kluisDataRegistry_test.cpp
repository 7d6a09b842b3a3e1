// The class-to-table registry. Apart from the other data-layer tests: the
// model and the dataset layer both declare a TNotifyEvent.
#include <gtest/gtest.h>

#include "DataAccess/kluisData.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/toeslagU.h"

namespace {

TEST(KluisDataRegistry, MatchesExactClassesOnly) {
  TKluisData d;
  EXPECT_EQ(d.GetTableName(TKlant::StaticClass()), "Klant");
  EXPECT_EQ(d.GetTableName(TToeslagVastBedrag::StaticClass()), "offerteToeslag");
  EXPECT_EQ(d.GetTableName(TCalc::StaticClass()), "werkmateriaal");
  // The base of the surcharges is no table of its own.
  EXPECT_THROW(d.GetTableName(TToeslag::StaticClass()), EZylAssertion);
}

}  // namespace
