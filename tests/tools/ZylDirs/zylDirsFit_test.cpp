// ZylDirs' windows as a painter sees them, at the desktop's font, at 125 %
// and at 120 dpi: the folders, the copy window and the macros, each on the
// work area with its texts whole and Qt's own texts in Dutch.
#include <gtest/gtest.h>

#include "All/widgets/qtTestApp.h"
#include "UI/baseForms/programStartU.h"
#include "UI/fitInspector.h"
#include "common/tempFolder.h"
#include "tools/ZylDirs/dirMacrosFormU.h"
#include "tools/ZylDirs/mainFormU.h"

namespace {

class ZylDirsFit : public ::testing::TestWithParam<TFitScreen> {
 protected:
  ZylDirsFit() {
    UseFitScreen(GetParam(), tmp.Path());
    TestApp();
    PrepareProgram();
    tmp.WriteFile("Palentor/bin/Palentor", "program");
  }
  TTempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  std::string bin = tmp.MakeDir("Palentor/bin");
};

TEST_P(ZylDirsFit, EveryWindowFitsTheWorkAreaInDutch) {
  TFitFont font(GetParam());
  TFitInspector inspector(std::string("ZylDirs_") + GetParam().name + "_");
  TmainForm form(bin);
  form.show();
  Settle(form);
  inspector.Inspect(form);
  form.ShowCopyDirs();
  TdirMacrosForm macros(&form);
  macros.Execute();
  EXPECT_EQ(inspector.faults, std::vector<std::string>{}) << inspector.AllFaults();
}

INSTANTIATE_TEST_SUITE_P(Screens, ZylDirsFit, ::testing::ValuesIn(kFitScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
