// Invoices: rows per project and for many projects, the year overview, the
// numbering searches and reservations, and the factuurNummer row.
#include <gtest/gtest.h>

#include <set>

#include "All/Intlist.h"
#include "All/zylText.h"
#include "DataAccess/oudeFactuurUitgifteU.h"
#include "businessRecordsFixture.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/oudeFacturenU.h"
#include "common/childProcess.h"

namespace {

// Checks the invoice side of the data layer: rows that are stored and read back, searches by
// prefix, year and number, and numbers that stay unique between programs. A test stores a project,
// adds invoices to its handler with NieuweFactuur and writes them with SaveNewFactuur; Kopie then
// gives a project with the same id whose handler reads the rows when first counted. The tests with
// two programs run a child process on the same data and steer it with single characters. Each
// Receive waits for a Send from the other side, so both sides have to keep the same order, or they
// wait for each other.
class FactuurTest : public TBusinessRecordsTest {
 protected:
  // Another running program on the same data: a process with a data layer
  // of its own (ids of its own, as a random draw would give) that runs
  // body; its exit code is 0 when body ran to its end.
  std::unique_ptr<TChildProcess> AnderProgramma(
      const std::function<void(TChildChannel&, TKluisData&)>& body) {
    // Body runs in the other process: what it changes in captured objects stays there, so its
    // results come back through the channel, the tables or the exit code.
    return std::make_unique<TChildProcess>([this, body](TChildChannel& ch) {
      try {
        // Set before body stores anything, to keep the ids of this process apart from those the
        // test hands out.
        next = 300000;
        body(ch, Open());
        return 0;
      } catch (const std::exception& e) {
        // An exception cannot cross to the test's process, so it is printed here and becomes exit
        // code 2, which the check on Wait then reports.
        std::fprintf(stderr, "ander programma: %s\n", e.what());
        return 2;
      }
    });
  }
  // The numbers of the stored invoice rows, each as often as it is stored.
  std::multiset<int> OpgeslagenNummers() {
    auto t = Table(zyl2, "factuur");
    t->Open();
    // A plain set would hide a number stored twice; callers compare the size of this one with that
    // of a set made from it.
    std::multiset<int> nummers;
    for (t->First(); !t->Eof(); t->Next())
      nummers.insert(t->FieldByName("codeInt").AsInteger());
    t->Close();
    return nummers;
  }
};

// An invoice of the class added to the project's invoices.
TFactuur& NieuweFactuur(TProject& p, TClass cls, const std::string& prefix, int jaar, int nummer) {
  // The id -1 is that of an invoice without a row; SaveNewFactuur replaces it by one of 0 or
  // higher.
  auto* f = static_cast<TFactuur*>(NewIdObject(cls, -1, true));
  f->SetPrefix(prefix);
  f->SetJaar(jaar);
  f->SetCodeInt(nummer);
  f->SetName("factuur " + std::to_string(nummer));
  p.GetFactuurHandler()->AddFactuur(f, false);
  return *f;
}

// A fresh light project object for a stored project, its invoices not read.
std::unique_ptr<TProject> Kopie(const TProject& p) {
  // Takes over only the id and the code, so whatever else a test finds in the copy was read from
  // the tables.
  auto k = std::make_unique<TEmptyProject>();
  k->SetID(p.GetID());
  k->SetCode(p.GetCode());
  return k;
}

TEST_F(FactuurTest, InvoicesOfAProjectRoundTripWithTheirClassPrefixAndYear) {
  TKluisData& d = Open();
  TProject& p = StoredProject("P1");
  TFactuur& gewoon = NieuweFactuur(p, TFactuur::StaticClass(), "f", 2024, 7);
  gewoon.SetPercentage(40, false);
  gewoon.SetBestandnaam("factuur7.rtf");
  gewoon.SetVerstuurd(true);
  gewoon.SetVerstuurdDatum(EncodeDate(2024, 5, 6));
  gewoon.SetBetaald(true);
  TFactuur& meerwerk = NieuweFactuur(p, TmeerWerkFactuur::StaticClass(), "F", 2024, 8);
  TFactuur& regie = NieuweFactuur(p, TRegiewerkFactuur::StaticClass(), "R", 2025, 1);
  for (TFactuur* f : {&gewoon, &meerwerk, &regie}) {
    d.SaveNewFactuur(*f);
    EXPECT_GE(f->GetID(), 0);
    EXPECT_FALSE(f->NeedsSaving());
  }
  gewoon.SetName("gewijzigd");
  EXPECT_TRUE(d.UpdateFactuur(gewoon));

  auto kopie = Kopie(p);
  TFactuurHandler& handler = *kopie->GetFactuurHandler();
  // This first count is what makes the handler read its rows.
  ASSERT_EQ(handler.AantalFacturen(0), 3);
  for (TFactuur* f : {&gewoon, &meerwerk, &regie}) {
    TFactuur* back = handler.FindFactuur(f->GetID());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ClassType(), f->ClassType());
    EXPECT_EQ(back->GetCode(), UpperCaseText(f->GetCode())) << "the prefix in upper case";
    EXPECT_EQ(back->GetName(), f->GetName());
    EXPECT_EQ(back->GetPercentage(), f->GetPercentage());
    EXPECT_EQ(back->IsVerstuurd(), f->IsVerstuurd());
    EXPECT_EQ(back->IsBetaald(), f->IsBetaald());
    EXPECT_EQ(back->GetBestandNaamOpgeslagen(), f->GetBestandNaamOpgeslagen());
    EXPECT_FALSE(back->NeedsSaving());
  }
  // This invoice was made with a small f, so the capital comes from the trip through the table.
  EXPECT_EQ(handler.FindFactuur(gewoon.GetID())->GetPrefix(), "F");

  // A row that went meanwhile: the update answers false.
  EXPECT_TRUE(d.DeleteFactuur(regie));
  EXPECT_FALSE(d.DeleteFactuur(regie));
  EXPECT_FALSE(d.UpdateFactuur(regie));
  // The regie invoice is already gone, so two of the three rows are left to remove.
  EXPECT_EQ(d.DeleteFacturenVanProject(p), 2);
  EXPECT_EQ(RowCount(zyl2, "factuur"), 0);
}

TEST_F(FactuurTest, AStoredYear65535ReadsAs2011InTheMapperAndInTheSearches) {
  TKluisData& d = Open();
  TProject& p = StoredProject("P1");
  AddRow(zyl2, "factuur",
         {{"id", "5"},
          {"project", std::to_string(p.GetID())},
          {"jaar", "65535"},
          {"codeInt", "12"},
          {"prefix", "f"},
          {"soort", "4013"},
          {"nummerLengte", "6"}});
  auto kopie = Kopie(p);
  ASSERT_EQ(kopie->GetFactuurHandler()->AantalFacturen(0), 1);
  EXPECT_EQ(kopie->GetFactuurHandler()->GetFactuur(0)->GetJaar(), 2011);
  EXPECT_EQ(kopie->GetFactuurHandler()->GetFactuur(0)->GetPrefix(), "F");

  // The searches have to translate the year just as the mapper does: a caller that asks for 2011
  // must find this row although the table holds 65535.
  const TKluisData::TFactuurCodeZoek last = d.FindLaatsteFactuurCode("F");
  EXPECT_TRUE(last.found);
  EXPECT_EQ(last.nummer, 12);
  EXPECT_EQ(last.jaar, 2011);
  EXPECT_TRUE(d.FindLaatsteFactuurCodeInJaar("f", 2011).found);
  EXPECT_FALSE(d.FindLaatsteFactuurCodeInJaar("f", 2012).found);
  std::unique_ptr<TFactuur> found;
  d.FindFactuurInJaar("F", 2011, 12, found);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetID(), 5);
  TIntList ids;
  d.LoadProjectenVanFactuurNummer(2011, 12, ids);
  EXPECT_EQ(ids.Count(), 1);
}

TEST_F(FactuurTest, ADateThatCannotBeReadNamesTheInvoiceAndAnEmptyOneIsNone) {
  Open();
  TProject& p = StoredProject("P1");
  AddRow(zyl2, "factuur",
         {{"id", "5"},
          {"project", std::to_string(p.GetID())},
          {"jaar", "2024"},
          {"codeInt", "12"},
          {"prefix", "F"},
          {"soort", "4013"},
          {"aanmaakdatum", "2024x301010101"}});
  // Kopie itself reads nothing; the error comes from the count. The message quotes only the first
  // eight characters of the field, so 2024x301010101 shows as 2024x301.
  EXPECT_EQ(
      ErrorOf([&] { Kopie(p)->GetFactuurHandler()->AantalFacturen(0); }),
      "Kan het veld aanmaakdatum van factuur met id 5 niet lezen: Incorrecte datum: 2024x301");
  // Empties the field in the same row, after which a new copy has to read the invoice without an
  // error.
  data->UpdateRecord(kZyl2, "factuur", 5, {"aanmaakdatum"}, {std::string()});
  auto kopie = Kopie(p);
  ASSERT_EQ(kopie->GetFactuurHandler()->AantalFacturen(0), 1);
  EXPECT_EQ(kopie->GetFactuurHandler()->GetFactuur(0)->GetAanmaakDatum(), EmptyDate);
}

TEST_F(FactuurTest, ADeleteTheEngineRefusesRaisesWithItsCodeAndAMissingRowAnswersFalse) {
  TKluisData& d = Open();
  TProject& p = StoredProject("P1");
  TFactuur& f = NieuweFactuur(p, TFactuur::StaticClass(), "F", 2024, 7);
  d.SaveNewFactuur(f);
  // A session of its own plays another workstation. Its exclusive hold on the table makes the
  // delete fail for a reason other than a missing row, and false would wrongly tell the caller
  // that the row had gone.
  TKluisSession ander;
  ander.SetSessionName("AndereWerkplekFactuur");
  TKluisTable bezet;
  bezet.SetSessionName(ander.SessionName());
  bezet.SetDatabaseName(zyl2);
  bezet.SetTableName("factuur");
  bezet.SetExclusive(true);
  bezet.Open();
  // Stays 0 when nothing is raised, so the one check below also catches a delete that failed
  // silently.
  int code = 0;
  try {
    d.DeleteFactuur(f);
  } catch (const EZylError& e) {
    code = e.Code();
  }
  // Has to be closed before the deletes below, which need the table themselves.
  bezet.Close();
  EXPECT_NE(code, 0);
  EXPECT_TRUE(d.DeleteFactuur(f));
  EXPECT_FALSE(d.DeleteFactuur(f));
}

TEST_F(FactuurTest, PrefixAndNumberSearchesBindThePrefixAsAValue) {
  TKluisData& d = Open();
  TProject& p = StoredProject("P1");
  TProject& q = StoredProject("P2");
  for (auto [project, prefix, jaar, nummer] : {std::tuple{&p, "a", 2023, 4},
                                               {&p, "A", 2024, 9},
                                               {&q, "O'B", 2024, 3},
                                               {&q, "B", 2024, 9}}) {
    TFactuur& f = NieuweFactuur(*project, TFactuur::StaticClass(), prefix, jaar, nummer);
    d.SaveNewFactuur(f);
  }
  struct Case {
    std::string prefix;
    bool any;
    int laatste;
  } cases[] = {{"A", true, 9},   {"a", true, 9},          {"O'B", true, 3},
               {"o'b", true, 3}, {"' OR ''='", false, 0}, {"C", false, 0}};
  // The prefixes a and A are one series: rows 4 of 2023 and 9 of 2024 give 9 for both spellings.
  // The value with the quotes would change the condition if it were pasted into the statement; as
  // a bound value it is just a prefix that no invoice has.
  for (const Case& c : cases) {
    EXPECT_EQ(d.CountFacturenMetPrefix(c.prefix), c.any) << c.prefix;
    const auto last = d.FindLaatsteFactuurCode(c.prefix);
    EXPECT_EQ(last.found, c.any) << c.prefix;
    // A search that finds nothing leaves the number at 0.
    EXPECT_EQ(last.nummer, c.laatste) << c.prefix;
  }
  EXPECT_EQ(d.FindLaatsteFactuurCodeInJaar("A", 2023).nummer, 4);
  // The search within a year leaves jaar at 0, unlike FindLaatsteFactuurCode, so callers have to
  // use the year they asked for.
  EXPECT_EQ(d.FindLaatsteFactuurCodeInJaar("A", 2023).jaar, 0);

  std::unique_ptr<TFactuur> found;
  d.FindFactuur("a", 4, found);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetJaar(), 2023);
  // Number 4 belongs to 2023, so nothing matches. The pointer still holds the invoice of the
  // search before, and the search has to clear it rather than leave the old result.
  d.FindFactuurInJaar("A", 2024, 4, found);
  EXPECT_EQ(found, nullptr);
  d.FindFactuur("' OR ''='", 9, found);
  EXPECT_EQ(found, nullptr);

  TIntList ids;
  // Number 9 of 2024 exists as A in P1 and as B in P2, and both projects have to come back.
  d.LoadProjectenVanFactuurNummer(2024, 9, ids);
  ASSERT_EQ(ids.Count(), 2) << "every prefix";
  EXPECT_NE(ids.IndexOf(p.GetID()), -1);
  EXPECT_NE(ids.IndexOf(q.GetID()), -1);
}

TEST_F(FactuurTest, InvoicesOfManyProjectsComeInOneStatementForHandlersNotYetLoaded) {
  TKluisData& d = Open();
  TProject& p1 = StoredProject("P1");
  TProject& p2 = StoredProject("P2");
  TProject& p3 = StoredProject("P3");
  d.SaveNewFactuur(NieuweFactuur(p1, TFactuur::StaticClass(), "B", 2024, 2));
  d.SaveNewFactuur(NieuweFactuur(p1, TFactuur::StaticClass(), "a", 2024, 5));
  d.SaveNewFactuur(NieuweFactuur(p1, TFactuur::StaticClass(), "A", 2024, 1));
  d.SaveNewFactuur(NieuweFactuur(p2, TFactuur::StaticClass(), "A", 2024, 3));
  d.SaveNewFactuur(NieuweFactuur(p3, TFactuur::StaticClass(), "A", 2024, 4));

  auto k1 = Kopie(p1);
  auto k2 = Kopie(p2);
  auto k3 = Kopie(p3);
  k3->GetFactuurHandler()->SetGeladen();  // read before: left alone
  TProjectList list;
  for (TProject* k : {k1.get(), k2.get(), k3.get()})
    list.Add(k);
  d.LoadFacturenVanProjecten(list);
  TFactuurHandler& h1 = *k1->GetFactuurHandler();
  ASSERT_EQ(h1.AantalFacturen(0), 3);
  // Sorted by prefix without case, then number.
  EXPECT_EQ(h1.GetFactuur(0)->GetCodeInt(), 1);
  // Invoice a 5 stands between A 1 and B 2. A sort that minds case would put B 2 before it, as
  // capitals come first there.
  EXPECT_EQ(h1.GetFactuur(1)->GetCodeInt(), 5);
  EXPECT_EQ(h1.GetFactuur(2)->GetCodeInt(), 2);
  EXPECT_EQ(k2->GetFactuurHandler()->AantalFacturen(0), 1);
  // P3 does have a stored invoice. The 0 shows that a handler marked as loaded is passed over by
  // the joint read and by the count itself.
  EXPECT_EQ(k3->GetFactuurHandler()->AantalFacturen(0), 0);

  // Every handler loaded: nothing is read again.
  d.SaveNewFactuur(NieuweFactuur(p2, TFactuur::StaticClass(), "A", 2024, 6));
  d.LoadFacturenVanProjecten(list);
  // Number 6 is in the table by now, but a loaded handler keeps what it has; only a fresh project
  // object would show it.
  EXPECT_EQ(k2->GetFactuurHandler()->AantalFacturen(0), 1);
  EXPECT_EQ(k1->GetFactuurHandler()->AantalFacturen(0), 3);
}

TEST_F(FactuurTest, TheYearOverviewGivesLightProjectsWithTheirInvoicesOfThatYear) {
  TKluisData& d = Open();
  TProject& p1 = StoredProject("P1");
  TProject& p2 = StoredProject("P2");
  TProject& p3 = StoredProject("P3");
  d.SaveNewFactuur(NieuweFactuur(p1, TFactuur::StaticClass(), "A", 2024, 1));
  d.SaveNewFactuur(NieuweFactuur(p1, TmeerWerkFactuur::StaticClass(), "A", 2024, 2));
  d.SaveNewFactuur(NieuweFactuur(p2, TFactuur::StaticClass(), "A", 2023, 3));
  TFactuur& verstuurd = NieuweFactuur(p3, TFactuur::StaticClass(), "b", 2024, 4);
  verstuurd.SetVerstuurd(true);
  verstuurd.SetVerstuurdDatum(EncodeDate(2024, 3, 5));
  d.SaveNewFactuur(verstuurd);

  TProjectListO overzicht;
  d.LoadFactuurOverzicht(2024, overzicht);
  // P2 has an invoice of 2023 only and drops out, which leaves P1 and P3.
  ASSERT_EQ(overzicht.Count(), 2);
  TProject* e1 = overzicht.Get(0);
  EXPECT_EQ(e1->GetID(), p1.GetID());
  EXPECT_EQ(e1->GetCode(), "P1");
  EXPECT_EQ(e1->GetOmschrijving(), "Werk P1");
  EXPECT_EQ(e1->GetKlant()->GetName(), "Klant P1");
  ASSERT_EQ(e1->GetFactuurHandler()->AantalFacturen(0), 2);
  // Always the base class in the overview.
  EXPECT_EQ(e1->GetFactuurHandler()->GetFactuur(1)->ClassType(), TFactuur::StaticClass());
  TProject* e3 = overzicht.Get(1);
  EXPECT_EQ(e3->GetID(), p3.GetID());
  EXPECT_EQ(e3->GetFactuurHandler()->GetFactuur(0)->GetPrefix(), "B");
  // The overview shows when it was sent.
  EXPECT_EQ(e3->GetFactuurHandler()->GetFactuur(0)->GetVerstuurdDatum(), EncodeDate(2024, 3, 5));
}

TEST_F(FactuurTest, NumbersAreReservedPerSeriesUntilTheirRowIsStored) {
  TKluisData& d = Open();
  TProject& p1 = StoredProject("P1");
  TProject& p2 = StoredProject("P2");
  d.SaveNewFactuur(NieuweFactuur(p1, TFactuur::StaticClass(), "A", 2024, 7));
  TFactuurHandler& h1 = *p1.GetFactuurHandler();
  TFactuurHandler& h2 = *p2.GetFactuurHandler();
  // The rows run in order and build on each other: h1 reserving 8 in the first is why h2 is
  // refused it in the second, and why h2 has to move on to 9.
  struct Case {
    TFactuurHandler* houder;
    std::string prefix;
    // The value 0 asks for the series that runs on over the years, in which the stored 7 of 2024
    // counts too; another value asks for that year's own series.
    int jaar;
    int nummer;
    bool gereserveerd;
  } cases[] = {
      {&h1, "a", 0, 8, true},     // free
      {&h2, "A", 0, 8, false},    // another handler's reservation
      {&h2, "A", 0, 7, false},    // stored
      {&h1, "A", 0, 8, true},     // its own reservation again
      {&h2, "A", 0, 9, true},     // free
      {&h1, "A", 2025, 1, true},  // a yearly series of its own
      {&h1, "B", 0, 3, true},     // another prefix
  };
  for (const Case& c : cases)
    EXPECT_EQ(d.ReserveerFactuurNummer(*c.houder, c.prefix, c.jaar, c.nummer), c.gereserveerd)
        << c.prefix << " " << c.jaar << " " << c.nummer;
  // The highest issued: stored or reserved, per series.
  EXPECT_EQ(d.HoogsteFactuurNummer("a", 0), 9);
  EXPECT_EQ(d.HoogsteFactuurNummer("A", 2025), 1);
  // Only the stored row counts here: 8 and 9 were reserved in the series without a year, so they
  // do not raise the highest number of 2024.
  EXPECT_EQ(d.HoogsteFactuurNummer("A", 2024), 7);
  EXPECT_EQ(d.HoogsteFactuurNummer("B", 0), 3);
  EXPECT_EQ(d.HoogsteFactuurNummer("C", 0), 0);
  // Stored, 8 holds by its row: another handler still cannot have it.
  d.SaveNewFactuur(NieuweFactuur(p1, TFactuur::StaticClass(), "A", 2024, 8));
  EXPECT_FALSE(d.ReserveerFactuurNummer(h2, "A", 0, 8));
  // The reservation of 9 by h2 has no row yet, but it still counts above the stored 8.
  EXPECT_EQ(d.HoogsteFactuurNummer("A", 0), 9);
}

// Invoices numbered as the invoice window numbers them: the next number when
// made, stored at once.
void NummerEnSla(TKluisData& d, TProject& p, int aantal) {
  for (int i = 0; i < aantal; ++i) {
    // Both programs use the same prefix without a year, so they draw on one series. The number 0
    // is a placeholder that VolgendNummer replaces.
    TFactuur& f = NieuweFactuur(p, TFactuur::StaticClass(), "A", 0, 0);
    p.GetFactuurHandler()->GetCodeHandler()->VolgendNummer(f, 0);
    d.SaveNewFactuur(f);
  }
}

TEST_F(FactuurTest, TwoRunningProgramsNeverStoreTheSameNumber) {
  constexpr int kPerProgramma = 40;
  auto other = AnderProgramma([&](TChildChannel& ch, TKluisData& d) {
    TProject& p = StoredProject("K");
    ch.Send('r');
    // Waits until the test has its project as well, so that the two loops overlap instead of
    // running one after the other.
    ch.Receive();
    NummerEnSla(d, p, kPerProgramma);
  });
  TKluisData& d = Open();
  TProject& p = StoredProject("O");
  ASSERT_EQ(other->Receive(), 'r');
  other->Send('g');
  NummerEnSla(d, p, kPerProgramma);
  // Comes before the counting, because the other program's last rows have to be in the table; exit
  // code 0 also shows that it got through all its invoices.
  ASSERT_EQ(other->Wait(), 0);

  const std::multiset<int> opgeslagen = OpgeslagenNummers();
  const std::set<int> nummers(opgeslagen.begin(), opgeslagen.end());
  EXPECT_EQ(opgeslagen.size(), size_t{2 * kPerProgramma});
  EXPECT_EQ(nummers.size(), size_t{2 * kPerProgramma}) << "a number was stored twice";
  // With 80 rows and 80 different numbers, a highest number of 80 leaves exactly 1 to 80.
  EXPECT_EQ(*nummers.rbegin(), 2 * kPerProgramma) << "no number was skipped";
}

// The number a program reports over the channel.
int Nummer(TChildProcess& program) {
  // A char can be signed, and the cast keeps values above 127 from turning negative. One character
  // carries numbers up to 255, enough for the few invoices made here.
  return static_cast<unsigned char>(program.Receive());
}

// The older letters' numbers issued by the project's invoice as it is made
// (its preview), in two programs at the same moment: on two projects each
// gets its own; on one project the second program is told that the other
// has it and makes none until it is free, then the next one; each number is
// kept in its project's invoices, and one the letter did not keep goes back.
TEST_F(FactuurTest, OlderStyleNumbersIssuedAtOnceInTwoProgramsAreUniqueAndKept) {
  // Set before the other program starts, so that both keep their older invoices in the same
  // folder.
  catalogus.documenten = folder / "documenten/";
  TKluisData& d = Open();
  TProject& a = StoredProject("PA");
  TProject& b = StoredProject("PB");
  // The object holds its project from its making to its end: as long as it lives, another program
  // that tries the same project is refused. That is why the steps below reset each object before
  // the other side goes on.
  auto maak = [](TKluisData& data, TProject& p) {
    return std::make_unique<TOudeFactuurUitgifte>(data.ProjectSloten(), p);
  };
  auto bewaar = [](TOudeFactuurUitgifte& u) { u.Bewaar("Factuur", 100 * MoneyScale, 0); };
  auto other = AnderProgramma([&](TChildChannel& ch, TKluisData& od) {
    std::unique_ptr<TProject> oa = Kopie(a), ob = Kopie(b);
    ch.Send('r');
    ch.Receive();
    auto eerste = maak(od, *ob);
    ch.Send(static_cast<char>(eerste->GeefUit(0, "F")));
    ch.Receive();
    bewaar(*eerste);
    eerste.reset();
    ch.Send('d');
    // The go for this step comes only when the test already holds PA, so the attempt that follows
    // has to be refused.
    ch.Receive();
    auto bezet = maak(od, *oa);
    const std::string melding = bezet->Melding();
    // One letter answers for three conditions: w only when the project was refused and both
    // sentences stand in the message.
    ch.Send(bezet->Geweigerd() &&
                    melding.rfind("Dit project wordt op een andere plek bewerkt", 0) == 0 &&
                    melding.find("Er wordt nu geen factuur voor dit project gemaakt.") !=
                        std::string::npos
                ? 'w'
                : '?');
    bezet.reset();
    // Waits until the test has let go of PA; trying earlier could meet the same refusal again.
    ch.Receive();
    auto vrij = maak(od, *oa);
    // A refusal is sent as 0, which is never an issued number here and so fails the comparison
    // with 1 to 4.
    ch.Send(vrij->Geweigerd() ? 0 : static_cast<char>(vrij->GeefUit(0, "F")));
    if (!vrij->Geweigerd()) bewaar(*vrij);
  });
  ASSERT_EQ(other->Receive(), 'r');
  // Two projects, both previews open at once.
  other->Send('g');
  auto opA = maak(d, a);
  const int hier = opA->GeefUit(0, "F");
  const int daar = Nummer(*other);
  EXPECT_NE(hier, daar);
  bewaar(*opA);
  opA.reset();
  other->Send('g');
  ASSERT_EQ(other->Receive(), 'd');
  // One project: the other program is told while this one makes it.
  auto weer = maak(d, a);
  // Issued before the go is sent, so PA is surely held when the other program tries it.
  const int derde = weer->GeefUit(0, "F");
  other->Send('g');
  EXPECT_EQ(other->Receive(), 'w');
  bewaar(*weer);
  weer.reset();
  other->Send('g');
  const int vierde = Nummer(*other);
  ASSERT_EQ(other->Wait(), 0);
  // Which program gets 1 and which gets 2 depends on timing, so the four are compared as a set;
  // the check after it fixes the order of the last two.
  EXPECT_EQ((std::set<int>{hier, daar, derde, vierde}), (std::set<int>{1, 2, 3, 4}));
  EXPECT_GT(vierde, derde);
  auto nummers = [&](const std::string& code) {
    std::vector<int> n;
    // Each project has a folder of its own, named after its code, and its kept invoices are read
    // back from there.
    for (const auto& f : LeesOudeFacturen(catalogus.documenten + code + "/"))
      n.push_back(f->nummer);
    return n;
  };
  // The fourth number was made by the other program, but on its copy of PA, so it stands with this
  // project's invoices.
  EXPECT_EQ(nummers("PA"), (std::vector<int>{hier, derde, vierde}));
  EXPECT_EQ(nummers("PB"), std::vector<int>{daar});

  // Broken off: the number goes back while it is the last one issued, else
  // it stays a gap.
  EXPECT_EQ(maak(d, b)->GeefUit(0, "F"), 5);
  auto open = maak(d, b);
  // The object in the check before this ended with its statement and without Bewaar, so its 5 went
  // back and is issued again.
  EXPECT_EQ(open->GeefUit(0, "F"), 5);
  auto later = maak(d, a);
  EXPECT_EQ(later->GeefUit(0, "F"), 6);
  // The order matters: 6 is out when 5 is dropped, so 5 is not the last one and cannot go back.
  // Then 6 is the last and does go back, which leaves the counter at 5.
  open.reset();
  later.reset();
  EXPECT_EQ(d.GetFactuurNummer(), 5);
}

// New invoices made in two programs at the same moment, before either is
// stored: the first number asked, then many each; every number differs, the
// program that met a number taken is told, and a program that ends without
// storing frees its reservations.
TEST_F(FactuurTest, InvoicesMadeAtOnceInTwoProgramsGetDifferentNumbersBeforeTheyAreStored) {
  constexpr int kPerProgramma = 10;
  // Confirms the question for the first number, so that both programs accept the same proposal of
  // 1 and one of them has to meet a number already taken.
  ui.answers["AskStartFactuurNummer"] = mrOk;
  TKluisData& d = Open();
  TProject& p = StoredProject("O");
  TProject& k = StoredProject("K");
  auto maak = [](TProject& project) {
    TFactuur* f = project.GetFactuurHandler()->NieuweFactuur(TFactuur::StaticClass());
    // In the other program this ends in exit code 2; here it fails the test at once instead of
    // using a null pointer.
    if (f == nullptr) throw std::runtime_error("geen factuur");
    return f;
  };
  // Looks only at the messages of the process it runs in, so the other program has to send its own
  // answer over the channel.
  auto gemeld = [&] {
    for (const std::string& m : ui.CallsOf("ShowMessage"))
      if (m.find("is intussen al uitgegeven. De factuur krijgt code") != std::string::npos)
        return true;
    return false;
  };
  auto other = AnderProgramma([&](TChildChannel& ch, TKluisData& od) {
    std::unique_ptr<TProject> ok = Kopie(k);
    ch.Send('r');
    ch.Receive();
    const int eerste = maak(*ok)->GetCodeInt();
    ch.Send(static_cast<char>(eerste));
    ch.Send(gemeld() ? 'm' : '-');
    ch.Receive();
    for (int i = 0; i < kPerProgramma; ++i)
      ch.Send(static_cast<char>(maak(*ok)->GetCodeInt()));
    ch.Receive();
    TFactuurHandler& h = *ok->GetFactuurHandler();
    // Stores the first invoice and the ten after it. The one made next is deliberately left
    // without a row, so its number exists as a reservation only.
    for (int i = 0; i < h.AantalFacturen(0); ++i)
      od.SaveNewFactuur(*h.GetFactuur(i));
    ch.Send(static_cast<char>(maak(*ok)->GetCodeInt()));
    ch.Receive();  // killed here
  });
  ASSERT_EQ(other->Receive(), 'r');
  other->Send('g');
  const int hier = maak(p)->GetCodeInt();
  const int daar = Nummer(*other);
  const bool daarGemeld = other->Receive() == 'm';
  EXPECT_EQ((std::set<int>{hier, daar}), (std::set<int>{1, 2})) << "both asked for 1";
  // The program that got 2 found 1 taken and has to be told so; the one that got 1 must not see
  // the message.
  EXPECT_EQ(gemeld(), hier == 2);
  EXPECT_EQ(daarGemeld, daar == 2);

  std::set<int> nummers{hier, daar};
  other->Send('g');
  // The second part of what insert returns is false when the number was already in the set, so a
  // number given out twice fails here.
  for (int i = 0; i < kPerProgramma; ++i)
    EXPECT_TRUE(nummers.insert(maak(p)->GetCodeInt()).second);
  for (int i = 0; i < kPerProgramma; ++i)
    EXPECT_TRUE(nummers.insert(Nummer(*other)).second) << "a number made twice";
  other->Send('g');
  TFactuurHandler& h = *p.GetFactuurHandler();
  for (int i = 0; i < h.AantalFacturen(0); ++i)
    d.SaveNewFactuur(*h.GetFactuur(i));
  const int laatste = Nummer(*other);
  // There are 22 numbers out, two first ones and ten more on each side, and they count whether
  // stored or still reserved. The next one is therefore 23.
  EXPECT_EQ(laatste, 2 * kPerProgramma + 3);
  // Killed rather than told to stop, so no code of the program can give the reservation back. Wait
  // then makes sure that the process is gone before the next number is asked.
  other->Kill();
  other->Wait();
  EXPECT_EQ(maak(p)->GetCodeInt(), laatste) << "the ended program's reservation is free";

  const std::multiset<int> opgeslagen = OpgeslagenNummers();
  // The last invoice of each program, both numbered 23, was never saved, so 22 rows remain.
  EXPECT_EQ(opgeslagen.size(), size_t{2 * kPerProgramma + 2});
  EXPECT_EQ(std::set<int>(opgeslagen.begin(), opgeslagen.end()).size(), opgeslagen.size());
}

TEST_F(FactuurTest, TheFactuurNummerRowChangesItsKeyAndStaysSingle) {
  TKluisData& d = Open();
  EXPECT_EQ(d.GetFactuurNummer(), 0);
  d.UpdateFactuurNummer(17);
  // The number is the key of the row, so this has to turn the row of 17 into one of 23 instead of
  // adding a second.
  d.UpdateFactuurNummer(23);
  EXPECT_EQ(d.GetFactuurNummer(), 23);
  EXPECT_EQ(RowCount(zyl2, "factuurNummer"), 1);
}

}  // namespace
