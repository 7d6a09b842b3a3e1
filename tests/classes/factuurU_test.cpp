// Invoices: codes written and typed codes parsed back, the stored-year rule,
// rest invoices, the VAT of unsent and sent invoices, the extra-work and
// time-and-material invoices, free numbers, descriptions and kind texts,
// code-length checks, letters, documents, XML and copies.
#include "classes/factuurU.h"

#include <gtest/gtest.h>

#include <fstream>

#include "All/assocArrayU.h"
#include "classes/copyDataU.h"
#include "common/tempFolder.h"
#include "verbruikStore.h"

namespace {

TEST(Factuur, CodesAreWrittenAndParsedBack) {
  TCatalogus cat;
  struct Case {
    const char* prefix;
    int jaar, nummer, lengte;
    const char* code;
  } codes[] = {{"F", 2010, 123, 6, "F2010-000123"},
               {"F", 2010, 1234567, 6, "F2010-1234567"},
               {"F", 99, 123, 6, "F0099-000123"},
               {"AB CD", 2011, 5, 4, "AB CD2011-0005"}};
  for (const Case& c : codes) {
    TFactuur f;
    f.SetPrefix(c.prefix);
    f.SetJaar(c.jaar);
    f.SetCodeInt(c.nummer);
    f.SetCodeLengte(c.lengte);
    EXPECT_EQ(f.GetCode(), c.code);
    std::unique_ptr<TFactuur> terug = ParseFactuurCode(TFactuur::StaticClass(), f.GetCode());
    ASSERT_NE(terug, nullptr) << c.code;
    EXPECT_EQ(terug->GetPrefix(), c.prefix);
    EXPECT_EQ(terug->GetJaar(), c.jaar);
    EXPECT_EQ(terug->GetCodeInt(), c.nummer);
  }
  TFactuur f;
  f.SetPrefix("F");
  f.SetJaar(2010);
  f.SetCodeInt(123);
  EXPECT_EQ(f.GetVolgnummerTekst(), "000123");
  EXPECT_EQ(f.GetBestandnaam(), "Factuur_F2010-000123.rtf");

  struct Parse {
    const char* text;
    const char* prefix;  // nullptr: no invoice
    int jaar, nummer;
  } parses[] = {{"F2010-123", "F", 2010, 123}, {"x2010-7", "X", 2010, 7},
                {" f2011 - 8", "F", 2011, 8},  {"ABCDEFGHIJKL2011-5", "ABCDEFGHIJ", 2011, 5},
                {"2010-7", nullptr, 0, 0},     {"F-7", nullptr, 0, 0},
                {"F2010-", nullptr, 0, 0},     {"F2010x-5", nullptr, 0, 0},
                {"F2010", nullptr, 0, 0},      {"", nullptr, 0, 0},
                {"-", nullptr, 0, 0},          {"   -5", nullptr, 0, 0},
                {"F2010-5-6", nullptr, 0, 0},  {"F2010--5", nullptr, 0, 0},
                {"F99999-1", nullptr, 0, 0},   {"F2010-99999999999", nullptr, 0, 0},
                {"F20x10-1", nullptr, 0, 0},   {"éé2010-3", "éé", 2010, 3}};
  for (const Parse& p : parses) {
    std::unique_ptr<TFactuur> terug = ParseFactuurCode(TRegiewerkFactuur::StaticClass(), p.text);
    if (p.prefix == nullptr) {
      EXPECT_EQ(terug, nullptr) << p.text;
      continue;
    }
    ASSERT_NE(terug, nullptr) << p.text;
    EXPECT_TRUE(Is<TRegiewerkFactuur>(terug.get()));
    EXPECT_EQ(terug->GetPrefix(), p.prefix) << p.text;
    EXPECT_EQ(terug->GetJaar(), p.jaar) << p.text;
    EXPECT_EQ(terug->GetCodeInt(), p.nummer) << p.text;
  }

  // A stored year out of range reads as 2011, wherever it is read.
  for (auto [stored, jaar] :
       {std::pair{2010, 2010}, {9999, 9999}, {65535, 2011}, {0, 2011}, {10000, 2011}})
    EXPECT_EQ(FactuurJaarVanOpslag(stored), jaar) << stored;
  EXPECT_EQ(FactuurNummeringToStr(0), "Doortellend");
  EXPECT_EQ(FactuurNummeringToStr(1), "1 jan. opnieuw beginnen");
  EXPECT_EQ(FactuurNummeringToStr(2), "");
}

TEST(Factuur, RestInvoicesAndAmountsOutsideAProject) {
  TCatalogus cat;
  TFactuur f;
  EXPECT_EQ(f.GetCodeLengte(), 6);
  EXPECT_EQ(f.GetJaar(), CurrentYear());
  f.SetBedrag(Eur(100), true);
  f.SetPercentage(RestPercentage, true);
  EXPECT_EQ(f.GetSoort(), 2);
  EXPECT_FALSE(f.IsGeenRest());
  EXPECT_EQ(f.GetPercentageTekst(), "-200");
  EXPECT_EQ(f.GetBedrag(1, 1), Eur(100));
  f.SetBedrag(Eur(50), false);  // no project: ignored
  EXPECT_EQ(f.GetBedrag(1, 1), Eur(100));
  f.SetSoort(1);
  EXPECT_EQ(f.GetSoort(), 1);
}

// A project priced at 1000.00 excluding VAT (21 %) with extra work of
// 100.00, and its invoice handler.
class FactuurTest : public ::testing::Test {
 protected:
  TUitvoering u;
  TFactuurHandler* h = nullptr;

  void SetUp() override {
    u.project->SetCalcBedrag(1, Eur(1000));
    u.project->SetMeerwerkBedrag(1, true, Eur(100));
    u.project->SetMeerwerkBedrag(0, true, Eur(80));
    h = u.project->GetFactuurHandler();
    h->SetStandaardSoort(1, false);
  }
  TFactuur* Nieuw(int percentage) {
    TFactuur* f = h->NieuweFactuur(TFactuur::StaticClass());
    f->SetPercentage(percentage, true);
    return f;
  }
};

TEST_F(FactuurTest, VatFollowsAnUnsentInvoice) {
  TFactuur* f = Nieuw(40);
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(400));
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(84));
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(84));  // the same on every request
  f->SetBedrag(Eur(500), true);
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(105));
  f->SetPercentage(30, true);
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(63));
  u.project->SetBtwPerc(Eur(9));
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(27));
  EXPECT_EQ(f->GetBedrag(1, 0), Eur(327));
  // Percentages outside 0..100 give what they say.
  f->SetPercentage(150, true);
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(1500));
  f->SetPercentage(-10, true);
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(-100));
  f->SetPercentage(30, true);
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(27));
  // A sent invoice keeps the VAT it was sent with.
  f->SetVerstuurd(true);
  u.project->SetBtwPerc(Eur(21));
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(27));
  // A distributed VAT is kept until the amount changes.
  TFactuur* g = Nieuw(10);
  g->SetBtwBedrag(Eur(20.99));
  EXPECT_EQ(g->GetBtwBedrag(1), Eur(20.99));
  EXPECT_TRUE(g->NeedsSaving());
}

TEST_F(FactuurTest, TheLastNormalInvoiceCarriesTheExtraWork) {
  TFactuur* eerste = Nieuw(50);
  TFactuur* laatste = Nieuw(50);
  EXPECT_FALSE(eerste->HeeftMeerwerk());
  ASSERT_TRUE(laatste->HeeftMeerwerk());
  EXPECT_EQ(laatste->GetBedrag(1, 1), Eur(500));
  EXPECT_EQ(laatste->GetBedrag(0, 1), Eur(600));
  // The VAT with extra work adds the extra-work handler's VAT.
  u.Algemeen("Extra", Eur(80), Eur(100), EncodeDate(2024, 5, 1), true);
  EXPECT_EQ(laatste->GetBtwBedrag(0) - laatste->GetBtwBedrag(1), Eur(21));
  // The amount given with the extra work is stored without it.
  laatste->SetBedrag(Eur(700), false);
  EXPECT_EQ(laatste->GetBedrag(1, 1), Eur(600));
  EXPECT_EQ(eerste->GetStandaardOmschrijving(), "Factuur 1/2");
  EXPECT_EQ(laatste->GetStandaardOmschrijving(), "Factuur 2/2 met meerwerk");
  EXPECT_EQ(eerste->GetSoortTekst(), "Eerste van deelfacturen");
  EXPECT_EQ(laatste->GetSoortTekst(), "deelfactuur met meerwerk");
  EXPECT_TRUE(eerste->IsEersteVanMeer());
  EXPECT_EQ(eerste->BerekenPercentage(), 50);

  // The extra work on its own invoice.
  h->SetMeerwerkAparteFactuur(true);
  TFactuur* meerwerk = h->NieuweFactuur(TmeerWerkFactuur::StaticClass());
  ASSERT_NE(meerwerk, nullptr);
  EXPECT_EQ(h->NieuweFactuur(TmeerWerkFactuur::StaticClass()), nullptr);
  EXPECT_FALSE(laatste->HeeftMeerwerk());
  EXPECT_EQ(laatste->GetStandaardOmschrijving(), "Factuur 2/2");
  EXPECT_EQ(meerwerk->GetStandaardOmschrijving(), "Meerwerk");
  EXPECT_EQ(meerwerk->GetSoortTekst(), "alleen meerwerk");
  EXPECT_EQ(meerwerk->GetBedrag(1, 0), 0);
  meerwerk->SetBedrag(Eur(5), true);  // plays no part
  EXPECT_EQ(meerwerk->GetBedrag(0, 1), Eur(100));
  EXPECT_EQ(meerwerk->GetBedrag(0, 0), Eur(121));
  u.project->SetMeerwerkBedrag(1, true, Eur(200));
  EXPECT_EQ(meerwerk->GetBtwBedrag(0), Eur(42));  // follows while unsent
  EXPECT_EQ(meerwerk->GetPercentageTekst(), "");

  TFactuur enige;
  EXPECT_EQ(enige.GetStandaardOmschrijving(), "Factuur");
}

TEST(FactuurRegie, FollowsItsBookingsUntilSent) {
  TUitvoering u("R1", true);
  TFactuurHandler* h = u.project->GetFactuurHandler();
  auto* f = static_cast<TRegiewerkFactuur*>(h->NieuweFactuur(TRegiewerkFactuur::StaticClass()));
  ASSERT_NE(f, nullptr);
  TVerbruikAlgemeen* a = u.Algemeen("Werk", Eur(70), Eur(100), EncodeDate(2024, 5, 1));
  TVerbruikAlgemeen* b = u.Algemeen("Huur", Eur(30), Eur(50), EncodeDate(2024, 4, 1));
  f->KoppelOngefactureerd(true);
  EXPECT_TRUE(f->NeedsSaving());
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(150));
  EXPECT_EQ(f->GetBedrag(1, 0), Eur(181.50));
  EXPECT_EQ(f->GetBtwBedrag(1), Eur(31.50));
  std::unique_ptr<TBaseVerbruikList> boekingen = f->GetBoekingen(true);
  ASSERT_EQ(boekingen->Count(), 2);
  EXPECT_EQ(boekingen->Get(0), b);
  f->OntkoppelBoeking(a, true);
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(50));
  f->KoppelBoeking(a, true);

  // Saving writes the invoice and the bookings whose link changed.
  h->update();
  EXPECT_FALSE(f->NeedsSaving());
  EXPECT_EQ(u.store.verbruik.at(a->GetID()).factuurId, f->GetID());
  EXPECT_EQ(u.store.facturen.at(f->GetID()).bedrag, Eur(150));

  // Sent: the amount stays whatever happens to the bookings.
  f->SetVerstuurd(true);
  u.Algemeen("Nog meer", Eur(1), Eur(10), EncodeDate(2024, 5, 2))->SetFactuur(f);
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(150));
  f->SetVerstuurd(false);
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(160));

  EXPECT_TRUE(f->OntkoppelVerbruik());
  EXPECT_FALSE(a->IsGefactureerd());
  EXPECT_FALSE(f->OntkoppelVerbruik());
  TFactuur normaal;
  EXPECT_THROW(f->Assign(&normaal), EZylAssertion);
}

TEST(Factuur, FreeNumbers) {
  TCatalogus cat;
  auto lijst = [](std::initializer_list<int> nummers, TFactuurListO& list) {
    for (int n : nummers) {
      TFactuur* f = list.Add(new TFactuur());
      f->SetPrefix("F");
      f->SetCodeInt(n);
    }
  };
  TFactuurListO a;
  lijst({9, 5, 1, 5, 2}, a);
  std::unique_ptr<TFactuurIntervalListO> vrij = a.GetVrijeNummers();
  ASSERT_EQ(vrij->Count(), 2);
  EXPECT_EQ(vrij->Get(0)->GetTekst(), "De factuurnummers van 3 t/m 4 zijn vrij");
  EXPECT_EQ(vrij->Get(1)->GetTekst(), "De factuurnummers van 6 t/m 8 zijn vrij");
  EXPECT_EQ(a.Count(), 5);  // the list itself is left as it was
  TFactuurListO b;
  lijst({5, 3}, b);
  vrij = b.GetVrijeNummers();
  ASSERT_EQ(vrij->Count(), 1);
  EXPECT_EQ(vrij->Get(0)->GetTekst(), "Het factuurnummer 4 is vrij");
  TFactuurListO c;
  lijst({7}, c);
  EXPECT_EQ(c.GetVrijeNummers()->Count(), 0);
  EXPECT_THROW(TFactuurInterval(b.Get(0), b.Get(1)), EZylAssertion);  // 5 after 3
  EXPECT_THROW(TFactuurInterval(nullptr, b.Get(1)), EZylAssertion);

  b.Get(1)->SetPrefix("g");
  auto prefixen = a.TelPrefixen();
  ASSERT_EQ(prefixen.size(), 1u);
  EXPECT_EQ(prefixen[0].second, 5);
  TFactuurList metG;
  b.GetFacturenMetPrefix("G", metG);
  EXPECT_EQ(metG.Count(), 1);
  b.Sorteer();
  EXPECT_EQ(b.Get(0)->GetPrefix(), "F");
}

TEST_F(FactuurTest, CodeLengthChecks) {
  TFactuur* f = Nieuw(100);
  f->SetCodeInt(12345);
  std::string message;
  f->ControleerCodeLengte(6, message);
  EXPECT_EQ(message, "");
  f->ControleerCodeLengte(4, message);
  EXPECT_EQ(message, Format("Factuur '%s' heeft codenummer 12345. Dit codenummer is te groot "
                            "voor 4 posities",
                            f->GetCode()));
  f->SetVerstuurd(true);
  f->ControleerCodeLengte(8, message);
  EXPECT_EQ(message, Format("Factuur '%s' heeft een codelengte van 6.\r\nU gebruikt nu de "
                            "codelengte 8.\r\nMaar deze factuur is al verstuurd en de codelengte "
                            "kan daarom niet meer aangepast worden.\r\n",
                            f->GetCode()));
  f->SetStandaardOmschrijving(message);
  EXPECT_EQ(message, "U kunt de omschrijving bij de al verstuurde factuur " + f->GetCode() +
                         " niet wijzigen");
  EXPECT_EQ(f->GetVerstuurdTekst(), "Factuur is al verstuurd");
  EXPECT_EQ(f->GetVerstuurdDatumTekst(), DateToDMYText(EmptyDate));
}

TEST_F(FactuurTest, LettersDocumentsXmlAndCopies) {
  TIDObject brief340(340, true), brief341(341, true), brief342(342, true), brief3054(3054, true),
      brief3055(3055, true), brief3056(3056, true), brief3058(3058, true);
  u.cat.session.brieven = {{340, &brief340}, {341, &brief341}, {342, &brief342}};
  u.cat.session.briefKlassen = {
      {3054, &brief3054}, {3055, &brief3055}, {3056, &brief3056}, {3058, &brief3058}};
  TFactuur* eerste = Nieuw(50);
  EXPECT_EQ(eerste->GetBrief(), &brief342);
  EXPECT_EQ(eerste->GetBriefNew(), &brief3056);
  TFactuur* tweede = Nieuw(50);
  EXPECT_EQ(eerste->GetBrief(), &brief340);
  EXPECT_EQ(tweede->GetBrief(), &brief341);
  EXPECT_EQ(tweede->GetBriefNew(), &brief3055);
  TIdList brieven;
  eerste->VulBriefList(brieven);
  EXPECT_EQ(brieven.Count(), 1);
  EXPECT_EQ(brieven.Get(0), &brief3054);
  h->ToonFactuur(tweede);
  EXPECT_EQ(u.cat.ui.shown.back(), "ToonBrief 3055 " + tweede->GetCode());
  TFactuur vreemd;
  EXPECT_THROW(h->ToonFactuur(&vreemd), EZylAssertion);

  // Documents lie in the project folder under a name of one component.
  TTempFolder tmp;
  u.cat.session.documentenDir = tmp.Dir();
  eerste->SetBestandnaam(eerste->GetBestandnaam());
  EXPECT_EQ(eerste->GetDocumentPad(), tmp.Dir() + "P1/" + eerste->GetBestandnaam());
  EXPECT_FALSE(eerste->HeeftDocument());
  tmp.WriteFile("P1/" + eerste->GetBestandnaam(), "{\\rtf1}");
  EXPECT_TRUE(eerste->HeeftDocument());
  for (const char* naam : {"../P2/x.rtf", "sub/x.rtf", "..", ""}) {
    tweede->SetBestandnaam(naam);
    EXPECT_EQ(tweede->GetDocumentPad(), "") << naam;
    EXPECT_FALSE(tweede->HeeftDocument()) << naam;
  }

  // XML fields and values, read back.
  eerste->SetName("Eerste termijn");
  std::vector<std::string> names, values;
  eerste->GetXMLFields(names);
  eerste->GetXMLValues(values);
  EXPECT_EQ(names[1], "fct_class_id");
  EXPECT_EQ(values[1], "4013");
  EXPECT_EQ(values[7], "500,00");
  TAssocArr arr;
  for (size_t i = 0; i < names.size(); ++i)
    arr.SetValue(names[i], values[i]);
  TFactuur terug;
  terug.SetOwner(h);
  terug.LoadFromAssoc(arr, &u.cat.session);
  EXPECT_EQ(terug.GetCodeInt(), eerste->GetCodeInt());
  EXPECT_EQ(terug.GetName(), "Eerste termijn");
  EXPECT_EQ(terug.GetBedrag(1, 1), Eur(500));
  EXPECT_EQ(terug.GetPercentage(), 0);  // the XML carries the percentage as "0"
  terug.ClearOwner();

  // A copy takes the amount and registers itself with the copy run.
  std::unique_ptr<TIDObject> kopie = eerste->Clone();
  EXPECT_EQ(u.cat.copyData.GetKopie(eerste), kopie.get());
  auto* f = static_cast<TFactuur*>(kopie.get());
  EXPECT_EQ(f->GetCode(), eerste->GetCode());
  EXPECT_EQ(f->GetBedrag(1, 1), Eur(500));
  EXPECT_EQ(f->GetID(), -1);
}

}  // namespace
