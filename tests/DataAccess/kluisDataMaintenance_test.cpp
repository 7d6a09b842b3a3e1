// The data layer's maintenance: the version file, the file check, the
// check-and-repair run with its two restructures and its progress, and the
// emptying of tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "All/VVersionInfo.h"
#include "dataAccessFixture.h"

namespace {

// Damages or replaces table files in the test's own database directories and checks what the data
// layer reports and restores. WriteVersion and TableFile work on the files directly, outside the
// engine. Tests that swap complete files first release the data layer with data.reset() and reopen
// it with Open().
class MaintenanceTest : public TDataAccessTest {
 protected:
  void WriteVersion(const std::string& bytes) {
    // Binary mode keeps line breaks exactly as given, and truncating removes what an earlier case
    // wrote. Both matter because one trailing byte changes the version that is read.
    std::ofstream(zyl2 + "/dbVersion.dat", std::ios::binary | std::ios::trunc) << bytes;
  }
  // The file of a table as the engine names it.
  std::string TableFile(const std::string& dir, const std::string& name, const std::string& ext) {
    // The directory is searched because the name on disk may be spelled differently from the name
    // asked for; SameName decides whether they match.
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (SameName(e.path().filename().string(), name + ext)) return e.path().string();
    // An empty result means there is no such file. Passing it to remove would delete nothing
    // without an error, so a misspelled table name would go unnoticed there.
    return std::string();
  }
};

TEST_F(MaintenanceTest, TheVersionFileDecidesWhetherTheDatabaseOpens) {
  struct TCase {
    const char* bytes;  // nullptr: no file
    int version;
  };
  // A leading space is accepted, but a trailing line break is not. Text that is no number, an
  // empty file and a missing file all count as version 3, just below the required 4, while -1 is a
  // readable number and is kept.
  const TCase cases[] = {{"4", 4}, {"5", 5}, {" 4", 4},   {"4\r\n", 3}, {"4\n", 3},
                         {"3", 3}, {"", 3},  {"vier", 3}, {nullptr, 3}, {"-1", -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.bytes ? c.bytes : "(geen bestand)");
    if (c.bytes)
      WriteVersion(c.bytes);
    else
      std::filesystem::remove(zyl2 + "/dbVersion.dat");
    TKluisDataOptions options;
    options.sessionName = session->SessionName();
    std::string error;
    // An outdated version still gives a data layer object; only the error text tells the caller.
    // That is why the pointer is asserted for every case, including the low versions.
    auto d = OpenDatabase(zyl1, zyl2, error, options);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DbVersion(), c.version);
    // Version 4 is a minimum: 5 opens without an error too.
    if (c.version >= 4) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error, Format("De database past niet bij de exe (het programma). De benodigde "
                              "versie is 4. De versie van de huidige database is %d\r\nDe versie "
                              "van Palentor (het programma) is %s",
                              c.version, TVVersionInfo::ProgramVersion()));
    }
  }
}

TEST_F(MaintenanceTest, TheFileCheckReportsEachMissingTableOnce) {
  // Both files of glans go but only one of BTW. A table is reported once, by the first file found
  // missing, so glans is named by its .dat and BTW by its .idx.
  std::filesystem::remove(TableFile(zyl1, "glans", ".dat"));
  std::filesystem::remove(TableFile(zyl1, "glans", ".idx"));
  std::filesystem::remove(TableFile(zyl2, "BTW", ".idx"));
  TKluisData& d = Open();
  std::vector<std::string> progress;
  // The percentage is passed on unchanged with each report: both missing tables arrive with 7.
  d.CheckDatabaseFiles(7, [&](const std::string& text, int percent) {
    progress.push_back(text + "@" + std::to_string(percent));
  });
  const std::string a = "Kan " + zyl1 + "/glans.dat niet vinden";
  const std::string b = "Kan " + zyl2 + "/BTW.idx niet vinden";
  EXPECT_EQ(progress, (std::vector<std::string>{a + "@7", b + "@7"}));
  // The user gets one beep and one message with all missing files, separated by line breaks,
  // instead of a message per file.
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"SystemBeep", "ShowMessage|" + a + "\r\n" + b}));
  ui.calls.clear();
  // The .blb file is not asked for, and nothing missing shows nothing.
  std::filesystem::remove(TableFile(zyl2, "klant", ".blb"));
  // Files of another table are enough here, since the check looks at whether the names exist and
  // not at what the files contain.
  std::filesystem::copy_file(TableFile(zyl2, "factuurNummer", ".idx"), zyl2 + "/BTW.idx");
  std::filesystem::copy_file(TableFile(zyl2, "factuurNummer", ".dat"), zyl1 + "/glans.dat");
  std::filesystem::copy_file(TableFile(zyl2, "factuurNummer", ".idx"), zyl1 + "/glans.idx");
  // The progress callback may be left out.
  d.CheckDatabaseFiles(0, nullptr);
  EXPECT_EQ(ui.calls, std::vector<std::string>{});
}

TEST_F(MaintenanceTest, CheckAndRepairWidensReindexesAndReportsProgress) {
  // A delivered projectdeelRegel with narrow texts and no bouwdeelNaam.
  {
    auto t = Table(zyl2, "projectdeelRegel");
    // The table is rebuilt with a text width of 20 and without bouwdeelNaam. The enclosing block
    // ends the test's own use of the table before the data layer opens.
    t->DeleteTable();
    t->FieldDefs().Add("id", ftInteger);
    t->FieldDefs().Add("beschrijving", ftString, 20);
    t->FieldDefs().Add("versie", ftInteger);
    t->IndexDefs().Add("", "id", ixPrimary | ixUnique);
    t->CreateTable();
    t->Open();
    t->Append();
    t->FieldByName("id").SetAsInteger(1);
    t->FieldByName("beschrijving").SetAsString("kort");
    t->Post();
    t->Close();
  }
  TKluisData& d = Open();
  std::vector<std::pair<std::string, int>> steps;
  // The steps spread the range 30 to 100 evenly over 34 tables. Step 17 gives 30 + 17 * 70 / 34 =
  // 65, as checked below.
  d.CheckAndRepairTables(kZyl2, 30, 100, [&](const std::string& text, int percent) {
    steps.emplace_back(text, percent);
  });
  ASSERT_EQ(steps.size(), 34u);
  EXPECT_EQ(steps[0],
            std::make_pair(std::string("Controleren/herstellen van tabel factuurNummer"), 30));
  EXPECT_EQ(steps[17], std::make_pair(std::string("Controleren/herstellen van tabel Profiel"), 65));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"BeginBusy", "EndBusy"}));

  auto regel = Table(zyl2, "projectdeelRegel");
  regel->Open();
  // The restructure widens the field from 20 to 70 and must carry the existing value over.
  EXPECT_EQ(regel->FieldDefs().Find("beschrijving")->Size, 70);
  EXPECT_EQ(regel->FieldByName("beschrijving").AsString(), "kort");
  regel->Close();
  auto bouwdeel = Table(zyl2, "prjDeelRglBouwdeel");
  bouwdeel->UpdateIndexDefs();
  std::vector<std::string> indexes;
  for (size_t i = 0; i < bouwdeel->IndexDefs().Count(); ++i) {
    const TIndexDef& ix = bouwdeel->IndexDefs().Items(i);
    // The primary index is recorded by its fields and not by a name; the others are recorded by
    // name and fields. Sorting then makes the comparison independent of their stored order.
    indexes.push_back((ix.Options & ixPrimary) ? "primary:" + ix.Fields
                                               : ix.Name + ":" + ix.Fields);
  }
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<std::string>{"bouwdeelIdx:bouwdeelID", "primary:id",
                                               "projectdeelRegelIdx:projectDeelRegelID"}));
  // The program catalogue's table keeps its read-only switch.
  EXPECT_TRUE(d.Table(kZyl1).ReadOnly());
}

TEST_F(MaintenanceTest, TheWholeRunShowsItsStatusAndFreesItsFormOnFailure) {
  TKluisData& d = Open();
  EXPECT_TRUE(d.RepairDatabase(true).empty()) << "sound tables keep every record";
  const std::vector<std::string> steps = ui.CallsOf("ShowStringFormStep");
  // The 27 tables of the program catalogue come first, starting at 0 percent, and the 34 of the
  // other database follow from 30. Index 27 is therefore the first table of the second group.
  ASSERT_EQ(steps.size(), 27u + 34u);
  EXPECT_EQ(steps.front(), "Controleren/herstellen van tabel Artikel|0");
  EXPECT_EQ(steps[27], "Controleren/herstellen van tabel factuurNummer|30");
  EXPECT_EQ(ui.calls.front(), "ShowStringForm");
  EXPECT_EQ(ui.calls[1], "BringStringFormToFront");
  EXPECT_EQ(ui.calls.back(), "FreeStringForm");
  ui.calls.clear();
  // With false the run shows no steps; its result is still returned.
  d.RepairDatabase(false);
  EXPECT_TRUE(ui.CallsOf("ShowStringFormStep").empty());
  // A table the run cannot open ends it; the form goes and the cursor comes back.
  ui.calls.clear();
  std::filesystem::remove(TableFile(zyl2, "BTW", ".dat"));
  // The exception must reach the caller, but only after the form is freed and each BeginBusy has
  // had its EndBusy. The calls were cleared just before, so the counts cover this failing run
  // alone.
  EXPECT_THROW(d.RepairDatabase(true), EKluisEngineError);
  EXPECT_EQ(ui.calls.back(), "FreeStringForm");
  EXPECT_EQ(ui.CallsOf("BeginBusy").size(), ui.CallsOf("EndBusy").size());
}

// A customers' table whose index file was lost, whose index header's first
// bytes were overwritten, whose index file is an older copy's, whose BLOB
// file was cut in half or one of whose records was zeroed: the run gives
// every index of the delivered schema back and every record it could keep,
// and names per table the records it took out and the memos it emptied or
// cut.
TEST_F(MaintenanceTest, TheRunGivesEveryIndexBackAndCountsWhatItCouldNotKeep) {
  namespace fs = std::filesystem;
  TKluisData& d = Open();
  constexpr int kCustomers = 40;
  for (int i = 1; i <= kCustomers; ++i) {
    int id;
    // Every customer gets a memo of 201 to 240 characters, so halving the BLOB file is bound to
    // hit some of them.
    d.InsertRecord(kZyl2, "klant", {"naam", "code", "extraInfo"},
                   {"Klant " + std::to_string(i), "K" + std::to_string(i),
                    std::string(200 + i, char('a' + i % 26))},
                   id);
  }
  const std::string dat = TableFile(zyl2, "klant", ".dat");
  const std::string idx = TableFile(zyl2, "klant", ".idx");
  const std::string blb = TableFile(zyl2, "klant", ".blb");
  const auto bytesOf = [](const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto put = [](const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  };
  // The data layer is released before the files are copied, so that the copies are taken while it
  // no longer has the tables open.
  data.reset();
  const std::string soundDat = bytesOf(dat), soundIdx = bytesOf(idx), soundBlb = bytesOf(blb);
  // An older copy of the index file: the table as it was before a customer
  // more was added.
  Open();
  int extra;
  // This customer exists only in the newer .dat and .blb copies. Together with the index file
  // saved earlier they form a table whose index lacks one record.
  data->InsertRecord(kZyl2, "klant", {"naam", "code"}, {std::string("Nieuw"), std::string("N1")},
                     extra);
  data.reset();
  const std::string newerDat = bytesOf(dat), newerBlb = bytesOf(blb);
  // h points into soundDat, which must stay unchanged while the cases run, because one of them
  // reads the length through it again.
  const uint8_t* h = reinterpret_cast<const uint8_t*>(soundDat.data());
  // Finds where the second record starts. The header's numbers are two bytes with the low byte
  // first: bytes 0x2C and 0x01 give 0x2C | 0x01 << 8 = 300. The last term adds one record length,
  // which skips the first record.
  const size_t record2 = 127 + 768 * size_t(h[23] | h[24] << 8) + size_t(h[21] | h[22] << 8);
  struct TCase {
    const char* what;
    std::function<void()> damage;
    int customers, records, memos;
  };
  // The numbers are the customers expected afterwards, the records taken out and the memos emptied
  // or cut. A memo count of -1 means at least one, as the exact number depends on where the cut
  // falls.
  const TCase cases[] = {
      {"index file removed", [&] { fs::remove(idx); }, kCustomers, 0, 0},
      {"index header overwritten", [&] { put(idx, std::string(64, '\xA5') + soundIdx.substr(64)); },
       kCustomers, 0, 0},
      {"index file of an older copy",
       [&] {
         put(dat, newerDat);
         put(blb, newerBlb);
       },
       kCustomers + 1, 0, 0},
      {"BLOB file cut in half", [&] { fs::resize_file(blb, soundBlb.size() / 2); }, kCustomers, 0,
       -1},
      {"a record zeroed",
       [&] {
         // The zeros take exactly the place of the second record, so the file keeps its length and
         // the records behind it stay where they were.
         put(dat, soundDat.substr(0, record2) + std::string(size_t(h[21] | h[22] << 8), '\0') +
                      soundDat.substr(record2 + size_t(h[21] | h[22] << 8)));
       },
       kCustomers - 1, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All three files are written back before each case, which also recreates an index file that
    // an earlier case removed. Damage from one case thus never carries over to the next.
    put(dat, soundDat);
    put(idx, soundIdx);
    put(blb, soundBlb);
    c.damage();
    TKluisData& again = Open();
    const std::vector<TRecordsNotKept> notKept = again.RepairDatabase(false);
    data.reset();
    std::vector<std::string> indexes;
    auto klant = Table(zyl2, "klant");
    klant->UpdateIndexDefs();
    for (size_t i = 0; i < klant->IndexDefs().Count(); ++i) {
      const TIndexDef& ix = klant->IndexDefs().Items(i);
      indexes.push_back((ix.Options & ixPrimary) ? "primary:" + ix.Fields
                                                 : ix.Name + ":" + ix.Fields);
    }
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<std::string>{"codeIDX:code", "primary:id"}));
    // Opening through codeIDX shows that the rebuilt index can be used, not just that it is
    // listed.
    klant->SetIndexName("codeIDX");
    klant->Open();
    EXPECT_EQ(klant->RecordCount(), c.customers);
    klant->Close();
    if (c.records == 0 && c.memos == 0) {
      EXPECT_TRUE(notKept.empty());
      continue;
    }
    // Only tables that lost something appear in the result, so a single entry also shows that no
    // other table was affected.
    ASSERT_EQ(notKept.size(), 1u);
    EXPECT_EQ(notKept[0].table, "klant");
    EXPECT_EQ(notKept[0].records, c.records);
    if (c.memos < 0)
      EXPECT_GT(notKept[0].memosEmptied + notKept[0].memosCut, 0);
    else
      EXPECT_EQ(notKept[0].memosEmptied + notKept[0].memosCut, c.memos);
  }
}

TEST_F(MaintenanceTest, EmptyingReportsEachStep) {
  TKluisData& d = Open();
  int id;
  d.InsertRecord(kZyl2, "klant", {}, {}, id);
  d.InsertRecord(kZyl2, "BTW", {}, {}, id);
  std::vector<std::string> messages;
  // Tables are handled in the order given, with three messages for each: start, emptied,
  // optimised.
  d.EmptyTables(kZyl2, {"klant", "BTW"}, [&](const std::string& m) { messages.push_back(m); });
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Bezig met wissen van klant", "Tabel klant is gewist",
                                      "Tabel klant is geoptimaliseerd", "Bezig met wissen van BTW",
                                      "Tabel BTW is gewist", "Tabel BTW is geoptimaliseerd"}));
  EXPECT_EQ(RowCount(zyl2, "klant"), 0);
  EXPECT_EQ(RowCount(zyl2, "BTW"), 0);
  EXPECT_EQ(d.TableCountOfCatalogue(kZyl2), 34);
  // Positions count from 0, so 33 is the last of the 34 tables. EmptyTableOfCatalogue uses the
  // same numbering, which is why it empties factuur below.
  EXPECT_EQ(d.GetTableOfCatalogue(kZyl2, 33), "factuur");
  d.InsertRecord(kZyl2, "factuur", {}, {}, id);
  d.EmptyTableOfCatalogue(kZyl2, 33);
  EXPECT_EQ(RowCount(zyl2, "factuur"), 0);
}

}  // namespace
