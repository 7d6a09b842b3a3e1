// The databases as the schema tool lays them out: every table with the
// definition's fields and indexes, the version file's bytes, the demo
// catalogue, and the refusal of a folder that holds tables.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <set>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DataAccess/codec.h"
#include "dataAccessFixture.h"

namespace {

// Binary mode keeps the bytes as they lie on disk. A file that cannot be opened gives an empty
// string, so a comparison with "4" fails for a missing version file too.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the schema tool with the arguments; its exit code.
int RunSchemaTool(const std::string& args) {
  // The command goes through the shell, which splits the arguments at spaces, so the paths passed
  // in must not hold one. The tool's messages are discarded and the tests judge it by its exit
  // code.
  const int rc = std::system((std::string(ZYL_SCHEMA_TOOL) + " " + args + " 2>/dev/null").c_str());
  // The result of std::system is a wait status, not the exit code. A run that did not end by
  // exiting gives -1, which no exit code (0 to 255) can equal.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class DatabaseMakerTest : public TDataAccessTest {};

// Compares the tables on disk with the schema definition, both ways: equal counts rule out surplus
// fields, and the loops find each defined field and index.
TEST_F(DatabaseMakerTest, EveryTableHasTheDefinitionsFieldsAndIndexes) {
  for (int catalogue : {kZyl1, kZyl2}) {
    for (const TSchemaTable& def : SchemaTables(catalogue)) {
      // Puts the table's name in each failure message below, as the loops run the same checks for
      // many tables.
      SCOPED_TRACE(def.name);
      auto t = Table(catalogue == kZyl1 ? zyl1 : zyl2, def.name);
      t->Open();
      TFieldDefs& fields = t->FieldDefs();
      // An assertion that stops the test, because the loop below uses one index for both lists and
      // would run past the end of the shorter one.
      ASSERT_EQ(fields.Count(), def.fields.size());
      for (size_t i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(fields.Items(i).Name, def.fields[i].name);
        EXPECT_EQ(fields.Items(i).DataType, SchemaFieldType(def.fields[i].type))
            << def.fields[i].name;
        // The size is compared for strings alone; for the other types the data type is the whole
        // check.
        if (def.fields[i].type == TSchemaType::String) {
          EXPECT_EQ(fields.Items(i).Size, def.fields[i].size) << def.fields[i].name;
        }
      }
      // The index definitions are refreshed from the table before they are counted and searched.
      t->UpdateIndexDefs();
      TIndexDefs& indexes = t->IndexDefs();
      ASSERT_EQ(indexes.Count(), def.indexes.size());
      for (const TSchemaIndex& ix : def.indexes) {
        // A primary index is recognised by its ixPrimary option, whatever its name; the others are
        // matched by name through SameName. The pointer stays null when nothing matches.
        const TIndexDef* found = nullptr;
        for (size_t i = 0; i < indexes.Count(); ++i)
          if (ix.primary ? (indexes.Items(i).Options & ixPrimary) != 0
                         : SameName(indexes.Items(i).Name, ix.name))
            found = &indexes.Items(i);
        // Must stop the test here: the next check reads through the pointer.
        ASSERT_NE(found, nullptr) << ix.name;
        EXPECT_TRUE(SameName(found->Fields, ix.fields)) << ix.name;
      }
      t->Close();
    }
  }
}

// The order is pinned by samples: the size, both ends and one entry in the middle of each list. A
// table added to the schema changes the size and may shift the sampled positions.
TEST_F(DatabaseMakerTest, TableListsKeepTheirOrders) {
  const std::vector<std::string> zyl1List = SchemaTableList(kZyl1);
  // The size is asserted first, so that the fixed positions below exist.
  ASSERT_EQ(zyl1List.size(), 27u);
  EXPECT_EQ(zyl1List.front(), "Artikel");
  EXPECT_EQ(zyl1List[12], "Houtzwaarte");
  EXPECT_EQ(zyl1List.back(), "tempIds");
  const std::vector<std::string> zyl2List = SchemaTableList(kZyl2);
  ASSERT_EQ(zyl2List.size(), 34u);
  EXPECT_EQ(std::vector<std::string>(zyl2List.begin(), zyl2List.begin() + 2),
            (std::vector<std::string>{"factuurNummer", "noUpdates"}));
  EXPECT_EQ(zyl2List[17], "Profiel");
  EXPECT_EQ(std::vector<std::string>(zyl2List.end() - 2, zyl2List.end()),
            (std::vector<std::string>{"tempIds", "factuur"}));
  // Three tables of zyl2 stay out of the list, but exist.
  for (const char* unlisted : {"hoofdProjectdeel", "glasProfielRegel", "toeslagPrjdeel"}) {
    // Both halves are needed: absent from the list, yet still found by FindSchemaTable.
    EXPECT_EQ(std::count(zyl2List.begin(), zyl2List.end(), unlisted), 0) << unlisted;
    EXPECT_NE(FindSchemaTable(kZyl2, unlisted), nullptr) << unlisted;
  }
  // The comparison is exact: one character, with no line end after it.
  EXPECT_EQ(FileBytes(zyl2 + "/dbVersion.dat"), "4");
}

TEST_F(DatabaseMakerTest, AFolderWithTablesIsRefusedAndKeptAsItWas) {
  const std::string before = FileBytes(zyl2 + "/dbVersion.dat");
  // The folder that holds tables is given second, while the first does not exist yet. A maker that
  // checked each folder just before filling it would already have created "nieuw" by the time it
  // refused.
  EXPECT_EQ(ErrorOf([&] { MakeDatabases(folder / "nieuw", zyl2); }),
            "De map " + zyl2 + " bevat al tabellen; er wordt niets aangemaakt");
  // Nothing was made in the other folder either.
  EXPECT_FALSE(std::filesystem::exists(folder / "nieuw"));
  EXPECT_EQ(FileBytes(zyl2 + "/dbVersion.dat"), before);
}

// A link planted under the version file's name is replaced, not written
// through (the table files refuse theirs: the engine's tests).
TEST_F(DatabaseMakerTest, ALinkPlantedUnderTheVersionFileIsNotWrittenThrough) {
  const std::string victim = folder / "victim";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // link to it is made.
  std::ofstream(victim) << "keep";
  const std::string fresh = folder / "vers";
  std::filesystem::create_directories(fresh);
  std::filesystem::create_symlink(victim, fresh + "/dbVersion.dat");
  WriteDbVersionFile(fresh);
  // is_symlink looks at the entry itself without following it, so this fails for as long as the
  // link is there. The two checks below then show that the "4" went into a new file and not into
  // the link's target.
  EXPECT_FALSE(std::filesystem::is_symlink(fresh + "/dbVersion.dat"));
  EXPECT_EQ(FileBytes(fresh + "/dbVersion.dat"), "4");
  EXPECT_EQ(FileBytes(victim), "keep");
}

// Covers the tool's three exit codes: 0 for databases laid out, 1 for folders that already hold
// tables, 2 for a call with too few arguments.
TEST_F(DatabaseMakerTest, TheToolLaysOutBothAsTheInstallationCallsIt) {
  const std::string a = folder / "inst/data/zyl1", b = folder / "user/zyl2";
  ASSERT_EQ(RunSchemaTool(a + " " + b + " --demo " + DemoFolder()), 0);
  EXPECT_EQ(FileBytes(b + "/dbVersion.dat"), "4");
  EXPECT_EQ(RowCount(b, "BTW"), 3);
  EXPECT_GT(RowCount(a, "Artikel"), 0);
  // A second run finds the tables and changes nothing; so does a bad call.
  EXPECT_EQ(RunSchemaTool(a + " " + b + " --demo " + DemoFolder()), 1);
  // Still three rows: the refused run did not load the demo rows a second time.
  EXPECT_EQ(RowCount(b, "BTW"), 3);
  EXPECT_EQ(RunSchemaTool(a), 2);
}

// The true handed to the base class asks for databases filled with the demo catalogue, which the
// tests of this suite read.
class DemoCatalogueTest : public TDataAccessTest {
 protected:
  DemoCatalogueTest() : TDataAccessTest(true) {}
};

TEST_F(DemoCatalogueTest, HoldsWhatAQuotationNeeds) {
  // One row that must exist: the catalogue picks the folder, and the filter is an expression on
  // the table's own fields.
  struct TCase {
    int catalogue;
    const char* table;
    const char* filter;  // rows that must be there
  };
  const TCase cases[] = {
      {kZyl1, "eenheid", "naam = 'cm'"},   {kZyl1, "Formule", "dimensie = 0"},
      {kZyl1, "Formule", "dimensie = 1"},  {kZyl1, "Formule", "dimensie = 2"},
      {kZyl1, "Formule", "dimensie = 3"},  {kZyl1, "HoofdArtikelGroep", "id = 9"},
      {kZyl1, "ArtikelGroep", "id = 120"}, {kZyl1, "ArtikelGroep", "id = 122"},
      {kZyl1, "ArtikelGroep", "id = 123"}, {kZyl1, "verpakking", "id = 1"},
      {kZyl1, "Producent", "id = 1"},      {kZyl1, "subtypesVoorBouwdeelsoort", "id = 140"},
      {kZyl1, "RTFTekst", "class = 3051"}, {kZyl1, "RTFTekst", "class = 3054"},
      {kZyl2, "BTW", "percentage = 21"},   {kZyl2, "BTW", "percentage = 9"},
      {kZyl2, "BTW", "percentage = 0"},    {kZyl2, "factuurNummer", "toon = True"},
      {kZyl2, "Profiel", "id = 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.filter);
    auto t = Table(c.catalogue == kZyl1 ? zyl1 : zyl2, c.table);
    // The filter is set and switched on before the table opens, so IsEmpty speaks of the matching
    // rows and not of the whole table.
    t->SetFilter(c.filter);
    t->SetFiltered(true);
    t->Open();
    EXPECT_FALSE(t->IsEmpty());
    t->Close();
  }
}

TEST_F(DemoCatalogueTest, NormsArePackedPerSubstrateAndCoverEveryPartAndOperationUsed) {
  auto t = Table(zyl1, "norm");
  t->Open();
  // Part and operation of each norm found, over all rows. A set, because the same pair may occur
  // under several substrates.
  std::set<std::pair<int, int>> pairs;
  for (t->First(); !t->Eof(); t->Next()) {
    // The field holds the records as encoded text; decoding gives the raw bytes, with one packed
    // norm after the other.
    const std::string records = DecodeBytes(t->FieldByName("norm").AsString(), true);
    // Whole records only: with a remainder, the last UnpackNorm below would read past the end of
    // the string. An empty field passes and adds no pairs.
    ASSERT_EQ(records.size() % kPackedNormSize, 0u);
    for (size_t at = 0; at < records.size(); at += kPackedNormSize) {
      const TPackedNorm n = UnpackNorm(records.data() + at);
      pairs.insert({n.bouwdeel, n.bewerking});
    }
  }
  t->Close();
  // Every operation of the demo's profile and system has a norm on its part.
  for (const auto& pair : std::vector<std::pair<int, int>>{
           {202, 101}, {202, 102}, {202, 103}, {204, 104}, {203, 103}, {206, 106}})
    EXPECT_EQ(pairs.count(pair), 1u) << pair.first << "/" << pair.second;
}

TEST(PackedNorm, RoundTripsItsFortyOneBytes) {
  // The values differ from field to field where it matters, so that swapped fields show up after
  // unpacking.
  TPackedNorm n{7, 201, 3, 102, 2, 50003, 12.5f, false, -1.0f, 6};
  const std::string packed = PackNorm(n);
  ASSERT_EQ(packed.size(), kPackedNormSize);
  // Five integers of four bytes (7, 201, 3, 102, 2) come first, so the sixth starts at byte 20.
  // 50003 is 0xC353, and its low byte 0x53 must lead.
  EXPECT_EQ(static_cast<unsigned char>(packed[20]), 0x53u);  // 50003 little-endian
  const TPackedNorm back = UnpackNorm(packed.data());
  EXPECT_EQ(back.artikelSoort, 50003);
  // Exact comparison is right here, as 12.5 has an exact float representation and the bytes are
  // merely copied back and forth.
  EXPECT_EQ(back.tijd, 12.5f);
  EXPECT_FALSE(back.zichtbaar);
  EXPECT_EQ(back.eenheid, 6);
}

TEST(DemoFile, ALineThatDoesNotFitNamesFileAndLine) {
  TTempFolder demo;
  demo.WriteFile("zyl1.txt", "[eenheid]\nid | naam\n1 | m\nx | cm\n");
  demo.WriteFile("zyl2.txt", "");
  TTempFolder dbs;
  // The tables must exist before the demo rows can be loaded into them.
  MakeDatabases(dbs / "a", dbs / "b");
  EXPECT_EQ(ErrorOf([&] { LoadDemoCatalogue(dbs / "a", dbs / "b", demo.Path()); }),
            "Demogegevens " + (demo / "zyl1.txt") + " regel 4: 'x' past niet in id");
}

}  // namespace
