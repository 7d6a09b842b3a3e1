// The update check against a loopback server: the request, every kind of
// reply and HTTP error as the user sees it, the due rules, the update dialog
// it opens, and the download threads' progress, cancel, stall and the
// SHA-256 a downloaded file must have.
#include "DataAccess/updateCheckU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DataAccess/mainThreadQueueU.h"
#include "DataAccess/recordingSessionUI.h"
#include "common/tempFolder.h"
#include "common/testHttpsServer.h"
#include "loopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;

// Runs the update check and the download threads for real against servers on this machine and
// judges them by what those servers, the user interface recorder and the disk show afterwards. The
// context supplies the address, company data and typed password, and keeps what the handler hands
// back. A test sets the server's reply first, then makes a handler or thread, starts it and waits
// on the queue until the end callback has run; only then are results compared. The recorder and
// the servers are shared by the cases of a table test, so their logs are cleared or counted per
// case.
class UpdateContext : public TUpdateContext {
 public:
  std::string UpdateUrl() override { return url; }
  std::string ProgramVersion() override { return "1.0.0.0"; }
  int UpdateTimeCode() override { return 1002; }
  std::string CompanyName() override { return "Schilder & Zn"; }
  std::string CompanyPlace() override { return "Den Bosch"; }
  void SetLastUpdateCheck(TDateTime when) override { lastCheck = when; }
  // Answers as a user who confirmed the prompt, so only the text in password decides whether test
  // mode is granted. The prompts are kept to count them and read their wording.
  bool AskPassword(const std::string& prompt, std::string& typed) override {
    prompts.push_back(prompt);
    typed = password;
    return true;
  }
  std::string url;
  std::string password;
  TDateTime lastCheck = EmptyDate;
  std::vector<std::string> prompts;
};

// The test's policy: plain http to the loopback server only, short waits.
TDownloadPolicy LoopbackPolicy() {
  TDownloadPolicy policy;
  policy.plainHttpHost = "127.0.0.1";
  policy.connectTimeoutMs = 2000;
  // Must stay well below the 10 seconds the tests wait, so that a silent server ends in the
  // handler's own error and not in a failed wait.
  policy.readTimeoutMs = 2000;
  return policy;
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  // Runs before each test body, so a test that needs another address overwrites context.url
  // afterwards, before it makes its handler.
  void SetUp() override { context.url = server.Url(); }
  // Runs one check to its end callback.
  void RunCheck(TupdateHandler& handler) {
    bool ended = false;
    // The last argument asks for test mode; it is true only in the test that expects the password
    // prompt.
    handler.Start(
        true, true, [&](TupdateHandler&) { ended = true; }, false);
    // A fatal failure here leaves only this helper; the calling test goes on to its own
    // expectations.
    ASSERT_TRUE(queue.WaitFor([&] { return ended; }, 10s));
  }
  // What the check showed beyond its fixed progress texts.
  std::vector<std::string> Shown() {
    // Timed messages come first and message boxes after them, whatever their real order. A timed
    // one reads as text, bar, milliseconds, such as "Hallo|2500"; a box gets "box: " in front,
    // which lets a case tell which way a text was shown.
    std::vector<std::string> shown;
    for (const std::string& c : ui.CallsOf("ShowMessageFor"))
      if (c.rfind("Verbind", 0) != 0 && c.rfind("Informatie over update", 0) != 0)
        shown.push_back(c);
    for (const std::string& c : ui.CallsOf("ShowMessage"))
      shown.push_back("box: " + c);
    return shown;
  }
  TLoopbackHttpServer server;
  UpdateContext context;
  TMainThreadQueue queue;
  TRecordingSessionUI ui;
};

// The service's five keys in their order, the company's name and place
// encoded as a web form.
TEST_F(UpdateCheckTest, RequestCarriesTheCompanyVersionMomentPlaceAndEqualVersionFlag) {
  server.SetReply({200, R"({"needsUpdate":false})"});
  TupdateHandler handler(context, queue, kStandaardTestWachtwoord, LoopbackPolicy());
  RunCheck(handler);
  // The ampersand in the company's name must arrive as %26, or the server would read the rest of
  // the name as a new parameter.
  EXPECT_EQ(server.Requests(),
            std::vector<std::string>{"GET /update.php?licentiehouder=Schilder+%26+Zn&versie=1.0.0.0"
                                     "&updateTime=1002&plaats=Den+Bosch&gelijkeVersieOk=false "
                                     "HTTP/1.1"});
  EXPECT_NE(server.LastUserAgent().find("Mozilla/4.0 (compatible; MSIE 6.0; "), std::string::npos);
  // Also a check that found no update counts as a check, so the moment must have been handed to
  // the context.
  EXPECT_GT(context.lastCheck, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  // The message form frames the whole check: no other recorded call may come before its opening or
  // after its closing.
  EXPECT_EQ(ui.calls.front(), "CreateMessageForm");
  EXPECT_EQ(ui.calls.back(), "CloseMessageForm");
  EXPECT_FALSE(handler.NeedsUpdate());

  EXPECT_EQ(HttpEncode("Schilder & Zn"), "Schilder+%26+Zn");
  // Letters and the listed signs pass unchanged, the slash becomes %2f, and a letter outside ASCII
  // is written per UTF-8 byte in lower case: é is C3 A9, so %c3%a9. This source must therefore
  // stay stored as UTF-8.
  EXPECT_EQ(HttpEncode("a!$'()*-._@z/é"), "a!$'()*-._@z%2f%c3%a9");
}

TEST_F(UpdateCheckTest, TestModeAsksThePasswordAndUsesTheTestPage) {
  context.url = "https://updates.example/check/update.php";
  context.password = "VulMarn";
  // No policy is given, so the program's own applies; the https address passes it.
  TupdateHandler handler(context, queue, kStandaardTestWachtwoord);
  ui.answers["Waarschuw"] = mrOk;
  bool ended = false;
  handler.Start(
      false, false, [&](TupdateHandler&) { ended = true; }, true);
  EXPECT_EQ(context.prompts.size(), 1u);
  EXPECT_NE(context.prompts[0].find("server: Ja"), std::string::npos);
  // Cancelled straight after the start, so the test needs no answer from the address. The end
  // callback must still come, since the wait below depends on it.
  handler.Cancel();
  ASSERT_TRUE(queue.WaitFor([&] { return ended; }, 10s));

  UpdateContext other;
  other.url = context.url;
  other.password = "fout";
  // This handler is not started; only the address it builds is compared.
  TupdateHandler wrong(other, queue, kStandaardTestWachtwoord);
  // Without a matching password the normal address is asked.
  EXPECT_EQ(wrong.BuildRequestUrl(),
            "https://updates.example/check/update.php?licentiehouder=Schilder+%26+Zn&versie=1.0.0.0"
            "&updateTime=1002&plaats=Den+Bosch&gelijkeVersieOk=false");
}

// Two ways of telling are kept apart here: trouble in the content of a reply comes as a timed
// message, while a failed fetch comes as a box naming the address. A message without a show time
// is still shown, with the error behind it.
TEST_F(UpdateCheckTest, RepliesAsTheUserSeesThem) {
  // 71680 spaces. Parsed, they would give the analysis error with code 1001; the case expects the
  // size error and code 0, so the size must be judged before the content.
  std::string big(70 * 1024, ' ');
  std::string search = "box: Fout bij het zoeken naar een update. Foutmelding: ";
  // The address in brackets is without the query, whereas the 404 text itself names the full
  // request address.
  std::string tail = " (Internetadres: " + server.Url() + ")";
  struct Case {
    const char* what;
    TLoopbackHttpServer::Reply reply;
    std::vector<std::string> shown;  // a "~" entry: only its start is compared
    bool needsUpdate;
  } cases[] = {
      {"only needsUpdate false", {200, R"({"needsUpdate":false})"}, {}, false},
      {"message and time",
       {200, R"({"message":"Hallo","messageShowTime":2500,"needsUpdate":true,)"
             R"("updateUrl":"https://x.example/s","updateInfoUrl":"https://x.example/i"})"},
       {"Hallo|2500"},
       true},
      {"message without time",
       {200, R"({"message":"Hallo","needsUpdate":false})"},
       {"~Hallo\r\nFoutmelding: '"},
       false},
      {"a long time as given",
       {200, R"({"message":"Lang","messageShowTime":600000,"needsUpdate":false})"},
       {"Lang|600000"},
       false},
      {"empty message, update",
       {200, R"({"message":"","needsUpdate":true,"updateUrl":"https://x.example/s",)"
             R"("updateInfoUrl":"https://x.example/i"})"},
       {},
       true},
      {"no JSON",
       {200, "geen json"},
       {"~Er is een fout opgetreden bij het analyseren van de input.\r\nFoutmelding: "},
       false},
      {"empty reply",
       {200, ""},
       {"~Er is een fout opgetreden bij het analyseren van de input."},
       false},
      {"needsUpdate wrongly typed",
       {200, R"({"needsUpdate":"ja"})"},
       {"~Kan niet bepalen of er een update beschikbaar is. Foutmelding: '"},
       false},
      {"missing needsUpdate",
       {200, R"({"updateUrl":"https://x.example/s"})"},
       {"~Kan niet bepalen of er een update beschikbaar is."},
       false},
      {"too large", {200, big}, {"~" + search + "Het antwoord van de server is groter dan"}, false},
      {"403",
       {403, "nee"},
       {search +
        "Fout bij het downloaden: U heeft niet voldoende rechten voor toegang tot de "
        "server op 127.0.0.1,\r\nFoutcode: 403" +
        tail},
       false},
      {"404",
       {404, "weg"},
       {search + "Fout bij het downloaden: Kan de server op " + server.Url() +
        "?licentiehouder=Schilder+%26+Zn&versie=1.0.0.0&updateTime=1002&plaats=Den+Bosch"
        "&gelijkeVersieOk=false niet vinden. Probeer het later nog een keer,\r\nFoutcode: 404" +
        tail},
       false},
      {"500",
       {500, "kapot"},
       {search + "Fout bij het downloaden: Onbekende fout,\r\nFoutcode: 500" + tail},
       false},
      {"hang-up", {200, "", 1, 0, false, true}, {"~" + search}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.SetReply(c.reply);
    // The recorder outlives a case, so without this the messages of earlier cases would be counted
    // again. The handler is new each time and carries no answer over.
    ui.calls.clear();
    TupdateHandler handler(context, queue, "", LoopbackPolicy());
    RunCheck(handler);
    std::vector<std::string> shown = Shown();
    // Fatal on purpose: the loop below indexes c.shown by the length of shown, which is valid only
    // when both are equally long.
    ASSERT_EQ(shown.size(), c.shown.size()) << (shown.empty() ? "" : shown[0]);
    for (size_t i = 0; i < shown.size(); ++i) {
      // rfind from position 0 can match only at the start, so it answers 0 for a text that begins
      // with the expected part and npos otherwise.
      if (c.shown[i][0] == '~')
        EXPECT_EQ(shown[i].rfind(c.shown[i].substr(1), 0), 0u) << shown[i];
      else
        EXPECT_EQ(shown[i], c.shown[i]);
    }
    EXPECT_EQ(handler.NeedsUpdate(), c.needsUpdate);
    if (c.needsUpdate) {
      EXPECT_EQ(handler.InformationAddress(), "https://x.example/i");
    }
    // The expected code hangs on the wording of the case's name: "no JSON" and "empty reply" give
    // 1001, the others 0. Renaming a case, or adding one with JSON in its name, changes what is
    // expected.
    EXPECT_EQ(handler.AnswerCode(), std::string(c.what).find("JSON") != std::string::npos ||
                                            std::string(c.what) == "empty reply"
                                        ? 1001
                                        : 0);
  }
}

TEST_F(UpdateCheckTest, TheProgramsHandlerRefusesPlainHttp) {
  // The reply would ask for an update, so a false NeedsUpdate below can come only from the
  // refusal.
  server.SetReply({200, R"({"needsUpdate":true})"});
  TupdateHandler handler(context, queue, "");  // the program's policy
  RunCheck(handler);
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "box: Fout bij het zoeken naar een update. Foutmelding: Alleen "
                         "https-adressen zijn toegestaan: " +
                         server.Url() +
                         "?licentiehouder=Schilder+%26+Zn&versie=1.0.0.0&updateTime=1002"
                         "&plaats=Den+Bosch&gelijkeVersieOk=false (Internetadres: " +
                         server.Url() + ")"});
  // The refusal must fall before anything is sent; an error after the request would already have
  // given the company's data away in plain text.
  EXPECT_EQ(server.Requests(), std::vector<std::string>{});
  EXPECT_FALSE(handler.NeedsUpdate());

  // Not even to the loopback address the tests open, nor any other scheme.
  std::string why;
  TDownloadPolicy loopback = LoopbackPolicy();
  // The exception covers one host and plain http alone: another name for the same machine fails
  // here, and another scheme to the allowed host fails on the next line.
  EXPECT_FALSE(AddressAllowed("http://localhost:1/x", loopback, why));
  EXPECT_FALSE(AddressAllowed("ftp://127.0.0.1/x", loopback, why));
  EXPECT_FALSE(AddressAllowed("file:///etc/passwd", TDownloadPolicy{}, why));
  EXPECT_TRUE(AddressAllowed("https://updates.example/x", TDownloadPolicy{}, why));
}

// Verification is always on: a server whose certificate nobody vouches for is
// refused; handing the handler its CA (as a test may) is the only way in.
TEST_F(UpdateCheckTest, HttpsVerifiesTheServersCertificate) {
  TTempFolder tmp;
  // The server puts its certificate authority's file at this path, which is why the folder is made
  // first; the second handler reads it from there.
  TTestHttpsServer tls(tmp / "ca.pem");
  tls.SetReply("/update.php",
               {200, R"({"needsUpdate":true,"updateInfoUrl":"https://x.example/i"})"});
  context.url = tls.Url("/update.php");
  TDownloadPolicy policy;
  policy.readTimeoutMs = 5000;
  TupdateHandler refused(context, queue, "", policy);
  RunCheck(refused);
  ASSERT_EQ(ui.CallsOf("ShowMessage").size(), 1u);
  EXPECT_NE(ui.CallsOf("ShowMessage")[0].find("Fout bij het zoeken naar een update"),
            std::string::npos);
  EXPECT_FALSE(refused.NeedsUpdate());
  // The connection is broken off while the certificate is checked, before the request with the
  // company's data goes out.
  EXPECT_EQ(tls.Requests().size(), 0u);

  // The only difference between the two handlers, so the changed outcome is due to the authority
  // alone.
  policy.caFile = tmp / "ca.pem";
  TupdateHandler trusted(context, queue, "", policy);
  RunCheck(trusted);
  // The recorder was not cleared: the one box is still that of the refused check, and the second
  // check added none.
  EXPECT_EQ(ui.CallsOf("ShowMessage").size(), 1u);
  EXPECT_TRUE(trusted.NeedsUpdate());
  EXPECT_EQ(tls.Requests().size(), 1u);
}

TEST(UpdateCheckDue, ByMomentAndLastCheck) {
  // The whole part is the day and .75 is 18:00. Half a day back is 46000.25, the same day, so not
  // due; 0.8 back is 45999.95, the day before, so due. For the week, 6.9 back is 45993.85, and
  // 46000 - 45993 makes 7 days, so due although 7 times 24 hours have not passed.
  const TDateTime now = 46000.75;
  struct Case {
    TUpdateTime moment;
    TDateTime last;
    bool due;
  } cases[] = {
      {utHandmatig, EmptyDate, false},
      {utBijElkGebruik, now, true},
      // Whole days between the two dates, not 24-hour periods.
      {utElkeDag, now - 0.5, false},
      {utElkeDag, now - 0.8, true},
      {utElkeDag, now - 1, true},
      {utElkeWeek, now - 6, false},
      {utElkeWeek, now - 6.9, true},
      {utElkeMaand, now - 30, false},
      {utElkeMaand, now - 31, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TupdateHandler::IsCheckDue(c.moment, c.last, now), c.due)
        << c.moment << " " << now - c.last;
}

// A reply that asks for an update opens the update dialog with its two
// addresses and the digest; a file the dialog names must be there after it.
TEST_F(UpdateCheckTest, InstallRunsTheUpdateDialogWithTheRepliesAddressesAndDigest) {
  const std::string sha(64, 'a');
  // Left without its closing brace, so that a case can add the digest or close the object at once.
  const std::string update = R"({"needsUpdate":true,"updateUrl":"https://x.example/s",)"
                             R"("updateInfoUrl":"https://x.example/i")";
  struct Case {
    std::string reply;
    std::string dialog;  // the dialog's call; empty: none
    // Whether the file the dialog names exists. In the first case it does, yet no dialog may open.
    bool fileThere;
    std::string error;
  } cases[] = {
      {R"({"needsUpdate":false})", "", true, ""},
      {update + R"(,"updateSha256":")" + sha + "\"}",
       "https://x.example/s|https://x.example/i|" + sha, true, ""},
      {update + "}", "https://x.example/s|https://x.example/i|", false, "Kan '"},
  };
  TTempFolder tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server.SetReply({200, c.reply});
    ui.calls.clear();
    // The path "weg" is never created, which plays a dialog that names a file that is not there.
    ui.setupFile = c.fileThere ? tmp.WriteFile("Palentor-update", "x") : tmp / "weg";
    TupdateHandler handler(context, queue, "", LoopbackPolicy());
    RunCheck(handler);
    TInstallUpdateInfo info;
    handler.Install(info);
    const std::vector<std::string> shown = ui.CallsOf("ShowUpdateForm");
    EXPECT_EQ(shown,
              c.dialog.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.dialog});
    // Compares only as many characters as are expected; with an empty expectation this passes for
    // any error, so the next line checks that there is none.
    EXPECT_EQ(info.error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(info.error.empty(), c.error.empty());
    // Each dialog shown is also freed, the one whose file is missing included.
    EXPECT_EQ(ui.CallsOf("FreeUpdateForm").size(), shown.size());
  }
}

// A timed message runs the events while it stands, so the thread's end can
// arrive inside the callback that shows the reply's message. The end waits
// for that callback: it sees the whole reply.
TEST_F(UpdateCheckTest, TheEndWaitsForTheCallbackWhoseMessageStands) {
  TLoopbackHttpServer::Reply stalled{200, R"({"needsUpdate":false})"};
  // With the thread kept busy, the end below can come only from the call to Finished made by the
  // test.
  stalled.stall = true;  // the thread stays under way
  server.SetReply(stalled);
  TupdateHandler handler(context, queue, "", LoopbackPolicy());
  int ends = 0;
  bool neededAtEnd = false;
  handler.Start(
      true, true,
      [&](TupdateHandler& h) {
        // A count and not a flag, so that an end reported twice, once inside the message and once
        // after it, would show.
        ++ends;
        neededAtEnd = h.NeedsUpdate();
      },
      false);
  // Runs while the recorder shows the message, thus in the middle of HandleAnswer. An end let
  // through at that moment would find needsUpdate still unread and store false in neededAtEnd.
  ui.whileMessageStands = [&] { handler.Finished(); };
  handler.HandleAnswer(R"({"message":"Let op","messageShowTime":10,"needsUpdate":true})");
  // No waiting on the queue in between: the postponed end must have run by the time HandleAnswer
  // returns.
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(neededAtEnd);
}

class DownloadThreadTest : public UpdateCheckTest {
 protected:
  static std::string Sha256Of(const std::string& data) {
    platform::TSha256 hash;
    hash.Add(data.data(), data.size());
    return hash.HexDigest();
  }
  // New for each test, so counting its entries reveals a temporary file left behind.
  TTempFolder tmp;
};

TEST_F(DownloadThreadTest, FileDownloadReportsRisingPercentAndReplacesNoLinkTarget) {
  std::string body(40000, 'x');
  server.SetReply({200, body, 4, 30});
  std::string target = tmp / "setup.bin";
  std::string other = tmp.WriteFile("ander.txt", "blijft");
  std::filesystem::create_symlink(other, target);  // replaced as a link, not written through
  TFileDownloadThread thread(queue, LoopbackPolicy(), target, Sha256Of(body));
  std::vector<int> percents;
  bool done = false, ended = false, begun = false;
  thread.onWorkBegin = [&](TDownloadThread& t) { begun = t.TotalSize() == 40000; };
  // The tests wait for this callback and not for the done callback, so that by the time they
  // compare results the others have had their turn.
  thread.onTerminate = [&] { ended = true; };
  thread.Setup(
      server.Url("/setup.bin"), [&](TDownloadThread& t) { percents.push_back(t.Percent()); },
      [&](const std::string& e) { ADD_FAILURE() << e; }, [&](TDownloadThread&) { done = true; });
  thread.Start();
  ASSERT_TRUE(queue.WaitFor([&] { return ended; }, 10s));
  EXPECT_TRUE(done);
  EXPECT_TRUE(begun);
  ASSERT_GE(percents.size(), 2u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  // A first report below 100 shows that progress was told during the transfer and not only at its
  // end.
  EXPECT_LT(percents.front(), 100);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_EQ(ReadWholeFile(target), body);
  // Reading the target gives the right body also when it was written through the link; this line
  // and the next tell the two apart.
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(ReadWholeFile(other), "blijft");
  // The target and ander.txt; a temporary file left over would make it three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(DownloadThreadTest, CancelStopsAtOnceWithoutError) {
  server.SetReply({200, std::string(1000, 'x'), 1, 0, true});
  std::string target = tmp / "setup.bin";
  // The digest must have the form of a SHA-256, or the thread would end in an error before asking
  // the server anything.
  TFileDownloadThread thread(queue, LoopbackPolicy(), target, std::string(64, '0'));
  bool begun = false, ended = false;
  thread.onWorkBegin = [&](TDownloadThread&) { begun = true; };
  thread.onTerminate = [&] { ended = true; };
  thread.Setup(
      server.Url(), nullptr, [&](const std::string& e) { ADD_FAILURE() << e; },
      [&](TDownloadThread&) { ADD_FAILURE() << "done"; });
  thread.Start();
  // Waits until the transfer has begun, so that the cancel strikes a running download and not one
  // still connecting.
  ASSERT_TRUE(queue.WaitFor([&] { return begun; }, 10s));
  auto start = std::chrono::steady_clock::now();
  thread.Cancel();
  ASSERT_TRUE(queue.WaitFor([&] { return ended; }, 10s));
  // One second lies below the policy's read timeout of two, so an end within it is the work of the
  // cancel and not of the timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

TEST_F(DownloadThreadTest, StallEndsInTheErrorCallback) {
  server.SetReply({200, std::string(1000, 'x'), 1, 0, true});
  TDownloadPolicy policy = LoopbackPolicy();
  policy.readTimeoutMs = 300;
  TMemoryDownloadThread thread(queue, policy);
  std::string error;
  bool ended = false;
  thread.onTerminate = [&] { ended = true; };
  thread.Setup(
      server.Url(), nullptr, [&](const std::string& e) { error = e; },
      [&](TDownloadThread&) { ADD_FAILURE() << "done"; });
  thread.Start();
  ASSERT_TRUE(queue.WaitFor([&] { return ended; }, 10s));
  // The text counts in whole seconds, with 300 ms told as 1.
  EXPECT_EQ(error, "Geen antwoord van de server binnen 1 seconden");
}

// A file announced with a SHA-256 is kept only when it has that one (in
// either case); a wrong one leaves nothing behind, and a digest that is no
// SHA-256 asks nothing. A reply that names no digest has its file kept as
// it came over HTTPS. With the test's own certificate authority.
TEST_F(DownloadThreadTest, AFileIsKeptWithTheSha256ItWasAnnouncedWithOrWithoutOne) {
  TTestHttpsServer tls(tmp / "ca.pem");
  tls.SetReply("/setup", {200, "abc"});
  TDownloadPolicy policy;
  policy.caFile = tmp / "ca.pem";
  const std::string address = tls.Url("/setup");
  // The SHA-256 of "abc" (FIPS 180-2's example), as a server may write it.
  const std::string abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  struct Case {
    std::string sha, error;
    bool requested;
  } cases[] = {
      {abc, "", true},
      {"", "", true},
      {Sha256Of("abd"),
       "De SHA-256-controlesom van " + address + " klopt niet; het bestand is niet bewaard", true},
      {abc.substr(1) + "G",
       "Er is geen geldige SHA-256-controlesom voor " + address +
           " opgegeven; het bestand wordt niet gedownload",
       false},
  };
  const std::string target = tmp / "Palentor-update";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sha);
    // Clears what an earlier case kept, so that exists() below speaks of this case; removing a
    // file that is not there is no error.
    std::filesystem::remove(target);
    // The server's log runs on over the cases, so each one compares with the count before its own
    // download.
    const size_t asked = tls.Requests().size();
    TFileDownloadThread thread(queue, policy, target, c.sha);
    std::string error;
    bool done = false, ended = false;
    thread.onTerminate = [&] { ended = true; };
    thread.Setup(
        address, nullptr, [&](const std::string& e) { error = e; },
        [&](TDownloadThread&) { done = true; });
    thread.Start();
    ASSERT_TRUE(queue.WaitFor([&] { return ended; }, 10s));
    EXPECT_EQ(error, c.error);
    // Exactly one outcome per download: either done with the file kept, or an error with no file.
    EXPECT_EQ(done, c.error.empty());
    EXPECT_EQ(std::filesystem::exists(target), c.error.empty());
    if (c.error.empty()) {
      EXPECT_EQ(ReadWholeFile(target), "abc");
    }
    // No temporary file stays beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()),
                            std::filesystem::directory_iterator()),
              c.error.empty() ? 2 : 1);
    // A malformed digest is refused before any contact, so the count stays; a wrong but
    // well-formed one is found out only after the download, so it rises by one.
    EXPECT_EQ(tls.Requests().size(), asked + (c.requested ? 1 : 0));
  }
}

}  // namespace
