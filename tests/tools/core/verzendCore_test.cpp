// ZylVerzend's logic: the files each kind offers, large tables, the
// archive's name and password, the description check and the report's
// fields.
#include "tools/core/verzendCoreU.h"

#include <gtest/gtest.h>

#include "All/zylBase.h"
#include "common/tempFolder.h"

namespace {

// Tests the logic behind sending data, from choosing files to filling in the report. Files are
// made empty where only their names matter, and the outcome is compared as complete lists or
// strings, so order counts too. The archive tests follow the owner's name from the user details
// into a file name. The staff tests at the end use real database tables: they fill one, copy it
// and read both the source and the copy back.
TEST(VerzendKinds, SingleNamesMasksIndexesAndUnknownKinds) {
  TTempFolder tmp;
  tmp.WriteFile("db/ARTIKEL.DAT", "");
  tmp.WriteFile("db/ARTIKEL.IDX", "");
  tmp.WriteFile("db/ARTIKEL.BLB", "");
  tmp.WriteFile("db/sub/KLANT.DAT", "");
  tmp.WriteFile("settings/Palentor.DAT", "");
  std::string error;
  const std::string db = tmp / "db";
  // Order is by extension, DAT before BLB, with IDX last and only when asked for. KLANT.DAT stays
  // out because subfolders are not searched.
  EXPECT_EQ(verzend::KindFiles(dkZyl2, db, false, error),
            (std::vector<std::string>{db + "/ARTIKEL.DAT", db + "/ARTIKEL.BLB"}));
  EXPECT_EQ(
      verzend::KindFiles(dkZyl2, db, true, error),
      (std::vector<std::string>{db + "/ARTIKEL.DAT", db + "/ARTIKEL.BLB", db + "/ARTIKEL.IDX"}));
  EXPECT_EQ(verzend::KindFiles(dkUserSettings, tmp / "settings", true, error),
            std::vector<std::string>{tmp / "settings/Palentor.DAT"});
  // updateHistory.txt was never made here: a kind with one fixed name gives its path without
  // checking that the file exists.
  EXPECT_EQ(verzend::KindFiles(dkUpdateHistory, tmp / "settings", true, error),
            std::vector<std::string>{tmp / "settings/updateHistory.txt"});
  // A missing folder gives an empty list and an error text, whereas a kind that is not offered
  // throws.
  EXPECT_TRUE(verzend::KindFiles(dkZyl1, tmp / "weg", false, error).empty());
  EXPECT_EQ(error, "Kan directory " + tmp / "weg" + " niet vinden");
  EXPECT_THROW(verzend::OfferedKind(0), EZylException);
  try {
    verzend::OfferedKind(dkTemp);
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_EQ(std::string(e.what()), "Onbekend soort dir: 'tijdelijke map'");
  }
}

TEST(VerzendKinds, LargeTablesLeaveOutOrders) {
  TTempFolder tmp;
  for (const char* name : {"KLANT.BLB", "ORDERS.BLB", "projectorders.blb", "LOGO.blb", "X.DAT"})
    tmp.WriteFile(std::string("db/") + name, "");
  // The extension matches in either case, and "orders" excludes a name wherever it stands and in
  // either case, as in projectorders.blb.
  EXPECT_EQ(verzend::LargeTables(tmp / "db"),
            (std::vector<std::string>{tmp / "db/KLANT.BLB", tmp / "db/LOGO.blb"}));
}

TEST(VerzendArchive, NamePartAndTheNextFreeName) {
  // Keeps the first six characters and turns each one that is not a plain letter into an
  // underscore: J, dot, space, d, e, space becomes "J__de_".
  EXPECT_EQ(verzend::NamePart("J. de Vries"), "J__de_");
  // The é takes two bytes in UTF-8 but gives one underscore, so characters are counted, not bytes.
  EXPECT_EQ(verzend::NamePart("Ré"), "R_");
  EXPECT_EQ(verzend::NamePart(""), "");
  TTempFolder tmp;
  const TDateTime day = EncodeDate(2026, 3, 7);
  // The name is cut to "Schild" and 0703 is the day followed by the month, for 7 March.
  EXPECT_EQ(verzend::ArchiveName(tmp.Path(), "Schilder", day), tmp / "zylData_Schild_0703.zip");
  tmp.WriteFile("zylData_Schild_0703.zip", "");
  // The first archive of a day has no number, so the next one that day starts at 02.
  EXPECT_EQ(verzend::ArchiveName(tmp.Path(), "Schilder", day), tmp / "zylData_Schild_0703_02.zip");
}

// The archive says whose report it is: the company, or while its name is
// not filled in the e-mail address the painter gave at the first start.
TEST(VerzendArchive, TheOwnerIsTheCompanyOrElseTheEmailAddress) {
  const auto owner = [](bool found, const char* naam, const char* email) {
    verzend::TUserInfo user;
    user.found = found;
    user.naam = naam;
    user.email = email;
    return verzend::ArchiveOwner(user);
  };
  EXPECT_EQ(owner(true, "Schildersbedrijf Kwast", "info@kwast.nl"), "Schildersbedrijf Kwast");
  // A name of only spaces counts as not filled in; the part of the address before the @ takes its
  // place.
  EXPECT_EQ(owner(true, " ", "schilder@example.org"), "schilder");
  EXPECT_EQ(owner(true, "", ""), "XXX");
  // When no user details were found the owner stays empty, even though an address is given; XXX is
  // only for details that were found but hold neither name nor address.
  EXPECT_EQ(owner(false, "", "schilder@example.org"), "");
}

TEST(VerzendReport, DescriptionFieldsAndArchivePassword) {
  EXPECT_TRUE(verzend::DescriptionMissing(""));
  EXPECT_TRUE(verzend::DescriptionMissing(" \n\n "));
  // The untouched hint still counts as missing when a line ending follows it.
  EXPECT_TRUE(verzend::DescriptionMissing(std::string(verzend::kDescriptionHint) + "\r\n"));
  EXPECT_FALSE(verzend::DescriptionMissing("Het totaal klopt niet"));

  TTempFolder tmp;
  // A TDateTime counts in days, so 0.5 is half a day and the report shows 12:00.
  const TDateTime now = EncodeDate(2026, 12, 13) + 0.5;
  // Joins the fields in their order into one text, so a missing, extra or moved field fails the
  // comparison.
  auto texts = [](const std::vector<platform::THttpFormPart>& fields) {
    std::string all;
    for (const platform::THttpFormPart& f : fields)
      all += f.name + "=" + f.value + ";";
    return all;
  };
  // Without the user's details only the date and the version go.
  EXPECT_FALSE(verzend::ReadUserInfo(tmp / "userData.ini").found);
  EXPECT_EQ(texts(verzend::ReportFields("1.0.0.0", {}, now)),
            "datum=13-12-2026 12:00;versie=1.0.0.0;");
  // The file has no postcode or town, so those two fields are sent with an "Onbekende" text
  // instead of being left out. The percent sign must come through unchanged.
  tmp.WriteFile("userData.ini", "[Licentie]\nNaam=Schilder 100% B.V.\nEmail=info@schilder.nl\n");
  const verzend::TUserInfo user = verzend::ReadUserInfo(tmp / "userData.ini");
  ASSERT_TRUE(user.found);
  EXPECT_EQ(texts(verzend::ReportFields("1.0.0.0", user, now)),
            "datum=13-12-2026 12:00;versie=1.0.0.0;klantnaam=Schilder 100% B.V.;"
            "postcode=Onbekende postcode;plaats=Onbekende plaats;email=info@schilder.nl;");

  // The archive's password is a setting; the value existing archives use by default.
  const std::string settings = tmp / "zylVerzend.ini";
  EXPECT_EQ(verzend::ArchivePassword(settings), "root(256)=16");
  tmp.WriteFile("zylVerzend.ini", "[verzend]\nwachtwoord=eigen geheim\n");
  EXPECT_EQ(verzend::ArchivePassword(settings), "eigen geheim");
  tmp.WriteFile("zylVerzend.ini", "[verzend]\nwachtwoord=\n");
  EXPECT_EQ(verzend::ArchivePassword(settings), "");
}

}  // namespace

#include "DataAccess/kluisData.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"

namespace {

// Reads the name and number of each staff row into one text such as "Jan=;Piet=;". The query finds
// its session, and with it the table password, through the shared session name, so the password is
// added before Open. ORDER BY keeps the text the same whatever the order of the rows in the table.
std::string StaffBsn(const std::string& folder) {
  TKluisSession session;
  session.SetSessionName("verzendTest");
  session.AddPassword(kStandaardTabelWachtwoord);
  TKluisQuery query;
  query.SetSessionName("verzendTest");
  query.SetDatabaseName(folder);
  query.SetSQL("SELECT naam, sofinummer FROM personeel ORDER BY naam");
  query.Open();
  std::string rows;
  for (query.First(); !query.Eof(); query.Next())
    rows += query.FieldByName("naam").AsString() + "=" +
            query.FieldByName("sofinummer").AsString() + ";";
  return rows;
}

TEST(VerzendStaff, TheCopyGoesWithoutSocialSecurityNumbersAndTheTableStaysAsItWas) {
  TTempFolder tmp;
  const std::string zyl1 = tmp.MakeDir("zyl1"), zyl2 = tmp.MakeDir("zyl2");
  MakeDatabases(zyl1, zyl2);
  {
    // This block ends before the copy is made, so the filling session and its queries are gone by
    // then.
    TKluisSession session;
    session.SetSessionName("verzendFill");
    session.AddPassword(kStandaardTabelWachtwoord);
    // One row with a number and one without: the copy must keep both rows and blank only the
    // number.
    for (const char* row : {"(1, 'Jan', '123456782')", "(2, 'Piet', '')"}) {
      TKluisQuery insert;
      insert.SetSessionName("verzendFill");
      insert.SetDatabaseName(zyl2);
      insert.SetSQL(std::string("INSERT INTO personeel (id, naam, sofinummer) VALUES ") + row);
      insert.ExecSQL();
    }
  }
  const std::string copy = tmp.MakeDir("kopie");
  EXPECT_EQ(verzend::CopyStaffWithoutBsn(zyl2, copy, kStandaardTabelWachtwoord), "");
  EXPECT_EQ(StaffBsn(copy), "Jan=;Piet=;");
  // The source must still hold Jan's number, which shows that the blanking happened in the copy
  // alone.
  EXPECT_EQ(StaffBsn(zyl2), "Jan=123456782;Piet=;");
  // zyl1 has no staff table; this is reported as a returned text, not as an exception.
  EXPECT_EQ(verzend::CopyStaffWithoutBsn(zyl1, copy, kStandaardTabelWachtwoord),
            "Kan de tabel personeel niet vinden in " + zyl1);
}

}  // namespace
