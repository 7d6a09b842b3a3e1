// The invoice documents through their previews on the demo installation: a
// percentage invoice of the demo project as PDF with its code, description,
// VAT line and the overview of the project's invoices, saved as the
// invoice's own file; a time-and-material invoice with the kinds chosen
// itemised and its summary; a cancelled kinds chooser shows nothing; the
// reminder warns once when its template lacks the invoice number; the
// quote invoice issues its running number as it opens, and one that could
// not be recorded keeps its letter open; the number dialog stores the last
// number issued.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTextBlock>
#include <filesystem>
#include <fstream>

#include "DataAccess/zylCodesU.h"
#include "UI/printpreview/PrintPrevOfferteFactuurFormU.h"
#include "UI/printpreview/printPrevBaseFactuurFormNewU.h"
#include "UI/printpreview/printPrevBaseFactuurFormU.h"
#include "UI/printpreview/printPrevProjectDocumentenU.h"
#include "UI/zylSessionUIu.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/orders.h"
#include "classes/oudeFacturenU.h"
#include "classes/personeelU.h"
#include "classes/verbruikU.h"
#include "documents/docTestApp.h"
#include "previewFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class FactuurVoorbeeld : public TPreviewTest {
 protected:
  FactuurVoorbeeld() { project->SetBtwPerc(21 * MoneyScale); }
  // A stored number of its own, as the invoice editors give it.
  TFactuur* Nieuw(TFactuur* f) {
    f->SetPrefix("F");
    f->SetCodeInt(++nummer);
    project->GetFactuurHandler()->AddFactuur(f, false);
    return f;
  }
  TBrief* FactuurBrief(int klasseId) { return ZylSession().Brieven().FindBriefByClassId(klasseId); }
  std::string PdfTekst(const std::string& pdf) {
    return PopplerTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  }
  int nummer = 2025040;
};

TEST_F(FactuurVoorbeeld, PercentageInvoiceAsPdfWithItsOverview) {
  TFactuurHandler* h = project->GetFactuurHandler();
  h->SetStandaardSoort(1, false);
  TFactuur* eerste = Nieuw(new TFactuur());
  eerste->SetPercentage(40, true);
  eerste->SetOmschrijving("Eerste termijn schilderwerk");
  TFactuur* tweede = Nieuw(new TFactuur());
  tweede->SetPercentage(60, true);
  TBrief* brief = FactuurBrief(3054);
  ASSERT_NE(brief, nullptr);
  const std::string standaard = brief->GetDefaultBestandnaam();

  TprintPrevHoofdFactuurForm form;
  const std::string pdf = home / "factuur.pdf";
  std::string bewaard;
  runner.Then([&](QDialog& d) {
    EXPECT_EQ(&d, &form);
    EXPECT_TRUE(form.BtwTonen());
    // The overview's header and the last amounts underlined.
    const QString tekst = form.Document()->toPlainText();
    EXPECT_TRUE(tekst.contains("Factuurnr.\tomschrijving\tverstuurd\tperc.\tbedrag\tbedrag incl."));
    form.ExportPdf(pdf);
    // Saved as the invoice's own document in the project's folder.
    EXPECT_EQ(form.DocumentFileName(), projectMap + "/Factuur_" + eerste->GetCode() + ".rtf");
    AnswerFileDialog();
    EXPECT_TRUE(form.SaveAs(form.DocumentFolder(), "Factuur_" + eerste->GetCode()));
    bewaard = form.DocumentFile();
    form.Actie("actSluit")->trigger();
  });
  form.ExecuteFactuur(brief, eerste);
  ASSERT_TRUE(runner.Done());
  EXPECT_EQ(eerste->GetBestandNaamOpgeslagen(), "Factuur_" + eerste->GetCode() + ".rtf");
  EXPECT_TRUE(std::filesystem::exists(bewaard));
  // The letter is as it was.
  EXPECT_EQ(brief->GetDefaultBestandnaam(), standaard);

  const std::string tekst = PdfTekst(pdf);
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("Factuur " + eerste->GetCode()));
  EXPECT_THAT(tekst, HasSubstr("Eerste termijn schilderwerk"));
  EXPECT_THAT(tekst, HasSubstr("BTW"));
  EXPECT_THAT(tekst, HasSubstr(eerste->GetBtwBedragTekst(0)));
  EXPECT_THAT(tekst, HasSubstr("Factuurnr."));
  EXPECT_THAT(tekst, HasSubstr(tweede->GetCode()));
  EXPECT_THAT(tekst, HasSubstr("40,0%"));
  EXPECT_THAT(tekst, HasSubstr("Totaal:"));
  EXPECT_THAT(tekst, HasSubstr(project->ProjectPrijsAsString(false)));
}

TEST_F(FactuurVoorbeeld, TheLetterOpensItsPreviewForTheInvoiceThroughTheShell) {
  TFactuur* f = Nieuw(new TFactuur());
  f->SetPercentage(100, true);
  TBrief* brief = FactuurBrief(3056);
  ASSERT_NE(brief, nullptr);
  brief->SetViewerForm(FindFormClass(2039));
  TZylSessionUI shell;
  struct TTerug {
    TBaseSessionUI* vorige;
    ~TTerug() { gSessionUI = vorige; }
  } terug{gSessionUI};
  gSessionUI = &shell;
  // The demo project's checks find errors first; their list is closed.
  runner.Then([](QDialog& d) {
    EXPECT_EQ(dynamic_cast<TPrintPrevBaseFactuurFormNew*>(&d), nullptr);
    d.reject();
  });
  runner.Then([&](QDialog& d) {
    auto* form = dynamic_cast<TprintPrevOngedeeldeFactuurForm*>(&d);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetFactuur(), f);
    form->SetModified(false);
    form->Actie("actSluit")->trigger();
  });
  brief->Show(f);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(brief->GetToonObject(), nullptr);
}

// A time-and-material project with hours, an article and a cost, all on
// one invoice.
class RegieVoorbeeld : public FactuurVoorbeeld {
 protected:
  RegieVoorbeeld() {
    project->SetRegiewerk(true);
    project->SetKorting(15 * MoneyScale);
    project->SetRedenKorting("vaste klant");
    lid.SetName("Verhoeven");
    lid.SetUurloonVerkoop(40 * MoneyScale);
    auto* uren = new TVerbruikPersoneel();
    uren->SetPersoneel(&lid);
    uren->SetTijd(150);
    uren->SetDatum(EncodeDate(2025, 6, 2));
    uren->SetOmschrijving("kozijnen lakken");
    project->GetOrder()->AddVerbruik(uren, false);
    auto* kosten = new TVerbruikAlgemeen();
    kosten->SetOmschrijving("Hoogwerker");
    kosten->SetKostenPerEenheid(1, 80 * MoneyScale);
    kosten->SetAantal(1);
    kosten->SetDatum(EncodeDate(2025, 6, 2));
    project->GetOrder()->AddVerbruik(kosten, false);
    factuur = Nieuw(new TRegiewerkFactuur());
    static_cast<TRegiewerkFactuur*>(factuur)->KoppelOngefactureerd(false);
  }
  Tpersoneel lid{903, true};
  TFactuur* factuur = nullptr;
};

TEST_F(RegieVoorbeeld, ChosenKindsItemisedAndTheSummaryWithVat) {
  ASSERT_NE(factuur, nullptr);
  TBrief* brief = FactuurBrief(3045);
  ASSERT_NE(brief, nullptr);
  TPrintPrevFactRegieWerkForm form;
  runner.Then([](QDialog& d) {
    auto& kies = dynamic_cast<TkiesSoortenVerbruikForm&>(d);
    EXPECT_EQ(kies.windowTitle().toStdString(), "Kies soorten verbruik");
    EXPECT_TRUE(kies.Melding()->isVisibleTo(&kies));
    EXPECT_EQ(kies.Box(0)->text().toStdString(), "loon");
    kies.Box(0)->setChecked(true);
    kies.Box(1)->setChecked(false);
    kies.Box(2)->setChecked(false);
    kies.OkAction()->trigger();
  });
  const std::string pdf = home / "regie.pdf";
  runner.Then([&](QDialog&) {
    form.ExportPdf(pdf);
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.ExecuteFactuur(brief, factuur);
  ASSERT_TRUE(runner.Done());
  EXPECT_EQ(form.Boekingen()->AantalVerbruikPersoneel(), 1);

  const std::string tekst = PdfTekst(pdf);
  SCOPED_TRACE(tekst);
  // Staff itemised, general costs not: only in the summary.
  EXPECT_THAT(tekst, HasSubstr("Verhoeven"));
  EXPECT_THAT(tekst, HasSubstr("kozijnen lakken"));
  EXPECT_THAT(tekst, HasSubstr("Totaal loonkosten:"));
  EXPECT_THAT(tekst, Not(HasSubstr("Hoogwerker")));
  EXPECT_THAT(tekst, Not(HasSubstr("Totaal algemene kosten:")));
  // 2:30 at 40.00 is 100.00; with 80.00 costs 180.00; the demo's discount
  // of 15.00 leaves 165.00, and 21 % of that is 34.65.
  EXPECT_THAT(tekst, HasSubstr("Loon"));
  EXPECT_THAT(tekst, HasSubstr("180,00"));
  EXPECT_THAT(tekst, HasSubstr("- 15,00"));
  EXPECT_THAT(tekst, HasSubstr("Totaal inclusief korting"));
  EXPECT_THAT(tekst, HasSubstr("BTW (21 %)"));
  EXPECT_THAT(tekst, HasSubstr("34,65"));
  EXPECT_THAT(tekst, HasSubstr("Totaal incl. BTW"));
  EXPECT_THAT(tekst, HasSubstr("199,65"));

  // Asked again, the boxes are as they were left.
  TkiesSoortenVerbruikForm again;
  runner.Then([](QDialog& d) {
    auto& kies = dynamic_cast<TkiesSoortenVerbruikForm&>(d);
    EXPECT_TRUE(kies.Box(0)->isChecked());
    EXPECT_FALSE(kies.Box(2)->isChecked());
    EXPECT_FALSE(kies.Melding()->isVisibleTo(&kies));
    kies.CancelAction()->trigger();
  });
  EXPECT_EQ(again.Execute(""), mrCancel);
}

TEST_F(RegieVoorbeeld, CancelledChooserShowsNoPreviewAndEverythingAsksNothing) {
  TBrief* brief = FactuurBrief(3045);
  ASSERT_NE(brief, nullptr);
  {
    TPrintPrevFactRegieWerkForm form;
    runner.Then(
        [](QDialog& d) { dynamic_cast<TkiesSoortenVerbruikForm&>(d).CancelAction()->trigger(); });
    EXPECT_EQ(form.ExecuteFactuur(brief, factuur), mrCancel);
    ASSERT_TRUE(runner.Done());
  }
  // Every kind itemised without a question.
  TprintPrevFactRegieWerkUitgebreidForm form;
  runner.Then([&](QDialog& d) {
    EXPECT_EQ(&d, &form);
    const QString tekst = form.Document()->toPlainText();
    EXPECT_TRUE(tekst.contains("Hoogwerker"));
    EXPECT_TRUE(tekst.contains("Totaal algemene kosten:"));
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.ExecuteFactuur(brief, factuur);
  EXPECT_TRUE(runner.Done());
}

TEST_F(FactuurVoorbeeld, ReminderWarnsWhenItsTemplateLacksTheNumber) {
  TFactuur* f = Nieuw(new TFactuur());
  f->SetPercentage(100, true);
  TBrief* brief = FactuurBrief(3036);
  ASSERT_NE(brief, nullptr);
  auto waarschuwingen = [this] {
    int n = 0;
    for (const std::string& c : ui->CallsOf("ShowCondWarning"))
      n += c.size() >= 3 && c.substr(c.size() - 3) == "|23";
    return n;
  };
  struct TGeval {
    const char* naam;
    bool metNummer;
    int waarschuwingen;
  };
  const std::string metNummer = brief->GetTekst(0);
  for (const TGeval& g :
       {TGeval{"the demo's template", true, 0}, TGeval{"an older template", false, 1}}) {
    SCOPED_TRACE(g.naam);
    std::string tekst = metNummer;
    if (!g.metNummer) {
      const size_t p = tekst.find("MERGEFIELD FctNr");
      ASSERT_NE(p, std::string::npos);
      tekst.replace(p, 16, "MERGEFIELD FctOmschr");
    }
    brief->SetTekst(0, tekst);
    const int voor = waarschuwingen();
    TprintPrevAanmaningForm form;
    runner.Then([&](QDialog&) {
      EXPECT_EQ(form.HeeftFactuurNummerVeld(), g.metNummer);
      if (g.metNummer) {
        EXPECT_TRUE(form.Document()->toPlainText().contains(QString::fromStdString(f->GetCode())));
      }
      form.SetModified(false);
      form.Actie("actSluit")->trigger();
    });
    form.Execute(f, brief);
    ASSERT_TRUE(runner.Done());
    EXPECT_EQ(waarschuwingen() - voor, g.waarschuwingen);
  }
  brief->SetTekst(0, metNummer);
  brief->SetNeedsSaving(false);
}

// The demo's reminder reads as a sentence: a sent invoice is named with its
// description and the day it was sent; without them no empty parentheses
// and no lone "van" are left.
TEST_F(FactuurVoorbeeld, TheRemindersSentenceNamesTheDayTheInvoiceWasSent) {
  TFactuur* f = Nieuw(new TFactuur());
  f->SetPercentage(100, true);
  TBrief* brief = FactuurBrief(3036);
  ASSERT_NE(brief, nullptr);
  auto zin = [&] {
    std::string gevonden;
    TprintPrevAanmaningForm form;
    runner.Then([&](QDialog&) {
      const QString tekst = form.Document()->toPlainText();
      const qsizetype begin = tekst.indexOf(QStringLiteral("Volgens onze administratie"));
      gevonden = tekst.mid(begin, tekst.indexOf(QStringLiteral("betaald."), begin) + 8 - begin)
                     .toStdString();
      form.SetModified(false);
      form.Actie("actSluit")->trigger();
    });
    form.Execute(f, brief);
    return gevonden;
  };
  f->SetName("");
  EXPECT_EQ(zin(), "Volgens onze administratie is factuur " + f->GetCode() + " nog niet betaald.");
  f->SetName("Factuur");
  f->SetVerstuurd(true);
  f->SetVerstuurdDatum(EncodeDate(2026, 3, 2));
  EXPECT_EQ(zin(), "Volgens onze administratie is factuur " + f->GetCode() +
                       " (Factuur) van 02-03-2026 nog niet betaald.");
  EXPECT_TRUE(runner.Done());
}

QAbstractButton* Knop(QWidget& form, const char* naam) {
  auto* knop = form.findChild<QAbstractButton*>(QString::fromLatin1(naam));
  EXPECT_NE(knop, nullptr) << naam;
  return knop;
}

// The quote invoice's running number is issued as its preview opens:
// stored as the last one issued at once, so no other workstation prints it
// too. "Factuurnummering" shows the number before it and issues it anew
// after what is set there; "Afbreken" gives it back, closing keeps it with
// the project.
TEST_F(FactuurVoorbeeld, TheQuoteInvoiceIssuesItsNumberAsItOpensAndBreakingOffGivesItBack) {
  TBrief* brief = ZylSession().Brieven().FindBriefById(2004);
  ASSERT_NE(brief, nullptr);
  auto laatste = [] { return ZylSession().CodeHandler().Store().GetFactuurNummer(); };
  auto toont = [](TPrintPrevOfferteFactuurForm& form, int nummer) {
    return form.Document()->toPlainText().contains(QStringLiteral("Factuurnummer: %1").arg(nummer));
  };
  const int voor = laatste();
  const size_t oude = project->GetFactuurHandler()->OudeFacturen().size();
  {
    TPrintPrevOfferteFactuurForm form;
    int inDialoog = -1;
    runner.Then([&](QDialog&) {
      EXPECT_EQ(laatste(), voor + 1);
      EXPECT_TRUE(toont(form, voor + 1));
      Knop(form, "btnFactuurNummering")->click();
      EXPECT_EQ(inDialoog, voor);
      EXPECT_EQ(laatste(), voor + 41);
      EXPECT_TRUE(toont(form, voor + 41));
      form.SetModified(false);
      Knop(form, "btnAfbreken")->click();
    });
    runner.Then([&](QDialog& d) {
      auto& dialoog = dynamic_cast<TEditFactuurNummeringForm&>(d);
      inDialoog = dialoog.Nummer()->value();
      dialoog.Nummer()->setValue(voor + 40);
      dialoog.OkAction()->trigger();
    });
    form.Execute(project.get(), brief);
    ASSERT_TRUE(runner.Done());
  }
  EXPECT_EQ(laatste(), voor + 40);
  EXPECT_EQ(project->GetFactuurHandler()->OudeFacturen().size(), oude);

  TPrintPrevOfferteFactuurForm form;
  runner.Then([&](QDialog&) {
    EXPECT_TRUE(toont(form, voor + 41));
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), brief);
  ASSERT_TRUE(runner.Done());
  EXPECT_EQ(laatste(), voor + 41);
  ASSERT_EQ(project->GetFactuurHandler()->OudeFacturen().size(), oude + 1);
  EXPECT_EQ(project->GetFactuurHandler()->OudeFacturen().back()->nummer, voor + 41);
}

// The project's folder cannot be made (a file stands in its place, as a
// folder without rights refuses it): closing keeps the letter open with why,
// never as if the invoice were recorded; once the folder can be made the
// next close records it once, and "Afbreken" instead gives the number back.
TEST_F(FactuurVoorbeeld, AnInvoiceThatCouldNotBeRecordedKeepsItsLetterOpenUntilRecordedOrBrokenOff) {
  TBrief* brief = ZylSession().Brieven().FindBriefById(2004);
  ASSERT_NE(brief, nullptr);
  auto laatste = [] { return ZylSession().CodeHandler().Store().GetFactuurNummer(); };
  namespace fs = std::filesystem;
  for (const bool afbreken : {false, true}) {
    SCOPED_TRACE(afbreken ? "Afbreken" : "opnieuw sluiten");
    std::error_code ec;
    fs::remove_all(projectMap, ec);
    std::ofstream(projectMap) << "in de weg";
    const int voor = laatste();
    auto nietVastgelegd = [&] {
      std::vector<std::string> gevonden;
      for (const std::string& m : ui->CallsOf("ShowMessage"))
        if (m.find(" is niet bij het project vastgelegd") != std::string::npos) gevonden.push_back(m);
      return gevonden;
    };
    const size_t meldingen = nietVastgelegd().size();
    TPrintPrevOfferteFactuurForm form;
    runner.Then([&](QDialog&) {
      form.SetModified(false);
      form.Actie("actSluit")->trigger();
      QApplication::processEvents();
      EXPECT_TRUE(form.isVisible());
      const std::vector<std::string> nu = nietVastgelegd();
      ASSERT_EQ(nu.size(), meldingen + 1);
      EXPECT_THAT(nu.back(), HasSubstr("Factuur " + std::to_string(voor + 1) +
                                       " is niet bij het project vastgelegd"));
      EXPECT_THAT(nu.back(), HasSubstr("Kan map"));
      // A second close is refused the same way, never closing silently.
      form.Actie("actSluit")->trigger();
      QApplication::processEvents();
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(nietVastgelegd().size(), meldingen + 2);
      fs::remove(projectMap);
      if (afbreken)
        Knop(form, "btnAfbreken")->click();
      else
        form.Actie("actSluit")->trigger();
    });
    form.Execute(project.get(), brief);
    ASSERT_TRUE(runner.Done());
    // The project's own file: the number in it once, or not at all.
    const TOudeFacturen bewaard = LeesOudeFacturen(projectMap + "/");
    if (afbreken) {
      EXPECT_EQ(laatste(), voor);
      EXPECT_TRUE(bewaard.empty());
    } else {
      EXPECT_EQ(laatste(), voor + 1);
      ASSERT_EQ(bewaard.size(), 1u);
      EXPECT_EQ(bewaard.back()->nummer, voor + 1);
    }
  }
}

TEST_F(FactuurVoorbeeld, NumberDialogStoresTheLastNumberIssued) {
  std::unique_ptr<TfactuurNummerCreater> nummer = NieuweFactuurNummerCreater();
  const int volgende = nummer->GetNummer();
  TEditFactuurNummeringForm form;
  runner.Then([&](QDialog& d) {
    auto& f = dynamic_cast<TEditFactuurNummeringForm&>(d);
    EXPECT_EQ(f.Nummer()->value(), volgende - 1);
    f.Nummer()->setValue(volgende + 40);
    f.OkAction()->trigger();
  });
  EXPECT_EQ(form.Execute(), mrOk);
  EXPECT_EQ(NieuweFactuurNummerCreater()->GetNummer(), volgende + 41);
  // "Afbreken" stores nothing.
  runner.Then([](QDialog& d) {
    auto& f = dynamic_cast<TEditFactuurNummeringForm&>(d);
    f.Nummer()->setValue(3);
    f.CancelAction()->trigger();
  });
  EXPECT_EQ(form.Execute(), mrCancel);
  EXPECT_EQ(NieuweFactuurNummerCreater()->GetNummer(), volgende + 41);
}

}  // namespace
