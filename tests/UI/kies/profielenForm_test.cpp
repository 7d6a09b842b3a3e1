// The profiles window on the demo catalogue: a new profile, a copy, a line's
// article through the article chooser, and emptying.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest/QTest>
#include <map>

#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/kies/kiesIDObjectFormU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/kies/profielenFormU.h"
#include "UI/uiTestSupport.h"
#include "classes/bewerkingU.h"
#include "classes/normBoekU.h"
#include "compon/SortGrid.h"
#include "compon/zylButtons.h"
#include "demoCatalogusFixture.h"

class ProfielenForm : public TDemoCatalogusTest {
 protected:
  ProfielenForm() {
    TestApp();
    RegisterKiesForms();
    standaard = catalogus.Profielen().FindByName("Standaard");
    catalogus.Profielen().SetActiefProfiel(standaard);
    ui.calls.clear();
  }
  // A building part, an operation on it and an article its norms allow.
  bool ZoekRegel(TBouwdeel*& bouwdeel, TBewerking*& bewerking, TArtikel*& artikel) {
    for (int b = 0; b < catalogus.BouwdeelCount(); ++b)
      for (int w = 0; w < catalogus.BewerkingCount(); ++w) {
        TArtikelGroepList groepen;
        NormBoek().GetArtikelGroepen(catalogus.GetBouwdeel(b), catalogus.GetBewerking(w), groepen);
        for (TArtikelGroep* g : groepen)
          for (int a = 0; a < catalogus.ArtikelCount(); ++a)
            if (catalogus.GetArtikel(a)->GetArtikelGroep() == g &&
                catalogus.GetArtikel(a)->IsVisible()) {
              bouwdeel = catalogus.GetBouwdeel(b);
              bewerking = catalogus.GetBewerking(w);
              artikel = catalogus.GetArtikel(a);
              return true;
            }
      }
    return false;
  }
  Tprofiel* standaard = nullptr;
  TScriptedRunner runner;
};

TEST_F(ProfielenForm, NewCopyArticleEmptyAndRemove) {
  ASSERT_NE(standaard, nullptr);
  TBouwdeel* bouwdeel = nullptr;
  TBewerking* bewerking = nullptr;
  TArtikel* artikel = nullptr;
  ASSERT_TRUE(ZoekRegel(bouwdeel, bewerking, artikel));
  TprofielenForm form;
  Tprofiel* nieuw = nullptr;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.Getoond(), standaard);
    EXPECT_EQ(form.cbProfielen->currentText().toStdString(), "Standaard");
    // "Nieuw": the edit dialog for the proposed name.
    runner.Then([&](QDialog& dialog) {
      auto& edit = dynamic_cast<TeditProfielForm&>(dialog);
      EXPECT_EQ(edit.edMenu->text().toStdString(), "Profiel_2");
      edit.OkButton()->click();
    });
    form.Actie("Nieuw")->trigger();
    nieuw = form.Getoond();
    ASSERT_NE(nieuw, standaard);
    EXPECT_EQ(nieuw->GetName(), "Profiel_2");
    EXPECT_EQ(nieuw->GetOmschrijving(), "Omschrijving van Profiel_2");
    EXPECT_EQ(catalogus.Profielen().GetActiefProfiel(), nieuw);
    EXPECT_EQ(form.cbProfielen->currentText().toStdString(), "Profiel_2");

    // A line, its article chosen again through the ellipsis.
    nieuw->AddProfielRegel(-1, bewerking, false, true, artikel, bouwdeel);
    form.KiesProfiel(nieuw, false);
    EXPECT_EQ(form.Grid()->Cells(0, 1), bewerking->GetName());
    EXPECT_EQ(form.Grid()->Cells(3, 1), artikel->GetName());
    TArtikel* anderArtikel = nullptr;
    runner.Then([&](QDialog& dialog) {
      auto& kiezer = dynamic_cast<TKiesArtikelForm2&>(dialog);
      EXPECT_EQ(kiezer.cbSave->text().toStdString(), "Opslaan in profiel");
      ASSERT_GT(kiezer.lbIDObjecten->count(), 0);
      kiezer.lbIDObjecten->setCurrentRow(kiezer.lbIDObjecten->count() - 1);
      anderArtikel = kiezer.SelectedArtikel();
      kiezer.btnKies->click();
    });
    form.KiesArtikel(1);
    EXPECT_EQ(nieuw->GetRegel(0)->GetArtikel(), anderArtikel);
    EXPECT_EQ(form.Grid()->Cells(3, 1), anderArtikel->GetName());
    // In the selected row only the article is written white.
    form.Grid()->SetRow(1);
    for (int col = 0; col < 4; ++col) {
      TFormatOptions format;
      TEditorKind kind = ekPlain;
      form.Grid()->OnGetCellFormat(nullptr, col, 1, gdSelected, format, kind);
      EXPECT_EQ(format.Font.Color, col == 3 ? clWhiteColor : clBlack) << col;
    }
    // The white article stands on the selection's colour, as drawn: not on
    // the cell's own white.
    form.resize(900, 500);
    form.show();
    QApplication::processEvents();
    const QImage beeld = form.Grid()->viewport()->grab().toImage();
    const QRect cel = form.Grid()->CellRect(3, 1);
    ASSERT_TRUE(cel.isValid());
    const QColor achter = beeld.pixelColor(cel.left() + 2, cel.center().y());
    EXPECT_NE(achter, QColor(Qt::white)) << achter.name().toStdString();
    // The menus and the tool bar hold the profile's actions.
    auto* menu = form.findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    QStringList menus;
    for (QAction* a : menu->actions())
      menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Bestand", "Profielen", "ProfielRegel"}));
    auto* balk = form.findChild<QToolBar*>();
    ASSERT_NE(balk, nullptr);
    EXPECT_EQ(balk->actions().size(), 3);

    // The copy takes the lines and becomes the shown profile.
    form.Actie("Kopieer")->trigger();
    Tprofiel* kopie = form.Getoond();
    EXPECT_EQ(kopie->GetName(), "Profiel_21");
    EXPECT_EQ(kopie->GetOmschrijving(), "omschrijving");
    EXPECT_EQ(kopie->AantalRegels(), 1);

    // Emptying asks first; Nee keeps the lines.
    ui.answers["Waarschuw"] = mrNo;
    form.Actie("MaakLeeg")->trigger();
    EXPECT_EQ(kopie->AantalRegels(), 1);
    ui.answers["Waarschuw"] = mrYes;
    form.Actie("MaakLeeg")->trigger();
    EXPECT_EQ(kopie->AantalRegels(), 0);
    EXPECT_FALSE(form.Actie("MaakLeeg")->isEnabled());

    form.Actie("Sluiten")->trigger();
  });
  EXPECT_EQ(form.Execute(catalogus.Profielen(), nullptr), mrOk);
  const std::vector<std::string> vragen = ui.CallsOf("Waarschuw");
  ASSERT_EQ(vragen.size(), 2u);
  EXPECT_EQ(vragen[0].rfind(
                "Profiel leeg maken|U gaat nu alle profielregels wissen. Wilt u doorgaan?", 0),
            0u);
}

// The fields are named "Naam" and "Omschrijving", the buttons grouped under
// "Profiel" and "Profielregel"; the "Edit menu" buttons show only while a
// profile is chosen, and come when the painter chooses one.
TEST_F(ProfielenForm, TheEditButtonsShowOnlyWhileAProfileIsChosen) {
  ASSERT_NE(standaard, nullptr);
  catalogus.Profielen().SetActiefProfiel(nullptr);
  TprofielenForm form;
  runner.Then([&](QDialog&) {
    QStringList labels;
    for (QLabel* label : form.findChildren<QLabel*>())
      if (label->isVisible()) labels << label->text();
    EXPECT_TRUE(labels.contains("Naam") && labels.contains("Omschrijving"))
        << labels.join(QLatin1Char('|')).toStdString();
    std::map<QString, QStringList> groepen;
    for (QGroupBox* groep : form.findChildren<QGroupBox*>())
      for (TZylBitButton* knop : groep->findChildren<TZylBitButton*>())
        groepen[groep->title()] << knop->text();
    EXPECT_EQ(groepen["Profiel"].join(QLatin1Char('|')).toStdString(),
              "Nieuw|Kopieer|Verwijder|Maak leeg");
    EXPECT_EQ(groepen["Profielregel"].join(QLatin1Char('|')).toStdString(), "Verwijder");

    EXPECT_EQ(form.Getoond(), nullptr);
    EXPECT_EQ(form.cbProfielen->currentIndex(), -1);
    EXPECT_FALSE(form.EditMenuName->isVisible());
    EXPECT_FALSE(form.EditOmschrijving->isVisible());
    form.cbProfielen->setFocus();
    QTest::keyClick(form.cbProfielen, Qt::Key_Down);
    EXPECT_NE(form.Getoond(), nullptr);
    EXPECT_TRUE(form.EditMenuName->isVisible());
    EXPECT_TRUE(form.EditOmschrijving->isVisible());
    form.Actie("Sluiten")->trigger();
  });
  form.Execute(catalogus.Profielen(), nullptr);
  EXPECT_TRUE(runner.Done());
}
