// The invoice handler: numbering (continuous and per year, the first-number
// question, two handlers sharing one data layer, the check at saving), code
// checks, the extra-work invoice numbered last, redistribution by percentages
// and by rest with sent invoices left alone, the extra work's place, the
// totals and check texts, removal with documents, saving and reading back.
#include "classes/factuurHandlerU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "classes/factuurNummeringU.h"
#include "common/tempFolder.h"
#include "verbruikStore.h"

namespace {

// Project P1 priced at 1000.00 excluding VAT (21 %), and its handler making
// percentage invoices.
class HandlerTest : public ::testing::Test {
 protected:
  TUitvoering u;
  TFactuurHandler* h = nullptr;

  void SetUp() override {
    h = u.Op1000ZonderMeerwerk();
    h->SetStandaardSoort(1, false);
  }
  TFactuur* Nieuw(int percentage = 0) {
    TFactuur* f = h->NieuweFactuur(TFactuur::StaticClass());
    EXPECT_NE(f, nullptr);
    if (f != nullptr && percentage != 0) f->SetPercentage(percentage, true);
    return f;
  }
  std::vector<std::string> Nummers() {
    std::vector<std::string> codes;
    for (int i = 0; i < h->AantalFacturen(0); ++i)
      codes.push_back(h->GetFactuur(i)->GetVolgnummerTekst());
    return codes;
  }
};

TEST_F(HandlerTest, TheFirstInvoiceOfAPrefixAsksWhereToStart) {
  u.cat.ui.startNummer = 100;
  TFactuur* f = Nieuw();
  EXPECT_EQ(u.cat.ui.questions.back(), "AskStartFactuurNummer 1");
  EXPECT_EQ(f->GetCodeInt(), 100);
  EXPECT_EQ(f->GetJaar(), CurrentYear());
  EXPECT_EQ(f->GetOwner(), h);
  EXPECT_EQ(Nieuw()->GetCodeInt(), 101);  // no question: the project has the prefix
  EXPECT_EQ(u.cat.ui.questions.size(), 1u);

  // Cancelled: no invoice, nothing added.
  TUitvoering v("P2");
  v.cat.session.oudFactuurNummer = 41;
  v.cat.ui.startAnswer = mrCancel;
  TFactuurHandler* h2 = v.project->GetFactuurHandler();
  EXPECT_EQ(h2->NieuweFactuur(TFactuur::StaticClass()), nullptr);
  EXPECT_EQ(v.cat.ui.questions.back(), "AskStartFactuurNummerOudeStijl 41");
  EXPECT_FALSE(h2->HeeftFacturen());
}

// The older letters printed up to 41, a number without a year. Under
// either numbering they and the newer invoices never print one number
// twice: the first number is asked above 41, a series that exists continues
// above it, and every number issued after the older letters printed
// another goes above that one too (the yearly series was kept above them
// only for its first number: 4 and F2026-000004).
TEST(HandlerOudeNummering, TheOlderLettersNumberCountsUnderEitherNumbering) {
  for (int modus : {FactuurNummering::kDoorlopend, FactuurNummering::kPerJaar}) {
    SCOPED_TRACE(modus);
    TUitvoering u;
    u.cat.session.factuurNummeringPerJaar = modus;
    u.cat.session.oudFactuurNummer = 41;
    u.cat.ui.startNummer = 42;
    TFactuurHandler* h = u.project->GetFactuurHandler();
    TFactuur* f = h->NieuweFactuur(TFactuur::StaticClass());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(u.cat.ui.questions.size(), 1u);
    EXPECT_EQ(u.cat.ui.questions.back(), "AskStartFactuurNummerOudeStijl 41");
    EXPECT_EQ(f->GetCodeInt(), 42);
    // The older letter prints the next number, above the newer series; the
    // newer invoice after it goes above that.
    u.cat.session.oudFactuurNummer = FactuurNummering::VolgendOudNummer(41, modus, "F");
    EXPECT_EQ(u.cat.session.oudFactuurNummer, 43);
    TFactuur* g = h->NieuweFactuur(TFactuur::StaticClass());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetCodeInt(), 44);

    TUitvoering v("P2");
    v.cat.session.factuurNummeringPerJaar = modus;
    v.cat.session.oudFactuurNummer = 41;
    v.store.Rij(99, "F", 2010, 10);
    TFactuur* e = v.project->GetFactuurHandler()->NieuweFactuur(TFactuur::StaticClass());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(v.cat.ui.questions.empty());
    EXPECT_EQ(e->GetCodeInt(), 42);
  }
}

TEST_F(HandlerTest, ContinuousNumberingCarriesTheCurrentYear) {
  u.store.Rij(99, "F", 2010, 57);
  TFactuur* f = Nieuw();
  EXPECT_TRUE(u.cat.ui.questions.empty());
  EXPECT_EQ(f->GetCodeInt(), 58);
  EXPECT_EQ(f->GetJaar(), CurrentYear());
  EXPECT_EQ(Nieuw()->GetCodeInt(), 59);
}

TEST_F(HandlerTest, YearlyNumberingStartsEachYearAtOne) {
  u.cat.session.factuurNummeringPerJaar = 1;
  u.store.Rij(99, "F", 2010, 57);
  u.store.Rij(99, "F", CurrentYear() - 1, 12);
  TFactuur* f = Nieuw();
  EXPECT_EQ(f->GetCodeInt(), 1);
  EXPECT_EQ(f->GetJaar(), CurrentYear());
  u.store.Rij(99, "F", CurrentYear(), 7);
  EXPECT_EQ(Nieuw()->GetCodeInt(), 8);
}

TEST_F(HandlerTest, TwoHandlersNeverIssueTheSameNumber) {
  u.store.Rij(99, "F", 2010, 57);
  std::unique_ptr<TProject> tweede = u.NieuwProject("P2", false);
  tweede->SetCalcBedrag(1, Eur(500));
  TFactuurHandler* h2 = tweede->GetFactuurHandler();
  TFactuur* a = Nieuw();
  TFactuur* b = h2->NieuweFactuur(TFactuur::StaticClass());
  TFactuur* c = Nieuw();
  EXPECT_EQ(a->GetCodeInt(), 58);
  EXPECT_EQ(b->GetCodeInt(), 59);
  EXPECT_EQ(c->GetCodeInt(), 60);
  h2->update();
  h->update();
  std::set<int> nummers;
  for (const auto& [id, row] : u.store.facturen)
    EXPECT_TRUE(nummers.insert(row.codeInt).second) << row.codeInt;
  EXPECT_EQ(u.store.facturen.size(), 4u);

  // A number typed by hand that was stored elsewhere meanwhile is replaced
  // when the invoice is saved, and the user told.
  TFactuur* d = h2->NieuweFactuur(TFactuur::StaticClass());
  EXPECT_EQ(d->GetCodeInt(), 61);
  d->SetCodeInt(58);
  std::string message;
  h2->GetCodeHandler()->ControleerCode(*d, d->GetJaar(), 58, message);
  EXPECT_EQ(message, "Factuur met code F" + ZeroPad(CurrentYear(), 4) + "-000058 is al uitgegeven");
  h2->update();
  EXPECT_EQ(d->GetCodeInt(), 62);
  EXPECT_EQ(u.cat.ui.messages.back(),
            Format("Het factuurnummer 'F%.4d-000058' is intussen al uitgegeven. De factuur krijgt "
                   "code 'F%.4d-000062'.",
                   CurrentYear(), CurrentYear()));
  // A number nobody took stays.
  TFactuur* e = Nieuw();
  e->SetCodeInt(70);
  h->update();
  EXPECT_EQ(e->GetCodeInt(), 70);
}

TEST_F(HandlerTest, CodeChecks) {
  u.store.Rij(99, "F", 2010, 57);
  u.store.projectCodes[99] = "P99";
  TFactuur* f = Nieuw();
  TFactuur* g = Nieuw();
  std::string message;
  TfactuurCodeHandler* codes = h->GetCodeHandler();
  codes->ControleerCode(*g, f->GetJaar(), f->GetCodeInt(), message);
  EXPECT_EQ(message, "Factuur met code " + f->GetCode() + " bestaat al in dit project");
  codes->ControleerCode(*g, 2010, 57, message);
  EXPECT_EQ(message, "Factuur met code F2010-000057 is al uitgegeven");
  codes->ControleerCode(*g, 2011, 57, message);
  EXPECT_EQ(message,
            "U heeft doorlopende nummering gekozen bij factuurnummers. Daarom wordt het jaar bij "
            "de nummering genegeerd. \r\nDe eerder factuur 'F2010-000057' en de nieuwe factuur "
            "'F2011-000057' hebben dus hetzelfde volgnummer.\r\nHet volgnummer 57 heeft u al "
            "eerder gebruikt en dus kunt u het volgnummer niet nog een keer gebruiken.");
  codes->ControleerCode(*g, 2011, 90, message);
  EXPECT_EQ(message, "");
  h->update();
  codes->ControleerCode(*f, f->GetJaar(), f->GetCodeInt(), message);
  EXPECT_EQ(message, "");  // its own stored row
  u.cat.session.factuurNummeringPerJaar = 1;
  codes->ControleerCode(*g, 2011, 57, message);
  EXPECT_EQ(message, "");

  // The same year and number in another project, whatever the prefix.
  u.store.Rij(99, "G", f->GetJaar(), f->GetCodeInt());
  std::vector<std::string> messages;
  h->ControleerNummersInAndereProjecten(messages);
  EXPECT_EQ(messages, std::vector<std::string>{"Het factuurnummer " + f->GetCode() +
                                               " wordt al gebruikt in project met code P99"});
}

TEST_F(HandlerTest, TheExtraWorkInvoiceIsNumberedLast) {
  u.project->SetMeerwerkBedrag(1, true, Eur(100));
  h->SetMeerwerkAparteFactuur(true);
  auto maak = [&](TClass cls, int nummer) {
    auto* f = static_cast<TFactuur*>(NewIdObject(cls, -1, true));
    f->SetPrefix("F");
    f->SetCodeInt(nummer);
    f->SetPercentage(10, false);
    return f;
  };
  // As read: the extra-work invoice 5 before the invoice 6.
  TFactuur* meerwerk = maak(TmeerWerkFactuur::StaticClass(), 5);
  h->AddFactuur(meerwerk, false);
  h->AddFactuur(maak(TFactuur::StaticClass(), 6), false);
  TFactuur* zeven = maak(TFactuur::StaticClass(), 7);
  h->VoegFactuurToe(zeven, true);
  EXPECT_EQ(meerwerk->GetCodeInt(), 7);
  EXPECT_EQ(zeven->GetCodeInt(), 5);
  EXPECT_EQ(Nummers(), (std::vector<std::string>{"000005", "000006", "000007"}));
  EXPECT_EQ(h->GetLaatsteFactuur(), meerwerk);
  EXPECT_EQ(h->GetFactuurMetMeerwerk(), meerwerk);
  EXPECT_TRUE(h->MeerwerkFactuurKlopt(true));
  // A new invoice takes the next number, and the extra work stays last.
  TFactuur* acht = Nieuw();
  EXPECT_EQ(acht->GetCodeInt(), 7);
  EXPECT_EQ(meerwerk->GetCodeInt(), 8);
}

// Two halves of 1256,80: each invoice's VAT is 21 % of its own 628,40,
// 131,96; the second did not take the rest of the project's VAT (131,97).
TEST_F(HandlerTest, EachInvoicesVatIsTheRateOfItsOwnAmount) {
  u.project->SetCalcBedrag(1, Eur(1256.80));
  TFactuur* a = Nieuw();
  TFactuur* b = Nieuw();
  h->HerverdeelPercentages();
  for (TFactuur* f : {a, b}) {
    EXPECT_EQ(f->GetPercentage(), 50);
    EXPECT_EQ(f->GetBedrag(1, 1), Eur(628.40));
    EXPECT_EQ(f->GetBtwBedrag(1), Eur(131.96));
    EXPECT_EQ(f->GetBedrag(1, 0), Eur(760.36));
  }
}

TEST_F(HandlerTest, PercentagesAreRedistributedOverUnsentInvoices) {
  TFactuur* a = Nieuw();
  TFactuur* b = Nieuw();
  TFactuur* c = Nieuw();
  h->HerverdeelPercentages();
  struct Expect {
    TFactuur* f;
    int percentage;
    TMoney bedrag, btw;
  };
  auto check = [](std::initializer_list<Expect> expects) {
    for (const Expect& e : expects) {
      EXPECT_EQ(e.f->GetPercentage(), e.percentage) << e.f->GetCode();
      EXPECT_EQ(e.f->GetBedrag(1, 1), e.bedrag) << e.f->GetCode();
      EXPECT_EQ(e.f->GetBtwBedrag(1), e.btw) << e.f->GetCode();
    }
  };
  check({{a, 33, Eur(330), Eur(69.30)},
         {b, 33, Eur(330), Eur(69.30)},
         {c, 34, Eur(340), Eur(71.40)}});
  EXPECT_EQ(h->GetTotaalPercentage(), 100);
  EXPECT_FALSE(h->BedragenWijkenAf());

  // One sent at 50 %: the other two share the rest; the sent one stays.
  a->SetPercentage(50, true);
  a->SetVerstuurd(true);
  h->HerverdeelPercentages();
  check(
      {{a, 50, Eur(500), Eur(105)}, {b, 25, Eur(250), Eur(52.50)}, {c, 25, Eur(250), Eur(52.50)}});

  // Sent invoices covering the whole price leave 0 % and nothing.
  b->SetPercentage(60, true);
  b->SetVerstuurd(true);
  h->HerverdeelPercentages();
  check({{a, 50, Eur(500), Eur(105)}, {b, 60, Eur(600), Eur(126)}, {c, 0, 0, 0}});

  // Percentages derived from typed amounts.
  c->SetVerstuurd(false);
  b->SetVerstuurd(false);
  b->SetPercentage(0, false);
  b->SetBedrag(Eur(333.33), true);
  EXPECT_TRUE(h->BedragenWijkenAf());
  h->ZetPercentagesVanBedragen();
  EXPECT_EQ(b->GetPercentage(), 33);
  EXPECT_EQ(b->GetBedrag(1, 1), Eur(330));
}

TEST_F(HandlerTest, RestIsSplitAndSentInvoicesStay) {
  u.project->SetCalcBedrag(1, Eur(100));
  TFactuur* a = Nieuw(50);
  TFactuur* b = Nieuw();
  TFactuur* c = Nieuw();
  TFactuur* d = Nieuw();
  a->SetVerstuurd(true);
  h->SetStandaardSoort(2, true);
  EXPECT_EQ(a->GetPercentage(), 50);  // sent: as it was
  EXPECT_EQ(a->GetBedrag(1, 1), Eur(50));
  EXPECT_FALSE(b->IsGeenRest());
  h->HerverdeelRest();
  EXPECT_EQ(b->GetBedrag(1, 1), Eur(16.66));
  EXPECT_EQ(c->GetBedrag(1, 1), Eur(16.67));
  EXPECT_EQ(d->GetBedrag(1, 1), Eur(16.67));
  a->SetVerstuurd(false);
  h->HerverdeelRest();
  EXPECT_EQ(a->GetBedrag(1, 1), Eur(25));
  EXPECT_EQ(d->GetBedrag(1, 1), Eur(25));
  TFactuurHandler los;
  EXPECT_THROW(los.SetStandaardSoort(0, true), EZylAssertion);
}

// What is left to bill of the 1000,00, by the amounts the invoices bill: a
// rest invoice (no percentage of its own) covers the price, a few cents
// left still propose 1 %.
TEST(HandlerOver, ThePercentageLeftToBillFollowsTheAmountsBilled) {
  struct Case {
    const char* naam;
    std::vector<double> bedragen;
    int soort;
    int over;
  } cases[] = {
      {"none", {}, 1, 100},        {"40 %", {400}, 1, 60},
      {"all", {400, 600}, 1, 0},   {"a rest invoice", {1000}, 2, 0},
      {"nearly all", {997}, 1, 1}, {"more than all", {1200}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    TUitvoering u;
    TFactuurHandler* h = u.Op1000ZonderMeerwerk();
    h->SetStandaardSoort(c.soort, false);
    for (double bedrag : c.bedragen)
      h->NieuweFactuur(TFactuur::StaticClass())->SetBedrag(Eur(bedrag), true);
    EXPECT_EQ(h->OngefactureerdPercentage(), c.over);
  }
  TUitvoering u;
  u.Op1000ZonderMeerwerk();
  u.project->SetCalcBedrag(1, 0);
  EXPECT_EQ(u.project->GetFactuurHandler()->OngefactureerdPercentage(), 100)
      << "no price: nothing to compare with";
}

TEST(HandlerRest, ThreeWays) {
  TUitvoering u;
  u.project->SetCalcBedrag(1, Eur(100));
  TFactuurHandler* h = u.project->GetFactuurHandler();
  h->SetStandaardSoort(2, false);
  std::vector<TFactuur*> f;
  for (int i = 0; i < 3; ++i)
    f.push_back(h->NieuweFactuur(TFactuur::StaticClass()));
  EXPECT_FALSE(f[0]->IsGeenRest());
  h->HerverdeelRest();
  EXPECT_EQ(f[0]->GetBedrag(1, 1), Eur(33.33));
  EXPECT_EQ(f[1]->GetBedrag(1, 1), Eur(33.33));
  EXPECT_EQ(f[2]->GetBedrag(1, 1), Eur(33.34));
}

TEST_F(HandlerTest, ExtraWorkFollowsTheOption) {
  u.project->SetMeerwerkBedrag(1, true, Eur(100));
  std::string message;
  h->SetAutoBedrag(1, true, message);
  TFactuur* a = Nieuw();
  TFactuur* b = Nieuw();
  h->HerberekenBedragen();
  EXPECT_EQ(a->GetBedrag(1, 1), Eur(500));
  EXPECT_EQ(b->GetBedrag(0, 1), Eur(600));
  EXPECT_EQ(h->GetTotaalGefactureerd(0), Eur(1100));
  EXPECT_EQ(h->GetTotaalGefactureerd(1), Eur(1000));
  EXPECT_EQ(h->GetGefactureerdMeerwerk(), Eur(100));

  h->SetMeerwerkAparteFactuur(true);
  TFactuur* meerwerk = h->GetMeerwerkFactuur();
  ASSERT_NE(meerwerk, nullptr);
  EXPECT_EQ(b->GetBedrag(0, 1), Eur(500));
  EXPECT_EQ(h->GetTotaalGefactureerd(0), Eur(1100));
  EXPECT_EQ(h->GetTotaalNaFactuur(a), Eur(500));
  EXPECT_EQ(h->GetTotaalNaFactuur(nullptr), Eur(1000));
  std::vector<std::string> messages;
  h->ControleerMeerwerkFactuur(true, messages);
  EXPECT_EQ(messages, std::vector<std::string>{"Er is al een factuur voor meerwerk"});

  // Back onto the last invoice: the extra-work invoice goes (without the
  // automatic amounts, which would make it again).
  h->SetAutoBedrag(0, false, message);
  h->VoegMeerwerkBijLaatsteFactuur(false, message);
  EXPECT_EQ(message, "");
  EXPECT_FALSE(h->HeeftMeerwerkFactuur());
  h->VoegMeerwerkBijLaatsteFactuur(false, message);
  EXPECT_EQ(message, "Er is geen meerwerk met meerwerk");
  h->VoegMeerwerkBijLaatsteFactuur(true, message);
  EXPECT_EQ(message, "");
  h->SetMeerwerkAparteFactuur(false);

  // Sent extra work is kept, and the checks say why nothing can change.
  h->SetMeerwerkAparteFactuur(true);
  meerwerk = h->NieuweFactuur(TmeerWerkFactuur::StaticClass());
  meerwerk->SetVerstuurd(true);
  h->VoegMeerwerkBijLaatsteFactuur(false, message);
  EXPECT_EQ(message,
            "De meerwerkfactuur is al verstuurd en kan dus niet meer toegevoed worden aan de "
            "laatste (deel)factuur.");
  h->SetMeerwerkAparteFactuur(false);
  EXPECT_EQ(h->GetMeerwerkFactuur(), meerwerk);
  b->SetVerstuurd(true);
  messages.clear();
  h->ControleerMeerwerkFactuur(false, messages);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "De laatste (niet-meerwerk) factuur is al verstuurd en het bedrag van "
                          "deze factuur kan daarom niet met het meerwerk verhoogd worden.",
                          "De meerwerkfactuur is al verstuurd en kan daarom niet verwijderd "
                          "worden."}));
  messages.clear();
  h->ControleerMeerwerkFactuur(true, messages);
  EXPECT_EQ(messages.front(),
            "De laatste factuur is al verstuurd en het bedrag van deze laatse factuur kan daarom "
            "niet met het meerwerk verminderd worden om de nieuwe meerwerkfactuur te kunnen "
            "maken.");
  std::string tekst;
  h->MeerwerkVerzondenTekst(tekst);
  EXPECT_EQ(tekst.substr(0, tekst.find('\r')),
            "Er is al een factuur (" + meerwerk->GetCode() + ") met meerwerk verzonden.");
  EXPECT_NE(tekst.find("\r\n\r\nAls u het meerwerk toch wil bewerken: \r\n"), std::string::npos);
  EXPECT_EQ(h->GetVerstuurdeFactuurMetMeerwerk(), meerwerk);
}

TEST_F(HandlerTest, TotalsAndNewInvoiceCheck) {
  TFactuur* a = Nieuw(60);
  TFactuur* b = Nieuw(40);
  std::string tekst;
  h->ControleerNieuweFactuur(tekst);
  EXPECT_EQ(tekst, "");
  a->SetVerstuurd(true);
  a->SetVerstuurdDatum(EncodeDate(2024, 11, 5));
  EXPECT_EQ(h->GetTotaalVerstuurd(0), Eur(600));
  EXPECT_EQ(h->GetTotaalVerstuurdBtw(0), Eur(126));
  EXPECT_EQ(h->GetNogTeFacturerenTekst(), "400,00");
  EXPECT_TRUE(h->HeeftVerstuurdInJaar(2024));
  EXPECT_TRUE(u.project->HeeftVerstuurdInJaar(2024));
  EXPECT_FALSE(h->HeeftVerstuurdInJaar(2025));
  EXPECT_TRUE(h->HeeftOnverstuurdeFacturen(0));
  b->SetVerstuurd(true);
  EXPECT_FALSE(h->HeeftOnverstuurdeFacturen(0));
  h->ControleerNieuweFactuur(tekst);
  EXPECT_EQ(tekst,
            "Het hele factuurbedrag is al verzonden.\r\nEr kan niet nog een factuur "
            "toegevoegd worden.");
  EXPECT_EQ(h->GetTotaalVerstuurdTekst(), "1000,00");
  EXPECT_EQ(h->GetTotaalVerstuurdBtwTekst(), "210,00");

  // Standard descriptions: a sent invoice keeps its own.
  std::string message;
  h->SetAutoOmschrijving(1, true);
  b->SetName("Tweede deel");
  EXPECT_TRUE(h->HeeftAfwijkendeOmschrijving());
  h->ZetStandaardOmschrijvingen(message);
  EXPECT_EQ(message, "U kunt de omschrijving bij de al verstuurde factuur " + a->GetCode() +
                         " niet wijzigen\r\nU kunt de omschrijving bij de al verstuurde factuur " +
                         b->GetCode() + " niet wijzigen");
  b->SetVerstuurd(false);
  h->ZetStandaardOmschrijvingen(message);
  EXPECT_EQ(b->GetName(), "Factuur 2/2");
  u.cat.session.factuurNummerLengte = 7;
  EXPECT_EQ(h->GetFacturenMetAndereCodeLengte()->Count(), 2);
}

// An older letter printed number 7 for 40 % of the project's 1000,00, VAT
// 84,00. The project's document folder keeps it for the next program run;
// it counts as sent, so an unsent invoice is the rest, and a new invoice is
// asked about first, naming it.
TEST_F(HandlerTest, AnInvoiceAnOlderLetterPrintedCountsAsSent) {
  TTempFolder documenten;
  u.cat.session.documentenDir = documenten.Dir();
  auto oud = std::make_unique<TOudeFactuur>();
  oud->nummer = 7;
  oud->soort = "Deelfactuur volgens offerte";
  oud->bedrag = Eur(400);
  oud->btw = Eur(84);
  oud->datum = EncodeDate(2026, 3, 2);
  h->VoegOudeFactuurToe(std::move(oud));

  EXPECT_EQ(h->GetTotaalVerstuurd(0), Eur(400));
  EXPECT_EQ(h->GetTotaalVerstuurdBtw(0), Eur(84));
  EXPECT_EQ(h->GetTotaalPercentage(), 40);
  EXPECT_EQ(h->GetNogTeFacturerenTekst(), "600,00");
  EXPECT_EQ(h->OngefactureerdPercentage(), 60);
  TFactuur* a = Nieuw();
  std::string message;
  h->SetAutoBedrag(1, true, message);
  EXPECT_EQ(a->GetPercentage(), 60);
  EXPECT_EQ(a->GetBedrag(1, 1), Eur(600));
  EXPECT_EQ(a->GetBtwBedrag(1), Eur(126));
  EXPECT_EQ(h->GetTotaalGefactureerdBtw(0), Eur(210));
  EXPECT_EQ(h->OngefactureerdPercentage(), 0);

  u.cat.ui.answer = mrNo;
  EXPECT_FALSE(h->VraagNieuweFactuur(false));
  EXPECT_EQ(u.cat.ui.questions.back(),
            "Nieuwe factuur|Voor dit project is al factuur 7 van 484,00 afgedrukt.|Toch een "
            "nieuwe factuur maken?");
  u.cat.ui.answer = mrOk;
  EXPECT_TRUE(h->VraagNieuweFactuur(false));

  // What the next run reads: the same invoice, and nothing for a project
  // without the file.
  const TOudeFacturen terug = LeesOudeFacturen(u.project->GetProjectMap(false));
  ASSERT_EQ(terug.size(), 1u);
  EXPECT_EQ(terug[0]->GetCode(), "7");
  EXPECT_EQ(terug[0]->GetOmschrijving(), "Deelfactuur volgens offerte (oude stijl)");
  EXPECT_EQ(terug[0]->InclBtw(), Eur(484));
  EXPECT_EQ(terug[0]->datum, EncodeDate(2026, 3, 2));
  TUitvoering ander("P2");
  ander.cat.session.documentenDir = documenten.Dir();
  EXPECT_TRUE(ander.project->GetFactuurHandler()->OudeFacturen().empty());
  EXPECT_TRUE(ander.project->GetFactuurHandler()->VraagNieuweFactuur(true));
  EXPECT_TRUE(ander.cat.ui.questions.empty());

  // A file that does not read says where.
  documenten.WriteFile("P2/Facturen oude stijl.ini", "[3]\nbedrag=12,50\nbtw=0\ndatum=20260302\n");
  try {
    LeesOudeFacturen(documenten / "P2/");
    ADD_FAILURE();
  } catch (const EZylException& e) {
    EXPECT_NE(e.Message().find("Facturen oude stijl.ini"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("bedrag"), std::string::npos) << e.Message();
  }
}

TEST_F(HandlerTest, RemovingAnInvoiceWithItsDocument) {
  TTempFolder tmp;
  u.cat.session.documentenDir = tmp.Dir();
  TFactuur* a = Nieuw(50);
  TFactuur* b = Nieuw(50);
  a->SetBestandnaam(a->GetBestandnaam());
  const std::string pad = tmp.WriteFile("P1/" + a->GetBestandnaam(), "{\\rtf1}");

  u.cat.ui.answer = mrNo;
  EXPECT_FALSE(h->VerwijderFactuur(a, true, true));
  EXPECT_EQ(u.cat.ui.questions.back(),
            "Wissen factuur|Bij deze factuur hoort het het bestand " + a->GetBestandnaam() +
                ".|Dit bestand wordt samen met de factuur gewist.|Doorgaan J/N?");
  EXPECT_TRUE(std::filesystem::exists(pad));
  EXPECT_EQ(h->AantalFacturen(0), 2);

  u.cat.ui.answer = mrOk;
  EXPECT_TRUE(h->VerwijderFactuur(a, true, true));
  // The document goes with the save, so a cancelled editor still has it.
  EXPECT_TRUE(std::filesystem::exists(pad));
  h->update();
  EXPECT_FALSE(std::filesystem::exists(pad));
  EXPECT_EQ(h->AantalFacturen(0), 1);
  EXPECT_FALSE(h->VerwijderFactuur(a, true, true));  // no longer the handler's

  // A stored name outside the project folder: refused, nothing deleted.
  const std::string buiten = tmp.WriteFile("buiten.rtf", "x");
  b->SetBestandnaam("../buiten.rtf");
  EXPECT_TRUE(h->VerwijderFactuur(b, true, false));
  EXPECT_TRUE(std::filesystem::exists(buiten));
  EXPECT_EQ(u.cat.ui.messages.back(),
            "Het bestand '../buiten.rtf' ligt niet in de map van het project en wordt niet "
            "gewist");
  EXPECT_FALSE(h->HeeftFacturen());
}

TEST_F(HandlerTest, SavedAndReadBack) {
  u.project->SetMeerwerkBedrag(1, true, Eur(100));
  TTempFolder tmp;
  u.cat.session.documentenDir = tmp.Dir();
  TFactuur* a = Nieuw(50);
  TFactuur* b = Nieuw(50);
  a->SetName("Eerste termijn");
  a->SetVerstuurd(true);
  a->SetVerstuurdDatum(EncodeDate(2024, 11, 5));
  a->SetBetaald(true);
  a->SetBestandnaam(a->GetBestandnaam());
  const std::string pad = tmp.WriteFile("P1/" + a->GetBestandnaam(), "{\\rtf1}");
  b->SetBtwBedrag(Eur(104.99));
  struct Waarden {
    std::string code, naam;
    TMoney bedrag, btw, metMeerwerk;
    int percentage;
    bool verstuurd, betaald;
  };
  auto waarden = [&]() {
    std::vector<Waarden> w;
    for (int i = 0; i < h->AantalFacturen(0); ++i) {
      TFactuur* f = h->GetFactuur(i);
      w.push_back({f->GetCode(), f->GetName(), f->GetBedrag(1, 1), f->GetBtwBedrag(1),
                   f->GetBedrag(0, 0), f->GetPercentage(), f->IsVerstuurd(), f->IsBetaald()});
    }
    return w;
  };
  const std::vector<Waarden> voor = waarden();
  h->update();
  EXPECT_FALSE(h->NeedsSaving());
  EXPECT_EQ(u.store.facturen.size(), 2u);

  // Out of memory only: documents and rows stay.
  h->WisFacturen();
  EXPECT_TRUE(std::filesystem::exists(pad));
  EXPECT_EQ(u.store.facturen.size(), 2u);
  const std::vector<Waarden> na = waarden();
  ASSERT_EQ(na.size(), voor.size());
  for (size_t i = 0; i < voor.size(); ++i) {
    EXPECT_EQ(na[i].code, voor[i].code);
    EXPECT_EQ(na[i].naam, voor[i].naam);
    EXPECT_EQ(na[i].bedrag, voor[i].bedrag) << i;
    EXPECT_EQ(na[i].btw, voor[i].btw) << i;
    EXPECT_EQ(na[i].metMeerwerk, voor[i].metMeerwerk) << i;
    EXPECT_EQ(na[i].percentage, voor[i].percentage);
    EXPECT_EQ(na[i].verstuurd, voor[i].verstuurd);
    EXPECT_EQ(na[i].betaald, voor[i].betaald);
  }
  EXPECT_TRUE(SameDay(h->GetFactuur(0)->GetVerstuurdDatum(), EncodeDate(2024, 11, 5)));

  // A removal is queued until the next save.
  h->VerwijderFactuur(h->GetFactuur(1), true, false);
  EXPECT_EQ(u.store.facturen.size(), 2u);
  h->update();
  EXPECT_EQ(u.store.facturen.size(), 1u);
  h->WisAlleFacturenInDatabase();
  EXPECT_TRUE(u.store.facturen.empty());
  EXPECT_FALSE(h->HeeftFacturen());
  EXPECT_FALSE(std::filesystem::exists(pad));
}

TEST(HandlerRegie, OneInvoiceTakesEveryBookingAndUnloadingKeepsLinks) {
  TUitvoering u("R1", true);
  TFactuurHandler* h = u.project->GetFactuurHandler();
  TVerbruikAlgemeen* a = u.Algemeen("Werk", Eur(70), Eur(100), EncodeDate(2024, 5, 1));
  TFactuur* f = h->NieuweFactuur(TRegiewerkFactuur::StaticClass());
  h->HerberekenBedragen();
  EXPECT_EQ(a->GetFactuur(), f);
  u.project->GetOrder()->update();
  h->update();
  EXPECT_EQ(u.store.verbruik.at(a->GetID()).factuurId, f->GetID());
  h->WisFacturen();
  EXPECT_NE(a->GetFactuur(), nullptr);
  EXPECT_FALSE(a->NeedsSaving());

  // Copying: the links of the bookings move to the copies.
  u.cat.copyData.Reset();
  TFactuurHandler kopie;
  kopie.Assign(h);
  TFactuur* kopieFactuur = kopie.GetFactuur(0);
  EXPECT_EQ(u.cat.copyData.GetKopie(h->GetFactuur(0)), kopieFactuur);
  a->SetFactuur(h->GetFactuur(0));
  kopie.BewaarBoekingKoppelingen();
  a->SetFactuur(nullptr);
  kopie.HerstelBoekingKoppelingen();
  EXPECT_EQ(a->GetFactuur(), kopieFactuur);
  a->SetFactuur(nullptr);
}

TEST_F(HandlerTest, ExtraWorkInvoiceOfTheExtraWorkAndRemovingAll) {
  TMeerWerk* meerwerk = u.project->GetMeerWerk();
  u.Algemeen("Extra", Eur(60), Eur(80), EncodeDate(2024, 5, 1), true);
  TFactuur* eerste = Nieuw(100);
  TFactuur* mw = h->NieuweMeerwerkFactuur();
  ASSERT_NE(mw, nullptr);
  EXPECT_EQ(mw->GetBedrag(0, 1), meerwerk->GetTotaalNaKorting(1));
  EXPECT_EQ(h->NieuweMeerwerkFactuur(), nullptr);
  h->update();
  EXPECT_EQ(u.store.facturen.size(), 2u);
  EXPECT_EQ(u.store.facturen.at(mw->GetID()).bedrag, Eur(80));
  EXPECT_EQ(h->GetEersteCode(), eerste->GetCode());
  h->RemoveAllFacturen();
  EXPECT_TRUE(u.store.facturen.empty());
  EXPECT_FALSE(h->HeeftFacturen());
}

}  // namespace
