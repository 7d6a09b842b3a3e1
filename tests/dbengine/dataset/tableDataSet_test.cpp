// The table dataset: opening, walking, editing, the buffer layout, bookmarks
// and the active index.
#include <gtest/gtest.h>

#include "dataSetFixture.h"
#include "dbengine/faultyDisk.h"

namespace {

using Strings = std::vector<std::string>;

// Drives one table dataset through its states: browse, edit, insert, key entry and block read. The
// tests mostly start with MakePeople and Fill, which leaves the table open on its first record,
// and then check position, state and field values after each call. The record order comes from the
// active index, and bookmarks are made of that index's key, so switching the index changes both.
// The later tests add a second cursor, a simulated disk and error handlers to show when a change
// is refused, retried or seen.
class TableDataSetTest : public TDataSetTest {};

TEST_F(TableDataSetTest, WalksEditsAndPostsThroughTheTable) {
  TKluisTable& t = MakePeople();
  Fill(t, {{3, "Smit", "Delft"}, {1, "Jansen", "Almere"}, {2, "de Vries", "Breda"}});
  EXPECT_EQ(t.RecordCount(), 3);
  // The records were added as 3, 1, 2, but a walk follows the primary key. Column reads to the
  // end, which is why Eof holds afterwards.
  EXPECT_EQ(Column(t, "Nr"), (Strings{"1", "2", "3"}));
  EXPECT_TRUE(t.Eof());
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 1);
  t.Next();
  EXPECT_EQ(t.RecNo(), 2);
  t.Edit();
  t.FieldByName("Naam").SetAsString("Vries");
  EXPECT_TRUE(t.Modified());
  t.Post();
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(t.FieldByName("Naam").AsString(), "Vries");
  t.Edit();
  t.FieldByName("Naam").SetAsString("weg");
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Naam").AsString(), "Vries");
  // Record 2 is current; deleting it makes the following record, 3, the current one.
  t.Delete();
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 3);
  EXPECT_EQ(t.RecordCount(), 2);
  t.Close();
  t.Open();
  EXPECT_EQ(Column(t, "Naam"), (Strings{"Jansen", "Smit"}));
  // Last sets Eof at once, without a further Next. With records 1 and 3 left, one Prior reaches 1,
  // and the second finds nothing before it and sets Bof.
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 3);
  t.Prior();
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 1);
  t.Prior();
  EXPECT_TRUE(t.Bof());
}

TEST_F(TableDataSetTest, InsertStartsAsANewRecordAndCancelReturns) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "A", "X"}, {2, "B", "Y"}});
  t.Next();
  t.Insert();
  // A record not yet posted has no number and reports -1. Its fields start out null and it doesn't
  // count as modified.
  EXPECT_EQ(t.RecNo(), -1);
  EXPECT_TRUE(t.FieldByName("Nr").IsNull());
  EXPECT_FALSE(t.Modified());
  // Cancel returns to the record that was current before the insert, here 2, and not to the first
  // one.
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  t.Close();
  t.Open();
  EXPECT_TRUE(t.IsEmpty() == false);
  TKluisTable& empty = MakePeople("empty");
  empty.Open();
  EXPECT_TRUE(empty.IsEmpty());
  // With no records there is nothing on either side, so Bof and Eof hold together.
  EXPECT_TRUE(empty.Bof() && empty.Eof());
  empty.Insert();
  empty.Cancel();
  EXPECT_TRUE(empty.IsEmpty());
  // Edit of an empty dataset inserts.
  empty.Edit();
  EXPECT_EQ(empty.State(), dsInsert);
  empty.FieldByName("Nr").SetAsInteger(7);
  empty.Post();
  EXPECT_EQ(empty.RecordCount(), 1);
}

TEST_F(TableDataSetTest, StateAndFieldErrorsCarryTheirTexts) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "A", "X"}});
  TField& naam = t.FieldByName("Naam");
  struct TCase {
    const char* what;
    std::function<void()> act;
    std::string message;
  };
  // The cases share one table and depend on their order: the second leaves it in edit mode with
  // Naam read-only, the fourth cancels that, and the sixth closes the table. The reference to Naam
  // is used only by cases that run before the close.
  const std::vector<TCase> cases = {
      {"field outside edit", [&] { naam.SetAsString("B"); },
       "Table is not in edit or insert mode."},
      {"read-only field",
       [&] {
         naam.ReadOnly = true;
         t.Edit();
         naam.SetAsString("B");
       },
       "Field Naam cannot be modified."},
      {"old value", [&] { t.SetStateFieldValue(dsOldValue, naam, std::string("C")); },
       "Field Naam cannot be modified."},
      {"field not in the key",
       [&] {
         t.Cancel();
         // Switches to filling a key. Naam is still read-only here, yet the error is about the
         // index, so while a key is being filled it is membership of the index that counts: the
         // active index has only Nr.
         t.SetRangeStart();
         naam.SetAsString("Q");
       },
       "Field Naam is not in the current index."},
      {"unknown field", [&] { t.FieldByName("Geen"); }, "Field 'Geen' not found"},
      {"closed dataset",
       [&] {
         t.Cancel();
         t.Close();
         t.RecordCount();
       },
       "Cannot perform this operation on a closed dataset"},
      {"table name missing", [&] { Table("").Open(); }, "Missing table name."},
      {"name while open",
       [&] {
         t.Open();
         t.SetTableName("other");
       },
       "Cannot perform this operation on an open dataset"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DataSetError(c.act), c.message) << c.what;
}

TEST_F(TableDataSetTest, BufferLayoutFollowsRecordCalculatedFieldsAndBookmark) {
  TKluisTable& t = MakePeople();
  TField& calc = t.CreateCalcField("Dubbel", ftInteger);
  t.OnCalcFields = [&](TDataSet& ds) { calc.SetAsInteger(ds.FieldByName("Nr").AsInteger() * 2); };
  Fill(t, {{4, "A", "X"}, {5, "B", "Y"}});
  // The buffer is the record, then the calculated fields, then 8 bytes of record info, then the
  // bookmark. With a record of R bytes the info starts at R + 5, the bookmark at R + 13, and the
  // whole takes R + 18.
  EXPECT_EQ(t.CalcFieldsSize(), 5);
  EXPECT_EQ(t.RecordInfoOffset(), size_t(t.RecordSize()) + 5);
  EXPECT_EQ(t.BookmarkOffset(), t.RecordInfoOffset() + 8);
  EXPECT_EQ(t.BufferSize(), t.BookmarkOffset() + t.BookmarkSize());
  // The primary key (one integer) is the bookmark: its null byte and four bytes.
  EXPECT_EQ(t.BookmarkSize(), 5);
  EXPECT_EQ(calc.AsInteger(), 8);
  t.Next();
  EXPECT_EQ(calc.AsInteger(), 10);
  // The current record is 5, but the lookup finds record 4 and calculates for that one: 4 * 2 = 8.
  EXPECT_EQ(t.Lookup("Nr", {int64_t(4)}, "Dubbel").at(0), TFieldValue(int64_t(8)));
}

TEST_F(TableDataSetTest, BookmarksBelongToTheirIndex) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "Cor", "X"}, {2, "Ans", "Y"}, {3, "Bep", "Z"}});
  t.Next();
  const TBookmark byNr = t.GetBookmark();
  t.Last();
  // Last moved away to record 3; the bookmark brings back record 2.
  t.GotoBookmark(byNr);
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  EXPECT_TRUE(t.BookmarkValid(byNr));

  t.SetIndexName("ByNaam");
  // The current record stays current across the switch.
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  EXPECT_EQ(Column(t, "Naam"), (Strings{"Ans", "Bep", "Cor"}));
  // A bookmark holds the key of the active index, so its size changes with the index. One taken
  // under the primary key is not valid here, and going to it reports that no record was found.
  EXPECT_NE(t.BookmarkSize(), 5);
  EXPECT_FALSE(t.BookmarkValid(byNr));
  EXPECT_EQ(DataSetError([&] { t.GotoBookmark(byNr); }), "Record not found");
  t.First();
  t.Next();
  const TBookmark byName = t.GetBookmark();
  EXPECT_LT(t.CompareBookmarks(t.GetBookmark(), byName) + 1, 2);
  t.First();
  // Bookmarks compare in index order: Ans comes before Bep, hence -1.
  EXPECT_EQ(t.CompareBookmarks(t.GetBookmark(), byName), -1);
  t.GotoBookmark(byName);
  EXPECT_EQ(t.FieldByName("Naam").AsString(), "Bep");
  // An empty index name returns to the primary index, and the bookmark taken under it works again.
  t.SetIndexName("");
  t.GotoBookmark(byNr);
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  // Two empty bookmarks are equal, and an empty one sorts after a filled one, whichever side it is
  // on.
  EXPECT_EQ(t.CompareBookmarks({}, {}), 0);
  EXPECT_EQ(t.CompareBookmarks({}, byNr), 1);
  EXPECT_EQ(t.CompareBookmarks(byNr, {}), -1);
}

TEST_F(TableDataSetTest, IndexByFieldsAndDefinitionsFromTheTable) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "b", "Zwolle"}, {2, "a", "Zwolle"}, {3, "c", "Assen"}});
  // Selects an index by its fields and leaves IndexName empty. Order is by city and then name:
  // Assen/c is 3, Zwolle/a is 2, Zwolle/b is 1.
  t.SetIndexFieldNames("Stad;Naam");
  EXPECT_EQ(t.IndexName(), "");
  EXPECT_EQ(Column(t, "Nr"), (Strings{"3", "2", "1"}));
  t.SetIndexFieldNames("");
  EXPECT_EQ(Column(t, "Nr"), (Strings{"1", "2", "3"}));
  t.Close();
  // Definitions of a closed table come from the table itself.
  t.IndexDefs().SetUpdated(false);
  t.IndexDefs().Update();
  ASSERT_EQ(t.IndexDefs().Count(), 3u);
  EXPECT_EQ(t.IndexDefs().Items(0).Options, ixPrimary | ixUnique);
  EXPECT_EQ(t.IndexDefs().Items(1).Name, "ByNaam");
  EXPECT_EQ(t.IndexDefs().Items(1).Options, ixCaseInsensitive);
  EXPECT_EQ(t.IndexDefs().Items(2).Fields, "Stad;Naam");
  t.FieldDefs().SetUpdated(false);
  t.FieldDefs().Update();
  ASSERT_EQ(t.FieldDefs().Count(), 7u);
  EXPECT_EQ(t.FieldDefs().Items(1).Size, 20);
  EXPECT_EQ(t.FieldDefs().Items(3).DataType, ftBCD);
  EXPECT_EQ(t.FieldDefs().Items(5).DataType, ftMemo);
  EXPECT_TRUE(t.FieldDefs().Items(0).Required);
  // Actief is a field of the table, but no index is built on it.
  EXPECT_EQ(DataSetError([&] {
              t.SetIndexFieldNames("Actief");
              t.Open();
            }),
            "No index for fields 'Actief'");
}

TEST_F(TableDataSetTest, TableNameWithAFolderSetsTheDatabase) {
  TKluisTable& t = Table("x");
  t.SetTableName("C:\\data\\orders.dat");
  // The folder part becomes the database name, with forward slashes and a closing slash; the rest,
  // extension included, stays as the table name.
  EXPECT_EQ(t.DatabaseName(), "C:/data/");
  EXPECT_EQ(t.TableName(), "orders.dat");
  t.SetTableName("data/orders");
  EXPECT_EQ(t.DatabaseName(), "data/");
  EXPECT_EQ(t.TableName(), "orders");
  TKluisTable& m = Table("y");
  // An in-memory table has no folder, so the folder part of a table name is dropped and the
  // database name Memory stays.
  m.SetDatabaseName("Memory");
  EXPECT_TRUE(m.InMemory());
  m.SetTableName("/tmp/mem");
  EXPECT_EQ(m.DatabaseName(), "Memory");
  EXPECT_EQ(m.TableName(), "mem");
}

TEST_F(TableDataSetTest, ExistsAndReadOnlyAfterOpening) {
  TKluisTable& t = MakePeople();
  // Exists answers for a closed table as well as an open one, and tells a missing table without
  // raising an error.
  EXPECT_TRUE(t.Exists());
  TKluisTable& none = Table("nothere");
  EXPECT_FALSE(none.Exists());
  t.SetReadOnly(true);
  t.Open();
  EXPECT_TRUE(t.Exists());
  EXPECT_FALSE(t.CanModify());
  EXPECT_EQ(DataSetError([&] { t.Append(); }), "Cannot modify a read-only dataset");
}

// Read-only because the system opens its file only for reading: the refusal
// carries that file as its cause; read-only by request it carries none.
TEST_F(TableDataSetTest, AReadOnlyFileIsTheCauseOfTheRefusalToModify) {
  // Tries to append and hands back the cause carried by the refusal, so both kinds of read-only
  // can be compared.
  const auto cause = [](TKluisTable& t) {
    try {
      t.Append();
    } catch (const EDatabaseError& e) {
      return e.Cause();
    }
    return TErrorCause{};
  };
  TKluisTable& t = MakePeople();
  t.Close();
  // First read-only by request; the flag is set while the table is closed and takes effect on
  // opening.
  t.SetReadOnly(true);
  t.Open();
  EXPECT_EQ(cause(t).kind, TErrorCause::none);
  t.Close();
  t.SetReadOnly(false);
  TFaultyDisk disk;
  // Set before Open, because opening is where the table learns that its file can't be written. The
  // open itself succeeds, and only the append is refused.
  disk.failReadWriteOpen = true;
  t.Open();
  const TErrorCause refused = cause(t);
  EXPECT_EQ(refused.kind, TErrorCause::fileNotWritable);
  EXPECT_EQ(refused.path, folder.Dir() + "people.DAT");
}

TEST_F(TableDataSetTest, FieldValuesConvertByOneRule) {
  TKluisTable& t = MakePeople();
  t.Open();
  // The setters need a record being edited. Cancel at the end throws it away, so no value here
  // reaches the table.
  t.Append();
  TField& bedrag = t.FieldByName("Bedrag");
  bedrag.SetAsFloat(12.34567);
  // AsCurrency counts in ten-thousandths: 12.34567 becomes 123457, that is 12.3457, and -25000 is
  // -2.5.
  EXPECT_EQ(bedrag.AsCurrency(), 123457);  // four decimals, the nearest
  bedrag.SetAsCurrency(-25000);
  EXPECT_EQ(bedrag.AsString(), "-2.5");
  TField& datum = t.FieldByName("Datum");
  datum.SetAsDateTime(2.75);  // 1900-01-01 18:00: a date keeps the day
  EXPECT_EQ(datum.AsDateTime(), 2.0);
  EXPECT_EQ(datum.AsString(), "1900-01-01");
  datum.SetAsString("2024-02-29");
  // Dates count in days, with 1900-01-01 as day 2; 2024-02-29 is then day 45351.
  EXPECT_EQ(datum.AsDateTime(), 45351.0);
  TField& nr = t.FieldByName("Nr");
  nr.SetAsString("42");
  EXPECT_EQ(nr.AsInteger(), 42);
  EXPECT_EQ(nr.AsFloat(), 42.0);
  EXPECT_EQ(DataSetError([&] { nr.SetAsString("4x"); }),
            "'4x' is not a valid integer value for field 'Nr'");
  // An empty string makes a number field null, where other text that isn't a number raises an
  // error naming the text and the field.
  nr.SetAsString("");
  EXPECT_TRUE(nr.IsNull());
  TField& actief = t.FieldByName("Actief");
  actief.SetAsBoolean(true);
  EXPECT_EQ(actief.AsString(), "True");
  actief.Clear();
  EXPECT_TRUE(actief.IsNull());
  // A null boolean reads as false, so IsNull is needed to tell the two apart.
  EXPECT_FALSE(actief.AsBoolean());
  TField& naam = t.FieldByName("Naam");
  naam.SetAsString(std::string(30, 'x'));
  // Text longer than the field is cut to its 20 characters without an error.
  EXPECT_EQ(naam.AsString().size(), 20u);
  t.Cancel();
}

}  // namespace

namespace {

TEST_F(TableDataSetTest, BlockReadingScansForward) {
  TKluisTable& t = MakePeople();
  std::vector<TPerson> people;
  for (int i = 1; i <= 25; ++i)
    people.push_back({i, "N" + std::to_string(i), "S"});
  Fill(t, people);
  t.Close();
  t.CreateCalcField("Dubbel", ftInteger);
  t.OnCalcFields = [&](TDataSet& ds) {
    ds.FieldByName("Dubbel").SetAsInteger(ds.FieldByName("Nr").AsInteger() * 2);
  };
  t.Open();
  // Starts on record 2, to show that block reading goes on from the current record and does not
  // begin again at the first.
  t.Next();
  t.SetBlockReadSize(10);
  EXPECT_EQ(t.State(), dsBlockRead);
  std::vector<int> seen;
  // Reads 24 records, 2 to 25, in blocks of 10, so the walk crosses block edges and ends inside a
  // block. Calculated fields must be right for each record all the same.
  for (; !t.Eof(); t.Next()) {
    seen.push_back(t.FieldByName("Nr").AsInteger());
    EXPECT_EQ(t.FieldByName("Dubbel").AsInteger(), seen.back() * 2);
  }
  ASSERT_EQ(seen.size(), 24u);
  EXPECT_EQ(seen.front(), 2);
  EXPECT_EQ(seen.back(), 25);
  // Size 0 ends block reading and returns to browse, after which the dataset can move freely
  // again.
  t.SetBlockReadSize(0);
  EXPECT_EQ(t.State(), dsBrowse);
  t.First();
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 1);
}

TEST_F(TableDataSetTest, ErrorHandlersRetryAbortOrFail) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "A", "X"}});
  int calls = 0;
  t.OnPostError = [&](TDataSet& ds, const std::exception& e, TDataAction& action) {
    ++calls;
    EXPECT_NE(std::string(e.what()).find("Duplicate key"), std::string::npos);
    ds.FieldByName("Nr").SetAsInteger(2);  // mend the key and try again
    action = daRetry;
  };
  t.Append();
  t.FieldByName("Nr").SetAsInteger(1);
  // The key collides with record 1; the handler changes it to 2 and asks for a retry, which
  // succeeds inside this same Post. Hence one call of the handler and no exception.
  t.Post();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.RecordCount(), 2);
  t.OnPostError = [](TDataSet&, const std::exception&, TDataAction& action) { action = daAbort; };
  t.Append();
  t.FieldByName("Nr").SetAsInteger(1);
  // An abort leaves the dataset in insert mode with the record intact, so Post can be called
  // again, as the next line does to catch the same error by its base class.
  EXPECT_THROW(t.Post(), EAbort);
  EXPECT_THROW(t.Post(), EZylError);  // under the one root
  EXPECT_EQ(t.State(), dsInsert);
  t.OnPostError = nullptr;
  // With no handler the engine's own error reaches the caller.
  EXPECT_EQ(DataSetEngineCode([&] { t.Post(); }), KLUIS_KEYVIOL);
  t.Cancel();
  // RecNo moves to a record number.
  t.SetRecNo(2);
  EXPECT_EQ(t.FieldByName("Nr").AsInteger(), 2);
  // Another cursor's change shows after a refresh.
  TKluisTable& other = Table("people");
  other.Open();
  other.Edit();
  other.FieldByName("Naam").SetAsString("anders");
  other.Post();
  t.First();
  // The dataset shows its buffered copy until it is refreshed; only then does the other cursor's
  // change appear.
  t.Refresh();
  EXPECT_EQ(t.FieldByName("Naam").AsString(), "anders");
  // An edit of a record another cursor changed meanwhile is refused.
  other.Edit();
  other.FieldByName("Naam").SetAsString("weer anders");
  other.Post();
  // The buffered record is older than the one in the table, so Edit refuses, and the other
  // cursor's change isn't overwritten.
  EXPECT_EQ(DataSetEngineCode([&] { t.Edit(); }), KLUIS_KEYORRECDELETED);
}

}  // namespace
