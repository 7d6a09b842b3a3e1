// The consumption prints through their previews: a project with extra work
// asks which bookings to include, the week print writes its weeks around New
// Year as tab-stop paragraphs with the last costs underlined, and the PDF
// shows the model's weeks, names, hours and totals; the option dialog
// refuses an OK without a choice. And the quotation's articles as
// paragraphs at their marker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>
#include <cmath>

#include "UI/printpreview/core/offerteArtikelenU.h"
#include "UI/printpreview/printPrevOffArtikelenU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "classes/calcU.h"
#include "classes/gewerktU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingObjWrapper.h"
#include "documents/docTestApp.h"
#include "documents/rtfDocument.h"
#include "previewFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The block whose text starts with the text.
QTextBlock VerbruikBlok(QTextDocument& doc, const std::string& begin) {
  // Returns the first match. Without one it records a failure and returns an invalid block, so the
  // test continues and the later checks on that block fail too.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().startsWith(QString::fromStdString(begin))) return b;
  ADD_FAILURE() << "geen alinea " << begin;
  return {};
}

// Looks at the first fragment that holds the whole text. Text spread over several fragments is not
// found and counts as not underlined.
bool OnderstreeptIn(const QTextBlock& blok, const std::string& tekst) {
  for (auto it = blok.begin(); !it.atEnd(); ++it)
    if (it.fragment().text().contains(QString::fromStdString(tekst)))
      return it.fragment().charFormat().fontUnderline();
  return false;
}

// Adds two employees with round hourly wages to the preview fixture, so the costs can be checked
// by hand: 25 per hour for Jansen and 20 for Pietersen.
class VerbruikVoorbeeld : public TPreviewTest {
 protected:
  VerbruikVoorbeeld() {
    jan.SetName("Jansen");
    piet.SetName("Pietersen");
    jan.SetUurloonInkoop(25 * MoneyScale);
    piet.SetUurloonInkoop(20 * MoneyScale);
  }
  void Uren(Tpersoneel& lid, double minuten, TDateTime datum, bool meerwerk = false) {
    auto* v = new TVerbruikPersoneel();
    v->SetPersoneel(&lid);
    v->SetTijd(minuten);
    v->SetDatum(datum);
    // The booking goes to the extra work or to the regular order. The cast gives both branches of
    // the conditional the same base type.
    TBaseVerbruikHandler* h =
        meerwerk ? static_cast<TBaseVerbruikHandler*>(project->GetMeerWerk()) : project->GetOrder();
    h->AddVerbruik(v, false);
  }
  // Compares the whole menu name and returns null when no letter has it, which the tests assert
  // before using the result.
  TBrief* BriefMetNaam(const std::string& naam) {
    for (int i = 0; i < ZylSession().Brieven().Count(); ++i)
      if (ZylSession().Brieven().Get(i)->GetMenuNaam() == naam)
        return ZylSession().Brieven().Get(i);
    return nullptr;
  }

  Tpersoneel jan{901, true};
  Tpersoneel piet{902, true};
};

}  // namespace

// Books hours on both sides of New Year and in both handlers, answers the question with the option
// that includes everything, and checks the result in the document, in the PDF and in the model.
TEST_F(VerbruikVoorbeeld, WeekPrintOfBothHandlersAroundNewYear) {
  // 22 December 2025 is in week 52; 29 December 2025 and 2 January 2026 are
  // in week 1 of 2026.
  Uren(jan, 120, EncodeDate(2025, 12, 22));
  // Together with the next booking this makes 90 + 30 = 120 minutes for Jansen in one week,
  // although the dates lie in different years. At 25 per hour that is 50,00.
  Uren(jan, 90, EncodeDate(2025, 12, 29));
  Uren(jan, 30, EncodeDate(2026, 1, 2));
  Uren(piet, 65, EncodeDate(2025, 12, 29));
  Uren(piet, 60, EncodeDate(2026, 1, 2), true);
  TBrief* week = BriefMetNaam("Verbruik per week");
  ASSERT_NE(week, nullptr);
  TPrintPrevProjVerbruikGBWeekForm form;
  // The question must come first. The cast shows that the dialog is the expected one before its
  // options are used.
  runner.Then([](QDialog& d) {
    auto* vraag = dynamic_cast<TKiesVerbruikMeerwerkForm*>(&d);
    ASSERT_NE(vraag, nullptr);
    EXPECT_EQ(vraag->windowTitle().toStdString(), "Verbruik en meerwerk");
    EXPECT_EQ(vraag->Option(2)->text().toStdString(), "Al het verbruik inclusief meerkwerk");
    vraag->Option(2)->setChecked(true);
    vraag->OkAction()->trigger();
  });
  const std::string pdf = home / "week.pdf";
  runner.Then([&](QDialog&) {
    QTextDocument& doc = *form.Document();
    const QTextBlock titel = VerbruikBlok(doc, "Verbruik voor calculatie en meerkwerk");
    EXPECT_TRUE(titel.isValid());
    // Piet's row of week 1: hours of both handlers summed, the last row's
    // hours and cost underlined, money on decimal tabs.
    const QTextBlock rij = VerbruikBlok(doc, "Pietersen\t");
    // 65 minutes from the order and 60 from the extra work give 125 minutes, or 2:05. At 20 per
    // hour that is 41,67.
    EXPECT_EQ(rij.text().toStdString(), "Pietersen\t2:05\t20,00\t41,67");
    EXPECT_TRUE(OnderstreeptIn(rij, "41,67"));
    EXPECT_TRUE(OnderstreeptIn(rij, "2:05"));
    const std::vector<TTabStop> tabs = twips::TabStops(rij.blockFormat());
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[2].kind, TTabKind::Decimal);
    form.ExportPdf(pdf);
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), week);
  // Asserted before the PDF is read, since the file is only written in the second handler.
  ASSERT_TRUE(runner.Done());
  EXPECT_EQ(form.Keuze(), 2);

  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  SCOPED_TRACE(tekst);
  const size_t week52 = tekst.find("Week 52");
  // The line end keeps "Week 1" from matching a week number that merely begins with 1.
  const size_t week1 = tekst.find("Week 1\n");
  ASSERT_NE(week52, std::string::npos);
  ASSERT_NE(week1, std::string::npos);
  // Week 52 belongs to the older year and must come first, so ordering by week number alone would
  // fail here.
  EXPECT_LT(week52, week1);
  EXPECT_THAT(tekst, HasSubstr("(2026)"));
  EXPECT_THAT(tekst, HasSubstr("Jansen"));
  EXPECT_THAT(tekst, HasSubstr("Pietersen"));
  // The totals of both handlers: 6:05 hours, 50.00 + 50.00 + 41.67.
  TGewerktWeekListO weken;
  // Both handlers fill the same list, which adds up their hours: 120 + 90 + 30 + 65 + 60 = 365
  // minutes, or 6:05.
  project->GetOrder()->VulGewerktPerWeek(weken);
  project->GetMeerWerk()->VulGewerktPerWeek(weken);
  EXPECT_EQ(weken.GetTotaalUrenTekst(), "6:05");
  EXPECT_THAT(tekst, HasSubstr("Uren (6:05 uur)"));
  EXPECT_THAT(tekst, HasSubstr("141,67"));
}

// One handler goes through both attempts on the same open dialog: OK without a choice, then OK
// with option 1.
TEST_F(VerbruikVoorbeeld, OptionDialogRefusesOkWithoutAChoice) {
  TKiesVerbruikMeerwerkForm vraag;
  runner.Then([this](QDialog& d) {
    auto& v = dynamic_cast<TKiesVerbruikMeerwerkForm&>(d);
    // The default 7 passed to Execute lies beyond the three options, so nothing is checked at the
    // start.
    EXPECT_EQ(v.GetChosenIndex(), -1);
    // The count is taken beforehand, so the check sees exactly the one message caused by this
    // click.
    const size_t voor = ui->CallsOf("ShowMessage").size();
    v.OkAction()->trigger();
    ASSERT_EQ(ui->CallsOf("ShowMessage").size(), voor + 1);
    EXPECT_EQ(ui->CallsOf("ShowMessage").back(), "U moet iets kiezen of u kunt afbreken");
    EXPECT_TRUE(v.isVisible());
    // Without a choice GetKeuze throws, whereas GetChosenIndex reports -1.
    EXPECT_THROW(v.GetKeuze(), EZylException);
    v.Option(1)->setChecked(true);
    v.OkAction()->trigger();
  });
  // A default beyond the options checks none.
  EXPECT_EQ(vraag.Execute("Verbruik en meerwerk", "", 7, {"a", "b", "c"}), mrOk);
  EXPECT_EQ(vraag.GetKeuze(), 1);
}

// Compares the printed rows with the list that the model makes from the same calculation, article
// by article.
TEST_F(VerbruikVoorbeeld, QuotationArticlesAsParagraphs) {
  TBrief* artikelen = BriefMetNaam("Artikelen offerte");
  ASSERT_NE(artikelen, nullptr);
  TVerbruikArtikelListO verwacht;
  MaakVerbruikArtikelen(*static_cast<TCalc*>(project->GetCalc()), verwacht);
  ASSERT_EQ(verwacht.Count(), 2);  // primer and gloss
  TprintPrevOffArtikelenForm form;
  // The VAT question is accepted as it stands. The cast to a reference throws if another dialog
  // opens first.
  runner.Then([](QDialog& d) { dynamic_cast<TAskBTWForm&>(d).OkAction()->trigger(); });
  runner.Then([&](QDialog&) {
    QTextDocument& doc = *form.Document();
    const QTextBlock kop = VerbruikBlok(doc, "Artikel\t");
    EXPECT_EQ(kop.text().toStdString(), "Artikel\tverbruik\teenheid\tprijs(verk)/eenh\tbedrag");
    EXPECT_TRUE(kop.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    const std::vector<TTabStop> kopTabs = twips::TabStops(kop.blockFormat());
    ASSERT_EQ(kopTabs.size(), 4u);
    EXPECT_EQ(kopTabs[3].position, 7300);
    for (TVerbruikArtikel* v : verwacht) {
      const QTextBlock regel = VerbruikBlok(doc, v->GetArtikel()->GetName() + "\t");
      const QStringList delen = regel.text().split('\t');
      // Name, quantity, unit, price per unit and amount. The assert guards the indexes used below.
      ASSERT_EQ(delen.size(), 5);
      // The quantity and the price with their decimals, and the amount they
      // make as a reader recomputes it.
      const TMoney verbruik = std::llround(GetVerpakkingVerbruik(v) * MoneyScale);
      EXPECT_EQ(delen[1].toStdString(), NumberText(verbruik, 2, 4));
      EXPECT_TRUE(delen[3].endsWith("/" + delen[2]));
      const TMoney prijs = StrToMoney(delen[3].section('/', 0, 0).toStdString());
      EXPECT_EQ(prijs, GetVerpakkingPrijs(v, 1));
      // The amount must follow from the printed price and quantity: 2,5 at 3,30 has to give 8,25.
      EXPECT_EQ(delen[4].toStdString(), MoneyToStr(MulDivToCents(prijs, verbruik, MoneyScale)));
      const std::vector<TTabStop> tabs = twips::TabStops(regel.blockFormat());
      ASSERT_EQ(tabs.size(), 4u);
      // The delimiter is compared with itself, so only the position and the kind are tested.
      EXPECT_EQ(tabs[0], (TTabStop{4300, TTabKind::Decimal, tabs[0].delimiter}));
      EXPECT_EQ(tabs[1].kind, TTabKind::Left);
      EXPECT_FALSE(regel.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    }
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), artikelen);
  EXPECT_TRUE(runner.Done());
}

TEST_F(VerbruikVoorbeeld, ListWithoutExtraWorkAsksNothing) {
  // With this switched off the project has no extra work, as the next line confirms, and so there
  // is nothing to ask.
  project->SetMwAangenomen(false);
  ASSERT_FALSE(project->HasMeerwerk());
  Uren(jan, 90, EncodeDate(2026, 3, 2));
  TBrief* lijst = BriefMetNaam("Verbruik");
  ASSERT_NE(lijst, nullptr);
  TPrintPrevProjVerbruikForm form;
  std::string tekst;
  // The first dialog is the preview itself.
  runner.Then([&](QDialog& d) {
    // Comparing addresses proves that no question came before the preview.
    EXPECT_EQ(&d, &form);
    tekst = form.Document()->toPlainText().toStdString();
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  form.Execute(project.get(), lijst);
  EXPECT_TRUE(runner.Done());
  // Without a question the choice is 0, which goes with the title checked next.
  EXPECT_EQ(form.Keuze(), 0);
  EXPECT_THAT(tekst, HasSubstr("Verbruik voor de offerte (zonder meerwerk)"));
  EXPECT_THAT(tekst, HasSubstr("Jansen"));
  // No articles: the material total prints anyway.
  EXPECT_THAT(tekst, HasSubstr("Materiaal:\t0,00"));
}
