// The project previews' small dialogs: the VAT question remembers its
// answer and gives the box's state also when cancelled; the mail dialog for
// several files lists them and attaches them all to one message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>

#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/sendEmailFormsU.h"
#include "previewFixture.h"

namespace {

using ::testing::ElementsAre;

class AskDialogs : public TPreviewTest {};

TEST_F(AskDialogs, TheVatQuestionRemembersItsAnswer) {
  struct Case {
    bool zet;
    bool ok;
  } cases[] = {{true, true}, {false, false}, {true, false}};
  bool vorige = false;
  bool eerste = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zet << c.ok);
    TAskBTWForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "BTW tonen?");
    runner.Then([&](QDialog&) {
      // The box starts as it was left the last time (off the first time).
      if (!eerste) {
        EXPECT_EQ(form.BtwBox()->isChecked(), vorige);
      }
      form.BtwBox()->setChecked(c.zet);
      (c.ok ? form.OkAction() : form.CancelAction())->trigger();
    });
    bool tonen = !c.zet;
    EXPECT_EQ(form.Execute(tonen), c.ok ? mrOk : mrCancel);
    // The box's state, whatever the answer.
    EXPECT_EQ(tonen, c.zet);
    vorige = c.zet;
    eerste = false;
  }
}

TEST_F(AskDialogs, SeveralFilesAreListedAndAttachedTogether) {
  std::filesystem::create_directories(projectMap);
  for (const char* naam : {"offerte.pdf", "tekening.pdf"})
    std::ofstream(projectMap + "/" + naam) << "%PDF-1.4";
  TProjectEmailSenderMoreFiles sender(project.get(), {"offerte.pdf", " ", "tekening.pdf"});
  runner.Then([&](QDialog& d) {
    auto& dialog = dynamic_cast<TsendEmailMoreFilesForm&>(d);
    ASSERT_EQ(dialog.FileList()->count(), 2);
    EXPECT_EQ(dialog.FileList()->item(0)->text(), QStringLiteral("offerte.pdf"));
    EXPECT_EQ(dialog.FileList()->item(1)->text(), QStringLiteral("tekening.pdf"));
    ASSERT_FALSE(dialog.Rows().empty());
    dialog.Rows()[0]->Box()->setChecked(true);
    dialog.OkAction()->trigger();
  });
  sender.Send();
  EXPECT_TRUE(runner.Done());
  const std::string map = sender.DocumentFolder();
  EXPECT_THAT(MailCalls(),
              ElementsAre(ElementsAre("--utf8", "--subject", sender.Subject(), "--attach",
                                      map + "offerte.pdf", "--attach", map + "tekening.pdf",
                                      "mailto:bakker@voorbeeld.nl")));
}

}  // namespace
