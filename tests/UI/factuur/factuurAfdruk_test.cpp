// Invoices of a quoted project printed from the "(Deel) facturen" window as a
// painter prints them, through the delivered letters: a new invoice is
// addressed to the customer, and the rest invoice made after an older
// letter's partial invoice lists both invoices under the total they make,
// while the window's questions count both.
// Apart from the editor's other tests: the previews' document tables and the
// grids cannot share a compilation unit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "UI/factuur/deelFacturenFormU.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "classes/briefU.h"
#include "classes/btwU.h"
#include "classes/klantU.h"
#include "classes/oudeFacturenU.h"
#include "documents/docTestApp.h"
#include "facturenFixture.h"
#include "previewStep.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class FactuurAfdrukTest : public FacturenEditorTest {
 protected:
  FactuurAfdrukTest() {
    RegisterPrintPreviewForms();
    // The delivered invoice letters show through their own previews.
    const std::pair<int, int> viewers[] = {{340, 2037}, {341, 2038}, {342, 2039}, {2040, 2040}};
    for (const auto& [brief, viewer] : viewers)
      if (TBrief* b = ZylSession().Brieven().FindBriefById(brief))
        b->SetViewerForm(FindFormClass(viewer));
  }

  // "Nieuw", then "Print" on the new invoice and "Sluiten": the text of the
  // PDF its letter gives.
  std::string PrintNieuweFactuur(TProject& project) {
    const std::string pdf = home / "factuur.pdf";
    Open(project, [&](QDialog& d) {
      auto& form = dynamic_cast<TdeelFacturenForm&>(d);
      QApplication::processEvents();
      form.actNewFactuur->trigger();
      TFactuur* f = form.Handler()->GetFactuur(form.Handler()->AantalFacturen(0) - 1);
      runner.Then(ExportPreviewAndClose(pdf));
      form.SelecteerFactuur(f, fkCode);
      form.actPrintFactuur->trigger();
      form.Sluiten();
    });
    EXPECT_TRUE(runner.Done());
    return PopplerTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  }
};

TEST_F(FactuurAfdrukTest, ANewInvoiceIsAddressedToTheCustomer) {
  ui->answers["Waarschuw"] = mrYes;
  struct Geval {
    const char* naam;
    bool huisadres;  // "Factuuradres is huisadres"
    std::vector<const char*> adres;
  } gevallen[] = {
      {"the invoice address is the home address",
       true,
       {"de Bakker", "Kerkstraat 1", "1234 AB Verfstad"}},
      {"an invoice address of its own",
       false,
       {"van Bakker Beheer", "Markt 3", "4321 BA Kwaststad"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TProject* project = DemoProject();
    project->GetKlant()->SetFktAdresIsAdres(g.huisadres);
    const std::string tekst = PrintNieuweFactuur(*project);
    SCOPED_TRACE(tekst);
    ASSERT_THAT(tekst, HasSubstr(project->GetFactuurHandler()->GetFactuur(0)->GetCode()));
    for (const char* regel : g.adres)
      EXPECT_THAT(tekst, HasSubstr(regel));
  }
}

TEST_F(FactuurAfdrukTest, TheRestInvoiceAfterAnOlderLettersInvoiceListsBoth) {
  TProject* project = DemoProject();
  TFactuurHandler* handler = project->GetFactuurHandler();
  handler->SetStandaardSoort(1, false);
  // The older partial invoice of 40 % of the quote as its letter keeps it
  // when printed; the rest invoice bills the rest and the extra work.
  const TMoney prijs = project->GetProjectPrijs(1, true);
  auto oud = std::make_unique<TOudeFactuur>();
  oud->nummer = 2;
  oud->soort = "Deelfactuur volgens offerte";
  oud->bedrag = MoneyPercentage(prijs, 40 * MoneyScale);
  oud->btw = BtwBedrag(oud->bedrag, project->GetBtwPerc());
  oud->datum = Today();
  const TMoney oudIncl = oud->InclBtw();
  handler->VoegOudeFactuurToe(std::move(oud));
  // "Voor dit project is al factuur 2 ... afgedrukt. Toch een nieuwe factuur
  // maken?": yes.
  ui->answers["Waarschuw"] = mrYes;
  const std::string tekst = PrintNieuweFactuur(*project);
  SCOPED_TRACE(tekst);
  TFactuur* rest = project->GetFactuurHandler()->GetFactuur(0);
  ASSERT_NE(rest, nullptr);
  // Both invoices stand in the overview, the older one as the customer read
  // it (not the windows' "(oude stijl)"), and the total is theirs.
  EXPECT_THAT(tekst, HasSubstr("Deelfactuur volgens offerte"));
  EXPECT_THAT(tekst, Not(HasSubstr("oude stijl")));
  EXPECT_THAT(tekst, HasSubstr(MoneyToStr(oudIncl)));
  EXPECT_THAT(tekst, HasSubstr(rest->GetCode()));
  EXPECT_THAT(tekst, Not(HasSubstr("Nog te factureren")));
  const std::string totaal = tekst.substr(tekst.find("Totaal:"));
  EXPECT_THAT(totaal.substr(0, totaal.find('\n')),
              ::testing::MatchesRegex("Totaal: +" + MoneyToStr(project->GetProjectPrijs(0, true)) +
                                      " +" + MoneyToStr(oudIncl + rest->GetBedrag(0, 0))));
  // Two invoices: neither printing nor closing says there is only one.
  for (const std::string& vraag : ui->CallsOf("Waarschuw"))
    EXPECT_THAT(vraag, Not(HasSubstr("maar één factuur"))) << vraag;
}

}  // namespace
