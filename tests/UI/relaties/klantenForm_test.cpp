// The customers window on a started demo session, every dialog answered
// through the modal runner: the first customer made at once and dropped
// again when left empty, the given customer shown, edits on the session's
// objects, deletes (refused while a project has the customer), the invoice
// address and its checks, the extra information and the export.
#include "UI/relaties/klantenFormU.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>

#include "All/zylStream.h"
#include "DataAccess/sessionInstallFixture.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "UI/relaties/askExportKindFormU.h"
#include "UI/relaties/editFactuurAdresFormU.h"
#include "UI/stamgegevensStappen.h"
#include "UI/uiTestSupport.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "classes/zylSettingsU.h"
#include "compon/SortGrid.h"
#include "demoProject.h"

namespace {

class KlantenForm : public TSessionInstallTest {
 protected:
  KlantenForm() {
    TestApp();
    Create().Initialize();
  }
  TKlant* BewaardeKlant(const std::string& naam, const std::string& plaats = "Utrecht") {
    auto klant = TKlant::CreateNew();
    klant->SetName(naam);
    klant->SetStraat("Dorpsstraat 1");
    klant->SetPostcode("1234 AB");
    klant->SetPlaats(plaats);
    klant->savenew();
    klant->SetNeedsSaving(false);
    return ZylSession().Klanten().Add(klant.release());
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  static std::string Tekst(QLineEdit* e) { return e->text().toStdString(); }

  TScriptedRunner runner;
};

}  // namespace

TEST_F(KlantenForm, AnEmptyFileStartsANewCustomerAndClosingDropsItWhileEmpty) {
  ASSERT_EQ(ZylSession().Klanten().Count(), 0);
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    ASSERT_EQ(ZylSession().Klanten().Count(), 1);
    EXPECT_NE(form.CurrentKlant(), nullptr);
    EXPECT_TRUE(form.edNaam->isEnabled());
    EXPECT_TRUE(form.edVoorvoegsel->hasFocus() || !form.isActiveWindow());
    form.Sluiten->trigger();
  });
  form.Execute("Klanten", nullptr);
  EXPECT_EQ(ZylSession().Klanten().Count(), 0);
  EXPECT_TRUE(Meldingen().empty());
}

TEST_F(KlantenForm, TheGivenCustomerIsShownAndEditsReachTheSessionsCustomer) {
  BewaardeKlant("Aalbers");
  TKlant* jansen = BewaardeKlant("Jansen");
  BewaardeKlant("Zwart");
  TKlantenForm form;
  // Run by name, as the main window does.
  form.setProperty("klantId", jansen->GetID());
  runner.Then([&](QDialog&) {
    EXPECT_EQ(form.CurrentKlant(), jansen);
    EXPECT_EQ(Tekst(form.edNaam), "Jansen");
    EXPECT_EQ(Tekst(form.edStraat), "Dorpsstraat 1");
    // Sorted on the name column.
    EXPECT_EQ(form.grKlanten->Cell(2, 1), "Aalbers");
    EXPECT_EQ(form.grKlanten->Cell(2, 3), "Zwart");
    form.edNaam->setText(QStringLiteral("Bakker"));
    form.edTelefoon->setText(QStringLiteral("030-1234567"));
    // The row follows the name and is sorted again.
    EXPECT_EQ(form.grKlanten->Cell(2, 2), "Bakker");
    EXPECT_EQ(form.CurrentKlant(), jansen);
    if (const char* shot = std::getenv("ZYL_KLANTEN_SHOT")) {
      form.resize(1000, 640);
      QApplication::processEvents();
      form.grab().save(QString::fromUtf8(shot));
    }
    form.Sluiten->trigger();
  });
  EXPECT_EQ(form.ShowModal(), 1);
  EXPECT_EQ(jansen->GetName(), "Bakker");
  EXPECT_EQ(jansen->GetTelefoon(), "030-1234567");
  EXPECT_TRUE(jansen->NeedsSaving());
}

TEST_F(KlantenForm, PostcodesAndPlacesFollowTheCapitalsSettings) {
  TKlant* k = BewaardeKlant("Jansen");
  for (bool aan : {false, true}) {
    ZylSession().Settings().SetFlag(settingsoffset::PostcodeHoofdletters, aan);
    ZylSession().Settings().SetFlag(settingsoffset::PlaatsHoofdletters, aan);
    TKlantenForm form;
    runner.Then([&](QDialog&) {
      form.edPostcode->setText(aan ? QStringLiteral("3512 cd") : QStringLiteral("3511 ab"));
      form.edPlaats->setText(aan ? QStringLiteral("zeist") : QStringLiteral("utrecht"));
      form.Sluiten->trigger();
    });
    form.Execute("Klanten", k);
    EXPECT_EQ(k->GetPostcode(), aan ? "3512 CD" : "3511 ab") << aan;
    EXPECT_EQ(k->GetPlaats(), aan ? "ZEIST" : "utrecht") << aan;
  }
}

TEST_F(KlantenForm, DeleteIsRefusedWhileAProjectHasTheCustomerAndSelectsTheNewLastRow) {
  BewaardeKlant("Aalbers");
  TKlant* bakker = BewaardeKlant("Bakker");
  TKlant* zwart = BewaardeKlant("Zwart");
  auto project = MaakDemoProject(ZylSession());
  project->ReplaceKlant(*bakker);
  project->update();
  const std::string code = project->GetCode();
  // Archived: not in the session's list, found in the database.
  project->SetInArchief(true);
  project->update();
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    form.SelectKlant(bakker);
    form.WisKlant->trigger();
    EXPECT_EQ(ZylSession().Klanten().IndexOf(bakker) >= 0, true);
    form.SelectKlant(zwart);
    form.WisKlant->trigger();
    EXPECT_EQ(ZylSession().Klanten().IndexOf(zwart), -1);
    EXPECT_EQ(form.grKlanten->Row(), 2);
    EXPECT_EQ(form.CurrentKlant(), bakker);
    form.Sluiten->trigger();
  });
  form.Execute("Klanten", nullptr);
  ASSERT_EQ(Meldingen().size(), 1u);
  EXPECT_EQ(Meldingen()[0],
            "Er is nog minimaal één project (bv. project: " + code + ") met deze klant ");
}

TEST_F(KlantenForm, TheInvoiceAddressDialog) {
  TKlant* k = BewaardeKlant("Jansen");
  // Unticking and cancelling: the box ticked again, the flags as before.
  {
    TKlantenForm form;
    runner.Then([&](QDialog&) {
      form.cbFactAdres->click();
      form.Sluiten->trigger();
    });
    runner.Then([&](QDialog& d) {
      auto& f = Als<TeditFactuurAdresForm>(d);
      // The invoice address equals the home address: the dialog starts empty.
      EXPECT_EQ(Tekst(f.edStraat), "");
      EXPECT_EQ(Tekst(f.edNaam), "");
      f.actCancelExecute();
    });
    form.Execute("Klanten", k);
  }
  EXPECT_TRUE(k->GetFktAdresIsAdres());
  EXPECT_FALSE(k->NeedsSaving());

  // OK needs name, street and place; confirmed, the address is the
  // customer's own invoice address.
  {
    TKlantenForm form;
    runner.Then([&](QDialog&) {
      form.cbFactAdres->click();
      EXPECT_FALSE(form.cbFactAdres->isChecked());
      EXPECT_TRUE(form.btnEditFctAdres->isVisibleTo(&form));
      form.Sluiten->trigger();
    });
    runner.Then([&](QDialog& d) {
      auto& f = Als<TeditFactuurAdresForm>(d);
      f.edNaam->setText(QStringLiteral("  "));
      f.actOkExecute();
      EXPECT_TRUE(f.isVisible());
      f.edNaam->setText(QStringLiteral("Jansen Beheer"));
      f.edStraat->setText(QStringLiteral("Postweg 2"));
      f.edPlaats->setText(QStringLiteral("Zeist"));
      f.edPostcode->setText(QStringLiteral("3701 aa"));
      f.actOkExecute();
    });
    form.Execute("Klanten", k);
  }
  EXPECT_FALSE(k->GetFktAdresIsAdres());
  EXPECT_EQ(k->GetFktNaam(), "Jansen Beheer");
  EXPECT_EQ(k->GetFktStraat(), "Postweg 2");
  EXPECT_EQ(k->GetFktPostcode(), "3701 AA");
  EXPECT_EQ(k->GetStraat(), "Dorpsstraat 1");
  EXPECT_EQ(Meldingen().size(), 1u);
}

// The invoice address's postcodes and place typed key by key: a ß becomes
// SS and what is typed after it stays after it, also after a new start.
TEST_F(KlantenForm, TheInvoiceAddressStoresItsCapitalsAsShown) {
  TKlant* k = BewaardeKlant("Schmidt");
  const int id = k->GetID();
  ZylSession().Settings().SetFlag(settingsoffset::PostcodeHoofdletters, true);
  ZylSession().Settings().SetFlag(settingsoffset::PlaatsHoofdletters, true);
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    form.cbFactAdres->click();
    form.Sluiten->trigger();
  });
  runner.Then([&](QDialog& d) {
    auto& f = Als<TeditFactuurAdresForm>(d);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const auto& [edit, tekst, getoond] :
         {std::tuple{f.edNaam, "Schmidt GmbH", "Schmidt GmbH"},
          {f.edStraat, "Bahnhofstraße 12", "Bahnhofstraße 12"},
          {f.edPostcode, "Gießen", "GIESSEN"},
          {f.edPostcodePostbus, "Gießen", "GIESSEN"},
          {f.edPlaats, "Gießen-Weißenfels", "GIESSEN-WEISSENFELS"}}) {
      edit->setFocus();
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      QTest::keyClick(edit, Qt::Key_Tab);
      EXPECT_EQ(Tekst(edit), getoond);
    }
    f.actOkExecute();
  });
  form.Execute("Klanten", k);
  Create().Initialize();
  const TKlant* terug = ZylSession().GetKlantById(id);
  ASSERT_NE(terug, nullptr);
  EXPECT_EQ(terug->GetFactuurAdres().postcode, "GIESSEN");
  EXPECT_EQ(terug->GetFactuurAdres().postcodePostbus, "GIESSEN");
  EXPECT_EQ(terug->GetFactuurAdres().plaats, "GIESSEN-WEISSENFELS");
}

TEST_F(KlantenForm, TheInvoiceAddressChecksListEachBlankField) {
  TeditFactuurAdresForm f;
  EXPECT_EQ(f.OntbrekendeVelden(),
            (std::vector<std::string>{"Het veld 'Naam' mag niet leeg zijn.",
                                      "Het veld 'Straat' mag niet leeg zijn.",
                                      "Het veld 'Plaats' mag niet leeg zijn."}));
  f.edNaam->setText(QStringLiteral("A"));
  f.edPlaats->setText(QStringLiteral("B"));
  EXPECT_EQ(f.OntbrekendeVelden(),
            std::vector<std::string>{"Het veld 'Straat' mag niet leeg zijn."});
}

TEST_F(KlantenForm, ExtraInformationKeepsItsTextAndPicture) {
  TKlant* k = BewaardeKlant("Jansen");
  const std::string plaatje = (home / "foto.png");
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(plaatje)));
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    form.ToonExtraInfo->trigger();
    form.Sluiten->trigger();
  });
  runner.Then(ExtraInfoMetFiguur("Extra info van klant Jansen", "Sleutel bij de buren", plaatje));
  form.Execute("Klanten", k);
  const std::string memo = k->MemoAsString();
  EXPECT_NE(memo.find("Sleutel bij de buren"), std::string::npos);
  EXPECT_NE(memo.find("\\pict"), std::string::npos);
  // Shown again, the text is unchanged.
  TMemoryStream stream;
  k->SaveMemoToStream(stream);
  TExtraInfoKlantForm tweede;
  runner.Then([&](QDialog&) {
    EXPECT_TRUE(tweede.wpExtraInfo->toPlainText().contains(QStringLiteral("Sleutel bij de buren")));
    EXPECT_TRUE(TextAtScreenSize(tweede.wpExtraInfo));
    tweede.Sluit->trigger();
  });
  tweede.Execute("Extra info", stream);
  EXPECT_EQ(stream.DataString(), memo);
  // Typed into an empty one, too.
  TMemoryStream leeg;
  TExtraInfoKlantForm derde;
  runner.Then([&](QDialog&) {
    QTest::keyClicks(derde.wpExtraInfo, QStringLiteral("Hond"));
    EXPECT_TRUE(TextAtScreenSize(derde.wpExtraInfo));
    derde.Sluit->trigger();
  });
  derde.Execute("Extra info", leeg);
  EXPECT_NE(leeg.DataString().find("Hond"), std::string::npos);
}

TEST_F(KlantenForm, TheExportWritesTheCustomersInTheGridsOrder) {
  BewaardeKlant("Zwart");
  BewaardeKlant("Aalbers");
  BewaardeKlant("Mulder");
  std::string gevraagd;
  TKlantenForm form;
  form.VraagBestand = [&](QWidget*, const std::string& map, const std::string& naam,
                          const std::string& extensie, const std::string&) {
    gevraagd = naam + "|" + extensie;
    EXPECT_TRUE(std::filesystem::is_directory(map)) << map;
    return map + naam;
  };
  runner.Then([&](QDialog&) {
    form.exportKlanten->trigger();
    form.Sluiten->trigger();
  });
  runner.Then([](QDialog& d) {
    auto& f = Als<TAskExportKindForm>(d);
    f.RbDbase->setChecked(true);
    f.actOk->trigger();
  });
  form.Execute("Klanten", nullptr);
  EXPECT_EQ(gevraagd, "klanten.dbf|dbf");
  QFile dbf(QString::fromStdString(ZylSession().GetKlantenOverzichtDir() + "klanten.dbf"));
  ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
  const QByteArray b = dbf.readAll();
  ASSERT_GT(b.size(), 12);
  auto u16 = [&](int at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; };
  EXPECT_EQ(uint8_t(b[4]), 3);
  const int kop = u16(8), lengte = u16(10);
  std::vector<std::string> namen;
  for (int r = 0; r < 3; ++r)
    namen.push_back(b.mid(kop + r * lengte + 1 + 15 + 15 + 20, 30).trimmed().toStdString());
  EXPECT_EQ(namen, (std::vector<std::string>{"Aalbers", "Mulder", "Zwart"}));
  ASSERT_FALSE(Meldingen().empty());
  EXPECT_EQ(Meldingen().back().rfind("Klanten geexporteerd en opgeslagen in \n", 0), 0u);
}

TEST_F(KlantenForm, TheWizardStepDropsAnEmptyNewCustomerOnAfbrekenAndRefusesItOnVolgende) {
  BewaardeKlant("Jansen");
  const int klanten = ZylSession().Klanten().Count();
  TNieuwOfKiesKlantForm stap;
  runner.Then([&](QDialog&) {
    stap.klantToevoegen->trigger();
    ASSERT_EQ(ZylSession().Klanten().Count(), klanten + 1);
    // Volgende checks the new customer: refused, the window stays.
    stap.NextExecute();
    EXPECT_TRUE(stap.isVisible());
    stap.PrevExecute();
  });
  stap.Execute("Stap 1", nullptr);
  EXPECT_EQ(QueryStepState(&stap), 0);
  EXPECT_EQ(ZylSession().Klanten().Count(), klanten);
  ASSERT_EQ(Meldingen().size(), 1u);
  EXPECT_EQ(Meldingen()[0].rfind("Naam van de klant mag niet leeg zijn (Klantcode:", 0), 0u);
}

// Phones and the e-mail address are checked where they are typed, by the
// rule the new-project wizard uses: a refused text comes back with the
// message and leaves the stored value; a good one is kept over a new start.
// Each phone number, the e-mail address, the code and the VAT number is
// checked when the field is left: a text its rule refuses (another
// character, or longer than its column holds: a part of it is another
// value) comes with the rule's message and stays; nothing of it is stored.
TEST_F(KlantenForm, PhonesEmailAndCodesAreCheckedWhereTyped) {
  TKlant* jansen = BewaardeKlant("Jansen");
  const int id = jansen->GetID();
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto typ = [&](QLineEdit* edit, const char* tekst) {
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      QTest::keyClick(edit, Qt::Key_Tab);
    };
    const auto veld = [&](const std::string& (TKlant::*waarde)() const) {
      return [jansen, waarde] { return (jansen->*waarde)(); };
    };
    constexpr const char* kTeLang = "is te lang: er passen hoogstens";
    const struct {
      QLineEdit* edit;
      const char* fout;
      const char* melding;
      const char* goed;
      std::function<std::string()> opgeslagen;
    } velden[] = {
        {form.edTelefoon, "abc", "'abc' is geen telefoonnummer", "+49 30 1234567",
         veld(&TKlant::GetTelefoon)},
        {form.edTelefoon, "0032 2 123 45 67",
         "Het telefoonnummer '0032 2 123 45 67' is te lang: er passen hoogstens 15 tekens in",
         "0032 2 1234567", veld(&TKlant::GetTelefoon)},
        {form.edTelefoon2, "0032 2 123 4a", "is geen telefoonnummer", "0032 2 1234567",
         veld(&TKlant::GetTelefoon2)},
        {form.edFax, "030#123", "is geen telefoonnummer", "(030) 111.22/23", veld(&TKlant::GetFax)},
        {form.edFax, "+49 (0)641 123 45 67", kTeLang, "+49 641 1234567", veld(&TKlant::GetFax)},
        {form.edMobiel, "+31 6 1234 567x", "is geen telefoonnummer", "+31 6 1234 5678",
         veld(&TKlant::GetMobiel)},
        {form.edEmail, "piet@@voorbeeld", "Het emailadres moet precies één @ bevatten",
         "piet@voorbeeld.nl", veld(&TKlant::GetEmail)},
        {form.edEmail, "schildersbedrijf.jansen.en.zonen@voorbeeld-gemeente.nl",
         "Het e-mailadres 'schildersbedrijf.jansen.en.zonen@voorbeeld-gemeente.nl' is te lang: "
         "er passen hoogstens 50 tekens in",
         "piet@voorbeeld.nl", veld(&TKlant::GetEmail)},
        {form.edCode, "JANSEN-2026-001", "De code 'JANSEN-2026-001' is te lang", "JANSEN01",
         veld(&TKlant::GetCode)},
        {form.edBTWNr, "DE811222333-NL111222333B01", kTeLang, "DE811222333",
         veld(&TKlant::GetBtwNr)},
    };
    for (const auto& v : velden) {
      const size_t voor = Meldingen().size();
      const std::string was = v.opgeslagen();
      typ(v.edit, v.fout);
      ASSERT_EQ(Meldingen().size(), voor + 1) << v.fout;
      EXPECT_NE(Meldingen().back().find(v.melding), std::string::npos) << Meldingen().back();
      // The refused text stays to be mended; nothing of it (no part typed on
      // the way either) is stored.
      EXPECT_EQ(Tekst(v.edit), v.fout);
      EXPECT_EQ(v.opgeslagen(), was) << v.fout;
      typ(v.edit, v.goed);
      EXPECT_EQ(Meldingen().size(), voor + 1) << v.goed;
      EXPECT_EQ(Tekst(v.edit), v.goed);
      EXPECT_EQ(v.opgeslagen(), v.goed);
    }
    QTest::keyClick(&form, Qt::Key_W, Qt::ControlModifier);
  });
  form.Execute("Klanten", jansen);
  EXPECT_FALSE(form.isVisible());
  Create().Initialize();
  TKlant* terug = ZylSession().GetKlantById(id);
  ASSERT_NE(terug, nullptr);
  EXPECT_EQ(terug->GetTelefoon(), "0032 2 1234567");
  EXPECT_EQ(terug->GetTelefoon2(), "0032 2 1234567");
  EXPECT_EQ(terug->GetFax(), "+49 641 1234567");
  EXPECT_EQ(terug->GetMobiel(), "+31 6 1234 5678");
  EXPECT_EQ(terug->GetEmail(), "piet@voorbeeld.nl");
  EXPECT_EQ(terug->GetCode(), "JANSEN01");
  EXPECT_EQ(terug->GetBtwNr(), "DE811222333");
}

// A click on a row shows that customer, and the pane then edits it.
TEST_F(KlantenForm, AClickedRowIsTheCustomerThePaneShowsAndEdits) {
  TKlant* aalbers = BewaardeKlant("Aalbers");
  TKlant* bakker = BewaardeKlant("Bakker");
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    TSortGrid* grid = form.grKlanten;
    ASSERT_EQ(form.CurrentKlant(), aalbers);
    const int rij = grid->IndexOfRowObject(bakker);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, rij).center());
    EXPECT_EQ(form.CurrentKlant(), bakker);
    EXPECT_EQ(Tekst(form.edNaam), "Bakker");
    form.edStraat->setFocus();
    QTest::keyClick(form.edStraat, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.edStraat, QStringLiteral("Molenweg 3"));
    EXPECT_EQ(bakker->GetStraat(), "Molenweg 3");
    EXPECT_EQ(aalbers->GetStraat(), "Dorpsstraat 1");
    // Back by the keyboard and by a click: the pane follows both.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(Tekst(form.edNaam), "Aalbers");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->CellRect(2, grid->IndexOfRowObject(bakker)).center());
    EXPECT_EQ(Tekst(form.edStraat), "Molenweg 3");
    form.Sluiten->trigger();
  });
  form.Execute("Klanten", nullptr);
  EXPECT_TRUE(runner.Done());
}

// Lines pasted into a one-line field keep their words apart: each line break
// becomes a space, in the field and in the customer.
TEST_F(KlantenForm, APastedLineBreakInANameBecomesASpace) {
  TKlant* jansen = BewaardeKlant("Jansen");
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QApplication::clipboard()->setText(QStringLiteral("Jansen\r\nen zonen\nschilders"));
    form.edNaam->setFocus();
    QTest::keyClick(form.edNaam, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.edNaam, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Tekst(form.edNaam), "Jansen en zonen schilders");
    EXPECT_EQ(jansen->GetName(), "Jansen en zonen schilders");
    form.Sluiten->trigger();
  });
  form.Execute("Klanten", jansen);
  EXPECT_TRUE(runner.Done());
}

// The window opens the same way each time, whichever customer it shows: the
// fields keep their places and spacing, the grid's columns their widths.
// In a wide window the customer's fields take their share of it: a long
// name and street show whole (they were some 155 px wide in 1600 px), and
// every column of the list stays in view.
TEST_F(KlantenForm, AWideWindowShowsLongNamesAndStreetsWhole) {
  TKlant* klant = BewaardeKlant("Schildersbedrijf Van der Heijden-Vermeulen");
  klant->SetStraat("Burgemeester van Walsum Boulevard 1234");
  klant->update();
  TKlantenForm form;
  runner.Then([&](QDialog&) {
    form.resize(1600, 1000);
    QApplication::processEvents();
    for (QLineEdit* e : {form.edNaam, form.edStraat}) {
      SCOPED_TRACE(e->objectName().toStdString());
      const int nodig = e->fontMetrics().horizontalAdvance(e->text()) + 12;
      EXPECT_GE(e->width(), nodig) << e->text().toStdString();
      EXPECT_LE(e->mapTo(&form, QPoint(e->width(), 0)).x(), form.width());
    }
    int rechts = 0;
    for (int c = 0; c < form.grKlanten->ColCount(); ++c)
      rechts += form.grKlanten->ColWidths(c);
    EXPECT_LE(rechts, form.grKlanten->viewport()->width() + 1);
    form.Sluiten->trigger();
  });
  form.Execute("Klanten", klant);
  EXPECT_TRUE(runner.Done());
}

TEST_F(KlantenForm, TheWindowOpensTheSameWayEachTime) {
  TKlant* eigen = BewaardeKlant("Aalbers");
  eigen->SetFktAdresIsAdres(false);
  eigen->SetFktNaam("Aalbers Onroerend Goed");
  eigen->SetFktStraat("Postlaan 2");
  eigen->SetFktPostcode("1234 AC");
  eigen->SetFktPlaats("Utrecht");
  TKlant* huis = BewaardeKlant("Jansen");
  struct TIndeling {
    std::vector<int> velden;    // the tops of the fields
    std::vector<int> kolommen;  // the grid's column widths
    bool operator==(const TIndeling&) const = default;
  };
  auto open = [&](TKlant* klant) {
    TIndeling indeling;
    TKlantenForm form;
    runner.Then([&](QDialog&) {
      QApplication::processEvents();
      for (QLineEdit* e : {form.edVoorvoegsel, form.edNaam, form.edTelefoon, form.edBTWNr})
        indeling.velden.push_back(e->mapTo(&form, QPoint(0, 0)).y());
      TSortGrid* grid = form.grKlanten;
      for (int c = 0; c < grid->ColCount(); ++c) {
        indeling.kolommen.push_back(grid->ColWidths(c));
      }
      form.Sluiten->trigger();
    });
    form.Execute("Klanten", klant);
    return indeling;
  };
  const TIndeling eerste = open(huis);
  for (TKlant* klant : {eigen, huis, eigen}) {
    const TIndeling later = open(klant);
    EXPECT_EQ(later.velden, eerste.velden) << klant->GetName();
    EXPECT_EQ(later.kolommen, eerste.kolommen) << klant->GetName();
  }
}

// A German address typed as a painter types it: each field takes no more
// than its column holds (a ß counts two), so the window shows what is
// stored, also after a new start.
TEST_F(KlantenForm, AFieldTakesWhatItsColumnHoldsSoWhatIsShownIsStored) {
  BewaardeKlant("Jansen");
  ZylSession().Settings().SetFlag(settingsoffset::PlaatsHoofdletters, true);
  TKlantenForm form;
  std::string straat, plaats;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const auto& [edit, tekst] :
         {std::pair{form.edStraat, "Kaiser-Friedrich-Wilhelm-Straße 123a Hinterhaus"},
          std::pair{form.edPlaats, "Sankt Augustin-Niederpleis"}}) {
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromUtf8(tekst));
      QTest::keyClick(edit, Qt::Key_Tab);
    }
    straat = Tekst(form.edStraat);
    plaats = Tekst(form.edPlaats);
    form.Sluiten->trigger();
  });
  form.Execute("Klanten", nullptr);
  EXPECT_EQ(straat, "Kaiser-Friedrich-Wilhelm-Straße 123a Hi");
  EXPECT_EQ(plaats, "SANKT AUGUSTIN-NIEDERPLEI");
  Create().Initialize();
  ASSERT_EQ(ZylSession().Klanten().Count(), 1);
  const TKlant* terug = ZylSession().Klanten().Get(0);
  EXPECT_EQ(terug->GetStraat(), straat);
  EXPECT_EQ(terug->GetPlaats(), plaats);
}
