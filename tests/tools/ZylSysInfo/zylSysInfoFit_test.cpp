// ZylSysInfo's window as a painter sees it, at the desktop's font, at 125 %
// and at 120 dpi: on the work area with its texts whole.
#include <gtest/gtest.h>

#include "All/widgets/qtTestApp.h"
#include "UI/baseForms/programStartU.h"
#include "UI/fitInspector.h"
#include "common/tempFolder.h"
#include "tools/ZylSysInfo/zylSysInfoU.h"
#include "tools/core/sampleSysFacts.h"

namespace {

class ZylSysInfoFit : public ::testing::TestWithParam<TFitScreen> {
 protected:
  ZylSysInfoFit() {
    UseFitScreen(GetParam(), tmp.Path());
    TestApp();
    PrepareProgram();
    tmp.WriteFile("Palentor", "program");
  }
  TTempFolder tmp;
};

TEST_P(ZylSysInfoFit, TheWindowFitsTheWorkArea) {
  TFitFont font(GetParam());
  TFitInspector inspector(std::string("ZylSysInfo_") + GetParam().name + "_");
  TForm1 form(tmp.Path(), SampleFacts());
  ASSERT_TRUE(form.CheckProgramDir());
  form.show();
  Settle(form);
  inspector.Inspect(form);
  EXPECT_EQ(inspector.faults, std::vector<std::string>{}) << inspector.AllFaults();
}

INSTANTIATE_TEST_SUITE_P(Screens, ZylSysInfoFit, ::testing::ValuesIn(kFitScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
