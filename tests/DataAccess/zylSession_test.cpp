// The session's life in a fresh demo installation: the start-up's progress
// and abort, the first start, the command-line tasks, the backup rules and
// damaged input files.
#include "DataAccess/zylSessionU.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "All/VVersionInfo.h"
#include "All/invoerModusAan.h"
#include "All/xmlU.h"
#include "classes/Glas/glasNenTableU.h"
#include "classes/artikelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "classes/zylSettingsU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/sessions.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"
#include "sessionInstallFixture.h"

namespace fs = std::filesystem;

namespace {

using TProgressLine = std::pair<std::string, int>;

// Every progress report of a start-up with a status line, in order.
const std::vector<TProgressLine> kStartupProgress = {
    {"initialiseren van macro's", 1},
    {"controleren mappenstructuur", 0},
    {"openen en initialiseren database", 0},
    {"openen en initialiseren database", 2},
    {"initialiseren Spouw vullingsoorten", 4},
    {"initialiseren Spouw vullingsoorten", 5},
    {"initialiseren glas isolatieklassen", 5},
    {"initialiseren glas NEN-tabel", 5},
    {"initialiseren toeslagen", 7},
    {"initialiseren Eenheden", 7},
    {"initialiseren Houtzwaartes", 8},
    {"initialiseren Glanzen", 8},
    {"initialiseren klanten", 9},
    {"initialiseren soorten ondergronden", 9},
    {"initialiseren soorten bewerkingen", 10},
    {"initialiseren bewerkingsubtypes", 12},
    {"initialiseren bewerkingen", 14},
    {"initialiseren btw-waarden", 14},
    {"initialiseren hoofdartikelen", 14},
    {"initialiseren artikelgroepen", 15},
    {"initialiseren producenten", 15},
    {"initialiseren artikelprijzen", 15},
    {"initialiseren artikelen", 17},
    {"initialiseren bouwdeelsoorten", 90},
    {"initialiseren bouwdeelsubtypes", 91},
    {"initialiseren bouwdelen", 93},
    {"initialiseren van formules", 94},
    {"initialiseren systemen", 95},
    {"initialiseren van profielen", 96},
    {"initialiseren projecten", 97},
    {"initialiseren laatst geopende projecten", 98},
    {"initialiseren van brieven", 99},
    {"initialiseren van personeel", 100},
    {"initialiseren van personeel", 100},
};

// Runs whole session lives against the installation of the base fixture. Start records the
// reports, and the tests compare them with kStartupProgress. The record is not cleared by Start,
// so a test that starts twice and compares must clear it in between.
class SessionLifeTest : public TSessionInstallTest {
 protected:
  // Starts the session, recording the progress; the callback answers false
  // at report number abortAt (from 0; -1 never).
  void Start(TZylSession& s, int abortAt = -1, bool withStatus = true) {
    // The report is stored before the comparison, so size minus 1 is its own index. With abortAt 0
    // the first report gives 1 - 1 = 0 and answers false; with -1 no index ever matches.
    s.SetProgressCallback([this, abortAt](const std::string& text, int percent) {
      progress.emplace_back(text, percent);
      return int(progress.size()) - 1 != abortAt;
    });
    // The status line is optional because the start-up reports one step fewer without it.
    if (withStatus)
      s.SetStatusCallback(
          [this](const std::string& text, int percent) { status.emplace_back(text, percent); });
    s.Initialize();
  }

  // Reads the settings back from disk, so that a test sees what was really saved and not what the
  // session still holds in memory.
  TZylSettingsRecord StoredSettings() {
    TZylSettingsRecord record;
    auto mementos = CreateMementoHandler();
    // A failed load marks the test as failed but still returns the record, so later checks on its
    // values may fail as well.
    EXPECT_EQ(LoadSettingsFile(SettingsFile(), record, *mementos), TSettingsLoad::Loaded);
    return record;
  }

  std::vector<TProgressLine> progress, status;
};

TEST_F(SessionLifeTest, TheSessionPlaysEveryRoleOfTheModelUntilItIsFreed) {
  TZylSession& s = Create();
  // A copy is taken, so the checks do not depend on the global while they run. After FreeSession
  // the global itself must equal a default-made TSessionRoles, with no pointer left to the freed
  // session.
  const TSessionRoles roles = gSessionRoles;
  EXPECT_EQ(roles.session, &s);
  for (const void* role :
       {static_cast<const void*>(roles.settings), static_cast<const void*>(roles.catalogue),
        static_cast<const void*>(roles.glass), static_cast<const void*>(roles.forms),
        static_cast<const void*>(roles.projects), static_cast<const void*>(roles.invoicing),
        static_cast<const void*>(roles.changes)})
    EXPECT_NE(role, nullptr);
  FreeSession();
  EXPECT_EQ(gSessionRoles, TSessionRoles{});
}

TEST_F(SessionLifeTest, TheStartUpLoadsWhatIsStoredAndListensForRemovedArticles) {
  {
    // The rows are inserted through a database session with its own name. The block closes it
    // before the program's session opens the same tables.
    TKluisSession engine;
    engine.SetSessionName("sessieVulling");
    engine.AddPassword(kStandaardTabelWachtwoord);
    // Stored out of order: the lists come sorted by name.
    for (const char* sql : {"INSERT INTO klant (id, naam, code) VALUES (7, 'Zwart', 'K0007')",
                            "INSERT INTO klant (id, naam, code) VALUES (8, 'aalders', 'K0008')",
                            "INSERT INTO personeel (id, naam) VALUES (3, 'Jan')",
                            "INSERT INTO personeel (id, naam) VALUES (4, 'Anna')",
                            "INSERT INTO project (id, code, archief, status, werkmatClassID) "
                            "VALUES (11, 'P-lopend', False, 10, -1)",
                            "INSERT INTO project (id, code, archief, status, werkmatClassID) "
                            "VALUES (12, 'P-archief', True, 10, -1)"}) {
      // The query finds its session and with it the password by name, so the name must match the
      // one set above.
      TKluisQuery q;
      q.SetSessionName("sessieVulling");
      q.SetDatabaseName(zyl2);
      q.SetSQL(sql);
      q.ExecSQL();
    }
    TKluisQuery q;
    q.SetSessionName("sessieVulling");
    // Insulation classes are in zyl1, while the customers, personnel and projects above went into
    // zyl2.
    q.SetDatabaseName(zyl1);
    q.SetSQL("INSERT INTO isolKlasse (id, naam, toon) VALUES (900, 'AAA-klasse', True)");
    q.ExecSQL();
  }
  TZylSession& s = Create();
  s.LoadZylSoftware();
  Start(s);
  EXPECT_EQ(ui->CallsOf("ShowMessage"), std::vector<std::string>{});
  // Works for any list that has Count and Get and whose items have a name, which spares a loop for
  // each of the three lists.
  auto names = [](const auto& list) {
    std::vector<std::string> result;
    for (int i = 0; i < list.Count(); ++i)
      result.push_back(list.Get(i)->GetName());
    return result;
  };
  // The order ignores case: by character codes the Z of Zwart (90) would come before the a of
  // aalders (97).
  EXPECT_EQ(names(s.Klanten()), (std::vector<std::string>{"aalders", "Zwart"}));
  EXPECT_EQ(names(s.Personeel()), (std::vector<std::string>{"Anna", "Jan"}));
  ASSERT_GT(s.IsolatieKlassen().Count(), 1);
  // The class was added last and with a high id, so its place at the front can come only from
  // sorting by name.
  EXPECT_EQ(names(s.IsolatieKlassen()).front(), "AAA-klasse");
  // The projects not archived; the letters; the NEN table.
  ASSERT_EQ(s.ProjectCount(), 1);
  EXPECT_EQ(s.GetProject(0)->GetCode(), "P-lopend");
  EXPECT_EQ(s.Brieven().Count(), 48);  // the built-in invoice letter first
  EXPECT_EQ(s.GetGlasNenTable()->AantalNENRuiten(), 27);
  ASSERT_EQ(s.ToeslagSoortCount(), 5);  // one prototype of each kind

  // An article that removes itself takes the undo of its price along (the
  // removal may free it); the undo of other prices stays.
  TArtikel* weg = s.GetArtikel(0);
  TArtikel* blijft = s.GetArtikel(1);
  ASSERT_NE(weg->GetPrijs(), nullptr);
  ASSERT_NE(blijft->GetPrijs(), nullptr);
  // The old prices are noted before anything changes, for comparison after the undo.
  const TMoney wegPrijs = weg->GetPrijs()->GetPrijs(0);
  const TMoney blijftPrijs = blijft->GetPrijs()->GetPrijs(0);
  TSessionUndoFactory& undo = *s.GetUndoFactory();
  undo.SetEnabled(true);
  undo.BeginGroup();
  // The price must be announced before it is changed, since the undo restores the value it had at
  // this moment. Both prices go into one group.
  undo.PrijsChanged(weg->GetPrijs());
  undo.PrijsChanged(blijft->GetPrijs());
  undo.EndGroup();
  weg->GetPrijs()->SetPrijs(0, wegPrijs + 10000);
  blijft->GetPrijs()->SetPrijs(0, blijftPrijs + 10000);
  // The article is reported as removed but not freed here, so its price can still be read below.
  // Its undo is dropped, hence UndoAll leaves it 10000 higher, while the other price returns to
  // its old value.
  s.ArtikelVerwijderd(*weg);
  undo.UndoAll();
  EXPECT_EQ(weg->GetPrijs()->GetPrijs(0), wegPrijs + 10000);
  EXPECT_EQ(blijft->GetPrijs()->GetPrijs(0), blijftPrijs);
}

TEST_F(SessionLifeTest, TheCheckRunEndsWithTheDuplicatePricesAndTheArticlesOfHiddenSuppliers) {
  TZylSession& s = Create();
  s.LoadZylSoftware();
  Start(s);
  TArtikel* artikel = nullptr;
  // Takes the first visible article with a supplier; the loop stops as soon as one is found.
  for (int i = 0; i < s.ArtikelCount() && artikel == nullptr; ++i)
    if (s.GetArtikel(i)->IsVisible() && s.GetArtikel(i)->GetProducent() != nullptr)
      artikel = s.GetArtikel(i);
  ASSERT_NE(artikel, nullptr);
  artikel->GetProducent()->SetVisible(false);

  TDubbelePrijzenResult result;
  // A value the check would not produce by itself here, to prove that RepairDatabase clears the
  // result before it starts.
  result.problems = 99;
  s.RepairDatabase(false, false, result);
  EXPECT_EQ(result.problems, 0) << "the result starts cleared";
  EXPECT_TRUE(artikel->IsVisible()) << "without the duplicate-price step nothing more";
  // The second flag turns on the duplicate-price step. The hiding of articles from hidden
  // suppliers comes with it, which is why the same article was still visible after the call above.
  s.RepairDatabase(false, true, result);
  EXPECT_EQ(DubbelePrijzenTotaal(result), 0) << result.message;
  EXPECT_FALSE(artikel->IsVisible()) << "a program article of a hidden supplier is hidden";
}

TEST_F(SessionLifeTest, AFirstStartReportsEveryStepInOrderAndCreatesTheSettingsAndFolders) {
  TZylSession& s = Create();
  s.LoadZylSoftware();
  Start(s);
  EXPECT_EQ(progress, kStartupProgress);
  EXPECT_EQ(status, (std::vector<TProgressLine>{{"Klaar met initialiseren", 100}}));
  EXPECT_EQ(ui->CallsOf("ShowMessage"), std::vector<std::string>{});
  EXPECT_FALSE(s.IsStopping());
  EXPECT_FALSE(s.IsInitialising());

  // The values a new user starts with, the demo's 21 % and unit cm.
  ASSERT_TRUE(fs::exists(SettingsFile()));
  TZylSettingsRecord stored = StoredSettings();
  // These are ids in the catalogue's lists, not values: id 3 of the VAT rates is the one that
  // gives 21 % below.
  EXPECT_EQ(stored.GetInt32(settingsoffset::StandaardBtwId), 3);
  EXPECT_EQ(stored.GetInt32(settingsoffset::StandaardLengteEenheidId), 3);
  EXPECT_TRUE(stored.GetFlag(settingsoffset::EersteGebruik));
  // Percentages are kept in ten-thousandths, so 21 % is 210000.
  EXPECT_EQ(s.GetStandaardBtw()->GetPercentage(), 21 * 10000);
  for (const char* dir : {"config/Palentor", "data/Palentor/projecten", "data/Palentor/overzichten",
                          "data/Palentor/backup"})
    EXPECT_TRUE(fs::is_directory(home / dir)) << dir;
  // The catalogue the loaders have: the demo's lists.
  EXPECT_EQ(s.OndergrondCount(), 4);
  EXPECT_EQ(s.Producenten().Count(), 1);
  EXPECT_EQ(s.GetZylSoftware().GetName(), "Palentor");
  EXPECT_EQ(s.GetHelpNetUrl(), "");

  // Without a status line the projects' step is not reported; a second
  // Initialize does nothing.
  TZylSession& again = Create();
  // The first start filled the same vector, so it is emptied before the second one is compared.
  progress.clear();
  Start(again, -1, false);
  std::vector<TProgressLine> expected = kStartupProgress;
  // Index 29, counted from 0, is "initialiseren projecten" at 97. A step added before it in the
  // list moves this index too.
  expected.erase(expected.begin() + 29);
  EXPECT_EQ(progress, expected);
  progress.clear();
  again.Initialize();
  EXPECT_TRUE(progress.empty());
}

TEST_F(SessionLifeTest, AnAbortAtAnyStepRaisesAndTheCloseDownSavesTheSettingsButStartsNoBackup) {
  // No backup program is installed: an attempt to start one would show
  // its message.
  for (int at = 0; at < int(kStartupProgress.size()); ++at) {
    SCOPED_TRACE(kStartupProgress[at].first + " " + std::to_string(kStartupProgress[at].second));
    TZylSession& s = Create();
    progress.clear();
    EXPECT_THROW(Start(s, at), EUserAbort);
    EXPECT_TRUE(s.IsInitialising());
    // The start-up may already have written the file, depending on the step. Removing it first
    // means that finding it afterwards proves that update wrote it; remove accepts a file that is
    // not there.
    fs::remove(SettingsFile());
    s.update();
    EXPECT_TRUE(fs::exists(SettingsFile()));
    EXPECT_EQ(ui->CallsOf("ShowMessage"), std::vector<std::string>{});
  }
}

TEST_F(SessionLifeTest, TaskParametersRunTheirTaskOrSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> params;
    std::vector<std::string> messages;
    int task1Runs;
  };
  // The name is found in any case and also inside a longer parameter, as in /xtask=1, and the
  // message repeats it in capitals (1x becomes 1X). A number too large for an int counts as
  // malformed, not as unknown. In the last case a bad parameter does not keep the next from
  // running.
  const Case cases[] = {
      {{"TASK=2"}, {"Onbekend taaknr: 2"}, 0},
      {{"task=1"}, {}, 1},
      {{"/xtask=1"}, {}, 1},
      {{"TASK=A"}, {"De parameter TASK=A niet ok"}, 0},
      {{"TASK="}, {"De parameter TASK= niet ok"}, 0},
      {{"TASK=1x"}, {"De parameter TASK=1X niet ok"}, 0},
      {{"TASK=99999999999"}, {"De parameter TASK=99999999999 niet ok"}, 0},
      {{"-demo", "TASK=A", "TASK=1"}, {"De parameter TASK=A niet ok"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.back());
    TZylSession& s = Create(c.params);
    // The tasks run on a session that was not initialised; the test calls neither Start nor
    // Initialize.
    s.RunCommandLineTasks();
    EXPECT_EQ(ui->CallsOf("ShowMessage"), c.messages);
    // Task 1 always frees its progress window, even with no project.
    EXPECT_EQ(int(ui->CallsOf("FreeStringForm").size()), c.task1Runs);
  }
}

// The program's start takes the table password and the data-entry mode's
// access text from the maker's data file; the values existing installations
// use stand when the file names none. The marker file decides the mode.
TEST_F(SessionLifeTest, TheMakerDataFileGivesTheTablePasswordAndTheDataEntryAccessText) {
  // The data-entry mode is global, so it is switched off on every way out, including a failed
  // ASSERT.
  auto modeOff = platform::OnExit([] { InitInvoerModus({}, ""); });
  std::ifstream shipped(bin + "/Palentor.zys");
  const std::string delivered{std::istreambuf_iterator<char>(shipped), {}};
  struct Case {
    const char* makerLines;
    const char* marker;  // the marker file's text; nullptr: no marker file
    bool invoer;
    const char* password;
  };
  // The marker must match the access text in force: a text in the maker's file replaces the
  // default, so the default marker no longer works there. A line end after the marker does not
  // matter, nor does the case of the key. A comment after the password is not part of it.
  const Case cases[] = {
      {"", "3x9=27\n", true, "47+58=95"},
      {"", "3x9=28\n", false, "47+58=95"},
      {"", nullptr, false, "47+58=95"},
      {"INVOER_TOEGANG = 7x8=56\n", "7x8=56", true, "47+58=95"},
      {"invoer_toegang = 7x8=56\n", "3x9=27\n", false, "47+58=95"},
      {"INVOER_TOEGANG =\n", "\n", false, "47+58=95"},
      {"TABEL_WACHTWOORD = 12*12=144 // de tabellen van deze installatie\n", nullptr, false,
       "12*12=144"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.makerLines) + "|" + (c.marker ? c.marker : "no marker"));
    home.WriteFile("inst/bin/Palentor.zys", delivered + c.makerLines);
    // The marker of the previous case must go, or a case without one would find it.
    fs::remove_all(bin + "/invoer");
    if (c.marker != nullptr) home.WriteFile("inst/bin/invoer/invoer.dat", c.marker);
    TZylSession& s = Create();
    // This has to come before OpenData, because the data layer is opened with the password read
    // here.
    s.ApplyMakerSettings();
    EXPECT_EQ(IsInvoerModus(), c.invoer);
    s.OpenData();
    ASSERT_NE(s.Data(), nullptr);
    EXPECT_EQ(s.Data()->TablePassword(), c.password);
    FreeSession();
  }
}

TEST_F(SessionLifeTest, TheExportHeaderNamesTheProgramItsVersionsAndTheSettingsSeparator) {
  TZylSession& s = Create();
  Start(s);
  // The guard puts the comma back when the test ends. It refers to s, so the session must still
  // exist at that moment.
  auto separatorBack = platform::OnExit([&s] { s.Settings().SetDecimalSeparator(','); });
  for (const char separator : {',', '.'}) {
    s.Settings().SetDecimalSeparator(separator);
    TXmlCharConverter converter;
    TMemoryStream stream;
    TStringStack stack;
    TXmlWriter writer(converter, stream, stack);
    s.WriteXML(writer);
    // WriteXML opens the export element and leaves it open for the contents; closing it is up to
    // the caller.
    writer.CloseElement();
    EXPECT_EQ(writer.GetText(),
              Format(" <export programma = \"Palentor\" version = \"%s\" import_version = "
                     "\"1.0\" decimalchar = \"%s\">\r\n </export>\r\n",
                     TVVersionInfo::ProgramVersion(), std::string(1, separator)));
  }
}

TEST_F(SessionLifeTest, StartTwitterOnlySaysSo) {
  TZylSession& s = Create();
  s.StartTwitter();
  // The whole record is compared, not just the messages, so any other call to the UI would fail
  // the test.
  EXPECT_EQ(ui->calls, std::vector<std::string>{"ShowMessage|start Twitter"});
}

TEST(SessionBackupRules, TheMomentAndTheWholeDaysSinceTheLastBackupDecide) {
  // A TDateTime counts days, with the time of day as the fraction: adding 0.5 gives noon and 1.0 /
  // 1440 is one minute.
  const TDateTime today = 46000;  // midnight
  struct Case {
    TBackupTime moment;
    TDateTime last, now;
    bool due;
  };
  // Days are counted by date, not by elapsed time. Two minutes across midnight make a day, but
  // 0.01 to 0.99 of the same date does not. For the week, 6 days and 0.99 still count as 6 and 7
  // whole days are needed.
  const Case cases[] = {
      {btNaElkGebruik, today, today + 0.5, true},
      {btHandmatig, today - 400, today, false},
      {btElkeDag, today - 1.0 / 1440, today + 1.0 / 1440, true},  // 23:59 yesterday, 00:01
      {btElkeDag, today + 0.01, today + 0.99, false},
      {btElkeWeek, today - 6, today + 0.99, false},
      {btElkeWeek, today - 7, today, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TZylSession::IsBackupDue(c.moment, c.last, c.now), c.due)
        << c.moment << " " << c.last << " " << c.now;
}

TEST_F(SessionLifeTest, AMissingBackupProgramIsReportedAndTheOldBackupTimeIsKept) {
  {
    TZylSession& s = Create();
    Start(s);
    // Overwrites the valid code after the start, so the close-down is the one that has to cope
    // with it.
    s.Settings().SetInt32(settingsoffset::BackupCode, 0);  // damaged: after every use
    s.update();
  }
  const std::string program = bin + "/ZylBackup";
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"Kan backupprogramma " + program + " niet vinden"});
  // The code was taken as 1001 with the last backup 100 days back, and that
  // is what stays stored.
  TZylSettingsRecord stored = StoredSettings();
  // A time later than 99 days ago would mean that the failed attempt had been stored as a backup,
  // and the next one would be put off.
  EXPECT_LT(stored.GetDate(settingsoffset::LaatsteBackup), Now() - 99);
}

TEST_F(SessionLifeTest, DamagedInputFilesGiveTheirMessagesAndNoCrash) {
  // A directory table naming a missing folder stops the start-up.
  home.WriteFile("inst/bin/zylDirs.ini", "[dirs]\nhelp=/nowhere/at/all\n");
  {
    TZylSession& s = Create();
    // Start returns normally here: a damaged installation sets IsStopping and shows a message,
    // where an abort by the user raises EUserAbort.
    Start(s);
    EXPECT_TRUE(s.IsStopping());
    ASSERT_EQ(ui->CallsOf("ShowMessage").size(), 1u) << JoinLines(ui->CallsOf("ShowMessage"));
    EXPECT_NE(ui->CallsOf("ShowMessage")[0].find("/nowhere/at/all"), std::string::npos);
    // The folders are checked before the first progress report is made.
    EXPECT_TRUE(progress.empty());
    s.update();
    // Without its folder the settings file is neither read nor written
    // anywhere else.
    EXPECT_FALSE(fs::exists(fs::current_path() / "Palentor.dat"));
  }
  // The bad directory table has to go, or the next sessions would stop on it before they reach
  // their own damage.
  fs::remove(bin + "/zylDirs.ini");

  // A settings file cut short: the damage message, then the start goes on.
  fs::create_directories(settingsDir);
  // The content is 100 bytes of value 1, which cannot be read as a settings file.
  home.WriteFile("config/Palentor/Palentor.dat", std::string(100, '\x01'));
  {
    TZylSession& s = Create();
    progress.clear();
    Start(s);
    EXPECT_FALSE(s.IsStopping());
    EXPECT_EQ(ui->CallsOf("ShowMessage").size(), 1u);
    // The full number of steps shows that the start-up went through to its end after the message.
    EXPECT_EQ(progress.size(), kStartupProgress.size());
  }

  // A missing user database stops the start-up with the folder named.
  fs::remove_all(zyl2);
  {
    TZylSession& s = Create();
    Start(s);
    EXPECT_TRUE(s.IsStopping());
    ASSERT_FALSE(ui->CallsOf("ShowMessage").empty());
  }
}

}  // namespace

namespace {

// An update check that logs its start and its end of life; its download
// never ends.
class TFakeUpdateCheck : public TSessionUpdateCheck {
 public:
  // The log is kept by reference and is written to even by the destructor, so it must outlive the
  // check and thereby the session that holds it.
  TFakeUpdateCheck(bool due, std::vector<std::string>& log) : due_(due), log_(log) {}
  ~TFakeUpdateCheck() override { log_.push_back("freed"); }
  bool Start() override {
    log_.push_back("Start");
    // The answer tells the session whether a check is now running and must be kept, or can be
    // freed at once.
    return due_;
  }

 private:
  bool due_;
  std::vector<std::string>& log_;
};

// Logs the arguments it gets and asks the session's callback about P1 and P2, so one line shows
// the folder, the maximum and which projects may be packed. Then it fails on purpose.
class TOrderCompressie : public TSessionArchiefCompressie {
 public:
  explicit TOrderCompressie(std::vector<std::string>& log) : log_(log) {}
  void Compress(const std::string& root, const std::function<bool(const std::string&)>& free,
                int maximum) override {
    log_.push_back(Format("Compress|%s|%d|%s|%s", root, maximum, free("P1") ? "vrij" : "open",
                          free("P2") ? "vrij" : "open"));
    // The exception tests that the close-down reports a failed packing and still goes on to the
    // next step.
    throw EZylException("zip mislukt");
  }

 private:
  std::vector<std::string>& log_;
};

// Writes to the same log as TOrderCompressie, which makes the order of the two steps visible.
class TOrderOudeProjecten : public TSessionOudeProjectenCheck {
 public:
  explicit TOrderOudeProjecten(std::vector<std::string>& log) : log_(log) {}
  void Run() override { log_.push_back("OudeProjecten"); }

 private:
  std::vector<std::string>& log_;
};

// The start-up never waits for a check it started: the check lives on with
// the session; one that was not due goes at once.
TEST_F(SessionLifeTest, TheStartUpNeverWaitsForTheUpdateCheckWhichLivesWithTheSession) {
  for (bool due : {true, false}) {
    SCOPED_TRACE(due);
    std::vector<std::string> log;
    TZylSession& s = Create();
    s.Services().newUpdateCheck = [&] { return std::make_unique<TFakeUpdateCheck>(due, log); };
    Start(s);
    EXPECT_TRUE(s.InitializeRan());
    EXPECT_FALSE(s.IsStopping());
    // A check that is not due is already freed when Start returns; one that is due has logged
    // nothing but its start.
    const std::vector<std::string> expected =
        due ? std::vector<std::string>{"Start"} : std::vector<std::string>{"Start", "freed"};
    EXPECT_EQ(log, expected);
    // Must happen within the loop body: the check logs from its destructor, and the log ends with
    // this iteration.
    FreeSession();
    EXPECT_EQ(log.back(), "freed");
  }
}

TEST_F(SessionLifeTest, TheCloseDownPacksThenChecksOldProjectsAndNeitherWhenStopping) {
  std::vector<std::string> log;
  TZylSession& s = Create();
  s.Services().compressie = std::make_unique<TOrderCompressie>(log);
  s.Services().oudeProjecten = std::make_unique<TOrderOudeProjecten>(log);
  // Made before the data layer opens, which has no photo store yet.
  auto* open = new TProject();
  open->SetCode("P1");
  s.AddProject(open);
  Start(s);
  // A backup by hand only, so that the close-down does not look for the backup program that is not
  // installed.
  s.Settings().SetInt32(settingsoffset::BackupCode, backupTime2Integer(btHandmatig));
  s.update();
  // A failed packing is reported and does not stop the close-down; its time
  // is stored.
  EXPECT_EQ(
      log, (std::vector<std::string>{"Compress|" + documenten + "/|2|open|vrij", "OudeProjecten"}));
  // Contains is used because the test does not rule out other messages beside this one.
  EXPECT_THAT(ui->CallsOf("ShowMessage"),
              testing::Contains("Kan de documenten van de archiefprojecten niet comprimeren. "
                                "Foutmelding: zip mislukt"));
  EXPECT_GE(StoredSettings().GetDate(settingsoffset::LaatsteCompressie), Now() - 1);
  // Whatever way out calls it again, it ran.
  EXPECT_TRUE(s.ClosedDown());
  s.update();
  // A second update adds nothing: the log still has the two lines of the first.
  EXPECT_EQ(log.size(), 2u);

  log.clear();
  TZylSession& stopping = Create();
  stopping.Services().compressie = std::make_unique<TOrderCompressie>(log);
  stopping.Services().oudeProjecten = std::make_unique<TOrderOudeProjecten>(log);
  Start(stopping);
  // Set after a complete start-up, so the stop flag alone is what skips both steps.
  stopping.SetStopping();
  stopping.update();
  EXPECT_TRUE(log.empty());
}

// In the maker's data-entry mode the session's end saves every gloss and
// wood weight before the tables close, whether the close-down ran or not: a
// changed or new wood weight's name lands in the program catalogue, a gloss
// writes nothing. Outside that mode nothing is written.
TEST_F(SessionLifeTest, InTheDataEntryModeTheEndSavesTheWoodWeightsInTheProgramCatalogue) {
  struct Case {
    bool invoer, closeDown;
  } cases[] = {{false, true}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.invoer) + std::to_string(c.closeDown));
    // Declared before the session and alive until the end of the iteration, so the mode is still
    // on when FreeSession saves, and also while the second session reads the result.
    std::optional<TInvoerModusAan> modus;
    if (c.invoer) modus.emplace();
    TZylSession& s = Create();
    Start(s);
    s.Settings().SetInt32(settingsoffset::BackupCode, backupTime2Integer(btHandmatig));
    s.GetHoutzwaarteById(1)->SetName("Licht hout");
    // The id -1 marks a weight that is not stored yet; together with the renamed id 1 this covers
    // both a new and a changed record.
    auto* middel = new Thoutzwaarte(-1, true);
    middel->SetName("Middel");
    s.Houtzwaartes().Add(middel);
    s.GetGlansById(1)->SetName("Spiegelglans");
    s.Glansen().Add(new TGlans(-1, true));
    if (c.closeDown) {
      s.update();
      EXPECT_EQ(ui->CallsOf("ShowMessage"), std::vector<std::string>{});
    }
    // The save happens here, as the session ends, which is why the case without update must give
    // the same result as the one with it.
    FreeSession();

    TZylSession& again = Create();
    Start(again);
    EXPECT_EQ(again.GetHoutzwaarteById(1)->GetName(), c.invoer ? "Licht hout" : "Licht");
    std::vector<std::string> namen;
    for (Thoutzwaarte* h : again.Houtzwaartes())
      namen.push_back(h->GetName());
    // Exactly one, since the close-down followed by the session's end must not insert the new
    // weight twice.
    EXPECT_EQ(std::count(namen.begin(), namen.end(), "Middel"), c.invoer ? 1 : 0);
    EXPECT_EQ(again.GetGlansById(1)->GetName(), "Hoogglans");
    // Neither the new name nor the extra gloss came back: the demo's three are unchanged.
    EXPECT_EQ(again.GlansCount(), 3);
    FreeSession();
    // The next case starts from the demo catalogue again.
    std::filesystem::remove_all(zyl1);
    std::filesystem::remove_all(zyl2);
    // The tables are made empty first and then filled, as LoadDemoCatalogue needs them to exist.
    MakeDatabases(zyl1, zyl2);
    LoadDemoCatalogue(zyl1, zyl2, ZylSourceFile("resources/demo"));
  }
}

TEST_F(SessionLifeTest, APartOfTheCloseDownThatFailsIsReportedAndTheRestIsSaved) {
  TZylSession& s = Create();
  Start(s);
  s.Settings().SetInt32(settingsoffset::BackupCode, backupTime2Integer(btHandmatig));
  s.Settings().SetFactuurPrefix("Q");
  auto klant = std::make_unique<TKlant>();
  klant->SetName("Verfhuis Jansen");
  s.AddKlant(std::move(klant));
  TArtikel* artikel = s.GetArtikel(0);
  // The id is kept because the article is looked up again in a new session, where its object is
  // another one.
  const int artikelId = artikel->GetID();
  artikel->SetOmschrijving("na de storing bewaard");
  artikel->SetNeedsSaving(true);
  // Another seat holds the customers' table.
  const TKluisWriteFault previous = SetKluisWriteFault([](const std::string& table) {
    if (table == "klant") RaiseTableError(KLUIS_LOCKED, table);
  });
  s.update();
  SetKluisWriteFault(previous);
  const std::vector<std::string> meldingen = ui->CallsOf("ShowMessage");
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_EQ(meldingen[0].rfind("Kan de klanten niet opslaan. Foutmelding: ", 0), 0u)
      << meldingen[0];
  // The code in the message comes from the KLUIS_LOCKED error raised by the hook, so the cause
  // reaches the user.
  EXPECT_NE(meldingen[0].find("Foutcode: 10241"), std::string::npos) << meldingen[0];

  TZylSession& again = Create();
  Start(again);
  // The prefix and the article were saved although the customers failed between the other parts;
  // the new customer itself is not stored.
  EXPECT_EQ(again.Settings().GetFactuurPrefix(), "Q");
  ASSERT_NE(again.GetArtikelById(artikelId), nullptr);
  EXPECT_EQ(again.GetArtikelById(artikelId)->GetOmschrijving(), "na de storing bewaard");
  for (TKlant* k : again.Klanten())
    EXPECT_NE(k->GetName(), "Verfhuis Jansen");
}

TEST_F(SessionLifeTest, NewCustomerCodesContinueTheStoredOnesOfTheDay) {
  // The clock is fixed at noon on 15 March 2024, which gives the codes of this test the start
  // K240315.
  TZylSession& s = Create({}, [] { return EncodeDate(2024, 3, 15) + 0.5; });
  Start(s);
  int id = 0;
  // Of these, 01 and 07 count for the day. The one ending in x is not a number and K24031409
  // belongs to the day before, so the highest is 07 and the next code is 08.
  for (const char* code : {"K24031501", "K24031507", "K2403150x", "K24031409"})
    s.Data()->InsertRecord(kZyl2, "klant", {"code", "naam"}, {std::string(code), std::string("n")},
                           id);
  TKlant klant;
  EXPECT_EQ(s.NewCodeFor(klant), "K24031508");
  // The customer was not stored in between, so the handler itself remembers that 08 was given out.
  EXPECT_EQ(s.NewCodeFor(klant), "K24031509");

  // The invoice counter is the stored invoice number; only read, it never
  // undoes a number stored meanwhile.
  s.Data()->UpdateFactuurNummer(41);
  // Reading the counter first is what gives the handler a 41 that could become outdated; the
  // number is then raised to 42 behind its back, and saving must not write the 41 over it.
  EXPECT_EQ(s.CodeHandler().GetCounter(TFactuur::StaticClass()), 41);
  s.Data()->UpdateFactuurNummer(42);
  s.CodeHandler().SaveFactuurCounter();
  EXPECT_EQ(s.Data()->GetFactuurNummer(), 42);
}

}  // namespace

namespace {

TEST_F(SessionLifeTest, TheLogoArrivesOnTheMainThreadAndTheCloseDownWaitsForItsWorker) {
  TZylSession& s = Create();
  Start(s);
  // The callbacks fill this vector without a lock, which works because they run on the thread that
  // also reads it.
  std::vector<std::thread::id> calledOn;
  for (int load = 0; load < 2; ++load)
    s.LoadLogo(1, [&](const TLogoData& logo) {
      calledOn.push_back(std::this_thread::get_id());
      EXPECT_EQ(logo.classId, -1);  // the demo has no logo
    });
  // Waiting also handles the queue: the callbacks run inside this call, until both have come or 20
  // seconds are over.
  EXPECT_TRUE(
      s.MainThreadQueue().WaitFor([&] { return calledOn.size() == 2; }, std::chrono::seconds(20)));
  EXPECT_EQ(calledOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
  s.update();
  // After update no worker may still be running, since it could go on using data that the
  // session's end takes away.
  EXPECT_EQ(s.DataThreads().Running(), 0);
}

}  // namespace
