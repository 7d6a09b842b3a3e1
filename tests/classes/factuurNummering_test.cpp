// The numbering dialogs' checks and the year overview without a window: the
// first number (plain and after an older series), the number editor's OK
// (not a number, negative, taken, wrong length at every OK), the years it
// offers, ordering by code, the filter, the prefix offered and the gap texts,
// and which invoices the year overview shows.
#include <gtest/gtest.h>

#include "All/zylValidate.h"
#include "classes/factuurNummeringU.h"
#include "classes/factuurOverzichtU.h"
#include "verbruikStore.h"

namespace {

using namespace FactuurNummering;

TEST(FactuurNummeringStart, FirstNumberChecks) {
  struct Case {
    const char* tekst;
    int hoogsteOud;
    std::string melding;
  };
  const std::string doorElkaar =
      "De oude factuurnummering en de nieuwe kunnen door elkaar lopen.\r\nKies een beginnend "
      "factuurnummer groter dan 1200";
  const Case cases[] = {
      {"12", 0, ""},
      {"0", 0, ""},
      {"-3", 0, "De factuurnummering mag geen negatief getal zijn"},
      {"12a", 0, CheckIntText("12a")},
      {"", 0, CheckIntText("")},
      {"1150", 1200, doorElkaar},
      {"1200", 1200, doorElkaar},
      {"1201", 1200, ""},
      {"-5", 1200, "De factuurnummering mag geen negatief getal zijn"},
  };
  for (const Case& c : cases) {
    int nummer = -99;
    EXPECT_EQ(ControleerStartNummer(c.tekst, c.hoogsteOud, nummer), c.melding) << c.tekst;
    EXPECT_EQ(nummer, c.melding.empty() ? std::stoi(c.tekst) : -99) << c.tekst;
  }
  EXPECT_EQ(StartNummerOndergrens(0), 0);
  EXPECT_EQ(StartNummerOndergrens(1200), 1200);
  EXPECT_EQ(StartNummerOndergrens(-4), 0);
}

// The older letters' next number goes above what they printed and above the
// newer series: the one series, or under yearly numbering this year's (the
// older letters print no year).
TEST(FactuurNummeringOud, TheOlderLettersNextNumberGoesAboveTheNewerSeries) {
  TUitvoering u;
  u.store.Rij(99, "F", 2010, 30);
  u.store.Rij(99, "F", CurrentYear(), 12);
  struct Case {
    int modus;
    int laatsteOud;
    int volgend;
  } cases[] = {{kDoorlopend, 4, 31}, {kDoorlopend, 40, 41}, {kPerJaar, 4, 13}, {kPerJaar, 20, 21}};
  for (const Case& c : cases)
    EXPECT_EQ(VolgendOudNummer(c.laatsteOud, c.modus, "f"), c.volgend)
        << c.modus << " " << c.laatsteOud;
}

// Project P1 with one invoice F<this year>-0007 (code length 4); another
// project's stored F2010-000057.
class NummerEditorRegels : public ::testing::Test {
 protected:
  TUitvoering u;
  TFactuurHandler* h = nullptr;
  TFactuur* eigen = nullptr;
  TFactuur* f = nullptr;

  void SetUp() override {
    u.store.Rij(99, "F", 2010, 57);
    h = u.project->GetFactuurHandler();
    eigen = Maak(7);
    f = Maak(8);
  }
  TFactuur* Maak(int nummer) {
    auto* factuur = new TFactuur();
    factuur->SetPrefix("F");
    factuur->SetCodeLengte(4);
    factuur->SetCodeInt(nummer);
    h->AddFactuur(factuur, false);
    return factuur;
  }
};

TEST_F(NummerEditorRegels, EveryRefusalHasItsMessage) {
  const int jaar = CurrentYear();
  const std::string teKort =
      "De laatste code moet 4 posities lang zijn.\r\nS.v.p. voor aanvullen met nullen.";
  struct Case {
    int jaar;
    const char* tekst;
    std::string melding;
  };
  const Case cases[] = {
      {jaar, "0012", ""},
      {jaar, "12", teKort},
      {jaar, "00012", "De laatste code mag niet langer dan 4 posities zijn"},
      {jaar, "12x", CheckNonNegativeIntText("12x")},
      {jaar, "-12", CheckNonNegativeIntText("-12")},
      {jaar, "0007", "Factuur met code " + eigen->GetCode() + " bestaat al in dit project"},
      {2010, "0057", "Factuur met code F2010-000057 is al uitgegeven"},
  };
  for (const Case& c : cases) {
    int nummer = -1;
    EXPECT_EQ(ControleerNummer(*f, c.jaar, c.tekst, nummer), c.melding) << c.tekst;
    EXPECT_EQ(nummer, c.melding.empty() ? 12 : -1) << c.tekst;
  }
  // A refused length stays refused at the next OK.
  int nummer = -1;
  EXPECT_NE(ControleerNummer(*f, jaar, "00012", nummer), "");
  EXPECT_NE(ControleerNummer(*f, jaar, "00012", nummer), "");
  EXPECT_EQ(nummer, -1);

  // Continuous numbering: number 57 was used in 2010, so 2011 may not use it;
  // restarting every year it may.
  EXPECT_EQ(ControleerNummer(*f, 2011, "0057", nummer).rfind("U heeft doorlopende nummering", 0),
            0u);
  u.cat.session.factuurNummeringPerJaar = 1;
  EXPECT_EQ(ControleerNummer(*f, 2011, "0057", nummer), "");
  EXPECT_EQ(nummer, 57);
}

TEST(FactuurNummeringJaren, TheEditorKeepsTheInvoicesOwnYear) {
  EXPECT_EQ(OverzichtJaren(2026), (std::vector<int>{2027, 2026, 2025, 2024, 2023, 2022, 2021}));
  EXPECT_EQ(JarenVoorNummer(2026, 2024), OverzichtJaren(2026));
  EXPECT_EQ(JarenVoorNummer(2026, 2015),
            (std::vector<int>{2027, 2026, 2025, 2024, 2023, 2022, 2021, 2015}));
  EXPECT_EQ(JarenVoorNummer(2026, 2030).front(), 2030);
  EXPECT_EQ(NummerEditorTitel(0), "Bewerk factuurnummer (doorlopende factuurnummers)");
  EXPECT_EQ(NummerEditorTitel(1),
            "Bewerk factuurnummer (ieder jaar opnieuw beginnen met factuurnummers)");
}

TEST(FactuurOverzichtRegels, CodesOrderByYearThenNumberOtherwiseAsText) {
  struct Case {
    const char* a;
    const char* b;
    int teken;
  };
  const Case cases[] = {
      {"F2024-0009", "F2024-0010", -1},   // not as text: 9 before 10
      {"F2023-0100", "F2024-0001", -1},   // the year first
      {"F2024-000010", "F2024-0010", 0},  // the padding does not count
      {"G2024-0001", "F2024-0002", -1},   // nor the prefix
      {"abc", "abd", -1},                 // no codes: as text
      {"F2024-0002", "F2024-abc", -1},    // one is no code: as text
      {"zz", "F2024-0001", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VergelijkFactuurCodes(c.a, c.b), c.teken) << c.a << " " << c.b;
    EXPECT_EQ(VergelijkFactuurCodes(c.b, c.a), -c.teken) << c.b << " " << c.a;
  }
}

TEST(FactuurOverzichtRegels, FilterCaptionPrefixAndGaps) {
  TFactuur open, verstuurd;
  verstuurd.SetVerstuurd(true);
  EXPECT_TRUE(FactuurPastInFilter(1, open));
  EXPECT_FALSE(FactuurPastInFilter(1, verstuurd));
  EXPECT_TRUE(FactuurPastInFilter(2, verstuurd));
  EXPECT_FALSE(FactuurPastInFilter(2, open));
  EXPECT_TRUE(FactuurPastInFilter(3, open) && FactuurPastInFilter(3, verstuurd));
  EXPECT_EQ(FactuurOverzichtTitel(1), "Overzicht niet verzonden facturen (van dit jaar)");
  EXPECT_EQ(FactuurOverzichtTitel(3), "Overzicht van alle facturen (van dit jaar)");
  EXPECT_EQ(FactuurOverzichtTitel(0), "Onbekende facturen (van dit jaar)");

  EXPECT_EQ(MeestGebruiktePrefix({}), "");
  EXPECT_EQ(MeestGebruiktePrefix({{"G", 2}, {"F", 3}, {"H", 3}}), "F");

  // F 1, 2, 2, 4, 9 and f 10, G 3: free F 3 alone, 5 t/m 8; G has none.
  TFactuurListO facturen;
  for (auto [prefix, nummer] : std::vector<std::pair<const char*, int>>{
           {"F", 9}, {"F", 1}, {"G", 3}, {"F", 2}, {"F", 4}, {"F", 2}, {"f", 10}}) {
    auto* factuur = new TFactuur();
    factuur->SetPrefix(prefix);
    factuur->SetCodeInt(nummer);
    facturen.Add(factuur);
  }
  EXPECT_EQ(VrijeNummerTeksten(facturen, "f"),
            (std::vector<std::string>{"Het factuurnummer 3 is vrij",
                                      "De factuurnummers van 5 t/m 8 zijn vrij"}));
  EXPECT_TRUE(VrijeNummerTeksten(facturen, "G").empty());
  EXPECT_TRUE(VrijeNummerTeksten(facturen, "X").empty());
}

// The data layer's overview of 2024: project 5 with two invoices and the open
// project as stored, with its old invoice 1.
void LaadOverzicht2024(int jaar, TProjectList& projecten, int openId) {
  if (jaar != 2024) return;
  auto maak = [&](int id, std::vector<std::pair<int, bool>> nummers) {
    auto* p = new TEmptyProject();
    p->SetID(id);
    p->GetFactuurHandler()->SetGeladen();
    for (auto [nummer, verstuurd] : nummers) {
      auto* f = new TFactuur();
      f->SetJaar(2024);
      f->SetPrefix("F");
      f->SetCodeInt(nummer);
      f->SetVerstuurd(verstuurd);
      p->GetFactuurHandler()->AddFactuur(f, false);
    }
    projecten.Add(p);
  };
  maak(5, {{10, true}, {9, false}});
  maak(openId, {{1, false}});
}

TEST(FactuurOverzichtRegels, TheOpenProjectShowsItsEditsAndAYearWithoutInvoicesIsEmpty) {
  TUitvoering u;
  ASSERT_NE(u.project->GetID(), -1);
  TFactuurHandler* h = u.project->GetFactuurHandler();
  for (int jaar : {2024, 2023}) {
    auto* f = new TFactuur();
    f->SetJaar(jaar);
    f->SetPrefix("F");
    f->SetCodeInt(jaar == 2024 ? 11 : 3);  // numbered, not saved
    h->AddFactuur(f, true);
  }
  TFactuurJaarOverzicht overzicht([&](int jaar, TProjectList& projecten) {
    LaadOverzicht2024(jaar, projecten, u.project->GetID());
  });
  overzicht.Laad(2024, h);
  auto codes = [&](const TFactuurList& lijst) {
    std::vector<int> nummers;
    for (TFactuur* f : lijst)
      nummers.push_back(f->GetCodeInt());
    return nummers;
  };
  EXPECT_EQ(codes(overzicht.Alle()), (std::vector<int>{10, 9, 11}));
  EXPECT_TRUE(overzicht.IsVanHuidigProject(h->GetFactuur(0)));
  EXPECT_FALSE(overzicht.IsVanHuidigProject(overzicht.Alle().Get(0)));
  overzicht.Filter(1);
  overzicht.SorteerOpCode();
  EXPECT_EQ(codes(overzicht.Gefilterd()), (std::vector<int>{9, 11}));
  overzicht.Filter(2);
  EXPECT_EQ(codes(overzicht.Gefilterd()), (std::vector<int>{10}));

  overzicht.Laad(2019, h);
  overzicht.Filter(3);
  EXPECT_TRUE(overzicht.Alle().Count() == 0 && overzicht.Gefilterd().Count() == 0);
  EXPECT_TRUE(overzicht.Alle().TelPrefixen().empty());
}

}  // namespace
