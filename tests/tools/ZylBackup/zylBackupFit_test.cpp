// ZylBackup's windows as a painter sees them, at the desktop's font, at 125 %
// and at 120 dpi: the main window, its settings, the warning before a
// restore, the archive chooser and the restore targets, each on the work
// area with its texts whole and Qt's own texts in Dutch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "All/widgets/qtTestApp.h"
#include "UI/baseForms/programStartU.h"
#include "UI/fitInspector.h"
#include "common/tempFolder.h"
#include "tools/ZylBackup/ZylBackupFormU.h"
#include "tools/ZylBackup/dirKindToDirFormU.h"

namespace {

class ZylBackupFit : public ::testing::TestWithParam<TFitScreen> {
 protected:
  ZylBackupFit() {
    UseFitScreen(GetParam(), tmp.Path());
    TestApp();
    PrepareProgram();
    tmp.WriteFile("Palentor/bin/Palentor", "program");
    tmp.WriteFile("config/Palentor/zylBackup.ini",
                  "[backup]\nverwijder oude backups=1\nAantal backups=2\nstrategie=3\n");
  }
  TTempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", tmp.Path()};
  std::string bin = tmp.MakeDir("Palentor/bin");
};

TEST_P(ZylBackupFit, EveryWindowFitsTheWorkAreaInDutch) {
  TFitFont font(GetParam());
  TFitInspector inspector(std::string("ZylBackup_") + GetParam().name + "_");
  inspector.answerYes = true;
  TmainForm form(bin, false);
  form.show();
  Settle(form);
  // A backup to choose: its size, kind and date show whole in the chooser.
  const std::string backups = form.Dirs()[dkBackup];
  ASSERT_FALSE(backups.empty());
  std::filesystem::create_directories(backups);
  std::ofstream(backups + "/ZylBackup_12-05-2026_01.zip") << std::string(33280, 'x');
  inspector.Inspect(form);
  form.ShowSettings();
  // "Doorgaan J/N" answered yes, then the archive chooser (cancelled).
  form.RestoreButton()->click();
  std::vector<backup::TdirKindInfo> kinds = backup::RestorableKinds(form.Dirs());
  form.TargetsForm().Execute("Directories waarnaar de backup terug gezet wordt", kinds);
  EXPECT_EQ(inspector.faults, std::vector<std::string>{}) << inspector.AllFaults();
}

INSTANTIATE_TEST_SUITE_P(Screens, ZylBackupFit, ::testing::ValuesIn(kFitScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
