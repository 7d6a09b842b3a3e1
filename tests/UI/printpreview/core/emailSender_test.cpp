// Mailing a project's document without a window: which addresses may be
// ticked, how the ticked rows become messages for the mail program (and the
// argument vectors it gets), how the staff rows come and go, the document's
// file names and the texts of a failed hand-off.
#include "UI/printpreview/core/emailSenderU.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UI/printpreview/core/previewBestandU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"

namespace {

using platform::MailArguments;
using platform::TMailResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Sets name, address and kind only; the tick and the staff flag keep their defaults. That is
// enough for GroupMails, which is handed the chosen rows directly and so needs no tick on them.
TEmailAdresRow MaakRij(const char* naam, const char* adres, const char* soort = "klant") {
  TEmailAdresRow row;
  row.naam = naam;
  row.adres = adres;
  row.soort = soort;
  return row;
}

// Each case runs the whole chain: GroupMails turns rows into messages and MailArguments turns each
// message into one argument vector. The cases hold pointers to the two local rows, so the rows
// must be declared before the table and live as long as it does.
TEST(EmailVerzender, TickedRowsAreGroupedIntoMessagesAsTheMailProgramGetsThem) {
  TEmailAdresRow klant = MaakRij("J. de Bakker", "bakker@voorbeeld.nl");
  TEmailAdresRow contact = MaakRij("P. Jansen", "jansen@voorbeeld.nl", "contactpersoon");
  const std::vector<std::string> bijlage{"/p/DEMO/Offerte.pdf"};
  const std::string onderwerp = "Betreft: Schilderwerk";
  struct Case {
    TEmailAdresRows rows;
    bool oneMail;
    std::vector<std::vector<std::string>> argumenten;
  } cases[] = {
      // Nothing ticked: one message without recipients.
      {{}, false, {{"--utf8", "--subject", onderwerp, "--attach", bijlage[0]}}},
      {{}, true, {{"--utf8", "--subject", onderwerp, "--attach", bijlage[0]}}},
      // A single row is always To.
      {{&klant},
       true,
       {{"--utf8", "--subject", onderwerp, "--attach", bijlage[0], "mailto:bakker@voorbeeld.nl"}}},
      // Two rows in one mail: both in Bcc.
      {{&klant, &contact},
       true,
       {{"--utf8", "--subject", onderwerp, "--attach", bijlage[0],
         "mailto:?bcc=bakker@voorbeeld.nl,jansen@voorbeeld.nl"}}},
      // Two rows, one mail each, each its only To.
      {{&klant, &contact},
       false,
       {{"--utf8", "--subject", onderwerp, "--attach", bijlage[0], "mailto:bakker@voorbeeld.nl"},
        {"--utf8", "--subject", onderwerp, "--attach", bijlage[0], "mailto:jansen@voorbeeld.nl"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows.size() << " rows, one mail " << c.oneMail);
    std::vector<std::vector<std::string>> argumenten;
    // The order counts as well: the vectors are compared as a list, one per message. The same two
    // rows give one vector with a shared bcc when oneMail is true, and two vectors, customer
    // first, when it is false.
    for (const platform::TMailMessage& m : GroupMails(c.rows, c.oneMail, onderwerp, bijlage))
      argumenten.push_back(MailArguments(m));
    EXPECT_EQ(argumenten, c.argumenten);
  }
}

TEST(EmailVerzender, OnlyAddressesThatPassBothChecksCanBeTicked) {
  struct Case {
    const char* adres;
    bool goed;
  } cases[] = {{"bakker@voorbeeld.nl", true},
               {"", false},
               {"bakker", false},
               {"a@b.nl?bcc=c@d.nl", false},
               {"de bakker@voorbeeld.nl", false},
               {"a@b.nl,c@d.nl", false},
               {"--attach@x.nl", true},  // inside the mailto: address it is no option
               {"\"a\"@b.nl", false}};
  for (const Case& c : cases)
    EXPECT_EQ(MailAdresFout(c.adres).empty(), c.goed) << c.adres;
  // The hint is built around the kind of row passed in, so the word "klant" has to come back in
  // the sentence.
  const std::string hint = LeegAdresHint("klant");
  EXPECT_THAT(hint, HasSubstr("Als u naar klant gaat"));
  EXPECT_THAT(hint, HasSubstr("U kunt hier ook het emailadres invullen."));
}

TEST(EmailVerzender, StaffRowsComeFromTheReserveAtTheEndAndGoBack) {
  TProjectEmailSenderOneFile sender(nullptr, " ");
  EXPECT_TRUE(sender.Files().empty());  // a blank file name is not added
  // With no files left the first file is an empty string, so callers need not check the list
  // before asking.
  EXPECT_EQ(sender.FirstFile(), "");
  sender.AddRow("Klant", "klant", "k@x.nl", false, true);
  sender.AddRow("Piet", "personeel", "p@x.nl", true, false);
  sender.AddRow("Kees", "personeel", "k2@x.nl", true, false);
  // Reads the shown rows afresh on every call, because the checks below compare them before and
  // after rows move.
  auto namen = [&] {
    std::vector<std::string> n;
    for (const auto& r : sender.ShownRows())
      n.push_back(r->naam);
    return n;
  };
  // Rows are taken from the end of the reserve: Piet was added before Kees, so Kees is shown
  // first. Both come after the customer, who keeps the first place.
  sender.ShowStaffRows(true);
  EXPECT_THAT(namen(), ElementsAre("Klant", "Kees", "Piet"));
  EXPECT_TRUE(sender.ReserveRows().empty());
  // Ticked in reverse, Kees before the customer, to show that ChosenRows follows the order on
  // screen and not the order of ticking. The indexes hold only until ShowStaffRows moves rows
  // again.
  sender.ShownRows()[1]->gekozen = true;
  sender.ShownRows()[0]->gekozen = true;
  ASSERT_EQ(sender.ChosenRows().size(), 2u);
  EXPECT_EQ(sender.ChosenRows()[0]->naam, "Klant");
  // Kees goes back to the reserve although he is ticked; a tick does not keep a staff row in view.
  sender.ShowStaffRows(false);
  EXPECT_THAT(namen(), ElementsAre("Klant"));
  EXPECT_EQ(sender.ReserveRows().size(), 2u);
  // Without a project: no rows of its own, an empty subject.
  sender.FillAddresses();
  // The customer row added by hand was still shown before this call, so an empty list proves that
  // FillAddresses starts over instead of adding to what is there.
  EXPECT_TRUE(sender.ShownRows().empty());
  EXPECT_EQ(sender.Subject(), "");
}

TEST(EmailVerzender, AProjectGivesItsCustomerAndSiteContact) {
  TProject project;
  project.SetCode("DEMO");
  project.SetOmschrijving("Schilderwerk woning");
  TKlant klant(-1, true);
  klant.SetName("Bakker");
  klant.SetEmail("bakker@voorbeeld.nl");
  project.SetKlant(klant);
  // Only a name is set for the site contact, no address. The row must still appear, with an empty
  // address, so that one can be filled in.
  project.SetContactpersoonNaam("P. Jansen");
  TProjectEmailSenderOneFile sender(&project, "Offerte.pdf");
  sender.FillAddresses();
  ASSERT_EQ(sender.ShownRows().size(), 2u);
  EXPECT_EQ(sender.ShownRows()[0]->soort, "klant");
  EXPECT_EQ(sender.ShownRows()[0]->adres, "bakker@voorbeeld.nl");
  // Checked as a part of the text, since the shown name may hold more than the bare customer name.
  EXPECT_THAT(sender.ShownRows()[0]->naam, HasSubstr("Bakker"));
  EXPECT_EQ(sender.ShownRows()[1]->naam, "P. Jansen");
  EXPECT_EQ(sender.ShownRows()[1]->soort, "contactpersoon");
  EXPECT_EQ(sender.ShownRows()[1]->adres, "");
  EXPECT_EQ(sender.Subject(), "Betreft: Schilderwerk woning");
  // The file the user chose is the one attached.
  sender.SetChosenFile("/elders/ander.pdf");
  // The chosen path replaces "Offerte.pdf" instead of joining it, and it is used as it stands,
  // without the project's folder in front.
  EXPECT_THAT(sender.Attachments(), ElementsAre("/elders/ander.pdf"));
}

TEST(EmailVerzender, InvoiceAndStaffSenders) {
  TFactuur factuur;
  factuur.SetPrefix("F");
  factuur.SetCodeInt(2026017);
  TFactuurEmailSender sender(&factuur, "Factuur.pdf");
  // The expected subject is built with GetCode, so this test fixes the words before the invoice
  // code but not how prefix and number are joined.
  EXPECT_EQ(sender.Subject(), "Betreft factuur: " + factuur.GetCode());

  TPersoneelList staf;
  Tpersoneel piet, kees;
  piet.SetName("Piet");
  piet.SetEmail("piet@x.nl");
  kees.SetName("Kees");
  staf.Add(&piet);
  staf.Add(&kees);
  TPersoneelEmailSender personeel(nullptr, "Weekstaat.pdf");
  // Both people land directly among the shown rows, in list order. Kees has no address and still
  // gets a row, just like a site contact without one.
  personeel.AddStaff(staf, true);
  ASSERT_EQ(personeel.ShownRows().size(), 2u);
  EXPECT_EQ(personeel.ShownRows()[0]->soort, "personeel");
  EXPECT_TRUE(personeel.ShownRows()[1]->personeel);
  EXPECT_THAT(personeel.ShownRows()[0]->naam, HasSubstr("Piet"));
}

// Success gives an empty text, so the result can be tested for emptiness to see whether there is
// anything to report.
TEST(EmailVerzender, AFailedHandOffNamesWhereTheAttachmentWasKept) {
  const std::vector<std::string> pdf{"/p/DEMO/Offerte.pdf"};
  EXPECT_EQ(MailFoutTekst(TMailResult::Ok, pdf), "");
  // In both cases the document exists but did not get mailed, so the text must give the full path
  // where the user can find it.
  for (TMailResult r : {TMailResult::NoMailProgram, TMailResult::Failed}) {
    const std::string tekst = MailFoutTekst(r, pdf);
    EXPECT_THAT(tekst, HasSubstr("'/p/DEMO/Offerte.pdf'"));
    EXPECT_THAT(tekst, HasSubstr("bewaard"));
  }
  // Here there is no file to point to, so the text must not claim that it was kept; hence the
  // exact comparison.
  EXPECT_EQ(MailFoutTekst(TMailResult::AttachmentNotFound, pdf),
            "Bestand '/p/DEMO/Offerte.pdf' bestaat niet");
}

// The folder may come with or without its closing slash and gives the same path. The extension is
// added to the name, not swapped for a part of it: "meer.delen" becomes "meer.delen.rtf", and only
// that last part turns into ".pdf", leaving the dot in "/a.b/" alone.
TEST(PreviewBestand, DocumentAndPdfNames) {
  struct Case {
    const char* folder;
    const char* naam;
    const char* rtf;
    const char* pdf;
  } cases[] = {
      {"/data/projecten/DEMO/", "Offerte", "/data/projecten/DEMO/Offerte.rtf",
       "/data/projecten/DEMO/Offerte.pdf"},
      {"/data/projecten/DEMO", "Offerte", "/data/projecten/DEMO/Offerte.rtf",
       "/data/projecten/DEMO/Offerte.pdf"},
      // Without a folder: only the name; the save dialog decides where.
      {"", "Brief", "Brief.rtf", "Brief.pdf"},
      {"/a.b/", "meer.delen", "/a.b/meer.delen.rtf", "/a.b/meer.delen.pdf"},
  };
  for (const Case& c : cases) {
    const std::string rtf = DocumentFileName(c.folder, c.naam);
    EXPECT_EQ(rtf, c.rtf);
    EXPECT_EQ(PdfBesideDocument(rtf), c.pdf);
  }
  // An extension in capitals is replaced too, not followed by a second one.
  EXPECT_EQ(PdfBesideDocument("/x/brief.RTF"), "/x/brief.pdf");
}

}  // namespace
