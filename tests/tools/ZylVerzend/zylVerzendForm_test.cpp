// ZylVerzend's window offscreen on a temporary installation: the offered
// files, the description check, and "Start" sending the archive (the staff
// table without social-security numbers) to an HTTPS service of the test's
// own, or keeping it when it cannot go.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtTest/QTest>

#include <filesystem>

#include "All/widgets/qtTestApp.h"
#include "All/zipArchiveU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/baseForms/programStartU.h"
#include "common/tempFolder.h"
#include "common/testHttpsServer.h"
#include "compon/zylButtons.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "tools/ZylVerzend/ZylVerzendMainU.h"
#include "tools/core/verzenderU.h"

namespace fs = std::filesystem;

namespace {

// Plays a whole report from the user's side: the fixture lays out an installation below a
// temporary folder, the form collects its files, Start packs and posts them, and the tests unpack
// what the server received. This runner accepts every modal form and keeps the message texts, so
// they can be compared after Start returns. The mail address file, the HTTP policy and the server
// all have to be in place before a form starts, which SetUp takes care of. Forms are local to
// their test and are gone before TearDown removes the runner.
struct VerzendRunner : TModalRunner {
  std::vector<std::string> texts;
  // Where the window's progress bar stood under each message.
  std::vector<int> bars;
  // Borrowed from the form under test. While it is null no bar values are recorded, so a test that
  // wants them sets it after building its form.
  QProgressBar* bar = nullptr;
  int RunModal(QDialog& form) override {
    if (auto* box = qobject_cast<QMessageBox*>(&form)) {
      texts.push_back(box->text().toStdString());
      // Read while the message is up, because the value after Start has returned would not tell
      // what the user saw beneath the message.
      if (bar != nullptr) bars.push_back(bar->value());
    }
    return QDialog::Accepted;
  }
};

// Runs a statement on the folder's tables, or (with a column) answers that
// column of every row, each followed by ";".
std::string RunSql(const std::string& folder, const std::string& sql,
                   const std::string& column = "") {
  TKluisSession session;
  // The query finds its session by name, so both must carry the same one. The password has to be
  // known to the session before the query opens a table.
  session.SetSessionName("verzendForm");
  session.AddPassword(kStandaardTabelWachtwoord);
  TKluisQuery query;
  query.SetSessionName("verzendForm");
  query.SetDatabaseName(folder);
  query.SetSQL(sql);
  // An INSERT has no rows to read back, so it goes through ExecSQL and the answer is empty.
  if (column.empty()) {
    query.ExecSQL();
    return {};
  }
  query.Open();
  std::string rows;
  // The closing ";" makes an empty value visible: one row with an empty column gives ";", no rows
  // at all give "".
  for (query.First(); !query.Eof(); query.Next())
    rows += query.FieldByName(column).AsString() + ";";
  return rows;
}

class ZylVerzendTest : public ::testing::Test {
 protected:
  // Comes first because the members below derive their paths from it.
  TTempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  std::string bin = tmp.MakeDir("Palentor/bin");
  std::string zyl2 = tmp / "data/Palentor/data/zyl2";
  // Only a path: the folder is not made here, so Start has to make it, and a test can put a plain
  // file in its place.
  std::string reports = tmp / "data/Palentor/probleemmeldingen";
  // The maker's service, reached as the program reaches it: the test's CA is
  // the program's only extra trust.
  TTestHttpsServer server{tmp / "ca.pem"};
  VerzendRunner runner;
  void SetUp() override {
    TestApp();
    SetModalRunner(&runner);
    platform::THttpPolicy policy;
    policy.caFile = tmp / "ca.pem";
    platform::SetProgramHttpPolicy(policy);
    tmp.WriteFile("Palentor/bin/Palentor", "program");
    tmp.MakeDir("Palentor/help");
    // The address includes the server's own host, so this file can only be written once the server
    // member exists.
    tmp.WriteFile("Palentor/bin/Palentor.zys",
                  "PROBLEEM_MELDEN_URL = " + server.HostAndPath("/melding.php") + "\n");
    tmp.WriteFile("config/Palentor/userData.ini", "[licentie]\nnaam=J. de Vries\n");
    tmp.WriteFile("config/Palentor/Palentor.dat", "settings");
    fs::create_directories(zyl2);
    MakeDatabases(tmp.MakeDir("Palentor/data/zyl1"), zyl2);
    // The one staff row with a number. The tests look for it in the archive's copy and in the
    // original table.
    RunSql(zyl2, "INSERT INTO personeel (id, naam, sofinummer) VALUES (1, 'Jan', '123456782')");
    server.SetReply("/melding.php", {200, R"({"errorMsg":""})"});
  }
  void TearDown() override {
    SetModalRunner(nullptr);
    // The policy is shared by the whole process and names a CA file in this test's folder, so it
    // must not outlive the test.
    platform::SetProgramHttpPolicy({});
  }
  // Compares the full path as text, so the caller must spell it exactly as the form does.
  bool Listed(const TForm1& form, const std::string& path) {
    for (const auto& e : form.Files())
      if (e.path == path) return true;
    return false;
  }
  // The archive the service received last, written to a file.
  std::string Received() {
    // Needs at least one request to have arrived, since it takes the last one. Each call
    // overwrites the same ontvangen.zip.
    for (const auto& part : server.Requests().back().Parts())
      if (part.name == "data") return tmp.WriteFile("ontvangen.zip", part.content);
    ADD_FAILURE() << "no archive received";
    return {};
  }
};

TEST_F(ZylVerzendTest, TheKindsTickedAtStartOfferTheirFilesAndIndexesFollowTheBox) {
  TForm1 form(bin);
  // The message, if there was one, explains a failed setup. The test for an empty list keeps
  // texts[0] within bounds.
  ASSERT_TRUE(form.CheckSetup()) << (runner.texts.empty() ? "" : runner.texts[0]);
  form.FirstActivation();
  EXPECT_TRUE(Listed(form, tmp / "config/Palentor/Palentor.dat"));
  EXPECT_TRUE(Listed(form, tmp / "config/Palentor/userData.ini"));
  EXPECT_TRUE(Listed(form, bin + "/Palentor.zys"));
  EXPECT_TRUE(std::any_of(form.Files().begin(), form.Files().end(), [](const auto& e) {
    std::string name = fs::path(e.path).filename().string();
    // Lowercased so that the check does not depend on how the table's file name is spelled on
    // disk.
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    return e.kind == dkZyl2 && name == "personeel.dat";
  }));
  // Counts afresh at each call, because the form's list changes when the box does. Both spellings
  // of the extension count.
  const auto indexes = [&] {
    return std::count_if(form.Files().begin(), form.Files().end(), [](const auto& e) {
      return fs::path(e.path).extension() == ".IDX" || fs::path(e.path).extension() == ".idx";
    });
  };
  EXPECT_GT(indexes(), 0);
  form.SetIndexes(false);
  EXPECT_EQ(indexes(), 0);
  // Unticking a kind must take out all its files, not only the indexes that are already gone.
  form.SetKindChecked(dkZyl2, false);
  EXPECT_FALSE(std::any_of(form.Files().begin(), form.Files().end(),
                           [](const auto& e) { return e.kind == dkZyl2; }));
  EXPECT_NE(form.SizeLabel()->text().toStdString().find("Totaal (niet gecomprimeerd): "),
            std::string::npos);
}

TEST_F(ZylVerzendTest, StartWantsADescriptionThenSendsTheArchiveWithoutSocialSecurityNumbers) {
  // Without a password the archive can be unpacked further down by UnzipSafe, which is given none.
  tmp.WriteFile("config/Palentor/zylVerzend.ini", "[verzend]\nwachtwoord=\n");  // no password
  TForm1 form(bin);
  // The fraction of a TDateTime is the time of day, so 0.5 is noon. That gives "12:00" in the
  // datum field, and 13 December gives the 1312 in the archive's name.
  form.now = [] { return EncodeDate(2026, 12, 13) + 0.5; };
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  // An empty result means that no archive was made. The check comes before any traffic, as the
  // empty request list shows.
  EXPECT_EQ(form.Start(), "");
  EXPECT_EQ(runner.texts, std::vector<std::string>{"Er moet een foutomschrijving zijn"});
  EXPECT_TRUE(server.Requests().empty());

  runner.texts.clear();
  // Follows the bar through its signal, since its value after Start need not be the highest it
  // reached.
  int highest = 0;
  QObject::connect(form.ProgressBar(), &QProgressBar::valueChanged,
                   [&](int value) { highest = std::max(highest, value); });
  form.Description()->setPlainText(QStringLiteral("Het totaal klopt niet"));
  const std::string archive = form.Start();
  // The dot and the spaces of "J. de Vries" come out as underscores, which keeps the name usable
  // as a file name.
  EXPECT_EQ(archive, reports + "/zylData_J__de__1312.zip");
  EXPECT_EQ(runner.texts, std::vector<std::string>{verzend::kVerzonden});
  EXPECT_FALSE(fs::exists(archive)) << "delivered, it is not kept";
  EXPECT_EQ(highest, 100);
  ASSERT_EQ(server.Requests().size(), 1u);
  std::string fields;
  // A text field is listed with its content and a file by its name only, so one string checks the
  // fields, their values and their order.
  for (const auto& part : server.Requests()[0].Parts())
    fields += part.name + (part.fileName.empty() ? "=" + part.content : "") + ";";
  EXPECT_EQ(fields,
            "datum=13-12-2026 12:00;versie=;klantnaam=J. de Vries;postcode=Onbekende postcode;"
            "plaats=Onbekende plaats;email=Onbekend emailadres;data;foutomschrijving;");

  const std::string out = tmp.MakeDir("uit");
  std::string error;
  ASSERT_TRUE(zipArchive::UnzipSafe(Received(), out, error)) << error;
  EXPECT_EQ(ReadWholeFile(out + "/foutomschrijving.txt"), "Het totaal klopt niet");
  // The single ";" says that the row is still there and only its number is empty. A removed row
  // would have given an empty string.
  EXPECT_EQ(RunSql(out + "/zyl2", "SELECT sofinummer FROM personeel", "sofinummer"), ";");
  // The number is still in the installation's own table, so it was cleared in a copy.
  EXPECT_EQ(RunSql(zyl2, "SELECT sofinummer FROM personeel", "sofinummer"), "123456782;");
}

TEST_F(ZylVerzendTest, ByDefaultTheArchiveIsEncryptedAndTheTickedBoxSendsTheNumbers) {
  TForm1 form(bin);
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  form.StaffNumbersBox()->setChecked(true);
  form.Description()->setPlainText(QStringLiteral("Probleem"));
  ASSERT_FALSE(form.Start().empty());
  const std::string archive = Received();
  std::string error;
  // Passing with the password and failing to unpack without it belong together: the first alone
  // would not show encryption, the second alone could be a damaged file.
  EXPECT_TRUE(zipArchive::CheckArchive(archive, "root(256)=16", error)) << error;
  EXPECT_FALSE(zipArchive::UnzipSafe(archive, tmp.MakeDir("uit"), error));
}

// A report that cannot go stays where the message says; the next one of the
// day gets a name of its own.
TEST_F(ZylVerzendTest, AReportThatCannotGoIsKeptAndNamed) {
  tmp.WriteFile("config/Palentor/zylVerzend.ini", "[verzend]\nwachtwoord=\n");
  TForm1 form(bin);
  form.now = [] { return EncodeDate(2026, 12, 13) + 0.5; };
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  form.Description()->setPlainText(QStringLiteral("Het totaal klopt niet"));
  struct Case {
    const char* what;
    // Runs just before Start, while the form is already open. The second case therefore also shows
    // that the address is read at each start and not kept from CheckSetup.
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"the service refuses",
       [&] {
         server.SetReply("/melding.php", {200, R"({"errorMsg":"Te groot"})"});
       },
       "Te groot"},
      {"no service address", [&] { tmp.WriteFile("Palentor/bin/Palentor.zys", "EMAIL=\n"); },
       "Voor deze installatie is geen internetadres ingesteld waar ZylVerzend de "
       "probleemmelding naartoe kan sturen (kan de waarde van 'probleem_melden_url' niet vinden "
       "in 'Palentor.zys')."},
  };
  runner.bar = form.ProgressBar();
  std::vector<std::string> kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runner.texts.clear();
    runner.bars.clear();
    c.arrange();
    const std::string archive = form.Start();
    EXPECT_TRUE(fs::is_regular_file(archive));
    EXPECT_EQ(runner.texts, std::vector<std::string>{
                                c.message + "\nDe probleemmelding is bewaard in " + archive + "."});
    // Nothing went: the bar is back at its start under the message.
    EXPECT_EQ(runner.bars, std::vector<int>{0});
    // Kept in the order of the cases: the first archive stays on disk, so the second of the same
    // day has to become _02.
    kept.push_back(archive);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{reports + "/zylData_J__de__1312.zip",
                                            reports + "/zylData_J__de__1312_02.zip"}));
}

// A start that fails on the way (here the reports folder cannot be made)
// leaves the window ready for the next start, not busy for good.
TEST_F(ZylVerzendTest, AFailedStartLeavesTheWindowReadyForTheNext) {
  tmp.WriteFile("config/Palentor/zylVerzend.ini", "[verzend]\nwachtwoord=\n");
  TForm1 form(bin);
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  form.Description()->setPlainText(QStringLiteral("Het totaal klopt niet"));
  // A plain file in the folder's place makes creating it fail for any user, which taking away
  // permissions would not do for root.
  tmp.WriteFile("data/Palentor/probleemmeldingen", "a file where the folder goes");
  // Called directly, Start lets the exception through. The message appears only on the way through
  // the button, which a later test clicks.
  EXPECT_THROW(form.Start(), std::exception);
  EXPECT_EQ(form.ProgressBar()->value(), 0);
  // With the obstacle gone the same form must succeed, so nothing of the failed start may still
  // block it.
  fs::remove(reports);
  EXPECT_FALSE(form.Start().empty());
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace

namespace {

// "Start" clicked runs through the guarded path as Palentor's actions do: a
// failure on the way is shown in a message, and the tool goes on.
TEST_F(ZylVerzendTest, AFailureUnderAButtonIsShownAndTheToolGoesOn) {
  PrepareProgram();
  tmp.WriteFile("config/Palentor/zylVerzend.ini", "[verzend]\nwachtwoord=\n");
  TForm1 form(bin);
  ASSERT_TRUE(form.CheckSetup());
  form.FirstActivation();
  form.Description()->setPlainText(QStringLiteral("Het totaal klopt niet"));
  TZylBitButton* start = nullptr;
  // Finds the button by its caption. If no caption matches, start stays null and the assertion
  // ends the test before the click.
  for (TZylBitButton* b : form.findChildren<TZylBitButton*>())
    if (b->text() == QStringLiteral("Start")) start = b;
  ASSERT_NE(start, nullptr);
  tmp.WriteFile("data/Palentor/probleemmeldingen", "a file where the folder goes");
  runner.texts.clear();
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_EQ(runner.texts.size(), 1u);
  // The message must name what could not be made, so the folder's name has to appear in it.
  EXPECT_NE(runner.texts[0].find("probleemmeldingen"), std::string::npos) << runner.texts[0];
  fs::remove(reports);
  QTest::mouseClick(start, Qt::LeftButton);
  // Exactly one request: the failed click sent nothing and the second one got through.
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
