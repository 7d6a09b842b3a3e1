/*
 * Runs three queries on a three-row table (plain, aggregate and ordered with a live result
 * requested) and prints the rows for reading by eye; an engine error is caught and becomes a test
 * failure showing its code and text.
 */
#include <gtest/gtest.h>
#include "dbengine/sql/sqlTestDb.h"
#include "dbengine/kluisError.h"

TEST(SqlSmoke, Basic) {
  TSqlTestDb t;
  t.CreateTable("K", {{"Id", kdtInteger}, {"Naam", kdtString, 20}}, {{"", {1}, {}, true}});
  t.Insert("K", {{"1", "a"}, {"2", "b"}, {"3", std::nullopt}});
  try {
    TSqlResult r = t.Query("SELECT Naam, Id FROM K WHERE Id > 1");
    for (auto& n : r.names) printf("%s ", n.c_str());
    printf("\n");
    for (auto& row : r.rows) { for (auto& v : row) printf("%s | ", v.c_str()); printf("\n"); }
    r = t.Query("SELECT COUNT(*), SUM(Id), AVG(Id), MIN(Naam) FROM K");
    for (auto& row : r.rows) { for (auto& v : row) printf("%s | ", v.c_str()); printf("\n"); }
    r = t.Query("SELECT * FROM K ORDER BY Id DESC", {.requestLive = true});
    for (auto& row : r.rows) { for (auto& v : row) printf("%s | ", v.c_str()); printf("\n"); }
    // The flag is printed, not asserted, so either answer passes.
    printf("live %d\n", r.live);
  } catch (const EKluisEngineError& e) {
    FAIL() << e.ErrorCode << " " << e.ErrorText;
  }
}
