// The sort grid's rows without a window: every comparison style, stable
// sorting on one and more keys in both directions, parking rows and bringing
// them back, adding rows, the selected rows, the saved states and the search
// bar's walk over the hits.
#include "classes/sortGridData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// A grid of one or more columns filled row by row (row 0 the header).
TSortGridData Grid(const std::vector<Texts>& rows) {
  // The first row sets the number of columns, so rows may not be empty. The extra row is the
  // header, which puts data row r at grid row r + 1.
  TSortGridData data(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()) + 1);
  for (size_t c = 0; c < rows[0].size(); ++c)
    data.SetCell(static_cast<int>(c), 0, "kop" + std::to_string(c));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      data.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
  return data;
}

// Reads up to RowCount, so parked rows, which are kept beyond it, don't show up in the result.
Texts Column(const TSortGridData& data, int col) {
  Texts texts;
  for (int r = 1; r < data.RowCount(); ++r)
    texts.push_back(data.Cell(col, r));
  return texts;
}

class SortGridDataTest : public ::testing::Test {
 protected:
  // The decimal separator is global and NumberTexts changes it, so it is put back to a comma
  // before each test, whatever ran earlier.
  SortGridDataTest() { SetDecimalSeparator(','); }
};

// The comparisons must return exactly -1, 0 or 1, not just a value with the right sign.
TEST_F(SortGridDataTest, EveryCompareStyle) {
  struct Case {
    int (*compare)(std::string_view, std::string_view);
    const char* a;
    const char* b;
    int expected;
  };
  // Texts a style can't read are compared by their bytes. So "abc" comes after "10" as a number,
  // since 'a' is a higher byte than '1', and "31-2-2020" comes after "1-1-2020" because '3'
  // follows '1'. Readable texts go by value: "1,5" equals "1,50", and 12:00 PM is noon and so
  // earlier than 1:00 PM.
  const Case cases[] = {
      {CompareRaw, "Bakker", "bakker", -1},  // bytes: capitals first
      {CompareRaw, "10", "9", -1},
      {CompareRaw, "ab", "ab", 0},
      {CompareNumbers, "10", "9", 1},
      {CompareNumbers, "-1", "9", -1},
      {CompareNumbers, "1,5", "1,50", 0},
      {CompareNumbers, " 2 ", "10", -1},
      {CompareNumbers, "1,", "1,5", -1},  // no fraction digits: bytes decide
      {CompareNumbers, "abc", "10", 1},   // not a number: bytes decide
      {CompareNumbers, "", "10", -1},
      {CompareNumericExtended, "item9", "item10", -1},
      {CompareNumericExtended, "item10", "item9", 1},
      {CompareNumericExtended, "a12b", "a12b", 0},
      {CompareNumericExtended, "a1b", "a1c", -1},
      {CompareNumericExtended, "", "", -1},  // an empty text is always first
      {CompareNumericExtended, "x", "", -1},
      {CompareDates, "2-1-2020", "31-12-2019", 1},
      {CompareDates, "1-1-1900", "zonder streep", 1},  // no '-': the zero date
      {CompareDates, "", "1-1-2000", -1},
      {CompareDates, "31-2-2020", "1-1-2020", 1},  // no such day: bytes decide
      {CompareTimes, "9:30", "10:15", -1},
      {CompareTimes, "12:00 PM", "1:00 PM", -1},
      {CompareTimes, "23:59:59.999", "23:59:59", 1},
      {CompareTimes, "geen tijd", "10:00", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.compare(c.a, c.b), c.expected) << c.a << " / " << c.b;
  // The explicit length of 4 gets the zero byte and the x into the view; a plain literal would
  // already end at the zero and prove nothing.
  EXPECT_EQ(CompareRaw(std::string_view("ab\0x", 4), "ab"), 0);  // up to the zero byte
}

// The result is the number times 10000, so four decimals survive: "1,5" becomes 15000. What lies
// beyond is rounded to the even neighbour: 0,00005 is half a unit and gives 0, 0,00025 is two and
// a half and gives 2.
TEST_F(SortGridDataTest, NumberTexts) {
  EXPECT_EQ(NumberTextToFixed("1,5"), 15000);
  EXPECT_EQ(NumberTextToFixed("-12,25"), -122500);
  EXPECT_EQ(NumberTextToFixed(",5"), 5000);
  EXPECT_EQ(NumberTextToFixed("0,00005"), 0);  // halves to even
  EXPECT_EQ(NumberTextToFixed("0,00025"), 2);
  // Digits may be missing before the separator, as in ",5", but not after it. A minus counts only
  // at the front.
  EXPECT_THROW(NumberTextToFixed("1,"), EConvertError);
  EXPECT_THROW(NumberTextToFixed("5-3"), EConvertError);
  // Written as try and catch because the message is checked too; FAIL covers the case where
  // nothing is thrown.
  try {
    NumberTextToFixed("12a");
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_STREQ(e.what(), "12a bevat niet alleen getallen");
  }
  // CheckNumberText doesn't throw: it returns the complaint, or an empty text when the number is
  // acceptable.
  EXPECT_EQ(CheckNumberText("  "), "Een lege regel waar een getal verwacht werd");
  // The é takes more than one byte in UTF-8 and has to be named whole, not as its first byte.
  EXPECT_EQ(CheckNumberText("1é"), "é is niet toegestaan voor een getal");
  EXPECT_EQ(CheckNumberText("-3,5"), "");
  // With a point as separator the comma turns into a forbidden character.
  SetDecimalSeparator('.');
  EXPECT_EQ(CheckNumberText("3,5"), ", is niet toegestaan voor een getal");
  EXPECT_EQ(NumberTextToFixed("3.5"), 35000);
  try {
    // A refused separator must leave the current one in place, which the last check of this test
    // confirms.
    SetDecimalSeparator(';');
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_STREQ(e.what(), "Decimaal teken moet . of , zijn");
  }
  EXPECT_EQ(SortDecimalSeparator(), '.');
}

TEST_F(SortGridDataTest, DatesAndTimes) {
  // A text without a '-' counts as the zero date. One with a '-' that isn't a full, existing date
  // throws instead, as "5-3" and 30 February do below.
  EXPECT_EQ(TextToSortDate("geen datum"), 0);
  // The order is day, month, year: the second of January.
  EXPECT_EQ(TextToSortDate("2-1-2020"), EncodeDate(2020, 1, 2));
  EXPECT_THROW(TextToSortDate("5-3"), EConvertError);
  EXPECT_THROW(TextToSortDate("30-2-2020"), EConvertError);
  EXPECT_THROW(TextToSortDate("a-1-2020"), EConvertError);
  EXPECT_DOUBLE_EQ(TextToSortTime(" 6:30 "), EncodeTime(6, 30, 0, 0));
  // 12 am is the hour after midnight, so the hour becomes 0. Spaces around a time, as in the line
  // above, are ignored.
  EXPECT_DOUBLE_EQ(TextToSortTime("12:15 am"), EncodeTime(0, 15, 0, 0));
  for (const char* bad : {"", "25:00", "6:", "6:30x", "13:00 PM", ":30"})
    EXPECT_THROW(TextToSortTime(bad), EConvertError) << bad;
}

TEST_F(SortGridDataTest, SortsEachStyleBothWays) {
  struct Case {
    TSortStyle style;
    TSortDirection direction;
    Texts in, out;
  };
  // ssNormal ignores case, and equal texts keep their order: "b" stood before "B" in the input and
  // still does in the result. The same numbers sort differently by style: as text "10" comes
  // before "9", as numbers after it.
  const Case cases[] = {
      {ssNumeric, sdDescending, {"9", "-1", "10"}, {"10", "9", "-1"}},
      {ssNormal, sdAscending, {"9", "-1", "10"}, {"-1", "10", "9"}},
      {ssNormal, sdAscending, {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
      {ssDateTime,
       sdAscending,
       {"2-1-2020", "31-12-2019", "geen"},
       {"geen", "31-12-2019", "2-1-2020"}},
      {ssNumericExtended, sdAscending, {"k10", "k9", "k1"}, {"k1", "k9", "k10"}},
      {ssTime, sdDescending, {"9:00", "10:00", "8:59"}, {"10:00", "9:00", "8:59"}},
  };
  for (const Case& c : cases) {
    TSortGridData data = Grid({{c.in[0]}});
    // The grid starts with one data row, so most of these cells are written beyond the row count.
    // SetRowCount then brings them into the data.
    for (size_t i = 0; i < c.in.size(); ++i)
      data.SetCell(0, static_cast<int>(i) + 1, c.in[i]);
    data.SetRowCount(static_cast<int>(c.in.size()) + 1);
    data.Options().SortStyle = c.style;
    data.Options().SortDirection = c.direction;
    data.SortRows(0, 1);
    EXPECT_EQ(Column(data, 0), c.out) << c.style;
    // The header must stay at row 0 whatever the sort does.
    EXPECT_EQ(data.Cell(0, 0), "kop0");
  }
}

// The second column holds each row's original number, which shows both the order among equal keys
// and which object belongs to the row.
TEST_F(SortGridDataTest, EqualKeysKeepTheirOrderAndObjectsTravelWithTheirRows) {
  TObject o1, o2, o3, o4;
  TSortGridData data = Grid({{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}});
  TObject* objects[] = {&o1, &o2, &o3, &o4};
  for (int r = 1; r <= 4; ++r)
    data.SetObject(0, r, objects[r - 1]);
  // The second pass sorts the result of the first. Descending puts the b rows on top, but within
  // them 1 still comes before 3: equal keys aren't reversed along with the direction.
  for (TSortDirection d : {sdAscending, sdDescending}) {
    data.Options().SortDirection = d;
    data.SortRows(0, 1);
    const Texts expected = d == sdAscending ? Texts{"2", "4", "1", "3"} : Texts{"1", "3", "2", "4"};
    EXPECT_EQ(Column(data, 1), expected);
    for (int r = 1; r <= 4; ++r)
      EXPECT_EQ(data.RowObject(r), objects[std::stoi(data.Cell(1, r)) - 1]);
  }
}

TEST_F(SortGridDataTest, SecondaryKeysOrderEqualPrimaryKeys) {
  TSortGridData data =
      Grid({{"b", "2", "x"}, {"a", "9", "y"}, {"b", "1", "z"}, {"a", "10", "w"}, {"b", "1", "v"}});
  // Column 0 is listed as a secondary key but is already the primary one, so the keys come out as
  // 0 and then 1.
  data.Options().SecondaryIndex = "1,0";  // the sort column itself is taken out
  EXPECT_EQ(data.KeyColumns(0), (std::vector<int>{0, 1}));
  std::vector<int> asked;
  // The callback may choose a style per key column. Being asked for the last key first fits a
  // series of stable sorts: the final sort, on column 0, leaves rows with equal keys in the order
  // column 1 gave them.
  const int kept = data.SortRows(0, 2, [&](int col, TSortStyle& style) {
    asked.push_back(col);
    style = col == 1 ? ssNumeric : ssNormal;
  });
  EXPECT_EQ(asked, (std::vector<int>{1, 0}));  // from the last key to the first
  EXPECT_EQ(Column(data, 2), (Texts{"y", "w", "z", "v", "x"}));
  // The kept row is the row that was current before the sort.
  EXPECT_EQ(data.Cell(2, kept), "y");
  // The direction holds for the secondary key as well: within b the 2 now comes before the 1s, and
  // within a the 10 before the 9. Rows z and v are equal on both keys and keep their order.
  data.Options().SortDirection = sdDescending;
  data.SortRows(0, 1, [](int col, TSortStyle& style) { style = col == 1 ? ssNumeric : ssNormal; });
  EXPECT_EQ(Column(data, 2), (Texts{"x", "z", "v", "w", "y"}));

  data.Options().SecondaryIndex = "1,x";
  EXPECT_THROW(data.SortRows(0, 1), EConvertError);
}

// Detection needs the whole column to agree: a single text that isn't a date or time makes it
// ssNormal.
TEST_F(SortGridDataTest, StylesComeFromTheOptionsOrAreDetected) {
  TSortGridData data = Grid({{"10"}, {"9"}, {"-1,5"}});
  data.Options().SortStyle = ssAutomatic;
  data.SortRows(0, 1);
  EXPECT_EQ(data.Options().SortStyle, ssNumeric);  // detected once, then kept
  EXPECT_EQ(Column(data, 0), (Texts{"-1,5", "9", "10"}));
  EXPECT_EQ(Grid({{"1-2-2020"}, {"3-4-2021"}}).DetectSortStyle(0), ssDateTime);
  EXPECT_EQ(Grid({{"1-2-2020"}, {"geen"}}).DetectSortStyle(0), ssNormal);
  EXPECT_EQ(Grid({{"9:30"}, {"10:00"}}).DetectSortStyle(0), ssTime);
  EXPECT_EQ(Grid({{"9:30"}, {"x-y"}}).DetectSortStyle(0), ssNormal);

  // The custom style needs a compare method; sorting without one is a programming error.
  data.Options().SortStyle = ssCustom;
  EXPECT_THROW(data.SortRows(0, 1), EZylAssertion);
  // Swapping a and b reverses the byte order. The factor 7 shows that a custom method may return
  // any size of number, since only its sign counts.
  data.Options().SetCompareMethod(
      [](const std::string& a, const std::string& b) { return CompareRaw(b, a) * 7; });
  data.SortRows(0, 1);
  EXPECT_EQ(Column(data, 0), (Texts{"9", "10", "-1,5"}));
  TSortGridData mixed = Grid({{"b"}, {"B"}, {"a"}});
  // With case sensitivity on, bytes decide and the capital B comes before a; otherwise a would
  // come first.
  mixed.Options().SortCaseSensitive = true;
  mixed.SortRows(0, 1);
  EXPECT_EQ(Column(mixed, 0), (Texts{"B", "a", "b"}));
}

// Mixes empty, unreadable and readable keys, for which the order differs per style. The test
// therefore sorts the outcome itself and checks only that no row is lost, doubled or changed.
TEST_F(SortGridDataTest, EmptyAndMixedKeysSortWithoutFault) {
  for (TSortStyle style : {ssNumeric, ssNumericExtended, ssDateTime, ssTime, ssNormal}) {
    TSortGridData data = Grid({{""}, {"12"}, {"abc"}, {""}, {"3-4-2021"}, {"9:15"}, {"-"}});
    data.Options().SortStyle = style;
    data.SortRows(0, 1);
    Texts sorted = Column(data, 0);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Texts{"", "", "-", "12", "3-4-2021", "9:15", "abc"})) << style;
  }
}

TEST_F(SortGridDataTest, ParkingRowsAndBringingThemBack) {
  TObject objects[4];
  TSortGridData data = Grid({{"Jansen"}, {"de Vries"}, {"Janssen"}, {"Bakker"}});
  for (int r = 1; r <= 4; ++r)
    data.SetObject(0, r, &objects[r - 1]);
  // The predicate says which rows stay. It returns true because rows are left, and RowCount drops
  // to the header plus the two kept rows.
  EXPECT_TRUE(data.ParkRows([&](int row) { return data.Cell(0, row).starts_with("Jan"); }));
  EXPECT_EQ(data.RowCount(), 3);
  EXPECT_EQ(data.ParkedCount(), 2);
  EXPECT_EQ(Column(data, 0), (Texts{"Jansen", "Janssen"}));
  EXPECT_EQ(data.RowObject(2), &objects[2]);  // objects stay with their texts
  EXPECT_EQ(data.Cell(0, 3), "de Vries");     // parked right after the data rows
  EXPECT_EQ(data.Object(0, 4), &objects[3]);

  // Filtering again parks more rows in front of those parked before.
  data.ParkRows([&](int row) { return data.Cell(0, row) == "Janssen"; });
  EXPECT_EQ(data.ParkedCount(), 3);
  // Parked rows come back behind the kept ones, the most recently parked first, so the original
  // order isn't restored: Jansen now follows Janssen.
  data.UnparkRows();
  EXPECT_EQ(data.ParkedCount(), 0);
  EXPECT_EQ(Column(data, 0), (Texts{"Janssen", "Jansen", "de Vries", "Bakker"}));
  EXPECT_EQ(data.RowObject(2), &objects[0]);

  // Without a filter every row is parked and an empty row stands in.
  EXPECT_FALSE(data.ParkRows({}));
  EXPECT_EQ(data.RowCount(), 2);
  EXPECT_TRUE(data.IsRowEmpty(1));
  EXPECT_EQ(data.ParkedCount(), 4);
  data.SetRowCount(3);  // a new row comes in front of the parked ones
  EXPECT_EQ(data.Cell(0, 3), "Janssen");
  data.SetRowCount(2);
  data.UnparkRows();
  EXPECT_EQ(Column(data, 0), (Texts{"Janssen", "Jansen", "de Vries", "Bakker"}));
}

TEST_F(SortGridDataTest, AddRowAnswersWhereTheRowLanded) {
  TSortGridData data = Grid({{"b", "2"}, {"d", "4"}});
  auto resort = [&] { data.SortRows(0, 1); };
  // Sorting is off before the call and on afterwards, so the new row is sorted into place and not
  // left at the end.
  data.Options().CanSort = false;
  // The row is added, resort moves it, and the answer is where it ended up: "c" between "b" and
  // "d", row 2. A temporary marker object on the row lets it be found after the sort.
  EXPECT_EQ(data.AddRow({"c", "3"}, false, {}, resort), 2);
  EXPECT_TRUE(data.Options().CanSort);
  EXPECT_EQ(data.RowObject(2), nullptr);  // the marker is gone
  EXPECT_EQ(Column(data, 1), (Texts{"2", "3", "4"}));

  auto onlyVowels = [](const Texts& texts) { return texts[0] == "a" || texts[0] == "e"; };
  // With filtering on, a new row that the predicate refuses is parked and the answer is -1. The
  // rows already showing aren't filtered again: b, c and d stay.
  EXPECT_EQ(data.AddRow({"z", "26"}, true, onlyVowels, resort), -1);
  EXPECT_EQ(data.ParkedCount(), 1);
  EXPECT_EQ(data.Object(0, data.RowCount()), nullptr);  // the parked row keeps no marker
  EXPECT_EQ(data.AddRow({"a", "1"}, true, onlyVowels, resort), 1);
  // The header plus a, b, c and d; the parked z sits directly behind them at row 5.
  EXPECT_EQ(data.RowCount(), 5);
  EXPECT_EQ(data.Cell(0, 5), "z");
  data.UnparkRows();
  EXPECT_EQ(Column(data, 0), (Texts{"a", "b", "c", "d", "z"}));

  TSortGridData empty(2, 2);
  EXPECT_EQ(empty.AddRow({"x"}, false, {}, {}), 1);  // an empty last row takes the texts
  EXPECT_EQ(empty.RowCount(), 2);
}

TEST_F(SortGridDataTest, CellsBeyondTheCountsAndRowOperations) {
  TSortGridData data(2, 3);
  // Reading beyond the counts gives an empty text or null, but a negative index is an error for
  // reading and writing alike.
  EXPECT_EQ(data.Cell(9, 99), "");
  EXPECT_EQ(data.Object(9, 99), nullptr);
  EXPECT_THROW(data.Cell(-1, 1), EListError);
  EXPECT_THROW(data.SetCell(0, -1, "x"), EListError);
  TObject header;
  // The header cell may hold an object, but RowObject never gives one for row 0. Looking for null
  // likewise skips the header and answers the first data row without an object.
  data.SetObject(0, 0, &header);
  EXPECT_EQ(data.RowObject(0), nullptr);
  EXPECT_EQ(data.IndexOfRowObject(nullptr), 1);
  for (int r = 1; r < 3; ++r)
    data.SetCell(0, r, std::to_string(r));
  data.InsertRow(1);
  EXPECT_EQ(Column(data, 0), (Texts{"", "1", "2"}));
  data.ExchangeRows(1, 3);
  EXPECT_EQ(Column(data, 0), (Texts{"2", "1", ""}));
  // After the first call row 2 is the empty row that moved up from 3, so calling it twice removes
  // both rows and leaves "2".
  data.DeleteRow(2);
  data.DeleteRow(2);
  EXPECT_EQ(data.RowCount(), 2);
  data.DeleteRow(1);  // the last data row is emptied, never removed
  EXPECT_EQ(data.RowCount(), 2);
  EXPECT_TRUE(data.IsRowEmpty(1));
  data.SetCell(1, 1, "b");
  data.MoveColumn(1, 0);
  EXPECT_EQ(data.Cell(0, 1), "b");
  data.SetColCount(1);
  data.SetColCount(2);
  EXPECT_EQ(data.Cell(1, 1), "");
  // A count of 1 would leave only the header; at least one data row has to remain.
  EXPECT_THROW(data.SetRowCount(1), EZylAssertion);
}

TEST_F(SortGridDataTest, RowSelectionAndRanges) {
  TRowSelection s;
  s.SelectRange(4);  // without an anchor only the row
  EXPECT_EQ(s.Rows(), std::vector<int>{4});
  // The anchor is the row a range starts from. The new range replaces the earlier selection of row
  // 4 alone.
  s.SetAnchor(2);
  s.SelectRange(5);
  EXPECT_EQ(s.Rows(), (std::vector<int>{2, 3, 4, 5}));
  // The range starts at 5, where the previous one ended, and runs downwards, so the rows are
  // listed in that order.
  s.SelectRange(3);  // from the last row pressed, either way
  EXPECT_EQ(s.Rows(), (std::vector<int>{5, 4, 3}));
  s.Select(4, false);
  // Selecting a row twice lists it once. The list keeps the order of selection, so First is 5 here
  // even though 3 is lower.
  s.Select(7, true);
  s.Select(7, true);
  EXPECT_EQ(s.Rows(), (std::vector<int>{5, 3, 7}));
  EXPECT_EQ(s.First(), 5);
}

TEST_F(SortGridDataTest, OnlyTheOutermostSavedStateComesBack) {
  TGridStateStack stack;
  std::vector<bool> roomy;
  for (int i = 0; i < 10; ++i)
    roomy.push_back(stack.Save({i % 2 == 0, 10 + i, i, 20 + i}));
  EXPECT_EQ(std::count(roomy.begin(), roomy.end(), false), 1);
  EXPECT_FALSE(roomy.back());
  // Saves and restores are nested. The inner nine restores give nothing to apply, the tenth gives
  // the state of the first save, and one more than was saved is a programming error.
  for (int i = 0; i < 9; ++i)
    EXPECT_FALSE(stack.Restore().has_value());
  EXPECT_EQ(stack.Restore(), (TGridState{true, 10, 0, 20}));
  EXPECT_THROW(stack.Restore(), EZylAssertion);

  // The last field is limited to the grid's 10 rows, so 40 becomes 9. With the final argument true
  // the second and third fields come from the call, 1 and 5, in place of the saved 9 and 2.
  EXPECT_EQ(StateToApply({false, 3, 2, 40}, 10, 5, 1, false), (TGridState{false, 3, 2, 9}));
  EXPECT_EQ(StateToApply({true, 9, 2, 4}, 10, 5, 1, true), (TGridState{true, 1, 5, 4}));
}

TEST_F(SortGridDataTest, SearchFindsTextsAndTheBarWalksTheHits) {
  TSortGridData data = Grid({{"Jansen", "x"}, {"Pietersen", "JANUARI"}, {"jan", "Ján"}});
  data.SetCell(0, 0, "Jan");  // the header is never searched
  TCellSearch search;
  TSearchBarWalk bar;
  EXPECT_EQ(bar.Caption(), "Zoek");
  bool beep = false;
  // The first Execute searches and goes to the first hit; later calls with the same text move on
  // through the hits. A hit is given as column, then row.
  const TCell* hit = bar.Execute("jan", search, data, beep);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(*hit, (TCell{0, 1}));
  EXPECT_EQ(search.HitCount(), 3);  // "Ján" is no hit: only a-z change case
  EXPECT_TRUE(search.IsHit(1, 2));
  EXPECT_FALSE(search.IsHit(1, 3));
  EXPECT_EQ(bar.State(), 1);
  EXPECT_EQ(bar.Caption(), "Volgende (1/3)");
  std::vector<std::string> captions;
  // After the third hit the walk starts again at the first, so four steps on from 1 end at hit 2,
  // the JANUARI cell.
  for (int i = 0; i < 4; ++i) {
    bar.Execute("jan", search, data, beep);
    captions.push_back(bar.Caption());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Volgende (2/3)", "Volgende (3/3)",
                                                "Volgende (1/3)", "Volgende (2/3)"}));
  EXPECT_EQ(*search.CurrentHit(), (TCell{1, 2}));

  // A changed text drops the old hits and resets the caption, so the next Execute searches anew.
  EXPECT_TRUE(bar.TextChanged("xyz", search));
  EXPECT_EQ(bar.Caption(), "Zoek");
  EXPECT_FALSE(search.HasHits());
  EXPECT_EQ(bar.Execute("xyz", search, data, beep), nullptr);
  // Without a hit the beep flag is set, the state goes back to 0 and the caption shows the zero
  // count.
  EXPECT_TRUE(beep);
  EXPECT_EQ(bar.State(), 0);
  EXPECT_EQ(bar.Caption(), "Zoek (0)");
  EXPECT_FALSE(bar.TextChanged("", search));
  // An empty search text finds nothing, rather than matching every cell.
  search.SetSearchText("", data);
  EXPECT_FALSE(search.HasHits());
  EXPECT_EQ(search.NextHit(), nullptr);
}

}  // namespace
