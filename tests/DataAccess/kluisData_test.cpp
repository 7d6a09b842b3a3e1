// The data layer's frame: opening, object ids, the writers with their id
// draws, money and BLOBs, the pools and the registry.
#include <gtest/gtest.h>

#include <cerrno>

#include "All/zylBase.h"
#include "DataAccess/codec.h"
#include "DataAccess/dbValues.h"
#include "dataAccessFixture.h"
#include "kluis/kluisDiskFaults.h"

namespace {

class KluisDataTest : public TDataAccessTest {};

// A failed opening must leave no trace in gDataStores. A successful one fills it, and destroying
// the data object empties it again.
TEST_F(KluisDataTest, OpeningNeedsBothFoldersAndRunsOnce) {
  std::string error;
  EXPECT_EQ(OpenDatabase(folder / "weg", zyl2, error), nullptr);
  EXPECT_EQ(error, "De map met uw gegevens is niet gevonden: " + (folder / "weg") +
                       ". Zet de map terug, wijs met ZylDirs de map aan waar uw gegevens nu "
                       "staan, of zet met ZylBackup een backup terug.\n\nKan " +
                       (folder / "weg") + " niet vinden");
  EXPECT_EQ(gDataStores, TDataStores{});
  TKluisData& d = Open();
  EXPECT_EQ(gDataStores, StoresOf(d));
  EXPECT_EQ(d.GetDatabaseDir(kZyl2), zyl2 + "/");
  // A catalogue number that does not exist gives an empty folder, not an error.
  EXPECT_EQ(d.GetDatabaseDir(2), "");
  EXPECT_EQ(d.DbVersion(), 4);
  // On an object that is already open the new folders are not taken over and no error is given,
  // which the unchanged zyl1 folder below confirms.
  d.Open(folder / "anders", folder / "anders", error);  // ignored
  EXPECT_EQ(error, "");
  EXPECT_EQ(d.GetDatabaseDir(kZyl1), zyl1 + "/");
  EXPECT_EQ(session->Passwords(), std::vector<std::string>{kStandaardTabelWachtwoord});
  data.reset();
  EXPECT_EQ(gDataStores, TDataStores{});
}

// Ids from 600000 up belong to kZyl2 and are stored less that offset: 600123 is stored as 123.
// Lower ids belong to kZyl1 and are stored unchanged, so 599999 and 600000 test the boundary.
TEST(KluisDataIds, BothCataloguesShareOneIdSpace) {
  struct TCase {
    int objectId, catalogue, stored;
  };
  for (const TCase& c : {TCase{600000, kZyl2, 0}, TCase{599999, kZyl1, 599999}, TCase{0, kZyl1, 0},
                         TCase{600123, kZyl2, 123}}) {
    // Starts at a value that is no catalogue, so a call that left it unset would be noticed.
    int catalogue = -1;
    EXPECT_EQ(TKluisData::SplitObjectId(c.objectId, catalogue), c.stored) << c.objectId;
    EXPECT_EQ(catalogue, c.catalogue) << c.objectId;
    EXPECT_EQ(TKluisData::ToObjectId(c.stored, c.catalogue), c.objectId);
  }
  EXPECT_EQ(TKluisData::ConsumptionKindCode(1), "V");
  EXPECT_EQ(TKluisData::ConsumptionKindCode(2), "M");
  EXPECT_EQ(TKluisData::ConsumptionKindCode(3), "");
}

// The fixture's draws queue supplies the ids that InsertRecord tries, which lets the test force
// collisions.
TEST_F(KluisDataTest, ACollidingIdIsDrawnAgainAndTheRowWrittenOnce) {
  TKluisData& d = Open();
  int first, second;
  draws = {500};
  // The versie given here is not kept: the loop below finds 4 in both rows, the database version,
  // whatever the caller passed.
  d.InsertRecord(kZyl2, "klant", {"naam", "versie"}, {std::string("Jansen"), 99}, first);
  EXPECT_EQ(first, 500);
  // The two draws of 500 hit the row of Jansen, and the third gives the free id 501.
  draws = {500, 500, 501};
  d.InsertRecord(kZyl2, "klant", {"naam"}, {std::string("Smit")}, second);
  EXPECT_EQ(second, 501);
  EXPECT_EQ(RowCount(zyl2, "klant"), 2);
  auto t = Table(zyl2, "klant");
  t->Open();
  for (t->First(); !t->Eof(); t->Next())
    EXPECT_EQ(t->FieldByName("versie").AsInteger(), 4);
  t->Close();
}

TEST_F(KluisDataTest, TheDrawsEndAfterAHundredWithTheInsertMessage) {
  TKluisData& d = Open();
  int id;
  draws = {7};
  d.InsertRecord(kZyl2, "klant", {}, {}, id);
  // Every 7 collides with the row just written. After the hundredth attempt InsertRecord must give
  // up, leaving the 8 as the only draw in the queue.
  draws = std::deque<int>(100, 7);
  draws.push_back(8);  // never reached
  const std::string error = ErrorOf([&] { d.InsertRecord(kZyl2, "klant", {}, {}, id); });
  EXPECT_NE(error.find(" Kan geen nieuw gegeven invoeren in tabel: klant"), std::string::npos);
  EXPECT_EQ(draws.size(), 1u);
  EXPECT_EQ(RowCount(zyl2, "klant"), 1);
}

// Drawing again helps only against a taken id. When another unique index refuses the row, a new id
// cannot solve it, so the error must come after the first draw.
TEST_F(KluisDataTest, AnotherIndexsViolationIsNotDrawnAgain) {
  {
    // The id is the primary key and code has a unique index of its own. The versie column is
    // needed because InsertRecord fills it in as well.
    auto t = Table(zyl2, "uniek");
    t->FieldDefs().Add("id", ftInteger);
    t->FieldDefs().Add("code", ftString, 10);
    t->FieldDefs().Add("versie", ftInteger);
    t->IndexDefs().Add("", "id", ixPrimary | ixUnique);
    t->IndexDefs().Add("codeX", "code", ixUnique);
    t->CreateTable();
  }
  TKluisData& d = Open();
  int id;
  d.InsertRecord(kZyl2, "uniek", {"code"}, {std::string("A")}, id);
  draws = {1, 2, 3};
  EXPECT_NE(ErrorOf([&] {
              d.InsertRecord(kZyl2, "uniek", {"code"}, {std::string("A")}, id);
            }).find("Kan geen nieuw gegeven invoeren in tabel: uniek"),
            std::string::npos);
  // Of 1, 2 and 3 only the 1 was used, so two are left.
  EXPECT_EQ(draws.size(), 2u);  // one draw only
  EXPECT_EQ(RowCount(zyl2, "uniek"), 1);
}

TEST_F(KluisDataTest, MoneyRoundTripsExactlyThroughInsertAndUpdate) {
  TKluisData& d = Open();
  // Covers the smallest step either side of zero, zero itself, a large amount and a negative one,
  // as the stored floating-point value must turn back into exactly the same whole number.
  const TMoney amounts[] = {125000, 1, -1, 999999999999, 33333, 0, -123456789};
  for (TMoney m : amounts) {
    SCOPED_TRACE(m);
    int id;
    d.InsertRecord(kZyl2, "offerteToeslag", {"bedrag"}, {TDbMoney{m}}, id);
    // NewRecordId first makes the row that UpdateRecord then fills, so the amounts pass through
    // the update path here and through the insert path above.
    d.UpdateRecord(kZyl2, "personeel", d.NewRecordId("personeel", kZyl2), {"inkoop"},
                   {TDbMoney{m}});
    auto t = Table(zyl2, "offerteToeslag");
    t->Open();
    // The check relies on the row just inserted being the last in the table's order.
    t->Last();
    EXPECT_EQ(StoredToMoney(t->FieldByName("bedrag").AsFloat()), m);
    t->Close();
  }
  EXPECT_EQ(MoneyToStored(125000), 12.5);
  auto p = Table(zyl2, "personeel");
  p->Open();
  std::vector<TMoney> stored;
  for (p->First(); !p->Eof(); p->Next())
    stored.push_back(StoredToMoney(p->FieldByName("inkoop").AsFloat()));
  p->Close();
  // Both lists are sorted because the rows need not come back in the order of the amounts.
  std::sort(stored.begin(), stored.end());
  std::vector<TMoney> expected(std::begin(amounts), std::end(amounts));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(stored, expected);
}

// The writers join the message of the failing step and their own with a space. DeleteById shows
// only the text of its caller, with the id filled in.
TEST_F(KluisDataTest, UpdateAndDeleteOfAMissingRowRaiseBothMessages) {
  TKluisData& d = Open();
  EXPECT_EQ(
      ErrorOf([&] { d.UpdateRecord(kZyl2, "klant", 42, {"naam"}, {std::string("x")}); }),
      "Kan record met id: 42 niet vinden in tabel: klant Kan record met id: 42 niet bijwerken "
      "in tabel: klant");
  EXPECT_EQ(ErrorOf([&] { d.DeleteRecord("klant", kZyl2, 42); }),
            "Kan record met id: 42 niet wissen uit tabel klant Kan geen record verwijderen uit "
            "tabel: klant");
  EXPECT_EQ(ErrorOf([&] { d.DeleteById(42, "klant", kZyl2, "Kan klant met ID %d niet wissen."); }),
            "Kan klant met ID 42 niet wissen.");
  int id;
  d.InsertRecord(kZyl2, "klant", {"naam"}, {std::string("Jansen")}, id);
  // As with an insert, the versie of the caller gives way to the current one: 1 is passed and 4 is
  // stored.
  d.UpdateRecord(kZyl2, "klant", id, {"naam", "versie"}, {std::string("Smit"), 1});
  auto t = Table(zyl2, "klant");
  t->Open();
  EXPECT_EQ(t->FieldByName("naam").AsString(), "Smit");
  EXPECT_EQ(t->FieldByName("versie").AsInteger(), 4);
  t->Close();
  // The return value is the number of rows removed.
  EXPECT_EQ(d.DeleteRecord("klant", kZyl2, id), 1);
  EXPECT_EQ(RowCount(zyl2, "klant"), 0);
}

// A file that could only be read leaves the engine's datasets read-only; the
// writers each start writable again, so the next save after the file became
// writable stores its row. Until then the refusal names the file.
TEST_F(KluisDataTest, EachWriterTakesAFileThatCanBeWrittenAgain) {
  TKluisData& d = Open();
  int id;
  d.InsertRecord(kZyl2, "klant", {"naam"}, {std::string("Jansen")}, id);
  // Each case names one way of writing, so the same refusal and recovery can be run on all of
  // them.
  struct TCase {
    const char* what;
    std::function<void(const std::string& naam)> write;
  };
  const TCase cases[] = {
      {"update",
       [&](const std::string& naam) { d.UpdateRecord(kZyl2, "klant", id, {"naam"}, {naam}); }},
      {"batch",
       [&](const std::string& naam) {
         // An error from UpdateRecord skips EndUpdateBatch, so the second attempt must be able to
         // begin a batch after one that was not ended.
         d.BeginUpdateBatch();
         d.UpdateRecord(kZyl2, "klant", id, {"naam"}, {naam});
         d.EndUpdateBatch();
       }},
      {"insert",
       [&](const std::string& naam) {
         int nieuw;
         d.InsertRecord(kZyl2, "klant", {"naam"}, {naam}, nieuw);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The refusal lasts only as long as this object lives. The inner block ends it before the
      // write is tried again.
      TDiskFaults faults;
      faults.RefuseWriting("klant.DAT", EPERM);
      try {
        c.write("kan niet");
        // Reached only if the write succeeded despite the refusal, which fails the test.
        ADD_FAILURE() << "written";
      } catch (const EZylError& e) {
        EXPECT_EQ(e.Cause().kind, TErrorCause::fileNotWritable) << e.what();
        EXPECT_EQ(e.Cause().path, zyl2 + "/klant.DAT") << e.what();
      }
    }
    // A different name for every case, so the row found below can only come from this write.
    const std::string naam = std::string("weer ") + c.what;
    c.write(naam);
    bool found = false;
    auto t = Table(zyl2, "klant");
    t->Open();
    for (t->First(); !t->Eof(); t->Next())
      found = found || t->FieldByName("naam").AsString() == naam;
    EXPECT_TRUE(found);
  }
}

// Lists of unequal length and a negative id are programming errors and raise EZylAssertion before
// a row is written. Writing to zyl1 is refused with the ordinary insert message instead.
TEST_F(KluisDataTest, WritersCheckTheirListsAndTheReadOnlyProgramCatalogue) {
  TKluisData& d = Open();
  int id;
  EXPECT_THROW(d.InsertRecord(kZyl2, "klant", {"naam", "code"}, {std::string("x")}, id),
               EZylAssertion);
  EXPECT_THROW(d.UpdateRecord(kZyl2, "klant", -1, {}, {}), EZylAssertion);
  EXPECT_EQ(RowCount(zyl2, "klant"), 0);
  // Outside the data-entry mode zyl1 takes no rows.
  EXPECT_NE(ErrorOf([&] {
              d.InsertRecord(kZyl1, "Artikel", {}, {}, id);
            }).find(" Kan geen nieuw gegeven invoeren in tabel: Artikel"),
            std::string::npos);
}

// Here the table gives out the id and the draws queue plays no part, so two inserts in a row get
// consecutive numbers.
TEST_F(KluisDataTest, TheTableNumbersTheRowsOfInsertRecordWithId) {
  TKluisData& d = Open();
  int a, b;
  d.InsertRecordWithId(kZyl2, "PrjDeelRglBewerkingen", {"omschrijving"}, {std::string("een")}, a);
  d.InsertRecordWithId(kZyl2, "PrjDeelRglBewerkingen", {"omschrijving"}, {std::string("twee")}, b);
  EXPECT_GT(a, 0);
  EXPECT_EQ(b, a + 1);
}

TEST_F(KluisDataTest, BlobsOfStreamsAndStringListsComeBack) {
  TKluisData& d = Open();
  // The pattern repeats every 251 bytes, so it compresses well, and it contains zero bytes, so
  // treating it as text that ends at a zero would lose data.
  std::string big(20000, '\0');
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 7 % 251);
  TMemoryStream stream(big);
  TXStringList lines;
  lines.Add("eerste regel");
  lines.Add("tweede");
  int id;
  // The casts choose the stream or the string list as the kind of value. A stream is stored
  // compressed and a string list is not, hence the true and false in the two reads below.
  d.InsertRecord(kZyl2, "klant", {"extraInfo"}, {static_cast<TStream*>(&stream)}, id);
  d.InsertRecord(kZyl2, "personeel", {"extraInfo"}, {static_cast<const TXStringList*>(&lines)}, id);
  auto k = Table(zyl2, "klant");
  k->Open();
  EXPECT_LT(k->FieldByName("extraInfo").AsString().size(), big.size());  // compressed
  EXPECT_EQ(TKluisData::LoadStreamFromBlob(k->FieldByName("extraInfo"), true)->DataString(), big);
  k->Close();
  auto p = Table(zyl2, "personeel");
  p->Open();
  EXPECT_EQ(TKluisData::LoadStreamFromBlob(p->FieldByName("extraInfo"), false)->DataString(),
            lines.Text());
  // A field that is no BLOB is reported and left.
  p->Edit();
  TMemoryStream small("abc");
  // Needs the Edit above to be able to write at all. The field must still be empty afterwards, and
  // Cancel then drops the edit without storing it.
  TKluisData::SaveStreamToBlob(p->FieldByName("naam"), small, true);
  EXPECT_EQ(ui.calls,
            std::vector<std::string>{"ShowMessage|Fout in saveStreamToBlob naam TStringField"});
  EXPECT_TRUE(p->FieldByName("naam").IsNull());
  p->Cancel();
  p->Close();
}

// An empty source leaves the target untouched rather than clearing it, in both directions. Data
// that is not compressed, or is cut off halfway, raises EStreamError instead of giving a partial
// result.
TEST(Codec, EmptyStaysEmptyAndDamageIsReported) {
  TMemoryStream empty, dest("keep");
  EncodeStream(empty, dest, true);
  EXPECT_EQ(dest.DataString(), "keep");
  DecodeStream(empty, dest, true);
  EXPECT_EQ(dest.DataString(), "keep");
  EXPECT_EQ(DecodeBytes(EncodeBytes("abc", true), true), "abc");
  EXPECT_THROW(DecodeBytes("not zlib", true), EStreamError);
  std::string cut = EncodeBytes(std::string(5000, 'x') + "y", true);
  cut.resize(cut.size() / 2);
  EXPECT_THROW(DecodeBytes(cut, true), EStreamError);
}

// A query belongs to the pool of its catalogue, not to the statement it was last used for.
TEST_F(KluisDataTest, PooledQueriesAreReusedPerCatalogue) {
  TKluisData& d = Open();
  TKluisQuery& a = d.GetPooledQuery(1, {}, kZyl2);
  TKluisQuery& b = d.GetPooledQuery(6, {}, kZyl2);
  EXPECT_NE(&a, &b);
  d.ReleasePooledQuery(b);
  d.ReleasePooledQuery(a);
  // Both kZyl2 queries are free at this point, but the other catalogue must not get either of
  // them.
  TKluisQuery& c = d.GetPooledQuery(5, {}, kZyl1);
  EXPECT_NE(&c, &a);
  EXPECT_NE(&c, &b);
  // Gives back the query released last, although it was first handed out for statement 1 and is
  // now asked for 6.
  TKluisQuery& again = d.GetPooledQuery(6, {}, kZyl2);
  EXPECT_EQ(&again, &a);
  EXPECT_TRUE(again.RequestLive);
  again.Open();
  EXPECT_EQ(again.RecordCount(), 0);
  d.ReleasePooledQuery(again);
  // Releasing closes the query, so the next user does not start with an open result.
  EXPECT_FALSE(again.Active());
  d.ReleasePooledQuery(c);
  TKluisQuery stranger;
  // Only queries handed out by the pool may be returned to it.
  EXPECT_THROW(d.ReleasePooledQuery(stranger), EZylAssertion);
}

TEST_F(KluisDataTest, MemoryTablesJoinAndComeBackEmpty) {
  TKluisData& d = Open();
  // The rows get parent 1, 0 and 1 and sequence number 9, 8 and 7. Parent 1 thus has the rows 11
  // and 13, with 13 first by sequence number.
  for (int id : {11, 12, 13}) {
    int got;
    draws = {id};
    d.InsertRecord(kZyl2, "prjDeelRglBouwdeel", {"projectDeelRegelID", "volgnr"}, {id % 2, 20 - id},
                   got);
  }
  // Two tables in use at once need different names, as a statement refers to them by name.
  TKluisTable& m0 = d.AcquirePooledMemTable();
  TKluisTable& m1 = d.AcquirePooledMemTable();
  EXPECT_EQ(m0.TableName(), "memIDs_0");
  EXPECT_EQ(m1.TableName(), "memIDs_1");
  for (int parent : {1}) {
    m0.Append();
    m0.FieldByName("memID").SetAsInteger(parent);
    m0.Post();
  }
  // The statement limits the stored rows to the parents listed in the memory table, so its rows
  // must be posted before the query opens.
  ASSERT_NO_THROW(
      d.PrepareStatement(60, {SqlName("prjDeelRglBouwdeel"), SqlName(m0.TableName())}, kZyl2));
  TKluisQuery& q = d.Query(kZyl2);
  q.Open();
  std::vector<int> ids;
  for (q.First(); !q.Eof(); q.Next())
    ids.push_back(q.FieldByName("id").AsInteger());
  q.Close();
  EXPECT_EQ(ids, (std::vector<int>{13, 11}));  // by volgnr
  d.ReleasePooledMemTable(m0);
  // The same table comes back, but the parent id added above must be gone, or a later join would
  // select rows for it as well.
  TKluisTable& again = d.AcquirePooledMemTable();
  EXPECT_EQ(&again, &m0);
  EXPECT_EQ(again.RecordCount(), 0);
  d.ReleasePooledMemTable(again);
  d.ReleasePooledMemTable(m1);
}

}  // namespace
