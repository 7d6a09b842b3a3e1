// The consumption article chooser on the demo catalogue and project: its
// three sources and filters, the search switching to all articles, the time-
// and-material project without the calculation's articles, and the last
// chosen list counted per use, remembered and pruned.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "All/widgets/zylControls.h"
#include "UI/uiTestSupport.h"
#include "UI/verbruik/editLastChosenArtikelenFormU.h"
#include "UI/verbruik/kiesArtikelForm3U.h"
#include "classes/laatstGekozenU.h"
#include "classes/orders.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"

namespace {

// Plays a user who opens the chooser, clicks and closes it, and checks both the lists on the
// screen and what is remembered. A step queued with runner.Then runs inside the next Execute, so
// each Execute needs its step queued beforehand, and the step must close the form. Separate form
// objects share what is remembered through the catalogue's form state 1037, which is how a
// reopened chooser knows the earlier choices. The expected number of articles is counted from the
// catalogue, so it follows the demo data.
class KiesArtikelForm3Test : public TDemoCatalogusTest {
 protected:
  // TestApp comes first because widgets need the application, and the articles are provided before
  // the project is made from the same catalogue.
  KiesArtikelForm3Test() {
    TestApp();
    ZorgVoorDemoArtikelen(catalogus);
    project = MaakDemoProject(catalogus);
    for (int i = 0; i < catalogus.ArtikelCount(); ++i)
      if (catalogus.GetArtikel(i)->IsVisible()) ++zichtbaar;
  }
  // Returns the names in the order shown, so comparing with a list of one name also proves that
  // nothing else is shown.
  static std::vector<std::string> Getoond(const TKiesArtikelForm3& form) {
    std::vector<std::string> namen;
    for (int i = 0; i < form.lbIDObjecten->count(); ++i)
      namen.push_back(form.lbIDObjecten->item(i)->text().toStdString());
    return namen;
  }
  // Matches on the text shown, so of two articles with the same name the first row is given; -1
  // means not in the list.
  static int RijVan(const TKiesArtikelForm3& form, const TArtikel* artikel) {
    for (int i = 0; i < form.lbIDObjecten->count(); ++i)
      if (form.lbIDObjecten->item(i)->text().toStdString() == artikel->GetName()) return i;
    return -1;
  }
  // Destroyed before the catalogue it was made from, since that belongs to the base class.
  std::unique_ptr<TProject> project;
  int zichtbaar = 0;
  TScriptedRunner runner;
};

TEST_F(KiesArtikelForm3Test, SourcesFiltersAndTheSearch) {
  TArtikel* primer = catalogus.GetArtikelById(301);
  TArtikel* gloss = catalogus.GetArtikelById(302);
  ASSERT_NE(primer, nullptr);
  TKiesArtikelForm3 form;
  // Ignores the dialog it is handed and uses the captured `form`, whose own type gives access to
  // the controls.
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Kies het artikel");
    // First use: the calculation's articles, each once.
    EXPECT_TRUE(form.rbJustInOfferte->isChecked());
    EXPECT_TRUE(form.rbJustInOfferte->isEnabled());
    // With both articles found below, a count of 2 also rules out duplicates.
    EXPECT_EQ(form.lbIDObjecten->count(), 2);
    EXPECT_GE(RijVan(form, primer), 0);
    EXPECT_GE(RijVan(form, gloss), 0);
    EXPECT_FALSE(form.rbLaatstGekozen->isEnabled());  // nothing chosen before
    EXPECT_FALSE(form.actEditLastChosen->isEnabled());

    form.rbAllemaal->click();
    EXPECT_EQ(form.lbIDObjecten->count(), zichtbaar);
    // A main group filter keeps that group's articles only.
    form.cmbHfdArtGroepen->setCurrentIndex(form.cmbHfdArtGroepen->findText(
        QString::fromStdString(primer->GetHoofdArtikelGroep()->GetName())));
    // The group is picked before the filter goes on, so the click filters on the primer's main
    // group at once.
    form.cbFilterHfdArtGroep->click();
    EXPECT_GT(form.lbIDObjecten->count(), 0);
    // More than zero and fewer than all: the filter really removed something, which the loop alone
    // would not show.
    EXPECT_LT(form.lbIDObjecten->count(), zichtbaar);
    for (int i = 0; i < form.lbIDObjecten->count(); ++i)
      EXPECT_EQ(
          static_cast<TArtikel*>(ItemObject(form.lbIDObjecten->item(i)))->GetHoofdArtikelGroep(),
          primer->GetHoofdArtikelGroep());

    // Back to the calculation: filters off; then entering the search field
    // switches to all articles, and typing narrows them.
    form.rbJustInOfferte->click();
    EXPECT_FALSE(form.cbFilterHfdArtGroep->isChecked());
    // Switched on so that there is a filter for the search field to clear.
    form.cbFilterProducent->setChecked(true);
    form.edZoek->setFocus();
    // Lets pending events run, so that what entering the field sets off is done before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(form.rbAllemaal->isChecked());
    EXPECT_FALSE(form.cbFilterProducent->isChecked());
    // Typed in lower case, so finding the primer also shows that case is ignored.
    QTest::keyClicks(form.edZoek, QString::fromStdString(primer->GetName()).toLower());
    EXPECT_EQ(Getoond(form), std::vector<std::string>{primer->GetName()});

    // Choose both calculation articles.
    form.rbJustInOfferte->click();
    // Going back to the calculation's articles empties the search, otherwise selectAll would take
    // only the primer.
    EXPECT_EQ(form.edZoek->text(), QString());
    form.lbIDObjecten->selectAll();
    form.btnKies->click();
  });
  ASSERT_EQ(form.Execute(project->GetOrder(), true), mrOk);
  TArtikelList gekozen;
  form.GetSelectedArtikelen(gekozen);
  EXPECT_EQ(gekozen.Count(), 2);
  // Both articles are new to the list, so each gets an entry of its own with its first use.
  EXPECT_EQ(form.LaatstGekozen().Count(), 2);

  // Reopened: the remembered list is there; gloss chosen again leads it.
  TKiesArtikelForm3 weer;
  runner.Then([&](QDialog&) {
    EXPECT_TRUE(weer.rbJustInOfferte->isChecked());
    EXPECT_TRUE(weer.rbLaatstGekozen->isEnabled());
    weer.rbLaatstGekozen->click();
    EXPECT_EQ(weer.lbIDObjecten->count(), 2);
    // Clears what may be selected already, so that only gloss is counted by this choice.
    weer.lbIDObjecten->clearSelection();
    weer.lbIDObjecten->item(RijVan(weer, gloss))->setSelected(true);
    weer.btnKies->click();
  });
  ASSERT_EQ(weer.Execute(project->GetOrder(), true), mrOk);
  ASSERT_EQ(weer.LaatstGekozen().Count(), 2);
  // Gloss has now been chosen twice and the primer once, and the higher count comes first.
  EXPECT_EQ(weer.LaatstGekozen()[0]->GetArtikel(), gloss);
  EXPECT_EQ(weer.LaatstGekozen()[0]->GetAantal(), 2);
  TMemento& m = *catalogus.GetFormState(1037, -1);
  // The list is stored flat as pairs of article id and count: 302 at index 0, its count 2 at index
  // 1.
  EXPECT_EQ(m.IntList(1)->Get(0), 302);
  EXPECT_EQ(m.IntList(1)->Get(1), 2);
  EXPECT_TRUE(m.BoolList(0)->Get(2));  // "Laatst gekozen" remembered

  // Cancel counts nothing.
  TKiesArtikelForm3 afgebroken;
  runner.Then([&](QDialog&) { afgebroken.btnAfbreken->click(); });
  EXPECT_EQ(afgebroken.Execute(project->GetOrder(), true), mrCancel);
  // Still 2, the count from the second visit: the list was loaded but the cancelled visit added
  // nothing.
  EXPECT_EQ(afgebroken.LaatstGekozen()[0]->GetAantal(), 2);
}

TEST_F(KiesArtikelForm3Test, TimeAndMaterialAndQuickCalculationsOfferAllArticles) {
  // Remembered: "Alleen in offerte" with a pair naming a deleted article.
  TMemento& m = *catalogus.GetFormState(1037, -1);
  TFloatList bounds;
  for (float v : {100.0f, 100.0f, 400.0f, 500.0f})
    bounds.Add(v);
  // Empty, so saving writes no pairs of its own and the pair put in below is the one the form
  // finds.
  TartikelGekozenListO leeg;
  KiesArtikel3Bewaar(m, bounds, {true, false, false, false, false}, 0, 0, leeg);
  // No article has this id. Loading must drop the pair, count 3 included, which is why the list is
  // expected to be empty below.
  m.IntList(1)->Put(0, 999999);
  m.IntList(1)->Put(1, 3);

  project->SetRegiewerk(true);
  TKiesArtikelForm3 form;
  runner.Then([&](QDialog&) {
    // The remembered source is not available for such a project, so the form must fall back on all
    // articles.
    EXPECT_FALSE(form.rbJustInOfferte->isEnabled());
    EXPECT_TRUE(form.rbAllemaal->isChecked());
    EXPECT_EQ(form.lbIDObjecten->count(), zichtbaar);
    EXPECT_EQ(form.LaatstGekozen().Count(), 0);
    form.btnAfbreken->click();
  });
  form.Execute(project->GetOrder(), false);

  std::unique_ptr<TProject> snel = MaakSnelDemoProject(catalogus, 2);
  TKiesArtikelForm3 snelForm;
  runner.Then([&](QDialog&) {
    // Here the calculation's articles can still be picked, but the form does not start with them.
    EXPECT_TRUE(snelForm.rbJustInOfferte->isEnabled());
    EXPECT_TRUE(snelForm.rbAllemaal->isChecked());
    snelForm.btnAfbreken->click();
  });
  snelForm.Execute(snel->GetOrder(), false);
}

TEST_F(KiesArtikelForm3Test, PruningTheLastChosenList) {
  TKiesArtikelForm3 form;
  TArtikelList twee;
  twee.Add(catalogus.GetArtikelById(301));
  twee.Add(catalogus.GetArtikelById(302));
  // Fills the list directly, without showing the chooser; each article is counted once.
  TelGekozenArtikelen(form.LaatstGekozen(), twee);

  TeditLastChosenArtikelenForm wis;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(wis.windowTitle().toStdString(),
              "Wis aangevinkte artikelen uit lijst laatst gekozen");
    ASSERT_EQ(wis.lbArtikelen->count(), 2);
    // Ticked before cancelling, so the unchanged count proves that cancel overrules a tick.
    wis.lbArtikelen->item(0)->setCheckState(Qt::Checked);
    wis.CancelButton()->click();
  });
  wis.Execute(form.LaatstGekozen());
  EXPECT_EQ(form.LaatstGekozen().Count(), 2);  // cancel removes nothing

  runner.Then([&](QDialog&) {
    wis.lbArtikelen->item(0)->setCheckState(Qt::Checked);
    wis.OkButton()->click();
  });
  // Taken before Execute, because afterwards entry 1 is gone. Row 0 is ticked, so the article of
  // entry 1 is the one that must remain.
  TArtikel* blijft = form.LaatstGekozen()[1]->GetArtikel();
  EXPECT_EQ(wis.Execute(form.LaatstGekozen()), 1);
  ASSERT_EQ(form.LaatstGekozen().Count(), 1);
  EXPECT_EQ(form.LaatstGekozen()[0]->GetArtikel(), blijft);
}

}  // namespace
