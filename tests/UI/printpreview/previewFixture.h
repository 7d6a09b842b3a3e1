// The print previews' tests run on a started demo session (a fresh XDG home
// with the demo installation) with the demo project of the data-layer tests,
// its customer and site contact with e-mail addresses, and the demo's
// quotation letter; the user's part is played by the scripted modal runner,
// the session's questions by the recording user interface, and the mail
// program by a stand-in script that records its arguments.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "All/zylText.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/printpreview/printPreViewFormU.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "UI/standInForm.h"
#include "UI/uiTestSupport.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "demoProject.h"
#include "platform/mailClient.h"

// A letter's template editor: the registered one, or a stand-in under its
// name and class id where the test does not link it.
inline TFormClass LetterEditor(const std::string& name, int classId) {
  TFormClass editor = FindFormClassByName(name);
  return editor != nullptr ? editor : RegisterStandInForm(name, classId);
}

class TPreviewTest : public TMainSessionTest {
 protected:
  TPreviewTest() {
    TestApp();
    RegisterPrintPreviewForms();
    project = MaakDemoProject(ZylSession());
    TKlant klant(-1, true);
    klant.SetName("de Bakker");
    klant.SetVoorvoegsel("");
    klant.SetEmail("bakker@voorbeeld.nl");
    project->SetKlant(klant);
    project->SetContactpersoonNaam("P. Jansen");
    project->SetContactpersoonEmail("jansen@voorbeeld.nl");
    brief = ZylSession().Brieven().FindBriefByClass(TOfferteBrief::StaticClass());
    // The fixture's stand-in editor class is no form: the registry's is (a
    // stand-in window, as these tests do not link the letters' editors).
    if (brief != nullptr) brief->SetEditorForm(LetterEditor("TeditMacroOfferteForm", 6097));
    projectMap = documenten + "/" + project->GetCode();
    record = home / "mail-record.txt";
    StandIn("mail-ok.sh", 0);
    StandIn("mail-fout.sh", 1);
    platform::SetMailClient({home / "mail-ok.sh", 5000});
  }
  ~TPreviewTest() override { platform::SetMailClient({}); }

  // A mail program that writes each argument on a line, then "--", and
  // exits with the code.
  void StandIn(const std::string& name, int exitCode) {
    const std::string path = home / name;
    std::ofstream(path) << "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo "
                           "--; } >> '"
                        << record << "'\nexit " << exitCode << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  // The stand-in's calls, one argument vector each.
  std::vector<std::vector<std::string>> MailCalls() const {
    std::vector<std::vector<std::string>> calls(1);
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
      if (line == "--")
        calls.emplace_back();
      else
        calls.back().push_back(line);
    calls.pop_back();
    return calls;
  }

  // Answers the save (or open) dialog with the file name it shows, or a
  // given path.
  void AnswerFileDialog(const std::string& path = "") {
    runner.Then([path](QDialog& d) {
      auto* dialog = dynamic_cast<QFileDialog*>(&d);
      ASSERT_NE(dialog, nullptr);
      // Typed as the user would: the whole path in the name field.
      if (!path.empty())
        if (auto* naam = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
          naam->setText(QString::fromStdString(path));
      d.accept();  // the file dialog's own check runs
    });
  }

  std::unique_ptr<TProject> project;
  TBrief* brief = nullptr;
  std::string projectMap;
  std::string record;
  TScriptedRunner runner;
};
