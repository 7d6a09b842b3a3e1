// The table model: cascading formats with their painter defaults, growing,
// the header and the parameter errors.
#include "documents/tablePainter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sessionMessages.h"

namespace {

using ::testing::ElementsAre;

// Hands back the text of the EZylException that the call throws, so a test can compare the whole
// message. A call that throws nothing gives "geen fout", so the same helper can assert success
// too. An exception of another type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZylException& e) {
    return e.what();
  }
  return "geen fout";
}

// A painter whose page is 9000 twips wide.
class TPagePainter : public TTablePainter {
 public:
  // Fixes the total width, so that a share becomes a known number of twips: half of the page is
  // 4500.
  void FitToPage() override { SetTotalWidth(9000); }
};

TEST(TablePainter, EveryAttributeHasAPainterDefaultAndNoMessage) {
  TDocMessagesUI ui;
  TTablePainter p;
  // The column comes first, then the row. This one write makes all the cells, and none of them or
  // their columns gets a format of its own.
  p.SetCellText(2, 3, "x");
  const TCell* cell = p.GetCell(2, 3);
  EXPECT_EQ(cell->GetAlignment(), taLeftJustify);
  EXPECT_EQ(cell->GetFontStyles(), 0);
  EXPECT_EQ(cell->GetFontName(), "arial");
  EXPECT_EQ(cell->GetFontSize(), 11);
  EXPECT_EQ(cell->GetTabCount(), 0);
  // Position 10 lies beyond the tab count of 0 and still answers 0.
  EXPECT_EQ(cell->GetTabPos(10), 0);
  EXPECT_EQ(cell->GetTabStyle(0), 0);
  EXPECT_FALSE(cell->GetIsGeld());
  EXPECT_FALSE(cell->GetUnderlineTabs());
  // ui took the place of gSessionUI at the start of the test, so a message shown by one of the
  // lookups above would be kept here.
  EXPECT_TRUE(ui.messages.empty());
  // A cleared attribute of the painter itself still answers its default.
  p.ClearAlignment();
  EXPECT_EQ(cell->GetAlignment(), taLeftJustify);
  EXPECT_TRUE(ui.messages.empty());
}

// One cascade case. lookUp gives an int whatever the attribute is, so sizes, flags and alignments
// share one expected field.
struct TCascadeCase {
  const char* name;
  std::function<void(TTablePainter&)> setUp;
  std::function<int(TTablePainter&)> lookUp;
  int expected;
};

// Together the cases fix the order of the lookup: the cell's own value, then its column, then the
// painter, then the painter's default. A header cell skips its column.
const TCascadeCase kCascade[] = {
    {"CellTakesItsColumn", [](TTablePainter& p) { p.GetCol(1)->SetFontSize(20); },
     [](TTablePainter& p) { return p.GetCell(1, 2)->GetFontSize(); }, 20},
    {"HeaderCellAsksThePainterNotItsColumn", [](TTablePainter& p) { p.GetCol(1)->SetFontSize(20); },
     [](TTablePainter& p) { return p.GetCell(1, 0)->GetFontSize(); }, 11},
    {"OwnValueWins",
     [](TTablePainter& p) {
       p.GetCol(1)->SetFontSize(20);
       p.GetCell(1, 2)->SetFontSize(8);
     },
     [](TTablePainter& p) { return p.GetCell(1, 2)->GetFontSize(); }, 8},
    {"ColumnTakesThePainter", [](TTablePainter& p) { p.SetFontSize(9); },
     [](TTablePainter& p) { return p.GetCell(0, 1)->GetFontSize(); }, 9},
    {"MoneyColumnMakesMoneyCells", [](TTablePainter& p) { p.SetMoneyCols({1}); },
     [](TTablePainter& p) { return int{p.GetCell(1, 1)->GetIsGeld()}; }, 1},
    {"AligningACellEndsItsMoney",
     [](TTablePainter& p) {
       // The money is set on the column and the alignment on the cell. The answer 0 shows that
       // aligning a cell overrides the money it would take from its column.
       p.SetMoneyCols({1});
       p.GetCell(1, 1)->SetAlignment(taRightJustify);
     },
     [](TTablePainter& p) { return int{p.GetCell(1, 1)->GetIsGeld()}; }, 0},
    {"MoneyTakesItsAlignmentFromFurtherUp",
     [](TTablePainter& p) {
       // The cell is aligned right before it becomes money. The answer is the column's taCenter,
       // so turning money on makes the cell's own alignment no longer count.
       p.GetCol(1)->SetAlignment(taCenter);
       p.GetCell(1, 1)->SetAlignment(taRightJustify);
       p.GetCell(1, 1)->SetIsGeld(true);
     },
     [](TTablePainter& p) { return int{p.GetCell(1, 1)->GetAlignment()}; }, taCenter},
    {"RowZeroCellOfALaterHeaderAsksThePainter",
     [](TTablePainter& p) {
       // Row 0 must first be made without a header, so the table starts again from nothing.
       // Turning the header on afterwards has to change the cell that already exists: it answers
       // the painter's 11, not its column's 20.
       p.Clear();
       p.SetHasHeader(false);
       p.SetCellText(1, 2, "x");
       p.GetCol(1)->SetFontSize(20);
       p.SetHasHeader(true);
     },
     [](TTablePainter& p) { return p.GetCell(1, 0)->GetFontSize(); }, 11},
    {"HeaderOffClearsHeaderFormats",
     [](TTablePainter& p) {
       // FormatHeader makes the header bold and underlined; turning the header off must take that
       // away again, or the first row would keep it as an ordinary row.
       p.FormatHeader();
       p.SetHasHeader(false);
     },
     [](TTablePainter& p) { return int{p.GetCell(0, 0)->GetFontStyles()}; }, 0},
    {"TabPositionsCascadeAsOne",
     [](TTablePainter& p) {
       // The nearest level with tab positions supplies the whole set. The column knows only
       // position 3, so position 4 answers 0 although the painter has 700: 500 + 0, not 1200.
       p.GetCol(0)->SetTabPos(3, 500);
       p.SetTabPos(4, 700);
     },
     [](TTablePainter& p) { return p.GetCell(0, 1)->GetTabPos(3) + p.GetCell(0, 1)->GetTabPos(4); },
     500},
};

class TablePainterCascade : public ::testing::TestWithParam<TCascadeCase> {};

TEST_P(TablePainterCascade, LooksUpTheRightLevel) {
  TTablePainter p;
  // Gives each case a fresh table of three columns and three rows before its setUp runs.
  p.SetCellText(2, 2, "x");
  GetParam().setUp(p);
  EXPECT_EQ(GetParam().lookUp(p), GetParam().expected);
}

// The case name becomes part of the test name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TablePainterCascade, ::testing::ValuesIn(kCascade),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TablePainter, PropertyNames) {
  std::vector<std::string> names;
  // Codes 0 to 9 have a name; -1 and 10 are the first ones outside that range.
  for (int code = -1; code <= 10; ++code)
    names.push_back(FormatPropertyName(code));
  EXPECT_THAT(names, ElementsAre("Onbekend", "font", "fontname", "fontsize",
                                 "alignment horizontaal", "fontStyles", "tabcount", "tabPos",
                                 "tabStyle", "isGeld", "underLineTabs", "Onbekend"));
}

TEST(TablePainter, WritingBeyondTheTableGrowsIt) {
  TTablePainter p;
  // Indexes count from 0, so column 3 and row 5 need four columns and six rows.
  p.SetCellText(3, 5, "x");
  EXPECT_EQ(p.ColCount(), 4);
  EXPECT_EQ(p.RowCount(), 6);
  EXPECT_TRUE(p.GetChanged());
  for (int row = 0; row < p.RowCount(); ++row) {
    ASSERT_EQ(p.Row(row)->Count(), 4);
    for (int col = 0; col < 4; ++col) {
      const TCell* cell = p.GetCell(col, row);
      // Each cell that growing makes must be tied to its column, and the column must hold it at
      // the index of its row; only row 0 gets header cells.
      EXPECT_EQ(cell->GetCol(), p.GetCol(col));
      EXPECT_EQ(Is<THeader>(cell), row == 0);
      EXPECT_EQ(p.GetCol(col)->IndexOfCell(cell), row);
    }
  }
  EXPECT_EQ(p.LastCell(), p.GetCell(3, 5));
  // A cell of column 1 is unknown to column 0, and the answer is -1 rather than an error.
  EXPECT_EQ(p.GetCol(0)->IndexOfCell(p.GetCell(1, 1)), -1);
  // Reading grows too.
  EXPECT_EQ(p.GetCellText(5, 6), "");
  // The read of column 5 alone made six columns, so code that only wants to look has to compare
  // with the counts first.
  EXPECT_EQ(p.ColCount(), 6);
}

TEST(TablePainter, RowsAndColumns) {
  TTablePainter p;
  EXPECT_EQ(p.LastCell(), nullptr);
  p.SetHeaders({"Omschrijving", "Bedrag"});
  // The headers took row 0, so the first added row has index 1. Its third text adds a column, and
  // the header row gets a cell for it as well.
  EXPECT_EQ(p.AddRow({"a", "b", "c"}), 1);
  EXPECT_EQ(p.ColCount(), 3);
  EXPECT_TRUE(Is<THeader>(p.GetCell(2, 0)));
  EXPECT_EQ(p.AddEmptyRow(), 2);
  EXPECT_EQ(p.AddTextRow("alleen"), 3);
  TXStringList list{"x", "y"};
  EXPECT_EQ(p.AddRowStrings(list), 4);
  EXPECT_EQ(p.GetCellText(1, 4), "y");
  p.ClearRowTexts(1);
  EXPECT_EQ(p.GetCellText(0, 1), "");
  p.SetColCount(2);
  for (int row = 0; row < p.RowCount(); ++row)
    EXPECT_EQ(p.Row(row)->Count(), 2);
  p.SetRowCount(2);
  EXPECT_EQ(p.RowCount(), 2);
  TTablePainter copy;
  copy.CopyTexts(p);
  EXPECT_EQ(copy.ColCount(), 2);
  EXPECT_EQ(copy.RowCount(), 2);
  EXPECT_EQ(copy.GetCellText(1, 0), "Bedrag");
  // ClearRows keeps the two columns. Clear drops them too and puts the header, auto fit and
  // changed flags back to their starting values.
  p.ClearRows();
  EXPECT_EQ(p.RowCount(), 0);
  EXPECT_EQ(p.ColCount(), 2);
  p.Clear();
  EXPECT_EQ(p.ColCount(), 0);
  EXPECT_TRUE(p.HasHeader());
  EXPECT_TRUE(p.GetAutoFit());
  EXPECT_FALSE(p.GetChanged());
}

TEST(TablePainter, MissingHeaderCellShowsError) {
  TDocMessagesUI ui;
  TTablePainter p;
  p.SetColCount(2);
  EXPECT_EQ(p.GetHeaderCell(0), nullptr);  // no rows
  p.AddEmptyRow();
  EXPECT_NE(p.GetHeaderCell(1), nullptr);
  // Unlike GetCell, this lookup does not grow the table: column 2 of a table with columns 0 and 1
  // gives null.
  EXPECT_EQ(p.GetHeaderCell(2), nullptr);
  // One message is for the table without rows, one for column 2; the successful lookup in between
  // adds none.
  EXPECT_THAT(ui.messages, ElementsAre("error", "error"));
}

TEST(TablePainter, FormatHeader) {
  TTablePainter p;
  // The header flag is on in a new painter, but there is no header row yet, and that is refused.
  EXPECT_EQ(ErrorOf([&] { p.FormatHeader(); }),
            "alleen als er een header is, kun je het format daarvan instellen");
  p.SetHeaders({"a", "b", "c"});
  p.SetMoneyCols({2});
  p.FormatHeader();
  // The first column goes left, a middle one is centred and a money column goes right. The header
  // cell takes only the alignment of money, not the money itself.
  EXPECT_EQ(p.GetCell(0, 0)->GetAlignment(), taLeftJustify);
  EXPECT_EQ(p.GetCell(1, 0)->GetAlignment(), taCenter);
  EXPECT_EQ(p.GetCell(2, 0)->GetAlignment(), taRightJustify);
  EXPECT_FALSE(p.GetCell(2, 0)->GetIsGeld());
  EXPECT_EQ(p.GetCell(1, 0)->GetFontStyles(), fsBold | fsUnderline);
  EXPECT_TRUE(p.GetCell(1, 0)->GetUnderlineTabs());
  TTablePainter single;
  // A single column counts as the first one, so it stays left.
  single.SetHeaders({"enig"});
  single.FormatHeader();
  EXPECT_EQ(single.GetCell(0, 0)->GetAlignment(), taLeftJustify);
}

TEST(TablePainter, PercentagesAndWidths) {
  TPagePainter p;
  p.FitToPage();
  p.SetColPercentages({500000, 300000, 205000});  // 50, 30, 20.5: 100.5 passes
  EXPECT_EQ(p.ColCount(), 3);
  // A share of 1000000 is the whole width: 9000 * 500000 / 1000000 = 4500, and 205000 gives 1845.
  EXPECT_EQ(p.GetColWidth(0), 4500);
  EXPECT_EQ(p.GetColWidth(1), 2700);
  EXPECT_EQ(p.GetColWidth(2), 1845);
  EXPECT_FALSE(p.GetAutoFit());
  // A column starts where the ones before it end: 4500 + 2700 = 7200, and 7200 + 1845 = 9045.
  EXPECT_EQ(p.ColStart(2), 7200);
  EXPECT_EQ(p.ColEnd(2), 9045);  // beyond the total width: the shares allow it
  // Two shares for three columns break both rules, yet the error is about the sum of 101: the sum
  // is checked before the count.
  EXPECT_EQ(ErrorOf([&] {
              p.SetColPercentages({600000, 410000});
            }),
            "som van de percentages van de kolommen is groter dan 100");
  EXPECT_EQ(p.ColCount(), 3);  // what was set stays
  EXPECT_EQ(p.GetColWidth(0), 4500);
  // 100.9999 passes the check of the sum, so now the count is what fails.
  EXPECT_EQ(ErrorOf([&] {
              p.SetColPercentages({600000, 409999});
            }),
            "Het aantal kolombreedtes in de parameter (2) is te klein voor het aantal kolommen "
            "(3)");
  p.SetColCount(2);
  EXPECT_EQ(ErrorOf([&] { p.SetColPercentages({600000, 409999}); }), "geen fout");  // 100.9999
  EXPECT_EQ(ErrorOf([&] { p.SetColPercentages({600000}); }),
            "Het aantal kolombreedtes in de parameter (1) is te klein voor het aantal kolommen "
            "(2)");
  EXPECT_EQ(ErrorOf([&] { p.SetDecimalCols({true}); }),
            "De parameter voor het doorgeven van de decimale kolommen (1) is kleiner dan het "
            "aantal kolommen (2)");
  // Too many flags end in an assertion, whereas too few gave the readable error above.
  EXPECT_THROW(p.SetDecimalCols({true, false, true}), EZylAssertion);
  EXPECT_THROW(p.SetColAlignments({taCenter}), EZylAssertion);
  // SetMoneyCols takes column indexes, not a flag for each column, and does not grow the table for
  // an unknown one.
  EXPECT_THROW(p.SetMoneyCols({5}), EListError);
}

TEST(TablePainter, InitSetsUpHeaderWidthsAndMoney) {
  TPagePainter p;
  // Leaves a table of six columns and six rows, which Init must replace with just the header row
  // and three columns.
  p.SetCellText(5, 5, "oud");
  p.Init({"Omschrijving", "Aantal", "Bedrag"}, {false, false, true}, {600000, 200000, 200000});
  EXPECT_EQ(p.RowCount(), 1);
  EXPECT_EQ(p.ColCount(), 3);
  // 600000 of 9000 is 5400, without a call of FitToPage in this test.
  EXPECT_EQ(p.GetColWidth(0), 5400);
  EXPECT_TRUE(p.GetCol(2)->GetIsGeld());
  EXPECT_FALSE(p.GetCell(2, 0)->GetIsGeld());  // a header cell is no amount
  EXPECT_EQ(p.GetCell(2, 0)->GetAlignment(), taRightJustify);
  p.AddRow({"verf", "2", "12,50"});
  EXPECT_TRUE(p.GetCell(2, 1)->GetIsGeld());
}

TEST(TablePainter, RowMoneyUnderlineAndAlignments) {
  TTablePainter p;
  p.AddRow({"a", "b", "c"});
  p.AddRow({"d", "e", "f"});
  // The row comes first here and the last column second, the reverse of GetCell.
  p.SetRowMoney(2, 1);  // cells 0..1
  EXPECT_TRUE(p.GetCell(0, 2)->GetIsGeld());
  EXPECT_TRUE(p.GetCell(1, 2)->GetIsGeld());
  EXPECT_FALSE(p.GetCell(2, 2)->GetIsGeld());
  p.SetRowUnderlineTabs(1, true);
  EXPECT_TRUE(p.GetCell(2, 1)->GetUnderlineTabs());
  EXPECT_FALSE(p.GetCell(2, 2)->GetUnderlineTabs());
  p.UnderlineLastCell();
  EXPECT_EQ(p.GetCell(2, 2)->GetFontStyles(), fsUnderline);
  p.SetColAlignments({taLeftJustify, taCenter, taRightJustify});
  EXPECT_EQ(p.GetCell(2, 1)->GetAlignment(), taRightJustify);
  p.GetCell(0, 0)->SetWidthShare(12);
  p.UpdateCellPercentages();
  EXPECT_EQ(p.GetCell(0, 0)->GetWidthShare(), 0);
}

TEST(TablePainter, FillFromGrid) {
  TTablePainter p;
  // The callback is asked by column and then row, as "1,0" for column 1 of row 0 shows. Row 0 of
  // the grid lands in row 0 of the table.
  FillTablePainterFromGrid(
      2, 3, [](int col, int row) { return std::to_string(col) + "," + std::to_string(row); }, p);
  EXPECT_EQ(p.ColCount(), 2);
  EXPECT_EQ(p.RowCount(), 3);
  EXPECT_EQ(p.GetCellText(1, 0), "1,0");
  EXPECT_EQ(p.GetCellText(0, 2), "0,2");
}

}  // namespace
