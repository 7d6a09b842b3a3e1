// ZylVerzend's window offscreen on a temporary installation: the offered
// files, the description check, and "Start" handing an archive (the staff
// table without social-security numbers) to a recorder standing for
// xdg-email.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <filesystem>

#include "All/widgets/qtTestApp.h"
#include "All/zipArchiveU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "UI/baseForms/modalRunner.h"
#include "common/tempFolder.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "platform/mailClient.h"
#include "platform/osInfo.h"
#include "tools/ZylVerzend/ZylVerzendMainU.h"

namespace fs = std::filesystem;

namespace {

struct VerzendRunner : TModalRunner {
  std::vector<std::string> texts;
  int RunModal(QDialog& form) override {
    if (auto* box = qobject_cast<QMessageBox*>(&form)) texts.push_back(box->text().toStdString());
    return QDialog::Accepted;
  }
};

// Runs a statement on the folder's tables, or (with a column) answers that
// column of every row, each followed by ";".
std::string RunSql(const std::string& folder, const std::string& sql,
                   const std::string& column = "") {
  TKluisSession session;
  session.SetSessionName("verzendForm");
  session.AddPassword(kStandaardTabelWachtwoord);
  TKluisQuery query;
  query.SetSessionName("verzendForm");
  query.SetDatabaseName(folder);
  query.SetSQL(sql);
  if (column.empty()) {
    query.ExecSQL();
    return {};
  }
  query.Open();
  std::string rows;
  for (query.First(); !query.Eof(); query.Next())
    rows += query.FieldByName(column).AsString() + ";";
  return rows;
}

class ZylVerzendTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  ScopedEnv record{"ZYL_RECORD_FILE", tmp / "mail.txt"};
  std::string bin = tmp.MakeDir("Palentor/bin");
  std::string zyl2 = tmp / "data/Palentor/data/zyl2";
  VerzendRunner runner;
  void SetUp() override {
    TestApp();
    SetModalRunner(&runner);
    platform::SetMailClient({ZYL_TEST_CHILD, 5000});
    tmp.WriteFile("Palentor/bin/Palentor", "program");
    tmp.MakeDir("Palentor/help");
    tmp.WriteFile("Palentor/bin/Palentor.zys", "EMAIL=helpdesk@maker.nl\n");
    tmp.WriteFile("config/Palentor/userData.ini", "[licentie]\nnaam=J. de Vries\n");
    tmp.WriteFile("config/Palentor/Palentor.dat", "settings");
    fs::create_directories(zyl2);
    MakeDatabases(tmp.MakeDir("Palentor/data/zyl1"), zyl2);
    RunSql(zyl2, "INSERT INTO personeel (id, naam, sofinummer) VALUES (1, 'Jan', '123456782')");
  }
  void TearDown() override {
    SetModalRunner(nullptr);
    platform::SetMailClient({});
  }
  bool Listed(const TForm1& form, const std::string& path) {
    for (const auto& e : form.Files())
      if (e.path == path) return true;
    return false;
  }
};

TEST_F(ZylVerzendTest, TheKindsTickedAtStartOfferTheirFilesAndIndexesFollowTheBox) {
  TForm1 form(bin);
  ASSERT_TRUE(form.CheckSetup()) << (runner.texts.empty() ? "" : runner.texts[0]);
  form.FirstActivation();
  EXPECT_TRUE(Listed(form, tmp / "config/Palentor/Palentor.dat"));
  EXPECT_TRUE(Listed(form, tmp / "config/Palentor/userData.ini"));
  EXPECT_TRUE(Listed(form, bin + "/Palentor.zys"));
  EXPECT_TRUE(std::any_of(form.Files().begin(), form.Files().end(), [](const auto& e) {
    std::string name = fs::path(e.path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    return e.kind == dkZyl2 && name == "personeel.dat";
  }));
  const auto indexes = [&] {
    return std::count_if(form.Files().begin(), form.Files().end(), [](const auto& e) {
      return fs::path(e.path).extension() == ".IDX" || fs::path(e.path).extension() == ".idx";
    });
  };
  EXPECT_GT(indexes(), 0);
  form.SetIndexes(false);
  EXPECT_EQ(indexes(), 0);
  form.SetKindChecked(dkZyl2, false);
  EXPECT_FALSE(std::any_of(form.Files().begin(), form.Files().end(),
                           [](const auto& e) { return e.kind == dkZyl2; }));
  EXPECT_NE(form.SizeLabel()->text().toStdString().find("Totaal (niet gecomprimeerd): "),
            std::string::npos);
}

TEST_F(ZylVerzendTest, StartWantsADescriptionThenMailsTheArchiveWithoutSocialSecurityNumbers) {
  tmp.WriteFile("config/Palentor/zylVerzend.ini", "[verzend]\nwachtwoord=\n");  // no password
  TForm1 form(bin);
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  EXPECT_EQ(form.Start(), "");
  EXPECT_EQ(runner.texts, std::vector<std::string>{"Er moet een foutomschrijving zijn"});
  EXPECT_FALSE(fs::exists(tmp / "mail.txt"));

  form.Description()->setPlainText(QStringLiteral("Het totaal klopt niet"));
  const std::string archive = form.Start();
  ASSERT_FALSE(archive.empty());
  EXPECT_EQ(fs::path(archive).parent_path(), tmp / "data/Palentor/probleemmeldingen");
  EXPECT_EQ(fs::path(archive).filename().string().rfind("zylData_J__de__", 0), 0u);
  const std::string mail = ReadWholeFile(tmp / "mail.txt");
  EXPECT_NE(mail.find("--attach\n" + archive + "\n"), std::string::npos);
  EXPECT_NE(mail.find("mailto:helpdesk@maker.nl"), std::string::npos);

  const std::string out = tmp.MakeDir("uit");
  std::string error;
  ASSERT_TRUE(zipArchive::UnzipSafe(archive, out, error)) << error;
  EXPECT_EQ(ReadWholeFile(out + "/foutomschrijving.txt"), "Het totaal klopt niet");
  EXPECT_EQ(RunSql(out + "/zyl2", "SELECT sofinummer FROM personeel", "sofinummer"), ";");
  EXPECT_EQ(RunSql(zyl2, "SELECT sofinummer FROM personeel", "sofinummer"), "123456782;");
}

TEST_F(ZylVerzendTest, ByDefaultTheArchiveIsEncryptedAndTheTickedBoxSendsTheNumbers) {
  TForm1 form(bin);
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  form.StaffNumbersBox()->setChecked(true);
  form.Description()->setPlainText(QStringLiteral("Probleem"));
  const std::string archive = form.Start();
  ASSERT_FALSE(archive.empty());
  std::string error;
  EXPECT_TRUE(zipArchive::CheckArchive(archive, "root(256)=16", error)) << error;
  EXPECT_FALSE(zipArchive::UnzipSafe(archive, tmp.MakeDir("uit"), error));
}

TEST_F(ZylVerzendTest, TheMailProgramGetsTheWholeReportAndWithoutOneAMessageNamesTheArchive) {
  tmp.WriteFile("config/Palentor/zylVerzend.ini", "[verzend]\nwachtwoord=\n");
  TForm1 form(bin);
  form.now = [] { return EncodeDate(2026, 12, 13) + 0.5; };
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  form.Description()->setPlainText(QStringLiteral("Het totaal klopt niet"));
  const std::string archive = form.Start();
  ASSERT_FALSE(archive.empty());
  EXPECT_EQ(archive, tmp / "data/Palentor/probleemmeldingen/zylData_J__de__1312.zip");
  EXPECT_EQ(ReadWholeFile(tmp / "mail.txt"),
            "--utf8\n--subject\nProbleemmelding Palentor\n--body\nDatum: 13-12-2026 12:00\n"
            "Versie: " +
                platform::ProgramVersion() +
                "\nKlantnaam: J. de Vries\nPostcode: Onbekende postcode\nPlaats: Onbekende "
                "plaats\nE-mail: Onbekend emailadres\n\nOmschrijving:\nHet totaal klopt niet\n"
                "--attach\n" +
                archive + "\nmailto:helpdesk@maker.nl\n");
  EXPECT_TRUE(runner.texts.empty());

  // Without a mail program the archive is kept, counted on, and named.
  platform::SetMailClient({tmp / "geen-xdg-email", 1000});
  const std::string second = form.Start();
  EXPECT_EQ(second, tmp / "data/Palentor/probleemmeldingen/zylData_J__de__1312_02.zip");
  EXPECT_TRUE(fs::is_regular_file(second));
  EXPECT_EQ(runner.texts, std::vector<std::string>{
                              "Het e-mailprogramma kon de probleemmelding niet aanmaken. Stuur "
                              "het bestand " +
                              second + " zelf naar helpdesk@maker.nl."});
}

}  // namespace
