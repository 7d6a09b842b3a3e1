// The measurement statements of the demo project: the detailed statement's
// headings, rows, totals and factor lines as paragraphs with tab stops, the
// summary per building part, and the detailed statement filled from the
// demo letter and exported to PDF as the customer reads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include "UI/printpreview/core/meetstaatOpbouwU.h"
#include "UI/printpreview/printPrevMeetStaatFormU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "documents/docTestApp.h"
#include "previewFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string OngepastInMeetstaat(const std::string& tekst, int) {
  return tekst;
}

// A text area of 9900 twips, every character 100 twips wide.
constexpr int kRegelBreedte = 9900;
const TMeetstaatOpmaak kOpmaak{OngepastInMeetstaat,
                               [](const std::string& t) { return 100 * int(t.size()); },
                               kRegelBreedte};

class Meetstaat : public TPreviewTest {
 protected:
  TCalc& Calc() { return *static_cast<TCalc*>(project->GetCalc()); }
  // The paragraph whose text starts with the text; fails when there is none.
  const TAlinea& Alinea(const TAlineaModel& model, const std::string& begin, int na = 0) {
    for (const TAlinea& a : model.Alineas())
      if (a.Tekst().rfind(begin, 0) == 0 && na-- == 0) return a;
    ADD_FAILURE() << "geen alinea " << begin;
    static const TAlinea leeg;
    return leeg;
  }
  std::string Maat(int64_t waarde, int factor) {
    return MoneyToStrDec(false, 2, ScaleMoney(1, factor, waarde));
  }
  // The brief of the demo's measurement statement.
  TBrief* MeetstaatBrief(const std::string& naam) {
    for (int i = 0; i < ZylSession().Brieven().Count(); ++i)
      if (ZylSession().Brieven().Get(i)->GetMenuNaam() == naam)
        return ZylSession().Brieven().Get(i);
    return nullptr;
  }
};

}  // namespace

TEST_F(Meetstaat, HeadingsRowsTotalsAndFactorLines) {
  // Two main parts (quantities 1 and 2), each with parts of quantity 1 and 2;
  // a line and a part without measurement print nothing.
  TCalc& calc = Calc();
  auto* leeg = new Tprojectdeel;
  leeg->SetName("Zolder");
  calc.GetHoofdProjectdeel(0)->AddProjectdeel(leeg, true);
  auto* zonderMaat = new TProjectDeelRegel;
  zonderMaat->SetBouwdeel(ZylSession().GetBouwdeelById(201));
  leeg->AddRegel(zonderMaat, -1, true);
  TAlineaModel model;
  BouwGedetailleerdeMeetstaat(calc, kOpmaak, model);
  const std::string tekst = model.Tekst();
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, Not(HasSubstr("Zolder")));
  EXPECT_THAT(tekst, Not(HasSubstr("Deur")));

  const TAlinea& hoofd1 = Alinea(model, "Hoofddeel 1.");
  EXPECT_TRUE(hoofd1.markerLettertype);
  EXPECT_EQ(hoofd1.grootteExtra, 1);
  EXPECT_EQ(hoofd1.stukken, (std::vector<TAlineaStuk>{{"Hoofddeel 1.", true, false}}));
  EXPECT_EQ(
      Alinea(model, "Hoofddeel 2.").stukken,
      (std::vector<TAlineaStuk>{{"Hoofddeel 2.", true, false}, {" Aantal: 2", false, false}}));
  EXPECT_EQ(Alinea(model, "Deel 2.2.").stukken,
            (std::vector<TAlineaStuk>{{"Deel 2.2.", true, false},
                                      {" Aantal per \"Hoofddeel 2\": 2", false, false}}));
  EXPECT_THAT(tekst, HasSubstr("\nOnderstaande afmetingen zijn aangegeven voor \xc3\xa9\xc3\xa9n "
                               "\"Deel 1.1\"\n"));
  // Each header ends where its column's values end, the last at the text
  // area's edge; both header rows alike.
  const TAlinea& kop = Alinea(model, "Omschrijving");
  EXPECT_EQ(kop.stukken.at(0).tekst,
            "Omschrijving\tAant\tBreedte\tAant\tHoogte\tAant\tLengte\tLe.Aant\tMaat\tm\tm2");
  EXPECT_TRUE(kop.stukken.at(0).onderstreept);
  ASSERT_EQ(kop.tabs.size(), 10u);
  EXPECT_EQ(Alinea(model, "\t\t\tBr.").tabs, kop.tabs);
  for (size_t i = 0; i < kop.tabs.size(); ++i) {
    EXPECT_EQ(kop.tabs[i].soort, TAlineaTabSoort::Rechts);
    if (i > 0) {
      EXPECT_GT(kop.tabs[i].positie, kop.tabs[i - 1].positie);
    }
  }
  EXPECT_EQ(kop.tabs.back().positie, kRegelBreedte - 30);

  // Every line of the demo has one measured frame: its row is the last, with
  // m and m2 underlined, and the total repeats them.
  TPrjCompList regels;
  calc.CollectRegels(&regels);
  int factorRegels = 0;
  for (int i = 0; i < regels.Count(); ++i) {
    auto* regel = dynamic_cast<TProjectDeelRegel*>(regels.Get(i));
    if (regel == nullptr || !regel->HasConcrBouwdelen()) continue;
    TconcrBouwdeel& deel = *regel->GetConcrBouwdeel(0);
    SCOPED_TRACE(deel.GetName());
    const TMeetstaatRij rij = MeetstaatRij(deel, OngepastInMeetstaat);
    const TAlinea& r = Alinea(model, deel.GetName() + "\t");
    // The count right-aligned under its header, the area on its comma with
    // its decimals ending where its header ends.
    EXPECT_EQ(r.tabs.at(0), kop.tabs.at(0));
    EXPECT_EQ(r.tabs.at(9).soort, TAlineaTabSoort::Decimaal);
    EXPECT_LE(r.tabs.at(9).positie, kop.tabs.at(9).positie);
    // The demo's frames have a perimeter formula only: no area is written.
    ASSERT_TRUE(rij.heeftOmtrek);
    ASSERT_FALSE(rij.heeftOppervlakte);
    ASSERT_EQ(r.stukken.size(), 3u);
    EXPECT_EQ(r.stukken[1], (TAlineaStuk{rij.teksten[9], false, true}));
    EXPECT_EQ(r.stukken[2].tekst, "\t");
    // The total row follows the row.
    const auto& alle = model.Alineas();
    const auto it =
        std::find_if(alle.begin(), alle.end(), [&](const TAlinea& a) { return &a == &r; });
    ASSERT_NE(it + 1, alle.end());
    EXPECT_EQ((it + 1)->Tekst(), "Totaal\t" + rij.teksten[9] + "\t" + rij.teksten[10]);

    // Factor lines only where part and main part both count more than one.
    float aantal = 0;
    int64_t omtrek = 0, oppervlakte = 0;
    bool heeftOpp = false, heeftOm = false;
    regel->GetAfmetingen(aantal, omtrek, oppervlakte, heeftOpp, heeftOm);
    const int p = regel->GetProjectdeel()->GetAantal();
    const int m = regel->GetHoofdProjectdeel()->GetAantal();
    // Each factor line names the factor it multiplies by, the line's own
    // count in it (the demo's second line of a part counts 2).
    const int totaal = regel->GetTotaalAantal();
    const std::string per =
        Format("Per %s. Factor: %d", regel->GetHoofdProjectdeel()->GetName(), totaal / m);
    if (p != 1 && m != 1) {
      ++factorRegels;
      ASSERT_NE(it + 3, alle.end());
      EXPECT_EQ((it + 2)->Tekst(), "");
      // Without an area formula only the perimeter is multiplied.
      ASSERT_TRUE(heeftOm && !heeftOpp);
      EXPECT_EQ((it + 3)->Tekst(), per + "\t" + Maat(omtrek, totaal / m) + "\t");
      EXPECT_EQ((it + 4)->Tekst(), Format("Hoofddeel 2 (2 stuks). Factor: %d", totaal) + "\t" +
                                       Maat(omtrek, totaal) + "\t");
      EXPECT_EQ((it + 4)->tabs,
                (std::vector<TAlineaTab>{r.tabs.at(8), r.tabs.at(9)}));
    } else if (alle.end() - it > 3) {
      EXPECT_NE((it + 3)->Tekst().rfind("Per ", 0), 0u);
    }
  }
  EXPECT_EQ(factorRegels, 2);  // the two measured lines of the second main part's second part
}

// The house "Standaard calculatie" makes leaves its main part without a
// name: no lone dot, no "Aantal per" of an empty name; and a size measured
// to a tenth of a millimetre prints with the decimals its perimeter is
// worked out with.
TEST_F(Meetstaat, APartWithoutANameHasNoHeadingAndSizesKeepTheirDecimals) {
  TCalc& calc = Calc();
  auto* buiten = new THoofdProjectdeel(-1, true);
  buiten->SetAantal(2);
  calc.AddHoofdProjectdeel(buiten, true);
  auto* gevel = new Tprojectdeel;
  gevel->SetName("Voorgevel");
  gevel->SetAantal(3);
  buiten->AddProjectdeel(gevel, true);
  auto* regel = new TProjectDeelRegel;
  regel->SetBouwdeel(ZylSession().GetBouwdeelById(203));
  regel->SetAantal(1);
  gevel->AddRegel(regel, -1, true);
  auto* deel = new TconcrBouwdeel(regel, regel->GetBouwdeel());
  regel->AddConcrBouwdeel(deel, true);
  deel->SetName("Kozijn zij");
  deel->GetMeetstaat()->SetBreedte(6033);  // 60,333 cm as the grid keeps it
  deel->GetMeetstaat()->SetHoogte(15000);
  deel->GetMeetstaat()->SetAantal(2);

  TAlineaModel model;
  BouwGedetailleerdeMeetstaat(calc, kOpmaak, model);
  const std::string tekst = model.Tekst();
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, Not(HasSubstr("\n.")));
  EXPECT_THAT(tekst, Not(HasSubstr("\"\"")));
  EXPECT_EQ(Alinea(model, "Voorgevel.").Tekst(), "Voorgevel. Aantal: 3");
  // 2 x (0,6033 + 1,50) x 2 = 8,4132
  EXPECT_EQ(Alinea(model, "Kozijn zij\t").Tekst(), "Kozijn zij\t2\t0,6033\t\t1,50\t\t\t\t\t8,4132\t");
  EXPECT_EQ(Alinea(model, "Factor: 3").Tekst(), "Factor: 3\t25,2396\t");
  EXPECT_EQ(Alinea(model, "2 stuks. Factor: 6").Tekst(), "2 stuks. Factor: 6\t50,4792\t");
}

TEST_F(Meetstaat, SummaryGroupsPerBuildingPartAndSkipsThoseWithoutMeasures) {
  TCalc& calc = Calc();
  // A door measured with a width of 0 has no area (and no perimeter formula).
  auto* deur = new TProjectDeelRegel;
  deur->SetBouwdeel(ZylSession().GetBouwdeelById(201));
  calc.GetHoofdProjectdeel(0)->GetProjectdeel(0)->AddRegel(deur, -1, true);
  auto* gemeten = new TconcrBouwdeel(deur, deur->GetBouwdeel());
  deur->AddConcrBouwdeel(gemeten, true);
  gemeten->SetName("voordeur");
  gemeten->GetMeetstaat()->SetHoogte(21000);

  TAlineaModel model;
  BouwMeetstaatOverzicht(calc, OngepastInMeetstaat, model);
  SCOPED_TRACE(model.Tekst());
  TMoney omtrek = 0, oppervlakte = 0;
  TConcrBouwdeelList kozijnen;
  calc.CollectConcrBouwdelen(kozijnen);
  for (TconcrBouwdeel* k : kozijnen) {
    if (k->GetBouwdeel() != ZylSession().GetBouwdeelById(203)) continue;
    bool heeftOm = false, heeftOpp = false;
    TMoney om = 0, opp = 0;
    OmtrekEnOppervlakte(*k, true, heeftOm, opp, om, heeftOpp);
    omtrek += om;
    oppervlakte += opp;
  }
  const TAlinea& kop = Alinea(model, "Bouwdeel");
  EXPECT_EQ(kop.grootteExtra, 1);
  EXPECT_EQ(kop.stukken.at(0), (TAlineaStuk{"Bouwdeel\tAantal\tm\tm2", false, true}));
  const TAlinea& rij = Alinea(model, "Kozijn");
  // The demo's frames are measured by perimeter only, and its catalogue has
  // no count formula (id 11): the count is 0 and the area empty.
  EXPECT_EQ(oppervlakte, 0);
  EXPECT_EQ(rij.Tekst(), "Kozijn buiten (Kozijn)\t0\t" + MoneyToStrDec(false, 2, omtrek) + "\t");
  EXPECT_EQ(rij.tabs.at(0), (TAlineaTab{5800, TAlineaTabSoort::Rechts}));
  EXPECT_THAT(model.Tekst(), Not(HasSubstr("Deur")));
}

TEST_F(Meetstaat, DetailedStatementFromTheDemoLetterInPdf) {
  TBrief* meetstaat = MeetstaatBrief("Meetstaat");
  ASSERT_NE(meetstaat, nullptr);
  TPrintPrevMeetStaatForm form;
  const std::string pdf = home / "meetstaat.pdf";
  std::string document;
  runner.Then([&](QDialog&) {
    document = form.Document()->toPlainText().toStdString();
    form.ExportPdf(pdf);
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), meetstaat);
  ASSERT_TRUE(runner.Done());
  EXPECT_THAT(document, HasSubstr("Hoofddeel 2. Aantal: 2"));

  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("Hoofddeel 1."));
  EXPECT_THAT(tekst, HasSubstr("Onderstaande afmetingen zijn aangegeven voor"));
  EXPECT_THAT(tekst, HasSubstr("Omschrijving"));
  EXPECT_THAT(tekst, Not(HasSubstr("#@@#")));
  // Each frame's measures as the model gives them.
  TConcrBouwdeelList delen;
  Calc().CollectConcrBouwdelen(delen);
  for (TconcrBouwdeel* deel : delen) {
    const TMeetstaatRij rij = MeetstaatRij(*deel, OngepastInMeetstaat);
    for (int i : {2, 4, 9})
      EXPECT_THAT(tekst, HasSubstr(rij.teksten[i])) << deel->GetName();
  }
  const std::string png = home / "meetstaat";
  PopplerTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile",
                           QString::fromStdString(pdf), QString::fromStdString(png)});
  QImage pagina(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(pagina.isNull());
  int donker = 0;
  for (int y = 0; y < pagina.height(); ++y)
    for (int x = 0; x < pagina.width(); ++x)
      if (qGray(pagina.pixel(x, y)) < 128) ++donker;
  EXPECT_GT(donker, 200);
}
