// One painter's afternoon with the files behind his quotations, on a fresh
// demo installation and every window answered through the modal runner: a
// customer typed in with an invoice address, extra information with a
// picture, the map, the workbook export and the printed list, then chosen
// for a new project; a supplier with its contact person, an article of it
// with price and packaging, copied, its prices raised, taken back and raised
// again; two time norms changed and one put back over two starts; a staff
// member with rates and working time whose hours around New Year end up in
// the week statements. After each close-down and new start the database
// holds what he left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMenu>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DataAccess/sessionInstallFixture.h"
#include "UI/master/artikelenFormU.h"
#include "UI/master/verpakkingInfoFormU.h"
#include "UI/normboek/normBookFormU.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "UI/programCloseDown.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "UI/relaties/askExportKindFormU.h"
#include "UI/relaties/contactPersoonFormU.h"
#include "UI/relaties/editFactuurAdresFormU.h"
#include "UI/relaties/personeelFormU.h"
#include "UI/relaties/producentenFormU.h"
#include "UI/weekstaat/weekstaatRegistratieU.h"
#include "UI/weekstaat/weekstaatStappenU.h"
#include "UI/wizard/core/nieuwProjectModelU.h"
#include "UI/wizard/nieuwProjectStappen.h"
#include "UI/wizard/wizardRegistratieU.h"
#include "classes/adresOpKaartU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/normBoekCellenU.h"
#include "classes/normU.h"
#include "classes/werkboekCellen.h"
#include "classes/zylSettingsU.h"
#include "compon/SortGrid.h"
#include "documents/docTestApp.h"
#include "platform/process.h"
#include "previewPdfStap.h"

namespace {

using ::testing::HasSubstr;

std::string LeesBestand(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a norm sits in the book: operation, building part, article group.
struct TNormPlek {
  int bewerking = -1, bouwdeel = -1, artikel = -1;
  bool operator==(const TNormPlek&) const = default;
};

TNormPlek PlekVan(const TBaseNorm& norm) {
  return {norm.GetBewerking()->GetID(), norm.GetBouwdeel()->GetID(),
          norm.GetArtikelSoort() != nullptr ? norm.GetArtikelSoort()->GetID() : -1};
}

class StamgegevensScenario : public TSessionInstallTest {
 protected:
  StamgegevensScenario() {
    TestApp();
    RegisterPrintPreviewForms();
    RegisterWeekstaatForms();
    RegisterWizardForms();
    Start();
  }

  // A session whose letters show in the registered previews.
  void Start() {
    Create();
    for (int id : kDemoBriefViewers)
      if (TFormClass cls = FindFormClass(id)) ui->formClasses[id] = cls;
    ZylSession().Initialize();
  }

  // Closed down and started again.
  void Herstart() {
    CloseDownAsTheProgramDoes();
    Start();
  }

  // Types the text into the window's focused edit and presses Enter.
  static void Typ(QWidget& venster, const char* tekst) {
    QWidget* veld = venster.focusWidget();
    ASSERT_NE(veld, nullptr);
    QTest::keyClicks(veld, QString::fromUtf8(tekst));
    QTest::keyClick(veld, Qt::Key_Return);
  }

  static std::string PdfTekst(const std::string& pad) {
    return PopplerTool("pdftotext", {QString::fromStdString(pad), "-"});
  }

  // Selects the norm's cell in the book and answers its norm; nullptr when
  // the book shows no such norm.
  static TBaseNorm* KiesNorm(TnormBookForm& form, const TNormPlek& plek) {
    for (int r = 1; r < form.grNormen->RowCount(); ++r)
      for (int c = 2; c < form.grNormen->ColCount(); ++c)
        if (auto* n = dynamic_cast<TBaseNorm*>(form.grNormen->Objects(c, r));
            n != nullptr && PlekVan(*n) == plek) {
          form.grNormen->FocusCell(c, r, true);
          form.BeschrijfCel();
          return n;
        }
    return nullptr;
  }

  // The colour painted in the norm's cell, away from its text.
  static QColor NormKleurOpScherm(TnormBookForm& form, const TNormPlek& plek) {
    for (int r = 1; r < form.grNormen->RowCount(); ++r)
      for (int c = 2; c < form.grNormen->ColCount(); ++c)
        if (auto* n = dynamic_cast<TBaseNorm*>(form.grNormen->Objects(c, r));
            n != nullptr && PlekVan(*n) == plek) {
          QApplication::processEvents();
          const QImage beeld = form.grNormen->viewport()->grab().toImage();
          const QRect cel = form.grNormen->CellRect(c, r);
          return beeld.pixelColor(cel.left() + 3, cel.top() + 2);
        }
    return QColor();
  }

  void Klanten();
  void LeverancierEnArtikelen();
  void Normen();
  void PersoneelEnWeekstaten();

  TScriptedRunner runner;
  int klantId = -1, projectId = -1;
  TNormPlek gewijzigd, teruggezet;
  int teruggezetTijd = 0;
};

void StamgegevensScenario::Klanten() {
  ZylSession().Settings().SetFlag(settingsoffset::PostcodeHoofdletters, true);
  ZylSession().Settings().SetFlag(settingsoffset::PlaatsHoofdletters, false);
  auto aalbers = TKlant::CreateNew();
  aalbers->SetName("Aalbers");
  aalbers->SetStraat("Dorpsstraat 1");
  aalbers->SetPostcode("1234 AB");
  aalbers->SetPlaats("Ede");
  aalbers->savenew();
  ZylSession().Klanten().Add(aalbers.release());

  // The desktop's browser: a script that notes the address it is given.
  const std::string kaart = home / "kaart.txt";
  platform::OpenerSettings opener;
  opener.program = home.WriteFile("browser.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + kaart + "'\n");
  opener.verdictMs = 5000;
  std::filesystem::permissions(opener.program, std::filesystem::perms::owner_all);
  const platform::OpenerSettings vorige = platform::Opener();
  platform::SetOpener(opener);

  const std::string plaatje = home / "gevel.png";
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(plaatje)));
  const std::string pdf = home / "klanten.pdf";
  std::string gevraagd, werkboek;

  TKlantenForm form;
  form.VraagBestand = [&](QWidget*, const std::string& map, const std::string& naam,
                          const std::string& extensie, const std::string& filter) {
    gevraagd = naam + "|" + extensie + "|" + filter;
    werkboek = map + naam;
    return werkboek;
  };
  TKlant* klant = nullptr;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Insert starts a new customer; the edits are filled in their order,
    // Enter moving on.
    QTest::keyClick(&form, Qt::Key_Insert);
    klant = form.CurrentKlant();
    ASSERT_NE(klant, nullptr);
    ASSERT_EQ(form.focusWidget(), form.edVoorvoegsel);
    for (const char* tekst : {"de", "Vries", "", "Kerkstraat 12", "3511 ab", "Utrecht", "",
                              "030-2345678"})
      Typ(form, tekst);
    EXPECT_EQ(form.focusWidget(), form.edTelefoon2);
    EXPECT_EQ(klant->GetVoorvoegsel(), "de");
    EXPECT_EQ(klant->GetName(), "Vries");
    EXPECT_EQ(klant->GetStraat(), "Kerkstraat 12");
    EXPECT_EQ(klant->GetPostcode(), "3511 AB");
    EXPECT_EQ(klant->GetPlaats(), "Utrecht");
    EXPECT_EQ(klant->GetTelefoon(), "030-2345678");

    // A separate invoice address.
    runner.Then([](QDialog& d) {
      auto& f = Als<TeditFactuurAdresForm>(d);
      f.edNaam->setText(QStringLiteral("Beheer de Vries"));
      f.edStraat->setText(QStringLiteral("Postweg 2"));
      f.edPostcode->setText(QStringLiteral("3701 aa"));
      f.edPlaats->setText(QStringLiteral("Zeist"));
      f.actOkExecute();
    });
    form.cbFactAdres->click();
    EXPECT_FALSE(form.cbFactAdres->isChecked());
    EXPECT_TRUE(form.btnEditFctAdres->isVisibleTo(&form));

    // Extra information with a picture.
    runner.Then(ExtraInfoMetFiguur("Extra info van klant Vries", "Hond in de tuin", plaatje));
    form.ToonExtraInfo->trigger();

    // The map opens the home address, percent-encoded.
    ASSERT_TRUE(form.actStartGoogleMaps->isEnabled());
    form.actStartGoogleMaps->trigger();
    EXPECT_EQ(LeesBestand(kaart), "https://" + KaartDienstHost() +
                                      "/maps?q=3511%20AB%2C%20Kerkstraat%2012%2C%20Nederland\n");

    // The workbook.
    runner.Then([](QDialog& d) {
      auto& f = Als<TAskExportKindForm>(d);
      f.rbExcel->setChecked(true);
      f.actOk->trigger();
    });
    form.exportKlanten->trigger();

    // The customer list from the letter menu, as PDF.
    QAction* lijst = nullptr;
    for (QAction* a : form.mnuBestand->actions())
      if (a->menu() != nullptr && a->text() == QStringLiteral("Print overzicht"))
        for (QAction* b : a->menu()->actions())
          if (b->text() == QStringLiteral("Overzicht klanten")) lijst = b;
    ASSERT_NE(lijst, nullptr);
    runner.Then(PreviewAlsPdf("Overzicht klanten", pdf));
    lijst->trigger();
    form.Sluiten->trigger();
  });
  EXPECT_EQ(form.Execute("Klanten", nullptr), klant);
  platform::SetOpener(vorige);
  ASSERT_NE(klant, nullptr);
  klantId = klant->GetID();
  EXPECT_FALSE(klant->GetFktAdresIsAdres());
  EXPECT_EQ(klant->GetFktNaam(), "Beheer de Vries");
  EXPECT_EQ(klant->GetFktPostcode(), "3701 AA");
  EXPECT_NE(klant->MemoAsString().find("\\pict"), std::string::npos);

  EXPECT_EQ(gevraagd, "klanten.xlsx|xlsx|Excel bestand (*.xlsx)");
  const std::map<std::string, std::string> cellen = Cellen(LeesBestand(werkboek));
  EXPECT_EQ(cellen.at("C1"), "naam");
  // The grid's order: by name.
  EXPECT_EQ(cellen.at("C2"), "Aalbers");
  EXPECT_EQ(cellen.at("C3"), "Vries");
  EXPECT_EQ(cellen.at("D3"), "de Vries");
  EXPECT_EQ(cellen.at("E3"), "Kerkstraat 12");
  EXPECT_EQ(cellen.at("G3"), "Utrecht");
  EXPECT_EQ(cellen.count("A4"), 0u);

  const std::string tekst = PdfTekst(pdf);
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("Overzicht klanten"));
  ASSERT_NE(tekst.find("Aalbers"), std::string::npos);
  ASSERT_NE(tekst.find("de Vries"), std::string::npos);
  EXPECT_LT(tekst.find("Aalbers"), tekst.find("de Vries"));
  EXPECT_THAT(tekst, HasSubstr("Kerkstraat 12"));
  EXPECT_THAT(tekst, HasSubstr("3511 AB"));

  // The new project for him, in execution.
  ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, false);
  TProject* project = nullptr;
  ASSERT_EQ(RunNieuwProjectWizard(runner, 1, {KiesKlant("Vries"), WerkAdres(), Info()}, &project),
            1);
  ASSERT_NE(project, nullptr);
  // Stored as the main window stores a new project.
  project->update();
  EXPECT_EQ(project->GetKlant()->GetID(), klantId);
  EXPECT_EQ(project->GetOmschrijving(), "Buitenschilderwerk");
  projectId = project->GetID();
}

void StamgegevensScenario::LeverancierEnArtikelen() {
  TProducentenForm leveranciers;
  runner.Then([&](QDialog&) {
    leveranciers.NieuwFabrikant->trigger();
    leveranciers.edNaam->setText(QStringLiteral("Lakhuis"));
    leveranciers.edStraat->setText(QStringLiteral("Industrieweg 5"));
    leveranciers.edPlaats->setText(QStringLiteral("Nieuwegein"));
    runner.Then([](QDialog& d) {
      auto& c = Als<TContactPersoonForm>(d);
      c.edVoorvoegsel->setText(QStringLiteral("Henk"));
      c.edNaam->setText(QStringLiteral("Lak"));
      c.edTelefoon->setText(QStringLiteral("06-12345678"));
      c.Sluit->trigger();
    });
    leveranciers.ToonContactPersoonInfo->trigger();
    EXPECT_EQ(leveranciers.edContactPersoon->text().toStdString(), "Henk Lak");
    leveranciers.Sluit->trigger();
  });
  EXPECT_EQ(leveranciers.Execute(nullptr, false), 1);

  THoofdArtikelGroep* hoofd = HoofdgroepMetVerpakking();
  ASSERT_NE(hoofd, nullptr);
  const std::string hoofdNaam = hoofd->GetName();
  TArtikelenForm form;
  TArtikel* gewijzigdProgramma = nullptr;
  runner.Then([&](QDialog&) {
    KiesInLijst(form.lbHoofdArtikelgroepen, hoofdNaam);
    ASSERT_EQ(form.SelectedHoofdgroep(), hoofd);
    form.actNieuwArtikel->trigger();
    TArtikel* nieuw = form.SelectedArtikel();
    auto* editor = dynamic_cast<TGeenGlasForm*>(form.Editor());
    ASSERT_NE(editor, nullptr);
    VulArtikelIn(*editor, "Lakhuis", "Lakhuis grondverf");
    TypEnVerlaat(editor->edInkoop, "20,00");
    ASSERT_NE(nieuw->GetProducent(), nullptr);
    EXPECT_EQ(nieuw->GetProducent()->GetName(), "Lakhuis");
    EXPECT_EQ(nieuw->GetPrijs()->GetInkoop(), 200000);
    runner.Then([](QDialog& d) { KiesVerpakking(Als<TVerpakkingInfoForm>(d), "2,5"); });
    editor->actEditVerpakking->trigger();
    ASSERT_NE(nieuw->GetVerpakking(), nullptr);
    EXPECT_DOUBLE_EQ(nieuw->GetVerpakking()->GetGrootte(), 2.5);
    nieuw->update();
    form.actKopieerArtikel->trigger();
    TArtikel* kopie = form.SelectedArtikel();
    ASSERT_NE(kopie, nieuw);
    EXPECT_EQ(kopie->GetName(), "kopie van Lakhuis grondverf");

    // An installed article of the group gets another margin: grey from now on.
    for (int i = 0; i < form.lbArtikelen->count() && gewijzigdProgramma == nullptr; ++i) {
      auto* a = dynamic_cast<TArtikel*>(ItemObject(form.lbArtikelen->item(i)));
      if (a->IsProgramItem() && !a->CanReset()) gewijzigdProgramma = a;
    }
    ASSERT_NE(gewijzigdProgramma, nullptr);
    KiesInLijst(form.lbArtikelen, gewijzigdProgramma->GetName());
    TypEnVerlaat(dynamic_cast<TGeenGlasForm*>(form.Editor())->edPercVerkoop, "55");
    KiesInLijst(form.lbArtikelen, "Lakhuis grondverf");
    form.resize(1100, 700);
    for (int i = 0; i < form.lbArtikelen->count(); ++i) {
      QListWidgetItem* item = form.lbArtikelen->item(i);
      if (ItemObject(item) == gewijzigdProgramma) {
        EXPECT_EQ(RijKleurOpScherm(form.lbArtikelen, item), QColor(0xE0, 0xE0, 0xE0));
      } else if (ItemObject(item) == kopie) {
        EXPECT_EQ(RijKleurOpScherm(form.lbArtikelen, item), QColor(Qt::white));
      }
    }

    WijzigPrijzenStappen(runner, hoofdNaam, "Lakhuis", {"Lakhuis grondverf"},
                         [&](TArtikelPrijzenForm& prijzen) {
      ASSERT_EQ(prijzen.grArtikelen->RowCount(), 3);
      runner.Then(PercentageAntwoord("10"));
      prijzen.WijzigInkoopprijzen->trigger();
      EXPECT_EQ(kopie->GetPrijs()->GetInkoop(), 220000);
      prijzen.actUndo->trigger();
      EXPECT_EQ(kopie->GetPrijs()->GetInkoop(), 200000);
      EXPECT_EQ(nieuw->GetPrijs()->GetInkoop(), 200000);
      runner.Then(PercentageAntwoord("5"));
      prijzen.WijzigInkoopprijzen->trigger();
      prijzen.Next->trigger();
    });
    form.WijzigPrijzen->trigger();
    form.Afsluiten->trigger();
  });
  form.Execute();
  EXPECT_TRUE(runner.Done());
  const int programmaId = gewijzigdProgramma->GetID();
  const TMoney marge = gewijzigdProgramma->GetPrijs()->GetPercVerkoop();

  Herstart();
  Tproducent* lakhuis = nullptr;
  for (Tproducent* p : ZylSession().Producenten())
    if (p->GetName() == "Lakhuis") lakhuis = p;
  ASSERT_NE(lakhuis, nullptr);
  EXPECT_EQ(lakhuis->GetContactPersoon()->GetName(), "Lak");
  EXPECT_EQ(lakhuis->GetContactPersoon()->GetTelefoon(), "06-12345678");
  for (const char* naam : {"Lakhuis grondverf", "kopie van Lakhuis grondverf"}) {
    TArtikel* a = ZoekArtikel(naam);
    ASSERT_NE(a, nullptr) << naam;
    EXPECT_EQ(a->GetPrijs()->GetInkoop(), 210000) << naam;
    EXPECT_EQ(a->GetProducent(), lakhuis) << naam;
    ASSERT_NE(a->GetVerpakking(), nullptr) << naam;
    EXPECT_DOUBLE_EQ(a->GetVerpakking()->GetGrootte(), 2.5) << naam;
  }
  EXPECT_EQ(ZylSession().GetArtikelById(programmaId)->GetPrijs()->GetPercVerkoop(), marge);
  EXPECT_EQ(marge, 550000);
}

void StamgegevensScenario::Normen() {
  // Two time norms changed.
  {
    TnormBookForm form;
    runner.Then([&](QDialog&) {
      std::vector<TBaseNorm*> bewerkbaar;
      for (int r = 1; r < form.grNormen->RowCount() && bewerkbaar.size() < 2; ++r)
        for (int c = 2; c < form.grNormen->ColCount() && bewerkbaar.size() < 2; ++c) {
          auto* n = dynamic_cast<TBaseNorm*>(form.grNormen->Objects(c, r));
          if (NormBewerkbaar(n, nwNormtijd) && !NormCelTekst(n, nwNormtijd).empty() &&
              !Is<TUserNorm>(n))
            bewerkbaar.push_back(n);
        }
      ASSERT_EQ(bewerkbaar.size(), 2u);
      gewijzigd = PlekVan(*bewerkbaar[0]);
      teruggezet = PlekVan(*bewerkbaar[1]);
      ASSERT_NE(dynamic_cast<TNorm*>(bewerkbaar[1]), nullptr);
      teruggezetTijd = int(static_cast<TNorm*>(bewerkbaar[1])->GetTijd());
      for (const auto& [plek, waarde] : {std::pair{gewijzigd, "7"}, std::pair{teruggezet, "9"}}) {
        ASSERT_NE(KiesNorm(form, plek), nullptr);
        runner.Then([tekst = waarde](QDialog& d) {
          auto& f = Als<TbewerkNormForm>(d);
          f.edValue->setText(QString::fromUtf8(tekst));
          f.actOk->trigger();
        });
        form.actWijzigNorm->trigger();
        EXPECT_TRUE(Is<TUserNorm>(form.GekozenNorm()));
      }
      form.Sluiten->trigger();
    });
    form.Execute();
  }
  Herstart();
  // After the new start the second is put back.
  {
    TnormBookForm form;
    runner.Then([&](QDialog&) {
      TBaseNorm* norm = KiesNorm(form, teruggezet);
      ASSERT_NE(norm, nullptr);
      ASSERT_TRUE(Is<TUserNorm>(norm));
      EXPECT_EQ(static_cast<TNorm*>(norm)->GetTijd(), 90000);
      ASSERT_TRUE(form.actHerstelNorm->isEnabled());
      form.actHerstelNorm->trigger();
      EXPECT_FALSE(Is<TUserNorm>(form.GekozenNorm()));
      form.Sluiten->trigger();
    });
    form.Execute();
  }
  Herstart();
  // The book as he left it, on the screen too: the changed norm in the
  // user norm's colour, the one put back in its program colour.
  TnormBookForm form;
  runner.Then([&](QDialog&) {
    form.resize(1100, 700);
    TBaseNorm* eigen = KiesNorm(form, gewijzigd);
    ASSERT_NE(eigen, nullptr);
    EXPECT_TRUE(Is<TUserNorm>(eigen));
    EXPECT_EQ(static_cast<TNorm*>(eigen)->GetTijd(), 70000);
    TBaseNorm* terug = KiesNorm(form, teruggezet);
    ASSERT_NE(terug, nullptr);
    EXPECT_FALSE(Is<TUserNorm>(terug));
    EXPECT_EQ(static_cast<TNorm*>(terug)->GetTijd(), teruggezetTijd);
    // Away from both cells (the first two open ones), so neither is drawn
    // selected.
    form.grNormen->FocusCell(2, form.grNormen->RowCount() - 1, true);
    EXPECT_EQ(NormKleurOpScherm(form, gewijzigd), QColor(180, 180, 0));
    const QColor programma = Is<TAfgeleideNorm>(terug) ? QColor(180, 255, 180)
                                                        : QColor(101, 197, 130);
    EXPECT_EQ(NormKleurOpScherm(form, teruggezet), programma);
    form.Sluiten->trigger();
  });
  form.Execute();
}

void StamgegevensScenario::PersoneelEnWeekstaten() {
  TProject* project = ZylSession().GetProjectById(projectId);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->GetOmschrijving(), "Buitenschilderwerk");
  const std::string pdf = home / "weekstaten.pdf";
  TpersoneelForm form;
  runner.Then([&](QDialog&) {
    // An empty file starts the first staff member at once.
    Tpersoneel* bos = form.CurrentPersoneel();
    ASSERT_NE(bos, nullptr);
    form.edNaam->setText(QStringLiteral("Bos"));
    form.edSofi->setText(QStringLiteral("123456782"));
    form.edInkoop->setText(QStringLiteral("25,50"));
    form.edVerkoop->setText(QStringLiteral("42,00"));
    form.edWerktijdPerWeekUren->setText(QStringLiteral("38"));
    form.edWerktijdPerWeekMinuten->setText(QStringLiteral("30"));
    form.StoreEdits();

    // His hours around New Year: week 52 of 2025, then twice in week 1 of
    // 2026, which begins on 29 December.
    BoekUren(*project, bos, 120, EncodeDate(2025, 12, 23));
    BoekUren(*project, bos, 90, EncodeDate(2025, 12, 29));
    BoekUren(*project, bos, 45, EncodeDate(2026, 1, 2));

    // One staff member with hours: no staff step.
    runner.Then(DatumPeriode(EncodeDate(2025, 12, 22), EncodeDate(2026, 1, 4)));
    runner.Then([](QDialog& d) {
      auto& stap = Als<TkiesTijdVakWizardForm>(d);
      EXPECT_EQ(stap.ChosenKind(), 1);
      BasisActie(stap, "actNext")->trigger();
    });
    runner.Then(PreviewAlsPdf("Weekstaat", pdf));
    // The wizard's starter ends with the wizard.
    runner.Then([](QDialog&) {});
    form.OverzichtGewerkt->trigger();
    form.Afsluiten->trigger();
  });
  EXPECT_EQ(form.Execute(), 1);
  EXPECT_TRUE(runner.Done());

  const std::string tekst = PdfTekst(pdf);
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("Gewerkt per week"));
  const size_t week52 = tekst.find("Week 52"), week1 = tekst.find("Week 1");
  ASSERT_NE(week52, std::string::npos);
  ASSERT_NE(week1, std::string::npos);
  EXPECT_LT(week52, week1);
  EXPECT_THAT(tekst, HasSubstr("(29-12-2025 - 04-01-2026)"));
  EXPECT_THAT(tekst, HasSubstr("Bos (123456782)"));
  ASSERT_FALSE(project->GetCode().empty());
  EXPECT_THAT(tekst, HasSubstr(project->GetCode()));
  EXPECT_THAT(tekst, HasSubstr("Buitenschilderwerk"));
  EXPECT_THAT(tekst, HasSubstr("Vries"));
  EXPECT_THAT(tekst, HasSubstr("2:00"));
  // The two days of week 1 as one row.
  EXPECT_THAT(tekst, HasSubstr("2:15"));
  EXPECT_THAT(tekst, HasSubstr("Totaal"));
  EXPECT_THAT(tekst, HasSubstr("4:15"));
}

}  // namespace

TEST_F(StamgegevensScenario, APaintersAfternoonWithHisFiles) {
  ASSERT_NO_FATAL_FAILURE(Klanten());
  ASSERT_NO_FATAL_FAILURE(LeverancierEnArtikelen());
  ASSERT_NO_FATAL_FAILURE(Normen());
  ASSERT_NO_FATAL_FAILURE(PersoneelEnWeekstaten());
  EXPECT_TRUE(runner.Done());

  // The last close-down: the customer and the staff member as he left them.
  Herstart();
  TKlant* klant = ZylSession().GetKlantById(klantId);
  ASSERT_NE(klant, nullptr);
  EXPECT_EQ(klant->GetVolledigeNaam(), "de Vries");
  EXPECT_EQ(klant->GetFktStraat(), "Postweg 2");
  EXPECT_NE(klant->MemoAsString().find("Hond in de tuin"), std::string::npos);
  ASSERT_EQ(ZylSession().Personeel().Count(), 1);
  Tpersoneel* bos = ZylSession().Personeel().Get(0);
  EXPECT_EQ(bos->GetName(), "Bos");
  EXPECT_EQ(bos->GetUurloonInkoop(), 255000);
  EXPECT_EQ(bos->GetUurloonVerkoop(), 420000);
  EXPECT_EQ(bos->GetWerkurenPerWeek(), 385000);
}
