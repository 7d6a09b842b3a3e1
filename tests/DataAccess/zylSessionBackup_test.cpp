// The close-down starts the backup tool only when every save is done and
// every table is closed: a stand-in for the tool reports what it finds.
#include <chrono>
#include <filesystem>
#include <thread>

#include "DataAccess/zylSessionU.h"
#include "classes/zylSettingsU.h"
#include "sessionInstallFixture.h"

namespace fs = std::filesystem;

namespace {

TEST_F(TSessionInstallTest, TheBackupToolFindsTheSettingsCompleteAndEveryTableClosed) {
  fs::copy_file(ZYL_BACKUP_STAND_IN, bin + "/ZylBackup");
  const std::string report = home / "report.txt";
  ScopedEnv reportEnv("ZYL_STANDIN_REPORT", report);
  ScopedEnv settingsEnv("ZYL_STANDIN_SETTINGS", SettingsFile());
  ScopedEnv tablesEnv("ZYL_STANDIN_TABLES", zyl1 + ":" + zyl2);

  TZylSession& s = Create();
  s.Initialize();
  s.Settings().SetInt32(settingsoffset::BackupCode, backupTime2Integer(btNaElkGebruik));
  const TDateTime before = Now();
  s.update();
  EXPECT_EQ(ui->CallsOf("ShowMessage"), std::vector<std::string>{});

  // The tool runs on its own; it is given a generous while to report.
  for (int i = 0; i < 400 && !fs::exists(report); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string found = ReadWholeFile(report);
  EXPECT_EQ(found.rfind("args:-auto\nsettings:ok\ntables:", 0), 0u) << found;
  EXPECT_EQ(found.find("tables:0\n"), std::string::npos) << found;
  EXPECT_EQ(found.find("open:"), std::string::npos) << found;

  // The start time was stored before the settings were saved.
  TZylSettingsRecord stored;
  auto mementos = CreateMementoHandler();
  LoadSettingsFile(SettingsFile(), stored, *mementos);
  EXPECT_GE(stored.GetDate(settingsoffset::LaatsteBackup), before - 1.0 / 86400);
}

}  // namespace
