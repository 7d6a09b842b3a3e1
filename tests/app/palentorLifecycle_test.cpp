// The built program as a new user runs it, installed by the install step
// into a home of its own and started on an Xvfb server of the test's own,
// played through its own windows by its test-only scripted walk (see
// app/automationU.h). Its first run answers the first-use questions and
// changes a setting, a norm, a column's width and a notice; it is left by
// its menu, the next by the window's close request, the next by SIGTERM, the
// last by Ctrl+W; each run finds what the one before changed, both on disk
// and in its windows, and no first-use question. Another run is killed in the
// middle of editing a project: the databases are sound without repair and
// what was saved before is there. The maker's data-entry mode is on only
// with its marker file.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "All/backupTime.h"
#include "All/widgets/qtTestApp.h"
#include "All/zylShell.h"
#include "DataAccess/briefKlassen.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylSessionU.h"
#include "UI/xvfbServer.h"
#include "app/installedProgram.h"
#include "app/tableCheck.h"
#include "app/x11Screen.h"
#include "classes/memento/memento.h"
#include "classes/normBoekU.h"
#include "classes/normU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "classes/zylSettingsU.h"
#include "common/tempFolder.h"

namespace fs = std::filesystem;

namespace {

class PalentorLifecycle : public ::testing::Test {
 protected:
  PalentorLifecycle() {
    TestApp();
    data_ = home.MakeDir("data");
    config_ = home.MakeDir("config");
    runtime_ = home.MakeDir("run");
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", QString::fromStdString(home.Path()));
    env_.insert("XDG_DATA_HOME", QString::fromStdString(data_));
    env_.insert("XDG_CONFIG_HOME", QString::fromStdString(config_));
    env_.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_));
    env_.insert("XDG_STATE_HOME", QString::fromStdString(home.MakeDir("state")));
    inst = data_ + "/Palentor";
    settingsFile = config_ + "/Palentor/Palentor.dat";
  }

  void SetUp() override {
    InstallProgram(env_);
    if (HasFatalFailure()) return;
    ASSERT_EQ(server_.Start(), "");
    env_.insert("DISPLAY", server_.Name());
    env_.insert("QT_QPA_PLATFORM", "xcb");
  }

  void TearDown() override {
    if (palentor_.state() != QProcess::NotRunning) {
      palentor_.kill();
      palentor_.waitForFinished(5000);
    }
  }

  // Starts the installed program on the walk (tab-separated lines).
  void Start(const std::vector<std::string>& walk) {
    ++run_;
    script_ = home / ("walk" + std::to_string(run_) + ".txt");
    std::ofstream out(script_);
    for (const std::string& line : walk)
      out << line << '\n';
    out.close();
    QProcessEnvironment env = env_;
    env.insert("PALENTOR_AUTOMATION", QString::fromStdString(script_));
    output_.clear();
    palentor_.setProcessEnvironment(env);
    palentor_.setProcessChannelMode(QProcess::MergedChannels);
    palentor_.start(QString::fromStdString(inst + "/bin/Palentor"));
    ASSERT_TRUE(palentor_.waitForStarted(10000));
  }

  // What the program wrote to its output so far.
  std::string Output() {
    output_ += palentor_.readAll().toStdString();
    return output_;
  }

  std::string Log() const {
    QFile file(QString::fromStdString(script_ + ".log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  // Waits until the log holds the line; a failed step or an ended program
  // ends the wait at once.
  bool WaitForLog(const std::string& line, int seconds = 120) {
    for (int i = 0; i < seconds * 10; ++i) {
      const std::string log = Log();
      if (log.find(line + "\n") != std::string::npos) return true;
      if (log.find("fail ") != std::string::npos) return false;
      if (palentor_.state() == QProcess::NotRunning) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Waits for the program's end; its output and the walk's log on failure.
  void ExpectCleanEnd(const char* way) {
    const bool ended = palentor_.waitForFinished(120000);
    const std::string output = Output();
    if (!ended) {
      TX11Screen screen(server_.Name().toStdString());
      if (screen.Open()) screen.Grab().save(QString::fromStdString(home / "stuck.png"));
      palentor_.kill();
      palentor_.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << way << " did not end the program\n" << Log() << output;
    EXPECT_EQ(palentor_.exitStatus(), QProcess::NormalExit) << way << "\n" << output;
    EXPECT_EQ(palentor_.exitCode(), 0) << way << "\n" << output;
    EXPECT_EQ(Log().find("fail "), std::string::npos) << Log() << Output();
  }

  // The backup the close-down started (when expected) has started and ended:
  // the program refuses to start while it runs. A backup quicker than one
  // look at its block shows by its new archive. Answers the backup archives
  // made so far.
  std::vector<std::string> AfterTheBackup(bool expected) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", runtime_);
    bool started = false;
    for (int i = 0; i < (expected ? 200 : 30) && !started; ++i) {
      started = FileMappingExists(kBackupToolBlock) || Archives().size() > archivesSeen_;
      if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(started, expected) << "the backup tool";
    for (int i = 0; i < 600 && FileMappingExists(kBackupToolBlock); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(FileMappingExists(kBackupToolBlock)) << "the backup does not end";
    std::vector<std::string> zips = Archives();
    archivesSeen_ = zips.size();
    return zips;
  }

  std::vector<std::string> Archives() const {
    std::vector<std::string> zips;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
      if (entry.path().extension() == ".zip") zips.push_back(entry.path().string());
    return zips;
  }
  size_t archivesSeen_ = 0;

  TZylSettingsRecord StoredSettings() {
    TZylSettingsRecord record;
    TConcrmementoHandler mementos;
    EXPECT_EQ(LoadSettingsFile(settingsFile, record, mementos), TSettingsLoad::Loaded);
    return record;
  }

  // The column width the walk noted ("noted-colwidth <n>" in its log).
  int NotedColumnWidth() const {
    const std::string log = Log();
    const size_t at = log.find("noted-colwidth ");
    return at == std::string::npos ? -1 : std::stoi(log.substr(at + 15));
  }

  // A session of the test's own on the installation while the program does
  // not run; nothing of it is saved but what f saves.
  void WithSession(const std::function<void(TZylSession&)>& f) {
    ScopedEnv config("XDG_CONFIG_HOME", config_), data("XDG_DATA_HOME", data_);
    TZylSessionOptions options;
    options.programDir = inst + "/bin";
    auto ui = std::make_unique<TRecordingSessionUI>();
    RegisterDemoBrieven(*ui);
    TZylSession& session = CreateSession(true, std::move(ui), options);
    session.Initialize();
    f(session);
    session.SetStopping();
    FreeSession();
  }

  // The first use done and the company's details given, as after a first run.
  void FirstUseDone() { WriteFirstUseDone(config_ + "/Palentor"); }

  TTempFolder home;
  std::string inst, settingsFile;
  QProcess palentor_;
  TXvfbServer server_;

 private:
  std::string data_, config_, runtime_, script_, output_;
  QProcessEnvironment env_;
  int run_ = 0;
};

std::string Line(std::initializer_list<const char*> fields) {
  std::string line;
  for (const char* f : fields)
    line += (line.empty() ? "" : "\t") + std::string(f);
  return line;
}

TEST_F(PalentorLifecycle, EachWayOutKeepsWhatTheUserChanged) {
  // ---- The first start, left through the menu ----
  Start({Line({"window", "Emailadres?"}), Line({"type", "edEmail", "schilder@example.org"}),
         Line({"click", "btnOk"}), Line({"window", "Bedrijfsgegevens"}),
         Line({"click", "btnCancel"}), Line({"window", "Initialiseren voor eerste keer gebruiken"}),
         Line({"type", "edUurloonInkoop", "31,50"}), Line({"click", "btnOk"}),
         Line({"window", "Projectenoverzicht"}),
         // A setting.
         Line({"menu", "Extra", "Instellingen"}), Line({"window", "Instellingen"}),
         Line({"type", "edLoonVerkoop", "47,50"}), Line({"click", "btnOk"}),
         // A norm of the norm book.
         Line({"window", "Projectenoverzicht"}), Line({"menu", "Archiefbestanden", "NormenBoek"}),
         Line({"window", "Normenboek"}), Line({"cellfor", "grNormen", "actWijzigNorm"}),
         Line({"click", "actWijzigNorm"}), Line({"window", "Bewerk tijdnorm"}),
         Line({"typefocus", "7"}), Line({"click", "actOk"}), Line({"window", "Normenboek"}),
         Line({"click", "Sluiten"}),
         // A column's width in the main window.
         Line({"window", "Projectenoverzicht"}),
         Line({"colwidth", "grOfferteProjecten", "1", "60"}),
         Line({"note-colwidth", "grOfferteProjecten", "1"}),
         // A notice not wanted again.
         Line({"menu", "Management", "Resultaten per project"}),
         Line({"window", "Projectresultaten"}), Line({"click", "cbWantNoWarning"}),
         Line({"click", "btnOk"}), Line({"window", "Resultaten per project"}),
         Line({"press", "Sluiten"}), Line({"window", "Projectenoverzicht"}),
         Line({"menu", "Project", "Sluit programma"})});
  ExpectCleanEnd("Sluit programma");
  // The backup moment of a new installation is every close: the close-down
  // started the backup, which made its archive.
  EXPECT_FALSE(AfterTheBackup(true).empty());
  const int breedte = NotedColumnWidth();
  ASSERT_GT(breedte, 0) << Log() << Output();
  {
    // On disk after the exit: the settings file with the first use done, the
    // answers and the setting, the notice switched off.
    const TZylSettingsRecord settings = StoredSettings();
    EXPECT_FALSE(settings.GetFlag(settingsoffset::EersteGebruik));
    EXPECT_EQ(settings.GetStandaardUurloon(0), 315000);
    EXPECT_EQ(settings.GetStandaardUurloon(1), 475000);
    EXPECT_FALSE(settings.IsCondWarningEnabled(19));
  }
  // The databases: the user's norm of 7 minutes.
  WithSession([](TZylSession& session) {
    TnormBoek& boek = *session.GetNormBoek();
    boek.EnsureUserNormsLoaded();
    bool gevonden = false;
    for (int i = 0; i < boek.UserNormCount(); ++i)
      gevonden = gevonden || boek.GetUserNorm(i)->GetTijd() == 70000;
    EXPECT_TRUE(gevonden) << boek.UserNormCount() << " user norms";
  });

  // ---- Started again: everything found; left by the window's close ----
  const std::string width = std::to_string(breedte);
  Start({Line({"window", "Projectenoverzicht"}),
         Line({"expect-unseen", "Initialiseren voor eerste keer gebruiken"}),
         Line({"expect-unseen", "Emailadres?"}),
         Line({"expect-colwidth", "grOfferteProjecten", "1", width.c_str()}),
         Line({"menu", "Extra", "Instellingen"}), Line({"window", "Instellingen"}),
         Line({"expect", "edLoonVerkoop", "47,50"}), Line({"type", "edLoonVerkoop", "48,00"}),
         Line({"click", "btnOk"}), Line({"window", "Projectenoverzicht"}),
         Line({"menu", "Management", "Resultaten per project"}),
         Line({"window", "Resultaten per project"}), Line({"press", "Sluiten"}),
         Line({"window", "Projectenoverzicht"}), Line({"expect-unseen", "Projectresultaten"}),
         Line({"ready", "close"})});
  ASSERT_TRUE(WaitForLog("ready close")) << Log() << Output();
  {
    TX11Screen screen(server_.Name().toStdString());
    ASSERT_TRUE(screen.Open());
    const unsigned long window = screen.FindWindow("Projectenoverzicht");
    ASSERT_NE(window, 0u) << screen.Titles();
    screen.SendCloseRequest(window);
  }
  ExpectCleanEnd("the window's close request");
  AfterTheBackup(true);
  const TDateTime laatsteBackup = StoredSettings().GetDate(settingsoffset::LaatsteBackup);
  EXPECT_EQ(StoredSettings().GetStandaardUurloon(1), 480000);

  // ---- Started again; left by SIGTERM with a dialog open ----
  Start({Line({"window", "Projectenoverzicht"}),
         Line({"expect-unseen", "Initialiseren voor eerste keer gebruiken"}),
         Line({"expect-colwidth", "grOfferteProjecten", "1", width.c_str()}),
         Line({"colwidth", "grOfferteProjecten", "1", "-30"}),
         Line({"note-colwidth", "grOfferteProjecten", "1"}),
         Line({"menu", "Extra", "Instellingen"}), Line({"window", "Instellingen"}),
         Line({"expect", "edLoonVerkoop", "48,00"}), Line({"ready", "term"})});
  ASSERT_TRUE(WaitForLog("ready term")) << Log() << Output();
  const int smaller = NotedColumnWidth();
  palentor_.terminate();
  ExpectCleanEnd("SIGTERM");
  // Ended without its user: no backup started.
  AfterTheBackup(false);
  EXPECT_EQ(StoredSettings().GetDate(settingsoffset::LaatsteBackup), laatsteBackup);
  EXPECT_FALSE(StoredSettings().GetFlag(settingsoffset::EersteGebruik));

  // ---- And again: SIGTERM kept the column's new width; left by Ctrl+W ----
  const std::string narrow = std::to_string(smaller);
  Start({Line({"window", "Projectenoverzicht"}),
         Line({"expect-unseen", "Initialiseren voor eerste keer gebruiken"}),
         Line({"expect-colwidth", "grOfferteProjecten", "1", narrow.c_str()}),
         Line({"menu", "Extra", "Instellingen"}), Line({"window", "Instellingen"}),
         Line({"type", "edLoonVerkoop", "49,00"}), Line({"click", "btnOk"}),
         Line({"window", "Projectenoverzicht"}), Line({"key", ".", "Ctrl+W"})});
  ExpectCleanEnd("Ctrl+W");
  AfterTheBackup(true);
  EXPECT_EQ(StoredSettings().GetStandaardUurloon(1), 490000);
  for (const char* db : {"/data/zyl1", "/data/zyl2"})
    EXPECT_EQ(UnsoundTables(inst + db), std::vector<std::string>{}) << db;
}

TEST_F(PalentorLifecycle, WhatItsWindowConfirmedSurvivesAKill) {
  FirstUseDone();
  // A setting, a norm and the company's details, each confirmed and its
  // window closed; then the program is killed.
  Start({Line({"window", "Projectenoverzicht"}),
         Line({"menu", "Extra", "Instellingen"}),
         Line({"window", "Instellingen"}),
         Line({"type", "edWerkUren", "41"}),
         Line({"click", "btnOk"}),
         Line({"window", "Projectenoverzicht"}),
         Line({"menu", "Archiefbestanden", "NormenBoek"}),
         Line({"window", "Normenboek"}),
         Line({"cellfor", "grNormen", "actWijzigNorm"}),
         Line({"click", "actWijzigNorm"}),
         Line({"window", "Bewerk tijdnorm"}),
         Line({"typefocus", "8"}),
         Line({"click", "actOk"}),
         Line({"window", "Normenboek"}),
         Line({"click", "Sluiten"}),
         Line({"window", "Projectenoverzicht"}),
         Line({"menu", "Extra", "Bedrijfsgegevens"}),
         Line({"window", "Bedrijfsgegevens"}),
         Line({"type", "edNaam", "Schildersbedrijf Kwast"}),
         Line({"type", "edRekeningnummer", "NL91ABNA0417164300"}),
         Line({"click", "btnOk"}),
         Line({"window", "Projectenoverzicht"}),
         Line({"ready", "kill"})});
  ASSERT_TRUE(WaitForLog("ready kill")) << Log() << Output();
  palentor_.kill();
  ASSERT_TRUE(palentor_.waitForFinished(10000));
  EXPECT_EQ(StoredSettings().GetWerktijdPerWeek(), 41 * 10000);
  WithSession([](TZylSession& session) {
    TnormBoek& boek = *session.GetNormBoek();
    boek.EnsureUserNormsLoaded();
    bool gevonden = false;
    for (int i = 0; i < boek.UserNormCount(); ++i)
      gevonden = gevonden || boek.GetUserNorm(i)->GetTijd() == 80000;
    EXPECT_TRUE(gevonden) << boek.UserNormCount() << " user norms";
    EXPECT_EQ(session.GetLicentieHouder().GetName(), "Schildersbedrijf Kwast");
    EXPECT_EQ(session.GetLicentieHouder().GetRekeningnummer(), "NL91ABNA0417164300");
  });
}

TEST_F(PalentorLifecycle, AKillWhileEditingLosesNothingSavedBeforeIt) {
  FirstUseDone();
  WithSession([](TZylSession& session) {
    // As the new-project wizard makes one.
    auto* project = new TProject();
    project->AssignNewCode();
    project->SetProfiel(session.Profielen().GetStandaardProfiel());
    project->SetOmschrijving("Gevel");
    project->SetProjectState(0);
    project->SetCalcSoort(0);
    project->update();
    session.AddProject(project);
  });
  // One change saved, the next one typed when the program is killed.
  Start({Line({"window", "Projectenoverzicht"}), Line({"click", "actToonProjectInfo"}),
         Line({"window", "Informatie over project*"}),
         Line({"type", "edOmschrijving", "Gevel en kozijnen"}), Line({"click", "btnSluit"}),
         Line({"window", "Projectenoverzicht"}), Line({"click", "actToonProjectInfo"}),
         Line({"window", "Informatie over project*"}),
         Line({"type", "edOmschrijving", "wordt niet bewaard"}), Line({"ready", "kill"})});
  ASSERT_TRUE(WaitForLog("ready kill")) << Log() << Output();
  palentor_.kill();
  ASSERT_TRUE(palentor_.waitForFinished(10000));
  // Sound as the kill left them, without a repair.
  for (const char* db : {"/data/zyl1", "/data/zyl2"})
    EXPECT_EQ(UnsoundTables(inst + db), std::vector<std::string>{}) << db;
  WithSession([](TZylSession& session) {
    ASSERT_EQ(session.ProjectCount(), 1);
    EXPECT_EQ(session.GetProject(0)->GetOmschrijving(), "Gevel en kozijnen");
  });
  // The program starts again without a word of its databases.
  Start({Line({"window", "Projectenoverzicht"}), Line({"menu", "Project", "Sluit programma"})});
  ExpectCleanEnd("Sluit programma");
  const std::string log = Log();
  size_t messages = 0;
  for (size_t at = log.find("shown Palentor\n"); at != std::string::npos;
       at = log.find("shown Palentor\n", at + 1))
    ++messages;
  EXPECT_EQ(messages, 1u) << "only the start-up form, no message box\n" << log;
}

// The maker's data-entry mode is on only where the marker file below the
// program's folder holds the access text as its first line: then the main
// window says so in its title, the print menus show each letter's id after
// its name and a letter's preview offers "Ontwerp", which opens the
// letter's template editor. Without the file, or with another first line,
// the program is as every painter has it.
TEST_F(PalentorLifecycle, OnlyTheMarkerFileWithTheAccessTextSwitchesOnTheDataEntryMode) {
  FirstUseDone();
  const fs::path marker = fs::path(inst) / "bin/invoer/invoer.dat";
  struct Case {
    const char* firstLine;  // nullptr: no marker file
    bool invoer;
  };
  for (const Case& c : {Case{"3x9=27", true}, Case{nullptr, false}, Case{"3x9=27 ", false}}) {
    SCOPED_TRACE(c.firstLine != nullptr ? c.firstLine : "no marker file");
    fs::remove_all(marker.parent_path());
    if (c.firstLine != nullptr) {
      fs::create_directories(marker.parent_path());
      std::ofstream(marker) << c.firstLine << "\nmeer\n";
    }
    std::vector<std::string> walk = {
        Line({"window", c.invoer ? "Projectenoverzicht (invoerversie)" : "Projectenoverzicht"}),
        Line({"menu", "Archiefbestanden", "Personeel"}), Line({"window", "Personeel"}),
        Line({"menu", "Bestand", "Print",
              c.invoer ? "Overzicht personeel (108)" : "Overzicht personeel"}),
        Line({"window", "Overzicht personeel"})};
    if (c.invoer) {
      walk.push_back(Line({"click", "btnOntwerp"}));
      walk.push_back(Line({"window", "Opmaak voor overzicht alle personeelsleden (invoer)"}));
    } else {
      walk.push_back(Line({"expect-hidden", "btnOntwerp"}));
    }
    walk.push_back(Line({"ready", "seen"}));
    Start(walk);
    ASSERT_TRUE(WaitForLog("ready seen")) << Log() << Output();
    palentor_.terminate();
    ExpectCleanEnd("SIGTERM");
  }
}

}  // namespace
