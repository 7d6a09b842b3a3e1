// Palentor as a user starts it: installed by the install step into a home of
// its own, started on an Xvfb server of the test's own, its main window
// photographed and closed through the window system; afterwards the program
// has ended with status 0, every table of both databases verifies clean and
// the databases block is free.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <chrono>
#include <filesystem>
#include <thread>

#include "All/backupTime.h"
#include "All/widgets/qtTestApp.h"
#include "All/zylShell.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/zylSessionNawU.h"
#include "UI/xvfbServer.h"
#include "app/installedProgram.h"
#include "app/tableCheck.h"
#include "app/x11Screen.h"
#include "classes/memento/memento.h"
#include "classes/zylSettingsU.h"
#include "common/tempFolder.h"
#include "platform/singleInstance.h"

namespace fs = std::filesystem;

namespace {

TEST(PalentorSmoke, StartsOnTheDemoShowsTheMainWindowAndClosesClean) {
  TestApp();
  TTempFolder home;
  const std::string data = home.MakeDir("data"), config = home.MakeDir("config");
  const std::string runtime = home.MakeDir("run");
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(data));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
  InstallProgram(env);
  if (HasFatalFailure()) return;
  const std::string inst = data + "/Palentor";
  // The menu entries and metadata as installed, full program paths and all.
  for (const QStringList& check :
       {QStringList{"desktop-file-validate",
                    QString::fromStdString(data + "/applications/nl.palentor.Palentor.desktop"),
                    QString::fromStdString(data + "/applications/nl.palentor.ZylBackup.desktop"),
                    QString::fromStdString(data + "/applications/nl.palentor.ZylDirs.desktop")},
        QStringList{
            "appstreamcli", "validate", "--no-net",
            QString::fromStdString(data + "/metainfo/nl.palentor.Palentor.metainfo.xml")}}) {
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(check[0], check.mid(1));
    ASSERT_TRUE(validate.waitForFinished(60000)) << check[0].toStdString();
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
  }

  // The user has given an address, passed the first use and backs up by hand.
  WriteFirstUseDone(config + "/Palentor");

  TXvfbServer server;
  ASSERT_EQ(server.Start(), "");
  env.insert("DISPLAY", server.Name());
  env.insert("QT_QPA_PLATFORM", "xcb");
  QProcess palentor;
  palentor.setProcessEnvironment(env);
  palentor.setProcessChannelMode(QProcess::MergedChannels);
  palentor.start(QString::fromStdString(inst + "/bin/Palentor"));
  ASSERT_TRUE(palentor.waitForStarted(10000));

  TX11Screen screen(server.Name().toStdString());
  ASSERT_TRUE(screen.Open());
  unsigned long mainWindow = 0;
  for (int i = 0; i < 300 && mainWindow == 0 && palentor.state() == QProcess::Running; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    mainWindow = screen.FindWindow("Projectenoverzicht");
  }
  if (mainWindow == 0) {
    const std::string titles = screen.Titles();
    screen.Grab().save(QStringLiteral(ZYL_BUILD_DIR "/palentor-failed.png"));
    palentor.kill();
    palentor.waitForFinished(5000);
    FAIL() << "geen hoofdvenster; wel: " << titles << "\n" << palentor.readAll().toStdString();
  }
  EXPECT_TRUE(platform::SingleInstanceHeld(kPalentorDatabasesBlock));
  // Let it paint (and check its tables) before the photograph.
  std::this_thread::sleep_for(std::chrono::milliseconds(5000));
  const QImage shot = screen.Grab();
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height() && colours.size() < 8; y += 7)
    for (int x = 0; x < shot.width() && colours.size() < 8; x += 7)
      colours.insert(shot.pixel(x, y));
  EXPECT_GE(colours.size(), 8) << "the screen is blank";
  EXPECT_TRUE(shot.save(QStringLiteral(ZYL_BUILD_DIR "/palentor-main.png")));

  // The window may be busy (its start-up check of the databases) and let a
  // close request pass, as a user would find: ask again until it ends.
  bool ended = false;
  for (int i = 0; i < 20 && !ended; ++i) {
    screen.SendCloseRequest(mainWindow);
    ended = palentor.waitForFinished(3000);
  }
  if (!ended) {
    screen.Grab().save(QStringLiteral(ZYL_BUILD_DIR "/palentor-failed.png"));
    ADD_FAILURE() << "still open: " << screen.Titles();
    palentor.kill();
    palentor.waitForFinished(5000);
  }
  const std::string output = palentor.readAll().toStdString();
  ASSERT_TRUE(ended) << "Palentor sloot niet:\n" << output;
  EXPECT_EQ(palentor.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(palentor.exitCode(), 0) << output;

  for (const char* db : {"/data/zyl1", "/data/zyl2"})
    EXPECT_EQ(UnsoundTables(inst + db), std::vector<std::string>{}) << db;
  EXPECT_FALSE(platform::SingleInstanceHeld(kPalentorDatabasesBlock));
}

}  // namespace
