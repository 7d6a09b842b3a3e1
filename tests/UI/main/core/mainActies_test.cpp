// The main window's action rules without widgets: enabling by tab,
// selection and update check; the questions before a project is deleted,
// delivered or archived, answered through the session's user interface; and
// the moves between the states.
#include <gtest/gtest.h>

#include <memory>

#include "All/opschonen.h"
#include "UI/main/core/databaseControleU.h"
#include "UI/main/core/mainActiesU.h"
#include "classes/factuurHandlerU.h"
#include "classes/oudeFacturenU.h"
#include "mainSessionFixture.h"

namespace {

using MainActiesTest = TMainSessionTest;
using MainActies::TToestand;

// A row builds its state in member order, and members it leaves out keep their defaults. The
// offerte project has state 0 yet stands in rows for tabs 1 and 2, so the expected answers follow
// the tab in the row and not the project's own state.
TEST_F(MainActiesTest, ActionsAreEnabledBySelectionTabAndRunningCheck) {
  TProject* offerte = NieuwProject("P1", 0);
  TProject* regie = NieuwProject("P2", 1);
  regie->SetRegiewerk(true);
  struct Case {
    const char* actie;
    TToestand toestand;
    bool enabled;
  };
  // Rows for one action differ in one value where possible: with the third value true,
  // DeleteProject, fact2Order and NaarOrders go off for the same project and tab. The fourth value
  // true turns Afsluiten off, the fifth turns actPrjOverzUrenTeDoenForm on.
  const Case cases[] = {
      {"nieuweCalculatie", {0, nullptr}, true},
      {"actNewRegiewerk", {1, nullptr}, true},
      {"nieuweCalculatie", {2, nullptr}, false},
      {"OpenOfferteAct", {0, offerte}, true},
      {"OpenOfferteAct", {1, regie}, false},
      {"OpenOfferteReadOnly", {0, nullptr}, false},
      {"orderToOfferte", {1, regie}, false},
      {"actMeerwerk", {1, regie}, false},
      {"actMeerwerk", {1, offerte}, true},
      {"OpenVerbruikTabbladOrders", {1, regie}, true},
      {"DeleteProject", {1, offerte, false}, true},
      {"DeleteProject", {1, offerte, true}, false},
      {"fact2Order", {2, offerte, true}, false},
      {"fact2Order", {2, offerte, false}, true},
      {"NaarOrders", {0, offerte}, true},
      {"NaarOrders", {1, offerte}, false},
      {"NaarOrders", {2, offerte, false}, true},
      {"NaarOrders", {2, offerte, true}, false},
      {"NaarFactuur", {1, offerte}, true},
      {"NaarFactuur", {0, offerte}, false},
      {"NaarArchief", {2, offerte}, true},
      {"NaarArchief", {2, nullptr}, false},
      {"OpenTekst", {0, offerte}, false},
      {"actPrjOverzUrenTeDoenForm", {0, nullptr, false, false, false}, false},
      {"actPrjOverzUrenTeDoenForm", {0, nullptr, false, false, true}, true},
      {"Afsluiten", {0, nullptr, false, false}, true},
      {"Afsluiten", {0, nullptr, false, true}, false},
      {"actCheckUpdates", {0, nullptr, false, true}, false},
      {"ToonKlantGegevens", {2, nullptr}, true},
  };
  // The failure text gives action and tab only, so the two DeleteProject rows for tab 1 read alike
  // when one fails.
  for (const Case& c : cases)
    EXPECT_EQ(MainActies::IsEnabled(c.actie, c.toestand), c.enabled)
        << c.actie << " tab " << c.toestand.tab;
}

TEST_F(MainActiesTest, DocumentsAreOfferedOnlyWhenTheProjectFolderHoldsSome) {
  TProject* p = NieuwProject("P1", 0);
  // The same constant state is asked before and after the file is written, so the changed answer
  // comes from the folder on disk and not from the state.
  const TToestand t{0, p};
  EXPECT_FALSE(MainActies::IsEnabled("OpenTekst", t));
  home.WriteFile("data/Palentor/projecten/P1/brief.rtf", "tekst");
  EXPECT_TRUE(MainActies::IsEnabled("OpenTekst", t));
}

TEST_F(MainActiesTest, TheDeliveryQuestionDependsOnTheInvoices) {
  TProject* p = NieuwProject("P1", 1);
  // The stages run on one project: no invoice, then one unsent, then that same invoice sent. Each
  // stage builds on the one before, so their order matters.
  MainActies::TVraag v = MainActies::NaarOpgeleverdVraag(*p);
  EXPECT_EQ(v.caption, "Project zonder facturen verplaatsen");
  EXPECT_EQ(v.standaard, mrYes);
  TFactuur& f = NieuweFactuur(*p, "F", 1);
  v = MainActies::NaarOpgeleverdVraag(*p);
  EXPECT_EQ(v.caption, "Project met niet verzonden facturen");
  EXPECT_EQ(v.regels.size(), 3u);
  f.SetVerstuurd(true);
  v = MainActies::NaarOpgeleverdVraag(*p);
  EXPECT_EQ(v.caption, "Verplaatsen van een project naar 'Opgeleverd'");
  EXPECT_EQ(v.regels.back(), "Maak en verzend facturen in het tabblad 'In uitvoering'.");
}

// An invoice an older letter printed bills the project: moving the project
// on, deleting it or taking it back ask about it as about the project's own
// sent invoices.
TEST_F(MainActiesTest, AnOlderLettersInvoiceIsOneOfTheProjectsInvoices) {
  // No invoice is made through NieuweFactuur here; the older letter's invoice is the only one, so
  // each answer below depends on it alone.
  TProject* p = NieuwProject("P1", 1);
  p->update();
  auto oud = std::make_unique<TOudeFactuur>();
  oud->nummer = 2;
  oud->soort = "Deelfactuur volgens offerte";
  // Multiplying before dividing keeps the cents: 14765 stands for 147.65, and the VAT of 31.01 is
  // 21% of that, rounded.
  oud->bedrag = 14765 * MoneyScale / 100;
  oud->btw = 3101 * MoneyScale / 100;
  // The date must lie in the current year, because the ban on deleting is expected for an invoice
  // sent this year.
  oud->datum = Today();
  // The handler takes over the invoice; oud is empty after this call.
  p->GetFactuurHandler()->VoegOudeFactuurToe(std::move(oud));
  EXPECT_EQ(MainActies::NaarOpgeleverdVraag(*p).caption,
            "Verplaatsen van een project naar 'Opgeleverd'");
  EXPECT_EQ(MainActies::NaarArchiefVraag(*p).regels.size(), 1u) << "sent: the question alone";
  EXPECT_FALSE(MainActies::WisVerbod(*p).empty()) << "sent this year";
  // State 2 is set directly, without the delivery question, so that the next call is a step back
  // from delivered to in execution.
  p->SetProjectState(2);
  EXPECT_FALSE(MainActies::ZetProjectStatus(*p, 1));
}

TEST_F(MainActiesTest, TheArchiveQuestionDefaultsToNoAndNoKeepsTheProject) {
  TProject* p = NieuwProject("P1", 2);
  MainActies::TVraag v = MainActies::NaarArchiefVraag(*p);
  EXPECT_EQ(v.standaard, mrNo);
  // Without invoices the question has three lines: the remark, a blank line and the question. With
  // only sent invoices the remark and the blank line go, which leaves one.
  EXPECT_EQ(v.regels,
            (std::vector<std::string>{
                "Dit project heeft geen facturen.", "",
                "Weet u zeker dat u dit project naar het archief wilt verplaatsen J/N?"}));
  NieuweFactuur(*p, "F", 1, true);
  EXPECT_EQ(MainActies::NaarArchiefVraag(*p).regels.size(), 1u) << "all sent: the question alone";

  ui->answers["Waarschuw"] = mrNo;
  EXPECT_FALSE(MainActies::NaarArchief(ZylSession(), *p));
  EXPECT_FALSE(p->IsInArchief());

  // Ja: the project is stored as archived and leaves the open projects.
  const int id = p->GetID();
  ui->answers["Waarschuw"] = mrYes;
  EXPECT_TRUE(MainActies::NaarArchief(ZylSession(), *p));
  // The lookup uses the id read before the move, and p is not used again, since the session no
  // longer gives the project.
  EXPECT_EQ(ZylSession().GetProjectById(id), nullptr);
  EXPECT_EQ(ZylSession().ProjectCount(), 0);
}

TEST_F(MainActiesTest, DeletingAskTheQuestionWithTheNumberOfDocumentsDefaultNo) {
  TProject* p = NieuwProject("P1", 0, "", "Schuur");
  p->SetName("Schuur");
  // The number of documents comes from the caller; the project itself has none here, yet the text
  // says 3.
  MainActies::TVraag v = MainActies::WisVraag(*p, 3);
  EXPECT_EQ(v.caption, "Project wissen");
  EXPECT_EQ(v.standaard, mrNo);
  EXPECT_EQ(v.regels[0],
            "Wilt u het project Schuur met al zijn bouwdelen, bewerkingen, meetstaten en 3 "
            "documenten wissen?");
  // With 0 documents the clause disappears and "en" moves to before "meetstaten", so the list
  // still reads as a sentence.
  EXPECT_EQ(MainActies::WisVraag(*p, 0).regels[0],
            "Wilt u het project Schuur met al zijn bouwdelen, bewerkingen en meetstaten wissen?");
  // An empty list means that deleting is allowed. Otherwise it holds the lines of the explanation,
  // with the suggestion second.
  EXPECT_TRUE(MainActies::WisVerbod(*p).empty());
  NieuweFactuur(*p, "F", 1, true);
  EXPECT_EQ(MainActies::WisVerbod(*p)[1], "Suggestie: verplaats het project naar het archief.");
}

TEST_F(MainActiesTest, ADeliveredProjectWithASentInvoiceCannotGoBack) {
  TProject* p = NieuwProject("P7", 2);
  NieuweFactuur(*p, "F", 1, true);
  EXPECT_FALSE(MainActies::ZetProjectStatus(*p, 1));
  EXPECT_EQ(p->GetProjectState(), 2);
  EXPECT_EQ(ui->CallsOf("ShowMessage"),
            std::vector<std::string>{"Het project 'P7' heeft minimaal één verzonden factuur en "
                                     "kan daarom niet meer bewerkt of terug gezet worden."});
  // P8 differs from P7 only in its unsent invoice, which shows that the sent mark and not the mere
  // presence of an invoice blocks the way back.
  TProject* q = NieuwProject("P8", 2);
  NieuweFactuur(*q, "F", 2, false);
  EXPECT_TRUE(MainActies::ZetProjectStatus(*q, 1));
  EXPECT_EQ(q->GetProjectState(), 1);
}

TEST_F(MainActiesTest, DeliveringAsksFirstAndMovesOnYes) {
  TProject* p = NieuwProject("P1", 1);
  ui->answers["Waarschuw"] = mrNo;
  EXPECT_FALSE(MainActies::NaarOpgeleverd(*p));
  EXPECT_EQ(p->GetProjectState(), 1);
  // Consent is mrOk here, while the archive test answers mrYes.
  ui->answers["Waarschuw"] = mrOk;
  EXPECT_TRUE(MainActies::NaarOpgeleverd(*p));
  EXPECT_EQ(p->GetProjectState(), 2);
  // One question per call, the refused one included: delivering does not ask twice.
  ASSERT_EQ(ui->CallsOf("Waarschuw").size(), 2u);
}

}  // namespace

namespace {

using DatabaseControleTest = TMainSessionTest;

TEST_F(DatabaseControleTest, TheCheckIsDueAtStartOrCloseByTheCleanUpKind) {
  TZylSettingsRecord& s = ZylSession().Settings();
  // A fixed day is passed in as now, so the outcome does not depend on the day the test runs.
  // Dates count in days, so nu - 1 is the day before.
  const TDateTime nu = EncodeDate(2024, 6, 10);
  struct Case {
    int kind;
    TDateTime laatste;
    bool start, sluiten;
  };
  // The first three rows have a recent check, and the kind decides. In the last two the date
  // overrules the kind, so that even okNooit is due both at start and at close.
  const Case cases[] = {
      {okBijStarten, nu - 1, true, false},
      {okBijAfsluiten, nu - 1, false, true},
      {okNooit, nu - 1, false, false},
      {okBijAfsluiten, nu - 500, true, true},  // more than 400 days back
      {okNooit, nu + 3, true, true},           // in the future
  };
  for (const Case& c : cases) {
    s.SetByte(settingsoffset::OpschoonInterval, uint8_t(c.kind));
    s.SetDate(settingsoffset::LaatsteOpschoning, c.laatste);
    // The second argument tells the moment: true asks at the start of the program, false at its
    // close.
    EXPECT_EQ(IsControleDue(ZylSession(), true, nu), c.start) << c.kind;
    EXPECT_EQ(IsControleDue(ZylSession(), false, nu), c.sluiten) << c.kind;
  }
  // The last check is still the nu + 3 of the final row, which made even okNooit due. With 9,
  // which is none of the kinds in the table, the check at start is not due despite that date.
  s.SetByte(settingsoffset::OpschoonInterval, 9);
  EXPECT_FALSE(IsControleDue(ZylSession(), true, nu));
}

}  // namespace
