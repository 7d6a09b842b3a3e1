// The invoice editors' rules without a window: header and totals figures,
// the delete question and the sent check by amount, the collected errors with
// their texts, the number-length question, the unbilled-consumption warning,
// and the check at OK of numbers chosen in the editor.
#include "classes/factuurEditorRegelsU.h"

#include <gtest/gtest.h>

#include "verbruikStore.h"

namespace {

// Project P1 priced at 1000.00 excluding VAT (21 %), percentage invoices.
class EditorRegelsTest : public ::testing::Test {
 protected:
  // Holds the project and the data layer; h below is obtained from it and is not deleted by the
  // fixture.
  TUitvoering u;
  TFactuurHandler* h = nullptr;

  void SetUp() override {
    h = u.Op1000ZonderMeerwerk();
    h->SetStandaardSoort(1, false);
  }
  // Makes an invoice in h and gives it the percentage, 0 included. ASSERT_NE cannot stand in a
  // function that returns a value, so a refusal is recorded with EXPECT_NE and the null check
  // keeps SetPercentage off a null pointer.
  TFactuur* Nieuw(int percentage) {
    TFactuur* f = h->NieuweFactuur(TFactuur::StaticClass());
    EXPECT_NE(f, nullptr);
    if (f != nullptr) f->SetPercentage(percentage, true);
    return f;
  }
};

TEST_F(EditorRegelsTest, HeaderAndTotalsRowFollowTheSentInvoices) {
  // Without invoices the row still has its eight cells, all blank, so the indexes used further
  // down stay valid.
  EXPECT_EQ(BerekenTotaalRegel(*h), std::vector<std::string>(8));
  TFactuur* a = Nieuw(40);
  Nieuw(60);
  a->SetVerstuurd(true);
  // Only a is sent: 40 % of 1000 is 400, its VAT at 21 % is 84, together 484. The amount still to
  // send is excluding VAT, 1000 - 400 = 600, while the VAT and the amount to invoice cover the
  // whole price.
  const TFacturenKop kop = BerekenFacturenKop(*u.project, *h);
  EXPECT_EQ(kop.btwTekst, BTWText(Eur(21)));
  EXPECT_EQ(kop.btw, MoneyToStr(Eur(210)));
  EXPECT_EQ(kop.teFactureren, MoneyToStr(Eur(1210)));
  EXPECT_EQ(kop.gefactureerdExcl, MoneyToStr(Eur(400)));
  EXPECT_EQ(kop.gefactureerdBtw, MoneyToStr(Eur(84)));
  EXPECT_EQ(kop.gefactureerdIncl, MoneyToStr(Eur(484)));
  EXPECT_EQ(kop.nogTeVersturen, MoneyToStr(Eur(600)));
  // The count takes in the unsent invoice as well.
  EXPECT_EQ(kop.aantal, "2");

  // Unlike the sent figures in the header, the totals row adds up both invoices: 40 + 60 = 100 %
  // and 400 + 600 = 1000.
  const std::vector<std::string> totalen = BerekenTotaalRegel(*h);
  EXPECT_EQ(totalen[0], "Totalen");
  EXPECT_EQ(totalen[3], PercentageText(true, Eur(100)));
  EXPECT_EQ(totalen[4], MoneyToStr(Eur(1000)));
  EXPECT_EQ(totalen[5], MoneyToStr(Eur(210)));
  EXPECT_EQ(totalen[6], MoneyToStr(Eur(1210)));
  // Joined, the three cells are empty only if each of them is.
  EXPECT_EQ(totalen[1] + totalen[2] + totalen[7], "");
}

TEST_F(EditorRegelsTest, DeletingAndSendingDependOnAmountAndSentState) {
  struct Geval {
    double bedrag;
    bool verstuurd;
    TFactuurWisVraag wis;
    bool aanvinkenMag;
  };
  // One cent still counts as no amount, three cents do not. The sent state goes before the amount:
  // a sent invoice of 0.00 gets the question for sent invoices, where an unsent one is deleted
  // without a question.
  const Geval gevallen[] = {
      {0.00, false, TFactuurWisVraag::Geen, false},
      {0.01, false, TFactuurWisVraag::Geen, false},
      {0.03, false, TFactuurWisVraag::Gewoon, true},
      {250.00, false, TFactuurWisVraag::Gewoon, true},
      {0.00, true, TFactuurWisVraag::Verstuurd, true},
      {250.00, true, TFactuurWisVraag::Verstuurd, true},
  };
  h->SetStandaardSoort(2, false);
  for (const Geval& g : gevallen) {
    TFactuur* f = h->NieuweFactuur(TFactuur::StaticClass());
    f->SetBedrag(Eur(g.bedrag), true);
    // The setter does not refuse an empty amount, which is how the 0.00 sent row can exist; the
    // refusal comes from VerstuurdMelding, where an empty text means that ticking is allowed.
    f->SetVerstuurd(g.verstuurd);
    SCOPED_TRACE(testing::Message() << g.bedrag << (g.verstuurd ? " sent" : ""));
    EXPECT_EQ(WisVraagVoor(*f), g.wis);
    EXPECT_EQ(VerstuurdMelding(*f, true).empty(), g.aanvinkenMag);
    EXPECT_EQ(VerstuurdMelding(*f, false), "");  // unticking is always allowed
  }
  // The first invoice made is the unsent row of 0.00, so it gives the refusal text.
  EXPECT_EQ(VerstuurdMelding(*h->GetFactuur(0), true),
            "U kunt geen factuur verzenden waarvan het bedrag nog leeg is.");
  EXPECT_EQ(WisVraagTekst(TFactuurWisVraag::Verstuurd),
            "Deze factuur is al verstuurd. \r\nWeet u zeker dat u deze factuur wilt wissen J/N");
  EXPECT_EQ(WisVraagTekst(TFactuurWisVraag::Gewoon),
            "Weet u zeker dat u deze factuur wilt wissen J/N?");
  EXPECT_EQ(WisVraagTekst(TFactuurWisVraag::Geen), "");
}

TEST_F(EditorRegelsTest, ErrorsAreCollectedInOrderWithTheirTexts) {
  std::unique_ptr<TProject> ander = u.NieuwProject("P2", false);
  TFactuur* a = Nieuw(30);
  TFactuur* b = Nieuw(30);
  TFactuur* c = Nieuw(0);
  a->SetOmschrijving("eerste");
  // A description of spaces alone has to count as empty.
  b->SetOmschrijving("  ");
  c->SetOmschrijving("derde");
  // Saved before the other project's row exists: a save replaces a number that was stored
  // elsewhere meanwhile, and then there would be no clash left to report.
  h->update();
  u.store.Rij(ander->GetID(), "F", a->GetJaar(), a->GetCodeInt());

  // The errors come grouped by check, not by invoice: the empty invoice c first, then the number
  // of a, then the description of b.
  EXPECT_EQ(VerzamelFactuurFouten(*h),
            (std::vector<std::string>{
                "De factuur met code " + c->GetCode() + " is leeg.",
                "Het factuurnummer " + a->GetCode() + " wordt al gebruikt in project met code P2",
                "De omschrijving van factuur '" + b->GetCode() + "' mag niet leeg zijn"}));
  // 30 + 30 + 0 gives 60 %, so 600 of the 1000 is billed; percentage and amount are each reported.
  EXPECT_EQ(VerzamelDeelFactuurFouten(*u.project, *h, true),
            (std::vector<std::string>{
                "Alle facturen samen moeten 100 procent zijn, maar het is 60 procent.",
                "Het totale factuurbedrag moet €" + MoneyToStr(Eur(1000)) +
                    " (excl btw) zijn, maar het is €" + MoneyToStr(Eur(600)) + " (excl. btw)."}));

  // The question drops blank errors and ends in its closing question.
  EXPECT_EQ(FoutenVraagRegels({"een", " ", "twee"}, "Wilt U toch afsluiten J/N"),
            (std::vector<std::string>{"De volgende fouten zijn gevonden:", "", "- een", "- twee",
                                      "", "Wilt U toch afsluiten J/N"}));
}

TEST_F(EditorRegelsTest, PartialInvoiceErrorsForExtraWorkAndASingleInvoice) {
  u.project->SetMeerwerkBedrag(1, true, Eur(100));
  ASSERT_TRUE(u.project->HasMeerwerk());
  Nieuw(100);
  const std::string enige = JoinLines(
      {"U bent in tabblad 'In uitvoering' en u bent dus nog bezig met het project",
       "De enige facturen die u kunt maken terwijl u nog bezig bent met het project, is een "
       "deelfactuur.",
       "Toch heeft u maar één factuur (dus geen deelfactuur) aangemaakt.",
       "Ofwel verplaatst u het project naar 'Opgeleverd' of u maakt meer deelfacturen aan."});
  // Extra work on its own invoice, which is missing; one invoice in execution.
  std::vector<std::string> fouten = VerzamelDeelFactuurFouten(*u.project, *h, false);
  // Guards the two indexes below; further errors may follow and are not looked at.
  ASSERT_GE(fouten.size(), 2u);
  EXPECT_EQ(fouten[0], "Er is nog geen factuur voor het meerwerk");
  EXPECT_EQ(fouten[1], enige);
  // In the last invoice: no extra-work error; outside execution not the single one.
  u.project->SetProjectState(2);
  fouten = VerzamelDeelFactuurFouten(*u.project, *h, true);
  // Other errors may remain in the list; only these two have to be gone.
  for (const std::string& fout : fouten) {
    EXPECT_EQ(fout.find("meerwerk"), std::string::npos) << fout;
    EXPECT_NE(fout, enige);
  }
}

TEST_F(EditorRegelsTest, CodeLengthQuestionSetsApartWhatCannotChange) {
  TFactuur* a = Nieuw(30);
  TFactuur* b = Nieuw(30);
  TFactuur* c = Nieuw(40);
  a->SetVerstuurd(true);
  // Number 5 fits in two digits and can be adapted. Number 123 below does not fit, and a is
  // already sent, so those two can only be reported.
  b->SetCodeInt(5);
  b->SetOmschrijving("tweede");
  c->SetCodeInt(123);
  EXPECT_TRUE(OnderzoekCodeLengtes(*h, 6).vraag.empty());  // all have the session's length

  const TCodeLengteOnderzoek o = OnderzoekCodeLengtes(*h, 2);
  // The expected texts are asked from the invoices themselves, so the test holds that they are
  // passed on unchanged and in invoice order. The checks that they are not empty keep two blank
  // texts from matching unnoticed.
  std::string melding;
  a->ControleerCodeLengte(2, melding);
  std::string teGroot;
  c->ControleerCodeLengte(2, teGroot);
  EXPECT_EQ(o.nietAanpasbaar, (std::vector<std::string>{melding, teGroot}));
  EXPECT_NE(melding, "");
  EXPECT_NE(teGroot, "");
  // Compares pointers: the result refers to the handler's own invoice, not to a copy.
  EXPECT_EQ(o.aanpasbaar, std::vector<TFactuur*>{b});
  EXPECT_EQ(o.vraag,
            (std::vector<std::string>{
                "De volgende facturen hebben niet nummerlengte 2 (staat bij de instellingen): ", "",
                b->GetCode() + ", " + b->GetName(), "",
                "Moet het programma de factuurnummerlengte aanpassen J/N?"}));
}

TEST(EditorRegelsMelding, UnbilledConsumptionWarning) {
  EXPECT_EQ(OngefactureerdMelding(1, false),
            "U heeft verbruik ingevoerd nadat u de laatste factuur gemaakt heeft.\r\nEr is daarom "
            "nog één verbruik (uren, materiaal, algemeen) waarvoor nog geen factuur gemaakt "
            "is.\r\n\r\nVoeg een nieuwe factuur toe.");
  // Count and flag change together here: three bookings give the plural wording, and the closing
  // sentence now also offers to divide the bookings again.
  EXPECT_EQ(OngefactureerdMelding(3, true),
            "U heeft verbruik ingevoerd nadat u de laatste factuur gemaakt heeft.\r\nEr zijn "
            "daarom nog 3 verbruiken (uren, materiaal, algemeen) waarvoor nog geen factuur "
            "gemaakt is.\r\n\r\nVoeg een nieuwe factuur toe of verdeel de verbruiken opnieuw over "
            "de facturen.");
}

TEST_F(EditorRegelsTest, ANumberChosenInTheEditorAndIssuedMeanwhileIsRefusedAtOk) {
  TFactuur* a = Nieuw(50);
  TFactuur* b = Nieuw(50);
  // The snapshot below stands for the invoices as they were when the editor opened; saving first
  // puts both invoices in the data layer. The loop then copies the IDs index by index, which needs
  // both handlers to have the same order.
  h->update();
  TFactuurHandler bijOpenen;
  bijOpenen.Assign(h);
  for (int i = 0; i < h->AantalFacturen(0); ++i)
    bijOpenen.GetFactuur(i)->SetID(h->GetFactuur(i)->GetID());
  // Numbers that did not change since opening pass, although they are in the data layer as the
  // invoices' own rows.
  EXPECT_EQ(ControleerGekozenNummers(*h, bijOpenen), "");

  // Another program stores 77 and 78; b was given 77 in the editor.
  std::unique_ptr<TProject> ander = u.NieuwProject("P2", false);
  u.store.Rij(ander->GetID(), "F", b->GetJaar(), 77);
  u.store.Rij(ander->GetID(), "F", a->GetJaar(), 78);
  b->SetCodeInt(77);
  EXPECT_EQ(ControleerGekozenNummers(*h, bijOpenen),
            "Factuur met code " + b->GetCode() + " is al uitgegeven");
  // A sent invoice is not checked; a new invoice with a free number passes.
  b->SetVerstuurd(true);
  // b still has the taken number 77; only its sent state silences the check.
  EXPECT_EQ(ControleerGekozenNummers(*h, bijOpenen), "");
  TFactuur* nieuw = Nieuw(0);
  EXPECT_EQ(ControleerGekozenNummers(*h, bijOpenen), "");
  // This invoice has no counterpart in the snapshot, yet it is refused once its number is the 78
  // stored for the other project.
  nieuw->SetCodeInt(78);
  EXPECT_EQ(ControleerGekozenNummers(*h, bijOpenen),
            "Factuur met code " + nieuw->GetCode() + " is al uitgegeven");
}

}  // namespace
