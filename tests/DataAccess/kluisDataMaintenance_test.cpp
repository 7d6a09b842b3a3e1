// The data layer's maintenance: the version file, the file check, the
// check-and-repair run with its two restructures and its progress, and the
// emptying of tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "All/VVersionInfo.h"
#include "dataAccessFixture.h"

namespace {

class MaintenanceTest : public TDataAccessTest {
 protected:
  void WriteVersion(const std::string& bytes) {
    std::ofstream(zyl2 + "/dbVersion.dat", std::ios::binary | std::ios::trunc) << bytes;
  }
  // The file of a table as the engine names it.
  std::string TableFile(const std::string& dir, const std::string& name, const std::string& ext) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (SameName(e.path().filename().string(), name + ext)) return e.path().string();
    return std::string();
  }
};

TEST_F(MaintenanceTest, TheVersionFileDecidesWhetherTheDatabaseOpens) {
  struct TCase {
    const char* bytes;  // nullptr: no file
    int version;
  };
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
    auto d = OpenDatabase(zyl1, zyl2, error, options);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DbVersion(), c.version);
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
  std::filesystem::remove(TableFile(zyl1, "glans", ".dat"));
  std::filesystem::remove(TableFile(zyl1, "glans", ".idx"));
  std::filesystem::remove(TableFile(zyl2, "BTW", ".idx"));
  TKluisData& d = Open();
  std::vector<std::string> progress;
  d.CheckDatabaseFiles(7, [&](const std::string& text, int percent) {
    progress.push_back(text + "@" + std::to_string(percent));
  });
  const std::string a = "Kan " + zyl1 + "/glans.dat niet vinden";
  const std::string b = "Kan " + zyl2 + "/BTW.idx niet vinden";
  EXPECT_EQ(progress, (std::vector<std::string>{a + "@7", b + "@7"}));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"SystemBeep", "ShowMessage|" + a + "\r\n" + b}));
  ui.calls.clear();
  // The .blb file is not asked for, and nothing missing shows nothing.
  std::filesystem::remove(TableFile(zyl2, "klant", ".blb"));
  std::filesystem::copy_file(TableFile(zyl2, "factuurNummer", ".idx"), zyl2 + "/BTW.idx");
  std::filesystem::copy_file(TableFile(zyl2, "factuurNummer", ".dat"), zyl1 + "/glans.dat");
  std::filesystem::copy_file(TableFile(zyl2, "factuurNummer", ".idx"), zyl1 + "/glans.idx");
  d.CheckDatabaseFiles(0, nullptr);
  EXPECT_EQ(ui.calls, std::vector<std::string>{});
}

TEST_F(MaintenanceTest, CheckAndRepairWidensReindexesAndReportsProgress) {
  // A delivered projectdeelRegel with narrow texts and no bouwdeelNaam.
  {
    auto t = Table(zyl2, "projectdeelRegel");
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
  EXPECT_EQ(regel->FieldDefs().Find("beschrijving")->Size, 70);
  EXPECT_EQ(regel->FieldByName("beschrijving").AsString(), "kort");
  regel->Close();
  auto bouwdeel = Table(zyl2, "prjDeelRglBouwdeel");
  bouwdeel->UpdateIndexDefs();
  std::vector<std::string> indexes;
  for (size_t i = 0; i < bouwdeel->IndexDefs().Count(); ++i) {
    const TIndexDef& ix = bouwdeel->IndexDefs().Items(i);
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
  ASSERT_EQ(steps.size(), 27u + 34u);
  EXPECT_EQ(steps.front(), "Controleren/herstellen van tabel Artikel|0");
  EXPECT_EQ(steps[27], "Controleren/herstellen van tabel factuurNummer|30");
  EXPECT_EQ(ui.calls.front(), "ShowStringForm");
  EXPECT_EQ(ui.calls[1], "BringStringFormToFront");
  EXPECT_EQ(ui.calls.back(), "FreeStringForm");
  ui.calls.clear();
  d.RepairDatabase(false);
  EXPECT_TRUE(ui.CallsOf("ShowStringFormStep").empty());
  // A table the run cannot open ends it; the form goes and the cursor comes back.
  ui.calls.clear();
  std::filesystem::remove(TableFile(zyl2, "BTW", ".dat"));
  EXPECT_THROW(d.RepairDatabase(true), EKluisEngineError);
  EXPECT_EQ(ui.calls.back(), "FreeStringForm");
  EXPECT_EQ(ui.CallsOf("BeginBusy").size(), ui.CallsOf("EndBusy").size());
}

TEST_F(MaintenanceTest, EmptyingReportsEachStep) {
  TKluisData& d = Open();
  int id;
  d.InsertRecord(kZyl2, "klant", {}, {}, id);
  d.InsertRecord(kZyl2, "BTW", {}, {}, id);
  std::vector<std::string> messages;
  d.EmptyTables(kZyl2, {"klant", "BTW"}, [&](const std::string& m) { messages.push_back(m); });
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Bezig met wissen van klant", "Tabel klant is gewist",
                                      "Tabel klant is geoptimaliseerd", "Bezig met wissen van BTW",
                                      "Tabel BTW is gewist", "Tabel BTW is geoptimaliseerd"}));
  EXPECT_EQ(RowCount(zyl2, "klant"), 0);
  EXPECT_EQ(RowCount(zyl2, "BTW"), 0);
  EXPECT_EQ(d.TableCountOfCatalogue(kZyl2), 34);
  EXPECT_EQ(d.GetTableOfCatalogue(kZyl2, 33), "factuur");
  d.InsertRecord(kZyl2, "factuur", {}, {}, id);
  d.EmptyTableOfCatalogue(kZyl2, 33);
  EXPECT_EQ(RowCount(zyl2, "factuur"), 0);
}

}  // namespace
