// The update check as Palentor runs it, in process and offscreen: the
// program's own start-up, session services and main window against an HTTPS
// update server of the test's own (its certificate authority trusted by the
// test alone). With "Updates controleren" at every start the check runs
// beside the start-up and its update dialog opens at the main window; with
// "Handmatig" nothing is asked until the menu's check, whose dialog opens
// too. "Installeren" keeps the checked file and opens its folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>

#include "All/widgets/qtTestApp.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/firstUseFormU.h"
#include "UI/main/checkUpdateFormU.h"
#include "UI/main/mainFormU.h"
#include "UI/splashFormU.h"
#include "app/palentorProgram.h"
#include "classes/memento/memento.h"
#include "classes/zylSettingsU.h"
#include "common/tempFolder.h"
#include "common/testHttpsServer.h"
#include "platform/process.h"
#include "platform/sha256.h"

namespace fs = std::filesystem;

namespace {

// The user: runs the start-up form, gives an e-mail address when asked,
// confirms the first use, and in the update dialog waits for the download
// and chooses "Installeren". Any other window is a failure.
class TUpdateUser : public TModalRunner {
 public:
  TUpdateUser() { previous_ = SetModalRunner(this); }
  ~TUpdateUser() override { SetModalRunner(previous_); }

  int RunModal(QDialog& form) override {
    form.setResult(0);
    if (auto* splash = dynamic_cast<Tsplashform*>(&form)) {
      splash->show();
      splash->RunStartup();
      QApplication::processEvents();
      if (splash->isVisible()) splash->done(splash->result());
      return splash->result();
    }
    form.show();
    QApplication::processEvents();
    if (auto* email = dynamic_cast<TaskEmailForm*>(&form)) {
      email->EmailEdit()->setText("schilder@example.org");
      email->OkButton()->click();
    } else if (auto* firstUse = dynamic_cast<TFirstUseForm*>(&form)) {
      firstUse->OkButton()->click();
    } else if (auto* update = dynamic_cast<TcheckUpdateForm*>(&form)) {
      ++updateDialogs;
      EXPECT_TRUE(QTest::qWaitFor([update] { return !update->DownloadBezig(); }, 10000));
      update->btnInstalleren->click();
    } else {
      std::string text;
      for (QLabel* label : form.findChildren<QLabel*>())
        text += label->text().toStdString() + "|";
      for (QTextEdit* edit : form.findChildren<QTextEdit*>())
        text += edit->toPlainText().toStdString() + "|";
      ADD_FAILURE() << "unexpected window " << typeid(form).name() << " "
                    << form.windowTitle().toStdString() << ": " << text;
      form.done(0);
    }
    QApplication::processEvents();
    if (form.isVisible()) form.done(0);
    return form.result();
  }

  int updateDialogs = 0;

 private:
  TModalRunner* previous_ = nullptr;
};

class PalentorUpdate : public ::testing::Test {
 protected:
  PalentorUpdate()
      : data_("XDG_DATA_HOME", home / "data"),
        config_("XDG_CONFIG_HOME", home / "config"),
        runtime_("XDG_RUNTIME_DIR", PrivateRuntime()) {
    TestApp();
    const char* root = std::getenv("ZYL_TEST_SOURCE");
    const fs::path source = root != nullptr ? root : ".";
    // As the install step lays it out, with the maker's update address on
    // the test's server.
    bin = home.MakeDir("data/Palentor/bin");
    home.MakeDir("data/Palentor/help");
    std::string zys = ReadWholeFile(source / "resources/Palentor.zys");
    const std::string key = "UPDATE_URL =";
    zys.insert(zys.find(key) + key.size(), " " + server.HostAndPath("/update.php"));
    home.WriteFile("data/Palentor/bin/Palentor.zys", zys);
    const std::string zyl1 = home.MakeDir("data/Palentor/data/zyl1");
    const std::string zyl2 = home.MakeDir("data/Palentor/data/zyl2");
    MakeDatabases(zyl1, zyl2);
    LoadDemoCatalogue(zyl1, zyl2, source / "resources/demo");

    const std::string installer = "nieuwe versie van Palentor";
    platform::TSha256 sha;
    sha.Add(installer.data(), installer.size());
    server.SetReply("/update.php", {200, R"({"needsUpdate":true,"updateUrl":")" +
                                             server.Url("/Palentor-setup") +
                                             R"(","updateInfoUrl":")" + server.Url("/info.txt") +
                                             R"(","updateSha256":")" + sha.HexDigest() + "\"}"});
    server.SetReply("/Palentor-setup", {200, installer});
    server.SetReply("/info.txt", {200, "Wat er nieuw is"});
    platform::THttpPolicy policy;
    policy.caFile = ca;
    platform::SetProgramHttpPolicy(policy);
    // The folder "opened" by a program that only leaves a mark.
    platform::OpenerSettings opener;
    opener.program =
        home.WriteFile("opener.sh", "#!/bin/sh\necho \"$1\" > " + (home / "geopend") + "\n");
    fs::permissions(opener.program, fs::perms::owner_all);
    previousOpener_ = platform::Opener();
    platform::SetOpener(opener);
  }
  ~PalentorUpdate() override {
    platform::SetProgramHttpPolicy({});
    platform::SetOpener(previousOpener_);
  }

  std::string PrivateRuntime() {
    const std::string dir = home.MakeDir("run");
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    return dir;
  }

  // The settings a former run left: the update moment chosen, first use done.
  void StoreSettings(TUpdateTime moment) {
    const std::string file = home.MakeDir("config/Palentor") + "/Palentor.dat";
    TZylSettingsRecord settings;
    auto mementos = CreateMementoHandler();
    LoadSettingsFile(file, settings, *mementos);  // a new installation's values
    settings.SetInt32(settingsoffset::UpdateCode, updateTime2Integer(moment));
    settings.SetFlag(settingsoffset::EersteGebruik, false);
    SaveSettingsFile(file, settings, *mementos);
  }

  // Runs Palentor's main block with the scenario as its event loop.
  int RunProgram(const std::function<void(TMainForm&)>& scenario) {
    RegisterPalentorForms();
    TProgramParts parts = PalentorProgramParts({});
    parts.env.sessionOptions.programDir = bin;
    parts.env.screenSize = [] { return QSize(kMinScreenWidth, kMinScreenHeight); };
    QWidget* shown = nullptr;
    auto prepare = parts.prepareMainForm;
    parts.prepareMainForm = [&](QWidget& window) {
      prepare(window);
      shown = &window;
    };
    parts.runMessageLoop = [&] {
      auto* form = dynamic_cast<TMainForm*>(shown);
      if (form == nullptr || !QTest::qWaitFor([form] { return form->Initialised(); }, 10000)) {
        ADD_FAILURE() << "the main window was never set up";
        return 1;
      }
      scenario(*form);
      return 0;
    };
    return ProgramMain(parts);
  }

  // The requests' paths, without their queries.
  std::vector<std::string> Asked() const {
    std::vector<std::string> paths;
    for (const auto& r : server.Requests()) {
      const size_t start = r.line.find(' ') + 1;
      paths.push_back(r.line.substr(start, r.line.find_first_of("? ", start) - start));
    }
    return paths;
  }

  // After "Installeren": the new version kept in the update folder, which
  // was opened, and nothing run.
  void ExpectKeptAndFolderOpened() {
    const std::string updates = ZylSession().GetDir(dkUpdates);
    EXPECT_EQ(ReadWholeFile(updates + "Palentor-update"), "nieuwe versie van Palentor");
    EXPECT_EQ(ReadWholeFile(home / "geopend"), updates + "\n");
  }

  TTempFolder home;
  std::string ca = home / "ca.pem";
  TTestHttpsServer server{ca};
  std::string bin;
  TUpdateUser user;

 private:
  ScopedEnv data_, config_, runtime_;
  platform::OpenerSettings previousOpener_;
};

TEST_F(PalentorUpdate, AtEveryStartTheCheckRunsBesideTheStartUpAndItsDialogOpensAtTheMainWindow) {
  StoreSettings(utBijElkGebruik);
  const int status = RunProgram([&](TMainForm&) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.updateDialogs > 0; }, 10000));
    // The check first, then both downloads side by side.
    std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), 3u);
    std::sort(asked.begin() + 1, asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/update.php", "/Palentor-setup", "/info.txt"}));
    ExpectKeptAndFolderOpened();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(user.updateDialogs, 1);
}

TEST_F(PalentorUpdate, ByHandNothingIsAskedUntilTheMenusCheckWhoseDialogOpensToo) {
  StoreSettings(utHandmatig);
  const int status = RunProgram([&](TMainForm& main) {
    QTest::qWait(500);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(user.updateDialogs, 0);
    main.Actie("actCheckUpdates")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.updateDialogs > 0; }, 10000));
    ExpectKeptAndFolderOpened();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.UpdateLoopt(); }, 10000));
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(user.updateDialogs, 1);
}

}  // namespace
