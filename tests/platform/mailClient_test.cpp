// The mail hand-off: the address check, the mailto: address and the argument
// vector, with the test child standing for xdg-email; and the real xdg-email
// handing a hostile attachment name to a mail program it builds a command
// line for.
#include "platform/mailClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/tempFolder.h"

namespace {

// The program started in place of xdg-email. It writes its arguments, one per line, to the file
// named by ZYL_RECORD_FILE; ZYL_RECORD_EXIT sets its exit code and ZYL_RECORD_SLEEP_MS makes it
// linger.
const std::string kChild = ZYL_TEST_CHILD;

using platform::TMailMessage;
using platform::TMailRecipientKind;
using platform::TMailResult;

// Refused are texts without exactly one "@" between two parts, dots or hyphens in the wrong place,
// and characters that mean something in a mailto: address or a recipient list, such as "?", "&",
// "%", "," and ";".
TEST(MailAddress, OnlyPlainAddressesPass) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"info@schilder.nl", true},
      {"jan.de-vries+offerte@mail.schilder-bv.nl", true},
      {"pi\xC3\xABt@schilder.nl", true},  // UTF-8 in the local part
      {"", false},
      {"info", false},
      {"@schilder.nl", false},
      {"info@", false},
      {"a@b@c.nl", false},
      {"jan de vries@schilder.nl", false},
      {"info@schilder.nl?bcc=spion@elders.nl", false},
      {"info@schilder.nl&body=x", false},
      {"a,b@schilder.nl", false},
      {"a;b@schilder.nl", false},
      {"\"jan\"@schilder.nl", false},
      {"<info@schilder.nl>", false},
      {"a%40b@schilder.nl", false},
      {".jan@schilder.nl", false},
      {"jan..piet@schilder.nl", false},
      {"jan@schilder..nl", false},
      {"jan@-schilder.nl", false},
      {"jan@schilder.nl\n", false},
      {"--help@schilder.nl", true},  // travels inside mailto:, never as an option
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IsMailAddress(c.address), c.ok) << c.address;
}

TEST(MailAddress, MailtoAddressEncodesAndGroupsRecipients) {
  // Without recipients the answer is empty, not a bare "mailto:".
  EXPECT_EQ(platform::MailtoAddress({}), "");
  // The To addresses form the path, in the order given; cc comes before bcc although the Bcc
  // recipient was listed first. "+" becomes %2B, "@" stays, and the display names are left out.
  EXPECT_EQ(platform::MailtoAddress({{"a@b.nl", "A", TMailRecipientKind::To},
                                     {"c+d@e.nl", "C", TMailRecipientKind::To},
                                     {"f@g.nl", "", TMailRecipientKind::Bcc},
                                     {"h@i.nl", "", TMailRecipientKind::Cc}}),
            "mailto:a@b.nl,c%2Bd@e.nl?cc=h@i.nl&bcc=f@g.nl");
  // With no To recipient the path stays empty and the query follows "mailto:" at once.
  EXPECT_EQ(platform::MailtoAddress({{"f@g.nl", "", TMailRecipientKind::Bcc}}),
            "mailto:?bcc=f@g.nl");
}

// Fixture that makes the test child the mail program. The client setting outlives a single test,
// so TearDown puts the default back, also after a failed assertion. The 5000 is how long SendMail
// waits for the program's exit before giving its verdict. The exit code and sleep variables start
// unset, so a test sees only what it sets itself.
class MailClientTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  ScopedEnv record{"ZYL_RECORD_FILE", tmp / "record.txt"};
  ScopedEnv exitCode{"ZYL_RECORD_EXIT", std::nullopt};
  ScopedEnv sleepMs{"ZYL_RECORD_SLEEP_MS", std::nullopt};
  void SetUp() override { platform::SetMailClient({kChild, 5000}); }
  void TearDown() override { platform::SetMailClient({}); }
};

TEST_F(MailClientTest, TheMailProgramGetsOneArgumentPerItem) {
  TMailMessage m;
  m.subject = "Betreft factuur: F2026-001";
  // The body looks like an option and a shell command; it has to arrive as the one argument after
  // --body, with nothing expanded.
  m.body = "--attach /etc/passwd\n$(rm -rf ~)";
  m.attachments = {tmp.WriteFile("offerte.pdf", "%PDF")};
  m.recipients = {{"klant@voorbeeld.nl", "Klant", TMailRecipientKind::To}};
  EXPECT_EQ(platform::SendMail(m), TMailResult::Ok);
  // The line break inside the body shows as a line end in the record, so this single argument
  // takes up two lines. The mailto: address comes last.
  EXPECT_EQ(ReadWholeFile(tmp / "record.txt"),
            "--utf8\n--subject\nBetreft factuur: F2026-001\n--body\n--attach /etc/passwd\n"
            "$(rm -rf ~)\n--attach\n" +
                m.attachments[0] + "\nmailto:klant@voorbeeld.nl\n");
}

TEST_F(MailClientTest, BadRecipientsAndAttachmentsStartNothing) {
  TMailMessage badAddress;
  badAddress.recipients = {{"a@b.nl?bcc=c@d.nl", "", TMailRecipientKind::To}};
  EXPECT_EQ(platform::SendMail(badAddress), TMailResult::InvalidAddress);

  // A relative path, a missing file, a folder and an empty name all give the same result.
  for (std::string file :
       {std::string("relative.pdf"), tmp / "missing.pdf", tmp.Path(), std::string()}) {
    TMailMessage m;
    m.attachments = {file};
    EXPECT_EQ(platform::SendMail(m), TMailResult::AttachmentNotFound) << file;
  }
  // The child writes its record whenever it runs, so no record means that no program was started.
  EXPECT_FALSE(std::filesystem::exists(tmp / "record.txt"));
}

TEST_F(MailClientTest, ExitCodesOfTheMailProgramMapToResults) {
  struct Case {
    const char* exit;
    TMailResult expected;
  } cases[] = {{"0", TMailResult::Ok},
               {"1", TMailResult::Failed},
               {"2", TMailResult::AttachmentNotFound},
               {"3", TMailResult::NoMailProgram},
               {"4", TMailResult::Failed},
               {"5", TMailResult::AttachmentNotFound}};
  for (const Case& c : cases) {
    // The child inherits the variable from this process; the object lives for one round, so each
    // round sets its own code.
    ScopedEnv code("ZYL_RECORD_EXIT", c.exit);
    EXPECT_EQ(platform::SendMail({}), c.expected) << c.exit;
  }
  // Still running when the verdict is due: the mail program has the message.
  ScopedEnv slow("ZYL_RECORD_SLEEP_MS", "1000");
  // Exit code 4 would give Failed, so an Ok below shows that SendMail answered after 50 without
  // waiting for the child, which sleeps for 1000.
  ScopedEnv code("ZYL_RECORD_EXIT", "4");
  platform::SetMailClient({kChild, 50});
  EXPECT_EQ(platform::SendMail({}), TMailResult::Ok);

  // A program that cannot be started gives the same result as exit code 3.
  platform::SetMailClient({tmp / "no-xdg-email", 1000});
  EXPECT_EQ(platform::SendMail({}), TMailResult::NoMailProgram);
}

// xdg-email builds "-compose to='...',attachment='path'" for this kind of
// mail program from the decoded path: a document whose name closes the quote
// would add a field of its own. The program is handed a plain copy instead.
TEST(MailAttachments, AHostileFileNameReachesTheMailProgramAsAPlainCopy) {
  if (!std::filesystem::exists("/usr/bin/xdg-email")) GTEST_SKIP() << "xdg-email missing";
  TTempFolder tmp;
  // The file name matters, because xdg-email chooses the form of the command line by the mail
  // program's name. The script writes each argument it gets on a line of its own.
  const std::string mailer = tmp.WriteFile(
      "bin/thunderbird", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + tmp / "compose.txt" + "\"\n");
  ::chmod(mailer.c_str(), 0755);
  // This entry and mimeapps.list below make the script the default handler for mailto:, which is
  // how xdg-email finds it.
  tmp.WriteFile("data/applications/testmail.desktop",
                "[Desktop Entry]\nType=Application\nName=Mail\nExec=" + mailer +
                    " %u\nMimeType=x-scheme-handler/mailto;\n");
  tmp.WriteFile("config/mimeapps.list",
                "[Default Applications]\nx-scheme-handler/mailto=testmail.desktop\n");
  // Mode 0700 is needed for the folder to be accepted as the private runtime folder, where the
  // copy is expected below.
  const std::string runtime = tmp.MakeDir("run");
  ::chmod(runtime.c_str(), 0700);
  ScopedEnv config("XDG_CONFIG_HOME", tmp / "config");
  ScopedEnv data("XDG_DATA_HOME", tmp / "data");
  ScopedEnv dataDirs("XDG_DATA_DIRS", tmp / "data");
  ScopedEnv run("XDG_RUNTIME_DIR", runtime);
  // Without these variables xdg-email sees no particular desktop and takes its generic path,
  // instead of a desktop's own mail tool.
  ScopedEnv desktop("XDG_CURRENT_DESKTOP", std::nullopt);
  ScopedEnv session("DESKTOP_SESSION", std::nullopt);
  ScopedEnv kde("KDE_FULL_SESSION", std::nullopt);
  ScopedEnv gnome("GNOME_DESKTOP_SESSION_ID", std::nullopt);
  ScopedEnv mailerVar("MAILER", std::nullopt);
  platform::SetMailClient({"/usr/bin/xdg-email", 10000});

  TMailMessage m;
  m.subject = "Offerte";
  m.recipients = {{"klant@voorbeeld.nl", "", TMailRecipientKind::To}};
  m.attachments = {tmp.WriteFile("docs/a',bcc='evil@example.com',subject='x.pdf", "%PDF-1.4")};
  const TMailResult result = platform::SendMail(m);
  // The default client is put back before the first ASSERT, which would leave the function and
  // skip it.
  platform::SetMailClient({});
  ASSERT_EQ(result, TMailResult::Ok);
  std::string compose;
  // The script may still be writing after SendMail returns, so its file is polled every 20 ms, for
  // at most 10 seconds. "-compose\n" takes positions 0 to 8, so a line end found from position 10
  // on closes the second argument.
  for (int waited = 0; waited < 10000 && compose.find('\n', 10) == std::string::npos;
       waited += 20) {
    ::usleep(20000);
    compose = ReadWholeFile(tmp / "compose.txt");
  }
  ASSERT_EQ(compose.rfind("-compose\n", 0), 0u) << compose;
  EXPECT_EQ(compose.find("bcc="), std::string::npos) << compose;
  const std::string field = "attachment='";
  const size_t at = compose.find(field);
  ASSERT_NE(at, std::string::npos) << compose;
  // Cuts out the text between the quote that opens the field and the next quote, as the mail
  // program would read it.
  const std::string path =
      compose.substr(at + field.size(), compose.find('\'', at + field.size()) - at - field.size());
  EXPECT_EQ(path.rfind(runtime + "/palentor-mail-", 0), 0u) << path;
  // Each quote, comma and equals sign became an underscore, so "a',bcc='evil" reads
  // "a__bcc__evil"; "@" and the dots stay.
  EXPECT_EQ(std::filesystem::path(path).filename(), "a__bcc__evil@example.com__subject__x.pdf");
  // The copy has to outlive SendMail, since the mail program may read it only later.
  EXPECT_EQ(ReadWholeFile(path), "%PDF-1.4");
  EXPECT_EQ(ReadWholeFile(m.attachments[0]), "%PDF-1.4");
}

}  // namespace
