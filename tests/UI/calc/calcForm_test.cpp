// The full calculation editor driven as the painter drives it, with the
// answers of every dialog scripted through the modal runner and the
// session's user interface.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>

#include "UI/calc/calcFormU.h"
#include "UI/calc/calcFotoU.h"
#include "UI/calc/calcGridEdit.h"
#include "UI/calc/kortingFormU.h"
#include "UI/calc/myHintU.h"
#include "UI/calc/toeslagFormsU.h"
#include "UI/formRegistryU.h"
#include "UI/uiTestSupport.h"
#include "UI/whatToCopyFormU.h"
#include "calcDemoFixture.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/zylSettingsU.h"
#include "compon/SortGrid.h"
#include "compon/gridHintFormU.h"
#include "compon/setup.h"

namespace {

bool BewerkCel(TbaseCalcForm& form, int kolom, TObject* element, const std::string& tekst) {
  return BewerkGridCel(form, form.Kolommen().GridKolom(kolom), element, tekst);
}

void Verwerk() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

}  // namespace

class CalcForm : public TCalcDemoTest {
 protected:
  CalcForm() {
    TestApp();
    // The demo settings name no standard VAT yet: settled here, once.
    catalogus.GetStandaardBtw();
    ui.calls.clear();
  }
  std::vector<std::string> Meldingen() { return ui.CallsOf("ShowMessage"); }
  TScriptedRunner runner;
};

TEST_F(CalcForm, TheGridShowsTheTreeInRowColoursAndTheModelsTotals) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    TSortGrid* grid = form.Grid();
    EXPECT_EQ(grid->RowCount(), calc->ElementCount() + 1);
    EXPECT_EQ(grid->GetRowObject(1), calc);
    EXPECT_EQ(grid->Cells(0, 1), "Hele calculatie");
    EXPECT_EQ(grid->ColCount(), 13);  // the remark is hidden at first
    EXPECT_EQ(grid->Cells(1, 0), "factor");
    // The default columns are shares of the width the grid is shown with
    // (or what their values need): none is wider than the grid itself.
    for (int c = 0; c < grid->ColCount(); ++c)
      EXPECT_LT(grid->ColWidths(c), grid->viewport()->width()) << grid->Cells(c, 0);
    EXPECT_EQ(form.TotExclBtwLabel()->text().toStdString(),
              calc->TotaalExclBtwAsString(VerkoopPrijs));
    EXPECT_EQ(form.TotInclBtwLabel()->text().toStdString(),
              calc->TotaalInclBtwAsString(VerkoopPrijs));
    EXPECT_EQ(form.ProjectLabel()->text().toStdString(), "DEMO - Schilderwerk woning DEMO");
    // The calculation row's panel with its discount line.
    auto* panel = dynamic_cast<TcalcCompInfoForm*>(form.InfoPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->KortingKop()->text().toStdString(), "Korting");
    EXPECT_EQ(panel->KortingLabel()->text().toStdString(), MoneyToStr(calc->GetKorting()));
    // On the calculation row only "Verwijder" of the tree actions waits for a surcharge.
    EXPECT_FALSE(form.Actie("NieuwProjectdeel")->isEnabled());
    EXPECT_FALSE(form.Actie("Copy")->isEnabled());
    form.SelecteerRijObject(Regel(0, 0, 0));
    EXPECT_TRUE(form.Actie("Copy")->isEnabled());
    EXPECT_TRUE(dynamic_cast<TPartCompInfoForm*>(form.InfoPanel()) != nullptr);
    EXPECT_EQ(form.InfoPanel()->Element(), Deel(0, 0));  // a line shows its part
    if (const char* pad = std::getenv("ZYL_CALC_SHOT")) {
      form.resize(1280, 720);
      Verwerk();
      form.grab().save(QString::fromUtf8(pad));
    }
    form.Sluiten();
  });
  TcalcForm form;
  EXPECT_EQ(form.GetClassID(), 1026);
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
  // No stored layout: the defaults were used without a question.
  EXPECT_EQ(ui.CallsOf("Waarschuw"), std::vector<std::string>{});
}

// "Herstellen kolommen" is asked only when the painter chooses "Herstel
// kolommen": Nee keeps his widths, Ja brings the defaults back.
TEST_F(CalcForm, RestoringTheColumnsIsAskedOnlyWhenChosen) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    TSortGrid* grid = form.Grid();
    const int standaard = grid->ColWidths(0);
    // The painter drags the edge of the first column to the right.
    QHeaderView* kop = grid->horizontalHeader();
    const QPoint rand(kop->sectionViewportPosition(0) + kop->sectionSize(0) - 1, kop->height() / 2);
    QTest::mousePress(kop->viewport(), Qt::LeftButton, {}, rand);
    QMouseEvent sleep(QEvent::MouseMove, rand + QPoint(40, 0), kop->viewport()->mapToGlobal(rand),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(kop->viewport(), &sleep);
    QTest::mouseRelease(kop->viewport(), Qt::LeftButton, {}, rand + QPoint(40, 0));
    Verwerk();
    const int gesleept = grid->ColWidths(0);
    ASSERT_GT(gesleept, standaard);
    EXPECT_EQ(ui.CallsOf("Waarschuw"), std::vector<std::string>{});
    ui.answers["Waarschuw"] = mrNo;
    form.Actie("actHerstelCols")->trigger();
    Verwerk();
    ASSERT_EQ(ui.CallsOf("Waarschuw").size(), 1u);
    EXPECT_EQ(ui.CallsOf("Waarschuw")[0].rfind("Herstellen kolommen|", 0), 0u);
    EXPECT_EQ(grid->ColWidths(0), gesleept);
    ui.answers["Waarschuw"] = mrOk;
    form.Actie("actHerstelCols")->trigger();
    Verwerk();
    EXPECT_EQ(ui.CallsOf("Waarschuw").size(), 2u);
    EXPECT_EQ(grid->ColWidths(0), standaard);
    form.Sluiten();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
}

TEST_F(CalcForm, EditsRefusalsAndTheQueuedRefresh) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    TBaseProjectDeel* deel = Deel(0, 1);
    TProjectDeelRegel* regel = Regel(0, 0, 1);
    const std::string deelNaam = deel->GetName();
    // A blank part name: the message, the old name back.
    EXPECT_TRUE(BewerkCel(form, ckNaam, deel, "   "));
    EXPECT_EQ(deel->GetName(), deelNaam);
    EXPECT_EQ(form.Grid()->Cells(0, form.RijVan(deel)), deelNaam);
    // A bad and a good factor on a line.
    EXPECT_FALSE(BewerkCel(form, ckFactor, regel, "1,5"));
    EXPECT_EQ(regel->GetAantal(), 2);
    const int voor = form.RefreshCount();
    EXPECT_TRUE(BewerkCel(form, ckFactor, regel, "3"));
    EXPECT_TRUE(BewerkCel(form, ckNaam, Hoofd(1), "Binnenwerk"));
    EXPECT_EQ(form.RefreshCount(), voor);  // queued, not yet
    Verwerk();
    EXPECT_EQ(form.RefreshCount(), voor + 1);  // both edits, one refresh
    EXPECT_EQ(regel->GetAantal(), 3);
    EXPECT_EQ(form.TotExclBtwLabel()->text().toStdString(),
              calc->TotaalExclBtwAsString(VerkoopPrijs));
    // Hiding "factor" shifts the cells; the next column is the dimensions.
    form.ZetKolomZichtbaar(ckFactor, false);
    EXPECT_EQ(form.Grid()->Cells(1, 0), "afmetingen");
    EXPECT_EQ(form.Grid()->Cells(1, form.RijVan(regel)), CalcCelTekst(regel, ckAfmetingen));
    EXPECT_FALSE(BewerkCel(form, ckAfmetingen, regel, "12"));
    form.ZetKolomZichtbaar(ckOpmerking, true);
    EXPECT_TRUE(BewerkCel(form, ckOpmerking, regel, "achterkant"));
    EXPECT_EQ(regel->GetBeschrijving(), "achterkant");
    EXPECT_EQ(regel->GetAantal(), 3);
    form.Sluiten();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_EQ(Meldingen(), (std::vector<std::string>{"De omschrijving mag niet leeg blijven",
                                                   "1,5 is niet een geheel getal"}));
}

TEST_F(CalcForm, CopyDragAndDelete) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    // Copy the second main part with only "Projectdeel".
    form.SelecteerRijObject(Hoofd(1));
    form.Kopieer();
    ASSERT_EQ(calc->HoofdProjectdeelCount(), 3);
    THoofdProjectdeel* kopie = Hoofd(2);
    EXPECT_EQ(form.HuidigElement(), kopie);
    ASSERT_EQ(kopie->ProjectdeelCount(), 2);
    EXPECT_EQ(kopie->GetProjectdeel(0)->RegelCount(), 0);
    // Drag a line into another part.
    TProjectDeelRegel* regel = Regel(0, 0, 0);
    EXPECT_FALSE(form.AccepteerDropOpRij(regel, form.RijVan(Deel(0, 0))));
    form.DropOpRij(regel, form.RijVan(Deel(1, 1)));
    EXPECT_EQ(regel->GetProjectdeel(), Deel(1, 1));
    EXPECT_EQ(form.HuidigElement(), regel);
    // Delete a measured line (asked) and an empty one (not asked).
    ui.calls.clear();
    form.Verwijder();
    EXPECT_EQ(ui.CallsOf("Waarschuw").size(), 1u);
    EXPECT_EQ(form.RijVan(regel), -1);
    form.SelecteerRijObject(kopie->GetProjectdeel(1));
    form.AddChosenBouwdelen(false, {203});
    TCalcElt* leeg = kopie->GetProjectdeel(1)->GetRegelElt(0);
    EXPECT_EQ(form.HuidigElement(), leeg);
    form.Verwijder();
    EXPECT_EQ(ui.CallsOf("Waarschuw").size(), 1u);
    EXPECT_EQ(kopie->GetProjectdeel(1)->RegelCount(), 0);
    form.Sluiten();
  });
  runner.Then([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Wat kopiëren?");
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
      box->setChecked(box->text() == "Projectdeel");
    static_cast<TwhatToCopyForm&>(dialog).ActOkExecute();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
}

TEST_F(CalcForm, SurchargesDiscountAndSiteFactorsThroughTheInfoPanel) {
  auto* standaard = new TToeslagArbKosten(-1, true);
  standaard->SetName("Klein werk");
  catalogus.GebruikerToeslagen().AddToeslag(standaard, false);
  TToeslag* nieuw = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    // "Nieuw" on a main part: a labour percentage.
    form.SelecteerRijObject(Hoofd(1));
    const int voor = calc->ToeslagCount();
    form.InfoPanel()->NewToeslag();
    ASSERT_EQ(calc->ToeslagCount(), voor + 1);
    nieuw = calc->GetToeslag(voor);
    EXPECT_TRUE(Is<TToeslagArbKosten>(nieuw));
    EXPECT_EQ(nieuw->GetDoel(), Hoofd(1));
    Verwerk();
    EXPECT_EQ(form.HuidigElement(), nieuw);
    const int rij = form.RijVan(nieuw);
    // "Bewerk": the same row gets the fixed amount.
    form.InfoPanel()->EditToeslag();
    TToeslag* vast = calc->GetToeslag(voor);
    EXPECT_TRUE(Is<TToeslagVastBedrag>(vast));
    EXPECT_EQ(form.RijVan(vast), rij);
    EXPECT_EQ(vast->GetWaarde(), 25 * MoneyScale);
    // Discount as the wanted end total including VAT, then the site factors.
    form.SelecteerRijObject(calc);
    auto* panel = dynamic_cast<TcalcCompInfoForm*>(form.InfoPanel());
    ASSERT_NE(panel, nullptr);
    panel->EditKorting();
    // The totals carry parts of a cent; shown, the total is the one typed.
    EXPECT_EQ(calc->TotaalInclBtwAsString(VerkoopPrijs), MoneyToStr(5000 * MoneyScale));
    EXPECT_GT(calc->GetKorting(), 0);  // a discount: the demo total lies above
    const TMoney voorFactoren = calc->GetTotaalExclBtw(VerkoopPrijs);
    panel->EditBouwplaatsFactoren();
    Verwerk();
    EXPECT_EQ(calc->GetBouwplaatsFactor(0), 22);
    EXPECT_GT(calc->GetTotaalExclBtw(VerkoopPrijs), voorFactoren);
    EXPECT_EQ(form.TotInclBtwLabel()->text().toStdString(),
              calc->TotaalInclBtwAsString(VerkoopPrijs));
    form.Sluiten();
  });
  runner.Then([](QDialog& dialog) {  // the default surcharges
    auto& kies = static_cast<TsessionToeslagenForm&>(dialog);
    kies.Grid()->MoveCurrent(0, 1, true, true);
    kies.Kies();
  });
  runner.Then([](QDialog& dialog) {  // the new surcharge at 10 %
    auto& f = static_cast<TnewToeslagForm&>(dialog);
    EXPECT_EQ(f.windowTitle().toStdString(), "Nieuwe toeslag");
    f.WaardeEdit(0)->setText("10");
    f.Bewerking()->ZetWaardeTekst("10");
    f.actOkExecute();
  });
  runner.Then([](QDialog& dialog) {  // edited into a fixed amount
    auto& f = static_cast<TeditToeslagForm&>(dialog);
    f.SoortKnop(3)->click();
    f.WaardeEdit(3)->setText("25");
    f.Bewerking()->ZetWaardeTekst("25");
    f.actOkExecute();
  });
  runner.Then([](QDialog& dialog) {  // the wanted total 5000,00 including VAT
    auto& f = static_cast<TkortingForm&>(dialog);
    EXPECT_TRUE(f.ToonBtwBox()->isChecked());
    f.TotaalEdit()->setFocus();
    f.TotaalEdit()->setText(
        QString::fromStdString("5000" + std::string(1, DecimalSeparatorChar()) + "00"));
    QTest::keyClick(f.TotaalEdit(), Qt::Key_Return);
    f.actOkExecute();
  });
  runner.Then([](QDialog& dialog) {  // one site factor up
    auto& f = static_cast<TBouwPlaatsFactorenForm&>(dialog);
    f.Schuif(0)->setValue(22);
    f.OkButton()->click();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Meldingen(), std::vector<std::string>{});
}

// "Nieuw" in a main part's panel, the default labour surcharge chosen, 15
// typed over the percentage and Tab: the explanation shows the amount before
// "Ok", and it is the amount the surcharge then has.
TEST_F(CalcForm, TheNewSurchargesExplanationFollowsWhatIsTyped) {
  auto* standaard = new TToeslagArbKosten(-1, true);
  standaard->SetName("Klein werk");
  catalogus.GebruikerToeslagen().AddToeslag(standaard, false);
  std::string getoond, naTab;
  TToeslag* nieuw = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    form.SelecteerRijObject(Hoofd(1));
    Verwerk();
    const int voor = calc->ToeslagCount();
    QTest::mouseClick(form.InfoPanel()->NieuwKnop(), Qt::LeftButton);
    Verwerk();
    ASSERT_EQ(calc->ToeslagCount(), voor + 1);
    nieuw = calc->GetToeslag(voor);
    form.Sluiten();
  });
  runner.Then([](QDialog& dialog) {  // the default surcharges
    auto& kies = static_cast<TsessionToeslagenForm&>(dialog);
    kies.Grid()->MoveCurrent(0, 1, true, true);
    kies.Kies();
  });
  runner.Then([&](QDialog& dialog) {
    auto& f = static_cast<TnewToeslagForm&>(dialog);
    QLineEdit* waarde = f.WaardeEdit(0);
    QTest::mouseClick(waarde, Qt::LeftButton);
    QTest::keyClick(waarde, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(waarde, "15");
    getoond = f.UitlegLabel(0)->text().toStdString();
    QTest::keyClick(waarde, Qt::Key_Tab);
    naTab = f.UitlegLabel(0)->text().toStdString();
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  ASSERT_TRUE(runner.Done());
  ASSERT_NE(nieuw, nullptr);
  EXPECT_EQ(nieuw->GetWaarde(), 15 * MoneyScale);
  const TMoney bedrag = nieuw->GetBedragPerStuk(1);
  EXPECT_GT(bedrag, 0);
  const std::string verwacht =
      "% van " + MoneyToStr(nieuw->GetBasisPerStuk(1)) + " = " + MoneyToStr(bedrag);
  EXPECT_EQ(getoond, verwacht);
  EXPECT_EQ(naTab, verwacht);
}

namespace {

// Every row of two calculations compared field by field; the differences.
std::string CalcVerschillen(TBaseCalc& a, TBaseCalc& b) {
  const std::vector<TCalcElt*> rijenA = CalcRijen(a), rijenB = CalcRijen(b);
  if (rijenA.size() != rijenB.size()) return "aantal rijen";
  std::string verschillen;
  for (size_t i = 0; i < rijenA.size(); ++i)
    if (rijenA[i]->ClassType() != rijenB[i]->ClassType() ||
        !rijenA[i]->CompareWith(rijenB[i], nullptr) || rijenA[i]->GetName() != rijenB[i]->GetName())
      verschillen += rijenA[i]->GetName() + ";";
  return verschillen;
}

}  // namespace

TEST_F(CalcForm, ClosingKeepsLayoutValuesAndTotalsAndTheStoredProjectEqualsIt) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    form.SelecteerRijObject(Deel(1, 0));
    form.VulStandaardHuis();
    EXPECT_TRUE(BewerkCel(form, ckNaam, Deel(2, 4), "Schuur"));
    EXPECT_TRUE(BewerkCel(form, ckFactor, Regel(1, 1, 0), "4"));
    form.ZetKolomZichtbaar(ckFactor, false);
    Verwerk();
    form.Sluiten();
  });
  TMoney totaal = 0;
  {
    TcalcForm form;
    form.Execute(false, nullptr, -1, calc);
    totaal = calc->GetTotaalInclBtw(VerkoopPrijs);
  }
  EXPECT_FALSE(calc->NeedsSaving());
  // Read back from the database.
  TEmptyProject terug;
  terug.SetID(project->GetID());
  terug.load();
  EXPECT_EQ(terug.GetCalc()->GetTotaalInclBtw(VerkoopPrijs), totaal);
  EXPECT_EQ(CalcVerschillen(*calc, *terug.GetCalc()), "");
  EXPECT_EQ(terug.GetCalc()->GetHoofdProjectdeel(2)->GetProjectdeel(4)->GetName(), "Schuur");

  ui.calls.clear();
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    EXPECT_FALSE(form.Kolommen().Zichtbaar(ckFactor));
    EXPECT_EQ(form.Grid()->Cells(1, 0), "afmetingen");
    EXPECT_EQ(form.Grid()->RowCount(), terug.GetCalc()->ElementCount() + 1);
    EXPECT_EQ(form.TotInclBtwLabel()->text().toStdString(), MoneyToStr(totaal));
    form.Sluiten();
  });
  TcalcForm weer;
  weer.Execute(false, nullptr, -1, terug.GetCalc());
  EXPECT_EQ(ui.CallsOf("Waarschuw"), std::vector<std::string>{});  // the layout was stored
}

TEST_F(CalcForm, ANewDefaultSurchargeIsCheckedMadeAndChosen) {
  runner.Then([](QDialog& dialog) {  // the list: "Nieuw", then choose the new one
    auto& kies = static_cast<TsessionToeslagenForm&>(dialog);
    kies.Nieuw();
    ASSERT_NE(kies.GetGeselecteerd(), nullptr);
    EXPECT_EQ(kies.GetGeselecteerd()->GetName(), "Steiger");
    kies.Kies();
  });
  runner.Then([&](QDialog& dialog) {
    auto& f = static_cast<TnewSessionToeslagForm&>(dialog);
    EXPECT_TRUE(f.SoortKnop(0)->isChecked());  // the labour kind by default, passed on
    EXPECT_TRUE(f.DoorberekenenBox()->isChecked());
    f.actOkExecute();  // no name yet
    EXPECT_TRUE(f.isVisible());
    f.NaamEdit()->setText("Steiger");
    f.SoortKnop(3)->click();
    EXPECT_FALSE(f.DoorberekenenBox()->isEnabled());
    f.actOkExecute();
  });
  TsessionToeslagenForm kies;
  ASSERT_EQ(kies.Execute("Kies een toeslagsoort uit de onderstaande lijst", *calc,
                         catalogus.GebruikerToeslagen(), false),
            mrOk);
  EXPECT_TRUE(Is<TToeslagVastBedrag>(kies.GetGeselecteerd()));
  EXPECT_FALSE(kies.GetGeselecteerd()->GetDoorberekenen());
  EXPECT_EQ(Meldingen(),
            std::vector<std::string>{"De omschrijving van de soort toeslag mag niet leeg zijn"});
}

namespace {

// Stands in for the photo window of a later part.
class TFotoForm : public TZylBaseForm {
  ZYL_FORM(TFotoForm, TZylBaseForm, 1146)
 public:
  explicit TFotoForm(QWidget* owner = nullptr) : TZylBaseForm(owner) {}
};

// A main window with its "Archiefbestanden" menu.
class TCalcTestHoofdvenster : public TZylBaseForm {
 public:
  TCalcTestHoofdvenster() {
    auto* balk = new QMenuBar(this);
    QMenu* archief = balk->addMenu(QStringLiteral("Archiefbestanden"));
    klanten = archief->addAction(QStringLiteral("Klanten"));
    archief->addSeparator();
    archief->addAction(QStringLiteral("Artikelen"));
    QObject::connect(klanten, &QAction::triggered, [this] { ++klantenGeopend; });
  }
  bool IsMainForm() override { return true; }
  QAction* klanten;
  int klantenGeopend = 0;
};

}  // namespace

TEST_F(CalcForm, HintsPhotosProjectInfoMenusAndTheNameLimit) {
  catalogus.Settings().SetFlag(settingsoffset::FotosInCalculatie, true);
  RegisterFormClass(TFotoForm::StaticFormClass());
  TCalcTestHoofdvenster hoofd;
  hoofd.show();
  TCalcElt* fotosVan = nullptr;
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    TSortGrid* grid = form.Grid();
    // The calculation row's total: the total including VAT, 15 pixels higher.
    const int colTotaal = form.Kolommen().GridKolom(ckTotaleKosten);
    int dx = 0, dy = 0;
    ASSERT_TRUE(grid->onGetHint()(grid, 0, 0, colTotaal, 1, dx, dy, grid->HintWindow()));
    EXPECT_EQ(grid->HintWindow()->Caption(), CalcTotaalHint(calc));
    EXPECT_EQ(dy, -15);
    dy = 0;
    const int rijDeel = form.RijVan(Deel(0, 1));
    ASSERT_TRUE(grid->onGetHint()(grid, 0, 0, colTotaal, rijDeel, dx, dy, grid->HintWindow()));
    EXPECT_EQ(grid->HintWindow()->Caption(), PerStukHint(Deel(0, 1), ckTotaleKosten));
    EXPECT_EQ(dy, 0);
    EXPECT_FALSE(grid->onGetHint()(grid, 0, 0, 0, rijDeel, dx, dy, grid->HintWindow()));
    // The system hint waits for a chosen system.
    const QRect systeem =
        grid->CellRect(form.Kolommen().GridKolom(ckSysteem), form.RijVan(Regel(0, 0, 0)));
    form.ToonSysteemHint(systeem.center().x(), systeem.center().y());
    EXPECT_FALSE(form.SysteemHintVenster()->isVisible());
    form.ZetGekozenSysteem("S12");
    form.ToonSysteemHint(systeem.center().x(), systeem.center().y());
    EXPECT_TRUE(form.SysteemHintVenster()->isVisible());
    bool opRegel = false;
    EXPECT_EQ(form.SysteemHintVenster()->Tekst().toStdString(),
              SysteemHint(Regel(0, 0, 0), ckSysteem, "S12", opRegel));
    form.ZetGekozenSysteem("");

    // The in-place editor keeps its right-click menu in the remark only.
    form.ZetKolomZichtbaar(ckOpmerking, true);
    EXPECT_TRUE(form.AllowEditorMenu(form.Kolommen().GridKolom(ckOpmerking)));
    EXPECT_FALSE(form.AllowEditorMenu(form.Kolommen().GridKolom(ckNaam)));
    grid->MoveCurrent(0, rijDeel, true, true);
    Verwerk();
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    QContextMenuEvent klik(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    EXPECT_TRUE(QApplication::sendEvent(grid->InplaceEditor(), &klik));  // refused

    // A 51st letter in a part's name is dropped, also after a paste.
    const std::string vijftig(50, 'x');
    grid->SetCells(0, rijDeel, vijftig);
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_End);
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_B);
    EXPECT_EQ(grid->Cells(0, rijDeel), vijftig);
    EXPECT_EQ(grid->InplaceEditor()->cursorPosition(), 50);
    grid->SetCells(0, rijDeel, "Kozijnen");
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_End);
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_B);
    EXPECT_EQ(grid->Cells(0, rijDeel), "Kozijnenb");

    // Photos: the icons, the margin and a release in it.
    EXPECT_TRUE(form.FotosTonen());
    EXPECT_EQ(grid->firstColMargin, 18);
    EXPECT_EQ(CalcFotoIcoon(true).size(), QSize(10, 10));
    EXPECT_NE(CalcFotoIcoon(true), CalcFotoIcoon(false));
    const QRect naam = grid->CellRect(0, form.RijVan(Hoofd(1)));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {},
                        QPoint(naam.left() + 5, naam.center().y()));
    Verwerk();
    EXPECT_EQ(fotosVan, Hoofd(1));

    // Project information: the headers follow the project.
    project->SetOmschrijving("Nieuwe keuken");
    ui.answers["ShowProjectInfo"] = mrOk;
    form.Actie("ToonProjectInfo")->trigger();
    EXPECT_EQ(form.ProjectLabel()->text().toStdString(), "DEMO - Nieuwe keuken");
    EXPECT_EQ(ui.CallsOf("ShowProjectInfo"), std::vector<std::string>{"False|False"});

    // The main window's "Archiefbestanden", running its own actions.
    QMenu* archief = nullptr;
    for (QAction* a : form.Menu()->actions())
      if (a->text() == "Archiefbestanden") archief = a->menu();
    ASSERT_NE(archief, nullptr);
    ASSERT_EQ(archief->actions().size(), 3);
    EXPECT_TRUE(archief->actions()[1]->isSeparator());
    archief->actions()[0]->trigger();
    EXPECT_EQ(hoofd.klantenGeopend, 1);
    form.Sluiten();
  });
  runner.Then([&](QDialog& dialog) {  // the photos of the element
    fotosVan =
        dynamic_cast<TCalcElt*>(static_cast<TObject*>(dialog.property("component").value<void*>()));
    dialog.done(mrOk);
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
  // The grid's own layout is kept beside the form's.
  EXPECT_GT(GridLayoutMemento(4)->IntListCount() + GridLayoutMemento(4)->FloatListCount(), 0);
}

// A click on a part makes it the editor's element: its buttons and its
// surcharge panel follow, as they do for the arrow keys.
TEST_F(CalcForm, AClickedPartIsTheElementTheButtonsAndPanelFollow) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    TSortGrid* grid = form.Grid();
    form.SelecteerRijObject(calc);
    ASSERT_FALSE(form.Actie("Copy")->isEnabled());
    TBaseProjectDeel* deel = Deel(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->CellRect(1, form.RijVan(deel)).center());
    EXPECT_EQ(form.HuidigElement(), deel);
    for (const char* actie : {"NieuwProjectdeel", "Copy", "Verwijder"})
      EXPECT_TRUE(form.Actie(actie)->isEnabled()) << actie;
    ASSERT_NE(form.InfoPanel(), nullptr);
    EXPECT_EQ(form.InfoPanel()->Element(), deel);
    form.Sluiten();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
}

// After "Nieuw hoofdprojectdeel" or "Nieuw projectdeel" the keyboard types
// the new part's name over the default one: Enter then makes no second part.
TEST_F(CalcForm, ANewMainPartTakesTheTypedNameAndEnterMakesNoSecond) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
      const char* knop;
      std::function<int()> aantal;
      const char* naam;
    } gevallen[] = {
        {"Nieuw hoofdprojectdeel", [&] { return calc->HoofdProjectdeelCount(); }, "Keuken"},
        {"Nieuw projectdeel", [&] { return Hoofd(0)->ProjectdeelCount(); }, "Hal"},
    };
    for (const auto& geval : gevallen) {
      SCOPED_TRACE(geval.knop);
      form.SelecteerRijObject(Hoofd(0));
      QPushButton* knop = nullptr;
      for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == geval.knop) knop = b;
      ASSERT_NE(knop, nullptr);
      const int aantal = geval.aantal();
      knop->setFocus();
      QTest::mouseClick(knop, Qt::LeftButton);
      ASSERT_EQ(geval.aantal(), aantal + 1);
      TCalcElt* nieuw = form.HuidigElement();
      ASSERT_NE(nieuw, nullptr);
      // As the user types: the events in between run.
      Verwerk();
      for (QChar c : QString::fromUtf8(geval.naam))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      Verwerk();
      EXPECT_EQ(geval.aantal(), aantal + 1);
      EXPECT_EQ(form.Grid()->Cells(0, form.RijVan(nieuw)), geval.naam);
      EXPECT_EQ(nieuw->GetName(), geval.naam);
    }
    form.Sluiten();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
}

// Esc on a focused button of the editor, its panel's included, presses
// nothing: no dialog opens and the editor stays open, as Esc does elsewhere
// in the window.
TEST_F(CalcForm, EscOnAFocusedButtonOpensNoDialog) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A part, so that the tree buttons are enabled and the surcharge panel shows.
    form.SelecteerRijObject(Deel(0, 0));
    Verwerk();
    const int runs = runner.Runs();
    const size_t calls = ui.calls.size();
    int knoppen = 0;
    for (QAbstractButton* knop : form.findChildren<QAbstractButton*>()) {
      if (!knop->isVisible() || !knop->isEnabled() || knop->focusPolicy() == Qt::NoFocus) continue;
      knop->setFocus(Qt::TabFocusReason);
      if (QApplication::focusWidget() != knop) continue;
      ++knoppen;
      QTest::keyClick(knop, Qt::Key_Escape);
      Verwerk();
      EXPECT_EQ(runner.Runs(), runs)
          << knop->text().toStdString() << " " << knop->toolTip().toStdString();
      EXPECT_EQ(ui.calls.size(), calls)
          << knop->text().toStdString() << " " << knop->toolTip().toStdString();
      EXPECT_TRUE(form.isVisible());
    }
    EXPECT_GT(knoppen, 5);
    form.Sluiten();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
}

// Lines pasted into a name cell keep their words apart: each line break
// becomes a space.
TEST_F(CalcForm, APastedLineBreakInANameBecomesASpace) {
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TcalcForm&>(dialog);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TBaseProjectDeel* deel = Deel(0, 0);
    TSortGrid* grid = form.Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->CellRect(0, form.RijVan(deel)).center());
    ASSERT_EQ(form.HuidigElement(), deel);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_EQ(editor, grid->InplaceEditor());
    QApplication::clipboard()->setText(QStringLiteral("Keuken\r\nen\nhal"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(grid->Cells(0, form.RijVan(deel)), "Keuken en hal");
    form.Sluiten();
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Deel(0, 0)->GetName(), "Keuken en hal");
}
