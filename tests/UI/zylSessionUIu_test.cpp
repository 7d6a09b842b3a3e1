// The session's user interface with the framework's forms: messages and
// questions through the modal runner, the progress text window, the message
// popup, the hint window and progress receivers; the base's defaults.
#include "UI/zylSessionUIu.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include "UI/baseForms/formProgressInfoU.h"
#include "UI/baseForms/hintFormU.h"
#include "UI/baseForms/messageFormU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/uiTestSupport.h"

namespace {

// Publishes its own ui through gSessionUI, so that free functions such as ShowMessageBeep and
// AskYesNoCancelLines end up in the TZylSessionUI under test. The destructor body clears the
// pointer before the member ui is destroyed, so the global never points to a dead object.
class SessionUITest : public WidgetTest {
 protected:
  SessionUITest() { gSessionUI = &ui; }
  ~SessionUITest() override { gSessionUI = nullptr; }
  TScriptedRunner runner;
  TZylSessionUI ui;
};

TEST_F(SessionUITest, MessagesAndQuestionsRunModallyAsPlainText) {
  runner.Then([](QDialog& form) {
    auto& box = static_cast<QMessageBox&>(form);
    EXPECT_EQ(box.text(), "Project <b>Dijkstra</b> is opgeslagen");
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    // The script has to end the dialog itself; done gives the modal run its result without a
    // click.
    box.done(QMessageBox::Ok);
  });
  ShowMessageBeep("Project <b>Dijkstra</b> is opgeslagen");
  runner.Then([](QDialog& form) {
    auto& warn = static_cast<TwarnForm&>(form);
    EXPECT_TRUE(warn.AfbrekenButton()->isVisible());
    QTest::mouseClick(warn.NeeButton(), Qt::LeftButton);
  });
  // mrOk goes in as the last argument and mrNo comes out: the clicked button decides the answer.
  EXPECT_EQ(AskYesNoCancelLines("Sluiten", {"Opslaan?"}, mrOk), mrNo);
  runner.Then([](QDialog& form) {
    auto& warn = static_cast<TwarnForm&>(form);
    EXPECT_EQ(warn.Viewer()->toPlainText(), "vet");  // program-authored rich text
    QTest::mouseClick(warn.JaButton(), Qt::LeftButton);
  });
  // Here a click on the Ja button comes back as mrOk.
  EXPECT_EQ(ui.WaarschuwMetKeuze("Keuze", {"<b>vet</b>"}, false, false, mrOk), mrOk);
  ui.WaarschuwZonderAntwoord("Let op", {"Zonder antwoord"}, false, false);
  EXPECT_TRUE(runner.Done());
  // Four calls, three modal runs: WaarschuwZonderAntwoord does not pass through the runner, so it
  // needs no scripted step.
  EXPECT_EQ(runner.Runs(), 3);
}

TEST_F(SessionUITest, ProgressTextWindowIgnoresStepsOutsideItsScale) {
  ui.ShowStringForm();
  EXPECT_TRUE(ui.ShowStringFormStep("Tabellen controleren", 30));
  // 101 is refused with false and the gauge stays at 30, but the text is still replaced by
  // "Verder".
  EXPECT_FALSE(ui.ShowStringFormStep("Verder", 101));
  EXPECT_EQ(ui.StringForm()->Gauge()->value(), 30);
  EXPECT_EQ(ui.StringForm()->Label()->Caption(), "Verder");
  // The position is rounded, not cut off: 99.6 becomes 100.
  EXPECT_TRUE(ui.SetStringFormPosition(99.6f));
  EXPECT_EQ(ui.StringForm()->Gauge()->value(), 100);
  ui.SetStringFormDelay(0);
  EXPECT_EQ(ui.GetStringFormDelay(), 0);
  ui.FreeStringForm();
}

TEST_F(SessionUITest, MessagePopupAndHintWindow) {
  ui.CloseMessageForm();  // before it exists: nothing
  ui.CreateMessageForm();
  ui.SetMessageFormAutoSize(true);
  ui.ShowMessageForm();
  ui.ShowMessageFor("Zoeken naar updates", 1);
  EXPECT_TRUE(ui.MessageForm()->isVisible());
  ui.CloseMessageForm();
  // Closing shrinks the popup to 0 by 0 but keeps the object; only FreeMessageForm makes
  // MessageForm() null.
  EXPECT_EQ(ui.MessageForm()->size(), QSize(0, 0));
  ui.FreeMessageForm();
  EXPECT_EQ(ui.MessageForm(), nullptr);

  // The numbers are left, top, width and height, in the order of the QRect checked below.
  ui.PlaceHintForm("Dubbelklik", 30, 40, 120, 20);
  ui.SetHintFormColor(clRed);
  ui.ShowHintForm();
  EXPECT_TRUE(ui.HintForm()->isVisible());
  EXPECT_EQ(ui.HintForm()->geometry(), QRect(30, 40, 120, 20));
  EXPECT_EQ(ui.HintForm()->Label()->text(), "Dubbelklik");
  ui.HideHintForm();
  EXPECT_FALSE(ui.HintForm()->isVisible());
}

TEST_F(SessionUITest, ProgressReceiversComeWithTheirWindows) {
  QWidget owner;
  auto embedded = ui.CreateEmbeddedProgressInfo(&owner);
  EXPECT_TRUE(dynamic_cast<TEmbeddedFormProgressInfo*>(embedded.get()));
  auto standalone = ui.CreateProgressInfo();
  // An ASSERT, because the static_cast to TProgressInfo below relies on this type.
  ASSERT_TRUE(dynamic_cast<TProgressInfo*>(standalone.get()));
  standalone->StartJob("Laden", 0, 100, 60);
  QWidget* window = static_cast<TProgressInfo*>(standalone.get())->Form();
  EXPECT_FALSE(window->isVisible());  // the first message shows it
  standalone->SetMessage("Artikelen");
  EXPECT_TRUE(window->isVisible());
}

// The base lets a progress step pass with true and ignores showing or closing a window, but throws
// EZylAssertion for warnings, for a progress receiver and for SetStringFormText.
TEST(BaseSessionUI, DefaultsDoNothingOrFailLoudly) {
  TBaseSessionUI base;
  EXPECT_TRUE(base.ShowStringFormStep("x", 50));
  base.ShowStringForm();
  base.CloseMessageForm();
  EXPECT_THROW(base.Waarschuw("a", {}, true, false, 1), EZylAssertion);
  EXPECT_THROW(base.WaarschuwMetKeuze("a", {}, true, false, 1), EZylAssertion);
  EXPECT_THROW(base.WaarschuwZonderAntwoord("a", {}, true, false), EZylAssertion);
  EXPECT_THROW(base.CreateProgressInfo(), EZylAssertion);
  EXPECT_THROW(base.SetStringFormText("x"), EZylAssertion);
}

}  // namespace

#include "DataAccess/baseUISearcherU.h"

namespace {

// Has no goToSpot of its own, so the call lands in the base, which answers false and reports the
// class by name. Renaming this class changes the expected message.
class TOfferteRegelUISearcher : public TBaseUISearcher {
  ZYL_CLASS(TOfferteRegelUISearcher, TBaseUISearcher)
};

TEST(UISearcher, ALocatorWithoutItsOwnWayNamesItsClass) {
  TRecordingUI ui;
  TOfferteRegelUISearcher searcher;
  EXPECT_FALSE(searcher.goToSpot());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "TOfferteRegelUISearcher.goToSpot is nog niet geïmplementeerd");
}

}  // namespace

namespace {

// Kept outside the dialogs, so the counts and runs can still be read after a dialog has been
// freed.
struct TUpdateDialogLog {
  int made = 0, freed = 0;
  std::vector<std::string> runs;
};

// Stands in for the download: it counts its construction and destruction, and Execute only notes
// its three arguments, joined by spaces, and answers mrOk.
class TLoggedUpdateDialog : public TUpdateDialog {
 public:
  explicit TLoggedUpdateDialog(TUpdateDialogLog& log) : log_(log) { ++log_.made; }
  ~TLoggedUpdateDialog() override { ++log_.freed; }
  int Execute(const std::string& installer, const std::string& info,
              const std::string& sha256) override {
    log_.runs.push_back(installer + " " + info + " " + sha256);
    return mrOk;
  }
  std::string GetSetupFile() override { return "/updates/Palentor-update"; }

 private:
  TUpdateDialogLog& log_;
};

}  // namespace

// The factory is static and so shared by all TZylSessionUI objects; the test therefore sets it to
// null at both ends.
TEST_F(SessionUITest, TheUpdateDialogComesFromTheProgramsFactoryOncePerRunAndIsFreedAfter) {
  // No dialog handed in: nothing is downloaded.
  TZylSessionUI::SetUpdateDialogFactory(nullptr);
  EXPECT_EQ(ui.ShowUpdateForm("http://a/setup", "http://a/info", "aaa"), mrCancel);
  EXPECT_EQ(ui.GetUpdateSetupFile(), "");
  ui.FreeUpdateForm();

  TUpdateDialogLog log;
  TZylSessionUI::SetUpdateDialogFactory(
      [&log] { return std::make_unique<TLoggedUpdateDialog>(log); });
  EXPECT_EQ(ui.ShowUpdateForm("http://a/setup", "http://a/info", "aaa"), mrOk);
  EXPECT_TRUE(ui.UpdateDownloadOk());
  EXPECT_EQ(ui.GetUpdateSetupFile(), "/updates/Palentor-update");
  EXPECT_EQ(ui.ShowUpdateForm("http://b/setup", "http://b/info", "bbb"), mrOk);
  // Two runs, one dialog: the second ShowUpdateForm reuses the first one's object until
  // FreeUpdateForm.
  EXPECT_EQ(log.made, 1);
  ui.FreeUpdateForm();
  EXPECT_EQ(log.freed, 1);
  EXPECT_EQ(ui.GetUpdateSetupFile(), "");
  // After the free, the next run asks the factory for a new dialog, which brings made to 2.
  ui.ShowUpdateForm("http://c/setup", "http://c/info", "ccc");
  ui.FreeUpdateForm();
  EXPECT_EQ(log.made, 2);
  EXPECT_EQ(log.runs, (std::vector<std::string>{"http://a/setup http://a/info aaa",
                                                "http://b/setup http://b/info bbb",
                                                "http://c/setup http://c/info ccc"}));
  // The lambda holds a reference to the local log, so it must not stay installed after this test
  // returns.
  TZylSessionUI::SetUpdateDialogFactory(nullptr);
}
