// The session's tests run in a demo installation of their own: a fresh
// folder that is the user's config and data home (XDG variables pointed at
// it), an installation with bin/ (the shipped maker data file), help/ and
// data/zyl1, and the user database in the data home, both laid out with the
// demo catalogue as the installation step does. The session works on the
// engine's default session (the model's headers and the dataset layer's
// cannot meet in one file), with the recording user interface.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionU.h"
#include "briefKlassen.h"
#include "common/tempFolder.h"
#include "recordingSessionUI.h"

// A file or folder of the source tree.
inline std::string ZylSourceFile(const std::string& rel) {
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  return (std::filesystem::path(root != nullptr ? root : ".") / rel).string();
}

// The message of the exception f raises; empty when none.
inline std::string SessionErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}

class TSessionInstallTest : public ::testing::Test {
 protected:
  TSessionInstallTest()
      : configHome_("XDG_CONFIG_HOME", home / "config"), dataHome_("XDG_DATA_HOME", home / "data") {
    install = home.MakeDir("inst");
    bin = home.MakeDir("inst/bin");
    home.MakeDir("inst/help");
    std::filesystem::copy_file(ZylSourceFile("resources/Palentor.zys"), bin + "/Palentor.zys");
    zyl1 = install + "/data/zyl1";
    zyl2 = home / "data/Palentor/data/zyl2";
    settingsDir = home / "config/Palentor";
    documenten = home / "data/Palentor/projecten";
    MakeDatabases(zyl1, zyl2);
    LoadDemoCatalogue(zyl1, zyl2, ZylSourceFile("resources/demo"));
  }
  ~TSessionInstallTest() override { FreeSession(); }

  // The program's session on the installation, with the recording user
  // interface (ui) and the parameters given.
  TZylSession& Create(std::vector<std::string> params = {}, TCodeClock clock = {}) {
    FreeSession();
    auto recording = std::make_unique<TRecordingSessionUI>();
    ui = recording.get();
    RegisterDemoBrieven(*ui);
    TZylSessionOptions options;
    options.programDir = bin;
    options.params = std::move(params);
    options.clock = std::move(clock);
    return CreateSession(true, std::move(recording), std::move(options));
  }

  std::string SettingsFile() const { return settingsDir + "/Palentor.dat"; }

  TTempFolder home;

 private:
  ScopedEnv configHome_;
  ScopedEnv dataHome_;

 protected:
  std::string install, bin, zyl1, zyl2, settingsDir, documenten;
  TRecordingSessionUI* ui = nullptr;
};
