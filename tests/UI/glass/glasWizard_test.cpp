// The glass wizard as the painter reaches it from the calculation editor, and
// its fill-in window and pane chooser on their own: the glass information
// asked first, panes filled and chosen, the glazing lines made, and the
// refusals (a pane without article, a new pane after an incomplete one, the
// border close answered Nee).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UI/calc/calcFormU.h"
#include "UI/glass/kiesGlasFormU.h"
#include "UI/glass/vulGlasInFormU.h"
#include "classes/Glas/ruitU.h"
#include "classes/glasCalculatorU.h"
#include "compon/SortGrid.h"
#include "glasDemoFixture.h"

namespace {

// What the grid does when an edited cell is left; answers whether accepted.
bool WizardCel(TvulGlasInForm& form, int rij, int kolom, const std::string& tekst) {
  TSortGrid* grid = form.Grid();
  std::string nieuw = tekst;
  bool geldig = true;
  const std::string oud = grid->Cells(kolom, rij + 1);
  grid->OnCellValidate(grid, kolom, rij + 1, oud, nieuw, geldig);
  grid->SetCells(kolom, rij + 1, geldig ? nieuw : oud);
  return geldig;
}

// The chooser's step: ignore the (empty) NEN table, take the first pane.
void KiesEerste(QDialog& dialog, const char* naam) {
  auto& kiezer = static_cast<TKiesGlasForm&>(dialog);
  EXPECT_EQ(kiezer.windowTitle().toStdString(), "Kies glas");
  // Without NEN data no pane is judged "Ja": "Volgens NEN" lists none.
  EXPECT_EQ(kiezer.Lijst().Count(), 0);
  kiezer.NegeerNENKnop()->click();
  ASSERT_GE(kiezer.Lijst().Count(), 1);
  kiezer.SelecteerRuit(kiezer.Lijst().Get(0));
  EXPECT_EQ(kiezer.GetGekozenRuit()->GetName(), naam);
  kiezer.OkButton()->click();
}

void BewaarSchermafdruk(QWidget& form, const char* naam) {
  const char* map = std::getenv("ZYL_GLAS_SHOTS");
  if (map == nullptr) return;
  form.resize(form.width() < 900 ? 900 : form.width(), form.height() < 520 ? 520 : form.height());
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
  form.grab().save(QString::fromStdString((std::filesystem::path(map) / naam).string()));
}

}  // namespace

TEST_F(TGlasDemoTest, APainterGlazesALineThroughTheWizardAndTheInformationStays) {
  TBaseProjectDeel* deel = Deel(0, 0);
  const int regelsVoor = deel->RegelCount();
  TcalcForm* calcVenster = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto& calcForm = static_cast<TcalcForm&>(dialog);
    calcVenster = &calcForm;
    calcForm.SelecteerRijObject(deel);
    calcForm.AddChosenBouwdelen(false, {141});
    EXPECT_FALSE(calcForm.HintsUit());  // back once the wizard is done
    // One glazing line for the one article of both panes.
    ASSERT_EQ(deel->RegelCount(), regelsVoor + 1);
    auto* zet = dynamic_cast<TProjectDeelRegel*>(deel->GetRegelElt(deel->RegelCount() - 1));
    ASSERT_NE(zet, nullptr);
    EXPECT_EQ(zet->GetName(), "Zetten met Isolatieglas 4-15-4");
    EXPECT_EQ(zet->ConcrBouwdeelCount(), 2);
    EXPECT_GT(calcForm.RijVan(zet), 0);
    calcForm.Sluiten();
  });
  // The glass information first: a click on the map, a height.
  runner.Then([&](QDialog& dialog) {
    auto& info = static_cast<TGlasInfoForm&>(dialog);
    TRegioKaart* kaart = info.Kaart();
    const QImage& beeld = kaart->Afbeelding();
    QTest::mouseClick(kaart, Qt::LeftButton, {},
                      QPoint((90 * kaart->width() + beeld.width() - 1) / beeld.width(),
                             (180 * kaart->height() + beeld.height() - 1) / beeld.height()));
    EXPECT_EQ(info.Stand().locatie.regio, 2);
    info.HoogteCombo()->setCurrentIndex(info.HoogteCombo()->findText("9"));
    BewaarSchermafdruk(info, "glass-35-glasinfo.png");
    info.OkButton()->click();
  });
  // Two panes, each with an article from the chooser.
  runner.Then([&](QDialog& dialog) {
    auto& wizard = static_cast<TvulGlasInForm&>(dialog);
    // The editor below shows no cell hints over the wizard.
    ASSERT_NE(calcVenster, nullptr);
    EXPECT_TRUE(calcVenster->HintsUit());
    EXPECT_EQ(wizard.windowTitle().toStdString(),
              "Glas kiezen m.b.v. de glaswizard voor projectdeel: " + deel->GetName());
    EXPECT_EQ(wizard.ProjectEdit()->text().toStdString(), project->GetOmschrijving());
    EXPECT_FALSE(wizard.KlantEdit()->text().isEmpty());
    ASSERT_EQ(wizard.Stand()->Aantal(), 1);
    EXPECT_TRUE(WizardCel(wizard, 0, vgAantal, "2"));
    EXPECT_TRUE(WizardCel(wizard, 0, vgBreedte, "1000"));
    EXPECT_TRUE(WizardCel(wizard, 0, vgHoogte, "1200"));
    EXPECT_EQ(wizard.Grid()->Cells(vgOppervlakte, 1), "1,20");
    wizard.SelecteerRuit(0);
    wizard.KiesRuit();
    EXPECT_EQ(wizard.Grid()->Cells(vgSoort, 1), "Isolatieglas 4-15-4");
    EXPECT_EQ(wizard.Grid()->Cells(vgNEN, 1), "Onbekend");
    wizard.NieuweRuit();
    ASSERT_EQ(wizard.Stand()->Aantal(), 2);
    EXPECT_EQ(wizard.HuidigeRuit(), 1);
    EXPECT_TRUE(WizardCel(wizard, 1, vgBreedte, "800"));
    // A new size asks the (empty) profile again: the article is gone.
    EXPECT_EQ(wizard.Grid()->Cells(vgSoort, 2), "");
    wizard.KiesRuit();
    BewaarSchermafdruk(wizard, "glass-35-wizard.png");
    wizard.OkButton()->click();
  });
  runner.Then([](QDialog& dialog) { KiesEerste(dialog, "Isolatieglas 4-15-4"); });
  runner.Then([](QDialog& dialog) { KiesEerste(dialog, "Isolatieglas 4-15-4"); });
  // The chooser steps run inside the wizard's: put them in call order.
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(glasUi.CallsOf("ShowGlasInfo").size(), 1u);

  // Reopened from the data layer, the information is still there.
  TCalc gelezen(full->GetID(), project.get());
  demoData->LoadCalc(gelezen);
  EXPECT_EQ(gelezen.GetGlasLocatie().hoogte, 9);
  EXPECT_EQ(gelezen.GetGlasLocatie().regio, 2);
  EXPECT_TRUE(gelezen.GetGlasCalculator()->IsCompleet());
}

TEST_F(TGlasDemoTest, TheWizardRefusesWhatIsIncompleteAndAsksBeforeABorderClose) {
  auto* regel = Regel(0, 0, 0);
  TconcrRuitListO ruiten;
  // Incomplete information, and the window cancelled: no wizard at all.
  runner.Then([](QDialog& dialog) { static_cast<TGlasInfoForm&>(dialog).CancelButton()->click(); });
  {
    TvulGlasInForm wizard;
    EXPECT_EQ(wizard.Execute("Glas", *regel, ruiten), mrCancel);
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(glasUi.CallsOf("ShowGlasInfo").size(), 1u);

  full->SetGlasLocatie({5, 3, false});
  runner.Then([&](QDialog& dialog) {
    auto& wizard = static_cast<TvulGlasInForm&>(dialog);
    EXPECT_EQ(wizard.GetClassID(), 1057);
    // Counts and sizes: negative refused with the message, 0 accepted.
    glasUi.calls.clear();
    EXPECT_FALSE(WizardCel(wizard, 0, vgAantal, "-2"));
    EXPECT_FALSE(WizardCel(wizard, 0, vgBreedte, "-10"));
    EXPECT_FALSE(WizardCel(wizard, 0, vgHoogte, "1,2,3"));
    EXPECT_EQ(glasUi.CallsOf("ShowMessage").size(), 3u);
    EXPECT_EQ(glasUi.CallsOf("ShowMessage")[1], "De Breedte moet groter dan 0 zijn");
    EXPECT_EQ(wizard.Grid()->Cells(vgAantal, 1), "1");
    EXPECT_TRUE(WizardCel(wizard, 0, vgAantal, "0"));
    EXPECT_TRUE(WizardCel(wizard, 0, vgBreedte, "600"));
    EXPECT_TRUE(WizardCel(wizard, 0, vgHoogte, "600"));
    // A row without article gets no follower, and "Ok" names it.
    wizard.SelecteerRuit(0);
    wizard.NieuweRuit();
    EXPECT_EQ(wizard.Stand()->Aantal(), 1);
    glasUi.calls.clear();
    wizard.OkButton()->click();
    EXPECT_TRUE(wizard.isVisible());
    ASSERT_EQ(glasUi.CallsOf("ShowMessage").size(), 1u);
    EXPECT_EQ(glasUi.CallsOf("ShowMessage")[0].rfind(
                  "U heeft nog geen soort ruit (merk, dikte...) gekozen voor de ruit met breedte "
                  "0,60 en hoogte 0,60.",
                  0),
              0u);
    // The border close: Nee keeps the window open, Ja closes it.
    glasUi.answers["Waarschuw"] = mrNo;
    wizard.close();
    EXPECT_TRUE(wizard.isVisible());
    glasUi.answers["Waarschuw"] = mrOk;
    wizard.close();
  });
  TvulGlasInForm wizard;
  EXPECT_NE(wizard.Execute("Glas", *regel, ruiten), mrOk);
  EXPECT_TRUE(runner.Done());
  ASSERT_FALSE(glasUi.CallsOf("Waarschuw").empty());
  EXPECT_EQ(glasUi.CallsOf("Waarschuw")[0].rfind("Stoppen met invullen van glas?|", 0), 0u);
}
