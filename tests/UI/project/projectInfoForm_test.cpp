// The project information dialog on the demo project, driven as a user:
// filling and storing, the extra margin's warning with "Ok", "Afbreken" and
// its details, the time-and-material and read-only variants and the wizard
// step's buttons.
#include "UI/project/projectInfoFormU.h"

#include <gtest/gtest.h>

#include <QTextTable>
#include <QtTest/QTest>

#include "UI/project/core/cmdChangeArtikelMargePerc.h"
#include "UI/project/warnChangedMatKostenFormU.h"
#include "UI/uiTestSupport.h"
#include "calcDemoFixture.h"
#include "classes/Glas/glasPrijsCalculatorU.h"
#include "classes/prijsU.h"

namespace {

// The sale price of each article as the calculation gives them, copied as values. Taken before and
// after a dialog, two such lists differ as soon as one price or the number of articles has
// changed. The cast is unchecked, so calc must really be a TCalc.
std::vector<TMoney> InfoArtikelPrijzen(TBaseCalc& calc) {
  TConcrArtikelList artikelen;
  static_cast<TCalc&>(calc).CollectConcrArtikelen(artikelen);
  std::vector<TMoney> prijzen;
  for (TConcrArtikel* a : artikelen)
    prijzen.push_back(a->GetPrijs(PrijsVerkoop));
  return prijzen;
}

std::string InfoTekst(QLineEdit* edit) {
  return edit->text().toStdString();
}

// Replaces the whole text as one change; nothing is checked or repriced by this helper, that
// follows when the test clicks Sluit.
void ZetMarge(TprojectInfoForm& form, const std::string& tekst) {
  form.edExtraMarge->setText(QString::fromStdString(tekst));
}

}  // namespace

// Runs the dialog on the demo project. Steps are queued first and run inside Execute, one for each
// dialog that opens, also when the form itself opens the margin warning and that one the details.
// Execute gives 1 when the form closes with Sluit and 2 with Afbreken.
class ProjectInfo : public TCalcDemoTest {
 protected:
  ProjectInfo() {
    TestApp();
    // Called before the clear, so that nothing it may record counts as a message of the dialog.
    catalogus.GetStandaardBtw();
    ui.calls.clear();
  }
  TCalc& Calc() { return static_cast<TCalc&>(*calc); }
  // A Qt widget needs the application object, and members are built in the order of declaration:
  // this must stay above form.
  struct TInfoAppStart {
    TInfoAppStart() { TestApp(); }
  } appStart_;
  TScriptedRunner runner;
  TprojectInfoForm form;
};

TEST_F(ProjectInfo, ShowsTheProjectAndStoresTheEditsOnOk) {
  runner.Then([&](QDialog&) {
    EXPECT_EQ(InfoTekst(form.edProjectCode), project->GetCode());
    EXPECT_EQ(InfoTekst(form.edOmschrijving), project->GetOmschrijving());
    // Formatted by the same call as the dialog's text, so the check does not depend on the decimal
    // separator.
    EXPECT_EQ(InfoTekst(form.edExtraMarge), MoneyToStrDec(true, 2, Calc().GetExtraArtMarge()));
    EXPECT_TRUE(form.edExtraMarge->isEnabled());
    EXPECT_FALSE(form.edVerkoop->isEnabled());
    EXPECT_FALSE(form.edInkoop->isVisible());
    EXPECT_TRUE(form.btnSluit->isVisible());
    EXPECT_FALSE(form.btnAfbreken->isVisible());  // may cancel false
    EXPECT_FALSE(form.btnVorige->isVisible());
    // Made for this kind of project only; with time and material the pointer is null.
    EXPECT_NE(form.dsAanbesteding, nullptr);
    form.edOmschrijving->setText(QStringLiteral("Nieuwe omschrijving"));
    form.edPlaats->setText(QStringLiteral("Ede"));
    form.btnSluit->click();
  });
  // The step queued above has not run yet, so these are the prices from before the dialog. They
  // must come out the same, because Sluit with an untouched margin may not reprice.
  const std::vector<TMoney> prijzen = InfoArtikelPrijzen(*calc);
  EXPECT_EQ(form.Execute("Info", *project, false, false, 0), 1);
  // The plain dialog that may be cancelled: "Afbreken" beside "Sluit".
  TprojectInfoForm afbreekbaar;
  runner.Then([&](QDialog&) {
    EXPECT_TRUE(afbreekbaar.btnAfbreken->isVisible());
    EXPECT_LT(afbreekbaar.btnAfbreken->x(), afbreekbaar.btnSluit->x());
    afbreekbaar.btnAfbreken->click();
  });
  EXPECT_EQ(afbreekbaar.Execute("Info", *project, false, true, 0), 2);
  EXPECT_EQ(project->GetOmschrijving(), "Nieuwe omschrijving");
  EXPECT_EQ(project->GetWerkPlaats(), "Ede");
  EXPECT_EQ(InfoArtikelPrijzen(*calc), prijzen);
  // Still false although description and town were stored: IsChanged does not report edits of
  // text. After an accepted margin, in the test further on, it is true.
  EXPECT_FALSE(form.IsChanged());
  EXPECT_TRUE(ui.CallsOf("ShowMessage").empty());
}

TEST_F(ProjectInfo, TheMapButtonFollowsTheSettingAndTheTypedAddress) {
  for (bool aan : {false, true}) {
    // Set before the form is made, since the button's visibility follows it.
    catalogus.Settings().SetFlag(settingsoffset::WebKaart, aan);
    TprojectInfoForm f;
    runner.Then([&](QDialog&) {
      EXPECT_EQ(f.btnKaart->isVisible(), aan);
      f.edPostcode->clear();
      f.edPlaats->clear();
      // Without postcode and town there is nothing to look up; a town alone is enough to enable
      // the action. This holds with the button hidden as well.
      EXPECT_FALSE(f.actKaart->isEnabled());
      f.edPlaats->setText(QStringLiteral("Ede"));
      EXPECT_TRUE(f.actKaart->isEnabled());
      f.btnSluit->click();
    });
    f.Execute("Info", *project, false, false, 0);
  }
}

TEST_F(ProjectInfo, AfbrekenInTheMarginWarningKeepsTheFormOpenAndChangesNothing) {
  const TMoney oud = Calc().GetExtraArtMarge();
  const std::vector<TMoney> prijzen = InfoArtikelPrijzen(*calc);
  const TMoney totaal = calc->GetTotaalExclBtw(PrijsVerkoop);
  // The two steps nest. The click on Sluit opens the warning, which takes the second step; when
  // that closes, this step goes on behind the click and sees the margin put back.
  runner.Then([&](QDialog&) {
    ZetMarge(form, "14");
    form.btnSluit->click();
    // Refused: the form stays, showing the old margin again.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(InfoTekst(form.edExtraMarge), MoneyToStrDec(true, 2, oud));
    EXPECT_EQ(InfoArtikelPrijzen(*calc), prijzen);
    form.btnSluit->click();  // unchanged now: closes without a warning
  });
  runner.Then([&](QDialog& dialog) {
    // An unchecked cast: it relies on the warning being the second dialog to open.
    auto& warn = static_cast<TWarnChangedMatKostenForm&>(dialog);
    EXPECT_EQ(warn.windowTitle().toStdString(), "Gewijzigde materiaalkosten voor het project");
    warn.CancelButton()->click();
  });
  EXPECT_EQ(form.Execute("Info", *project, false, false, 0), 1);
  // One for the form and one for the warning, so the second click on Sluit asked nothing.
  EXPECT_EQ(runner.Runs(), 2);
  EXPECT_EQ(Calc().GetExtraArtMarge(), oud);
  EXPECT_EQ(InfoArtikelPrijzen(*calc), prijzen);
  EXPECT_EQ(calc->GetTotaalExclBtw(PrijsVerkoop), totaal);
  EXPECT_FALSE(form.IsChanged());
}

TEST_F(ProjectInfo, OkInTheMarginWarningRepricesAndTheWarningShowsTheFourRows) {
  const TMoney oud = Calc().GetExtraArtMarge();
  // Kept from before the dialog, both for the warning's first amount column and to see the costs
  // rise afterwards.
  const TMoney matVoor = calc->GetMatKosten(PrijsVerkoop);
  runner.Then([&](QDialog&) {
    ZetMarge(form, "14");
    // One click is enough: once the warning is answered with Ok, the form goes on and closes by
    // itself.
    form.btnSluit->click();
  });
  runner.Then([&](QDialog& dialog) {
    auto& warn = static_cast<TWarnChangedMatKostenForm&>(dialog);
    QTextDocument* doc = warn.Tekst()->document();
    const QString tekst = doc->toPlainText();
    EXPECT_TRUE(tekst.startsWith(
        QString::fromStdString("U wilt de extra-artikelmarge voor deze calculatie veranderen van " +
                               PercentageText(false, oud) + " naar 14%.")))
        << tekst.toStdString();
    // The mark in the template text has to be replaced by the table, not left standing beside it.
    EXPECT_FALSE(tekst.contains(QStringLiteral("[tbl_wijzigingen]")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("aan de nieuwe extra-artikelmarge 14% aangepast")));
    // The table: header, rows 1-3, an empty row 4, the total; 40/20/20/20 %.
    QTextTable* tabel = nullptr;
    // Walks the text block by block; currentTable() is null outside a table, so the loop stops at
    // the first block that lies in one, or at the end with tabel still null.
    for (QTextBlock b = doc->begin(); b.isValid() && tabel == nullptr; b = b.next())
      tabel = qobject_cast<QTextTable*>(QTextCursor(b).currentTable());
    ASSERT_NE(tabel, nullptr);
    ASSERT_EQ(tabel->rows(), 6);
    const auto breedtes = tabel->format().columnWidthConstraints();
    ASSERT_EQ(breedtes.size(), 4);
    EXPECT_EQ(breedtes[0].rawValue(), 40);
    EXPECT_EQ(breedtes[3].rawValue(), 20);
    // Selects from the first to the last cursor position in the cell and returns that text. In an
    // empty cell the two are the same, which gives "", as for row 4.
    auto cel = [&](int r, int c) {
      QTextTableCell cell = tabel->cellAt(r, c);
      QTextCursor cur = cell.firstCursorPosition();
      cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      return cur.selectedText().toStdString();
    };
    EXPECT_EQ(cel(0, 0), "Kostenpost");
    EXPECT_EQ(cel(0, 3), "verschil");
    EXPECT_EQ(cel(1, 0), "Materiaalkosten");
    EXPECT_EQ(cel(1, 1), WithCurrencySymbol(MoneyToStr(matVoor)));
    EXPECT_EQ(cel(4, 0), "");
    EXPECT_EQ(cel(5, 0), "Totale calculatie");
    warn.OkButton()->click();
  });
  EXPECT_EQ(form.Execute("Info", *project, false, false, 0), 1);
  // An amount of TMoney counts in ten-thousandths: 14 x 10000 = 140000.
  EXPECT_EQ(Calc().GetExtraArtMarge(), 140000);
  EXPECT_GT(calc->GetMatKosten(PrijsVerkoop), matVoor);
  EXPECT_TRUE(form.IsChanged());
}

TEST_F(ProjectInfo, DetailsOpenAsOftenAsAskedAndMarkANegativeTotalMargin) {
  runner.Then([&](QDialog&) {
    ZetMarge(form, "-500");
    form.btnSluit->click();
    form.btnSluit->click();  // the margin was refused: unchanged, so it closes
  });
  // A named step, as it is queued twice. The margin of -500 puts the sale price below the gross
  // price, so the first row has to carry the remark in white on red.
  auto details = [&](QDialog& dialog) {
    auto& d = static_cast<TartikelenVoorExtraMargeForm&>(dialog);
    QTableWidget* grid = d.Grid();
    // An ASSERT, because item(0, 8) is null in an empty grid.
    ASSERT_GT(grid->rowCount(), 0);
    EXPECT_EQ(grid->horizontalHeaderItem(8)->text().toStdString(), "opmerking");
    QTableWidgetItem* opmerking = grid->item(0, 8);
    EXPECT_EQ(opmerking->text().toStdString(), kVerkoopOnderBrutoTekst);
    EXPECT_EQ(opmerking->background().color(), QColor(200, 0, 0));
    EXPECT_EQ(opmerking->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(d.ProjectLabel()->text().toStdString(), project->GetOmschrijving());
    d.OkButton()->click();
  };
  // Queued between the form's step and the two details steps, in the order in which the dialogs
  // open. Each click on the details button returns after its dialog has closed, so the second
  // click opens a new one.
  runner.Then([&](QDialog& dialog) {
    auto& warn = static_cast<TWarnChangedMatKostenForm&>(dialog);
    warn.DetailsButton()->click();
    warn.DetailsButton()->click();
    warn.CancelButton()->click();
  });
  runner.Then(details);
  runner.Then(details);
  EXPECT_EQ(form.Execute("Info", *project, false, false, 0), 1);
  // One form, one warning and two details. Done() adds that no queued step was left unused.
  EXPECT_EQ(runner.Runs(), 4);
  EXPECT_TRUE(runner.Done());
}

// The work address's phone numbers and e-mail address have the rules of
// the other windows: a text they refuse (letters, or longer than its column
// holds) comes with the message when the field is left and stays to be
// mended; the dialog does not close on it, and nothing of it is stored. A
// mended one is stored.
TEST_F(ProjectInfo, APhoneOrEmailItsRuleRefusesStaysToBeMendedAndIsNotStored) {
  const std::string telefoon = project->GetTelefoon();
  const std::string contactTel = project->GetContactpersoonTel();
  const std::string email = project->GetContactpersoonEmail();
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The first number fails on its letter, the others on length: "0032 2 123 45 67" has 16
    // characters where 15 fit, the contact number 23 where 20 fit. edTelefoon comes twice; its
    // second text replaces the first.
    for (const auto& [edit, tekst, melding] :
         {std::tuple{form.edTelefoon, "030-12a", "is geen telefoonnummer"},
          {form.edTelefoon, "0032 2 123 45 67", "is te lang: er passen hoogstens 15 tekens in"},
          {form.edContactTel, "+49 (0)641 123 45 67 89",
           "is te lang: er passen hoogstens 20 tekens in"},
          {form.edContactEmail, "uitvoering.en.planning.schilderwerk@woningcorporatie-gießen.de",
           "is te lang: er passen hoogstens 50 tekens in"}}) {
      const size_t voor = ui.CallsOf("ShowMessage").size();
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      QTest::keyClick(edit, Qt::Key_Tab);
      ASSERT_EQ(ui.CallsOf("ShowMessage").size(), voor + 1) << tekst;
      EXPECT_NE(ui.CallsOf("ShowMessage").back().find(melding), std::string::npos)
          << ui.CallsOf("ShowMessage").back();
      EXPECT_EQ(InfoTekst(edit), tekst);
    }
    form.btnSluit->click();
    EXPECT_TRUE(form.isVisible());
    // Mends one of the three: "0032 2 1234567" has 14 characters and fits. The contact's number
    // and e-mail address are still refused, so the next Sluit must keep the form open too.
    form.edTelefoon->setFocus();
    QTest::keyClick(form.edTelefoon, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.edTelefoon, QStringLiteral("0032 2 1234567"));
    QTest::keyClick(form.edTelefoon, Qt::Key_Tab);
    form.btnSluit->click();
    EXPECT_TRUE(form.isVisible());
    form.btnAfbreken->click();
  });
  EXPECT_EQ(form.Execute("Info", *project, false, true, 0), 2);
  // The old number, although the edit held an acceptable one at the end: Afbreken stores nothing.
  EXPECT_EQ(project->GetTelefoon(), telefoon);
  EXPECT_EQ(project->GetContactpersoonTel(), contactTel);
  EXPECT_EQ(project->GetContactpersoonEmail(), email);
  // Mended, each is taken and stored.
  TprojectInfoForm opnieuw;
  runner.Then([&](QDialog&) {
    opnieuw.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opnieuw));
    for (const auto& [edit, tekst] : {std::pair{opnieuw.edTelefoon, "0032 2 1234567"},
                                      {opnieuw.edContactTel, "+49 641 1234567"},
                                      {opnieuw.edContactEmail, "planung@malerbetrieb.de"}}) {
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      QTest::keyClick(edit, Qt::Key_Tab);
    }
    opnieuw.btnSluit->click();
  });
  // The refusals above have already left messages in the list, so the check is that no new one is
  // added.
  const size_t voor = ui.CallsOf("ShowMessage").size();
  EXPECT_EQ(opnieuw.Execute("Info", *project, false, true, 0), 1);
  EXPECT_EQ(ui.CallsOf("ShowMessage").size(), voor);
  EXPECT_EQ(project->GetTelefoon(), "0032 2 1234567");
  EXPECT_EQ(project->GetContactpersoonTel(), "+49 641 1234567");
  EXPECT_EQ(project->GetContactpersoonEmail(), "planung@malerbetrieb.de");
}

TEST_F(ProjectInfo, BadInputKeepsTheFormOpenWithItsMessage) {
  runner.Then([&](QDialog&) {
    ZetMarge(form, "1x");
    form.btnSluit->click();
    EXPECT_TRUE(form.isVisible());
    // Back to the stored margin, so that the next Sluit gets past it without a message or a
    // warning and reaches the glass minimum.
    ZetMarge(form, MoneyToStrDec(true, 2, Calc().GetExtraArtMarge()));
    form.edMinEnkel->setText(QStringLiteral("veel"));
    form.btnSluit->click();
    EXPECT_TRUE(form.isVisible());
    form.edMinEnkel->setText(QStringLiteral("2"));
    form.btnSluit->click();
  });
  EXPECT_EQ(form.Execute("Info", *project, false, false, 0), 1);
  // One for each refused Sluit; the third click, with "2" filled in, closes without any.
  EXPECT_EQ(ui.CallsOf("ShowMessage").size(), 2u);
  EXPECT_FLOAT_EQ(project->GetGlasPrijsCalculator()->GetMinEenheid(0), 2.0f);
}

TEST_F(ProjectInfo, TimeAndMaterialHasNoTenderDateWagesOrMargin) {
  project->SetRegiewerk(true);
  // The empty date is what makes the start date label read "Onbekend".
  project->SetStartDatum(EmptyDate);
  runner.Then([&](QDialog&) {
    // Not hidden but absent: code that uses the tender date has to test the pointer first.
    EXPECT_EQ(form.dsAanbesteding, nullptr);
    EXPECT_FALSE(form.lblAanbesteding->isVisible());
    EXPECT_FALSE(form.cbProfiel->isVisible());
    EXPECT_EQ(InfoTekst(form.edVerkoop), "");
    EXPECT_FALSE(form.edVerkoop->isEnabled());
    EXPECT_FALSE(form.edExtraMarge->isEnabled());
    EXPECT_EQ(InfoTekst(form.edExtraMarge), "");
    EXPECT_EQ(form.lblWaarschuwing->text().toStdString(),
              "Bij regiewerk wordt het loon gebruikt van het personeelslid dat de uren werkt");
    EXPECT_EQ(form.lblStartdatum->text().toStdString(), "Onbekend");
    // The Enter order is the full one (18 controls) without the profile and
    // the tender date.
    EXPECT_EQ(form.enterHandler->Count(), 16);
    QWidget* volgende = form.enterHandler->FocusNext(form.edOmschrijving);
    EXPECT_NE(volgende, form.cbProfiel);
    form.btnSluit->click();
  });
  // The wage edit is empty in this variant. Storing that as it stands would wipe the project's
  // wage, so it has to be the same after Sluit.
  const TMoney verkoop = project->GetUurloon(1);
  EXPECT_EQ(form.Execute("Info", *project, false, false, 0), 1);
  EXPECT_EQ(project->GetUurloon(1), verkoop);
}

TEST_F(ProjectInfo, ReadOnlyShowsAnUnknownVatAsALabelAndStoresNothing) {
  project->SetBtwPerc(123456);  // no VAT value of the session
  runner.Then([&](QDialog&) {
    EXPECT_FALSE(form.cbBtw->isVisible());
    EXPECT_TRUE(form.lblBtwWaarde->isVisible());
    EXPECT_EQ(form.lblBtwWaarde->text().toStdString(), project->BtwPercAsString() + " %");
    EXPECT_TRUE(form.edOmschrijving->isReadOnly());
    EXPECT_FALSE(form.dsUitvoer->isEnabled());
    // A read-only QLineEdit blocks the user but not setText, so the edit really differs from the
    // project when Sluit is clicked, and the description must survive that.
    form.edOmschrijving->setText(QStringLiteral("anders"));
    form.btnSluit->click();
  });
  // The step above runs only within Execute, so this is still the description from before the
  // dialog.
  const std::string omschrijving = project->GetOmschrijving();
  EXPECT_EQ(form.Execute("Info", *project, true, false, 0), 1);
  EXPECT_EQ(project->GetOmschrijving(), omschrijving);
}

TEST_F(ProjectInfo, AsAWizardStepItAnswersBackAndNextThroughItsStepState) {
  struct {
    // A pointer to member, because each round makes its own form and the button exists only with
    // it.
    TZylBitButton* TprojectInfoForm::*knop;
    int stap;
    bool opgeslagen;
  } gevallen[] = {{&TprojectInfoForm::btnVorige, srBack, true},
                  {&TprojectInfoForm::btnNext, srNext, true},
                  {&TprojectInfoForm::btnAfbreken, srCancel, false}};
  for (const auto& g : gevallen) {
    TprojectInfoForm stap;
    // Put back in each round. Otherwise the "na" stored by the back button would let the next
    // button pass without storing, and make the cancel round fail.
    project->SetOmschrijving("voor");
    runner.Then([&](QDialog&) {
      EXPECT_TRUE(stap.btnVorige->isVisible());
      EXPECT_TRUE(stap.btnNext->isVisible());
      EXPECT_EQ(stap.btnNext->text().toStdString(), "Ok");
      EXPECT_FALSE(stap.btnSluit->isVisible());
      stap.edOmschrijving->setText(QStringLiteral("na"));
      (stap.*g.knop)->click();
    });
    const int result =
        stap.Execute("1.Aanvullende informatie voor het project", *project, false, true, 1);
    // The step's answer comes from the result together with the form, so stap must still exist
    // here.
    EXPECT_EQ(StepResultOfForm(result, &stap), g.stap);
    EXPECT_EQ(project->GetOmschrijving(), g.opgeslagen ? "na" : "voor");
  }
}
