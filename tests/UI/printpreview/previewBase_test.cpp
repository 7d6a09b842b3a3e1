// The word-processor window's own rules: where a document is saved (with
// and without a file of its own, a folder to make, no folder at all, a
// folder that cannot be made), the close question, the edit commands and
// indents, and the project preview's mail steps that end before the mail
// program: a refused save, a customer without address, another file chosen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QImage>
#include <QTextBlock>
#include <QtTest/QTest>

#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/liniaalU.h"
#include "UI/printpreview/sendEmailFormsU.h"
#include "UI/standInForm.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"
#include "previewFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// These tests drive preview windows through their actions and real key presses, while a scripted
// runner answers the dialogs and a substitute user interface records messages and questions. A
// dialog runs inside the call that opens it, so its answer must be queued beforehand, in the order
// the dialogs will appear. The first fixture owns a bare window whose document folder the test can
// set; the second opens the project preview and works from a step inside it. Results are read from
// the saved files, the recorded calls, the mail command or the document written to RTF and read
// back.
class TProefVoorbeeld : public TPrintPreviewBaseForm {
 public:
  using TPrintPreviewBaseForm::ShowFilledDocument;
  std::string map;
  std::string DocumentFolder() override { return map; }
};

class PreviewBase : public TPreviewTest {
 protected:
  PreviewBase() {
    brief1.SetDefaultBestandnaam("Brief");
    form.SetBrief(&brief1);
    SetRtfTextQuiet(form.Editor(), "{\\rtf1\\ansi Eerste regel\\par Tweede regel\\par}");
  }
  // Typing at the end leaves the existing text alone and marks the document as changed, which the
  // save and close tests rely on.
  void Typ(const char* tekst) {
    form.Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.Editor(), tekst);
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }

  // Declared before the form because the form is given its address: members are destroyed in
  // reverse order, so the letter outlives the window.
  TBrief brief1;
  TProefVoorbeeld form;
};

TEST_F(PreviewBase, WhereADocumentIsSaved) {
  const std::string map = home / "docs/nieuw";
  // In kiest, "-none" queues no dialog answer and "-" rejects the dialog. Every other value, the
  // empty one included, goes to AnswerFileDialog.
  struct Case {
    const char* naam;
    std::string folder;        // the document folder
    std::string eigenBestand;  // the document's file before saving
    std::string kiest;         // the dialog's answer: "" none, "-" cancel, else a path
    bool opgeslagen;
    std::string bestand;  // where it is afterwards
  } cases[] = {
      {"a new document: dialog in the (made) folder with the letter's name", map, "", "", true,
       map + "/Brief.rtf"},
      {"a document with a file: saved there, no dialog", map, home / "eigen.rtf", "-none", true,
       home / "eigen.rtf"},
      {"the dialog cancelled: not saved", map, "", "-", false, ""},
      {"no document folder: saved where the user chooses", "", "", home / "gekozen.rtf", true,
       home / "gekozen.rtf"},
      {"a folder that cannot be made: the reason, not saved", home / "bestand.txt/map", "", "-none",
       false, ""},
  };
  // An ordinary file cannot contain a folder, so making "bestand.txt/map" is bound to fail.
  std::ofstream(home / "bestand.txt") << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    // The folder is removed before each case, so finding it afterwards proves that this save made
    // it.
    fs::remove_all(map);
    form.map = c.folder;
    form.SetDocumentFile(c.eigenBestand);
    Typ(" x");
    // Messages pile up over the cases, so each case compares with the count before its own save.
    const size_t meldingen = Meldingen().size();
    if (c.kiest == "-")
      runner.Then([](QDialog& d) { d.reject(); });
    else if (c.kiest != "-none")
      AnswerFileDialog(c.kiest);
    EXPECT_EQ(form.Save(), c.opgeslagen);
    // A queued dialog answer must have been used up; one left over would mean the expected dialog
    // never opened.
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(form.GetModified(), !c.opgeslagen);
    if (c.opgeslagen) {
      EXPECT_EQ(form.DocumentFile(), c.bestand);
      EXPECT_TRUE(fs::is_regular_file(c.bestand));
      EXPECT_EQ(Meldingen().size(), meldingen);
    }
    // This also covers the cancelled dialog and the document with its own file: the folder is made
    // whatever comes after.
    if (c.folder == map) {
      EXPECT_TRUE(fs::is_directory(map));
    }
    if (!c.opgeslagen && c.kiest == "-none") {
      ASSERT_EQ(Meldingen().size(), meldingen + 1);
      EXPECT_THAT(Meldingen().back(), HasSubstr("Kan de map"));
      EXPECT_THAT(Meldingen().back(), HasSubstr("Fout:"));
    }
  }
  // "Opslaan als" always asks, also for a document with a file.
  form.map = map;
  form.SetDocumentFile(home / "eigen.rtf");
  AnswerFileDialog(home / "kopie.rtf");
  form.Actie("actSaveAs")->trigger();
  EXPECT_EQ(form.DocumentFile(), home / "kopie.rtf");
  QTextDocument terug;
  std::ifstream in(home / "kopie.rtf");
  std::stringstream inhoud;
  inhoud << in.rdbuf();
  ReadRtf(terug, inhoud.str());
  // All five cases share one window and each typed " x", so the copy holds five of them, in the
  // paragraph that follows the second line.
  EXPECT_THAT(terug.toPlainText().toStdString(), HasSubstr("Tweede regel\n x x x x x"));
}

TEST_F(PreviewBase, SaveAsWithoutAFolderOfItsOwnStartsInTheUsersDocuments) {
  const std::string documenten = home.MakeDir("Documenten");
  fs::create_directories(home / "config");
  // On Linux, Qt looks up the user's Documents folder in user-dirs.dirs in the XDG configuration
  // folder, so this line decides where the dialog should start.
  std::ofstream(home / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documenten << "\"\n";
  form.map = "";
  QString begin;
  runner.Then([&begin](QDialog& d) {
    auto* dialog = dynamic_cast<QFileDialog*>(&d);
    ASSERT_NE(dialog, nullptr);
    // The start folder can be read only while the dialog is open; rejecting it then ends the test
    // without a save.
    begin = dialog->directory().absolutePath();
    d.reject();
  });
  form.Actie("actSaveAs")->trigger();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(begin.toStdString(), documenten);
}

TEST_F(PreviewBase, TheCloseQuestion) {
  // The question as recorded, its arguments joined by bars, so a change in wording or in any
  // argument fails the test.
  const std::string vraag = "Gewijzigde gegevens|Wilt u eerst de gegevens opslaan J/N|True|False|6";
  form.SetDocumentFile(home / "brief.rtf");
  struct Case {
    const char* naam;
    bool vragen;    // the ask-on-close flag
    bool wijzigen;  // a change since the last save
    int antwoord;   // -1: no question expected
    bool kanSluiten;
    bool opgeslagen;
  } cases[] = {
      {"no ask-on-close flag", false, true, -1, true, false},
      {"nothing changed", true, false, -1, true, false},
      {"Ja saves", true, true, mrOk, true, true},
      {"Nee closes without saving", true, true, mrNo, true, false},
      {"the question closed without an answer keeps it open", true, true, mrCancel, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    // Without the file from an earlier case, its existence afterwards shows whether this case
    // saved.
    fs::remove(home / "brief.rtf");
    form.SetAskOnClose(c.vragen);
    // The flag is cleared before typing, since a case that ended without saving leaves its changes
    // behind. Clearing it later would hide the change this case needs.
    form.SetModified(false);
    if (c.wijzigen) Typ("!");
    ui->calls.clear();
    if (c.antwoord >= 0) ui->answers["Waarschuw"] = c.antwoord;
    // The value goes in as true; of the five cases, the question closed without an answer is the
    // one that turns it to false.
    bool kan = true;
    form.AskSaveChanges(kan);
    EXPECT_EQ(kan, c.kanSluiten);
    EXPECT_EQ(fs::exists(home / "brief.rtf"), c.opgeslagen);
    if (c.antwoord >= 0)
      EXPECT_THAT(ui->CallsOf("Waarschuw"), ElementsAre(vraag));
    else
      EXPECT_TRUE(ui->CallsOf("Waarschuw").empty());
  }
  // Closing the window runs the question too: Afbreken on it keeps it open.
  form.SetAskOnClose(true);
  form.show();
  QApplication::processEvents();
  Typ("?");
  ui->answers["Waarschuw"] = mrCancel;
  // The same action runs twice: mrCancel leaves the window visible, while mrNo lets it close. The
  // window's result is then mrCancel, although the question was answered with mrNo.
  form.Actie("Afbreken")->trigger();
  EXPECT_TRUE(form.isVisible());
  ui->answers["Waarschuw"] = mrNo;
  form.Actie("Afbreken")->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrCancel);
}

TEST_F(PreviewBase, EditCommandsAndIndents) {
  auto* menu = form.Menu();
  // EXPECT is used because gtest's ASSERT macros do not compile in a function that returns a
  // value.
  auto item = [menu](const char* naam) {
    QAction* a = menu->findChild<QAction*>(QString::fromUtf8(naam));
    EXPECT_NE(a, nullptr) << naam;
    return a;
  };
  QTextCursor c(form.Document());
  c.movePosition(QTextCursor::Start);
  c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);  // "Eerste"
  form.Editor()->setTextCursor(c);
  // An empty clipboard beforehand proves that the word found there came from the copy command.
  QApplication::clipboard()->clear();
  item("Kopieer")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "Eerste");
  EXPECT_TRUE(form.Document()->toPlainText().startsWith("Eerste"));
  // Copying keeps the selection, so the cut works on the same word.
  item("Knippen")->trigger();
  EXPECT_TRUE(form.Document()->toPlainText().startsWith(" regel"));
  QApplication::clipboard()->setText("bord");
  // The positions count in the text left after the cut: one space and five letters, so 0 to 6.
  c.setPosition(0);
  c.setPosition(6, QTextCursor::KeepAnchor);  // " regel"
  form.Editor()->setTextCursor(c);
  item("Wissen")->trigger();
  // The first paragraph is now empty, but its break has stayed.
  EXPECT_TRUE(form.Document()->toPlainText().startsWith("\nTweede"))
      << form.Document()->toPlainText().toStdString();
  EXPECT_EQ(QApplication::clipboard()->text(), "bord");  // Wissen leaves the clipboard

  // The indents, read back from the document as written.
  struct Case {
    // Measures are in twips. Tag 1 gives a hanging indent: the first line's -360 cancels the left
    // 360. Tag 0 comes after tag 2, so its zeros show that the indents are taken away again.
    int tag, left, first, right;
  } cases[] = {{1, 360, -360, 720}, {2, 360, 0, 720}, {0, 0, 0, 0}, {7, 0, 0, 0}};
  for (const Case& k : cases) {
    form.Indent(k.tag);
    QTextDocument terug;
    ReadRtf(terug, WriteRtf(*form.Document()));
    // The editor's cursor position also finds the paragraph in the copy, as long as both hold the
    // same characters up to that point.
    QTextBlock b = terug.findBlock(form.Editor()->textCursor().position());
    EXPECT_EQ(twips::LeftIndent(b.blockFormat()), k.left) << k.tag;
    EXPECT_EQ(twips::FirstIndent(b.blockFormat()), k.first) << k.tag;
    EXPECT_EQ(twips::RightIndent(b.blockFormat()), k.right) << k.tag;
  }
  // A page-number field of each kind.
  for (int tag = 0; tag < 4; ++tag)
    item(Format("Nummer%d", tag).c_str())->trigger();
  // The fields were inserted one after another at the cursor, so their order in the document is
  // the order of the tags: 0 page, 1 next, 2 previous, 3 page count.
  std::vector<TDocFieldKind> velden;
  for (const TDocRun& run : DocumentRuns(*form.Document()))
    if (FieldKindOf(run.format) != TDocFieldKind::None) velden.push_back(FieldKindOf(run.format));
  EXPECT_THAT(velden, ElementsAre(TDocFieldKind::Page, TDocFieldKind::NextPage,
                                  TDocFieldKind::PrevPage, TDocFieldKind::PageCount));
  form.Actie("actHelp")->trigger();
  EXPECT_THAT(Meldingen().back(), "Er is nog geen help bij de tekstverwerker");
}

class ProjectMail : public TPreviewTest {
 protected:
  // Runs the preview of the quotation with the step.
  int Toon(TScriptedRunner::TStep step) {
    // Execute returns when the preview closes, so each step has to close it, here by triggering
    // actSluit.
    runner.Then(std::move(step));
    return form.Execute(project.get(), brief);
  }
  TprintPrevBasePrjForm form;
};

TEST_F(ProjectMail, ARefusedFirstSaveSendsNothing) {
  Toon([&](QDialog&) {
    ui->answers["Waarschuw"] = mrNo;
    form.Actie("actEmail")->trigger();
    // The question must name the full path the document would get: the project folder, the
    // letter's default name and the extension.
    const std::string rtf = projectMap + "/" + brief->GetDefaultBestandnaam() + ".rtf";
    EXPECT_THAT(ui->CallsOf("Waarschuw"),
                ElementsAre("Opslaan?|Voordat u kunt mailen moet het bestand '" + rtf +
                            "' eerst opgeslagen worden. Opslaan J/N|True|True|6"));
    // A refusal has to come before anything is made: the project folder must not exist either.
    EXPECT_FALSE(fs::exists(record));
    EXPECT_FALSE(fs::exists(projectMap));
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  EXPECT_TRUE(runner.Done());
}

TEST_F(ProjectMail, AnAddressThatCannotBeMailedCannotBeTickedAndTheChosenFileGoes) {
  TKlant zonder(-1, true);
  zonder.SetName("Zonder adres");
  project->SetKlant(zonder);
  // In a mailto address everything after the question mark is read as header fields, here an extra
  // bcc recipient. The address as a whole therefore does not count as one that can be mailed.
  project->SetContactpersoonEmail("jansen@voorbeeld.nl?bcc=iedereen@x.nl");
  const std::string ander = home / "ander.pdf";
  std::ofstream(ander) << "%PDF-1.4";
  Toon([&](QDialog&) {
    // The first save opens its file dialog before the mail dialog appears, so its answer is queued
    // first.
    AnswerFileDialog();  // the first save
    runner.Then([&](QDialog& d) {
      auto& dialog = dynamic_cast<TsendEmailOneFileForm&>(d);
      // The customer's row comes first and the contact person's second; the checks below depend on
      // that order.
      ASSERT_EQ(dialog.Rows().size(), 2u);
      TEmailRowPanel* klant = dialog.Rows()[0];
      EXPECT_FALSE(klant->Box()->isEnabled());
      EXPECT_THAT(klant->Adres()->toolTip().toStdString(), HasSubstr("Als u naar klant gaat"));
      TEmailRowPanel* contact = dialog.Rows()[1];
      EXPECT_FALSE(contact->Box()->isEnabled());
      // A valid address typed in may be ticked.
      contact->Adres()->setText("jansen@voorbeeld.nl");
      // The box is enabled as soon as the text changes, without leaving the field.
      EXPECT_TRUE(contact->Box()->isEnabled());
      contact->Box()->setChecked(true);
      // Another file chosen: it is the one shown and the one attached.
      AnswerFileDialog(ander);
      // The file dialog opens inside this call, on top of the mail dialog, which is why its answer
      // was queued from within this step.
      dialog.ChooseFile();
      EXPECT_EQ(dialog.FileLabel()->text().toStdString(), ander);
      dialog.OkAction()->trigger();
    });
    form.Actie("actEmail")->trigger();
    form.Actie("actSluit")->trigger();
  });
  EXPECT_TRUE(runner.Done());
  // Exactly one mail is expected, with one recipient: the customer's unticked row adds none. The
  // attachment is the chosen file, not the letter that was just saved.
  EXPECT_THAT(MailCalls(), ElementsAre(ElementsAre(
                               "--utf8", "--subject", "Betreft: " + project->GetOmschrijving(),
                               "--attach", ander, "mailto:jansen@voorbeeld.nl")));
}

TEST_F(ProjectMail, OntwerpenOpensTheLettersEditorAndFillsAgainOnOk) {
  Toon([&](QDialog&) {
    // The typed word serves as a marker: filling the letter again must wipe it out.
    QTest::keyClicks(form.Editor(), "weg");
    ASSERT_TRUE(form.Document()->toPlainText().contains("weg"));
    // The letter's editor, which this test does not link, by a stand-in
    // under the letter's class id.
    RegisterStandInForm("TeditMacroOfferteForm", 6097);
    runner.Then([](QDialog& d) {
      auto* editor = dynamic_cast<TStandInForm*>(&d);
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->FormClass()->ClassId, 6097);
      editor->OkAction()->trigger();
    });
    QAction* ontwerpen = form.Menu()->findChild<QAction*>(QStringLiteral("Ontwerpen1"));
    ASSERT_NE(ontwerpen, nullptr);
    ontwerpen->trigger();
    EXPECT_FALSE(form.Document()->toPlainText().contains("weg"));
    // Finding the customer's text as well shows that the letter was filled again and not merely
    // emptied.
    EXPECT_TRUE(form.Document()->toPlainText().contains("de Bakker"));
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  EXPECT_TRUE(runner.Done());
}

TEST_F(ProjectMail, APreviewThatMayNotShowShowsNothing) {
  // The override refuses before the preview opens. Execute must pass its value on, and zero runs
  // confirm that no dialog was shown.
  class TNiet : public TprintPrevBasePrjForm {
   public:
    int CanShow() override { return mrCancel; }
  } niet;
  EXPECT_EQ(niet.Execute(project.get(), brief), mrCancel);
  EXPECT_EQ(runner.Runs(), 0);
}

}  // namespace

// Undo takes back what was typed, never the layout the letter is shown in:
// pressed more often than there were edits, the letter still writes as it
// was filled (its indent and tab stop in twips, its page).
TEST_F(PreviewBase, UndoPastWhatWasTypedKeepsTheLettersLayout) {
  SetRtfTextQuiet(form.Editor(),
                  "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134 "
                  "\\pard\\li360\\tx2880 Totaal\\tab 41,94\\par}");
  // Taken before the document is laid out for the screen, so the comparison at the end also proves
  // that the screen layout does not leak into the file.
  const std::string gevuld = WriteRtf(*form.Document());
  form.ShowFilledDocument();
  Typ("x");
  // One character was typed and undo is pressed four times, so at least the later presses have no
  // typing left to take back.
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(form.Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(form.Document()->toPlainText().contains(QLatin1Char('x')));
  // A scale above zero shows that the document is still laid out for the screen after the undos.
  EXPECT_GT(ScreenScale(*form.Document()), 0);
  EXPECT_EQ(WriteRtf(*form.Document()), gevuld);
}

TEST_F(PreviewBase, ThePreviewHasTheRulerAndTheFormatDialogs) {
  ASSERT_NE(form.Liniaal(), nullptr);
  EXPECT_EQ(form.Liniaal()->parentWidget(), &form);
  for (const char* naam :
       {"Alinea", "Tabs", "Opsomming", "Randen", "PaginaOpmaak", "Symbool", "Tabel"})
    EXPECT_NE(form.Menu()->findChild<QAction*>(QString::fromUtf8(naam)), nullptr) << naam;
  // The paragraph dialog works on the preview's own text.
  runner.Then([](QDialog& d) { d.reject(); });
  form.Menu()->findChild<QAction*>(QStringLiteral("Alinea"))->trigger();
  EXPECT_EQ(runner.Runs(), 1);
}

namespace {

// The editor shows a paragraph's border as it prints: a dark line along the
// bordered heading, none along the plain paragraph under it.
TEST_F(PreviewBase, TheEditorShowsParagraphBorders) {
  // Three paragraphs: a boxed heading, an empty one and a plain one. The \pard before each resets
  // the format, so the box does not carry over.
  SetRtfTextQuiet(form.Editor(),
                  "{\\rtf1\\ansi\\pard\\box\\brdrs\\brdrw15\\brsp40 Bouwdeel:\\tab Kozijn\\par"
                  "\\pard\\par\\pard Zonder rand\\par}");
  LayOutForScreen(*form.Document(), form.Editor()->viewport());
  form.resize(900, 700);
  form.show();
  // Pending layout and paint events must be handled before the picture is taken.
  QApplication::processEvents();
  const QImage beeld = form.Editor()->viewport()->grab().toImage();
  // Looks for a dark row from 8 pixels above the paragraph's top down to the top itself. Of the 98
  // pixels tested in a row more than 90 must be dark, which text with its gaps would not reach. It
  // uses document coordinates in the picture, so the editor must not be scrolled.
  auto lijnBoven = [&](const QTextBlock& blok) {
    const QRectF r = form.Document()->documentLayout()->blockBoundingRect(blok);
    for (int y = std::max(0, int(r.top()) - 8); y <= int(r.top()); ++y) {
      int donker = 0;
      for (int x = int(r.left()) + 2; x < int(r.left()) + 100; ++x)
        if (qGray(beeld.pixel(x, y)) < 128) ++donker;
      if (donker > 90) return true;
    }
    return false;
  };
  const QTextBlock kop = form.Document()->begin();
  EXPECT_TRUE(lijnBoven(kop));
  // Two steps on skips the empty paragraph, which keeps the lower edge of the heading's box out of
  // the scanned rows.
  EXPECT_FALSE(lijnBoven(kop.next().next()));
  form.SetModified(false);
  form.hide();
}

}  // namespace
