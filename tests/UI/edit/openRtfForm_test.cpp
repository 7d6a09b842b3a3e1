// The RTF file window: a saved document opened read-only refuses edits and
// says so in its caption; "Sla op" without a file asks where and never
// loads one; a failed save keeps the changes marked; a damaged file changes
// nothing; mailing without a project hands the PDF over without recipients.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "UI/edit/OpenRtfFormU.h"
#include "UI/edit/editRegistratieU.h"
#include "documents/rtfWriter.h"
#include "previewFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

class OpenRtf : public TPreviewTest {
 protected:
  OpenRtf() {
    RegisterEditForms();
    bestand = home / "brief.rtf";
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("Geachte heer Jansen,"));
    std::ofstream(bestand, std::ios::binary) << WriteRtf(doc);
  }
  std::string bestand;
};

TEST_F(OpenRtf, ReadOnlyShowsItInTheCaptionAndRefusesEdits) {
  EXPECT_EQ(FindFormClass(1063), TOpenRTFForm::StaticFormClass());
  TOpenRTFForm form;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.windowTitle().toStdString(), bestand + " (Alleen lezen)");
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Geachte heer Jansen,"));
    QTest::keyClicks(form.Editor(), "xyz");
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Geachte heer Jansen,"));
    EXPECT_FALSE(form.GetModified());
    form.Actie("actSluit")->trigger();
  });
  EXPECT_EQ(form.Execute(bestand, nullptr, true), mrOk);
  EXPECT_TRUE(ui->CallsOf("Waarschuw").empty());
}

TEST_F(OpenRtf, RunByNameItTakesTheFileAndReadOnlyStateItWasGiven) {
  // How the main window, the archive and the document menus open it.
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TOpenRTFForm"), nullptr);
  ASSERT_NE(form, nullptr);
  form->setProperty("bestand", QString::fromStdString(bestand));
  form->setProperty("metProject", false);
  form->SetReadOnly(true);
  runner.Then([&](QDialog& dialog) {
    auto& rtf = dynamic_cast<TOpenRTFForm&>(dialog);
    EXPECT_EQ(rtf.windowTitle().toStdString(), bestand + " (Alleen lezen)");
    EXPECT_EQ(rtf.Editor()->toPlainText(), QStringLiteral("Geachte heer Jansen,"));
    EXPECT_TRUE(rtf.Editor()->isReadOnly());
    rtf.Actie("actSluit")->trigger();
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_TRUE(runner.Done());
}

TEST_F(OpenRtf, SavingWithoutAFileAsksWhereAndKeepsTheChangesWhenItFails) {
  TOpenRTFForm form;
  QTest::keyClicks(form.Editor(), "Nieuwe brief");
  ASSERT_TRUE(form.GetModified());
  // Cancelled: nothing written, nothing loaded, still changed.
  runner.Then([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(form.Save());
  EXPECT_TRUE(form.GetModified());
  EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Nieuwe brief"));
  // Chosen and written.
  const std::string nieuw = home / "nieuw.rtf";
  AnswerFileDialog(nieuw);
  EXPECT_TRUE(form.Save());
  EXPECT_FALSE(form.GetModified());
  EXPECT_EQ(form.DocumentFile(), nieuw);
  EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Nieuwe brief"));
  // A file that cannot be written (its folder is a file): the reason, still
  // changed.
  QTest::keyClicks(form.Editor(), "!");
  form.SetDocumentFile(bestand + "/nieuw.rtf");
  EXPECT_FALSE(form.Save());
  EXPECT_TRUE(form.GetModified());
  EXPECT_THAT(ui->CallsOf("ShowMessage").back(), HasSubstr("Kan"));
}

TEST_F(OpenRtf, ADamagedFileChangesNothing) {
  TOpenRTFForm form;
  ASSERT_TRUE(form.LoadFile(bestand));
  const std::string kapot = home / "kapot.rtf";
  std::ofstream(kapot) << "{\\rtf1 {{{ niet af";
  const size_t voor = ui->CallsOf("ShowMessage").size();
  EXPECT_FALSE(form.LoadFile(kapot));
  EXPECT_EQ(ui->CallsOf("ShowMessage").size(), voor + 1);
  EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Geachte heer Jansen,"));
  EXPECT_EQ(form.DocumentFile(), bestand);
}

TEST_F(OpenRtf, MailWithoutAProjectHasNoPresetRecipients) {
  TOpenRTFForm form;
  ASSERT_TRUE(form.LoadFile(bestand));
  const std::string pdf = home / "brief.pdf";
  runner.Then([](QDialog& d) { d.done(mrOk); });  // the mail dialog, nothing to tick
  form.Mail();
  EXPECT_TRUE(fs::is_regular_file(pdf));
  ASSERT_EQ(MailCalls().size(), 1u);
  const std::vector<std::string> call = MailCalls()[0];
  EXPECT_THAT(call, ::testing::Contains(pdf));
  for (const std::string& arg : call)
    EXPECT_EQ(arg.find("mailto:"), std::string::npos) << arg;
}

}  // namespace
