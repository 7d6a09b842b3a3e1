// The windows of one calculation line driven as the painter drives them from
// the calculation editor (Ctrl+M, Ctrl+B), with every question answered
// through the scripted runner and the session's user interface, on the demo
// project; and what they leave in the database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <cstdlib>
#include <map>

#include "UI/calc/calcFormU.h"
#include "UI/formRegistryU.h"
#include "UI/regel/bewerkingenFormU.h"
#include "UI/regel/meetstaatFormU.h"
#include "UI/regel/regelRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "calcDemoFixture.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcEditor/bewerkingenRegel.h"
#include "classes/calcEditor/meetregels.h"
#include "classes/catalogusSoortenU.h"
#include "classes/concrArtikelU.h"
#include "classes/eenheidU.h"
#include "classes/meetstaatU.h"
#include "classes/normBoekU.h"
#include "classes/prijsU.h"
#include "classes/profielU.h"
#include "classes/systeemU.h"
#include "classes/verpakkingU.h"
#include "compon/SortGrid.h"

namespace {

void RegelVerwerk() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

// What the grid does when an edited cell is left.
bool RegelCel(TSortGrid* grid, int col, int row, const std::string& tekst) {
  bool bewerkbaar = false;
  grid->OnIsEditable(grid, col, row, bewerkbaar);
  if (!bewerkbaar) return false;
  std::string nieuw = tekst;
  bool geldig = true;
  const std::string oud = grid->Cells(col, row);
  grid->OnCellValidate(grid, col, row, oud, nieuw, geldig);
  grid->SetCells(col, row, geldig ? nieuw : oud);
  return geldig;
}

// The painter's answers: the system and articles to choose, whether to keep
// them in the profile; a cancelled article choice on request.
class TRegelUI : public TRecordingSessionUI {
 public:
  TSysteem* systeem = nullptr;
  bool opslaan = false;
  bool artikelAfbreken = false;
  std::vector<int> normKies{-1};  // positions left ticked; -1: all
  TArtikel* gekozen = nullptr;

  TKiesSysteemResult KiesSysteem(TObject*, int) override {
    calls.push_back("KiesSysteem");
    return {mrYes, systeem};
  }
  int VraagBewerkingenKopie(int, TObject*, int) override { return 0; }
  int KiesArtikel(const std::vector<std::string>& caption, TObject*, bool, TIdList& groepen,
                  TObject*) override {
    calls.push_back("KiesArtikel|" + (caption.empty() ? std::string() : caption[0]));
    gekozen = nullptr;
    if (artikelAfbreken) return mrCancel;
    for (int i = 0; i < groepen.Count() && gekozen == nullptr; ++i)
      for (int g = 0; g < SessionCatalogue().ArtikelGroepCount() && gekozen == nullptr; ++g) {
        TArtikelGroep* groep = SessionCatalogue().GetArtikelGroep(g);
        if ((groep == groepen.Get(i) || groep->GetHoofdArtikelGroep() == groepen.Get(i)) &&
            groep->AantalArtikelen() > 0)
          gekozen = groep->GetArtikel(0);
      }
    return gekozen != nullptr ? mrOk : mrCancel;
  }
  TArtikel* GetGekozenArtikel() override { return gekozen; }
  bool GetSaveArtikelChoice() override { return opslaan; }
  int KiesConcrBewerkingen(TPrjCompList& aangeboden, TPrjCompList& keuze, int64_t oud,
                           int64_t nieuw) override {
    calls.push_back(
        Format("KiesConcrBewerkingen|%d|%d|%d", aangeboden.Count(), int(oud), int(nieuw)));
    for (int i = 0; i < aangeboden.Count(); ++i)
      if (normKies == std::vector<int>{-1} ||
          std::find(normKies.begin(), normKies.end(), i) != normKies.end())
        keuze.Add(aangeboden.Get(i));
    return mrOk;
  }
};

// The price chooser as the operations window finds it by name: every row ticked.
class TPrijsKiezer : public TZylBaseForm, public IKiesConcrKeuze {
  ZYL_FORM(TPrijsKiezer, TZylBaseForm, -1)
 public:
  explicit TPrijsKiezer(QWidget* owner = nullptr) : TZylBaseForm(owner) {}
  static inline std::vector<std::string> gevraagd;
  int ExecuteKeuze(TPrjCompList& aangeboden, TPrjCompList& gekozen, int64_t nieuw,
                   int64_t oud) override {
    gevraagd.push_back(Format("%d van %d -> %d", aangeboden.Count(), int(oud), int(nieuw)));
    gekozen.Clear();
    gekozen.AddList(aangeboden);
    return mrOk;
  }
};
const TFormClassInfo kPrijsKiezerKlasse{"TKiesConcrBewerkingArtikelPrijsForm",
                                        TZylBaseForm::StaticFormClass(), -1,
                                        &zyl_detail::CreateForm<TPrijsKiezer>};

}  // namespace

class RegelForms : public TCalcDemoTest {
 protected:
  RegelForms() {
    TestApp();
    RegisterRegelForms();
    RegisterFormClass(&kPrijsKiezerKlasse);
    catalogus.GetStandaardBtw();
    ui.calls.clear();
  }
  // Runs the calculation editor on the line's row; the step runs in it.
  void InCalc(TProjectDeelRegel* regel, const char* actie, TScriptedRunner::TStep venster) {
    runner.Then([this, regel, actie](QDialog& dialog) {
      auto& form = static_cast<TcalcForm&>(dialog);
      form.SelecteerRijObject(regel);
      form.Actie(actie)->trigger();
      RegelVerwerk();
      form.SetModalResult(mrOk);
    });
    runner.Then(std::move(venster));
    TcalcForm form;
    form.Execute(false, nullptr, -1, calc);
    EXPECT_TRUE(runner.Done());
  }
  static void Grab(QWidget& w, const char* naam) {
    if (const char* shots = std::getenv("ZYL_SHOTS_DIR"))
      w.grab().save(QString::fromUtf8(shots) + "/" + naam);
  }
  TRegelUI regelUI;
  TScriptedRunner runner;
};

TEST_F(RegelForms, MeasurementLinesAreTypedInTheLengthUnitCheckedAndSteppedThrough) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  TUnit* eenheid = catalogus.GetUnitHandler()->GetStandaardLengteEenheid();
  ASSERT_NE(eenheid, nullptr);
  const double factor = eenheid->GetOmrekenFactor();
  InCalc(regel, "Meetstaat", [&](QDialog& dialog) {
    auto& form = static_cast<TOfferteRegelForm&>(dialog);
    TSortGrid* grid = form.Grid();
    EXPECT_EQ(form.Regel(), regel);
    EXPECT_NE(grid->Cells(4, 0).find("(" + eenheid->GetName() + ")"), std::string::npos);
    // A width typed in the unit is stored times its factor and shown again.
    const int row = regel->ConcrBouwdeelCount();
    TconcrBouwdeel* deel = regel->GetConcrBouwdeel(row - 1);
    if (deel->GetMeetstaat()->FindAfmeting(TBreedte::StaticClass()) != nullptr) {
      EXPECT_TRUE(RegelCel(grid, 2, row, "150"));
      EXPECT_EQ(deel->GetMeetstaat()->GetBreedte(), std::llround(150 * factor * 10000));
      EXPECT_EQ(grid->Cells(2, row), MoneyToText(2, false, 1500000));
    }
    // A refused value keeps the old text and tells why.
    const std::string voor = grid->Cells(4, row);
    EXPECT_FALSE(RegelCel(grid, 4, row, "-3"));
    EXPECT_EQ(grid->Cells(4, row), voor);
    EXPECT_FALSE(regelUI.CallsOf("ShowMessage").empty());

    // "Nieuw" with a height missing: the question, Nee puts the cursor there.
    deel->GetMeetstaat()->SetHoogte(0);
    grid->GotoCell(0, row, false);
    regelUI.answers["Waarschuw"] = mrNo;
    const int voorAantal = regel->ConcrBouwdeelCount();
    form.NieuwConcrBouwdeel();
    EXPECT_EQ(regel->ConcrBouwdeelCount(), voorAantal);
    const auto vragen = regelUI.CallsOf("Waarschuw");
    ASSERT_FALSE(vragen.empty());
    EXPECT_NE(vragen.back().find("De hoogte is nog niet ingevuld"), std::string::npos);
    EXPECT_EQ(grid->Col(), 4);
    // Ja adds the row.
    regelUI.answers["Waarschuw"] = mrOk;
    form.NieuwConcrBouwdeel();
    EXPECT_EQ(regel->ConcrBouwdeelCount(), voorAantal + 1);

    // "Volgende" and "Vorige" step through the lines.
    form.Volgende();
    EXPECT_NE(form.Regel(), regel);
    form.Vorige();
    EXPECT_EQ(form.Regel(), regel);
    Grab(form, "meetregels-34.png");
    form.SetModalResult(mrOk);
  });
  // The empty row the painter left is gone after closing.
  for (int i = 0; i < regel->ConcrBouwdeelCount(); ++i)
    EXPECT_FALSE(regel->GetConcrBouwdeel(i)->IsLeeg()) << i;
}

// A width typed in the grid's unit with more decimals than a length keeps
// (a tenth of a millimetre): clicked, typed, Enter; the grid says what it
// keeps, shows it and stores it.
TEST_F(RegelForms, ALengthTypedWithTooManyDecimalsIsRoundedAndSaidSo) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  TUnit* eenheid = catalogus.GetUnitHandler()->GetStandaardLengteEenheid();
  ASSERT_NE(eenheid, nullptr);
  // 60,333 cm or 0,60333 m: 0,6033 m kept.
  const std::string getypt = eenheid->GetOmrekenFactor() < 0.5f ? "60,333" : "0,60333";
  const std::string getoond = LengteAlsTekst(6033, *eenheid);
  InCalc(regel, "Meetstaat", [&](QDialog& dialog) {
    auto& form = static_cast<TOfferteRegelForm&>(dialog);
    TSortGrid* grid = form.Grid();
    const int row = 1;
    TconcrBouwdeel* deel = regel->GetConcrBouwdeel(row - 1);
    ASSERT_NE(deel->GetMeetstaat()->FindAfmeting(TBreedte::StaticClass()), nullptr);
    const QPoint op = grid->CellRect(2, row).center();
    QWidget* doel = grid->viewport()->childAt(op);
    if (doel == nullptr || !doel->isVisible()) doel = grid->viewport();
    QTest::mouseClick(doel, Qt::LeftButton, {}, doel->mapFrom(grid->viewport(), op));
    RegelVerwerk();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(getypt));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    RegelVerwerk();
    EXPECT_EQ(deel->GetMeetstaat()->GetBreedte(), 6033);
    EXPECT_EQ(grid->Cells(2, row), getoond);
    // The row's perimeter and the line's total with the decimals the
    // statement prints: 2 x (0,6033 + height) x count.
    RegelVerwerk();
    bool heeftOmtrek = false, heeftOpp = false;
    TMoney opp = 0, omtrek = 0;
    OmtrekEnOppervlakte(*deel, false, heeftOmtrek, opp, omtrek, heeftOpp);
    ASSERT_TRUE(heeftOmtrek);
    EXPECT_EQ(omtrek, 2 * (6033 + deel->GetMeetstaat()->GetHoogte()) * deel->GetAantal());
    EXPECT_EQ(grid->Cells(9, row), NumberText(omtrek, 0, 4) + " m");
    EXPECT_EQ(form.lblTotLengte->text().toStdString(), NumberText(omtrek, 2, 4));
    const auto meldingen = regelUI.CallsOf("ShowMessage");
    ASSERT_FALSE(meldingen.empty());
    EXPECT_NE(meldingen.back().find("De maat " + getypt + " " + eenheid->GetName() +
                                    " is afgerond op " + getoond),
              std::string::npos)
        << meldingen.back();
    form.SetModalResult(mrOk);
  });
}

TEST_F(RegelForms, TheOperationsWindowShowsNormColoursAndTheReadOnlyColour) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  ASSERT_GT(regel->BewerkingCount(), 0);
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    TSortGrid* grid = form.grBewerkingen;
    EXPECT_EQ(grid->RowCount(), std::max(2, regel->BewerkingCount() + 1));
    EXPECT_EQ(grid->Cells(2, 0), "norm (min)");
    for (int r = 1; r <= regel->BewerkingCount(); ++r) {
      TFormatOptions format;
      TEditorKind kind = ekPlain;
      grid->OnGetCellFormat(grid, 2, r, TGridDrawState{}, format, kind);
      EXPECT_EQ(format.Brush.Color,
                static_cast<TZylColor>(NormKleur(*regel->GetBewerking(r - 1), 0xB0FFFF)));
      grid->OnGetCellFormat(grid, 1, r, TGridDrawState{}, format, kind);
      EXPECT_EQ(format.Brush.Color, TZylColor(0xB0FFFF));
    }
    EXPECT_EQ(form.lblBouwdeelSoort->text().toStdString(), regel->GetBouwdeel()->GetName());
    Grab(form, "operations-34.png");

    // A drop on the header row or beyond row 255 moves nothing.
    std::vector<TconcrBewerking*> volgorde;
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      volgorde.push_back(regel->GetBewerking(i));
    for (int naar : {0, 256, -1})
      form.VerplaatsBewerking(grid, 1, naar);
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      EXPECT_EQ(regel->GetBewerking(i), volgorde[i]);

    // Removing an operation of a system asks first (Nee keeps it); one
    // without a system goes without a question.
    TconcrBewerking* eerste = regel->GetBewerking(0);
    grid->GotoCell(0, 1, false);
    regelUI.answers["Waarschuw"] = mrNo;
    regelUI.calls.clear();
    form.VerwijderBewerking();
    if (eerste->GetSysteem() != nullptr) {
      ASSERT_EQ(regelUI.CallsOf("Waarschuw").size(), 1u);
      EXPECT_NE(
          regelUI.CallsOf("Waarschuw")[0].find("Het systeem " + eerste->GetSysteem()->GetCode() +
                                               " is  hierdoor niet meer compleet."),
          std::string::npos);
      EXPECT_EQ(regel->GetBewerking(0), eerste);
      eerste->SetSysteem(nullptr);
    }
    regelUI.calls.clear();
    const int voor = regel->BewerkingCount();
    form.VerwijderBewerking();
    EXPECT_TRUE(regelUI.CallsOf("Waarschuw").empty());
    EXPECT_EQ(regel->BewerkingCount(), voor - 1);
    form.SetModalResult(mrOk);
  });
}

// The middle grid (the operations with dimensions of their own) keeps the
// room its design gives when the desktop's font is larger: at 125 % the
// window shows as many of its rows as at 100 %.
TEST_F(RegelForms, TheOwnDimensionGridKeepsItsRowsAtALargerFont) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  const QFont desktop = QApplication::font();
  std::map<int, double> rijen;
  for (int procent : {100, 125}) {
    QFont font = desktop;
    font.setPixelSize(14 * procent / 100);
    QApplication::setFont(font);
    InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
      auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
      // Set up on its first activation; the height is divided after it.
      form.activateWindow();
      ASSERT_TRUE(QTest::qWaitFor([&] { return form.Initialised(); }, 2000));
      RegelVerwerk();
      TSortGrid* grid = form.grLosseBewerkingen;
      rijen[procent] = double(grid->viewport()->height()) / grid->DefaultRowHeight();
      Grab(form, procent == 100 ? "operations-100.png" : "operations-125.png");
      form.SetModalResult(mrOk);
    });
  }
  QApplication::setFont(desktop);
  EXPECT_GE(rijen[100], 1);
  EXPECT_GE(rijen[125], rijen[100]);
}

// Column widths set by the painter come back the next time either window
// opens, as shares of the grid's width (the window may open in another
// size); the measurement grid's header row takes 6.5 % of its height, or
// what its two-line captions need.
TEST_F(RegelForms, BothWindowsRememberTheirColumnWidths) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  auto aandeel = [](TSortGrid* grid, int col) {
    return static_cast<double>(grid->ColWidths(col)) / grid->width();
  };
  double artikelNaam = 0, losAantal = 0, meetOmschrijving = 0;
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    form.grArtikelen->SetColWidths(0, 211);
    form.grLosseBewerkingen->SetColWidths(1, 97);
    artikelNaam = aandeel(form.grArtikelen, 0);
    losAantal = aandeel(form.grLosseBewerkingen, 1);
    form.SetModalResult(mrOk);
  });
  InCalc(regel, "Meetstaat", [&](QDialog& dialog) {
    auto& form = static_cast<TOfferteRegelForm&>(dialog);
    TSortGrid* grid = form.Grid();
    // At least that, and both lines of "breedte (cm)" and its kin.
    EXPECT_GE(grid->RowHeights(0), std::max(grid->DefaultRowHeight(),
                                            static_cast<int>(std::lround(grid->height() * 0.065))));
    EXPECT_GE(grid->RowHeights(0), 2 * grid->fontMetrics().height());
    grid->SetColWidths(0, 187);
    meetOmschrijving = aandeel(grid, 0);
    form.SetModalResult(mrOk);
  });
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    EXPECT_NEAR(aandeel(form.grArtikelen, 0), artikelNaam, 0.01);
    EXPECT_NEAR(aandeel(form.grLosseBewerkingen, 1), losAantal, 0.01);
    form.SetModalResult(mrOk);
  });
  InCalc(regel, "Meetstaat", [&](QDialog& dialog) {
    auto& form = static_cast<TOfferteRegelForm&>(dialog);
    EXPECT_NEAR(aandeel(form.Grid(), 0), meetOmschrijving, 0.01);
    form.SetModalResult(mrOk);
  });
}

TEST_F(RegelForms, InReadOnlyModeNothingIsEditable) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    for (TSortGrid* grid : {form.grBewerkingen, form.grLosseBewerkingen, form.grArtikelen})
      for (int col = 0; col < grid->ColCount(); ++col) {
        bool bewerkbaar = true;
        grid->OnIsEditable(grid, col, 1, bewerkbaar);
        EXPECT_FALSE(bewerkbaar) << col;
      }
    EXPECT_FALSE(form.Actie("VoegSysteemToe")->isEnabled());
    form.SetModalResult(mrOk);
  });
  TBewerkingenSystemenForm form;
  EXPECT_EQ(form.Execute(true, false, *regel, nullptr, nullptr), mrOk);
}

TEST_F(RegelForms, ASystemChosenWithItsArticlesKeptInTheProfileAndACancelledRunLeavesTheLine) {
  TProjectDeelRegel* regel = Regel(0, 1, 0);
  TBewerkingList geldig;
  NormBoek().GetBewerkingenVoorBouwdeel(regel->GetBouwdeel(), geldig);
  ASSERT_GT(geldig.Count(), 0);
  TSysteem systeem;
  systeem.SetCode("N99");
  for (int i = 0; i < std::min(3, geldig.Count()); ++i) {
    auto* lid = new TSysteemBewerking();
    lid->SetBewerking(geldig.Get(i));
    systeem.AddSysteemBewerking(lid, false);
  }
  regelUI.systeem = &systeem;
  Tprofiel* profiel = catalogus.Profielen().GetProfiel(0);
  project->SetProfiel(profiel);
  const int profielRegels = profiel->AantalRegels();

  // A cancelled article choice: the line is as before.
  regelUI.artikelAfbreken = true;
  std::vector<TconcrBewerking*> voor;
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    voor.push_back(regel->GetBewerking(i));
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    form.VoegSysteemToe();
    RegelVerwerk();
    form.SetModalResult(mrOk);
  });
  std::vector<TconcrBewerking*> na;
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    na.push_back(regel->GetBewerking(i));
  EXPECT_EQ(na, voor);

  // Chosen, with "Opslaan in profiel": the operations come, the profile keeps them.
  regelUI.artikelAfbreken = false;
  regelUI.opslaan = true;
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    form.VoegSysteemToe();
    RegelVerwerk();
    EXPECT_EQ(form.grBewerkingen->RowCount(), std::max(2, regel->BewerkingCount() + 1));
    form.SetModalResult(mrOk);
  });
  int uitSysteem = 0;
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    uitSysteem += regel->GetBewerking(i)->GetSysteem() == &systeem;
  EXPECT_GT(uitSysteem, 0);
  if (!regelUI.CallsOf("KiesArtikel").empty()) {
    EXPECT_GT(profiel->AantalRegels(), profielRegels);
  }
}

// An article sold in tins of 0.75 of its unit: the line's operations window
// shows its norm per tin and, under "verbruik", the tins the line uses: the
// dimension times the norm per tin, the quantity its cost is worked out on.
TEST_F(RegelForms, TheConsumptionColumnCountsThePackagesItsNormAndCostCount) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  TConcrArtikel* artikel = nullptr;
  for (int i = 0; i < regel->BewerkingCount() && artikel == nullptr; ++i)
    artikel = regel->GetBewerking(i)->GetConcrArtikel();
  ASSERT_NE(artikel, nullptr);
  ASSERT_TRUE(artikel->IsVerbruikGeldig());
  TVerpakking blik(artikel);
  blik.SetGegevens(catalogus.GetVerpakkingSoort(0), artikel->GetEenheid(), 0.75);
  artikel->SetVerpakking(&blik);
  const double maat =
      static_cast<double>(artikel->GetConcrBewerking()->GetTotAfmeting()->GetWaarde()) / MoneyScale;
  const double perBlik = artikel->GetNormVerbruik() / 0.75;
  std::string normCel, verbruikCel;
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    RegelVerwerk();
    for (int r = 1; r < form.grArtikelen->RowCount(); ++r)
      if (form.grArtikelen->GetRowObject(r) == artikel) {
        normCel = form.grArtikelen->Cells(2, r);
        verbruikCel = form.grArtikelen->Cells(4, r);
      }
    form.SetModalResult(mrOk);
  });
  artikel->SetVerpakking(nullptr);
  auto getal = [](const std::string& cel) {
    return static_cast<double>(StrToMoney(cel.substr(0, cel.find(' ')))) / MoneyScale;
  };
  ASSERT_FALSE(verbruikCel.empty());
  EXPECT_NEAR(getal(normCel), perBlik, 0.00005) << normCel;
  EXPECT_NEAR(getal(verbruikCel), maat * perBlik, 0.00005) << verbruikCel;
}

// A price typed with four decimals shows them: an article row's "verbruik"
// times its "prijs" is its "kosten" to the cent (it showed "1,0800 stuks",
// "1,06" and "1,15").
TEST_F(RegelForms, AnArticleRowsConsumptionTimesItsShownPriceIsItsCost) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  TConcrArtikel* artikel = nullptr;
  for (int i = 0; i < regel->BewerkingCount() && artikel == nullptr; ++i)
    artikel = regel->GetBewerking(i)->GetConcrArtikel();
  ASSERT_NE(artikel, nullptr);
  std::string verbruik, prijs, kosten;
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    RegelVerwerk();
    int row = 0;
    for (int r = 1; r < form.grArtikelen->RowCount(); ++r)
      if (form.grArtikelen->GetRowObject(r) == artikel) row = r;
    ASSERT_GT(row, 0);
    EXPECT_TRUE(RegelCel(form.grArtikelen, 5, row, "1,0049"));
    RegelVerwerk();
    verbruik = form.grArtikelen->Cells(4, row);
    prijs = form.grArtikelen->Cells(5, row);
    kosten = form.grArtikelen->Cells(7, row);
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(prijs, "1,0049");
  const double v = static_cast<double>(StrToMoney(verbruik.substr(0, verbruik.find(' '))));
  const double p = static_cast<double>(StrToMoney(prijs));
  EXPECT_NEAR(static_cast<double>(StrToMoney(kosten)) / MoneyScale, v / MoneyScale * p / MoneyScale,
              0.0051)
      << verbruik << " x " << prijs << " = " << kosten;
}

TEST_F(RegelForms, ANormTimeGoesToTheTickedLikeOperationsAndAPackagePriceAsThePricePerUnit) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  ASSERT_GT(regel->BewerkingCount(), 0);
  TconcrBewerking* bron = regel->GetBewerking(0);
  TconcrBewerkingList gelijk;
  static_cast<TCalc*>(calc)->CollectConcrBewerkingen(bron->GetBewerking(), bron->GetBouwdeel(),
                                                     gelijk);
  ASSERT_GE(gelijk.Count(), 3) << "the demo has like operations";
  regelUI.normKies = {0};  // only the first one offered
  std::map<TconcrBewerking*, int64_t> voor;
  for (TconcrBewerking* b : gelijk)
    voor[b] = b->GetNormTijd();
  TConcrArtikel* artikel = nullptr;
  for (int i = 0; i < regel->BewerkingCount() && artikel == nullptr; ++i)
    artikel = regel->GetBewerking(i)->GetConcrArtikel();
  ASSERT_NE(artikel, nullptr);
  InCalc(regel, "SystemenBewerkingen", [&](QDialog& dialog) {
    auto& form = static_cast<TBewerkingenSystemenForm&>(dialog);
    EXPECT_TRUE(RegelCel(form.grBewerkingen, 2, 1, "12,5"));
    RegelVerwerk();
    // The price of a can of 2.5 units.
    TVerpakking verpakking(artikel);
    verpakking.SetGegevens(catalogus.GetVerpakkingSoort(0), artikel->GetEenheid(), 2.5);
    artikel->SetVerpakking(&verpakking);
    form.VulArtikelen();
    int row = 0;
    for (int r = 1; r < form.grArtikelen->RowCount(); ++r)
      if (form.grArtikelen->GetRowObject(r) == artikel) row = r;
    ASSERT_GT(row, 0);
    // The packaging shows over "eenheid" only.
    EXPECT_EQ(form.ArtikelHint(6, row), verpakking.GetOmschrijving(false));
    EXPECT_EQ(form.ArtikelHint(5, row), "");
    EXPECT_TRUE(RegelCel(form.grArtikelen, 5, row, "50"));
    RegelVerwerk();
    EXPECT_EQ(artikel->GetPrijs(PrijsVerkoop), TMoney{200000});
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(bron->GetNormTijd(), 125000);
  int gewijzigd = 0;
  for (TconcrBewerking* b : gelijk)
    if (b != bron) gewijzigd += b->GetNormTijd() != voor[b];
  EXPECT_EQ(gewijzigd, 1);
  ASSERT_EQ(regelUI.CallsOf("KiesConcrBewerkingen").size(), 1u);
  // The other operations with the article got the price per unit.
  if (!TPrijsKiezer::gevraagd.empty()) {
    TconcrBewerkingList alle;
    static_cast<TCalc*>(calc)->CollectConcrBewerkingen(bron->GetBewerking(), bron->GetBouwdeel(),
                                                       alle);
    for (TconcrBewerking* b : alle)
      if (b->GetConcrArtikel() != nullptr &&
          b->GetConcrArtikel()->GetArtikel() == artikel->GetArtikel()) {
        EXPECT_EQ(b->GetConcrArtikel()->GetPrijs(PrijsVerkoop), TMoney{200000});
      }
  }

  // What the windows changed reads back from the database as it is in memory.
  project->update();
  auto terug = std::make_unique<TEmptyProject>();
  terug->SetID(project->GetID());
  terug->load();
  TConcrBouwdeelList a, b;
  static_cast<TCalc*>(calc)->CollectConcrBewerkingen(bron->GetBewerking(), bron->GetBouwdeel(),
                                                     gelijk);
  TconcrBewerkingList terugGelijk;
  static_cast<TCalc*>(terug->GetCalc())
      ->CollectConcrBewerkingen(bron->GetBewerking(), bron->GetBouwdeel(), terugGelijk);
  ASSERT_EQ(terugGelijk.Count(), gelijk.Count() / 2);
  for (int i = 0; i < terugGelijk.Count(); ++i)
    EXPECT_EQ(terugGelijk.Get(i)->GetNormTijd(), gelijk.Get(i)->GetNormTijd()) << i;
}
