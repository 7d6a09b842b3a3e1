// The pane chooser's filters on the demo panes, the build-up editor's
// up-downs within their bounds and its coating question, and the glass
// article form that shows only its message, alone and in the article window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "All/widgets/zylControls.h"
#include "UI/master/artikelenFormU.h"

#include "UI/glass/glasArtikelFormU.h"
#include "UI/glass/kiesGlasFormU.h"
#include "UI/glass/ruitFormU.h"
#include "classes/Glas/glasGlobalsU.h"
#include "classes/glasCalculatorU.h"
#include "compon/SortGrid.h"
#include "glasDemoFixture.h"

namespace {

TRuit* DemoRuit(TDemoSessie& catalogus, int id) {
  TRuitList ruiten;
  catalogus.GetGlasRuiten(ruiten);
  return dynamic_cast<TRuit*>(catalogus.GetArtikelById(id));
}

// A click on the list's item that holds the object.
void KlikOp(QListWidget* lijst, const TObject* object) {
  for (int r = 0; r < lijst->count(); ++r)
    if (ItemObject(lijst->item(r)) == object) {
      lijst->scrollToItem(lijst->item(r));
      QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {},
                        lijst->visualItemRect(lijst->item(r)).center());
      for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
      return;
    }
  ADD_FAILURE() << "niet in " << lijst->objectName().toStdString();
}

}  // namespace

TEST_F(TGlasDemoTest, TheChooserListsByNENProducerAndKind) {
  full->SetGlasLocatie({10, 1, false});
  TGlasCalculator* calculator = full->GetGlasCalculator();
  TconcrRuit ruit;
  ruit.SetBreedteMM(1000);
  ruit.SetHoogteMM(500);
  runner.Then([&](QDialog& dialog) {
    auto& kiezer = static_cast<TKiesGlasForm&>(dialog);
    EXPECT_EQ(kiezer.GetClassID(), 1027);
    EXPECT_TRUE(kiezer.ProfielBox()->isChecked());
    EXPECT_TRUE(kiezer.DikteKnop()->isChecked());
    // "Volgens NEN" without a wind-pressure table: nothing is "Ja".
    EXPECT_EQ(kiezer.Lijst().Count(), 0);
    EXPECT_EQ(kiezer.GetGekozenRuit(), nullptr);
    kiezer.NegeerNENKnop()->click();
    ASSERT_EQ(kiezer.Lijst().Count(), 1);
    EXPECT_EQ(kiezer.Lijst().Get(0)->GetID(), 306);  // single glass only
    EXPECT_EQ(kiezer.Grid()->Cells(6, 1), "Onbekend");
    kiezer.SelecteerRuit(kiezer.Lijst().Get(0));
    EXPECT_NE(kiezer.InfoLabel()->text().indexOf(QStringLiteral("Code: 4")), -1);
    EXPECT_NE(kiezer.KopLabel()->text().indexOf(QStringLiteral("Oppervlakte: 0,50 m2")), -1);
    // The producer filter keeps the selection while the pane stays listed.
    ASSERT_GE(kiezer.FabrikantCombo()->count(), 1);
    kiezer.FabrikantFilter()->click();
    EXPECT_EQ(kiezer.GetGekozenRuit(), kiezer.Lijst().Count() ? kiezer.Lijst().Get(0) : nullptr);
    kiezer.OkButton()->click();
  });
  TKiesGlasForm kiezer;
  EXPECT_EQ(kiezer.Execute("Kies glas", true, *calculator, ruit, GlasSoortGeen, false, false),
            mrOk);
  EXPECT_TRUE(runner.Done());

  // Hardened glass is not in the demo: the list stays empty.
  runner.Then([&](QDialog& dialog) {
    auto& tweede = static_cast<TKiesGlasForm&>(dialog);
    tweede.NegeerNENKnop()->click();
    EXPECT_EQ(tweede.Lijst().Count(), 0);
    tweede.CancelButton()->click();
  });
  TKiesGlasForm tweede;
  EXPECT_EQ(tweede.Execute("Kies glas", true, *calculator, ruit, GlasSoortFT, false, false),
            mrCancel);
}

TEST_F(TGlasDemoTest, TheBuildUpEditorsUpDownsStayWithinBoundsAndACoatingCanBeRemoved) {
  TRuit* ruit = DemoRuit(catalogus, 307);
  ASSERT_NE(ruit, nullptr);
  ASSERT_EQ(ruit->GetCode(), "4-15-4");
  ruit->GetBlad(0)->SetBuitenCoating(CoatingGecoat);
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TruitForm&>(dialog);
    EXPECT_EQ(form.GetClassID(), 1033);
    ASSERT_EQ(form.Bladen().size(), 2u);
    EXPECT_EQ(form.SoortLabel()->text().toStdString(), "Isolerend glas");
    EXPECT_EQ(form.CodeLabel()->text().toStdString(), "|4-15-4");
    ASSERT_EQ(form.Lagen().size(), 2u);
    EXPECT_EQ(form.Lagen()[0]->width(), 40);
    EXPECT_EQ(form.Lagen()[0]->toolTip().toStdString(), "1 laag van de buitenruit");
    EXPECT_EQ(form.Spouwen()[0]->width(), 150);

    // Layers: 1 to 19 mm; a cavity: 1 to 39 mm.
    QSpinBox* laag = form.LaagUpDowns()[0];
    struct Case {
      QSpinBox* upDown;
      int gevraagd, waarde;
    };
    for (const Case& c : {Case{laag, 0, 1}, Case{laag, 20, 19}, Case{laag, 6, 6},
                          Case{form.SpouwUpDowns()[0], 40, 39}, Case{form.SpouwUpDowns()[0], 0, 1},
                          Case{form.SpouwUpDowns()[0], 12, 12}}) {
      c.upDown->setValue(c.gevraagd);
      EXPECT_EQ(c.upDown->value(), c.waarde) << c.gevraagd;
    }
    laag->setValue(19);
    laag->stepUp();
    EXPECT_EQ(ruit->GetBlad(0)->GetPlaat(0)->GetDikte(), 19);
    laag->setValue(6);
    EXPECT_EQ(form.Lagen()[0]->width(), 60);
    EXPECT_EQ(ruit->GetSpouw(0)->GetDikte(), 12);
    EXPECT_EQ(form.CodeLabel()->text().toStdString(), "|6-12-4");
    VerwerkGlas();
    EXPECT_EQ(form.Spouwen()[0]->width(), 120);

    // The coating: Nee keeps it, Ja removes it and the code follows.
    ASSERT_EQ(form.Coatings().size(), 1u);
    glasUi.answers["Waarschuw"] = mrNo;
    form.KlikCoating(*form.Coatings()[0]);
    EXPECT_EQ(ruit->GetBlad(0)->GetBuitenCoating(), CoatingGecoat);
    glasUi.answers["Waarschuw"] = mrOk;
    form.KlikCoating(*form.Coatings()[0]);
    EXPECT_EQ(ruit->GetBlad(0)->GetBuitenCoating(), CoatingOngecoat);
    EXPECT_EQ(form.CodeLabel()->text().toStdString(), "6-12-4");
    VerwerkGlas();
    EXPECT_TRUE(form.Coatings().empty());
    EXPECT_EQ(glasUi.CallsOf("Waarschuw")[0],
              "Verwijderen coating|Wilt u deze coating vewijderen J/N|True|False|7");

    // Two layers in the inner leaf: laminated, and one more panel.
    TglasForm* binnen = form.Bladen()[1];
    binnen->LagenCombo()->setCurrentIndex(1);
    emit binnen->LagenCombo()->activated(1);
    EXPECT_EQ(ruit->GetBlad(1)->GetAantalPlaten(), 2);
    EXPECT_EQ(form.Lagen().size(), 3u);
    EXPECT_TRUE(form.CodeLabel()->text().startsWith(QStringLiteral("6-12-")));
    form.close();
  });
  TruitForm form;
  form.Execute("Bewerk de ruit " + ruit->GetName(), *ruit);
  EXPECT_TRUE(runner.Done());
}

TEST_F(TGlasDemoTest, AGlassArticleShowsOnlyItsMessage) {
  TRuit* ruit = DemoRuit(catalogus, 307);
  ASSERT_NE(ruit, nullptr);
  TglasArtikelForm form;
  form.resize(500, 300);
  form.ShowArtikel(ruit, [] { return false; }, {});
  EXPECT_TRUE(form.MeldingLabel()->isVisible());
  EXPECT_EQ(form.MeldingLabel()->text().toStdString(), "In deze versie nog geen glas");
  EXPECT_EQ(form.MeldingLabel()->geometry(), form.rect());
  EXPECT_EQ(form.MeldingLabel()->alignment(), Qt::AlignCenter);
  EXPECT_FALSE(form.NaamEdit()->isVisible());
  EXPECT_FALSE(form.IsolatieKlasseCombo()->isVisible());
  // The demo panes are not in group 60: no insulation class to choose.
  EXPECT_FALSE(form.IsolatieKlasseCombo()->isEnabled());
  EXPECT_EQ(form.NaamEdit()->text().toStdString(), ruit->GetName());
}

// In the article window a pane's editor shows only its message; the fields
// it hides take nothing: "abc" typed into the price and left with Tab leaves
// the field and the pane's price as they were, without a word.
TEST_F(TGlasDemoTest, ThePaneEditorOfTheArticleWindowTakesNothingTypedIntoItsPrice) {
  TRuit* ruit = DemoRuit(catalogus, 307);
  ASSERT_NE(ruit, nullptr);
  ASSERT_NE(ruit->GetPrijs(), nullptr);
  const TMoney inkoop = ruit->GetPrijs()->GetInkoop();
  // What reading the demo's glass information said is not this test's.
  glasUi.calls.clear();
  runner.Then([&](QDialog& dialog) {
    auto& form = static_cast<TArtikelenForm&>(dialog);
    KlikOp(form.lbHoofdArtikelgroepen, ruit->GetArtikelGroep()->GetHoofdArtikelGroep());
    KlikOp(form.lbArtikelGroepen, ruit->GetArtikelGroep());
    KlikOp(form.lbArtikelen, ruit);
    ASSERT_EQ(form.SelectedArtikel(), ruit);
    auto* editor = dynamic_cast<TglasArtikelForm*>(form.Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->MeldingLabel()->isVisible());
    auto* prijs = editor->findChild<QLineEdit*>(QStringLiteral("edInkoop"));
    ASSERT_NE(prijs, nullptr);
    const QString was = prijs->text();
    prijs->setFocus();
    QTest::keyClick(prijs, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(prijs, QStringLiteral("abc"));
    QTest::keyClick(prijs, Qt::Key_Tab);
    VerwerkGlas();
    EXPECT_EQ(prijs->text(), was);
    EXPECT_FALSE(prijs->isVisible());
    form.close();
  });
  TArtikelenForm form;
  form.Execute();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(glasUi.CallsOf("ShowMessage"), std::vector<std::string>{});
  EXPECT_EQ(ruit->GetPrijs()->GetInkoop(), inkoop);
}
