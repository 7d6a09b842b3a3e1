// The update dialog offscreen against a loopback server and the test's HTTPS
// server, and the update history: the installer at its fixed name, with the
// SHA-256 the reply gave or without one, the description read as rich text,
// the questions on closing, one message for two failed downloads, and
// "Installeren" that runs nothing but opens the folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <filesystem>
#include <fstream>

#include "All/widgets/qtTestApp.h"
#include "DataAccess/loopbackHttpServer.h"
#include "DataAccess/mainThreadQueueU.h"
#include "DataAccess/recordingSessionUI.h"
#include "UI/main/checkUpdateFormU.h"
#include "UI/main/core/updateBestandenU.h"
#include "UI/main/updateHistoryFormU.h"
#include "UI/uiTestSupport.h"
#include "common/tempFolder.h"
#include "common/testHttpsServer.h"
#include "platform/openerMark.h"
#include "platform/sha256.h"

namespace fs = std::filesystem;

namespace {

class UpdateFormTest : public ::testing::Test {
 protected:
  UpdateFormTest() {
    TestApp();
    policy.plainHttpHost = "127.0.0.1";
    updates = dir.MakeDir("updates") + "/";
  }

  bool WachtOp(const std::function<bool()>& klaar) {
    return queue.WaitFor(klaar, std::chrono::seconds(10));
  }
  static std::string Sha256Of(const std::string& data) {
    platform::TSha256 hash;
    hash.Add(data.data(), data.size());
    return hash.HexDigest();
  }

  TTempFolder dir;
  std::string updates;
  TDownloadPolicy policy;
  TMainThreadQueue queue;
  TRecordingSessionUI ui;
  TLoopbackHttpServer server;
  // The folder "opened" by a program that only leaves a mark.
  TOpenerMark opener{dir.Path()};
};

TEST_F(UpdateFormTest, ACompleteDownloadIsKeptAtItsFixedNameAndInstallingOpensOnlyItsFolder) {
  const std::string body = "Nieuw in deze versie";
  server.SetReply({200, body});
  TcheckUpdateForm form(queue, updates, policy);
  EXPECT_FALSE(form.btnInstalleren->isEnabled());
  form.Start(server.Url("/Palentor-setup.exe"), server.Url("/info.rtf"), Sha256Of(body));
  EXPECT_FALSE(form.btnInstalleren->isEnabled()) << "not while downloading";
  ASSERT_TRUE(WachtOp([&] { return !form.DownloadBezig(); }));
  EXPECT_EQ(form.GetSetupFile(), updates + "Palentor-update");
  EXPECT_TRUE(fs::is_regular_file(form.GetSetupFile()));
  EXPECT_FALSE(fs::exists(updates + "Palentor-setup.exe")) << "never the address's name";
  EXPECT_EQ(form.wpUpdateInfo->toPlainText().toStdString(), body);
  EXPECT_TRUE(TextAtScreenSize(form.wpUpdateInfo));
  EXPECT_TRUE(form.btnInstalleren->isEnabled());

  // Closing without installing asks; Nee keeps the dialog.
  ui.answers["Waarschuw"] = mrNo;
  EXPECT_FALSE(form.close());
  EXPECT_EQ(ui.CallsOf("Waarschuw").back().rfind("Update nog niet geïnstalleerd|", 0), 0u);

  form.btnInstalleren->click();
  EXPECT_TRUE(form.InstallGekozen());
  EXPECT_EQ(form.result(), 1);
  EXPECT_TRUE(fs::is_regular_file(form.GetSetupFile())) << "the file stays";
  EXPECT_EQ(opener.Opened(), updates);
}

TEST_F(UpdateFormTest, InstallingStaysDisabledWhenTheFileIsGone) {
  server.SetReply({200, "x"});
  TcheckUpdateForm form(queue, updates, policy);
  form.Start(server.Url("/a"), server.Url("/b"), Sha256Of("x"));
  ASSERT_TRUE(WachtOp([&] { return !form.DownloadBezig(); }));
  fs::remove(form.GetSetupFile());
  form.UpdateActies();
  EXPECT_FALSE(form.btnInstalleren->isEnabled());
}

TEST_F(UpdateFormTest, TwoFailedDownloadsGiveOneMessageAndResultTwo) {
  server.SetReply({404, "weg"});
  TcheckUpdateForm form(queue, updates, policy);
  form.Start(server.Url("/a"), server.Url("/b"), Sha256Of("weg"));
  ASSERT_TRUE(WachtOp([&] { return !ui.CallsOf("ShowMessage").empty(); }));
  queue.WaitFor([] { return false; }, std::chrono::milliseconds(300));
  QApplication::processEvents();
  ASSERT_EQ(ui.CallsOf("ShowMessage").size(), 1u);
  EXPECT_EQ(
      ui.CallsOf("ShowMessage")[0].rfind("Er is een fout opgetreden tijdens het downloaden.", 0),
      0u);
  EXPECT_EQ(form.result(), 2);
  EXPECT_FALSE(fs::exists(form.GetSetupFile()));
}

TEST_F(UpdateFormTest, ClosingDuringTheDownloadAsksAndYesCancelsBoth) {
  TLoopbackHttpServer::Reply traag;
  traag.body = "nooit helemaal";
  traag.stall = true;
  server.SetReply(traag);
  TcheckUpdateForm form(queue, updates, policy);
  form.Start(server.Url("/a"), server.Url("/b"), Sha256Of(traag.body));
  ui.answers["Waarschuw"] = mrNo;
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.DownloadBezig());
  EXPECT_EQ(ui.CallsOf("Waarschuw").back(),
            "Bezig met downloaden|Weet u zeker dat u wilt stoppen|True|False|7");
  ui.answers["Waarschuw"] = mrOk;
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.DownloadBezig());
  EXPECT_EQ(form.result(), 2);
  EXPECT_FALSE(fs::exists(form.GetSetupFile()));
}

// A new version with another digest than the update check gave is refused
// with one message; nothing stays to install.
TEST_F(UpdateFormTest, AWrongDigestEndsTheDialogWithOneMessageAndNoFile) {
  server.SetReply({200, "nieuwe versie"});
  TcheckUpdateForm form(queue, updates, policy);
  form.Start(server.Url("/setup"), server.Url("/info"), Sha256Of("andere versie"));
  ASSERT_TRUE(WachtOp([&] { return !ui.CallsOf("ShowMessage").empty(); }));
  queue.WaitFor([] { return false; }, std::chrono::milliseconds(300));
  QApplication::processEvents();
  EXPECT_EQ(
      ui.CallsOf("ShowMessage"),
      std::vector<std::string>{"Er is een fout opgetreden tijdens het downloaden.\r\nFout: De "
                               "SHA-256-controlesom van " +
                               server.Url("/setup") + " klopt niet; het bestand is niet bewaard"});
  EXPECT_EQ(form.result(), 2);
  EXPECT_FALSE(fs::exists(form.GetSetupFile()));
  EXPECT_FALSE(form.btnInstalleren->isEnabled());
}

// As the update service answers: no digest, the description an RTF page.
// Over HTTPS with the certificate checked, the new version is kept to be
// installed from its folder, and the description shows as rich text; one
// cut off at the description's bound is named, not shown half.
TEST_F(UpdateFormTest, WithoutADigestTheVersionIsKeptAndTheDescriptionShowsAsRichText) {
  TTestHttpsServer tls(dir / "ca.pem");
  TDownloadPolicy https;
  https.caFile = dir / "ca.pem";
  tls.SetReply("/Palentor-setup", {200, "nieuwe versie"});
  tls.SetReply("/info.rtf", {200, R"({\rtf1\ansi {\b Nieuw} in deze versie\par})"});
  std::string lang = R"({\rtf1\ansi )";
  while (lang.size() <= kMaxUpdateTekst)
    lang += R"(Nog een regel\par )";
  tls.SetReply("/lang.rtf", {200, lang + "}"});
  struct Case {
    const char* info;
    std::string shown;
    bool bold;
  } cases[] = {
      {"/info.rtf", "Nieuw in deze versie", true},
      {"/lang.rtf", "De beschrijving van de update kan niet worden getoond: ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    fs::remove(updates + "Palentor-update");
    TcheckUpdateForm form(queue, updates, https);
    form.Start(tls.Url("/Palentor-setup"), tls.Url(c.info), "");
    ASSERT_TRUE(WachtOp([&] { return !form.DownloadBezig(); }));
    EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
    EXPECT_EQ(ReadWholeFile(form.GetSetupFile()), "nieuwe versie");
    EXPECT_TRUE(form.btnInstalleren->isEnabled());
    EXPECT_TRUE(form.btnPrint->isEnabled());
    const std::string shown = form.wpUpdateInfo->toPlainText().toStdString();
    EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown);
    QTextCursor start(form.wpUpdateInfo->document());
    start.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(start.charFormat().fontWeight() >= QFont::Bold, c.bold);
    form.btnInstalleren->click();
  }
}

TEST_F(UpdateFormTest, TheHistoryShowsAnyFileAsBoundedPlainTextWithinTheScreen) {
  const std::string file = dir.WriteFile(
      "updateHistory.txt", "<b>versie 2</b>\n" + std::string(2 * kMaxUpdateTekst, 'r'));
  TupdateHistoryForm form;
  EXPECT_EQ(form.windowTitle(), "Updates");
  EXPECT_EQ(form.GetClassID(), 1117);
  form.Laad(file);
  const std::string shown = form.RT->toPlainText().toStdString();
  EXPECT_EQ(shown.rfind("<b>versie 2</b>\n", 0), 0u);
  EXPECT_EQ(shown.size(), kMaxUpdateTekst);
}

}  // namespace
