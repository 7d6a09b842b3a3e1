// The main window's grids without widgets: the columns of each tab, the
// texts of project and invoice rows, and the sort of tabs 1 and 2 that keeps
// invoices under their project in both directions.
#include <gtest/gtest.h>

#include "All/zylMoney.h"
#include "UI/main/core/mainGridModelU.h"
#include "mainSessionFixture.h"

namespace {

using MainGridTest = TMainSessionTest;

// Turns rows into codes so that an order can be compared as text. Whatever is not a project is
// cast to an invoice without a check, so the list may hold only projects and invoices.
std::vector<std::string> Codes(const std::vector<TObject*>& rijen) {
  std::vector<std::string> codes;
  for (TObject* r : rijen)
    codes.push_back(dynamic_cast<TProject*>(r) ? static_cast<TProject*>(r)->GetCode()
                                               : static_cast<TFactuur*>(r)->GetCode());
  return codes;
}

// A vector of project pointers does not convert to one of object pointers, so the pointers are
// copied into a new list for the overload above.
std::vector<std::string> Codes(const std::vector<TProject*>& projecten) {
  return Codes(std::vector<TObject*>(projecten.begin(), projecten.end()));
}

TEST(MainGridColumns, EachTabHasItsCaptionsKindsAndWidths) {
  struct Case {
    int tab;
    std::vector<std::string> titels;
    std::vector<int> project, factuur, breedtes;
  };
  // The lists run in parallel: position in the list is the grid column, the value is the kind of
  // text shown there. One caption can hide two kinds: the amount column is project kind 7 in tab 1
  // and kind 8 in tab 2. Tab 0 has no invoice kinds.
  const Case cases[] = {
      {0,
       {"Projectcode", "Aanmaakdatum", "Opdrachtgever", "Omschrijving", "Aanbestedingdatum"},
       {0, 2, 3, 4, 5},
       {},
       {9, 9, 35, 33, 12}},
      {1,
       {"Projectcode", "Soort/ Verstuurd", "Aanmaakdatum", "Opdrachtgever", "Omschrijving",
        "Uitvoerdatum", "Factuurbedrag excl. BTW"},
       {0, 1, 2, 3, 4, 6, 7},
       {0, 1, 2, 3, 4, 5, 6},
       {9, 6, 10, 30, 24, 10, 10}},
      {2,
       {"Projectcode", "Soort/ Verstuurd", "Aanmaakdatum", "Opdrachtgever", "Omschrijving",
        "Factuurbedrag excl. BTW"},
       {0, 1, 2, 3, 4, 8},
       {0, 1, 2, 3, 4, 6},
       {9, 6, 11, 39, 23, 10}},
  };
  for (const Case& c : cases) {
    const MainGrid::TKolommen& k = MainGrid::Kolommen(c.tab);
    EXPECT_EQ(k.titels, c.titels) << c.tab;
    EXPECT_EQ(k.projectSoorten, c.project) << c.tab;
    EXPECT_EQ(k.factuurSoorten, c.factuur) << c.tab;
    EXPECT_EQ(k.breedtes, c.breedtes) << c.tab;
  }
  EXPECT_EQ(MainGrid::TabCaptions(),
            (std::vector<std::string>{"Calculaties", "In uitvoering", "Opgeleverd"}));
}

TEST_F(MainGridTest, ProjectAndInvoiceRowsShowTheTextOfTheirColumnKind) {
  TProject* p = NieuwProject("P1", 1, "Bakker", "Schuur");
  p->SetRegiewerk(true);
  p->SetStartDatum(EncodeDate(2024, 3, 5));
  p->SetUitvoerDatum(EncodeDate(2024, 4, 6));
  TFactuur& f = NieuweFactuur(*p, "F", 12);
  TProject* zonder = NieuwProject("P2", 0);

  // The index is the column of tab 1. Column 5 shows kind 6 there, the execution date, so column
  // and kind are not interchangeable.
  const std::vector<std::string> projectRij = {
      "P1", "Regie", "05-03-2024", "Bakker", "Schuur", "06-04-2024", p->ProjectPrijsAsString(true)};
  for (int col = 0; col < 7; ++col)
    EXPECT_EQ(MainGrid::CelTekst(1, *p, col), projectRij[size_t(col)]) << col;
  // Invoice rows: code, two picture columns, the project's customer, the
  // description, nothing, the amount.
  const std::vector<std::string> factuurRij = {
      f.GetCode(), "", "", "Bakker", "factuur 12", "", f.GetBedragTekst(0, 1)};
  for (int col = 0; col < 7; ++col)
    EXPECT_EQ(MainGrid::CelTekst(1, f, col), factuurRij[size_t(col)]) << col;
  // P2 has no customer. Column 2 of tab 0 is kind 3, which shows a placeholder for that, whereas
  // the missing date in column 4 leaves the cell empty.
  EXPECT_EQ(MainGrid::CelTekst(0, *zonder, 2), "(onbekend)");
  EXPECT_EQ(MainGrid::CelTekst(0, *zonder, 4), "") << "no tender date yet";
  // ProjectTekst takes the kind and not the column, so no tab is needed. Kind 1 follows the
  // regiewerk flag at the time of the call.
  EXPECT_EQ(MainGrid::ProjectTekst(*p, 1), "Regie");
  p->SetRegiewerk(false);
  EXPECT_EQ(MainGrid::ProjectTekst(*p, 1), "Offerte");
}

TEST_F(MainGridTest, OnlyCustomerDescriptionAndTenderDateCanBeEditedAndOnlyInTheFirstTwoTabs) {
  TProject* p = NieuwProject("P1", 0);
  TFactuur& f = NieuweFactuur(*p, "F", 1);
  // By the column tables, the true entries are kinds 3, 4 and 5 in tab 0 and kinds 3 and 4 in tab
  // 1. The execution date in column 5 of tab 1 is a date, but cannot be edited.
  const std::vector<bool> tab0 = {false, false, true, true, true};
  const std::vector<bool> tab1 = {false, false, false, true, true, false, false};
  for (int col = 0; col < 5; ++col)
    EXPECT_EQ(MainGrid::IsEditable(0, *p, col), tab0[size_t(col)]) << col;
  for (int col = 0; col < 7; ++col) {
    EXPECT_EQ(MainGrid::IsEditable(1, *p, col), tab1[size_t(col)]) << col;
    EXPECT_FALSE(MainGrid::IsEditable(1, f, col)) << col;
  }
  for (int col = 0; col < 6; ++col)
    EXPECT_FALSE(MainGrid::IsEditable(2, *p, col)) << col;
  // Kinds 2, 5 and 6 are the creation, tender and execution date. The loop runs to 8, the highest
  // kind in the column tables.
  for (int soort = 0; soort <= 8; ++soort)
    EXPECT_EQ(MainGrid::IsDatumSoort(soort), soort == 2 || soort == 5 || soort == 6) << soort;
}

TEST_F(MainGridTest, EveryProjectIsFollowedByItsInvoicesByPrefixAndNumber) {
  TProject* a = NieuwProject("A", 1);
  // The invoices are made in the order F 3, B 9, F 1, so the expected order cannot come from the
  // order of making. B 9 comes before F 1 because the prefix counts before the number.
  TFactuur& f3 = NieuweFactuur(*a, "F", 3);
  TFactuur& b9 = NieuweFactuur(*a, "B", 9);
  TFactuur& f1 = NieuweFactuur(*a, "F", 1);
  TProject* b = NieuwProject("B", 1);
  const std::vector<TObject*> rijen = MainGrid::ProjectenMetFacturen({a, b});
  EXPECT_EQ(rijen, (std::vector<TObject*>{a, &b9, &f1, &f3, b}));
}

TEST_F(MainGridTest, TheCustomSortIsStableAscendingAndItsExactReverseDescending) {
  // Two projects of one customer keep their order among themselves.
  TProject* p1 = NieuwProject("O1", 1, "bakker");
  TProject* p2 = NieuwProject("O2", 1, "Aalders");
  TProject* p3 = NieuwProject("O3", 1, "Bakker");
  TProject* p4 = NieuwProject("O4", 1, "");
  // Sorted by customer, the empty name comes first, then Aalders, then "bakker" and "Bakker",
  // which count as equal and therefore keep O1 before O3.
  std::vector<TProject*> v = {p1, p2, p3, p4};
  MainGrid::SorteerProjecten(v, 3, true);
  EXPECT_EQ(Codes(v), (std::vector<std::string>{"O4", "O2", "O1", "O3"}));
  std::vector<TProject*> w = {p1, p2, p3, p4};
  MainGrid::SorteerProjecten(w, 3, false);
  // Descending gives O3 before O1: the equal pair turns round too. A stable sort with the
  // comparison reversed would leave O1 first and fail here.
  EXPECT_EQ(Codes(w), (std::vector<std::string>{"O3", "O1", "O2", "O4"}));

  // Each kind sorts by its own key.
  p1->SetStartDatum(EncodeDate(2024, 1, 3));
  p2->SetStartDatum(EncodeDate(2024, 1, 1));
  p3->SetStartDatum(EncodeDate(2024, 1, 2));
  p4->SetStartDatum(EncodeDate(2023, 1, 1));
  // Only O2 is regiewerk, so for kind 1 the other three are equal and O2 comes last, as "Regie"
  // follows "Offerte".
  p2->SetRegiewerk(true);
  // The descriptions test the text order: "église" belongs between "eerste" and "Zolder". A
  // comparison by bytes would put "Zolder" before "eerste" and "église" last.
  p1->SetOmschrijving("église");
  p2->SetOmschrijving("Zolder");
  p3->SetOmschrijving("eerste");
  p4->SetOmschrijving("Dak");
  struct Case {
    int soort;
    std::vector<std::string> oplopend;
  };
  const Case cases[] = {
      {0, {"O1", "O2", "O3", "O4"}},
      {1, {"O1", "O3", "O4", "O2"}},
      {2, {"O4", "O2", "O3", "O1"}},
      {4, {"O4", "O3", "O1", "O2"}},
  };
  for (const Case& c : cases) {
    std::vector<TProject*> u = {p3, p1, p4, p2};
    MainGrid::SorteerProjecten(u, c.soort, true);
    // For kind 1 the restart is needed: from the shuffled list the three equal projects would stay
    // as O3, O1, O4, while the table expects O1, O3, O4.
    if (c.soort == 0 || c.soort == 1) {
      // Sort by code from a shuffled start; the flag keeps the start order.
      u = {p1, p2, p3, p4};
      MainGrid::SorteerProjecten(u, c.soort, true);
    }
    EXPECT_EQ(Codes(u), c.oplopend) << c.soort;
    // The descending sort starts from the ascending result, so equal projects must be turned round
    // as well: kind 1 gives O2, O4, O3, O1.
    std::vector<TProject*> d = u;
    MainGrid::SorteerProjecten(d, c.soort, false);
    std::vector<std::string> omgekeerd(c.oplopend.rbegin(), c.oplopend.rend());
    EXPECT_EQ(Codes(d), omgekeerd) << c.soort;
  }
}

TEST_F(MainGridTest, TabsTakeTheSessionsProjectsOfTheirStateWithoutTheArchivedOnes) {
  NieuwProject("Q", 0);
  NieuwProject("O", 1);
  NieuwProject("D", 2);
  // X has the same state as D, so only the archive mark can keep it out of tab 2.
  NieuwProject("X", 2)->SetInArchief(true);
  EXPECT_EQ(Codes(MainGrid::ProjectenInStatus(0)), std::vector<std::string>{"Q"});
  EXPECT_EQ(Codes(MainGrid::ProjectenInStatus(1)), std::vector<std::string>{"O"});
  EXPECT_EQ(Codes(MainGrid::ProjectenInStatus(2)), std::vector<std::string>{"D"});
}

TEST_F(MainGridTest, RecentItemsNameNumberDescriptionAndKind) {
  // The number is the caller's. States 1 and 2 both read "order"; only state 0 reads "offerte".
  EXPECT_EQ(MainGrid::RecentCaption(1, *NieuwProject("A", 0, "", "Schuur")), "1. Schuur (offerte)");
  EXPECT_EQ(MainGrid::RecentCaption(2, *NieuwProject("B", 1, "", "Dak")), "2. Dak (order)");
  EXPECT_EQ(MainGrid::RecentCaption(3, *NieuwProject("C", 2, "", "Gevel")), "3. Gevel (order)");
}

}  // namespace

namespace {

TEST_F(MainGridTest, AmountAndSentCellsDrawTheirPicturesAndHintByPlace) {
  TProject* p = NieuwProject("P1", 1);
  p->SetBtwPerc(21 * MoneyScale);
  p->SetCalcBedrag(1, 1000 * MoneyScale);
  p->SetMeerwerkBedrag(1, false, 0);
  TFactuur& open = NieuweFactuur(*p, "F", 1);
  TFactuur& weg = NieuweFactuur(*p, "F", 2, true);
  // This text holds the price without extra work and serves only the checks before the amount
  // changes; the table further on builds its own.
  const std::string prijs =
      "Factuurbedrag inclusief " + BTWText(21 * MoneyScale) + ": " + p->ProjectPrijsAsString(false);
  // An empty price would let the hint comparisons pass without an amount in them, so the test
  // stops here in that case.
  ASSERT_FALSE(p->ProjectPrijsAsString(false).empty());

  // Without extra work: no picture; the price hint only right of 34 pixels.
  EXPECT_FALSE(MainGrid::ToontMeerwerkPlaatje(1, *p, 6));
  EXPECT_EQ(MainGrid::CelHint(1, *p, 6, 10).tekst, "");
  const MainGrid::TCelHint rechts = MainGrid::CelHint(1, *p, 6, 40);
  EXPECT_EQ(rechts.tekst, prijs);
  EXPECT_EQ(std::pair(rechts.dx, rechts.dy), std::pair(10, -10));

  // From here the project has extra work, so the picture appears and the price in the hint changes
  // with it.
  p->SetMeerwerkBedrag(1, false, 50 * MoneyScale);
  struct Case {
    int tab, kolom, dx;
    std::string tekst;
  };
  // The last number of a row is the distance in pixels from the left of the cell. In an amount
  // column 5 and 23 fall on the picture, 30 falls in the gap and 35 on the amount. The expected
  // price is read after the extra work was set.
  const Case cases[] = {
      {1, 6, 5, "Dubbelklikken op het icoontje opent het meerwerk"},
      {2, 5, 23, "Dubbelklikken op het icoontje opent het meerwerk"},
      {1, 6, 30, ""},  // between the picture and the amount
      {1, 6, 35,
       "Factuurbedrag inclusief " + BTWText(21 * MoneyScale) + ": " +
           p->ProjectPrijsAsString(false)},
      {1, 4, 5, ""},  // not an amount column
      {0, 4, 5, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainGrid::CelHint(c.tab, *p, c.kolom, c.dx).tekst, c.tekst) << c.tab << c.dx;
  EXPECT_TRUE(MainGrid::ToontMeerwerkPlaatje(1, *p, 6));
  EXPECT_TRUE(MainGrid::ToontMeerwerkPlaatje(2, *p, 5));
  // Column 5 is the amount in tab 2 but the execution date in tab 1, so the same index gives a
  // picture in one tab only.
  EXPECT_FALSE(MainGrid::ToontMeerwerkPlaatje(1, *p, 5));

  // A negative price shows no price hint.
  p->SetMeerwerkBedrag(1, false, -5000 * MoneyScale);
  // Extra work of -5000 against 1000 makes the price negative. At 40 pixels, where the price hint
  // showed before, nothing is shown now.
  EXPECT_EQ(MainGrid::CelHint(1, *p, 6, 40).tekst, "");

  // Invoice rows: the sent picture and text in column 1, the amount with VAT
  // in the amount column.
  EXPECT_EQ(MainGrid::VerstuurdPlaatje(1, weg, 1), 0);
  // The result is a picture number: 0 for sent, 1 for not yet sent, and -1 for no picture, as in
  // another column or on a project row.
  EXPECT_EQ(MainGrid::VerstuurdPlaatje(2, open, 1), 1);
  EXPECT_EQ(MainGrid::VerstuurdPlaatje(1, open, 2), -1);
  EXPECT_EQ(MainGrid::VerstuurdPlaatje(1, *p, 1), -1);
  const MainGrid::TCelHint verstuurd = MainGrid::CelHint(1, weg, 1, 3);
  EXPECT_EQ(verstuurd.tekst, weg.GetVerstuurdTekst());
  EXPECT_EQ(verstuurd.dy, -10);
  // The cell shows GetBedragTekst(0, 1), the hint GetBedragTekst(0, 0), so the hint adds the
  // amount with VAT. The percentage is the project's.
  EXPECT_EQ(MainGrid::CelHint(1, open, 6, 3).tekst,
            "factuurbedrag inclusief 21% btw: " + open.GetBedragTekst(0, 0));
  // 175 * MoneyScale / 10 is 17.5 percent. The hint writes it with a decimal comma, while the
  // whole 21 has no decimals.
  p->SetBtwPerc(175 * MoneyScale / 10);
  EXPECT_EQ(MainGrid::CelHint(2, open, 5, 3).tekst,
            "factuurbedrag inclusief 17,5% btw: " + open.GetBedragTekst(0, 0));
}

TEST(MainGridCells, ADateCellTextThatIsNoDateGivesToday) {
  bool geldig = false;
  EXPECT_EQ(MainGrid::CelDatum("05-03-2024", geldig), EncodeDate(2024, 3, 5));
  EXPECT_TRUE(geldig);
  // A blank cell counts as valid and gives today. Text that is no date gives today as well, so
  // only geldig tells the two apart.
  EXPECT_EQ(MainGrid::CelDatum("  ", geldig), Today());
  EXPECT_TRUE(geldig);
  // A word, a day that does not exist and a date without its year: each must be refused, not
  // shifted to a nearby date.
  for (const char* fout : {"gisteren", "31-02-2024", "5-3"}) {
    EXPECT_EQ(MainGrid::CelDatum(fout, geldig), Today()) << fout;
    EXPECT_FALSE(geldig) << fout;
  }
}

TEST(MainGridCells, ADoubleClickRunsWhatItsTabColumnAndPlaceAsk) {
  struct Case {
    MainGrid::TDubbelKlik klik;
    std::string actie;
  };
  // A click gives the tab, a flag, the column, the distance from the left of the cell and two more
  // flags; what is left out keeps its default. In column 6 of tab 1, distance 10 opens the extra
  // work only with the fifth value true, and otherwise the offerte opens. The sixth value true
  // gives ToonVerbruik instead. An empty action means that nothing runs, as at distance 30 in
  // column 5 of tab 2.
  const Case cases[] = {
      {{0, false, 0}, "OpenOfferteAct"},
      {{1, false, 2}, "OpenVerbruikTabbladOrders"},
      {{0, false, 2}, "ToonKlant"},
      {{0, false, 3}, ""},
      {{1, true, 0}, "actFacturen"},
      {{1, true, 3}, "ToonKlant"},
      {{1, false, 6, 10, true}, "actMeerwerk"},
      {{1, false, 6, 30, true}, "OpenOfferteAct"},
      {{1, false, 6, 10, false}, "OpenOfferteAct"},
      {{1, false, 6, 30, false, true}, "ToonVerbruik"},
      {{2, false, 0}, "actFacturen"},
      {{2, false, 3}, "ToonKlantGegevens"},
      {{2, false, 5, 10, true}, "actMeerwerk"},
      {{2, false, 5, 30, true}, ""},
      {{2, false, 4}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainGrid::DubbelKlikActie(c.klik), c.actie)
        << "tab " << c.klik.tab << " col " << c.klik.kolom << " dx " << c.klik.dx;
}

}  // namespace
