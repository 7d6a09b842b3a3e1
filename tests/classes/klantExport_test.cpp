// The customer export: the dBase table read back byte by byte, the workbook
// unzipped and its sheet read, and nothing left behind by a failed export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "classes/klantExportU.h"
#include "classes/klantU.h"
#include "classes/werkboekCellen.h"
#include "common/tempFolder.h"
#include "platform/resources.h"

namespace {

// Runs both customer exports into a temporary folder and reads the results back from disk: the
// dBase file by byte offset, the workbook through its zip entries. The fixture fills one list with
// three customers before each test, and a callback collects the reported percentages. After an
// export the number of entries in the folder is compared with what should be there, so a leftover
// temporary file shows up as one too many.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KlantExport : public ::testing::Test {
 protected:
  // K1 fills every argument, K2 lacks a prefix, postcode, street and mail address, and K3 has a
  // name of 40 characters, longer than the 30 of the dBase name field.
  KlantExport() {
    Klant("K1", "van", "Dijk", "1234 AB", "Utrecht", "Dorpsstraat 1", "dijk@example.nl");
    Klant("K2", "", "Jansen", "", "Zeist", "", "");
    Klant("K3", "", "Een naam die langer is dan dertig tekens", "", "", "", "");
  }
  void Klant(const char* code, const char* voorvoegsel, const char* naam, const char* postcode,
             const char* plaats, const char* straat, const char* email) {
    // The count is read before the customer is added, so the ids run 1, 2, 3.
    TKlant* k = klanten.Add(new TKlant(klanten.Count() + 1, true));
    k->SetCode(code);
    k->SetVoorvoegsel(voorvoegsel);
    k->SetName(naam);
    k->SetPostcode(postcode);
    k->SetPlaats(plaats);
    k->SetStraat(straat);
    k->SetEmail(email);
  }
  // Counts the direct entries of the folder, files and subfolders alike, without descending into
  // them.
  size_t Bestanden() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(tmp.Path()),
                                             std::filesystem::directory_iterator()));
  }

  TTempFolder tmp;
  TKlantListO klanten;
  std::vector<int> voortgang;
  TExportVoortgang Voortgang() {
    // Keeps the percentage and drops the text. The lambda holds the fixture's this pointer, so it
    // must not outlive the test.
    return [this](const std::string&, int percentage) { voortgang.push_back(percentage); };
  }
};

}  // namespace

TEST_F(KlantExport, TheDbaseTableHoldsTheFieldsWidthsAndValues) {
  const std::string path = tmp / "klanten.dbf";
  ExporteerKlantenDbf(klanten, path, Voortgang());
  // With three customers the reports are 0, 100/3 and 200/3, rounded to 0, 33 and 67. There is no
  // closing report of 100.
  EXPECT_EQ(voortgang, (std::vector<int>{0, 33, 67}));
  EXPECT_EQ(Bestanden(), 1u);
  const std::string f = ReadAll(path);

  const std::pair<const char*, int> velden[] = {
      {"code", 15},   {"vrvoegsel", 15}, {"voornaam", 20}, {"achternaam", 30}, {"VollNaam", 35},
      {"straat", 30}, {"postcode", 10},  {"plaats", 20},   {"postcPl", 30},    {"email", 30}};
  // A 32-byte file header, ten field descriptors of 32 bytes and one terminator byte: 353.
  const size_t header = 32 + 10 * 32 + 1;
  // The leading 1 is the deletion flag in front of the fields. With the ten widths a record takes
  // 236 bytes, so the whole file is 353 + 3 * 236 + 1 = 1062 bytes.
  const size_t record = 1 + 15 + 15 + 20 + 30 + 35 + 30 + 10 + 20 + 30 + 30;
  // Fatal on a mismatch, because the checks below index into the string at fixed offsets.
  ASSERT_EQ(f.size(), header + 3 * record + 1);
  EXPECT_EQ(f[0], 0x03);
  EXPECT_EQ(static_cast<unsigned char>(f[4]), 3);
  // Both sizes are stored low byte first: 353 is 0x61, 0x01. Without the unsigned casts a byte
  // such as 0xEC, the record size 236, could be read as negative.
  EXPECT_EQ(static_cast<unsigned char>(f[8]) | static_cast<unsigned char>(f[9]) << 8,
            static_cast<int>(header));
  EXPECT_EQ(static_cast<unsigned char>(f[10]) | static_cast<unsigned char>(f[11]) << 8,
            static_cast<int>(record));
  for (size_t i = 0; i < 10; ++i) {
    const size_t pos = 32 + 32 * i;
    // The string built from c_str() stops at the first zero byte, so this also checks that the
    // name ends there. The type letter stands at offset 11 and the width at offset 16 of the
    // descriptor.
    EXPECT_EQ(std::string(f.c_str() + pos), velden[i].first);
    EXPECT_EQ(f[pos + 11], 'C');
    EXPECT_EQ(static_cast<unsigned char>(f[pos + 16]), velden[i].second);
  }
  // 0x0D closes the field descriptors and 0x1A closes the file.
  EXPECT_EQ(f[header - 1], 0x0D);
  EXPECT_EQ(f.back(), 0x1A);

  // The values of a record, field by field.
  auto veld = [&](int rij, int i) {
    // Skips the header, the earlier records and the deletion flag, then the widths of the
    // preceding fields. For veld(1, 8) that is 353 + 236 + 1 + 175 = 765.
    size_t pos = header + rij * record + 1;
    for (int j = 0; j < i; ++j)
      pos += velden[j].second;
    std::string value = f.substr(pos, velden[i].second);
    // For a field of only spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole value is erased and an empty string remains.
    return value.erase(value.find_last_not_of(' ') + 1);
  };
  // A space as deletion flag means the record is in use.
  EXPECT_EQ(f[header], ' ');
  EXPECT_EQ(veld(0, 0), "K1");
  EXPECT_EQ(veld(0, 1), "van");
  EXPECT_EQ(veld(0, 2), "");
  EXPECT_EQ(veld(0, 3), "Dijk");
  EXPECT_EQ(veld(0, 4), "van Dijk");
  EXPECT_EQ(veld(0, 5), "Dorpsstraat 1");
  EXPECT_EQ(veld(0, 6), "1234 AB");
  EXPECT_EQ(veld(0, 7), "Utrecht");
  EXPECT_EQ(veld(0, 8), "1234 AB Utrecht");
  EXPECT_EQ(veld(0, 9), "dijk@example.nl");
  // Without a postcode the combined field holds the town alone, with no separating space in front.
  EXPECT_EQ(veld(1, 8), "Zeist");
  // The name of 40 characters is cut at the field width of 30.
  EXPECT_EQ(veld(2, 3), "Een naam die langer is dan der");
}

TEST_F(KlantExport, TheWorkbookHasSheetBlad1WithTheHeaderAndOneRowPerCustomer) {
  const std::string path = tmp / "klanten.xlsx";
  ExporteerKlantenExcel(klanten, path, Voortgang());
  EXPECT_EQ(voortgang, (std::vector<int>{0, 33, 67}));
  EXPECT_EQ(Bestanden(), 1u);
  const std::string xlsx = ReadAll(path);
  std::string workbook, error;
  ASSERT_EQ(platform::ReadZipEntry(xlsx, "xl/workbook.xml", workbook, error),
            platform::ZipEntryResult::Found);
  EXPECT_NE(workbook.find("name=\"Blad1\""), std::string::npos);

  const std::map<std::string, std::string> cellen = Cellen(xlsx);
  const char* const koppen[] = {"code",     "voorvoegsel", "naam",        "volNaam",    "adres",
                                "postcode", "plaats",      "postcPlaats", "email klant"};
  // Column letters come from 'A' + col, so A1 to I1. A missing cell makes at() throw, which fails
  // the test.
  for (int col = 0; col < 9; ++col)
    EXPECT_EQ(cellen.at(std::string(1, static_cast<char>('A' + col)) + "1"), koppen[col]);
  const std::map<std::string, std::string> rij2 = {{"A2", "K1"},
                                                   {"B2", "van"},
                                                   {"C2", "Dijk"},
                                                   {"D2", "van Dijk"},
                                                   {"E2", "Dorpsstraat 1"},
                                                   {"F2", "1234 AB"},
                                                   {"G2", "Utrecht"},
                                                   {"H2", "1234 AB Utrecht"},
                                                   {"I2", "dijk@example.nl"}};
  for (const auto& [ref, value] : rij2)
    EXPECT_EQ(cellen.at(ref), value) << ref;
  // Customer 3 stands in row 4 because row 1 holds the headings. Unlike the dBase field, the cell
  // keeps the whole name.
  EXPECT_EQ(cellen.at("C4"), "Een naam die langer is dan dertig tekens");
  EXPECT_EQ(cellen.count("A5"), 0u);
}

TEST_F(KlantExport, AFolderThatCannotBeWrittenRaisesAndLeavesNoFile) {
  // Neither bestaat nor niet is made in the temporary folder, so no file can be created there.
  const std::string map = tmp / "bestaat/niet";
  try {
    ExporteerKlantenDbf(klanten, map + "/klanten.dbf");
    ADD_FAILURE() << "geen fout";
  } catch (const EZylException& e) {
    // rfind with position 0 only matches at the start, so this is a prefix check: the message must
    // open with this text and the folder, and what follows is left free.
    EXPECT_EQ(e.Message().rfind("Het is niet gelukt om het dBase-bestand " + map, 0), 0u)
        << e.Message();
  }
  try {
    ExporteerKlantenExcel(klanten, map + "/klanten.xlsx");
    ADD_FAILURE() << "geen fout";
  } catch (const EZylException& e) {
    EXPECT_EQ(e.Message().rfind("Het is niet gelukt om het Excel-werkboek " + map, 0), 0u)
        << e.Message();
  }
  // A target that is a folder: the file is written, the rename fails, the
  // temporary file goes.
  tmp.MakeDir("klanten.xlsx");
  EXPECT_THROW(ExporteerKlantenExcel(klanten, tmp / "klanten.xlsx"), EZylException);
  // The one entry is the folder klanten.xlsx itself, so none of the three failed exports left
  // anything behind.
  EXPECT_EQ(Bestanden(), 1u);
  // An empty list writes a table without records.
  TKlantList leeg;
  ExporteerKlantenDbf(leeg, tmp / "leeg.dbf");
  // Header, ten descriptors, terminator and end mark remain: 354 bytes.
  EXPECT_EQ(ReadAll(tmp / "leeg.dbf").size(), 32u + 320u + 1u + 1u);
}
