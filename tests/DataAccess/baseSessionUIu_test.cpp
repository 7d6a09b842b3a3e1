// The base of the session's user interface: what a build without windows
// answers, and the operations a user interface must provide.
#include <gtest/gtest.h>

#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"

namespace {

// Runs f and hands back the text of the EZylAssertion it raises. A call that returns normally
// gives an empty string, in which no expected message can be found, so an operation that stays
// silent fails the test. An exception of another type isn't caught here and reaches the test
// framework.
std::string AssertionText(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZylAssertion& e) {
    return e.what();
  }
  return std::string();
}

TEST(BaseSessionUI, OperationsAUserInterfaceMustProvideFailTheirAssertion) {
  TBaseSessionUI ui;
  // Nothing is called while the table is built: each lambda holds ui by reference and runs in the
  // loop below.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"AskEmail", [&] { ui.AskEmail(); }},
      {"GetAskEmailAdres", [&] { ui.GetAskEmailAdres(); }},
      {"ShowHintForm", [&] { ui.ShowHintForm(); }},
      {"ShowCondWarning", [&] { ui.ShowCondWarning(nullptr, "c", {}, 1); }},
      {"SetStringFormDelay", [&] { ui.SetStringFormDelay(5); }},
      {"SetStringFormPosition", [&] { ui.SetStringFormPosition(5); }},
      {"CreateProgressInfo", [&] { ui.CreateProgressInfo(); }},
      {"Waarschuw", [&] { ui.Waarschuw("c", {}, true, false, mrOk); }},
      {"WaarschuwMetKeuze", [&] { ui.WaarschuwMetKeuze("c", {}, true, false, mrOk); }},
      {"WaarschuwZonderAntwoord", [&] { ui.WaarschuwZonderAntwoord("c", {}, true, false); }},
  };
  // The name is joined to the message with its space, so "Waarschuw is niet" doesn't match a text
  // that starts with "WaarschuwMetKeuze is niet". An operation that reports under another's name
  // therefore fails.
  for (const auto& [name, call] : cases)
    EXPECT_NE(AssertionText(call).find(std::string(name) +
                                       " is niet geimplementeerd voor deze gebruikersinterface"),
              std::string::npos)
        << name;
}

TEST(BaseSessionUI, TheOthersGiveTheAnswersOfABuildWithoutWindows) {
  TBaseSessionUI ui;
  TProject project;
  TProjectList projects;
  int nummer = 5;
  // The two questions for a starting number differ: this one answers as cancelled, the old-style
  // one below as accepted.
  EXPECT_EQ(ui.AskStartFactuurNummer(nummer), mrCancel);
  EXPECT_EQ(ui.AskStartFactuurNummerOudeStijl(4, nummer), mrOk);
  EXPECT_EQ(ui.KiesOudeProjecten(projects, 0), mrCancel);
  EXPECT_EQ(ui.GetGekozenOudeProjecten(), nullptr);
  EXPECT_EQ(ui.GetKiesBewerkingResult(), mrOk);
  EXPECT_EQ(ui.ShowUpdateForm("a", "b", "c"), mrOk);
  EXPECT_TRUE(ui.UpdateDownloadOk());
  EXPECT_EQ(ui.GetUpdateSetupFile(), "");
  EXPECT_EQ(ui.GetViewerClassId(project, 0), -1);
  EXPECT_EQ(ui.WaarschuwZonderKeuze("t", {}), mrOk);
  EXPECT_FALSE(ui.GetSaveArtikelChoice());
  EXPECT_EQ(ui.KiesSysteem(nullptr, 0).modalResult, mrCancel);
  EXPECT_EQ(ui.VraagBewerkingenKopie(0, nullptr, 0), mrCancel);
  EXPECT_TRUE(ui.ShowStringFormStep("x", 50));
  EXPECT_EQ(ui.GetResultatenFormClass(project), nullptr);
  EXPECT_EQ(ui.CreateProjectSearcher(project), nullptr);
  EXPECT_EQ(ui.CreateFactuurSearcher(), nullptr);
  // A booking row gets a plain locator, which cannot go anywhere.
  std::unique_ptr<TObject> locator = ui.CreateVerbruikRegelSearcher(nullptr);
  // ASSERT ends the test on null, so the next line can't dereference an empty pointer.
  ASSERT_NE(locator, nullptr);
  EXPECT_EQ(locator->ClassName(), "TBaseUISearcher");
}

}  // namespace
