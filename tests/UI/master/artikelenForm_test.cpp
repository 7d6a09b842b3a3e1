// The article window on a started demo session: a new article refuses to be
// left without its supplier, gets its supplier, price and packaging and is
// copied; "Wijzig prijzen" raises, takes back and raises again, and after a
// new start the database holds the final prices. The price grid alone: a
// bulk change left with "Afbreken" is taken back on Ja, a single cell is
// stored at once, two raises are undone one by one.
#include "UI/master/artikelenFormU.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <cstdlib>

#include "All/widgets/zylControls.h"

#include "DataAccess/sessionInstallFixture.h"
#include "UI/master/artikelPrijzenFormU.h"
#include "classes/artikelPrijsRegelsU.h"
#include "UI/master/geenGlasFormU.h"
#include "UI/master/verpakkingInfoFormU.h"
#include "UI/master/vraagPercentageFormsU.h"
#include "UI/master/wijzigPrijzenWizardU.h"
#include "UI/uiTestSupport.h"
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
  static void Verlaat(QWidget* control) {
    QFocusEvent weg(QEvent::FocusOut);
    QApplication::sendEvent(control, &weg);
  }
  // A main group (not glass) that gives its articles a packaging, with a
  // group of visible articles.
  static THoofdArtikelGroep* HoofdgroepMetVerpakking() {
    for (THoofdArtikelGroep* h : ZylSession().HoofdArtikelGroepen())
      if (h->GetID() != 9 && h->HeeftKenmerk(kmVerpakking)) return h;
    return nullptr;
  }
  static Tproducent* AndereProducent() {
    for (Tproducent* p : ZylSession().Producenten())
      if (p->IsVisible() && p->GetID() != StandaardProducentId) return p;
    return nullptr;
  }
  static void KiesInLijst(QListWidget* lijst, const std::string& naam) {
    for (int i = 0; i < lijst->count(); ++i)
      if (lijst->item(i)->text().toStdString().rfind(naam, 0) == 0) lijst->setCurrentRow(i);
  }
  static void KiesRechts(TbaseKiesIDobjectenForm& f, const std::vector<std::string>& namen) {
    f.lbLeft->clearSelection();
    for (const std::string& naam : namen)
      for (int i = 0; i < f.lbLeft->count(); ++i)
        if (f.lbLeft->item(i)->text().toStdString().find(naam) != std::string::npos)
          f.lbLeft->item(i)->setSelected(true);
    f.btnRightClick();
  }
  // The percentage question answers the given text.
  static TScriptedRunner::TStep vraag(const char* tekst) {
    return [tekst](QDialog& d) {
      auto& f = dynamic_cast<TbaseVraagPercentageForm&>(d);
      f.edPerc->setText(QString::fromUtf8(tekst));
      f.OkAction()->trigger();
    };
  }
  TArtikel* ZoekArtikel(const std::string& naam) {
    for (TArtikel* a : ZylSession().Artikelen())
      if (a->GetName() == naam) return a;
    return nullptr;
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

  std::function<void(QDialog&)> kies;
  kies = [&](QDialog& d) {
    if (auto* lev = dynamic_cast<TKiesProducentenNavForm*>(&d)) {
      KiesRechts(*lev, {producent->GetName()});
      runner.Then(kies);
      lev->Next->trigger();
      return;
    }
    auto& art = dynamic_cast<TKiesArtikelen2ColsForm&>(d);
    KiesRechts(art, {"Proefverf"});
    EXPECT_EQ(art.lbRight->count(), 2);
    runner.Then([&](QDialog& p) {
      auto& prijzen = dynamic_cast<TArtikelPrijzenForm&>(p);
      EXPECT_EQ(prijzen.grArtikelen->RowCount(), 3);
      EXPECT_EQ(prijzen.grArtikelen->Cells(TArtikelPrijzenForm::kolInkoop, 1), "12,34");
      runner.Then(vraag("10"));
      prijzen.WijzigInkoopprijzen->trigger();
      EXPECT_EQ(prijzen.grArtikelen->Cells(TArtikelPrijzenForm::kolInkoop, 1), "13,57");
      EXPECT_TRUE(prijzen.actUndo->isEnabled());
      prijzen.actUndo->trigger();
      EXPECT_EQ(prijzen.grArtikelen->Cells(TArtikelPrijzenForm::kolInkoop, 2), "12,34");
      EXPECT_FALSE(prijzen.actUndo->isEnabled());
      runner.Then(vraag("-10"));
      prijzen.WijzigInkoopprijzen->trigger();
      prijzen.Next->trigger();
    });
    art.Next->trigger();
  };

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
    for (int i = 0; i < editor->cbProducenten->count(); ++i)
      if (editor->cbProducenten->itemText(i).toStdString() == producent->GetName())
        editor->cbProducenten->setCurrentIndex(i);
    EXPECT_EQ(nieuw->GetProducent(), producent);
    if (editor->cbGlanzen->isEnabled()) editor->cbGlanzen->setCurrentIndex(0);
    if (editor->cbHoutZwaarte->isEnabled()) editor->cbHoutZwaarte->setCurrentIndex(0);
    editor->edNaam->setText(QStringLiteral("Proefverf"));
    editor->edNaam->setModified(true);
    Verlaat(editor->edNaam);
    EXPECT_EQ(form.lbArtikelen->currentItem()->text().toStdString(), "ProefverfXXX");
    // An invalid price is refused and put back.
    editor->edInkoop->setText(QStringLiteral("12,3x"));
    editor->edInkoop->setModified(true);
    Verlaat(editor->edInkoop);
    EXPECT_EQ(editor->edInkoop->text().toStdString(), "0,00");
    editor->edInkoop->setText(QStringLiteral("-1"));
    editor->edInkoop->setModified(true);
    Verlaat(editor->edInkoop);
    EXPECT_EQ(Meldingen().back(), "De prijs mag niet negatief zijn");
    editor->edInkoop->setText(QStringLiteral("12,34"));
    editor->edInkoop->setModified(true);
    Verlaat(editor->edInkoop);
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
      v.edSize->setText(QStringLiteral("2,5"));
      if (v.cbEenheden->currentIndex() < 0) v.cbEenheden->setCurrentIndex(0);
      v.OkAction()->trigger();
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

    runner.Then([&](QDialog& d) {
      auto& stap = dynamic_cast<TkiesHoofdGroepenArtikelNavForm&>(d);
      for (int i = 0; i < stap.lbLeft->count(); ++i)
        EXPECT_NE(stap.lbLeft->item(i)->text().toStdString(), "Glas");
      EXPECT_FALSE(stap.Next->isEnabled());
      KiesRechts(stap, {hoofdNaam});
      EXPECT_TRUE(stap.Next->isEnabled());
      runner.Then(kies);
      stap.Next->trigger();
    });
    form.WijzigPrijzen->trigger();
    EXPECT_EQ(nieuw->GetPrijs()->GetInkoop(), 111060);
    EXPECT_EQ(editor->edInkoop->text().toStdString(), "11,11");
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_TRUE(runner.Done());

  // Started again: both prices are in the database.
  ZylSession().update();
  Create().Initialize();
  for (const char* naam : {"Proefverf", "kopie van Proefverf"}) {
    TArtikel* a = ZoekArtikel(naam);
    ASSERT_NE(a, nullptr) << naam;
    ASSERT_NE(a->GetPrijs(), nullptr);
    EXPECT_EQ(a->GetPrijs()->GetInkoop(), 111060) << naam;
    EXPECT_EQ(a->GetProducent()->GetID(), producentId);
  }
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
    QApplication::processEvents();
    const QImage beeld = form.lbArtikelen->grab().toImage();
    for (int i = 0; i < form.lbArtikelen->count(); ++i) {
      auto* a = dynamic_cast<TArtikel*>(ItemObject(form.lbArtikelen->item(i)));
      if (a == eigen) continue;
      const QRect r = form.lbArtikelen->visualItemRect(form.lbArtikelen->item(i));
      const QPoint p = form.lbArtikelen->viewport()->mapTo(form.lbArtikelen,
                                                           QPoint(r.right() - 4, r.center().y()));
      EXPECT_EQ(beeld.pixelColor(p), form.lbArtikelen->item(i)->background().color())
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
  for (TArtikel* a : ZylSession().Artikelen())
    if (a->IsVisible() && a->GetPrijs() != nullptr && a->GetPrijs()->GetInkoop() > 0 &&
        lijst.Count() < 2)
      lijst.Add(a);
  ASSERT_EQ(lijst.Count(), 2);
  const TMoney eerste = lijst.Get(0)->GetPrijs()->GetInkoop();
  const int tweedeId = lijst.Get(1)->GetID();
  TArtikelPrijzenForm form;
  runner.Then([&](QDialog&) {
    // Two raises, then "Herstel" twice: back where it started.
    runner.Then(vraag("10"));
    form.WijzigInkoopprijzen->trigger();
    runner.Then(vraag("20"));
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
    runner.Then(vraag("0"));
    form.actWijzigMarge->trigger();
    EXPECT_FALSE(form.actUndo->isEnabled());
    runner.Then(vraag("10"));
    form.WijzigInkoopprijzen->trigger();
    form.actCancel->trigger();
  });
  form.Execute("Prijzen", lijst);
  const auto vragen = ui->CallsOf("Waarschuw");
  ASSERT_EQ(vragen.size(), 1u);
  EXPECT_EQ(vragen[0].rfind("Gewijzigde artikelprijzen|U heeft prijzen gewijzigd.", 0), 0u);
  EXPECT_EQ(lijst.Get(0)->GetPrijs()->GetInkoop(), eerste);
  EXPECT_EQ(lijst.Get(1)->GetPrijs()->GetInkoop(), 75000);
  ZylSession().update();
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
  if (enkel == nullptr) GTEST_SKIP() << "every main group has several suppliers";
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
