// The article window on a started demo session: a new article refuses to be
// left without its supplier, gets its supplier, price and packaging and is
// copied; "Wijzig prijzen" raises, takes back and raises again, and after a
// new start the database holds the final prices. Deleting the last article
// selects the new last one, asked or, in data-entry mode, hidden or wiped;
// data-entry mode shows ids, makes program articles and refuses copies.
// The price grid alone: a bulk change left with "Afbreken" is taken back on
// Ja, a single cell is stored at once, two raises are undone one by one, and
// an article taken out of the selection keeps the price it was given.
#include "UI/master/artikelenFormU.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <cstdlib>
#include <optional>

#include "All/widgets/zylControls.h"

#include "All/invoerModusAan.h"
#include "DataAccess/sessionInstallFixture.h"
#include "UI/master/artikelHideOrWipeFormU.h"
#include "UI/master/artikelPrijzenFormU.h"
#include "UI/master/geenGlasFormU.h"
#include "UI/master/verpakkingInfoFormU.h"
#include "UI/master/vraagPercentageFormsU.h"
#include "UI/master/wijzigPrijzenWizardU.h"
#include "UI/programCloseDown.h"
#include "UI/stamgegevensStappen.h"
#include "classes/Glas/ruitU.h"
#include "classes/artikelPrijsRegelsU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "compon/SortGrid.h"

namespace {

class ArtikelenVenster : public TSessionInstallTest {
 protected:
  ArtikelenVenster() {
    TestApp();
    Create().Initialize();
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  // The first two visible articles with a purchase price.
  static void TweeGeprijsdeArtikelen(TArtikelList& lijst) {
    for (TArtikel* a : ZylSession().Artikelen())
      if (a->IsVisible() && a->GetPrijs() != nullptr && a->GetPrijs()->GetInkoop() > 0 &&
          lijst.Count() < 2)
        lijst.Add(a);
    ASSERT_EQ(lijst.Count(), 2);
  }
  TScriptedRunner runner;
};

}  // namespace

TEST_F(ArtikelenVenster, NewArticleCopyAndPricesRaisedRestoredAndRaisedAgain) {
  THoofdArtikelGroep* hoofd = HoofdgroepMetVerpakking();
  Tproducent* producent = AndereProducent();
  ASSERT_NE(hoofd, nullptr);
  ASSERT_NE(producent, nullptr);
  TArtikelenForm form;
  const std::string hoofdNaam = hoofd->GetName();
  const int producentId = producent->GetID();

  runner.Then([&](QDialog&) {
    ASSERT_GT(form.lbHoofdArtikelgroepen->count(), 0);
    EXPECT_EQ(form.lbHoofdArtikelgroepen->currentRow(), 0);
    EXPECT_EQ(form.Editor() != nullptr, form.SelectedArtikel() != nullptr);
    KiesInLijst(form.lbHoofdArtikelgroepen, hoofdNaam);
    ASSERT_EQ(form.SelectedHoofdgroep(), hoofd);
    ASSERT_GT(form.lbArtikelGroepen->count(), 0);
    TArtikelGroep* groep = form.SelectedGroep();

    // New: no supplier yet, so the article holds the selection.
    ASSERT_TRUE(form.actNieuwArtikel->isEnabled());
    form.actNieuwArtikel->trigger();
    TArtikel* nieuw = form.SelectedArtikel();
    ASSERT_NE(nieuw, nullptr);
    EXPECT_EQ(nieuw->GetName(), "(Nieuw)");
    EXPECT_TRUE(nieuw->IsUserItem());
    if (form.lbArtikelGroepen->count() > 1) {
      form.lbArtikelGroepen->setCurrentRow(form.lbArtikelGroepen->currentRow() == 0 ? 1 : 0);
      EXPECT_EQ(form.SelectedGroep(), groep);
      EXPECT_EQ(form.SelectedArtikel(), nieuw);
      ASSERT_FALSE(Meldingen().empty());
      EXPECT_EQ(Meldingen().back(), "De fabrikant is nog niet ingevuld");
    }

    auto* editor = dynamic_cast<TGeenGlasForm*>(form.Editor());
    ASSERT_NE(editor, nullptr);
    VulArtikelIn(*editor, producent->GetName(), "Proefverf");
    EXPECT_EQ(nieuw->GetProducent(), producent);
    EXPECT_EQ(form.lbArtikelen->currentItem()->text().toStdString(), "ProefverfXXX");
    // An invalid price is refused and stays to be mended; nothing is stored.
    TypEnVerlaat(editor->edInkoop, "12,3x");
    EXPECT_EQ(editor->edInkoop->text().toStdString(), "12,3x");
    EXPECT_EQ(Meldingen().back(), "x is niet toegestaan voor een getal");
    EXPECT_EQ(nieuw->GetPrijs()->GetInkoop(), 0);
    TypEnVerlaat(editor->edInkoop, "-1");
    EXPECT_EQ(Meldingen().back(), "De prijs mag niet negatief zijn");
    TypEnVerlaat(editor->edInkoop, "12,34");
    EXPECT_EQ(nieuw->GetPrijs()->GetInkoop(), 123400);

    // The packaging: a size of 0 keeps the dialog open.
    ASSERT_TRUE(editor->actEditVerpakking->isEnabled());
    runner.Then([&](QDialog& d) {
      auto& v = dynamic_cast<TVerpakkingInfoForm&>(d);
      ASSERT_GT(v.lbVerpakkingen->count(), 1);
      EXPECT_EQ(v.lbVerpakkingen->item(0)->text().toStdString(), "Onbekend");
      EXPECT_FALSE(v.edSize->isEnabled());
      v.lbVerpakkingen->setCurrentRow(1);
      EXPECT_TRUE(v.edSize->isEnabled());
      EXPECT_EQ(v.lblVerpakkingInfo->text().toStdString().rfind("Eén ", 0), 0u);
      v.edSize->setText(QStringLiteral("0"));
      v.OkAction()->trigger();
      EXPECT_TRUE(v.isVisible());
      EXPECT_EQ(Meldingen().back(), "De verpakking mag niet grootte 0 of minder hebben");
      KiesVerpakking(v, "2,5");
    });
    editor->actEditVerpakking->trigger();
    ASSERT_NE(nieuw->GetVerpakking(), nullptr);
    EXPECT_DOUBLE_EQ(nieuw->GetVerpakking()->GetGrootte(), 2.5);
    EXPECT_NE(editor->lblVerpakkingInfo->text().toStdString(), "Onbekend");
    // The price is per package now; the stored unit price did not change.
    EXPECT_EQ(nieuw->GetPrijs()->GetInkoop(), 123400);
    // "Onbekend" takes the packaging away again.
    runner.Then([](QDialog& d) {
      auto& v = dynamic_cast<TVerpakkingInfoForm&>(d);
      EXPECT_EQ(v.edSize->text().toStdString(), "2,5");
      v.lbVerpakkingen->setCurrentRow(0);
      v.OkAction()->trigger();
    });
    editor->actEditVerpakking->trigger();
    EXPECT_EQ(nieuw->GetVerpakking(), nullptr);
    EXPECT_EQ(editor->lblVerpakkingInfo->text().toStdString(), "Onbekend");
    nieuw->update();

    // The copy: its own price, a user item, selected.
    form.actKopieerArtikel->trigger();
    TArtikel* kopie = form.SelectedArtikel();
    ASSERT_NE(kopie, nullptr);
    EXPECT_NE(kopie, nieuw);
    EXPECT_EQ(kopie->GetName(), "kopie van Proefverf");
    EXPECT_TRUE(kopie->IsUserItem());
    ASSERT_NE(kopie->GetPrijs(), nullptr);
    EXPECT_NE(kopie->GetPrijs(), nieuw->GetPrijs());
    EXPECT_EQ(kopie->GetPrijs()->GetInkoop(), 123400);
    EXPECT_NE(kopie->GetID(), -1);

    WijzigPrijzenStappen(
        runner, hoofdNaam, producent->GetName(), {"Proefverf"}, [&](TArtikelPrijzenForm& prijzen) {
          EXPECT_EQ(prijzen.grArtikelen->RowCount(), 3);
          EXPECT_EQ(prijzen.grArtikelen->Cells(TArtikelPrijzenForm::kolInkoop, 1), "12,34");
          runner.Then(PercentageAntwoord("10"));
          prijzen.WijzigInkoopprijzen->trigger();
          // The price that is used, as the article window shows it.
          EXPECT_EQ(prijzen.grArtikelen->Cells(TArtikelPrijzenForm::kolInkoop, 1), "13,574");
          EXPECT_TRUE(prijzen.actUndo->isEnabled());
          prijzen.actUndo->trigger();
          EXPECT_EQ(prijzen.grArtikelen->Cells(TArtikelPrijzenForm::kolInkoop, 2), "12,34");
          EXPECT_FALSE(prijzen.actUndo->isEnabled());
          runner.Then(PercentageAntwoord("-10"));
          prijzen.WijzigInkoopprijzen->trigger();
          prijzen.Next->trigger();
        });
    form.WijzigPrijzen->trigger();
    EXPECT_EQ(nieuw->GetPrijs()->GetInkoop(), 111060);
    // The editor shows the price that is used.
    EXPECT_EQ(editor->edInkoop->text().toStdString(), "11,106");
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_TRUE(runner.Done());

  // Started again: both prices are in the database.
  CloseDownAsTheProgramDoes();
  Create().Initialize();
  for (const char* naam : {"Proefverf", "kopie van Proefverf"}) {
    TArtikel* a = ZoekArtikel(naam);
    ASSERT_NE(a, nullptr) << naam;
    ASSERT_NE(a->GetPrijs(), nullptr);
    EXPECT_EQ(a->GetPrijs()->GetInkoop(), 111060) << naam;
    EXPECT_EQ(a->GetProducent()->GetID(), producentId);
  }
}

// A program article raised by "Wijzig prijzen" can be restored at once, and
// the selling price shows with the decimals it is used with, as the wizard
// shows it (12,345 stays 12,345).
TEST_F(ArtikelenVenster, APriceRaisedByTheWizardIsRestorableAndShowsOneRounding) {
  TArtikel* artikel = nullptr;
  for (TArtikel* a : ZylSession().Artikelen())
    if (artikel == nullptr && a->IsVisible() && a->IsProgramItem() && a->GetPrijs() != nullptr &&
        a->GetPrijs()->GetInkoop() > 0 && a->GetProducent() != nullptr &&
        a->GetArtikelGroep()->GetHoofdArtikelGroep()->GetName() != "Glas" && !a->CanReset())
      artikel = a;
  ASSERT_NE(artikel, nullptr);
  const std::string hoofdNaam = artikel->GetArtikelGroep()->GetHoofdArtikelGroep()->GetName();
  TArtikelenForm form;
  runner.Then([&](QDialog&) {
    form.ArtikelGevonden(artikel);
    ASSERT_EQ(form.SelectedArtikel(), artikel);
    EXPECT_FALSE(form.actReset->isEnabled());
    WijzigPrijzenStappen(runner, hoofdNaam, artikel->GetProducent()->GetName(),
                         {artikel->GetName()}, [&](TArtikelPrijzenForm& prijzen) {
                           runner.Then(PercentageAntwoord("10"));
                           prijzen.WijzigInkoopprijzen->trigger();
                           prijzen.Next->trigger();
                         });
    form.WijzigPrijzen->trigger();
    EXPECT_TRUE(form.actReset->isEnabled());
    // Sold at cost: the selling price is the purchase price, in cents.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TBaseArtikelForm* editor = form.Editor();
    for (const auto& [edit, tekst] :
         {std::pair{editor->edPercVerkoop, "0"}, std::pair{editor->edInkoop, "12,345"}}) {
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, tekst);
      QTest::keyClick(edit, Qt::Key_Tab);
    }
    EXPECT_EQ(editor->lblVerkoop->text().toStdString(), "12,345");
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_TRUE(runner.Done());
}

TEST_F(ArtikelenVenster, RowColoursAndTheLegendFollowAllArticles) {
  TArtikelGroep* groep = nullptr;
  for (TArtikelGroep* g : ZylSession().ArtikelGroepen())
    if (groep == nullptr && g->GetHoofdArtikelGroep()->GetID() != 9 && g->AantalArtikelen() > 0 &&
        g->GetArtikel(0)->IsProgramItem())
      groep = g;
  ASSERT_NE(groep, nullptr);
  Tproducent* producent = AndereProducent();
  ASSERT_NE(producent, nullptr);
  TArtikelenForm form;
  // A new article of the window, made complete.
  auto nieuwArtikel = [&](const char* naam) {
    form.actNieuwArtikel->trigger();
    TArtikel* a = form.SelectedArtikel();
    a->SetName(naam);
    a->SetProducent(producent);
    if (a->HeeftKenmerk(kmGlans)) a->SetGlans(ZylSession().GetGlans(0));
    if (a->HeeftKenmerk(kmHoutzwaarte)) a->SetHoutzwaarte(ZylSession().GetHoutzwaarte(0));
    a->update();
    form.Editor()->LoadArtikel();
    return a;
  };
  runner.Then([&](QDialog&) {
    // The program article changed in price turns grey, a new one is white
    // and a hidden one is shown in yellow only with "Alle artikelen".
    TArtikel* gewijzigd = groep->GetArtikel(0);
    form.ArtikelGevonden(gewijzigd);
    ASSERT_EQ(form.SelectedGroep(), groep);
    TArtikel* eigen = nieuwArtikel("Eigen verf");
    TArtikel* weg = nieuwArtikel("Weg verf");
    form.ArtikelGevonden(gewijzigd);
    EXPECT_FALSE(form.lblOnzichtbaar->isVisible());
    gewijzigd->GetPrijs()->SetPercVerkoop(gewijzigd->GetPrijs()->GetPercVerkoop() + 10000);
    gewijzigd->update();
    weg->Hide();
    weg->update();
    form.cbAllArtikelen->setChecked(true);
    EXPECT_TRUE(form.lblOnzichtbaar->isVisible());
    auto kleurVan = [&](TArtikel* a) {
      for (int i = 0; i < form.lbArtikelen->count(); ++i)
        if (ItemObject(form.lbArtikelen->item(i)) == a)
          return form.lbArtikelen->item(i)->background().color();
      return QColor();
    };
    EXPECT_EQ(kleurVan(gewijzigd), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(kleurVan(eigen), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(kleurVan(weg), QColor(0xFF, 0xFF, 0x00));
    form.resize(1100, 700);
    // The editor shows the own article; the other two rows keep their colour.
    KiesInLijst(form.lbArtikelen, "Eigen verf");
    ASSERT_EQ(form.Editor()->GetArtikel(), eigen);
    for (int i = 0; i < form.lbArtikelen->count(); ++i) {
      auto* a = dynamic_cast<TArtikel*>(ItemObject(form.lbArtikelen->item(i)));
      if (a == eigen) continue;
      EXPECT_EQ(RijKleurOpScherm(form.lbArtikelen, form.lbArtikelen->item(i)),
                form.lbArtikelen->item(i)->background().color())
          << a->GetName();
    }
    if (const char* shot = std::getenv("ZYL_ARTIKELEN_SHOT"))
      form.grab().save(QString::fromUtf8(shot));
    // "Herstel" puts the changed article back as installed: white again.
    KiesInLijst(form.lbArtikelen, gewijzigd->GetName());
    ASSERT_TRUE(form.actReset->isEnabled());
    const TMoney installed = gewijzigd->GetPrijs()->GetPercVerkoop() - 10000;
    form.actReset->trigger();
    EXPECT_EQ(gewijzigd->GetPrijs()->GetPercVerkoop(), installed);
    EXPECT_FALSE(form.actReset->isEnabled());
    form.lbArtikelen->setCurrentRow(1);
    EXPECT_EQ(kleurVan(gewijzigd), QColor(0xFF, 0xFF, 0xFF));
    form.Afsluiten->trigger();
  });
  form.Execute();
}

TEST_F(ArtikelenVenster, PriceGridUndoesBulkChangesOnCancelAndKeepsCellEdits) {
  TArtikelList lijst;
  ASSERT_NO_FATAL_FAILURE(TweeGeprijsdeArtikelen(lijst));
  const TMoney eerste = lijst.Get(0)->GetPrijs()->GetInkoop();
  const int tweedeId = lijst.Get(1)->GetID();
  TArtikelPrijzenForm form;
  runner.Then([&](QDialog&) {
    // Two raises, then "Herstel" twice: back where it started.
    runner.Then(PercentageAntwoord("10"));
    form.WijzigInkoopprijzen->trigger();
    runner.Then(PercentageAntwoord("20"));
    form.WijzigInkoopprijzen->trigger();
    EXPECT_EQ(lijst.Get(0)->GetPrijs()->GetInkoop(),
              VerhoogdeInkoop(VerhoogdeInkoop(eerste, 100000), 200000));
    form.actUndo->trigger();
    form.actUndo->trigger();
    EXPECT_EQ(lijst.Get(0)->GetPrijs()->GetInkoop(), eerste);
    // Invalid cell text is refused with the number check's message.
    std::string tekst = "1,2,3";
    EXPECT_FALSE(form.ValideerCel(TArtikelPrijzenForm::kolInkoop, 1, tekst));
    EXPECT_FALSE(Meldingen().empty());
    // A cell edit is stored at once and not undone.
    tekst = "7,5";
    EXPECT_TRUE(form.ValideerCel(TArtikelPrijzenForm::kolInkoop, 2, tekst));
    EXPECT_EQ(tekst, "7,50");
    // A margin of 0 records nothing; a raise does.
    runner.Then(PercentageAntwoord("0"));
    form.actWijzigMarge->trigger();
    EXPECT_FALSE(form.actUndo->isEnabled());
    runner.Then(PercentageAntwoord("10"));
    form.WijzigInkoopprijzen->trigger();
    form.actCancel->trigger();
  });
  form.Execute("Prijzen", lijst);
  const auto vragen = ui->CallsOf("Waarschuw");
  ASSERT_EQ(vragen.size(), 1u);
  EXPECT_EQ(vragen[0].rfind("Gewijzigde artikelprijzen|U heeft prijzen gewijzigd.", 0), 0u);
  EXPECT_EQ(lijst.Get(0)->GetPrijs()->GetInkoop(), eerste);
  EXPECT_EQ(lijst.Get(1)->GetPrijs()->GetInkoop(), 75000);
  CloseDownAsTheProgramDoes();
  Create().Initialize();
  EXPECT_EQ(ZylSession().GetArtikelById(tweedeId)->GetPrijs()->GetInkoop(), 75000);
}

TEST_F(ArtikelenVenster, PercentageQuestionRefusesBadTextAndClampsTheRememberedValue) {
  TvraagInkoopPercentageForm form;
  TMoney p = 0;
  runner.Then([&](QDialog&) {
    form.edPerc->setText(QStringLiteral("20000"));
    form.OkAction()->trigger();
  });
  form.Vraag(p);
  EXPECT_EQ(p, 200000000);
  TvraagInkoopPercentageForm weer;
  runner.Then([&](QDialog&) {
    EXPECT_EQ(weer.edPerc->text().toStdString(), "10000");
    weer.edPerc->setText(QStringLiteral("1x"));
    weer.OkAction()->trigger();
    EXPECT_TRUE(weer.isVisible());
    EXPECT_EQ(Meldingen().back().rfind("Het percentage is niet geldig: ", 0), 0u);
    weer.CancelAction()->trigger();
  });
  EXPECT_EQ(weer.Vraag(p), mrCancel);
}

TEST_F(ArtikelenVenster, TheSupplierStepIsSkippedForASingleSupplier) {
  THoofdArtikelGroep* enkel = nullptr;
  for (THoofdArtikelGroep* h : ZylSession().HoofdArtikelGroepen()) {
    THoofdArtikelGroepList een;
    een.Add(h);
    TNamedIDlist producenten;
    een.GetProducenten(true, producenten);
    if (h->GetID() != 9 && producenten.Count() == 1 && enkel == nullptr) enkel = h;
  }
  // The demo catalogue has such a group; without it the test would prove nothing.
  ASSERT_NE(enkel, nullptr) << "every main group has several suppliers";
  TWijzigPrijzenwizard wizard;
  runner.Then([&](QDialog& d) {
    auto& stap = dynamic_cast<TkiesHoofdGroepenArtikelNavForm&>(d);
    EXPECT_FALSE(stap.btnPrev->isVisible());
    KiesRechts(stap, {enkel->GetName()});
    stap.Next->trigger();
  });
  runner.Then([&](QDialog& d) {
    auto* artikelen = dynamic_cast<TKiesArtikelen2ColsForm*>(&d);
    ASSERT_NE(artikelen, nullptr);
    EXPECT_EQ(d.windowTitle().toStdString(),
              "Stap 2. Kies de artikelen waarvan u de prijs wilt wijzigen");
    EXPECT_GT(artikelen->lbLeft->count(), 0);
    artikelen->AfbrekenExecute();
  });
  EXPECT_EQ(wizard.Execute(), 2);
  EXPECT_EQ(wizard.AangebodenProducenten().Count(), 1);
  EXPECT_TRUE(runner.Done());
}

TEST_F(ArtikelenVenster, DeletingTheLastArticleSelectsTheNewLastItem) {
  ASSERT_NE(HoofdgroepMetVerpakking(), nullptr);
  ASSERT_NE(AndereProducent(), nullptr);
  // By name: a session started again has objects of its own.
  const std::string hoofd = HoofdgroepMetVerpakking()->GetName();
  const std::string producent = AndereProducent()->GetName();
  struct TGeval {
    const char* naam;
    bool invoer;
    bool verbergen;
  } gevallen[] = {{"asked and confirmed", false, false},
                  {"data entry, hidden", true, true},
                  {"data entry, wiped", true, false}};
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The program's catalogue opens for writing in a session started in
    // the mode.
    std::optional<TInvoerModusAan> invoer;
    if (g.invoer) {
      invoer.emplace();
      Create().Initialize();
    }
    ui->answers["Waarschuw"] = mrYes;
    TArtikelenForm form;
    int id = -1;
    runner.Then([&](QDialog&) {
      KiesInLijst(form.lbHoofdArtikelgroepen, hoofd);
      form.actNieuwArtikel->trigger();
      TArtikel* laatste = form.SelectedArtikel();
      ASSERT_NE(laatste, nullptr);
      VulArtikelIn(dynamic_cast<TGeenGlasForm&>(*form.Editor()), producent, "Laatste");
      id = laatste->GetID();
      const int n = form.lbArtikelen->count();
      ASSERT_GE(n, 2);
      ASSERT_EQ(form.lbArtikelen->currentRow(), n - 1);
      auto* ervoor = dynamic_cast<TArtikel*>(ItemObject(form.lbArtikelen->item(n - 2)));
      if (g.invoer)
        runner.Then([&g](QDialog& d) {
          auto& vraag = Als<TArtikelHideOrWipeForm>(d);
          EXPECT_TRUE(vraag.rbHide->isChecked());
          (g.verbergen ? vraag.rbHide : vraag.rbWipe)->setChecked(true);
          vraag.OkAction()->trigger();
        });
      form.actVerwijderArtikel->trigger();
      EXPECT_EQ(form.lbArtikelen->count(), n - 1);
      EXPECT_EQ(form.lbArtikelen->currentRow(), n - 2);
      EXPECT_EQ(form.SelectedArtikel(), ervoor);
      ASSERT_NE(form.Editor(), nullptr);
      EXPECT_EQ(form.Editor()->GetArtikel(), ervoor);
      form.Afsluiten->trigger();
    });
    form.Execute();
    ASSERT_TRUE(runner.Done());
    TArtikel* daarna = ZylSession().GetArtikelById(id);
    if (g.verbergen) {
      ASSERT_NE(daarna, nullptr);
      EXPECT_FALSE(daarna->IsVisible());
    } else {
      EXPECT_EQ(daarna, nullptr);
    }
    // Only the deletion outside data-entry mode asks.
    const auto vragen = ui->CallsOf("Waarschuw");
    ASSERT_EQ(vragen.size(), g.invoer ? 0u : 1u);
    if (!g.invoer) {
      EXPECT_EQ(vragen[0].rfind("Verwijderen van een artikel|Weet u zeker dat u dit artikel wilt "
                                "verwijderen J/N?",
                                0),
                0u);
    }
  }
}

TEST_F(ArtikelenVenster, DataEntryModeShowsIdsMakesProgramArticlesAndRefusesCopies) {
  const std::string toegang = "sleutel-3871";
  TInvoerModusAan invoer(toegang);
  Create().Initialize();
  THoofdArtikelGroep* hoofd = HoofdgroepMetVerpakking();
  ASSERT_NE(hoofd, nullptr);
  const int artikelen = ZylSession().Artikelen().Count();
  TArtikelenForm form;
  runner.Then([&](QDialog&) {
    KiesInLijst(form.lbHoofdArtikelgroepen, hoofd->GetName());
    EXPECT_EQ(form.lbHoofdArtikelgroepen->currentItem()->text().toStdString(),
              hoofd->GetName() + " " + std::to_string(hoofd->GetID()));
    TArtikel* eerste = form.SelectedArtikel();
    ASSERT_NE(eerste, nullptr);
    ASSERT_TRUE(eerste->IsProgramItem());
    EXPECT_EQ(form.lbArtikelen->currentItem()->text().toStdString(),
              eerste->GetName() + " " + std::to_string(eerste->GetID()));
    // Changed in place, an installed article is never put back here.
    TypEnVerlaat(dynamic_cast<TGeenGlasForm&>(*form.Editor()).edPercVerkoop, "61");
    EXPECT_FALSE(form.actReset->isEnabled());
    form.actReset->trigger();
    EXPECT_EQ(eerste->GetPrijs()->GetPercVerkoop(), 610000);

    ASSERT_TRUE(form.actKopieerArtikel->isEnabled());
    form.actKopieerArtikel->trigger();
    EXPECT_EQ(form.SelectedArtikel(), eerste);
    EXPECT_EQ(ZylSession().Artikelen().Count(), artikelen);

    form.actNieuwArtikel->trigger();
    TArtikel* nieuw = form.SelectedArtikel();
    ASSERT_NE(nieuw, eerste);
    EXPECT_TRUE(nieuw->IsProgramItem());
    EXPECT_EQ(form.lbArtikelen->currentItem()->text().toStdString(),
              "(Nieuw) " + std::to_string(nieuw->GetID()));
    form.actVerwijderArtikel->trigger();
    form.Afsluiten->trigger();
  });
  // The new article goes again: wiped.
  runner.Then([](QDialog& d) {
    auto& vraag = Als<TArtikelHideOrWipeForm>(d);
    vraag.rbWipe->setChecked(true);
    vraag.OkAction()->trigger();
  });
  form.Execute();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Je kunt geen artikelen kopieren in de "
                                                  "invoerversie. Artikelen gaat met xls-en"});
  // The mode is a flag: its access text is never shown.
  for (const std::string& c : ui->calls)
    EXPECT_EQ(c.find(toegang), std::string::npos) << c;
}

TEST_F(ArtikelenVenster, AnArticleTakenOutOfTheSelectionKeepsItsRaisedPrice) {
  TArtikelList lijst;
  ASSERT_NO_FATAL_FAILURE(TweeGeprijsdeArtikelen(lijst));
  TArtikel* eruit = lijst.Get(1);
  const int eruitId = eruit->GetID();
  const TMoney verhoogd = VerhoogdeInkoop(eruit->GetPrijs()->GetInkoop(), 100000);
  TArtikelPrijzenForm form;
  runner.Then([&](QDialog&) {
    runner.Then(PercentageAntwoord("10"));
    form.WijzigInkoopprijzen->trigger();
    form.grArtikelen->SetRow(2);
    ASSERT_TRUE(form.VerwijderArtikelUitSelectie->isEnabled());
    form.VerwijderArtikelUitSelectie->trigger();
    EXPECT_EQ(form.grArtikelen->RowCount(), 2);
    EXPECT_EQ(form.grArtikelen->Cells(TArtikelPrijzenForm::kolNaam, 1), lijst.Get(0)->GetName());
    // Out of the selection, not out of the catalogue.
    EXPECT_EQ(ZylSession().GetArtikelById(eruitId), eruit);
    EXPECT_EQ(eruit->GetPrijs()->GetInkoop(), verhoogd);
    form.Next->trigger();
  });
  form.Execute("Prijzen", lijst);
  EXPECT_EQ(lijst.Count(), 1);
  CloseDownAsTheProgramDoes();
  Create().Initialize();
  EXPECT_EQ(ZylSession().GetArtikelById(eruitId)->GetPrijs()->GetInkoop(), verhoogd);
}

// The price and the percentage as a painter types them: a price with a
// third decimal shows the amount the sales price is computed from, a price
// or percentage the rule refuses stays in the field with one message and
// keeps the window open, 0 % is taken; after a new start the database holds
// what the window showed.
TEST_F(ArtikelenVenster, APriceShowsWhatIsUsedAndARefusedOneStaysToBeMended) {
  TArtikel* artikel = nullptr;
  for (TArtikel* a : ZylSession().Artikelen())
    if (artikel == nullptr && a->IsVisible() && a->GetPrijs() != nullptr &&
        a->GetVerpakking() == nullptr && !Is<TRuit>(a) && a->GetArtikelGroep() != nullptr)
      artikel = a;
  ASSERT_NE(artikel, nullptr);
  const int id = artikel->GetID();
  TArtikelenForm form;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    KiesInLijst(form.lbHoofdArtikelgroepen,
                artikel->GetArtikelGroep()->GetHoofdArtikelGroep()->GetName());
    KiesInLijst(form.lbArtikelGroepen, artikel->GetArtikelGroep()->GetName());
    KiesInLijst(form.lbArtikelen, artikel->GetName());
    ASSERT_EQ(form.SelectedArtikel(), artikel);
    auto* editor = dynamic_cast<TGeenGlasForm*>(form.Editor());
    ASSERT_NE(editor, nullptr);
    const auto typ = [](QLineEdit* edit, const char* tekst) {
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      QTest::keyClick(edit, Qt::Key_Tab);
    };
    typ(editor->edPercVerkoop, "35");
    typ(editor->edInkoop, "12,345");
    EXPECT_EQ(editor->edInkoop->text().toStdString(), "12,345");
    // 12,345 with 35 %: the selling price as it is used, to four decimals.
    EXPECT_EQ(editor->lblVerkoop->text().toStdString(), "16,6658");
    EXPECT_EQ(Meldingen(), std::vector<std::string>{});
    for (const auto& [edit, tekst, melding, herstel] :
         {std::tuple{editor->edInkoop, "1.234,56", ". is niet toegestaan voor een getal", "12,345"},
          std::tuple{editor->edPercVerkoop, "-10", "Het percentage mag niet negatief zijn", "0"}}) {
      ui->calls.clear();
      typ(edit, tekst);
      EXPECT_EQ(edit->text().toStdString(), tekst);
      EXPECT_EQ(Meldingen(), std::vector<std::string>{melding});
      // The window stays open on it, nothing of it stored.
      form.Afsluiten->trigger();
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(Meldingen().size(), 2u);
      EXPECT_EQ(Meldingen().back(), melding);
      EXPECT_EQ(artikel->GetPrijs()->GetVerpakkingPrijs(PrijsInkoop), 123450);
      typ(edit, herstel);
    }
    EXPECT_EQ(editor->edPercVerkoop->text().toStdString(), "0");
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_TRUE(runner.Done());
  Create().Initialize();
  TArtikel* terug = nullptr;
  for (TArtikel* a : ZylSession().Artikelen())
    if (a->GetID() == id) terug = a;
  ASSERT_NE(terug, nullptr);
  EXPECT_EQ(terug->GetPrijs()->GetVerpakkingPrijs(PrijsInkoop), 123450);
  EXPECT_EQ(terug->GetPrijs()->GetPercVerkoop(), 0);
}
