// The hours quote per line on the demo project: its paragraphs (headings,
// the column header, a row per system used completely or per operation,
// the underlined last time, the totals) with times equal to the model's
// corrected by the percentage, the percentage typed (bad input refused,
// the next preview remembers it) and a remembered value clamped; a part
// without lines prints nothing. The totals table and the hours per part
// with their totals, corrected and rounded as the model's times.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTextBlock>

#include "All/zylDates.h"
#include "UI/printpreview/core/urenPercentageU.h"
#include "UI/printpreview/printPrevOfferteUrenFormU.h"
#include "UI/printpreview/printPrevOfferteUrenVariantenU.h"
#include "UI/printpreview/urenPercFormU.h"
#include "classes/bewerkingU.h"
#include "classes/calcU.h"
#include "classes/memento/memento.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"
#include "documents/docTestApp.h"
#include "documents/rtfDocument.h"
#include "previewFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Plain copy of what the checks need from one paragraph, so it can be compared after the form and
// its document are gone. A paragraph with no visible text keeps the defaults: size 0, not bold,
// not underlined.
struct TUrenAlinea {
  std::string tekst;
  bool vet = false;
  bool onderstreept = false;  // the last visible text
  double grootte = 0;         // of the first visible text
  std::vector<int> tabs;
};

// Walks the blocks in document order, so index 0 is the letter's first paragraph and empty
// paragraphs keep their place in the result.
std::vector<TUrenAlinea> UrenAlineas(QTextDocument& doc) {
  std::vector<TUrenAlinea> alineas;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    TUrenAlinea a;
    a.tekst = b.text().toStdString();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // Tabs and spaces count as invisible here, so the format of a separator between two columns
      // never decides bold, size or underline.
      if (f.text().trimmed().isEmpty()) continue;
      // Size 0 doubles as the mark that no visible text was seen yet; bold is taken from the same
      // fragment as the size.
      if (a.grootte == 0) {
        a.grootte = f.charFormat().fontPointSize();
        a.vet = f.charFormat().fontWeight() >= QFont::DemiBold;
      }
      // Overwritten by each visible fragment, so the last one wins. In a row that is the time,
      // which may be underlined while the texts before it are not.
      a.onderstreept = f.charFormat().fontUnderline();
    }
    // Positions are in twips, 1440 to the inch; the kind of tab stop is dropped.
    for (const TTabStop& t : twips::TabStops(b.blockFormat()))
      a.tabs.push_back(t.position);
    alineas.push_back(a);
  }
  return alineas;
}

// Keeps a letter of its own beside the fixture's project. Toon shows a preview and leaves its
// percentage label in percLabel, and Typ answers the dialog that a preview step opens.
class HoursQuote : public TPreviewTest {
 protected:
  HoursQuote() {
    letter.SetName("Urenofferte");
    // The first text puts the price in the opening paragraph and the quote lines in a paragraph of
    // their own, so the tests can look for the amount in paragraph 0 and for the rows after it.
    letter.SetTeksten(
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Prijs: "
         "{\\field{\\*\\fldinst MERGEFIELD OfferteEindbedrag}{\\fldrslt x}}\\par "
         "{\\field{\\*\\fldinst MERGEFIELD Offerteregels}{\\fldrslt x}}\\par "
         "Einde\\par}",
         "{\\rtf1\\ansi Voorwaarden\\par}"});
    // Borrowed from the project. The main checks work on the first part of the first main part.
    calc = static_cast<TCalc*>(project->GetCalc());
    deel = static_cast<Tprojectdeel*>(calc->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  }
  // Shows the hours quote; between showing and closing, tussendoor runs on
  // it. Answers the paragraphs as they were when it closed.
  // dialogen queues the steps of the dialogs it opens.
  template <class Form = TprintPrevOfferteUrenForm>
  std::vector<TUrenAlinea> Toon(
      const std::type_identity_t<std::function<void(Form&)>>& tussendoor = {},
      const std::function<void()>& dialogen = {}) {
    // A new form per call: what a second call still knows of the first was remembered outside the
    // form.
    Form form;
    std::vector<TUrenAlinea> alineas;
    // Queued before Execute, which opens the dialog this step answers. The lambda may capture
    // locals by reference because it runs while Execute is still busy.
    runner.Then([&](QDialog&) {
      if (tussendoor) tussendoor(form);
      // Read after tussendoor, so a percentage changed there already shows in the paragraphs and
      // in the label.
      alineas = UrenAlineas(*form.Document());
      percLabel = form.PercLabel()->text().toStdString();
      form.SetModified(false);
      form.Actie("actSluit")->trigger();
    });
    // Comes after the preview's own step because the queue is used in order: the preview opens
    // first, and the dialogs opened from within tussendoor take the steps queued here.
    if (dialogen) dialogen();
    form.Execute(project.get(), &letter);
    return alineas;
  }
  // Compares the whole text, tabs included, and gives the first match or nullptr. The pointer
  // points into the vector, so the caller must keep that vector alive while using it.
  static const TUrenAlinea* Met(const std::vector<TUrenAlinea>& alineas, const std::string& tekst) {
    for (const TUrenAlinea& a : alineas)
      if (a.tekst == tekst) return &a;
    return nullptr;
  }
  // Typed into the percentage dialog, one after the other, each confirmed;
  // the dialog must stay open after every refused one.
  void Typ(std::vector<const char*> teksten) {
    // The texts are captured by value, as this step runs after Typ has returned. The pointers
    // themselves stay valid because the callers pass string literals.
    runner.Then([teksten](QDialog& d) {
      auto* dialog = dynamic_cast<TUrenPercForm*>(&d);
      ASSERT_NE(dialog, nullptr);
      for (const char* tekst : teksten) {
        // Trivially true for the first text; for a later one it proves that the refusal before it
        // left the dialog open. The last text must therefore be one the dialog accepts, or nothing
        // closes it.
        EXPECT_TRUE(dialog->isVisible()) << tekst;
        dialog->PercEdit()->setText(QString::fromUtf8(tekst));
        dialog->OkAction()->trigger();
      }
    });
  }
  // The expected text of a single time. Totals in the quote are compared with RoundedCorrectedTime
  // instead, so the two must not be swapped in a check.
  std::string Tijd(double minuten, float perc) const {
    return MinutesToHMText(CorrectedMinutes(minuten, perc));
  }

  TOfferteBrief letter;
  TCalc* calc = nullptr;
  Tprojectdeel* deel = nullptr;
  // Label text of the latest Toon, overwritten by the next one.
  std::string percLabel;
};

TEST_F(HoursQuote, ParagraphsWithTheModelsTimes) {
  // The second line uses its system completely: one row for the system.
  TProjectDeelRegel* eerste = deel->GetRegel(0);
  TProjectDeelRegel* tweede = deel->GetRegel(1);
  TSysteem* systeem = eerste->FirstSysteem();
  ASSERT_NE(systeem, nullptr);
  double systeemTijd = 0;
  // Gives all of the line's operations the same system and adds up their times in the same pass;
  // that sum is what the single system row has to show.
  for (int i = 0; i < tweede->BewerkingCount(); ++i) {
    tweede->GetBewerking(i)->SetSysteem(systeem);
    systeemTijd += tweede->GetBewerking(i)->BerekenTijd();
  }
  // Takes index 0 each time because the list shrinks under the loop. Without loose operations the
  // system row is the last row of this line.
  while (tweede->LosseBewerkingCount() > 0)
    tweede->RemoveLosseBewerking(tweede->GetLosseBewerking(0), false);
  // No VAT question is asked: the preview is the only dialog.
  const auto alineas = Toon();
  // Used in the rows of both lines, so the check counts on the second line having a building part
  // of the same name.
  const std::string bouwdeel = eerste->GetBouwdeel()->GetName();

  // Paragraph 0 is the one starting with "Prijs: " in the letter; the text looked for shows that
  // its price field was filled.
  EXPECT_THAT(alineas[0].tekst, HasSubstr(" (excl. BTW)"));
  const TUrenAlinea* hoofd = Met(alineas, "Hoofddeel 1");
  ASSERT_NE(hoofd, nullptr);
  EXPECT_TRUE(hoofd->vet);
  EXPECT_EQ(hoofd->grootte, 14);
  const TUrenAlinea* kop = Met(alineas, deel->GetName());
  ASSERT_NE(kop, nullptr);
  EXPECT_EQ(kop->grootte, 12);
  const TUrenAlinea* kolommen = Met(alineas, "Bouwdeel\tSysteem/bewerking\tTijd");
  ASSERT_NE(kolommen, nullptr);
  EXPECT_TRUE(kolommen->vet);
  EXPECT_TRUE(kolommen->onderstreept);
  // Two tab characters, two stops: the middle column starts at 4300 twips, about 7.6 cm, and the
  // time belongs to the stop at 8800, about 15.5 cm.
  EXPECT_THAT(kolommen->tabs, ElementsAre(4300, 8800));

  // The first line: an operation per row (its system is incomplete), the
  // loose ones too.
  TconcrBewerking* op = eerste->GetBewerking(1);
  // At 100 percent the expected time is the model's own, so this row checks the layout and the
  // choice of operation rather than the correction.
  const TUrenAlinea* rij = Met(alineas, bouwdeel + "\t" + op->GetBewerking()->GetName() + "\t" +
                                            Tijd(op->BerekenTijd(), 100));
  ASSERT_NE(rij, nullptr);
  EXPECT_FALSE(rij->vet);
  EXPECT_THAT(rij->tabs, ElementsAre(4300, 8800));
  TconcrBewerking* los = eerste->GetLosseBewerking(0);
  EXPECT_NE(Met(alineas, bouwdeel + "\t" + los->GetBewerking()->GetName() + "\t" +
                             Tijd(los->BerekenTijd(), 100)),
            nullptr);
  // The second line, the part's last: the system's time, underlined.
  const TUrenAlinea* laatste =
      Met(alineas, bouwdeel + "\t" + systeem->GetCode() + "\t  " + Tijd(systeemTijd, 100));
  // The whole text must match, so the two spaces before the time are required here, while the
  // operation rows above have none.
  ASSERT_NE(laatste, nullptr);
  EXPECT_TRUE(laatste->onderstreept);

  // The leading tab leaves the first column empty and brings the total to the time column.
  EXPECT_NE(Met(alineas, "\tTotaal " + RoundedCorrectedTime(deel->GetTijd(1), 100)), nullptr);
  THoofdProjectdeel* h1 = calc->GetHoofdProjectdeel(0);
  const TUrenAlinea* hoofdTotaal =
      Met(alineas, "\tTotale tijd voor Hoofddeel 1: " + RoundedCorrectedTime(h1->GetTijd(1), 100));
  ASSERT_NE(hoofdTotaal, nullptr);
  EXPECT_TRUE(hoofdTotaal->vet);
  // The total has a single tab character and so a single stop, the one the rows use for their
  // time.
  EXPECT_THAT(hoofdTotaal->tabs, ElementsAre(8800));
  const TUrenAlinea* totaal =
      Met(alineas, "\tTotale gecalculeerde uren " + RoundedCorrectedTime(calc->GetTijd(1), 100));
  ASSERT_NE(totaal, nullptr);
  EXPECT_TRUE(totaal->vet);
}

TEST_F(HoursQuote, ThePercentageIsCheckedAndRemembered) {
  // The action runs inside the preview's step and opens the percentage dialog; the step queued by
  // Typ answers it before trigger returns.
  const auto alineas = Toon([](TprintPrevOfferteUrenForm& f) { f.Actie("actEditPerc")->trigger(); },
                            [this] {
                              // One text per outcome: 150,1 lies just above the maximum of 150,
                              // 12a is no number, and 120 is accepted and closes the dialog.
                              Typ({"150,1", "12a", "120"});
                            });
  const auto meldingen = ui->CallsOf("ShowMessage");
  // The session's own start-up messages come before the dialog's two.
  ASSERT_GE(meldingen.size(), 2u);
  // Taking the last two also proves that 120 gave no message, as a third one would push the first
  // out of this range.
  EXPECT_THAT(std::vector<std::string>(meldingen.end() - 2, meldingen.end()),
              ElementsAre("Het percentage mag maximaal 150 zijn", CheckMoneyText("12a")));
  EXPECT_EQ(percLabel, "120%");
  // The document was filled again with the corrected times.
  EXPECT_NE(
      Met(alineas, "\tTotale gecalculeerde uren " + RoundedCorrectedTime(calc->GetTijd(1), 120)),
      nullptr);
  // The next hours quote starts from it; a cancelled dialog changes nothing.
  const auto weer = Toon(
      [](TprintPrevOfferteUrenForm& f) { f.Actie("actEditPerc")->trigger(); },
      [this] {
        runner.Then([](QDialog& d) { static_cast<TUrenPercForm&>(d).CancelAction()->trigger(); });
      });
  // The second Toon has overwritten the label, so this is the new form's percentage and not a
  // leftover of the first.
  EXPECT_EQ(percLabel, "120%");
  EXPECT_NE(Met(weer, "\tTotale gecalculeerde uren " + RoundedCorrectedTime(calc->GetTijd(1), 120)),
            nullptr);
}

TEST_F(HoursQuote, ARememberedPercentageOutsideTheBoundsIsClamped) {
  // One stored value above the upper bound, one below the lower bound, and one between them that
  // must come through unrounded, with a decimal comma in the label.
  struct Case {
    float opgeslagen;
    const char* label;
  } cases[] = {{400, "150%"}, {10, "50%"}, {112.5f, "112,5%"}};
  for (const Case& c : cases) {
    {
      // The settings are loaded first, since loading afterwards could replace the values set here.
      // The block ends this form's life before Toon makes the next one, which has to start from
      // the stored percentage.
      TprintPrevOfferteUrenForm form;
      form.LoadSettings();
      SetMementoFloatList(*form.Memento(), 0, TFloatList{0, 0, 600, 400});
      SetMementoFloatList(*form.Memento(), 1, TFloatList{c.opgeslagen});
    }
    // Run for percLabel; the paragraphs are not needed.
    Toon();
    EXPECT_EQ(percLabel, c.label);
  }
}

TEST_F(HoursQuote, APartWithoutLinesPrintsNothing) {
  auto* leeg = new Tprojectdeel;
  leeg->SetName("Leeg deel");
  calc->GetHoofdProjectdeel(0)->AddProjectdeel(leeg, true);
  const auto alineas = Toon();
  std::vector<std::string> teksten;
  for (const auto& a : alineas)
    teksten.push_back(a.tekst);
  EXPECT_THAT(teksten, Not(Contains(HasSubstr("Leeg deel"))));
  // Guards the check above, which an empty document would pass as well.
  EXPECT_THAT(teksten, Contains(deel->GetName()));
}

std::vector<std::string> Teksten(const std::vector<TUrenAlinea>& alineas) {
  std::vector<std::string> teksten;
  for (const auto& a : alineas)
    teksten.push_back(a.tekst);
  return teksten;
}

TEST_F(HoursQuote, TheTotalsTableAndTheHoursPerPartWithTheModelsTimes) {
  auto* leeg = new Tprojectdeel;
  leeg->SetName("Leeg deel");
  calc->GetHoofdProjectdeel(0)->AddProjectdeel(leeg, true);
  THoofdProjectdeel* h1 = calc->GetHoofdProjectdeel(0);
  // Not 100, so that a time printed without the correction fails the comparison.
  const float perc = 120;
  {
    SCOPED_TRACE("totals table");
    // Fill has to follow SetPercentage, because the times are worked into the document when it is
    // filled. No percentage dialog is involved, so no further step is queued.
    const auto alineas = Toon<TprintPrevOfferteUrenTotalenForm>(
        [perc](TprintPrevOfferteUrenTotalenForm& f) { f.SetPercentage(perc), f.Fill(); });
    const std::vector<std::string> teksten = Teksten(alineas);
    EXPECT_THAT(teksten, Contains(HasSubstr("HoofdProjectdeel\tprojectdeel\turen (uu:mm)")));
    // A substring is enough, as a table row can have a first column before the part's name.
    EXPECT_THAT(teksten,
                Contains(HasSubstr(deel->GetName() + "\t" + Tijd(deel->GetTijd(1), perc))));
    EXPECT_THAT(teksten, Contains(HasSubstr("Totale tijd voor " + h1->GetName() + ":\t" +
                                            Tijd(h1->GetTijd(1), perc))));
    EXPECT_THAT(teksten, Not(Contains(HasSubstr("Leeg deel"))));
    // The grand total is the table's last row, bold, after an empty one.
    const std::string totaal =
        "Totaal gecalculeerde uren\t" + RoundedCorrectedTime(calc->GetTijd(1), perc);
    // Searched by iterator instead of with Met, because the row before the match is examined too.
    auto it = std::find_if(alineas.begin(), alineas.end(), [&](const TUrenAlinea& a) {
      return a.tekst.find(totaal) != std::string::npos;
    });
    ASSERT_NE(it, alineas.end());
    EXPECT_TRUE(it->vet);
    // True for a row that is empty or holds nothing but tabs.
    EXPECT_EQ(std::prev(it)->tekst.find_first_not_of('\t'), std::string::npos);
  }
  {
    SCOPED_TRACE("hours per part");
    const auto alineas = Toon<TprintPrevOfferteUrenPerPrjdeelForm>(
        [perc](TprintPrevOfferteUrenPerPrjdeelForm& f) { f.SetPercentage(perc), f.Fill(); });
    const TUrenAlinea* rij =
        Met(alineas, deel->GetName() + "\t" + RoundedCorrectedTime(deel->GetTijd(1), perc));
    ASSERT_NE(rij, nullptr);
    EXPECT_FALSE(rij->vet);
    EXPECT_THAT(rij->tabs, ElementsAre(8800));
    // Unlike in the line-by-line quote, this total has no leading tab and ends in " u ", trailing
    // space included.
    EXPECT_NE(Met(alineas, "Totale tijd voor " + h1->GetName() + ": " +
                               RoundedCorrectedTime(h1->GetTijd(1), perc) + " u "),
              nullptr);
    const TUrenAlinea* totaal =
        Met(alineas, "\tTotale gecalculeerde uren " + RoundedCorrectedTime(calc->GetTijd(1), perc));
    ASSERT_NE(totaal, nullptr);
    EXPECT_THAT(totaal->tabs, ElementsAre(8800));
    EXPECT_THAT(Teksten(alineas), Not(Contains(HasSubstr("Leeg deel"))));
  }
}

TEST_F(HoursQuote, TheDemoHoursQuoteWithItsPercentageAsPdf) {
  // The demo's hours quote letter (its preview class is the fixture's
  // stand-in here).
  TBrief* uren = ZylSession().Brieven().FindBriefById(20);
  ASSERT_NE(uren, nullptr);
  EXPECT_EQ(uren->GetMenuNaam(), "Offerte uren");
  const std::string pdf = home / "uren.pdf";
  TprintPrevOfferteUrenForm form;
  // The percentage comes first: trigger returns once its dialog has closed, so the export already
  // holds the times corrected to 120 percent.
  runner.Then([&](QDialog&) {
    form.Actie("actEditPerc")->trigger();
    form.ExportPdf(pdf);
    form.SetModified(false);
    form.Actie("actSluit")->trigger();
  });
  // Queued second, for the dialog that the preview's step opens.
  Typ({"120"});
  form.Execute(project.get(), uren);

  // The dash makes pdftotext write to standard output.
  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  EXPECT_THAT(tekst, HasSubstr("de Bakker"));
  EXPECT_THAT(tekst, HasSubstr("Hoofddeel 1"));
  EXPECT_THAT(tekst, HasSubstr("Systeem/bewerking"));
  EXPECT_THAT(tekst,
              HasSubstr("Totale tijd voor Hoofddeel 2: " +
                        RoundedCorrectedTime(calc->GetHoofdProjectdeel(1)->GetTijd(1), 120)));
  EXPECT_THAT(
      tekst, HasSubstr("Totale gecalculeerde uren " + RoundedCorrectedTime(calc->GetTijd(1), 120)));
  EXPECT_THAT(tekst, HasSubstr(MoneyToStr(calc->GetTotaalExclBtw(1)) + " (excl. BTW)"));
  // A field name in the PDF would mean that a merge field was left unfilled.
  for (const char* spoor : {"MERGEFIELD", "Offerteregels", "OfferteEindbedrag"})
    EXPECT_THAT(tekst, Not(HasSubstr(spoor))) << spoor;
  const std::string png = home / "uren1";
  // Draws page 1 alone at 50 dpi; with -singlefile the tool adds .png to the name without a page
  // number.
  PopplerTool("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile",
                           QString::fromStdString(pdf), QString::fromStdString(png)});
  QImage pagina(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(pagina.isNull());
  int donker = 0;
  for (int y = 0; y < pagina.height(); ++y)
    for (int x = 0; x < pagina.width(); ++x)
      donker += qGray(pagina.pixel(x, y)) < 128 ? 1 : 0;
  // A blank page counts 0 dark pixels, so this shows that something was really drawn.
  EXPECT_GT(donker, 200);
  // Keeps the picture when the variable names a folder. Overwriting is needed because copy_file
  // otherwise fails on the file of an earlier run.
  if (const char* shots = std::getenv("ZYL_SHOTS_DIR"))
    std::filesystem::copy_file(png + ".png", std::string(shots) + "/hours-quote-35.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
