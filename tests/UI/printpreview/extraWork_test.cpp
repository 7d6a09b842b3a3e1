// A project preview's extra work: a fixed amount as one line without
// booking tables, the staff table's total row only from two bookings, and
// the totals with the VAT amount underlined right above the total.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/verbruikU.h"
#include "previewFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Answers true whatever the project holds; the painting itself is started by SchilderIn, which
// calls PaintExtraWork directly.
class TMeerwerkVoorbeeld : public TprintPrevBasePrjForm {
 public:
  bool ShowsExtraWork() override { return true; }
};

class ExtraWork : public TPreviewTest {
 protected:
  ExtraWork() {
    piet.SetName("Pietersen");
    project->SetBtwPerc(21 * MoneyScale);
    // The demo project's extra work is a fixed amount; these bookings are not.
    project->SetMwAangenomen(false);
  }
  // The rate is text with a decimal comma, as it is typed. The booking refers to piet, a member of
  // the fixture, so one staff member serves all bookings of a test.
  void Uren(int minuten, const char* tarief) {
    auto* v = new TVerbruikPersoneel();
    v->SetPersoneel(&piet);
    v->SetOmschrijving("kozijnen");
    v->SetDatum(Today());
    v->SetTijd(minuten);
    v->SetKostenPerEenheidTekst(1, tarief);
    project->GetMeerWerk()->AddVerbruik(v, false);
  }
  // Paints the extra work in the shown preview; answers the document's text.
  std::string Schilder(bool& tabellen) { return SchilderIn(form, tabellen); }
  // The callback has to be queued before Execute, which shows the preview and returns only once it
  // is closed. Painting and reading therefore happen inside the callback, and the results come
  // back through tekst and tabellen.
  std::string SchilderIn(TMeerwerkVoorbeeld& voorbeeld, bool& tabellen) {
    std::string tekst;
    runner.Then([&](QDialog&) {
      // PaintExtraWork writes at the cursor, so it is moved behind the letter's own text first.
      voorbeeld.Editor()->moveCursor(QTextCursor::End);
      tabellen = voorbeeld.PaintExtraWork();
      tekst = voorbeeld.Document()->toPlainText().toStdString();
      // Painting has edited the document; the flag is cleared before closing so the preview counts
      // as unchanged.
      voorbeeld.SetModified(false);
      voorbeeld.Actie("actSluit")->trigger();
    });
    voorbeeld.Execute(project.get(), brief);
    return tekst;
  }
  // The plain text separates paragraphs by newlines, so an entry is one printed line and a test
  // can ask for two texts on the same line.
  std::vector<std::string> Regels(const std::string& tekst) const {
    std::vector<std::string> regels;
    std::stringstream in(tekst);
    for (std::string r; std::getline(in, r);)
      regels.push_back(r);
    return regels;
  }

  Tpersoneel piet;
  TMeerwerkVoorbeeld form;
};

TEST_F(ExtraWork, AFixedAmountIsOneLineWithoutBookings) {
  project->SetMwAangenomen(true);
  project->SetMwAangenomenBedrag(1250 * MoneyScale);
  project->SetMwAangenomenRgl("Extra deur geschilderd");
  // A booking is added on purpose: the staff table then stays away because the amount is fixed,
  // not because there is nothing to list.
  Uren(90, "40,00");
  // Starts as the opposite of the expected answer, so a painting that never ran fails the test;
  // the other tests start from false for the same reason.
  bool tabellen = true;
  const std::string tekst = Schilder(tabellen);
  EXPECT_FALSE(tabellen);
  EXPECT_THAT(tekst, HasSubstr("Extra deur geschilderd"));
  EXPECT_THAT(tekst, HasSubstr(project->MwAangenomenBedragAsString()));
  EXPECT_THAT(tekst, Not(HasSubstr("Personeelslid")));
}

TEST_F(ExtraWork, TheStaffTotalRowComesWithTheSecondBooking) {
  for (int boekingen : {1, 2}) {
    SCOPED_TRACE(boekingen);
    // The project is shared by both rounds: without clearing it, the second would hold three
    // bookings instead of two.
    project->GetMeerWerk()->WisVerbruik();
    for (int i = 0; i < boekingen; ++i)
      Uren(90, "40,00");
    ASSERT_TRUE(project->HasMeerwerk());
    TMeerwerkVoorbeeld voorbeeld;
    bool tabellen = false;
    const std::string tekst = SchilderIn(voorbeeld, tabellen);
    EXPECT_TRUE(tabellen);
    EXPECT_THAT(tekst, HasSubstr("Personeelslid"));
    EXPECT_THAT(tekst, HasSubstr("Pietersen"));
    int totaalRegels = 0;
    // A line counts only with both the word and the summed time, 90 minutes for one booking and
    // 180 for two, so the totals of the costs further down are not mistaken for the staff table's
    // row.
    for (const std::string& r : Regels(tekst))
      if (r.find("Totaal") != std::string::npos &&
          r.find(MinutesToHMText(90.0 * boekingen)) != std::string::npos)
        ++totaalRegels;
    EXPECT_EQ(totaalRegels, boekingen == 1 ? 0 : 1) << tekst;
  }
}

TEST_F(ExtraWork, TheVatAmountIsUnderlinedRightAboveTheTotal) {
  // Two hours at 50,00 are 100,00; with 21 % VAT, 21,00, the total is 121,00.
  Uren(120, "50,00");
  bool tabellen = false;
  Schilder(tabellen);
  // The form is closed: its document still holds what was painted.
  const QTextDocument& doc = *form.Document();
  QTextBlock totaal;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().contains("Totaal meerwerk inclusief BTW")) totaal = b;
  ASSERT_TRUE(totaal.isValid());
  // Taken as the direct neighbour, so even an empty paragraph between the VAT line and the total
  // fails the test.
  const QTextBlock btw = totaal.previous();
  EXPECT_TRUE(btw.text().contains(QString::fromStdString(BTWText(project->GetBtwPerc()))))
      << btw.text().toStdString();
  bool onderstreept = false;
  // A fragment is a run of text in one format. The comma picks out the amount, since the label
  // with its whole percentage has none; an underlined label alone would not pass.
  for (auto it = btw.begin(); !it.atEnd(); ++it)
    if (it.fragment().text().contains(",") && it.fragment().charFormat().fontUnderline())
      onderstreept = true;
  EXPECT_TRUE(onderstreept);
  EXPECT_TRUE(btw.previous().text().contains("Totale kosten meerwerk"));
}

}  // namespace
