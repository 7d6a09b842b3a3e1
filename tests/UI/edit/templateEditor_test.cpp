// The template editors on the demo session: the painter designs the demo
// quotation through the preview's "Ontwerpen" (a macro from the chooser,
// saved, the preview refilled with its value, the program's version back),
// the editor kinds answer their class ids, the customer and staff editors
// keep their macros out of the total design, and merge fields are inserted,
// hinted and removed as a whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "UI/edit/core/editorSoortenU.h"
#include "UI/edit/editMacroFormsU.h"
#include "UI/edit/editRegistratieU.h"
#include "UI/edit/kiesMacroFormU.h"
#include "UI/printpreview/liniaalU.h"
#include "UI/edit/mergeVeldenU.h"
#include "previewFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class TemplateEditor : public TPreviewTest {
 protected:
  TemplateEditor() {
    RegisterEditForms();
    if (brief != nullptr) brief->SetEditorForm(FindFormClass(6097));
    TPrintPreviewBaseForm::Handler().GetAlgemeneMacros(macros);
    TPrintPreviewBaseForm::Handler().GetKlantMacros(macros);
  }

  // The chooser's row of the code, chosen.
  static void Kies(TEditMacroBase2Form& editor, const std::string& code) {
    editor.ShowMacroChooser();
    TKiesMacroForm* chooser = editor.Chooser();
    ASSERT_NE(chooser, nullptr);
    const int row = chooser->RowOf(code);
    ASSERT_GE(row, 0) << code;
    chooser->Grid()->setCurrentCell(row, 0);
    chooser->Kies();
  }

  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }

  TMacroList macros;
};

TEST_F(TemplateEditor, DesignedThroughThePreviewRefillsItAndTheProgramVersionComesBack) {
  ASSERT_NE(brief, nullptr);
  const std::string email = "bakker@voorbeeld.nl";
  TprintPrevBasePrjForm form;
  runner.Then([&](QDialog&) {
    ASSERT_THAT(form.Document()->toPlainText().toStdString(), Not(HasSubstr(email)));
    // The editor: a macro at the end of the total design, saved, closed.
    runner.Then([&](QDialog& d) {
      auto* editor = dynamic_cast<TeditMacroOfferteForm*>(&d);
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->windowTitle().toStdString(),
                "Ontwerp van \"" + brief->GetMenuNaam() + "\"");
      EXPECT_FALSE(editor->LinePanel()->isVisibleTo(editor));
      EXPECT_FALSE(editor->SettingsPanel()->isVisibleTo(editor));
      EXPECT_THAT(editor->TotalEditor()->toPlainText().toStdString(), HasSubstr("%klVnAn%"));
      editor->TotalEditor()->setFocus();
      editor->SetTargetEditor(editor->TotalEditor());
      editor->TotalEditor()->moveCursor(QTextCursor::End);
      Kies(*editor, "klEmail");
      EXPECT_TRUE(editor->Chooser()->isVisible());  // open for the next macro
      EXPECT_THAT(editor->TotalEditor()->toPlainText().toStdString(), HasSubstr("%klEmail%"));
      EXPECT_TRUE(editor->GetModified());
      if (const char* shots = std::getenv("ZYL_SHOTS_DIR")) {
        editor->resize(1000, 700);
        QApplication::processEvents();
        editor->grab().save(QString::fromUtf8(shots) + "/editor-33.png");
      }
      editor->Actie("actSave")->trigger();
      EXPECT_FALSE(editor->GetModified());
      editor->Actie("actSluit")->trigger();
    });
    form.EditTemplate();
    EXPECT_THAT(form.Document()->toPlainText().toStdString(), HasSubstr(email));
    EXPECT_THAT(brief->GetTekst(0), HasSubstr("klEmail"));

    // "Herstellen default", Ja: the program's version, without the macro.
    runner.Then([&](QDialog& d) {
      auto* editor = dynamic_cast<TEditMacroBase2Form*>(&d);
      ASSERT_NE(editor, nullptr);
      ui->answers["Waarschuw"] = mrYes;
      auto* herstel = editor->Menu()->findChild<QAction*>(QStringLiteral("HerstellenDefault"));
      ASSERT_NE(herstel, nullptr);
      herstel->trigger();
      EXPECT_THAT(editor->TotalEditor()->toPlainText().toStdString(), Not(HasSubstr("klEmail")));
      EXPECT_FALSE(editor->GetModified());
      editor->Actie("actSluit")->trigger();
    });
    form.EditTemplate();
    EXPECT_THAT(
        ui->CallsOf("Waarschuw"),
        ElementsAre(HasSubstr("U overschrijft hiermee uw eigen wijzigingen. Doorgaan J/N")));
    EXPECT_THAT(form.Document()->toPlainText().toStdString(), Not(HasSubstr(email)));
    form.SetAskOnClose(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), brief);
  EXPECT_TRUE(runner.Done());
}

// The painter designs the quotation in its editor, which runs modally as in
// the program: the cursor at the end by a click and Ctrl+End, Invoegen ›
// Macro, and in "Kies een macro" (a window of the editor, not maximised) a
// row clicked and "Kies", then Down and Enter, a row double-clicked and Enter
// again each put their macro at the cursor; Escape closes the chooser, and
// the saved letter holds the four (the last two, one macro side by side, as
// two fields). Every click and key goes through the window system, which
// refuses them to a window the modal editor blocks.
TEST_F(TemplateEditor, TheMacroChooserTakesClicksAndKeysUnderTheModalEditor) {
  ASSERT_NE(brief, nullptr);
  runner.AlsModaal(true);
  std::vector<std::string> gekozen;
  TeditMacroOfferteForm editor;
  runner.Then([&](QDialog&) {
    QTextEdit* tekst = editor.TotalEditor();
    QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {},
                      tekst->viewport()->mapTo(&editor, QPoint(30, 30)));
    QTest::keyClick(editor.windowHandle(), Qt::Key_End, Qt::ControlModifier);
    const int eind = tekst->textCursor().position();
    ASSERT_EQ(eind, tekst->document()->characterCount() - 1);

    editor.Actie("actKiesMacro")->trigger();
    QApplication::processEvents();
    TKiesMacroForm* kiezer = editor.Chooser();
    ASSERT_NE(kiezer, nullptr);
    ASSERT_TRUE(kiezer->isVisible());
    EXPECT_EQ(kiezer->windowTitle(), QStringLiteral("Kies een macro"));
    EXPECT_EQ(kiezer->parentWidget(), &editor);
    EXPECT_FALSE(kiezer->isMaximized());
    EXPECT_LT(kiezer->width(), editor.width());
    QWindow* venster = kiezer->windowHandle();
    ASSERT_NE(venster, nullptr);
    QTableWidget* grid = kiezer->Grid();
    // The row of the code where the window shows it (scrolled to, as the
    // painter scrolls).
    auto plek = [&](const std::string& code) {
      const QModelIndex index = grid->model()->index(kiezer->RowOf(code), 0);
      grid->scrollTo(index);
      return grid->viewport()->mapTo(kiezer, grid->visualRect(index).center());
    };

    gekozen.push_back("klEmail");
    QTest::mouseClick(venster, Qt::LeftButton, {}, plek(gekozen.back()));
    ASSERT_EQ(kiezer->Grid()->currentRow(), kiezer->RowOf(gekozen.back()));
    QTest::mouseClick(
        venster, Qt::LeftButton, {},
        kiezer->findChild<QWidget*>(QStringLiteral("btnKies"))->mapTo(kiezer, QPoint(10, 10)));
    // After "Kies" the keys go to the list: Down and Enter take the next row.
    const int volgende = kiezer->RowOf(gekozen.back()) + 1;
    ASSERT_NE(kiezer->MacroOfRow(volgende), nullptr);
    gekozen.push_back(kiezer->MacroOfRow(volgende)->GetMacroCode());
    QTest::keyClick(venster, Qt::Key_Down);
    QTest::keyClick(venster, Qt::Key_Return);
    gekozen.push_back("klNaam");
    QTest::mouseDClick(venster, Qt::LeftButton, {}, plek(gekozen.back()));
    // The same macro once more, beside the first: two fields.
    gekozen.push_back("klNaam");
    QTest::keyClick(venster, Qt::Key_Return);
    EXPECT_TRUE(kiezer->isVisible()) << "open for the next macro";
    QTest::keyClick(venster, Qt::Key_Escape);
    EXPECT_FALSE(kiezer->isVisible());

    std::string velden;
    for (const std::string& code : gekozen)
      velden += "%" + code + "%";
    EXPECT_EQ(tekst->toPlainText().mid(eind).toStdString(), velden);
    editor.Actie("actSave")->trigger();
    editor.Actie("actSluit")->trigger();
  });
  editor.ExecuteSimple(*brief, macros);
  ASSERT_EQ(gekozen.size(), 4u);
  EXPECT_THAT(brief->GetTekst(0), HasSubstr(gekozen[0]));

  // Opened again, the saved letter ends with the four fields.
  TeditMacroOfferteForm opnieuw;
  runner.Then([&](QDialog&) {
    std::string velden;
    for (const std::string& code : gekozen)
      velden += "%" + code + "%";
    EXPECT_TRUE(
        opnieuw.TotalEditor()->toPlainText().trimmed().endsWith(QString::fromStdString(velden)))
        << opnieuw.TotalEditor()->toPlainText().toStdString();
    opnieuw.Actie("btnAfbreken")->trigger();
  });
  opnieuw.ExecuteSimple(*brief, macros);
  EXPECT_TRUE(runner.Done());
}

TEST_F(TemplateEditor, CancellingLeavesTheLetterAsItWas) {
  ASSERT_NE(brief, nullptr);
  const std::string naam = brief->GetMenuNaam();
  const std::string bestand = brief->GetDefaultBestandnaam();
  const std::string tekst = brief->GetTekst(0);
  const bool pagina = brief->IsNieuwePagina();
  TeditMacroOfferteForm editor;
  runner.Then([&](QDialog&) {
    editor.MenuEdit()->setText(QStringLiteral("Andere naam"));
    editor.FileNameEdit()->setText(QStringLiteral("anders"));
    editor.PageBreakBox()->click();
    editor.TotalEditor()->setFocus();
    QTest::keyClicks(editor.TotalEditor(), "extra");
    EXPECT_TRUE(editor.GetModified());
    editor.Actie("btnAfbreken")->trigger();
  });
  EXPECT_EQ(editor.ExecuteSimple(*brief, macros), mrCancel);
  EXPECT_EQ(brief->GetMenuNaam(), naam);
  EXPECT_EQ(brief->GetDefaultBestandnaam(), bestand);
  EXPECT_EQ(brief->IsNieuwePagina(), pagina);
  EXPECT_EQ(brief->GetTekst(0), tekst);
  EXPECT_TRUE(ui->CallsOf("Waarschuw").empty());

  // Saved, the settings reach the letter.
  TeditMacroOfferteForm opnieuw;
  runner.Then([&](QDialog&) {
    opnieuw.MenuEdit()->setText(QStringLiteral("Andere naam"));
    opnieuw.Actie("actSave")->trigger();
    opnieuw.Actie("actSluit")->trigger();
  });
  opnieuw.ExecuteSimple(*brief, macros);
  EXPECT_EQ(brief->GetMenuNaam(), "Andere naam");
}

TEST_F(TemplateEditor, EveryKindIsRegisteredUnderItsIdWithItsTexts) {
  TBrief letter;
  letter.SetName("Herinnering");
  letter.SetVoorIeder(true);
  letter.SetTeksten({"", ""});
  for (const TEditorSoort& soort : EditorSoorten()) {
    SCOPED_TRACE(soort.classId);
    TFormClass cls = FindFormClass(soort.classId);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(FindFormClassByName(soort.className), cls);
    EXPECT_EQ(FormClassID(cls), soort.classId);
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, nullptr);
    auto* editor = dynamic_cast<TEditMacroSoortForm*>(form.get());
    ASSERT_NE(editor, nullptr);
    const TEditorTeksten t = EditorTekstenVoor(soort.classId, "Herinnering", true);
    runner.Then([&](QDialog&) {
      EXPECT_EQ(editor->windowTitle().toStdString(), t.caption);
      EXPECT_EQ(editor->TotalLabel()->text().toStdString(), t.totalLabel);
      EXPECT_EQ(editor->LineLabel()->text().toStdString(), t.lineLabel);
      EXPECT_EQ(editor->LinePanel()->isVisibleTo(editor), !t.singlePart);
      editor->Actie("btnAfbreken")->trigger();
    });
    editor->ExecuteOnLetter(letter, macros);
  }
  EXPECT_TRUE(runner.Done());
}

TEST_F(TemplateEditor, CustomerMacrosGoOnlyInTheLineOfACustomerLetter) {
  TBrief letter;
  letter.SetName("Klantenbrief");
  letter.SetTeksten({"", ""});
  TEditMacroKlantenForm editor;
  runner.Then([&](QDialog&) {
    EXPECT_FALSE(editor.LinePanel()->isVisibleTo(&editor));
    editor.ForAllItem(0)->click();  // "Vraag om selectie"
    EXPECT_TRUE(editor.LinePanel()->isVisibleTo(&editor));
    EXPECT_EQ(editor.LineLabel()->text(), QStringLiteral("Klantregel"));
    const size_t voor = Meldingen().size();
    EXPECT_FALSE(editor.DropMacro(editor.TotalEditor(), "klNaam", 0));
    EXPECT_TRUE(editor.TotalEditor()->toPlainText().isEmpty());
    ASSERT_EQ(Meldingen().size(), voor + 1);
    EXPECT_THAT(Meldingen().back(), AllOf(HasSubstr("Macro staat in het verkeerde vak"),
                                          HasSubstr("(onderste) regelvak")));
    EXPECT_TRUE(editor.DropMacro(editor.LineEditor(), "klNaam", 0));
    EXPECT_EQ(editor.LineEditor()->toPlainText(), QStringLiteral("%klNaam%"));
    EXPECT_TRUE(editor.DropMacro(editor.TotalEditor(), "prjOmschrijving", 0));
    editor.ForAllItem(1)->click();  // "Geen selectie"
    EXPECT_FALSE(editor.LinePanel()->isVisibleTo(&editor));
    editor.MenuEdit()->setText(QStringLiteral("Nieuwe naam"));
    EXPECT_TRUE(editor.GetModified());
    editor.Actie("btnAfbreken")->trigger();
  });
  editor.ExecuteOnLetter(letter, macros);
  EXPECT_EQ(letter.GetName(), "Klantenbrief");
}

TEST_F(TemplateEditor, FieldsAreInsertedWhereTheCursorWasHintedAndRemovedWhole) {
  TBrief letter;
  letter.SetName("Brief");
  letter.SetTeksten({"", ""});
  TEditMacroBasePrjForm editor;
  runner.Then([&](QDialog&) {
    // Nowhere to go yet: neither editor had the focus.
    editor.SetTargetEditor(nullptr);
    const size_t voor = Meldingen().size();
    Kies(editor, "klNaam");
    ASSERT_EQ(Meldingen().size(), voor + 1);
    EXPECT_EQ(Meldingen().back(), "Wijs eerst de plaats aan waar de macro terecht moet komen");
    EXPECT_TRUE(editor.TotalEditor()->toPlainText().isEmpty());

    // Two macros one after the other, the chooser open between them.
    editor.SetTargetEditor(editor.TotalEditor());
    QTest::keyClicks(editor.TotalEditor(), "Aan ");
    Kies(editor, "klNaam");
    QTest::keyClicks(editor.TotalEditor(), " ");
    Kies(editor, "klPlaats");
    EXPECT_TRUE(editor.Chooser()->isVisible());
    EXPECT_EQ(editor.TotalEditor()->toPlainText(), QStringLiteral("Aan %klNaam% %klPlaats%"));
    EXPECT_EQ(editor.MacroHint(editor.TotalEditor(), 6).toStdString(),
              TPrintPreviewBaseForm::Handler().FindMacro("klNaam")->GetDescription());
    EXPECT_TRUE(editor.MacroHint(editor.TotalEditor(), 1).isEmpty());

    // "Toonmacro %-teken" off hides the marks; the fields stay.
    editor.PercentBox()->setChecked(false);
    EXPECT_EQ(editor.TotalEditor()->toPlainText(), QStringLiteral("Aan klNaam klPlaats"));
    editor.PercentBox()->setChecked(true);

    // Backspace at a field's end and Delete at its start take it whole.
    editor.TotalEditor()->moveCursor(QTextCursor::End);
    QTest::keyClick(editor.TotalEditor(), Qt::Key_Backspace);
    EXPECT_EQ(editor.TotalEditor()->toPlainText(), QStringLiteral("Aan %klNaam% "));
    QTextCursor c = editor.TotalEditor()->textCursor();
    c.setPosition(4);
    editor.TotalEditor()->setTextCursor(c);
    EXPECT_TRUE(editor.Actie("actVerwijderMacro")->isEnabled());
    QTest::keyClick(editor.TotalEditor(), Qt::Key_Delete);
    EXPECT_EQ(editor.TotalEditor()->toPlainText(), QStringLiteral("Aan  "));
    EXPECT_FALSE(editor.Actie("actVerwijderMacro")->isEnabled());
    QTest::keyClick(editor.TotalEditor(), Qt::Key_Delete);  // plain text: one character
    EXPECT_EQ(editor.TotalEditor()->toPlainText(), QStringLiteral("Aan "));

    // "Verwijder macro" at the cursor.
    Kies(editor, "klNaam");
    editor.TotalEditor()->moveCursor(QTextCursor::End);
    editor.Actie("actVerwijderMacro")->trigger();
    EXPECT_EQ(editor.TotalEditor()->toPlainText(), QStringLiteral("Aan "));

    // "Pagina opmaak" of one design is the other's too.
    TPageLayout liggend = PageLayoutOf(*editor.TotalEditor()->document());
    liggend.landscape = true;
    SetPageLayout(*editor.TotalEditor()->document(), liggend);
    editor.CopyPageLayout();
    EXPECT_TRUE(PageLayoutOf(*editor.LineEditor()->document()).landscape);
    EXPECT_TRUE(editor.GetModified());

    // The ruler follows the paragraph's indents.
    const int links = editor.Ruler(0)->Marks().left;
    editor.Indent(1);
    EXPECT_GT(editor.Ruler(0)->Marks().left, links);
    editor.SetAskOnClose(false);
    editor.Actie("btnAfbreken")->trigger();
  });
  editor.ExecuteOnLetter(letter, macros);
  EXPECT_TRUE(runner.Done());
}

}  // namespace
