// ZylSysInfo's window: the mail handed to a recorder standing for xdg-email,
// the clipboard and a paginated print.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>

#include "All/widgets/qtTestApp.h"
#include "UI/baseForms/modalRunner.h"
#include "common/tempFolder.h"
#include "compon/zylButtons.h"
#include "tools/ZylSysInfo/zylSysInfoU.h"
#include "tools/core/sampleSysFacts.h"

namespace {

// Builds the real form on fixed sample facts while doubles answer for what lies around it: a
// recorder program takes the mail and a runner answers modal forms. SetUp installs both for the
// whole process and TearDown takes them out again. A test activates the form before it uses the
// memo, since the report is built then and not in the constructor.
const std::string kRecorder = ZYL_TEST_CHILD;

// Records every modal form's text and closes it.
struct RecordingRunner : TModalRunner {
  std::vector<std::string> texts;
  // Rejected makes the print dialog count as cancelled, so StartExecute prints nothing under this
  // runner.
  int answer = QDialog::Rejected;
  int RunModal(QDialog& form) override {
    // Only message boxes leave a text. A print dialog passes unrecorded, so an empty list means
    // that no message was shown.
    if (auto* box = qobject_cast<QMessageBox*>(&form)) texts.push_back(box->text().toStdString());
    return answer;
  }
};

class SysInfoTest : public ::testing::Test {
 protected:
  // Declared before the environment members, because the record path is taken from it while they
  // are constructed.
  TTempFolder tmp;
  RecordingRunner runner;
  ScopedEnv record{"ZYL_RECORD_FILE", tmp / "mail.txt"};
  ScopedEnv exitCode{"ZYL_RECORD_EXIT", std::nullopt};
  void SetUp() override {
    TestApp();
    SetModalRunner(&runner);
    platform::SetMailClient({kRecorder, 5000});
    tmp.WriteFile("Palentor", "");
  }
  void TearDown() override {
    SetModalRunner(nullptr);
    platform::SetMailClient({});
  }
};

TEST_F(SysInfoTest, WithoutPalentorBesideItTheToolStops) {
  TTempFolder empty;
  TForm1 form(empty.Path(), SampleFacts());
  EXPECT_FALSE(form.CheckProgramDir());
  EXPECT_EQ(runner.texts, std::vector<std::string>{
                              "Dit programma moet in dezelfde directory staan als Palentor"});
  TForm1 beside(tmp.Path(), SampleFacts());
  EXPECT_TRUE(beside.CheckProgramDir());
}

TEST_F(SysInfoTest, VerzendMailsTheReportToTheSupportAddressEachTime) {
  tmp.WriteFile("Palentor.zys", "EMAIL=steun@maker.nl\n");
  TForm1 form(tmp.Path(), SampleFacts());
  form.show();  // the report is built at the first activation only
  // A second activation after show() must not add the report again: the memo still holds 17
  // blocks.
  form.FormActivate();
  EXPECT_EQ(form.Memo()->document()->blockCount(), 17);
  form.VerzendButton()->click();
  form.VerzendButton()->click();
  std::string body;
  for (const std::string& line : sysinfo::ReportLines(SampleFacts()))
    body += line + "\n";
  // The loop has already ended the last report line with a newline, so the one added here leaves a
  // blank line above the dashes.
  body += "\n" + std::string(39, '-') + "\nBeschrijf hier (zonodig) uw probleem";
  const std::string once = "--utf8\n--subject\nSysteeminformatie voor Palentor\n--body\n" + body +
                           "\nmailto:steun@maker.nl\n";
  // The recorder appends, so two clicks leave two copies. Their equality shows that sending does
  // not change the report.
  EXPECT_EQ(ReadWholeFile(tmp / "mail.txt"), once + once);
  EXPECT_TRUE(runner.texts.empty());
}

TEST_F(SysInfoTest, AMissingMailProgramIsShownInDutch) {
  // Nothing creates this path, so starting the mail program fails.
  platform::SetMailClient({tmp / "no-xdg-email", 1000});
  TForm1 form(tmp.Path(), SampleFacts());  // no maker data file: no recipient
  form.FormActivate();
  EXPECT_EQ(form.SendMail(), platform::TMailResult::NoMailProgram);
  ASSERT_EQ(runner.texts.size(), 1u);
  EXPECT_NE(runner.texts[0].find("geen e-mailprogramma"), std::string::npos);
}

TEST_F(SysInfoTest, ClipboardGetsTheWholeReportAndTheSelectionIsCleared) {
  TForm1 form(tmp.Path(), SampleFacts());
  form.FormActivate();
  // Choice 2 goes to the clipboard and choice 1, used further on, to the printer.
  form.SetChoice(2);
  form.StartExecute();
  EXPECT_EQ(QApplication::clipboard()->text(), form.Memo()->toPlainText());
  EXPECT_FALSE(form.Memo()->textCursor().hasSelection());
}

TEST_F(SysInfoTest, ALongReportRunsOnToMorePagesAndACancelledDialogPrintsNothing) {
  TForm1 form(tmp.Path(), SampleFacts());
  form.FormActivate();
  for (int i = 0; i < 120; ++i)
    form.Memo()->appendPlainText(QStringLiteral("regel %1").arg(i));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(tmp / "rapport.pdf"));
  const int printed = form.PrintReport(printer);
  EXPECT_GE(printed, 2);  // the lines run on past the first page
  const std::string pdf = ReadWholeFile(tmp / "rapport.pdf");
  size_t pages = 0;
  // The newline in the search text keeps the page tree's "/Type /Pages" out of the count, which
  // would otherwise come out too high.
  for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos;
       at = pdf.find("/Type /Page\n", at + 1))
    ++pages;
  EXPECT_EQ(pages, static_cast<size_t>(printed));

  form.SetChoice(1);
  form.StartExecute();  // the runner cancels the print dialog
  EXPECT_TRUE(runner.texts.empty());
}

}  // namespace
