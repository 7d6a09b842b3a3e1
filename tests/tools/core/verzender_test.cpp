// The problem report's upload against an HTTPS server of the test's own,
// whose certificate authority only the test trusts: the report as the
// service receives it, the service's answers, and every way the upload is
// refused or fails.
#include "tools/core/verzenderU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/tempFolder.h"
#include "common/testHttpsServer.h"

namespace {

// Sends a problem report to a local HTTPS server and checks both sides: the string the upload
// gives back and the requests the server recorded. An empty string means the service took the
// report; other text says why it failed. The fixture hands one CA path to its policy and to the
// servers, and Send passes a fixed form, archive and description under a policy the test picks,
// keeping the progress steps for comparison. The last test needs no server: it reads the upload
// address from a small settings file.
class VerzenderTest : public ::testing::Test {
 protected:
  VerzenderTest() {
    policy.caFile = ca;
    policy.readTimeoutMs = 3000;
    // 3 * 1024 * 1024 is 3,145,728 bytes, 48 times the 64 KiB used in the mid-upload test, so a
    // cut there leaves a body well short of the archive.
    archive = tmp.WriteFile("zylData_Schild_1312.zip", std::string(3 * 1024 * 1024, 'z'));
    description = tmp.WriteFile("foutOmschrijving01.txt", "Het totaal klopt niet");
  }
  // Sends the report to server's /melding.php; the answer and the steps shown.
  std::string Send(TTestHttpsServer& server, const platform::THttpPolicy& how) {
    verzend::TVerzender verzender(how);
    // A test may call Send several times; clearing first keeps steps to the latest send alone.
    steps.clear();
    return verzender.Send(
        server.Url("/melding.php"), {{"datum", "13-12-2026 12:00"}, {"klantnaam", "Schilder 100%"}},
        archive, description,
        [&](const std::string& text, int percent) { steps.emplace_back(text, percent); });
  }

  // Must stay above ca: members are initialised in declaration order, and ca's initialiser already
  // uses tmp.
  TTempFolder tmp;
  std::string ca = tmp / "ca.pem";
  platform::THttpPolicy policy;
  std::string archive, description;
  std::vector<std::pair<std::string, int>> steps;
};

TEST_F(VerzenderTest, TheServiceGetsTheFieldsArchiveAndDescriptionAsOneFormAndItsAnswerCounts) {
  TTestHttpsServer server(ca);
  server.SetReply("/melding.php", {200, R"({"errorMsg":""})"});
  EXPECT_EQ(Send(server, policy), "");
  // An ASSERT, since the next line indexes the first request and may not run on an empty list.
  ASSERT_EQ(server.Requests().size(), 1u);
  // A copy, so the later sends in this test cannot change what is compared here.
  const TTestHttpsServer::TRequest request = server.Requests()[0];
  EXPECT_EQ(request.line, "POST /melding.php HTTP/1.1");
  EXPECT_NE(request.headers.find("Mozilla/4.0 (compatible; MSIE 6.0; "), std::string::npos);
  const auto parts = request.Parts();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].name, "datum");
  EXPECT_EQ(parts[0].content, "13-12-2026 12:00");
  EXPECT_EQ(parts[1].content, "Schilder 100%") << "sent as given";
  EXPECT_EQ(parts[2].name, "data");
  EXPECT_EQ(parts[2].fileName, "zylData_Schild_1312.zip") << "no local folder leaves the machine";
  EXPECT_EQ(parts[2].content, ReadWholeFile(archive));
  EXPECT_EQ(parts[3].name, "foutomschrijving");
  EXPECT_EQ(parts[3].content, "Het totaal klopt niet");
  // The progress rises while the body goes out, then waits for the answer.
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps.front().first, "Voorbereiding verzenden");
  // A first step at 0 and a last at 100 would prove little; one strictly between them shows that
  // progress is reported while the body is only partly sent.
  EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const auto& s) {
    return s.first == "Versturen van gegevens" && s.second > 0 && s.second < 100;
  }));
  EXPECT_EQ(steps.back(), std::make_pair(std::string("Klaar"), 100));

  // What the service answers decides.
  struct Case {
    const char* reply;
    const char* message;  // empty: taken; "~": only its start is compared
  } cases[] = {
      {R"({"errorMsg":"Bestand te groot"})", "Bestand te groot"},
      {R"({"ok":true})", "~"},
      {"<html>storing</html>", "~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server.SetReply("/melding.php", {200, c.reply});
    const std::string answer = Send(server, policy);
    // For the '~' cases any non-empty text passes: status 200 without an errorMsg, or with a body
    // that is not JSON, must not count as taken.
    if (c.message[0] == '~')
      EXPECT_FALSE(answer.empty());
    else
      EXPECT_EQ(answer, c.message);
  }
  // With another status than 200 the message carries the status number, and the body "kapot" does
  // not appear in it.
  server.SetReply("/melding.php", {500, "kapot"});
  EXPECT_EQ(Send(server, policy),
            "De server heeft de probleemmelding niet aangenomen (foutcode 500)");
}

// Plain http, a certificate nobody the test trusts vouches for, one for
// another host or an expired one: refused before anything is sent; the
// system's trust store alone does not know the test's CA either.
TEST_F(VerzenderTest, PlainHttpAndEveryBadCertificateAreRefused) {
  {
    TTestHttpsServer server(ca);
    verzend::TVerzender verzender(policy);
    EXPECT_EQ(verzender.Send("http://" + server.HostAndPath("/melding.php"), {}, archive,
                             description, {}),
              "Het verzenden van de probleemmelding is mislukt: Alleen https-adressen zijn "
              "toegestaan: http://" +
                  server.HostAndPath("/melding.php"));
    EXPECT_NE(Send(server, platform::THttpPolicy{}).find("is niet te vertrouwen"),
              std::string::npos);
    EXPECT_TRUE(server.Requests().empty());
  }
  using TCert = TTestHttpsServer::TCertificate;
  for (TCert bad : {TCert::UnknownCa, TCert::OtherHost, TCert::Expired}) {
    SCOPED_TRACE(int(bad));
    TTestHttpsServer server(ca, bad);
    server.SetReply("", {200, R"({"errorMsg":""})"});
    // rfind with position 0 can match only at the very start, so a result of 0 means the answer
    // begins with this text. The reason after the bracket differs per certificate and is not
    // compared.
    EXPECT_EQ(Send(server, policy)
                  .rfind("Het verzenden van de probleemmelding is mislukt: Het "
                         "certificaat van de server 127.0.0.1 is niet te "
                         "vertrouwen (",
                         0),
              0u);
    EXPECT_TRUE(server.Requests().empty());
  }
}

TEST_F(VerzenderTest, AServerThatStopsMidUploadIsAFailure) {
  TTestHttpsServer server(ca);
  server.SetReply("/melding.php", {200, R"({"errorMsg":""})", 64 * 1024});
  EXPECT_EQ(Send(server, policy)
                .rfind("Het verzenden van de probleemmelding is mislukt: De "
                       "verbinding met de server 127.0.0.1 werd verbroken (",
                       0),
            0u);
  // The broken upload is still recorded as one request. Its body is shorter than the archive
  // alone, though a full form would also hold the fields and the description.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_LT(server.Requests()[0].body.size(), ReadWholeFile(archive).size());
}

TEST(VerzenderAddress, TheMakerDataGivesAnHttpsAddressOrSaysWhyNot) {
  TTempFolder tmp;
  const char* const kGeenAdres =
      "Voor deze installatie is geen internetadres ingesteld waar ZylVerzend de probleemmelding "
      "naartoe kan sturen (kan de waarde van 'probleem_melden_url' niet vinden in "
      "'Palentor.zys').";
  struct Case {
    const char* zys;  // nullptr: no file
    const char* address;
    const char* error;
  } cases[] = {
      {"PROBLEEM_MELDEN_URL = meld.example.org/p.php // de dienst\n",
       "https://meld.example.org/p.php", ""},
      {"probleem_melden_url=a.example\nPROBLEEM_MELDEN_URL=b.example\n", "https://b.example", ""},
      {"PROBLEEM_MELDEN_URL=meld example\n", "",
       "Alleen https-adressen zijn toegestaan: https://meld example"},
      {"PROBLEEM_MELDEN_URL=\n", "", kGeenAdres},
      {"EMAIL=a@b.nl\n", "", kGeenAdres},
      {nullptr, "", "Kan %s niet vinden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zys ? c.zys : "no file");
    const std::string file = tmp / "Palentor.zys";
    // Removes the previous case's file, so that the nullptr case really finds none; removing a
    // file that is not there is no error.
    std::filesystem::remove(file);
    if (c.zys != nullptr) tmp.WriteFile("Palentor.zys", c.zys);
    std::string error;
    EXPECT_EQ(verzend::ReportAddress(file, error), c.address);
    // The path is known only at run time, so the message for the missing file is built here.
    EXPECT_EQ(error, c.zys != nullptr ? std::string(c.error) : "Kan " + file + " niet vinden");
  }
}

}  // namespace
