// ZylVerzend's windows as a painter sees them, at the desktop's font, at 125 %
// and at 120 dpi: the report window, the large tables and the file chooser,
// each on the work area with its texts whole and Qt's own texts in Dutch.
#include <gtest/gtest.h>

#include <filesystem>

#include "All/widgets/qtTestApp.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "UI/baseForms/programStartU.h"
#include "UI/fitInspector.h"
#include "common/tempFolder.h"
#include "tools/ZylVerzend/ZylVerzendMainU.h"

namespace {

class ZylVerzendFit : public ::testing::TestWithParam<TFitScreen> {
 protected:
  ZylVerzendFit() {
    UseFitScreen(GetParam(), tmp.Path());
    TestApp();
    PrepareProgram();
    tmp.WriteFile("Palentor/bin/Palentor", "program");
    tmp.MakeDir("Palentor/help");
    tmp.WriteFile("Palentor/bin/Palentor.zys", "EMAIL=\n");
    tmp.WriteFile("config/Palentor/userData.ini", "[licentie]\nnaam=J. de Vries\n");
    const std::string zyl2 = tmp / "data/Palentor/data/zyl2";
    std::filesystem::create_directories(zyl2);
    MakeDatabases(tmp.MakeDir("Palentor/data/zyl1"), zyl2);
  }
  TTempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  std::string bin = tmp.MakeDir("Palentor/bin");
};

TEST_P(ZylVerzendFit, EveryWindowFitsTheWorkAreaInDutch) {
  TFitFont font(GetParam());
  TFitInspector inspector(std::string("ZylVerzend_") + GetParam().name + "_");
  TForm1 form(bin);
  ASSERT_TRUE(form.CheckSetup());
  form.show();
  Settle(form);
  inspector.Inspect(form);
  form.ShowLargeTables();
  std::string chosen;
  form.chooseFile(chosen);
  EXPECT_EQ(inspector.faults, std::vector<std::string>{}) << inspector.AllFaults();
}

INSTANTIATE_TEST_SUITE_P(Screens, ZylVerzendFit, ::testing::ValuesIn(kFitScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
