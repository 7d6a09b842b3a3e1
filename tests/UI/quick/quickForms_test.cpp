// The quick calculation editors driven from the main window of a started
// demo installation, as the painter drives them: lines added and typed in,
// the material percentage and the wages changed, a price line without unit
// put to the user on closing, and both calculations read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QMenuBar>
#include <QtTest/QTest>

#include "All/zylMoney.h"
#include "UI/calc/calcGridEdit.h"
#include "UI/calc/calcRegistratieU.h"
#include "UI/chosePrjDeelFormU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/main/mainFormU.h"
#include "UI/projectGrids/mainGridsU.h"
#include "UI/quick/quickRegistratieU.h"
#include "UI/quick/sdInfoPanelsU.h"
#include "UI/quick/sdProjectInfoFormU.h"
#include "UI/quick/sigarendoosCalcFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/whatToCopyFormU.h"
#include "classes/sdCalcU.h"
#include "compon/SortGrid.h"
#include "compon/XListBox.h"
#include "compon/gridPointer.h"
#include "demoProject.h"

namespace {

bool SdBewerkCel(TbaseSigarendoosCalcForm& form, int col, TObject* element,
                 const std::string& tekst) {
  return BewerkGridCel(form, col, element, tekst);
}

// A grab of the editor with the calculation row's panel, when asked for.
void SdFoto(TbaseCalcForm& form, const char* variabele) {
  const char* pad = std::getenv(variabele);
  if (pad == nullptr) return;
  form.SelecteerRijObject(form.Calc());
  form.resize(1280, 720);
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
  form.grab().save(QString::fromUtf8(pad));
}

void SdVerwerk() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

std::string SdTekst(QLabel* label) {
  return label->text().toStdString();
}

}  // namespace

class QuickForms : public TMainSessionTest {
 protected:
  QuickForms() {
    TestApp();
    RegisterCalcForms();
    RegisterQuickForms();
  }
  // A stored quick demo project of the session, made the current one.
  TProject* SnelProject(int soort) {
    TProject* project = MaakSnelDemoProject(ZylSession(), soort).release();
    ZylSession().AddProject(project);
    project->update();
    ZylSession().SetHuidigProject(project);
    return project;
  }
  // The main window's "Open" on the project.
  void OpenVanuitHoofdscherm(TProject* project) {
    TMainForm form(ZylSession());
    form.Prepare();
    form.Initialise();
    TSortGrid* grid = form.Grid(form.CurrentTab());
    for (int row = 1; row < MainGridView::RowCount(grid); ++row)
      if (MainGridView::RowObject(grid, row) == project) MainGridView::SetRow(grid, row);
    form.UpdateActies();
    ASSERT_TRUE(form.Actie("OpenOfferteAct")->isEnabled());
    form.Actie("OpenOfferteAct")->trigger();
  }
  // The stored total excluding VAT of the project as the database has it.
  std::string OpgeslagenTotaal(int id) {
    auto terug = std::make_unique<TEmptyProject>();
    terug->SetID(id);
    terug->load();
    terug->GetCalc()->load();
    return terug->GetCalc()->TotaalExclBtwAsString(VerkoopPrijs);
  }
  std::vector<std::string> Meldingen() { return ui->CallsOf("ShowMessage"); }
  // "Sluit", a question about a line without unit answered Ja.
  void SluitMetJa(TbaseCalcForm& form) {
    ui->answers["Waarschuw"] = mrOk;
    form.Sluiten();
    ui->answers.erase("Waarschuw");
  }
  TScriptedRunner runner;
};

TEST_F(QuickForms, HoursProjectLinesMaterialAndWagesThenReopened) {
  TProject* project = SnelProject(1);
  auto* calc = static_cast<TSdUrenCalc*>(project->GetCalc());
  TCalcElt* nieuw = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto* form = dynamic_cast<TsdCalcUrenForm*>(&dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), "Overzicht calulatie (Uren ingeven)");
    // No remembered columns: the defaults, without a question about them.
    for (const std::string& vraag : ui->CallsOf("Waarschuw"))
      EXPECT_NE(vraag.rfind("Herstellen kolommen|", 0), 0u);
    TSortGrid* grid = form->Grid();
    EXPECT_EQ(grid->ColCount(), 9);
    EXPECT_EQ(grid->Cells(8, 0), "tot. kosten");
    EXPECT_EQ(grid->RowCount(), calc->ElementCount() + 1);
    EXPECT_EQ(grid->Row(), 3);  // the first main part, after the surcharge row
    EXPECT_EQ(form->HuidigElement(), calc->GetHoofdProjectdeel(0));
    // "Beeld" has only "Herstel kolommen"; the archive menu is copied.
    EXPECT_EQ(form->BeeldMenu()->actions().size(), 1);
    // The calculation row's panel: material, no discount or site factors.
    form->SelecteerRijObject(calc);
    auto* panel = dynamic_cast<TsdUrenWerkmatPrjCompInfoForm*>(form->InfoPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->KortingKop()->isVisibleTo(panel));
    EXPECT_FALSE(panel->BouwplaatsKop()->isVisibleTo(panel));
    EXPECT_TRUE(panel->MateriaalKop()->isVisibleTo(panel));
    EXPECT_EQ(SdTekst(panel->MatKostenLabel()), MoneyToStr(calc->GetMatKosten(VerkoopPrijs)));
    EXPECT_EQ(SdTekst(panel->TotaalLabel()),
              MoneyToStr(calc->TBaseCalc::GetExtraBedrag(VerkoopPrijs)));
    // "Materiaal" right below "Basistoeslagen", then the line, then "Totaal".
    auto* lijn = panel->findChild<QFrame*>(QStringLiteral("totaalLijn"));
    ASSERT_NE(lijn, nullptr);
    EXPECT_LT(panel->MateriaalKop()->geometry().top(), lijn->geometry().top());
    EXPECT_LT(lijn->geometry().top(), panel->TotaalLabel()->geometry().top());
    // A selected cell is white, editable or not.
    for (int col : {0, 8}) {
      TFormatOptions format;
      TEditorKind kind = ekPlain;
      grid->OnGetCellFormat(grid, col, grid->Row(), gdSelected, format, kind);
      EXPECT_EQ(format.Brush.Color, clWhiteColor) << col;
    }

    // A new line in the first part, typed in; a bad hours text refused.
    TBaseProjectDeel* deel = calc->GetHoofdProjectdeel(0)->GetProjectdeel(0);
    form->SelecteerRijObject(deel);
    form->AddChosenBouwdelen(false, {204});
    nieuw = deel->GetRegelElt(0);
    ASSERT_TRUE(Is<TsdUrenRegel>(nieuw));
    EXPECT_EQ(form->HuidigElement(), nieuw);
    EXPECT_TRUE(SdBewerkCel(*form, skuUren, nieuw, "2"));
    EXPECT_TRUE(SdBewerkCel(*form, skuMinuten, nieuw, "30"));
    EXPECT_FALSE(SdBewerkCel(*form, skuUren, nieuw, "2,5"));
    EXPECT_TRUE(SdBewerkCel(*form, skuOpmerking, nieuw, "achterkant"));
    EXPECT_TRUE(SdBewerkCel(*form, skuAantal, nieuw, "3"));
    EXPECT_TRUE(SdBewerkCel(*form, skuBewerking, nieuw, "Lakken"));
    EXPECT_EQ(static_cast<TsdUrenRegel*>(nieuw)->GetMinuten(), 150);
    EXPECT_EQ(nieuw->GetAantal(), 3);
    SdVerwerk();
    EXPECT_EQ(grid->Cells(skuLoonkosten, form->RijVan(nieuw)),
              nieuw->ArbeidsKostenTotaalAsString(VerkoopPrijs, DoorberekendeToeslagen));

    // The material percentage: -5 refused, then 20.
    form->SelecteerRijObject(calc);
    panel = dynamic_cast<TsdUrenWerkmatPrjCompInfoForm*>(form->InfoPanel());
    ASSERT_NE(panel, nullptr);
    panel->MateriaalKnop()->click();
    SdVerwerk();
    EXPECT_EQ(project->GetPercMatKosten(), StrToMoney("20"));
    EXPECT_EQ(SdTekst(panel->MatKostenLabel()), MoneyToStr(calc->GetMatKosten(VerkoopPrijs)));

    // The wages in the quick project information.
    TsdProjectInfoForm info(form);
    info.Execute("Informatie over project", *project, false, false, 0);
    EXPECT_EQ(project->GetUurloon(1), StrToMoney("50"));
    form->RefreshAllRows();
    form->ShowTotals();
    EXPECT_EQ(SdTekst(form->TotExclBtwLabel()), calc->TotaalExclBtwAsString(VerkoopPrijs));
    EXPECT_EQ(grid->Cells(skuTotaal, 1), calc->TotaalExclBtwAsString(VerkoopPrijs));
    SdFoto(*form, "ZYL_QUICK_SHOT_UREN");
    form->Sluiten();
  });
  runner.Then([&](QDialog& dialog) {
    auto& perc = static_cast<TpercMatKostenForm&>(dialog);
    EXPECT_EQ(perc.windowTitle().toStdString(), "Percentage voor de materiaalkosten");
    EXPECT_EQ(perc.PercentageEdit()->text().toStdString(),
              MoneyToStrDec(false, 2, StrToMoney("12,5")));
    perc.PercentageEdit()->setText("-5");
    perc.actOkExecute();
    EXPECT_TRUE(perc.isVisible());
    perc.PercentageEdit()->setText("20");
    perc.actOkExecute();
  });
  runner.Then([&](QDialog& dialog) {
    auto& info = static_cast<TsdProjectInfoForm&>(dialog);
    EXPECT_TRUE(info.edVerkoop->isVisibleTo(&info));
    info.edVerkoop->setText("vijftig");
    info.SluitExecute();
    EXPECT_TRUE(info.isVisible());
    info.edVerkoop->setText("50");
    info.SluitExecute();
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
  const std::vector<std::string> meldingen = Meldingen();
  ASSERT_EQ(meldingen.size(), 3u);
  EXPECT_EQ(meldingen[0], "'2,5' is not a valid integer value");
  EXPECT_EQ(meldingen[1], "percentage moet groter dan 0 zijn");

  // Stored: the database's calculation has the same totals, and the editor
  // shows them again.
  const std::string totaal = calc->TotaalExclBtwAsString(VerkoopPrijs);
  EXPECT_EQ(OpgeslagenTotaal(project->GetID()), totaal);
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TsdCalcUrenForm&>(dialog);
    EXPECT_EQ(SdTekst(form.TotExclBtwLabel()), totaal);
    EXPECT_EQ(form.Grid()->Cells(skuUren, form.RijVan(nieuw)), "2");
    form.Sluiten();
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
}

TEST_F(QuickForms, PriceProjectLinesThenReopened) {
  TProject* project = SnelProject(2);
  TBaseCalc* calc = project->GetCalc();
  TBaseProjectDeel* deel = calc->GetHoofdProjectdeel(1)->GetProjectdeel(0);
  const std::string eenheid2 = ZylSession().GetEenheidById(2)->GetName();
  runner.Then([&](QDialog& dialog) {
    auto* form = dynamic_cast<TsdCalcPrijsPerEenheidForm*>(&dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Grid()->Cells(5, 0), "prijs per eenheid");
    // The material warning on the first activation.
    const std::vector<std::string> waarschuwingen = ui->CallsOf("ShowCondWarning");
    ASSERT_EQ(waarschuwingen.size(), 1u);
    EXPECT_EQ(waarschuwingen[0].rfind("Materiaalkosten|De prijs per meter", 0), 0u);
    // The panel of the calculation row: discount, no site factors.
    form->SelecteerRijObject(calc);
    auto* panel = dynamic_cast<TsdWerkmatPrjCompInfoForm*>(form->InfoPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dynamic_cast<TsdUrenWerkmatPrjCompInfoForm*>(panel), nullptr);
    EXPECT_TRUE(panel->KortingKop()->isVisibleTo(panel));
    EXPECT_FALSE(panel->BouwplaatsKop()->isVisibleTo(panel));
    // Its total leaves out the site-factor surcharge the calculation does
    // not charge (the demo project has site factors).
    EXPECT_NE(calc->BouwplaatsToeslag(VerkoopPrijs), 0);
    EXPECT_EQ(SdTekst(panel->TotaalLabel()),
              MoneyToStr(calc->ToeslagBedrag(VerkoopPrijs) - calc->GetKorting()));

    // Two new lines: one gets a size, a unit from the list and a price.
    form->SelecteerRijObject(deel);
    form->AddChosenBouwdelen(false, {204, 203});
    TCalcElt* eerste = deel->GetRegelElt(0);
    TCalcElt* tweede = deel->GetRegelElt(1);
    ASSERT_TRUE(Is<TsdPrijsPerEenhRegel>(eerste));
    EXPECT_TRUE(SdBewerkCel(*form, skpAfmeting, eerste, "4,5"));
    int gekozen = 0;
    const std::vector<std::string> keuzes = form->EenheidKeuzes(form->RijVan(eerste), gekozen);
    EXPECT_EQ(keuzes.size(), 3u);
    EXPECT_EQ(gekozen, -1);
    form->KiesEenheid(form->RijVan(eerste), eenheid2);
    form->EenheidKeuzes(form->RijVan(eerste), gekozen);
    EXPECT_EQ(gekozen, 1);
    EXPECT_EQ(form->Grid()->Cells(skpEenheid, form->RijVan(eerste)), eenheid2);
    EXPECT_TRUE(SdBewerkCel(*form, skpPrijsPerEenheid, eerste, "10"));
    EXPECT_FALSE(SdBewerkCel(*form, skpEenheid, tweede, "emmer"));
    EXPECT_EQ(form->Grid()->Cells(skpEenheid, form->RijVan(tweede)), SdKiesEenheidTekst);
    SdVerwerk();
    EXPECT_EQ(form->Grid()->Cells(skpPrijs, form->RijVan(eerste)),
              eerste->TotaalKostenAsString(VerkoopPrijs, BedragToeslagen));
    EXPECT_EQ(SdTekst(form->TotExclBtwLabel()), calc->TotaalExclBtwAsString(VerkoopPrijs));

    SdFoto(*form, "ZYL_QUICK_SHOT_PPE");
    // The line without unit is put to the user on closing; Ja closes.
    SluitMetJa(*form);
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(deel->RegelCount(), 3);
  const std::string totaal = calc->TotaalExclBtwAsString(VerkoopPrijs);
  EXPECT_EQ(OpgeslagenTotaal(project->GetID()), totaal);
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TsdCalcPrijsPerEenheidForm&>(dialog);
    EXPECT_EQ(SdTekst(form.TotExclBtwLabel()), totaal);
    SluitMetJa(form);
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
}

// Two price lines typed as a painter types them, 12 x 18,50 and 2 x 95,00:
// Enter leads through each line and offers the units where the unit is
// reached; the second line's unit is passed by. Its cell shows what is
// missing, closing asks about it (Nee: back on its unit, the choices
// offered), and Ja closes with both lines stored as typed.
TEST_F(QuickForms, ALineWithoutUnitShowsWhatIsMissingAndIsKeptOnClosing) {
  TProject* project = SnelProject(2);
  TBaseCalc* calc = project->GetCalc();
  TBaseProjectDeel* deel = calc->GetHoofdProjectdeel(1)->GetProjectdeel(0);
  const int voor = deel->RegelCount();
  std::string gekozen;  // the unit chosen from the list
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TsdCalcPrijsPerEenheidForm&>(dialog);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TSortGrid* grid = form.Grid();
    form.SelecteerRijObject(deel->GetRegelElt(voor - 1));
    form.AddChosenBouwdelen(false, {203, 203});
    SdVerwerk();
    ASSERT_EQ(deel->RegelCount(), voor + 2);
    // The new lines follow the lines there were, in the order chosen.
    TCalcElt* kozijn = deel->GetRegelElt(voor);
    TCalcElt* buiten = deel->GetRegelElt(voor + 1);
    auto lijstOpen = [grid] {
      return grid->ListForm() != nullptr && grid->ListForm()->isVisible();
    };
    // A key goes to the open list, else where the focus is.
    auto toets = [](Qt::Key key) {
      QWidget* doel = QApplication::activePopupWidget();
      if (doel == nullptr) doel = QApplication::focusWidget();
      if (doel->focusWidget() != nullptr) doel = doel->focusWidget();
      QTest::keyClick(doel, key);
      SdVerwerk();
    };
    auto typ = [&](const char* tekst) {
      QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(tekst));
      toets(Qt::Key_Return);
    };
    auto typRegel = [&](TCalcElt* regel, const char* aantal, const char* prijs, bool kies) {
      const int rij = form.RijVan(regel);
      EXPECT_EQ(grid->Cells(skpEenheid, rij), SdKiesEenheidTekst);
      const QPoint op = grid->CellRect(skpAantal, rij).center();
      QWidget* doel = WidgetUnderPointer(grid, op);
      QTest::mouseClick(doel, Qt::LeftButton, {}, doel->mapFrom(grid->viewport(), op));
      SdVerwerk();
      typ(aantal);
      typ("1");
      EXPECT_EQ(grid->Col(), skpEenheid);
      ASSERT_TRUE(lijstOpen());  // the units offered where the unit is reached
      if (kies) {
        toets(Qt::Key_Down);
        gekozen = grid->ListForm()->GetItem(grid->ListForm()->ItemIndex());
        toets(Qt::Key_Return);
      } else {
        toets(Qt::Key_Escape);
        toets(Qt::Key_Right);
      }
      EXPECT_FALSE(lijstOpen());
      EXPECT_EQ(grid->Col(), skpPrijsPerEenheid);
      typ(prijs);
    };
    typRegel(kozijn, "12", "18,50", true);
    typRegel(buiten, "2", "95", false);
    const int rij = form.RijVan(buiten);
    EXPECT_EQ(gekozen, SdEenheidNamen().at(0));  // the first Down: the first unit
    EXPECT_EQ(grid->Cells(skpEenheid, form.RijVan(kozijn)), gekozen);
    EXPECT_EQ(grid->Cells(skpEenheid, rij), SdKiesEenheidTekst);
    int hoger = 0;
    EXPECT_EQ(form.CelHint(skpEenheid, rij, hoger), "Geen eenheid (m/m2/stuks) ingevuld");
    // Both lines are priced and counted.
    EXPECT_EQ(grid->Cells(skpPrijs, form.RijVan(kozijn)), "222,00");
    EXPECT_EQ(grid->Cells(skpPrijs, rij), "190,00");

    ui->calls.clear();
    form.Sluiten();
    SdVerwerk();
    EXPECT_TRUE(form.isVisible());
    const std::vector<std::string> vragen = ui->CallsOf("Waarschuw");
    ASSERT_EQ(vragen.size(), 1u);
    EXPECT_EQ(vragen[0],
              "Fouten in regels|" +
                  FoutenInRegelsTekst(buiten->GetName(), "Geen eenheid (m/m2/stuks) ingevuld") +
                  "|True|False|7");
    EXPECT_EQ(grid->Row(), rij);
    EXPECT_EQ(grid->Col(), skpEenheid);
    EXPECT_TRUE(lijstOpen());
    toets(Qt::Key_Escape);
    SluitMetJa(form);
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());

  auto terug = std::make_unique<TEmptyProject>();
  terug->SetID(project->GetID());
  terug->load();
  terug->GetCalc()->load();
  TBaseProjectDeel* opgeslagen = terug->GetCalc()->GetHoofdProjectdeel(1)->GetProjectdeel(0);
  ASSERT_EQ(opgeslagen->RegelCount(), voor + 2);
  const struct {
    int aantal;
    const char* eenheid;
    const char* prijs;
  } regels[] = {{12, gekozen.c_str(), "18,50"}, {2, "", "95,00"}};
  for (int i = 0; i < 2; ++i) {
    auto* regel = dynamic_cast<TsdPrijsPerEenhRegel*>(opgeslagen->GetRegelElt(voor + i));
    ASSERT_NE(regel, nullptr);
    EXPECT_EQ(regel->GetAantal(), regels[i].aantal);
    EXPECT_EQ(regel->EenheidAsString(), regels[i].eenheid);
    EXPECT_EQ(regel->AfmetingAsString(), "1,00");
    EXPECT_EQ(MoneyToStr(regel->GetPrijsPerEenheid(VerkoopPrijs)), regels[i].prijs);
  }
  EXPECT_EQ(OpgeslagenTotaal(project->GetID()), calc->TotaalExclBtwAsString(VerkoopPrijs));
}

TEST_F(QuickForms, ProjectInformationOfAPricePerUnitProjectHasNoWages) {
  TProject* project = SnelProject(2);
  const TMoney loon = project->GetUurloon(1);
  runner.Then([&](QDialog& dialog) {
    auto& info = static_cast<TsdProjectInfoForm&>(dialog);
    EXPECT_FALSE(info.ToontUurloon());
    EXPECT_FALSE(info.edVerkoop->isVisibleTo(&info));
    EXPECT_FALSE(info.edInkoop->isVisibleTo(&info));
    EXPECT_FALSE(info.lblWaarschuwing->isVisibleTo(&info));
    EXPECT_FALSE(info.cbProfiel->isVisibleTo(&info));
    EXPECT_FALSE(info.gbGlas->isVisibleTo(&info));
    EXPECT_EQ(info.edStraat->text().toStdString(), project->GetWerkStraat());
    info.edOmschrijving->setText("Trappenhuis");
    info.edVerkoop->setText("onzin");  // hidden: neither checked nor stored
    info.SluitExecute();
  });
  // Through the session's dialog service, as the editor's "..." opens it.
  TZylBaseForm* gevonden = nullptr;
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TsdProjectInfoForm"), nullptr);
  gevonden = form.get();
  auto* intf = dynamic_cast<TProjectInfoFormIntf*>(gevonden);
  ASSERT_NE(intf, nullptr);
  EXPECT_EQ(form->GetClassID(), 1077);
  EXPECT_TRUE(IsOkOrYes(intf->ExecuteInfo("Informatie over project", *project, false, false, 0)));
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(project->GetOmschrijving(), "Trappenhuis");
  EXPECT_EQ(project->GetUurloon(1), loon);
}

TEST_F(QuickForms, ACalculationNeverStoredIsStoredWhenItsEditorOpens) {
  // The editors of the three kinds, as a locator asks for them.
  EXPECT_EQ(CalcFormClassVoorSoort(1), TsdCalcUrenForm::StaticFormClass());
  EXPECT_EQ(CalcFormClassVoorSoort(2), TsdCalcPrijsPerEenheidForm::StaticFormClass());
  EXPECT_EQ(CalcFormClassVoorSoort(3), nullptr);
  TProject* project = NieuwProject("P-SNEL", 0, "Jansen");
  project->SetCalcSoort(1);
  ASSERT_EQ(project->GetCalc()->GetID(), -1);
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TsdCalcUrenForm&>(dialog);
    EXPECT_NE(form.Calc()->GetID(), -1);
    EXPECT_EQ(form.Grid()->Cells(skuNaam, 1), "Hele calculatie");
    EXPECT_EQ(form.Grid()->Row(), 1);  // fewer than three rows
    form.Sluiten();
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
}

TEST_F(QuickForms, CopyingAMainPartGivesQuickPartsWithoutLines) {
  TProject* project = SnelProject(1);
  TBaseCalc* calc = project->GetCalc();
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TsdCalcUrenForm&>(dialog);
    form.SelecteerRijObject(calc->GetHoofdProjectdeel(0));
    form.Kopieer();
    ASSERT_EQ(calc->HoofdProjectdeelCount(), 3);
    THoofdProjectdeel* kopie = calc->GetHoofdProjectdeel(2);
    EXPECT_EQ(form.HuidigElement(), kopie);
    ASSERT_EQ(kopie->ProjectdeelCount(), 1);
    EXPECT_TRUE(Is<TSdProjectDeel>(kopie->GetProjectdeel(0)));
    EXPECT_EQ(kopie->GetProjectdeel(0)->RegelCount(), 0);
    EXPECT_EQ(form.Grid()->RowCount(), calc->ElementCount() + 1);
    form.Sluiten();
  });
  runner.Then([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Wat kopiëren?");
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
      box->setChecked(box->text() == "Projectdeel");
    static_cast<TwhatToCopyForm&>(dialog).ActOkExecute();
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
}

// A line copied into another part keeps its count, so its costs too.
TEST_F(QuickForms, ACopiedLineKeepsItsCount) {
  TProject* project = SnelProject(1);
  TBaseCalc* calc = project->GetCalc();
  TBaseProjectDeel* naar = calc->GetHoofdProjectdeel(1)->GetProjectdeel(0);
  TMoney kosten = 0;
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TsdCalcUrenForm&>(dialog);
    TCalcElt* regel = calc->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(1);
    ASSERT_TRUE(SdBewerkCel(form, skuAantal, regel, "4"));
    kosten = regel->GetArbeidsKosten(VerkoopPrijs, GeenToeslagen);
    form.SelecteerRijObject(regel);
    ASSERT_TRUE(form.Actie("Copy")->isEnabled());
    form.Actie("Copy")->trigger();
    form.Sluiten();
  });
  runner.Then([&](QDialog& dialog) {
    auto& kies = static_cast<TChosePrjdeelForm&>(dialog);
    for (int i = 0; i < kies.lbPrjdelen->count(); ++i)
      if (kies.lbPrjdelen->item(i)->text().contains(QStringLiteral("Binnen 2"))) {
        const QRect vak = kies.lbPrjdelen->visualItemRect(kies.lbPrjdelen->item(i));
        QTest::mouseClick(kies.lbPrjdelen->viewport(), Qt::LeftButton, {}, vak.center());
      }
    ASSERT_EQ(kies.GetGekozen(), naar);
    QTest::mouseClick(kies.btnOk, Qt::LeftButton);
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(naar->RegelCount(), 2);
  TCalcElt* kopie = naar->GetRegelElt(1);
  EXPECT_EQ(kopie->GetAantal(), 4);
  EXPECT_EQ(kopie->GetArbeidsKosten(VerkoopPrijs, GeenToeslagen), kosten);
}

// A refused hours value keeps the cursor in its cell: the next value typed
// and entered lands there, not in the minutes.
TEST_F(QuickForms, ARefusedCellKeepsTheCursorForTheNextValue) {
  TProject* project = SnelProject(1);
  TBaseCalc* calc = project->GetCalc();
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TsdCalcUrenForm&>(dialog);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* regel =
        static_cast<TsdUrenRegel*>(calc->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
    const int minuten = regel->GetMinutenDeel();
    TSortGrid* grid = form.Grid();
    form.SelecteerRijObject(regel);
    grid->setFocus();
    grid->FocusCell(skuUren, form.RijVan(regel), true);
    const size_t voor = Meldingen().size();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    SdVerwerk();
    EXPECT_EQ(Meldingen().size(), voor + 1);
    EXPECT_EQ(grid->Col(), skuUren);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    SdVerwerk();
    EXPECT_EQ(regel->GetUrenDeel(), 2);
    EXPECT_EQ(regel->GetMinutenDeel(), minuten);
    form.Sluiten();
  });
  OpenVanuitHoofdscherm(project);
  EXPECT_TRUE(runner.Done());
}
