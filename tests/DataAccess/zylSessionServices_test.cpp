// The session's services as InstallSessionServices puts them in: the
// start-up update check follows the "Updates controleren" setting and the
// maker's update address, asks with the company's details, runs beside the
// start-up, and a found update is offered (the update dialog) only once the
// user is free for it.
#include "DataAccess/zylSessionServicesU.h"

#include <gtest/gtest.h>

#include "All/VVersionInfo.h"
#include "classes/memento/memento.h"
#include "classes/zylSettingsU.h"
#include "common/testHttpsServer.h"
#include "sessionInstallFixture.h"

namespace {

class SessionServicesTest : public TSessionInstallTest {
 protected:
  // The session with its services on an installation whose maker data names
  // the test's update server (or none), and whose settings hold moment;
  // runs the start-up.
  TZylSession& Start(TUpdateTime moment, bool withAddress) {
    std::string zys = ReadWholeFile(ZylSourceFile("resources/Palentor.zys"));
    const std::string key = "UPDATE_URL =";
    zys.insert(zys.find(key) + key.size(),
               withAddress ? " " + server.HostAndPath("/update.php") : std::string());
    home.WriteFile("inst/bin/Palentor.zys", zys);
    std::filesystem::create_directories(settingsDir);
    std::filesystem::remove(SettingsFile());
    TZylSettingsRecord settings;
    auto mementos = CreateMementoHandler();
    LoadSettingsFile(SettingsFile(), settings, *mementos);  // a new installation's values
    settings.SetInt32(settingsoffset::UpdateCode, updateTime2Integer(moment));
    SaveSettingsFile(SettingsFile(), settings, *mementos);
    home.WriteFile("config/Palentor/userData.ini",
                   "[licentie]\nnaam=Schilder & Zn\nplaats=Den Bosch\nemail=info@schilder.nl\n");

    TZylSession& s = Create();
    TSessionServiceOptions options;
    options.downloadPolicy.caFile = ca;
    options.whenFree = [this](std::function<void()> offer) { offers.push_back(std::move(offer)); };
    InstallSessionServices(s, options);
    s.LoadZylSoftware();
    s.Initialize();
    return s;
  }

  std::string ca = home / "ca.pem";
  TTestHttpsServer server{ca};
  std::vector<std::function<void()>> offers;
};

TEST_F(SessionServicesTest, TheCheckFollowsTheSettingAndOffersAFoundUpdateWhenTheUserIsFree) {
  const std::string sha(64, 'c');
  const std::string update =
      R"({"needsUpdate":true,"updateUrl":"https://u.example/setup","updateInfoUrl":)"
      R"("https://u.example/info","updateSha256":")" +
      sha + "\"}";
  struct Case {
    const char* what;
    TUpdateTime moment;
    bool withAddress;
    std::string reply;
    bool asked, offered;
  } cases[] = {
      {"every start, an update", utBijElkGebruik, true, update, true, true},
      {"every start, none", utBijElkGebruik, true, R"({"needsUpdate":false})", true, false},
      {"by hand only", utHandmatig, true, update, false, false},
      {"no update address", utBijElkGebruik, false, update, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offers.clear();
    server.SetReply("/update.php", {200, c.reply});
    const size_t before = server.Requests().size();
    TZylSession& s = Start(c.moment, c.withAddress);
    // The start-up is over before the reply is handled: nothing offered yet.
    EXPECT_TRUE(offers.empty());
    EXPECT_TRUE(ui->CallsOf("ShowUpdateForm").empty());
    // Until the check (when one started) has ended: its message popup closed.
    ASSERT_TRUE(s.MainThreadQueue().WaitFor(
        [&] {
          return ui->CallsOf("CreateMessageForm").size() == ui->CallsOf("CloseMessageForm").size();
        },
        std::chrono::seconds(10)));
    ASSERT_EQ(server.Requests().size(), before + (c.asked ? 1 : 0));
    // The service's keys in their order, the company's name and place from
    // its details.
    if (c.asked) {
      EXPECT_EQ(server.Requests().back().line,
                "GET /update.php?licentiehouder=Schilder+%26+Zn&versie=" +
                    TVVersionInfo::ProgramVersion() +
                    "&updateTime=1001&plaats=Den+Bosch&gelijkeVersieOk=false HTTP/1.1");
    }
    ASSERT_EQ(offers.size(), c.offered ? 1u : 0u);
    if (!c.offered) continue;
    offers[0]();
    EXPECT_EQ(ui->CallsOf("ShowUpdateForm"),
              std::vector<std::string>{"https://u.example/setup|https://u.example/info|" + sha});
    EXPECT_EQ(ui->CallsOf("ShowMessage"), std::vector<std::string>{});
  }
}

}  // namespace
