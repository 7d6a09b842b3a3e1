// The project documents dialog offscreen: its listing, the remembered
// action, the e-mail ticks across action changes and the empty list.
#include "UI/archive/fileOpenFormU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DataAccess/recordingSessionUI.h"
#include "UI/archive/archiefRegistratieU.h"
#include "UI/formRegistryU.h"
#include "UI/uiTestSupport.h"
#include "common/tempFolder.h"
#include "compon/SortGrid.h"

namespace fs = std::filesystem;
using ProjectDocumenten::TFilesOpenResult;

namespace {

// The tests work on a fresh folder with two real documents, plus a .doc and a link that must stay
// out of the listing. Each queues its clicks on the runner first and then opens the dialog,
// because the call that opens it returns only after it has closed.
class FileOpenFormTest : public ::testing::Test {
 protected:
  FileOpenFormTest() {
    // Qt needs its application object before the first widget is made.
    TestApp();
    // The last test finds the form by name, which needs this registration.
    RegisterArchiveForms();
    map = tmp.MakeDir("P30");
    tmp.WriteFile("P30/Offerte.RTF", "{\\rtf1}");
    tmp.WriteFile("P30/brief.rtf", "{\\rtf1}");
    tmp.WriteFile("P30/notitie.doc", "doc");
    // The target lies outside P30, so listing the link would offer a file of another folder.
    fs::create_symlink(tmp.WriteFile("elders.rtf", "{\\rtf1}"), map + "/link.rtf");
  }
  // The remembered settings of the dialog (class id 1147).
  TMemento& Instellingen() { return *session.GetFormState(1147, -1); }
  static std::vector<std::string> Rijen(TFileOpenForm& form) {
    std::vector<std::string> rijen;
    // Row 0 is the header. Blank names are skipped because an empty list still keeps one blank
    // row.
    for (int row = 1; row < form.Grid()->RowCount(); ++row)
      if (!form.Grid()->Cells(0, row).empty()) rijen.push_back(form.Grid()->Cells(0, row));
    // Sorted so that the comparisons do not hang on the grid's own order. Capitals sort before
    // small letters, hence Offerte.RTF before brief.rtf.
    std::sort(rijen.begin(), rijen.end());
    return rijen;
  }
  static int RijVan(TFileOpenForm& form, const std::string& naam) {
    // Rows are looked up by name each time, as the grid may place them in any order; -1 means not
    // found.
    for (int row = 1; row < form.Grid()->RowCount(); ++row)
      if (form.Grid()->Cells(0, row) == naam) return row;
    return -1;
  }

  TTempFolder tmp;
  std::string map;
  // Holds the form states that Instellingen reads, so a test can set them beforehand or inspect
  // them afterwards.
  TFormsSession session;
  TRecordingSessionUI ui;
  TScriptedRunner runner;
};

}  // namespace

TEST_F(FileOpenFormTest, ListsTheFolderDocumentsAndOpensTheSelectedOne) {
  // References to the fixture are captured; the step runs inside Execute below, while they are
  // still valid.
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TFileOpenForm&>(dialog);
    EXPECT_EQ(form.windowTitle(), "Open document van project P30");
    EXPECT_EQ(Rijen(form), (std::vector<std::string>{"Offerte.RTF", "brief.rtf"}));
    EXPECT_EQ(form.Grid()->Cells(0, 0), "Bestand");
    EXPECT_EQ(form.Grid()->Cells(1, 0), "Datum");
    EXPECT_EQ(form.Grid()->ColCount(), 2);
    // Nothing is remembered yet, so the dialog starts on plain opening.
    EXPECT_TRUE(form.NormalButton()->isChecked());
    // Changes the action first and selects a row afterwards; Ok then answers with both.
    form.InWordButton()->setChecked(true);
    form.Grid()->SetRow(RijVan(form, "Offerte.RTF"));
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  TFileOpenForm form;
  // The folder is passed with a closing slash here and without one in the tests below; both forms
  // are accepted.
  auto result = form.Execute("Open document van project P30", map + "/");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->modalResult, 1);
  EXPECT_EQ(result->actie, ProjectDocumenten::OpenenInWord);
  ASSERT_EQ(result->Count(), 1);
  EXPECT_EQ(result->GetFileName(0), map + "/Offerte.RTF");
  // The action is remembered.
  ASSERT_GT(Instellingen().IntListCount(), 0);
  // The first stored number is the action; the sort column and direction follow it, as in the
  // array set in the next test.
  EXPECT_EQ(Instellingen().IntList(0)->Get(0), 1);
}

TEST_F(FileOpenFormTest, ARememberedActionOutOfRangeShowsOpenWithTheProgram) {
  // Must be stored before the form opens. Action 7 does not exist and falls back to plain opening,
  // while sort column 1 is valid and stays, which shows that each value is judged by itself.
  SetMementoIntArray(Instellingen(), 0, {7, 1, 0});
  runner.Then([](QDialog& dialog) {
    auto& form = dynamic_cast<TFileOpenForm&>(dialog);
    EXPECT_TRUE(form.NormalButton()->isChecked());
    EXPECT_EQ(form.Grid()->SortColumn(), 1);
    // Closes with the cancel result, so no file names come back.
    dialog.done(2);
  });
  TFileOpenForm form;
  auto result = form.Execute("Documenten", map);
  EXPECT_EQ(result->modalResult, 2);
  EXPECT_EQ(result->Count(), 0);
}

TEST_F(FileOpenFormTest, OkOnAnEmptyListAnswersNothingToDo) {
  const std::string leeg = tmp.MakeDir("P31");
  runner.Then([](QDialog& dialog) {
    auto& form = dynamic_cast<TFileOpenForm&>(dialog);
    // The header and one blank row. A row can thus be current without any document behind it, and
    // Ok must not answer with that empty name.
    EXPECT_EQ(form.Grid()->RowCount(), 2);
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  TFileOpenForm form;
  auto result = form.Execute("Documenten", leeg);
  // The click on Ok would give 1; with nothing to open it becomes 2.
  EXPECT_EQ(result->modalResult, 2);
  EXPECT_EQ(result->Count(), 0);
}

TEST_F(FileOpenFormTest, MailModeKeepsTicksAcrossActionsAndAnswersTheTickedFiles) {
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TFileOpenForm&>(dialog);
    // Mail mode adds a third column with the tick boxes.
    form.MailsButton()->setChecked(true);
    ASSERT_EQ(form.Grid()->ColCount(), 3);
    EXPECT_EQ(form.Grid()->Cells(2, 0), "Mailen");
    // Ok without a tick: the message, and the dialog stays.
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ui.CallsOf("ShowMessage"),
              std::vector<std::string>{"U heeft geen emails aangevinkt"});
    // Offerte.RTF is ticked and unticked again, so the double click below is what finally ticks
    // it.
    form.Grid()->SetChecked(2, RijVan(form, "brief.rtf"), true);
    form.Grid()->SetChecked(2, RijVan(form, "Offerte.RTF"), true);
    form.Grid()->SetChecked(2, RijVan(form, "Offerte.RTF"), false);
    // The handler is called directly and acts on the current row, so that row has to be set first.
    form.Grid()->SetRow(RijVan(form, "Offerte.RTF"));
    form.Grid()->OnDblClick(form.Grid());  // a double click ticks in this mode
    // Leaving mail mode takes the tick column away, so the ticks have to be remembered somewhere
    // other than in the visible cells.
    form.InWordButton()->setChecked(true);
    EXPECT_EQ(form.Grid()->ColCount(), 2);
    // Back in mail mode both ticks must return, each with its own file; the rows are therefore
    // looked up again by name.
    form.MailsButton()->setChecked(true);
    EXPECT_TRUE(form.Grid()->GetChecked(2, RijVan(form, "brief.rtf")));
    EXPECT_TRUE(form.Grid()->GetChecked(2, RijVan(form, "Offerte.RTF")));
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  TFileOpenForm form;
  auto result = form.Execute("Documenten", map);
  EXPECT_EQ(result->modalResult, 1);
  EXPECT_EQ(result->actie, ProjectDocumenten::Mailen);
  std::vector<std::string> namen = result->Namen();
  // Only the set of ticked files matters here, not the order in which they come back.
  std::sort(namen.begin(), namen.end());
  EXPECT_EQ(namen, (std::vector<std::string>{"Offerte.RTF", "brief.rtf"}));
  // The caller mails them; the dialog itself hands nothing to the mail program.
  EXPECT_EQ(result->GetFileName(0).rfind(map, 0), 0u);
}

TEST_F(FileOpenFormTest, ThroughTheRegistryTheFolderAndTheAnswerAreProperties) {
  runner.Then([](QDialog& dialog) {
    auto& form = dynamic_cast<TFileOpenForm&>(dialog);
    form.Grid()->SetRow(RijVan(form, "brief.rtf"));
    form.Grid()->OnDblClick(form.Grid());  // opens the row in this mode
  });
  // The form is held as its base class, so this caller passes the folder in and gets the answer
  // out through Qt properties alone.
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TFileOpenForm"), nullptr);
  form->setWindowTitle("Open document van project P30");
  form->setProperty("map", QString::fromStdString(map));
  EXPECT_EQ(form->ShowModal(), 1);
  // Repeats the modal result as a property, for callers that only read properties.
  EXPECT_EQ(form->property("resultaat").toInt(), 1);
  EXPECT_EQ(form->property("actie").toInt(), ProjectDocumenten::Openen);
  // Full paths, joined with a slash although the folder was given without one.
  EXPECT_EQ(form->property("bestanden").toStringList(),
            QStringList{QString::fromStdString(map + "/brief.rtf")});
}
