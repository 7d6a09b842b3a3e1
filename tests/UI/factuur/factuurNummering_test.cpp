// The numbering windows on a started demo session: the first-number dialogs
// as the session asks them, the number editor refusing at every OK, the year
// overview (the open project's rows in their colour, the filter, the order by
// code, the gaps of a chosen prefix, an empty year) and the choice of the
// invoice kind.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "All/zylValidate.h"
#include "UI/factuur/EditFactuurNummerFormU.h"
#include "UI/factuur/FactuurGatenFormU.h"
#include "UI/factuur/KiesFactuurSoortFormU.h"
#include "UI/factuur/StartFactuurNumberingU.h"
#include "UI/factuur/choseFactuurPrefixFormU.h"
#include "UI/factuur/factuurRegistratieU.h"
#include "UI/factuur/nummerSpinU.h"
#include "UI/factuur/overzichtFacturenFormU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "classes/btwU.h"
#include "classes/factuurHandlerU.h"
#include "compon/AlignEdit.h"
#include "compon/SortGrid.h"

namespace {

// Drives the invoice numbering dialogs on a started session as a user would, by keystrokes and
// clicks, and checks what they show, refuse and hand back. Each test queues its steps on the
// runner first, because the later call that opens a dialog blocks until that dialog closes. Steps
// are used in the order queued, one per dialog, so a dialog opened from within a step takes the
// next one. What the dialogs report is recorded by the session's test user interface and compared
// as an ordered list. Runner.Done() at the end shows that the queued steps were played.
class FactuurNummeringTest : public TMainSessionTest {
 protected:
  FactuurNummeringTest() {
    TestApp();
    RegisterFactuurNummeringForms();
  }
  // The messages shown, in order.
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  // Selecting everything first makes the keys replace the old text instead of adding to it. Real
  // key events are sent, so checks that run at each keystroke take part, which setText would not
  // guarantee.
  static void Typ(QLineEdit* edit, const char* tekst) {
    edit->selectAll();
    QTest::keyClicks(edit, tekst);
  }
  // A stored project with its invoices of this year, stored too.
  TProject* Opgeslagen(const std::string& code, std::vector<std::pair<int, bool>> nummers,
                       const std::string& prefix = "F") {
    // The customer is named after the code, so project P2 gives "Klant P2", the text the year
    // overview is later expected to show in column 4.
    TProject* p = NieuwProject(code, 1, "Klant " + code);
    p->update();
    for (auto [nummer, verstuurd] : nummers)
      NieuweFactuur(*p, prefix, nummer, verstuurd).SetCodeLengte(4);
    // The project was stored before its invoices existed, so they need this store of their own
    // through the handler.
    p->GetFactuurHandler()->update();
    return p;
  }
  TScriptedRunner runner;
};

TEST_F(FactuurNummeringTest, TheFormsReplaceTheirPlaceholders) {
  for (auto [id, naam] :
       std::vector<std::pair<int, const char*>>{{1139, "TStartFactuurNumbering"},
                                                {1140, "TStartFactuurNumberingWithOldStyleForm"},
                                                {1123, "TeditFactuurNummerForm"},
                                                {1134, "TfactuurGatenForm"},
                                                {1120, "ToverzichtFacturenForm"},
                                                {1040, "TKiesFactuurSoortForm"}}) {
    EXPECT_EQ(ClassIdToFormClass(id), FindFormClassByName(naam)) << naam;
    // Two lookups that both found nothing would also compare equal above, so the name must be
    // shown to give a class.
    EXPECT_NE(FindFormClassByName(naam), nullptr) << naam;
  }
}

TEST_F(FactuurNummeringTest, TheFirstNumberIsRefusedUntilItFollowsTheOldSeries) {
  TZylSessionUI sessie;
  // The number passed in further down is 1, yet the dialog proposes 1201: with an old series
  // given, the proposal is its highest number plus one.
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TStartFactuurNumberingWithOldStyleForm&>(dialog);
    EXPECT_TRUE(form.lblHighestFactuurNumberOld()->isVisible());
    EXPECT_EQ(form.lblHighestFactuurNumberOld()->text(), "1200");
    EXPECT_EQ(form.edFctNumber()->text(), "1201");
    // The spin stops at the old series' highest number, with a beep.
    form.spinFctNumbers()->Omlaag()->click();
    EXPECT_EQ(form.edFctNumber()->text(), "1200");
    // The first click went from 1201 to 1200 in silence. This second one is held at 1200 and
    // accounts for the single beep counted below.
    form.spinFctNumbers()->Omlaag()->click();
    EXPECT_EQ(form.edFctNumber()->text(), "1200");
    EXPECT_EQ(ui->CallsOf("SystemBeep").size(), 1u);
    // The limit for OK is stricter than the spin's: 1200 can be reached by spinning but is
    // refused, since the new series must start above the old one. Each of the two texts adds one
    // message.
    for (const char* tekst : {"1150", "1200"}) {
      Typ(form.edFctNumber(), tekst);
      QTest::mouseClick(form.OkButton(), Qt::LeftButton);
      EXPECT_TRUE(form.isVisible()) << tekst;
    }
    // A text that is no number is put back by the spin.
    Typ(form.edFctNumber(), "12a");
    // The click only restores the text: "12a" becomes 1200 again, not 1201, and the message about
    // the invalid text is the third one expected.
    form.spinFctNumbers()->Omhoog()->click();
    EXPECT_EQ(form.edFctNumber()->text(), "1200");
    Typ(form.edFctNumber(), "1201");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  int nummer = 1;
  EXPECT_EQ(sessie.AskStartFactuurNummerOudeStijl(1200, nummer), mrOk);
  EXPECT_EQ(nummer, 1201);
  const std::string doorElkaar =
      "De oude factuurnummering en de nieuwe kunnen door elkaar lopen.\r\nKies een "
      "beginnend factuurnummer groter dan 1200";
  EXPECT_EQ(Meldingen(), (std::vector<std::string>{doorElkaar, doorElkaar, CheckIntText("12a")}));

  // The plain dialog: no old series shown; negative refused; Cancel keeps the
  // number.
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TStartFactuurNumbering&>(dialog);
    // The cast above would accept a derived form as well, so the class itself is compared to prove
    // that the plain dialog was opened.
    EXPECT_EQ(form.FormClass(), TStartFactuurNumbering::StaticFormClass());
    // Without an old series the number handed in is proposed unchanged.
    EXPECT_EQ(form.edFctNumber()->text(), "40");
    Typ(form.edFctNumber(), "-3");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
  });
  nummer = 40;
  EXPECT_EQ(sessie.AskStartFactuurNummer(nummer), mrCancel);
  EXPECT_EQ(nummer, 40);
  // Only the last message is compared, because the three of the first dialog are still in the
  // list.
  EXPECT_EQ(Meldingen().back(), "De factuurnummering mag geen negatief getal zijn");
  EXPECT_TRUE(runner.Done());
}

TEST_F(FactuurNummeringTest, TheNumberEditorRefusesAtEveryOkAndKeepsTheYear) {
  // Number 20 is stored and sent under another project, which sets up the "al uitgegeven" refusal.
  // Number 7 in P1 itself sets up the duplicate within the project.
  Opgeslagen("P2", {{20, true}});
  TProject* p1 = NieuwProject("P1", 1);
  NieuweFactuur(*p1, "F", 7).SetCodeLengte(4);
  TFactuur& f = NieuweFactuur(*p1, "F", 8);
  f.SetCodeLengte(4);
  const int jaar = CurrentYear();
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TeditFactuurNummerForm&>(dialog);
    // The title follows the handler's numbering mode, so the test holds whether numbering restarts
    // each year (mode 1) or runs on.
    EXPECT_EQ(form.windowTitle().toStdString(),
              p1->GetFactuurHandler()->GetNummeringModus() == 1
                  ? "Bewerk factuurnummer (ieder jaar opnieuw beginnen met factuurnummers)"
                  : "Bewerk factuurnummer (doorlopende factuurnummers)");
    EXPECT_EQ(form.lblPrefix()->text(), "F");
    EXPECT_EQ(form.cbYear()->count(), 7);
    EXPECT_EQ(form.cbYear()->currentText().toInt(), jaar);
    EXPECT_EQ(form.edFctCodeInt()->text(), "0008");
    // Typing what is no number is undone at once.
    QTest::keyClicks(form.edFctCodeInt(), "x");
    EXPECT_EQ(form.edFctCodeInt()->text(), "0008");
    // In turn: too short, used in this project, issued by another project, too long, and too long
    // again. The repeat proves that a second OK on an unchanged wrong text is refused and reported
    // again.
    for (const char* tekst : {"12", "0007", "0020", "00012", "00012"}) {
      Typ(form.edFctCodeInt(), tekst);
      QTest::mouseClick(form.OkButton(), Qt::LeftButton);
      EXPECT_TRUE(form.isVisible()) << tekst;
    }
    // Down from 1 would give 0, which is not positive, so the text stays "1", unpadded, and a
    // message follows. Up gives 2, written back at the full four positions as "0002".
    Typ(form.edFctCodeInt(), "1");
    form.SpinOmlaag();
    EXPECT_EQ(form.edFctCodeInt()->text(), "1");
    form.SpinOmhoog();
    EXPECT_EQ(form.edFctCodeInt()->text(), "0002");
    Typ(form.edFctCodeInt(), "0012");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  bool gewijzigd = false;
  TeditFactuurNummerForm form;
  EXPECT_EQ(form.Execute(f, gewijzigd), mrOk);
  EXPECT_TRUE(gewijzigd);
  EXPECT_EQ(f.GetCodeInt(), 12);
  EXPECT_EQ(f.GetJaar(), jaar);
  // The order is that of the actions in the step: the stray "x", the five refused texts, then the
  // spin below 1.
  const std::vector<std::string> verwacht = {
      CheckNonNegativeIntText("0008x"),
      "De laatste code moet 4 posities lang zijn.\r\nS.v.p. voor aanvullen met nullen.",
      "Factuur met code " + f.CodeMet(jaar, 7) + " bestaat al in dit project",
      "Factuur met code " + f.CodeMet(jaar, 20) + " is al uitgegeven",
      "De laatste code mag niet langer dan 4 posities zijn",
      "De laatste code mag niet langer dan 4 posities zijn",
      "De code moet positief zijn"};
  EXPECT_EQ(Meldingen(), verwacht);

  // An invoice of an older year keeps its year. The overview shows the
  // number typed; Cancel afterwards leaves the invoice as it was.
  f.SetJaar(jaar - 9);
  // The editor's overview button opens a second dialog while this step is still running, so the
  // step for the overview must be queued before Execute as well.
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TeditFactuurNummerForm&>(dialog);
    EXPECT_EQ(form.cbYear()->currentText().toInt(), jaar - 9);
    Typ(form.edFctCodeInt(), "0013");
    form.btnOverzicht()->click();
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
  });
  runner.Then([&](QDialog& dialog) {
    auto& overzicht = dynamic_cast<ToverzichtFacturenForm&>(dialog);
    EXPECT_EQ(overzicht.cbYears()->currentText().toInt(), jaar - 9);
    // The overview shows 0013 although OK was never pressed, while the invoice itself is still
    // number 12 after Cancel.
    EXPECT_EQ(overzicht.grFacturen()->Cells(0, 1), f.CodeMet(jaar - 9, 13));
    overzicht.close();
  });
  EXPECT_EQ(form.Execute(f, gewijzigd), mrCancel);
  // The flag was left true by the first run, so false here proves that a cancelled Execute resets
  // it.
  EXPECT_FALSE(gewijzigd);
  EXPECT_EQ(f.GetCodeInt(), 12);
  EXPECT_EQ(f.GetJaar(), jaar - 9);
  EXPECT_TRUE(runner.Done());
}

TEST_F(FactuurNummeringTest, TheYearOverviewShowsTheOpenProjectInItsColourAndNamesTheGaps) {
  const int jaar = CurrentYear();
  Opgeslagen("P2", {{5, true}, {10, false}});
  Opgeslagen("P3", {{1, false}}, "G");
  // The open project's invoices are not stored: the overview takes them from
  // the handler. Number 9 is written short, so text order would put it last.
  TProject* p1 = NieuwProject("P1", 1, "Jansen");
  NieuweFactuur(*p1, "F", 9).SetCodeLengte(1);
  NieuweFactuur(*p1, "F", 11).SetCodeLengte(4);
  TFactuurHandler& handler = *p1->GetFactuurHandler();

  // Row 0 holds the headings, so the invoices start at row 1; column 0 is the code.
  auto codes = [](ToverzichtFacturenForm& form) {
    std::vector<std::string> lijst;
    for (int r = 1; r < form.grFacturen()->RowCount(); ++r)
      lijst.push_back(form.grFacturen()->Cells(0, r));
    return lijst;
  };
  const std::string y = std::to_string(jaar);
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<ToverzichtFacturenForm&>(dialog);
    TSortGrid* g = form.grFacturen();
    EXPECT_EQ(form.windowTitle(), "Overzicht niet verzonden facturen (van dit jaar)");
    EXPECT_TRUE(form.rbNotSend()->isChecked());
    // By year and number whatever the prefix; stored codes read back with
    // the session's length.
    EXPECT_EQ(codes(form), (std::vector<std::string>{"G" + y + "-000001", "F" + y + "-9",
                                                     "F" + y + "-000010", "F" + y + "-0011"}));
    EXPECT_EQ(g->Cells(2, 2), "P1");
    EXPECT_EQ(g->Cells(4, 2), "Jansen");
    EXPECT_EQ(g->Cells(2, 3), "P2");
    EXPECT_EQ(g->Cells(4, 3), "Klant P2");
    for (int r = 1; r <= 4; ++r) {
      TFormatOptions format;
      TEditorKind kind;
      // Moves the current row away from the one examined, so that the format read is that of a row
      // which is not selected.
      g->SetRow(r == 1 ? 2 : 1);
      g->GetCellFormat(4, r, format, kind);
      EXPECT_EQ(format.Brush.Color, g->Cells(2, r) == "P1" ? ZylRGB(204, 255, 204) : clWhiteColor)
          << r;
    }
    // The fifth row is P2's number 5, which the first filter left out because it was sent.
    form.rbAll()->click();
    EXPECT_EQ(form.windowTitle(), "Overzicht van alle facturen (van dit jaar)");
    EXPECT_EQ(codes(form).size(), 5u);
    // This click opens the prefix choice and then the gaps window, which take the next two steps.
    // The overview closes only after both are done.
    form.btnGaten()->click();
    form.close();
  });
  // Two prefixes: the one with the most invoices is offered.
  runner.Then([](QDialog& dialog) {
    auto& keuze = dynamic_cast<TchoseFactuurPrefixForm&>(dialog);
    ASSERT_EQ(keuze.cbPrefixes()->count(), 2);
    // F has four invoices (5, 9, 10 and 11) against one for G.
    EXPECT_EQ(keuze.cbPrefixes()->itemText(0), "F");
    EXPECT_EQ(keuze.cbPrefixes()->currentText(), "F");
    QTest::mouseClick(keuze.OkButton(), Qt::LeftButton);
  });
  runner.Then([&](QDialog& dialog) {
    auto& gaten = dynamic_cast<TfactuurGatenForm&>(dialog);
    EXPECT_EQ(gaten.windowTitle().toStdString(),
              "De volgende factuurnummers zijn beschikbaar voor het jaar " + y);
    // With 5, 9, 10 and 11 in use the only gap is 6 to 8; the numbers below the first one used are
    // not listed. Number 9 belongs to the unstored open project, so without it the gap would have
    // run to 9.
    ASSERT_EQ(gaten.lbFactuurGaten()->count(), 1);
    EXPECT_EQ(gaten.lbFactuurGaten()->item(0)->text(), "De factuurnummers van 6 t/m 8 zijn vrij");
    EXPECT_EQ(gaten.lbFactuurGaten()->currentRow(), 0);
    gaten.btnOk()->click();
  });
  // A year without invoices: an empty row, and "Gaten" does nothing.
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<ToverzichtFacturenForm&>(dialog);
    EXPECT_TRUE(form.rbAll()->isChecked()) << "the filter is remembered";
    form.cbYears()->setCurrentIndex(form.cbYears()->findData(jaar - 4));
    // Loads the chosen year explicitly, so the test does not depend on whether setting the index
    // from code does so.
    form.LaadFacturen();
    // The two rows are the headings and one blank row, so a count of 2 does not by itself mean
    // that there is an invoice.
    EXPECT_EQ(form.grFacturen()->RowCount(), 2);
    EXPECT_EQ(form.grFacturen()->Cells(0, 1), "");
    form.btnGaten()->click();
    form.btnPrint()->click();
    form.close();
  });
  ToverzichtFacturenForm form;
  form.Execute(jaar, handler);
  // Drops what the first run recorded, so that the final comparison sees only the message from
  // printing the empty year.
  ui->calls.clear();
  form.Execute(jaar, handler);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Er zijn geen facturen om te printen"});
}

// The invoices the older letters printed have no rows: the overview takes
// them from the projects, the open one's in its colour. Printed, they are
// sent: "Verzonden" and "Allemaal" show them, "Niet verzonden" does not.
TEST_F(FactuurNummeringTest, TheYearOverviewListsTheInvoicesTheOlderLettersPrinted) {
  // Amounts count ten-thousandths: 35988 * 100 is 3598800, shown as "359,88". The handler takes
  // ownership of the invoice.
  auto oud = [](TProject& p, int nummer, TMoney bedrag) {
    auto f = std::make_unique<TOudeFactuur>();
    f->nummer = nummer;
    f->soort = "Factuur volgens offerte";
    f->bedrag = bedrag;
    f->btw = BtwBedrag(bedrag, 21 * MoneyScale);
    f->datum = Today();
    p.GetFactuurHandler()->VoegOudeFactuurToe(std::move(f));
  };
  TProject* p1 = NieuwProject("P1", 1, "Jansen");
  p1->update();
  oud(*p1, 3, 35988 * 100);
  TProject* p2 = Opgeslagen("P2", {{5, true}});
  oud(*p2, 4, 10000 * 100);
  // Filled inside the step and compared after the dialog has closed; the step captures them by
  // reference, so they must outlive it.
  std::vector<std::vector<std::string>> nietVerzonden, verzonden;
  std::vector<TZylColor> kleuren;
  auto rijen = [](ToverzichtFacturenForm& form) {
    std::vector<std::vector<std::string>> lijst;
    TSortGrid* g = form.grFacturen();
    for (int r = 1; r < g->RowCount(); ++r)
      lijst.push_back({g->Cells(0, r), g->Cells(2, r), g->Cells(6, r), g->Cells(7, r)});
    return lijst;
  };
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<ToverzichtFacturenForm&>(dialog);
    nietVerzonden = rijen(form);
    QTest::mouseClick(form.rbSend(), Qt::LeftButton);
    verzonden = rijen(form);
    TSortGrid* g = form.grFacturen();
    // Colours are added in row order while the sent filter is on, so kleuren[i] belongs to
    // verzonden[i], which is grid row i + 1.
    for (int r = 1; r < g->RowCount(); ++r) {
      TFormatOptions format;
      TEditorKind kind;
      g->SetRow(r == 1 ? 2 : 1);
      g->GetCellFormat(4, r, format, kind);
      kleuren.push_back(format.Brush.Color);
    }
    form.close();
  });
  ToverzichtFacturenForm form;
  form.Execute(CurrentYear(), *p1->GetFactuurHandler());
  ASSERT_TRUE(runner.Done());
  for (const auto& rij : nietVerzonden)
    EXPECT_EQ(rij[2].find("oude stijl"), std::string::npos) << rij[0];
  const std::vector<std::vector<std::string>> oude = {
      {"3", "P1", "Factuur volgens offerte (oude stijl)", "359,88"},
      {"4", "P2", "Factuur volgens offerte (oude stijl)", "100,00"}};
  ASSERT_EQ(verzonden.size(), 3u);  // with P2's sent invoice 5
  // Each expected row is searched for, so their order in the grid is left open. The code is the
  // bare number, and the kind gets "(oude stijl)" added to it.
  for (const auto& rij : oude)
    EXPECT_NE(std::find(verzonden.begin(), verzonden.end(), rij), verzonden.end())
        << rij[0] << ": " << ::testing::PrintToString(verzonden);
  for (size_t i = 0; i < verzonden.size(); ++i)
    EXPECT_EQ(kleuren[i], verzonden[i][1] == "P1" ? ZylRGB(204, 255, 204) : clWhiteColor)
        << verzonden[i][0];
}

TEST_F(FactuurNummeringTest, TheInvoiceKindIsRemembered) {
  runner.Then([](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesFactuurSoortForm&>(dialog);
    EXPECT_TRUE(form.rbRegiewerk()->isChecked());
    form.rbDeelfactuur()->click();
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  runner.Then([](QDialog& dialog) {
    auto& form = dynamic_cast<TKiesFactuurSoortForm&>(dialog);
    EXPECT_TRUE(form.rbDeelfactuur()->isChecked());
    form.rbOfferte()->click();
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  // Two flags carry three kinds: true/false is time and material, false/true is partial, and
  // false/false is on the quote.
  bool regiewerk = true, deel = false;
  {
    TKiesFactuurSoortForm form;
    EXPECT_EQ(form.Execute(regiewerk, deel), mrOk);
    EXPECT_FALSE(regiewerk);
    EXPECT_TRUE(deel);
  }
  // The first form is already destroyed, so its button states cannot explain the checked partial
  // button. The flags passed in still hold the first answer.
  TKiesFactuurSoortForm form;
  EXPECT_EQ(form.Execute(regiewerk, deel), mrOk);
  EXPECT_FALSE(regiewerk || deel);
  EXPECT_TRUE(runner.Done());
}

}  // namespace
