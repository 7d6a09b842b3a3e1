// The archive window on a started demo session, run as the program runs it:
// its actions' enabling, both reactivation choices and what the main window
// shows afterwards, the refused and the confirmed deletion, and the
// documents of a packed or hostile project folder.
#include "UI/archive/archiefFormU.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>

#include "All/loggerU.h"
#include "DataAccess/archiefU.h"
#include "DataAccess/zylSessionArchiefU.h"
#include "UI/archive/archiefRegistratieU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/main/mainFormU.h"
#include "UI/projectGrids/mainGridsU.h"
#include "UI/standInForm.h"
#include "UI/uiTestSupport.h"
#include "classes/profielU.h"
#include "common/rawZip.h"
#include "compon/SortGrid.h"

namespace fs = std::filesystem;

namespace {

// Runs the archive window modally on the session of the base fixture. A test queues its runner
// steps first and then opens the window, since Execute and ShowModal return only once the dialog
// is closed.
class ArchiefFormTest : public TMainSessionTest {
 protected:
  ArchiefFormTest() {
    TestApp();
    RegisterArchiveForms();
    // The windows the archive opens that this folder does not link.
    for (const char* venster : {"TcalcForm", "TverbruikForm", "TdeelFacturenForm", "TOpenRTFForm"})
      if (FindFormClassByName(venster) == nullptr) RegisterStandInForm(venster);
  }
  // A project moved to the archive; its id.
  int Archiveer(const std::string& code, int state, bool verstuurdeFactuur = false) {
    TProject* p = NieuwProject(code, state, "Jansen");
    p->SetProfiel(ZylSession().Profielen().FindById(1));
    if (verstuurdeFactuur) {
      p->update();
      NieuweFactuur(*p, "F", 7, true);
      p->GetFactuurHandler()->update();
    }
    // From here on p is not used again. The id is read from a fresh load of the archived projects,
    // matched on code, so each test needs distinct codes.
    ZylSession().ProjectNaarArchief(p);
    TProjectListO lijst;
    ZylSession().Data()->LoadProjecten(lijst, true);
    for (TProject* q : lijst)
      if (q->GetCode() == code) return q->GetID();
    // ADD_FAILURE instead of an ASSERT, because a fatal assertion cannot be used in a function
    // that returns a value.
    ADD_FAILURE() << code << " is not archived";
    return -1;
  }
  // Gives null when no row has the code; the callers pass the result straight on to
  // SelecteerProject.
  static TProject* RijProject(TArchiefForm& form, const std::string& code) {
    for (int i = 0; i < form.ProjectCount(); ++i)
      if (form.Project(i)->GetCode() == code) return form.Project(i);
    return nullptr;
  }
  // Throws on a wrong dialog, since a reference cannot be null and an ASSERT needs a void
  // function.
  static TArchiefForm& Archief(QDialog& dialog) {
    auto* form = dynamic_cast<TArchiefForm*>(&dialog);
    if (form == nullptr) throw std::runtime_error("not the archive window");
    return *form;
  }
  std::string Map(const std::string& code) { return documenten + "/" + code; }
  // Holds one step per dialog, in the order the dialogs open. A step that triggers an action
  // opening another dialog is still running while the next step handles that one.
  TScriptedRunner runner;
};

}  // namespace

TEST_F(ArchiefFormTest, TheFormsReplaceTheirPlaceholders) {
  EXPECT_EQ(ClassIdToFormClass(1015), TArchiefForm::StaticFormClass());
  EXPECT_EQ(ClassIdToFormClass(1148), TreactivateForm::StaticFormClass());
  EXPECT_EQ(FindFormClassByName("TFileOpenForm")->ClassId, 1147);
  EXPECT_EQ(FindFormClassByName("TFotoForm")->ClassId, 1146);
  EXPECT_NE(FindFormClassByName("TArchiefForm"), nullptr);
}

TEST_F(ArchiefFormTest, AnEmptyArchiveShowsOneEmptyRowAndNoProjectAction) {
  runner.Then([](QDialog& dialog) {
    TArchiefForm& form = Archief(dialog);
    EXPECT_EQ(form.windowTitle(), "Projectenarchief");
    // Heading row plus one blank row. Cells takes the column first, so (1, 0) is the heading of
    // the second column.
    EXPECT_EQ(form.Grid()->RowCount(), 2);
    EXPECT_EQ(form.Grid()->ColCount(), 8);
    EXPECT_EQ(form.Grid()->Cells(1, 0), "Aanmaakdatum");
    EXPECT_EQ(form.GeselecteerdProject(), nullptr);
    for (const char* naam : {"OpenOfferte", "OpenOrder", "Openfactuur", "Verwijder",
                             "actOpendocument", "actMkPrjActiveAgain"})
      EXPECT_FALSE(form.Actie(naam)->isEnabled()) << naam;
    EXPECT_TRUE(form.Actie("Sluit")->isEnabled());
    form.Actie("Sluit")->trigger();
  });
  TArchiefForm form;
  // Starts as a real project, so the null afterwards proves that Execute writes its out parameter
  // even when nothing was reactivated.
  TProject* teruggezet = NieuwProject("X1", 0);
  EXPECT_EQ(form.Execute(teruggezet), 1);
  EXPECT_EQ(teruggezet, nullptr);
}

TEST_F(ArchiefFormTest, ReactivatingStaysOrReturnsToTheMainWindowWhichShowsTheProject) {
  // Both are archived in state 2, the state whose tab the question names and where the main window
  // must list them later.
  Archiveer("P20", 2);
  const int terugId = Archiveer("P21", 2);
  TMainForm hoofd(ZylSession());
  hoofd.Prepare();
  hoofd.Initialise();
  // First "blijven": the window stays, the row goes; then back to the main window.
  runner.Then([&](QDialog& dialog) {
    TArchiefForm& form = Archief(dialog);
    ASSERT_EQ(form.ProjectCount(), 2);
    form.SelecteerProject(RijProject(form, "P20"));
    EXPECT_TRUE(form.Actie("actMkPrjActiveAgain")->isEnabled());
    // P20 was archived without an invoice, so there is nothing for this action to open.
    EXPECT_FALSE(form.Actie("Openfactuur")->isEnabled());
    form.Actie("actMkPrjActiveAgain")->trigger();
    EXPECT_TRUE(form.isVisible());
    // The trigger returns only after the next step has answered the question, so the list can be
    // checked at once: two rows less P20 leaves P21 in row 1.
    EXPECT_EQ(form.ProjectCount(), 1);
    EXPECT_EQ(form.Grid()->Cells(0, 1), "P21");
    EXPECT_NE(ZylSession().FindProjectByCode("P20"), nullptr);
    form.SelecteerProject(RijProject(form, "P21"));
    form.Actie("actMkPrjActiveAgain")->trigger();
  });
  runner.Then([](QDialog& dialog) {
    auto& vraag = dynamic_cast<TreactivateForm&>(dialog);
    EXPECT_EQ(vraag.Kop()->text(),
              "Het project met code 'P20' terug zetten naar het tabblad 'opgeleverd' in het "
              "projectenoverzicht?");
    EXPECT_TRUE(vraag.StayButton()->isChecked()) << "the default choice";
    QTest::mouseClick(vraag.OkButton(), Qt::LeftButton);
  });
  runner.Then([](QDialog& dialog) {
    auto& vraag = dynamic_cast<TreactivateForm&>(dialog);
    // This choice ends the archive window too, which is why the outer step needs no "Sluit" after
    // its second reactivation.
    vraag.ShowMainFormButton()->setChecked(true);
    QTest::mouseClick(vraag.OkButton(), Qt::LeftButton);
  });
  TFormClass cls = FindFormClassByName("TArchiefForm");
  // Created through the registry by class name, so the caller knows only the base form. The
  // reactivated project therefore comes back as an id in a property instead of through Execute's
  // parameter.
  std::unique_ptr<TZylBaseForm> archief = CreateFormOfClass(cls, &hoofd);
  EXPECT_EQ(archief->ShowModal(), 1);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(archief->property("teruggezetProjectId").toInt(), terugId);
  // The id taken from the archive still finds the project, so reactivating keeps it.
  TProject* terug = ZylSession().GetProjectById(terugId);
  ASSERT_NE(terug, nullptr);
  EXPECT_FALSE(terug->IsInArchief());

  // The main window's tab "Opgeleverd" lists both again.
  hoofd.LaadProjecten();
  TSortGrid* opgeleverd = hoofd.Grid(2);
  std::vector<std::string> codes;
  // Row 0 is the heading, and the cast skips a row that carries no project.
  for (int row = 1; row < MainGridView::RowCount(opgeleverd); ++row)
    if (auto* p = dynamic_cast<TProject*>(MainGridView::RowObject(opgeleverd, row)))
      codes.push_back(p->GetCode());
  // Sorted because the order of the rows is not what is tested here.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"P20", "P21"}));
  // What the main window does with the answer: the state's tab, the row selected.
  hoofd.SetCurrentTab(0);
  // Tab 0 was set just before, so ending on tab 2 shows that ToonTab switched by state.
  hoofd.ToonTab(terug, terug->GetProjectState());
  EXPECT_EQ(hoofd.CurrentTab(), 2);
  EXPECT_EQ(hoofd.GeselecteerdProject(), terug);
  // The reactivation dialog remembers the last choice.
  TreactivateForm vraag;
  runner.Then([](QDialog& dialog) {
    EXPECT_TRUE(dynamic_cast<TreactivateForm&>(dialog).ShowMainFormButton()->isChecked());
    dialog.done(2);
  });
  int keuze = -1;
  // The result is the dialog's own code, 2, yet keuze is filled in as well: it goes from -1 to 1,
  // the remembered choice.
  EXPECT_EQ(vraag.Execute(*terug, keuze), 2);
  EXPECT_EQ(keuze, 1);
}

TEST_F(ArchiefFormTest, ExecuteAnswersTheReactivatedProjectForTheFirstChoiceOnly) {
  Archiveer("P22", 0);
  runner.Then([](QDialog& dialog) {
    TArchiefForm& form = Archief(dialog);
    form.SelecteerProject(form.Project(0));
    form.Actie("actMkPrjActiveAgain")->trigger();
  });
  runner.Then([](QDialog& dialog) {
    auto& vraag = dynamic_cast<TreactivateForm&>(dialog);
    vraag.ShowMainFormButton()->setChecked(true);
    // Confirms through the action, where the previous test clicks the button.
    vraag.OkAction()->trigger();
  });
  TArchiefForm form;
  TProject* teruggezet = nullptr;
  EXPECT_EQ(form.Execute(teruggezet), 1);
  ASSERT_NE(teruggezet, nullptr);
  EXPECT_EQ(teruggezet->GetCode(), "P22");
  EXPECT_EQ(ZylSession().FindProjectByCode("P22"), teruggezet) << "the session owns it";
}

TEST_F(ArchiefFormTest, CalculationOrderAndInvoicesOpenReadOnlyOnTheArchivedProject) {
  Archiveer("P27", 2);
  TProject* open = NieuwProject("P28", 0);
  // A different project is current beforehand, so the test can see it replaced by P27 while a
  // window is open and put back afterwards.
  ZylSession().SetHuidigProject(open);
  struct TGeval {
    const char* actie;
    const char* venster;
  } gevallen[] = {{"OpenOfferte", "TcalcForm"},
                  {"OpenOrder", "TverbruikForm"},
                  {"Openfactuur", "TdeelFacturenForm"}};
  runner.Then([&](QDialog& dialog) {
    TArchiefForm& form = Archief(dialog);
    form.SelecteerProject(form.Project(0));
    for (const auto& g : gevallen) {
      SCOPED_TRACE(g.actie);
      // P27 has no invoice, and triggering a disabled QAction does nothing. Forcing it on lets all
      // three cases run through the same loop.
      form.Actie(g.actie)->setEnabled(true);
      form.Actie(g.actie)->trigger();
    }
    form.Actie("Sluit")->trigger();
  });
  // One step per case, queued in the order the loop above triggers them. Capturing g by reference
  // is valid because it refers to an element of gevallen, which outlives Execute.
  for (const auto& g : gevallen)
    runner.Then([&](QDialog& dialog) {
      // Stand-ins for the windows; they open read-only on the archived
      // project as the session's current one.
      auto& venster = dynamic_cast<TZylBaseForm&>(dialog);
      EXPECT_EQ(venster.FormClass(), FindFormClassByName(g.venster));
      EXPECT_TRUE(venster.GetReadOnly());
      ASSERT_NE(ZylSession().GetHuidigProject(), nullptr);
      EXPECT_EQ(ZylSession().GetHuidigProject()->GetCode(), "P27");
      dialog.done(1);
    });
  TArchiefForm form;
  TProject* teruggezet = nullptr;
  form.Execute(teruggezet);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(ZylSession().GetHuidigProject(), open) << "the archived project leaves with the window";
  const auto waarschuwingen = ui->CallsOf("ShowCondWarning");
  ASSERT_EQ(waarschuwingen.size(), 1u) << "the calculation only";
  EXPECT_EQ(waarschuwingen[0],
            "Projecten in archief|Projecten die in het archief zitten kunnen niet gewijzigd "
            "worden en zijn dus 'alleen lezen'.|3");
}

TEST_F(ArchiefFormTest, DeletionIsRefusedForASentInvoiceOfThisYearAndAskedOtherwise) {
  // The last argument adds a sent invoice; P24 gets none, so the two projects differ in just what
  // the deletion looks at.
  const int verstuurd = Archiveer("P23", 2, true);
  const int los = Archiveer("P24", 2);
  runner.Then([&](QDialog& dialog) {
    TArchiefForm& form = Archief(dialog);
    form.SelecteerProject(RijProject(form, "P23"));
    EXPECT_TRUE(form.Actie("Openfactuur")->isEnabled());
    form.Actie("Verwijder")->trigger();
    EXPECT_EQ(ui->CallsOf("ShowMessage"),
              std::vector<std::string>{
                  "U kunt een project met verstuurde facturen voor dit boekjaar niet wissen."});
    EXPECT_EQ(form.ProjectCount(), 2);
    // Nee keeps it; Ja removes it from the list and the data.
    form.SelecteerProject(RijProject(form, "P24"));
    // The answer is set before the trigger, as the question is asked and answered inside that
    // call.
    ui->answers["Waarschuw"] = mrNo;
    form.Actie("Verwijder")->trigger();
    EXPECT_EQ(form.ProjectCount(), 2);
    ui->answers["Waarschuw"] = mrOk;
    form.Actie("Verwijder")->trigger();
    EXPECT_EQ(form.ProjectCount(), 1);
    // An empty archive has two rows as well, so the cell check is needed to show that P23 is still
    // there.
    EXPECT_EQ(form.Grid()->RowCount(), 2);
    EXPECT_EQ(form.Grid()->Cells(0, 1), "P23");
    form.Actie("Sluit")->trigger();
  });
  TArchiefForm form;
  TProject* teruggezet = nullptr;
  form.Execute(teruggezet);
  const auto vragen = ui->CallsOf("Waarschuw");
  // Both questions concern P24: the refusal of P23 came without asking. The rfind from position 0
  // below is a prefix test.
  ASSERT_EQ(vragen.size(), 2u);
  EXPECT_EQ(vragen[0].rfind("Project uit archief verwijderen|Weet u zeker dat u het project werk "
                            "P24 uit het archief wilt verwijderen?",
                            0),
            0u);
  TProjectListO archief;
  // Loaded anew, so the deletion is seen in the stored data and not just in the window's list.
  ZylSession().Data()->LoadProjecten(archief, true);
  ASSERT_EQ(archief.Count(), 1);
  EXPECT_EQ(archief.Get(0)->GetID(), verstuurd);
  EXPECT_NE(los, verstuurd);
}

TEST_F(ArchiefFormTest, ADocumentOfAPackedProjectIsUnpackedForTheDialogAndPackedAgain) {
  Archiveer("P25", 2);
  home.WriteFile("data/Palentor/projecten/P25/brief.rtf", "{\\rtf1 brief}");
  TLogger stil;
  std::string fout;
  // Packs the folder before the window opens, so the document is reachable only by unpacking.
  ASSERT_TRUE(TArchiefHandler(Map("P25")).Zip(stil, fout)) << fout;
  const std::string brief = Map("P25") + "/brief.rtf";
  runner.Then([](QDialog& dialog) {
    TArchiefForm& form = Archief(dialog);
    form.SelecteerProject(form.Project(0));
    ASSERT_TRUE(form.Actie("actOpendocument")->isEnabled());
    form.Actie("actOpendocument")->trigger();
    form.Actie("Sluit")->trigger();
  });
  runner.Then([&](QDialog& dialog) {
    auto& kies = dynamic_cast<QFileDialog&>(dialog);
    EXPECT_TRUE(fs::is_regular_file(brief)) << "unpacked while the dialog is open";
    EXPECT_EQ(kies.directory().absolutePath().toStdString(), Map("P25"));
    kies.selectFile(QString::fromStdString(brief));
    // The name as typed: the folder's model loads later than this step runs.
    kies.findChild<QLineEdit*>("fileNameEdit")
        ->setText(QString::fromStdString(fs::path(brief).filename().string()));
    // Called through QDialog because done is protected in QFileDialog; being virtual, it still
    // runs the file dialog's version.
    static_cast<QDialog&>(kies).done(QDialog::Accepted);
  });
  runner.Then([&](QDialog& dialog) {
    // The document window (a stand-in here) opens read-only on the file.
    auto& venster = dynamic_cast<TZylBaseForm&>(dialog);
    EXPECT_EQ(venster.FormClass(), FindFormClassByName("TOpenRTFForm"));
    EXPECT_EQ(venster.property("bestand").toString().toStdString(), brief);
    EXPECT_TRUE(venster.GetReadOnly());
    dialog.done(1);
  });
  TArchiefForm form;
  TProject* teruggezet = nullptr;
  form.Execute(teruggezet);
  EXPECT_TRUE(runner.Done());
  // Checked after the window has closed: the zip is back and the loose file is gone.
  EXPECT_TRUE(ArchiefZipExists(Map("P25")));
  EXPECT_FALSE(fs::exists(brief));
}

TEST_F(ArchiefFormTest, AZipTheUnpackingRefusesGivesItsMessageAndOpensNothing) {
  Archiveer("P26", 2);
  const std::string map = home.MakeDir("data/Palentor/projecten/P26");
  // The second entry climbs out of the folder: three levels up from data/Palentor/projecten/P26 is
  // data, so it would land as data/slip.rtf. The first entry is an ordinary document.
  WriteRawZip(map + "/P26.zip", {{"brief.rtf", "{\\rtf1}"}, {"../../../slip.rtf", "kwaad"}});
  runner.Then([](QDialog& dialog) {
    TArchiefForm& form = Archief(dialog);
    form.SelecteerProject(form.Project(0));
    form.Actie("actOpendocument")->trigger();  // no dialog: the runner has no step for one
    form.Actie("Sluit")->trigger();
  });
  TArchiefForm form;
  TProject* teruggezet = nullptr;
  form.Execute(teruggezet);
  ASSERT_EQ(ui->CallsOf("ShowMessage").size(), 1u);
  EXPECT_EQ(ui->CallsOf("ShowMessage")[0].rfind(
                "De documenten van het project kunnen niet uitgepakt worden.", 0),
            0u);
  EXPECT_TRUE(fs::exists(map + "/P26.zip"));
  // The harmless entry must be absent too, so one bad entry refuses the whole zip, whatever their
  // order.
  EXPECT_FALSE(fs::exists(map + "/brief.rtf"));
  EXPECT_FALSE(fs::exists(home / "slip.rtf"));
  EXPECT_FALSE(fs::exists(home / "data/slip.rtf"));
}
