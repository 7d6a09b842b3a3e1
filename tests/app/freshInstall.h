// A fresh demo installation of Palentor in a home of its own, as the install
// step lays it out (the program folder with the maker's data file, the help
// folder, both databases with the demo catalogue; the XDG variables pointed
// at the home), and the program's main block run on it with the test's walk
// as its event loop, once the main window has been activated.
#pragma once

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "All/widgets/qtTestApp.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "UI/main/mainFormU.h"
#include "app/palentorProgram.h"
#include "common/tempFolder.h"

// A file or folder of the source tree.
inline std::string SourceFile(const std::string& rel) {
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  return (std::filesystem::path(root != nullptr ? root : ".") / rel).string();
}

class TFreshInstall {
 public:
  // beforeApp runs before the application object is made (a test that
  // gives the application a screen of its own).
  explicit TFreshInstall(const std::function<void(TTempFolder&)>& beforeApp = {})
      : data_("XDG_DATA_HOME", home / "data"),
        config_("XDG_CONFIG_HOME", home / "config"),
        runtime_("XDG_RUNTIME_DIR", PrivateRuntime()) {
    if (beforeApp) beforeApp(home);
    TestApp();
    bin = home.MakeDir("data/Palentor/bin");
    home.MakeDir("data/Palentor/help");
    std::filesystem::copy_file(SourceFile("resources/Palentor.zys"), bin + "/Palentor.zys");
    const std::string zyl1 = home.MakeDir("data/Palentor/data/zyl1");
    const std::string zyl2 = home.MakeDir("data/Palentor/data/zyl2");
    MakeDatabases(zyl1, zyl2);
    LoadDemoCatalogue(zyl1, zyl2, SourceFile("resources/demo"));
  }

  // Runs the program's main block with the walk as its event loop; adjust
  // changes the program's parts first (a screen of another size).
  int RunProgram(const std::function<void(TMainForm&)>& walk,
                 const std::function<void(TProgramParts&)>& adjust = {}) {
    RegisterPalentorForms();
    TZylSessionOptions options;
    options.programDir = bin;
    TProgramParts parts = PalentorProgramParts(std::move(options));
    if (adjust) adjust(parts);
    QWidget* shown = nullptr;
    auto prepare = parts.prepareMainForm;
    parts.prepareMainForm = [&](QWidget& window) {
      prepare(window);
      shown = &window;
    };
    parts.runMessageLoop = [&] {
      auto* main = dynamic_cast<TMainForm*>(shown);
      if (main == nullptr) {
        ADD_FAILURE() << "no main window";
        return 1;
      }
      if (!QTest::qWaitFor([main] { return main->Initialised(); }, 10000)) {
        ADD_FAILURE() << "the main window was never activated";
        return 1;
      }
      walk(*main);
      return 0;
    };
    return ProgramMain(parts);
  }

  TTempFolder home;
  std::string bin;

 private:
  std::string PrivateRuntime() {
    const std::string dir = home.MakeDir("run");
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return dir;
  }

  ScopedEnv data_, config_, runtime_;
};
