// The painter opens the demo project's quotation letter in the project
// preview: it shows the customer and the project, he types and saves (the
// project's folder is made), the close question follows the changes, he
// mails the document as PDF to the customer and the site contact, with and
// without "all in one mail", and a failing mail program names where the PDF
// is. The PDF is read back as the customer sees it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest/QTest>

#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/sendEmailFormsU.h"
#include "documents/docTestApp.h"
#include "previewFixture.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

class ProjectPreview : public TPreviewTest {
 protected:
  // Ticks the rows of the addresses, sets "all in one mail" and presses Mail.
  void AnswerMailDialog(bool oneMail, std::vector<std::string> adressen) {
    runner.Then([oneMail, adressen](QDialog& d) {
      auto* dialog = dynamic_cast<TsendEmailOneFileForm*>(&d);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle().toStdString(), "Verzend een bestand per email");
      EXPECT_THAT(dialog->FileLabel()->text().toStdString(), HasSubstr(".pdf"));
      dialog->OneMailBox()->setChecked(oneMail);
      for (TEmailRowPanel* row : dialog->Rows())
        for (const std::string& a : adressen)
          if (row->Row().adres == a) row->Box()->setChecked(true);
      dialog->OkAction()->trigger();
    });
  }
};

TEST_F(ProjectPreview, TheQuotationIsFilledSavedAskedForAndMailedAsPdf) {
  ASSERT_NE(brief, nullptr);
  TprintPrevBasePrjForm form;
  const std::string rtf = projectMap + "/" + brief->GetDefaultBestandnaam() + ".rtf";
  const std::string pdf = projectMap + "/" + brief->GetDefaultBestandnaam() + ".pdf";
  ASSERT_FALSE(fs::exists(projectMap));
  const std::string vraag = "Gewijzigde gegevens|Wilt u eerst de gegevens opslaan J/N|True|False|6";
  // What the session said before the preview is not the preview's.
  size_t meldingen = 0;
  auto nieuweMeldingen = [&] {
    const std::vector<std::string> alle = ui->CallsOf("ShowMessage");
    return std::vector<std::string>(alle.begin() + meldingen, alle.end());
  };

  runner.Then([&](QDialog&) {
    meldingen = ui->CallsOf("ShowMessage").size();
    // 1. The customer and the project, no field codes.
    const std::string tekst = form.Document()->toPlainText().toStdString();
    EXPECT_THAT(tekst, HasSubstr("de Bakker"));
    EXPECT_THAT(tekst, HasSubstr(project->GetOmschrijving()));
    EXPECT_THAT(tekst, Not(HasSubstr("klNaam")));
    EXPECT_EQ(form.windowTitle().toStdString(), brief->GetMenuNaam());
    if (const char* shots = std::getenv("ZYL_SHOTS_DIR")) {
      form.resize(1000, 700);
      QApplication::processEvents();
      form.grab().save(QString::fromUtf8(shots) + "/preview-33.png");
    }

    // 2. He types and saves: the dialog starts in the project's folder
    // (created) with the letter's name.
    form.Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.Editor(), "Met vriendelijke groet.");
    EXPECT_TRUE(form.GetModified());
    AnswerFileDialog();
    form.Actie("actSave")->trigger();
    ASSERT_TRUE(fs::is_regular_file(rtf));
    EXPECT_EQ(form.DocumentFile(), rtf);
    EXPECT_FALSE(form.GetModified());
    {
      std::ifstream in(rtf);
      std::stringstream inhoud;
      inhoud << in.rdbuf();
      EXPECT_THAT(inhoud.str(), HasSubstr("Met vriendelijke groet."));
    }
    // Closing asks nothing now; after another edit it asks.
    bool kan = true;
    form.AskSaveChanges(kan);
    EXPECT_TRUE(kan);
    EXPECT_TRUE(ui->CallsOf("Waarschuw").empty());
    QTest::keyClicks(form.Editor(), " Tot ziens.");
    ui->answers["Waarschuw"] = mrCancel;
    form.AskSaveChanges(kan);
    EXPECT_FALSE(kan);
    EXPECT_THAT(ui->CallsOf("Waarschuw"), ElementsAre(vraag));

    // 3. Mail: one message each, then one in Bcc; the PDF attached.
    AnswerMailDialog(false, {"bakker@voorbeeld.nl", "jansen@voorbeeld.nl"});
    form.Actie("actEmail")->trigger();
    const std::string onderwerp = "Betreft: " + project->GetOmschrijving();
    EXPECT_THAT(MailCalls(), ElementsAre(ElementsAre("--utf8", "--subject", onderwerp, "--attach",
                                                     pdf, "mailto:bakker@voorbeeld.nl"),
                                         ElementsAre("--utf8", "--subject", onderwerp, "--attach",
                                                     pdf, "mailto:jansen@voorbeeld.nl")));
    fs::remove(record);
    AnswerMailDialog(true, {"bakker@voorbeeld.nl", "jansen@voorbeeld.nl"});
    form.Actie("actEmail")->trigger();
    EXPECT_THAT(MailCalls(),
                ElementsAre(ElementsAre("--utf8", "--subject", onderwerp, "--attach", pdf,
                                        "mailto:?bcc=bakker@voorbeeld.nl,jansen@voorbeeld.nl")));
    EXPECT_THAT(nieuweMeldingen(), ElementsAre());

    // A failing mail program: the message names the PDF, which stays.
    platform::SetMailClient({home / "mail-fout.sh", 5000});
    AnswerMailDialog(false, {"bakker@voorbeeld.nl"});
    form.Actie("actEmail")->trigger();
    ASSERT_EQ(nieuweMeldingen().size(), 1u);
    EXPECT_THAT(nieuweMeldingen()[0],
                AllOf(HasSubstr("Er is iets mis gegaan bij het verzenden van de email."),
                      HasSubstr("'" + pdf + "'")));
    EXPECT_TRUE(fs::is_regular_file(pdf));
    // No mail program at all.
    platform::SetMailClient({home / "geen-mailprogramma", 5000});
    AnswerMailDialog(false, {"bakker@voorbeeld.nl"});
    form.Actie("actEmail")->trigger();
    ASSERT_EQ(nieuweMeldingen().size(), 2u);
    EXPECT_THAT(nieuweMeldingen()[1],
                AllOf(HasSubstr("geen emailprogramma"), HasSubstr("'" + pdf + "'")));

    // Closing the changed preview, the question answered Nee.
    ui->answers["Waarschuw"] = mrNo;
    form.Actie("actSluit")->trigger();
  });
  EXPECT_EQ(form.Execute(project.get(), brief), mrOk);
  EXPECT_TRUE(runner.Done());
  EXPECT_THAT(ui->CallsOf("Waarschuw"), ElementsAre(vraag, vraag));
  // The macro sources are the handler's own again.
  EXPECT_EQ(TPrintPreviewBaseForm::Handler().FindMacro("klNaam")->GetBron(),
            TPrintPreviewBaseForm::Handler().GetKlant());

  // The PDF as the customer sees it.
  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  EXPECT_THAT(tekst, HasSubstr("de Bakker"));
  EXPECT_THAT(tekst, HasSubstr(project->GetOmschrijving()));
  EXPECT_THAT(tekst, HasSubstr(DateToDMYText(Today())));
  EXPECT_THAT(tekst, HasSubstr("-1-"));  // the page footer
  for (const char* spoor : {"MERGEFIELD", "klNaam", "klVnAn", "prjOmschrijving", "Offerteregels"})
    EXPECT_THAT(tekst, Not(HasSubstr(spoor))) << spoor;
  const std::string png = home / "pagina1";
  PopplerTool("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile",
                           QString::fromStdString(pdf), QString::fromStdString(png)});
  QImage pagina(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(pagina.isNull());
  int donker = 0, voet = 0;
  for (int y = 0; y < pagina.height(); ++y)
    for (int x = 0; x < pagina.width(); ++x)
      if (qGray(pagina.pixel(x, y)) < 128) {
        ++donker;
        if (y > pagina.height() * 9 / 10) ++voet;
      }
  EXPECT_GT(donker, 200);
  EXPECT_GT(voet, 0);  // the footer, in the bottom margin
  if (const char* shots = std::getenv("ZYL_SHOTS_DIR")) {
    fs::copy_file(png + ".png", std::string(shots) + "/preview-33-pdf.png",
                  fs::copy_options::overwrite_existing);
  }
}

// The quotation only printed (to a PDF file), a font chosen and the choice
// cancelled: closing asks nothing, since the painter changed nothing. Mailing
// still knows the document was never saved.
TEST_F(ProjectPreview, OnlyPrintingAsksNothingOnClosing) {
  ASSERT_NE(brief, nullptr);
  TprintPrevBasePrjForm form;
  const std::string afdruk = home / "afdruk.pdf";
  runner.Then([&](QDialog&) {
    runner.Then([&](QDialog& d) {
      auto* dialoog = dynamic_cast<QPrintDialog*>(&d);
      ASSERT_NE(dialoog, nullptr);
      // "Print to File (PDF)", as a painter without a printer chooses it.
      auto* printers = dialoog->findChild<QComboBox*>(QStringLiteral("printers"));
      auto* bestand = dialoog->findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_NE(printers, nullptr);
      ASSERT_NE(bestand, nullptr);
      printers->setCurrentIndex(printers->count() - 1);
      bestand->setText(QString::fromStdString(afdruk));
      dialoog->accept();
    });
    QAction* print = form.findChild<QAction*>(QStringLiteral("Print"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    runner.Then([](QDialog& d) { d.reject(); });  // the font dialog cancelled
    QAction* font = form.findChild<QAction*>(QStringLiteral("Font"));
    ASSERT_NE(font, nullptr);
    font->trigger();
    EXPECT_TRUE(runner.Done());
    EXPECT_TRUE(form.GetModified());  // never saved
    form.Actie("actSluit")->trigger();
  });
  EXPECT_EQ(form.Execute(project.get(), brief), mrOk);
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(fs::is_regular_file(afdruk));
  EXPECT_THAT(ui->CallsOf("Waarschuw"), ElementsAre());
}

}  // namespace
