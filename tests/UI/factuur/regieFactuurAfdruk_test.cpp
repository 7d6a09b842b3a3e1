// A time-and-material invoice printed from its editor: the new invoice
// carries the unbilled bookings and prints, through the choice of letter and
// of the kinds to itemise, to a PDF with those tables and the VAT lines.
// Apart from the editor's other tests: the previews' document tables and the
// grids cannot share a compilation unit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "UI/factuur/RegieWerkFactuurFormU.h"
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/printpreview/printPrevBaseFactuurFormNewU.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "classes/briefU.h"
#include "documents/docTestApp.h"
#include "facturenFixture.h"

namespace {

TEST_F(RegieFacturenTest, NewInvoicePrintsFromTheEditorToPdf) {
  RegisterPrintPreviewForms();
  // The session's stand-in viewers of the two time-and-material letters are
  // the registry's previews, normal and extended.
  TIdList brieven;
  ZylSession().GetRegieFactuurBrieven(brieven);
  ASSERT_EQ(brieven.Count(), 2);
  static_cast<TBrief*>(brieven.Get(0))->SetViewerForm(FindFormClass(2003));
  static_cast<TBrief*>(brieven.Get(1))->SetViewerForm(FindFormClass(2027));
  project->SetBtwPerc(21 * MoneyScale);
  project->SetKorting(25 * MoneyScale);
  const std::string pdf = home / "regiefactuur.pdf";
  Open(*project, [&](QDialog& d) {
    auto& form = dynamic_cast<TRegieWerkFactuurForm&>(d);
    QApplication::processEvents();
    form.actNewFactuur->trigger();
    TFactuur* f = form.Handler()->GetFactuur(0);
    ASSERT_EQ(steiger->GetFactuur(), f);
    ASSERT_EQ(ladder->GetFactuur(), f);
    runner.Then([](QDialog& dd) {
      auto& kies = dynamic_cast<TKiesBriefRegiewerkFactuurForm&>(dd);
      EXPECT_EQ(kies.windowTitle().toStdString(), "Kies factuur");
      kies.rbFirst->setChecked(true);
      kies.OkAction()->trigger();
    });
    runner.Then([](QDialog& dd) {
      auto& soorten = dynamic_cast<TkiesSoortenVerbruikForm&>(dd);
      for (int i = 0; i < 3; ++i)
        soorten.Box(i)->setChecked(i == 2);  // only "algemeen"
      soorten.OkAction()->trigger();
    });
    runner.Then([&](QDialog& dd) {
      auto& voorbeeld = dynamic_cast<TPrintPreviewBaseForm&>(dd);
      voorbeeld.ExportPdf(pdf);
      voorbeeld.SetModified(false);
      voorbeeld.Actie("actSluit")->trigger();
    });
    form.SelecteerFactuur(f, fkCode);
    form.actPrintFactuur->trigger();
    form.Sluiten();
  });
  ASSERT_TRUE(runner.Done());
  // Nothing to report on the new invoice: no question before printing or
  // closing.
  EXPECT_TRUE(ui->CallsOf("Waarschuw").empty());
  const std::string tekst = PopplerTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  SCOPED_TRACE(tekst);
  using ::testing::HasSubstr;
  TFactuur* f = project->GetFactuurHandler()->GetFactuur(0);
  EXPECT_THAT(tekst, HasSubstr(f->GetCode()));
  EXPECT_THAT(tekst, HasSubstr("Steiger"));
  EXPECT_THAT(tekst, HasSubstr("Ladder"));
  EXPECT_THAT(tekst, HasSubstr("Totaal algemene kosten:"));
  // 150.00 and 25.00 booked, 25.00 off leaves 150.00, and 21 % of that is
  // 31.50.
  EXPECT_THAT(tekst, HasSubstr("175,00"));
  EXPECT_THAT(tekst, HasSubstr("- 25,00"));
  EXPECT_THAT(tekst, HasSubstr("BTW (21 %)"));
  EXPECT_THAT(tekst, HasSubstr("31,50"));
  EXPECT_THAT(tekst, HasSubstr("Totaal incl. BTW"));
  EXPECT_THAT(tekst, HasSubstr("181,50"));
}

}  // namespace
