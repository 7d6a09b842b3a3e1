// The rich-text table painter: page fitting, tab stops per cell, dropping the
// stops of empty neighbours, text fitting, the painted paragraphs and the
// painter container.
#include "documents/rtfTablePainter.h"

#include <QTextBlock>
#include <QTextCursor>

#include "All/zylFormat.h"
#include "docDescribe.h"
#include "docTestApp.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

using ::testing::ElementsAreArray;

QFont Arial11() {
  return MakeFont("arial", 11, false, false);
}
// Text widths depend on the font that is really used, so the tests measure them in the same way
// instead of fixing numbers.
int Width(const QString& text, const QFont& font = Arial11()) {
  return static_cast<int>(std::lround(TextWidthTwips(font, text)));
}

class RtfTablePainter : public DocTest {
 protected:
  // The document is prepared before a test makes its painter on it.
  RtfTablePainter() { PrepareDocument(doc_); }
  // Columns of the given widths from the left edge.
  void Columns(TRtfTablePainter& p, std::vector<int> widths) {
    // The columns must exist before their widths can be set.
    p.SetColCount(static_cast<int>(widths.size()));
    for (size_t i = 0; i < widths.size(); ++i)
      p.SetColWidth(static_cast<int>(i), widths[i]);
    // Keeps the widths as given. Fitting to the text could widen a column and shift the stops a
    // test expects.
    p.SetAutoFit(false);
  }
  QTextDocument doc_;
};

TEST_F(RtfTablePainter, FitsThePageAndKeepsShares) {
  TRtfTablePainter p(&doc_);
  // An upright page of 11906 twips less two margins of 1800 and a further 100 leaves 8206.
  EXPECT_EQ(p.TotalWidth(), 11906 - 1800 - 1800 - 100);
  Columns(p, {4103, 4103});
  TPageLayout landscape;
  landscape.landscape = true;
  SetPageLayout(doc_, landscape);
  // The layout changed after the painter was made, so this call has to look at the document's page
  // again.
  p.FitToPage();
  EXPECT_EQ(p.TotalWidth(), 16838 - 1800 - 1800 - 100);
  // Each column keeps its share: half of 8206 becomes half of 13138, which is 6569.
  EXPECT_EQ(p.GetColWidth(0), 4103 * 13138 / 8206);
}

TEST_F(RtfTablePainter, TabPositionsAndLeadingTabs) {
  TRtfTablePainter p(&doc_);
  Columns(p, {2000, 3000, 1000, 1500});
  p.SetHasHeader(false);
  p.AddRow({"a", "b", "c", "d"});
  p.GetCol(1)->SetAlignment(taRightJustify);
  p.GetCol(2)->SetAlignment(taCenter);
  p.GetCol(3)->SetIsGeld(true);
  // The columns run from 0 to 2000, 5000, 6000 and 7500. A left stop lies 10 inside the start of
  // its column, a right stop 10 before the end, and a centred one halfway, here at 5500. Money is
  // placed by its decimal separator, so the width of two decimals is kept free behind it.
  EXPECT_EQ(p.TabPosOfCell(p.GetCell(0, 0)), 10);
  EXPECT_EQ(p.TabPosOfCell(p.GetCell(1, 0)), 5000 - 10);
  EXPECT_EQ(p.TabPosOfCell(p.GetCell(2, 0)), 5500);
  EXPECT_EQ(p.TabPosOfCell(p.GetCell(3, 0)), 7500 - Width(".00") - 50);
  p.GetCol(3)->SetAlignment(taRightJustify);  // no money any more: the last column
  // In the last column a right stop keeps 25 from the edge instead of 10.
  EXPECT_EQ(p.TabPosOfCell(p.GetCell(3, 0)), 7500 - 25);
  // Left text in the first column starts at the margin and needs no tab. Any cell that is aligned
  // to the right does, even the first.
  EXPECT_FALSE(p.NeedsTab(p.GetCell(0, 0)));
  p.GetCol(0)->SetAlignment(taRightJustify);
  EXPECT_TRUE(p.NeedsTab(p.GetCell(0, 0)));
}

struct TNeighbourCase {
  const char* name;
  std::vector<std::string> texts;
  std::vector<uint8_t> alignments;  // per column; 9 = money
  // One flag per column, in the order in which Tabs() gives the stops of a row.
  std::vector<bool> enabled;
};

// With "a", "", "", "d" the two empty stops go, so the text of a may run on to d. With "a", "",
// "b", "", "c" the empty cell after b keeps its stop, because b itself stands at a stop. Centred
// cells never give up theirs. The alignments are 0 for left, 1 for right and 2 for centred.
const TNeighbourCase kNeighbours[] = {
    {"LeftTextRunsOverEmptyCells", {"a", "", "", "d"}, {0, 0, 0, 0}, {false, false, false, true}},
    {"AStopWithTextIsNoStartingPoint",
     {"a", "", "b", "", "c"},
     {0, 0, 0, 0, 0},
     {false, false, true, true, true}},
    {"RightTextRunsOverEmptyCellsToItsLeft", {"", "", "c"}, {0, 1, 1}, {false, false, true}},
    {"MoneyAfterALabel", {"Totaal", "", "12,50"}, {0, 0, 9}, {false, false, true}},
    {"CentredCellsKeepTheirStops", {"a", "", "c"}, {2, 2, 2}, {true, true, true}},
    {"EmptyRowDropsAllButTheFirst", {"", "", ""}, {0, 0, 0}, {false, false, false}},
    {"RightAfterLeftText", {"a", "", "b"}, {0, 0, 1}, {false, false, true}},
};

class RtfTablePainterNeighbours : public RtfTablePainter,
                                  public ::testing::WithParamInterface<TNeighbourCase> {};

TEST_P(RtfTablePainterNeighbours, DropsTheStopsOfEmptyNeighbours) {
  const TNeighbourCase& tc = GetParam();
  TRtfTablePainter p(&doc_);
  Columns(p, std::vector<int>(tc.texts.size(), 1500));
  p.SetHasHeader(false);
  p.AddRow(tc.texts);
  // The alignments must be set before BuildTabs, which decides from them which stops can go.
  for (size_t i = 0; i < tc.alignments.size(); ++i)
    tc.alignments[i] == 9 ? p.GetCol(static_cast<int>(i))->SetIsGeld(true)
                          : p.GetCol(static_cast<int>(i))->SetAlignment(tc.alignments[i]);
  // Without a header, row 0 is the row just added. The painter holds the stops of one row at a
  // time.
  p.BuildTabs(0);
  std::vector<bool> enabled;
  for (const TTabInfo* tab : p.Tabs())
    enabled.push_back(tab->enabled);
  EXPECT_THAT(enabled, ElementsAreArray(tc.enabled));
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfTablePainterNeighbours, ::testing::ValuesIn(kNeighbours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtfTablePainter, FitsCellTexts) {
  const QFont font = Arial11();
  // Blanks at the end are cut off before the text is measured.
  EXPECT_EQ(TRtfTablePainter::FitCellText("kort   ", 3000, font), "kort");
  // A column this narrow shows two dots whatever the cell holds, even when it is empty.
  EXPECT_EQ(TRtfTablePainter::FitCellText("kort", 109, font), "..");
  EXPECT_EQ(TRtfTablePainter::FitCellText("", 109, font), "..");
  const QString longText = "Grondverf buitenwerk, twee lagen op het houtwerk";
  const QString fitted = TRtfTablePainter::FitCellText(longText, 2000, font);
  EXPECT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
  // 100 twips of the column stay free, so a width of 2000 leaves 1900 for the text and its dots
  // together.
  EXPECT_LE(Width(fitted, font), 2000 - 100);
  // One character more would not have fitted.
  const QString kept = fitted.chopped(3);
  EXPECT_GT(Width(longText.left(kept.size() + 1) + "...", font), 1900);
  // Only 50 twips are left here, too few for any letter, but the three dots are still returned
  // whole.
  EXPECT_EQ(TRtfTablePainter::FitCellText(longText, 150, font), "...");
}

// How much room a left-aligned text gets: up to the next cell with text, and
// into that cell when it is right-aligned or centred and leaves room.
TEST_F(RtfTablePainter, LeftTextRunsOnToTheNextCellWithText) {
  struct TCase {
    std::vector<std::string> row;
    uint8_t secondAlignment;
    const char* painted;
  };
  // Wider than a column and than a column with half a centred neighbour's
  // room, narrower than one with a right-aligned neighbour's room.
  const std::string text = "Kozijnen buitenzijde voor";
  const TCase cases[] = {
      {{text, "", "", "x"}, taLeftJustify, "Kozijnen buitenzijde voor\tx"},
      // "b" is no starting point of its own: the empty cell after it keeps
      // its stop.
      {{text, "b", "", "x"}, taLeftJustify, "Kozijnen bui...\tb\t\tx"},
      {{text, "2", "", "x"}, taRightJustify, "Kozijnen buitenzijde voor\t2\t\tx"},
      {{text, "2", "", "x"}, taCenter, "Kozijnen buitenzijd...\t2\t\tx"},
  };
  const int width = Width(QString::fromStdString(text));
  // These two checks hold the text between the bounds the cases rely on. If "2" is 122 twips wide,
  // half the room beside it gives 1500 + 689 - 100 = 2089 and all of it 1500 + 1378 - 100 = 2778.
  // Another font could otherwise make a case pass or fail for the wrong reason.
  ASSERT_GT(width, 1500 + (1500 - Width("2")) / 2 - 100);
  ASSERT_LE(width, 1500 + (1500 - Width("2")) - 100);
  for (const TCase& c : cases) {
    QTextDocument doc;
    PrepareDocument(doc);
    TRtfTablePainter p(&doc);
    Columns(p, {1500, 1500, 1500, 1500});
    p.SetHasHeader(false);
    p.GetCol(1)->SetAlignment(c.secondAlignment);
    p.AddRow(c.row);
    p.Paint();
    // Without a header the single row is the last block. A dropped stop leaves no tab in the text,
    // while an empty cell that keeps its stop does.
    EXPECT_EQ(doc.lastBlock().text().toStdString(), c.painted) << c.row[1];
  }
}

TEST_F(RtfTablePainter, AutoFitOnlyWidens) {
  TRtfTablePainter p(&doc_);
  p.SetColCount(2);
  p.SetColWidth(1, 9000);
  p.AddRow({"Omschrijving", "x"});
  p.AutoFitCols();
  // The text's own width plus 200. The second column is already wider than its text needs and
  // stays as it was.
  EXPECT_EQ(p.GetColWidth(0), Width("Omschrijving") + 200);
  EXPECT_EQ(p.GetColWidth(1), 9000);
}

// The text of each painted row as the painter wrote it.
std::vector<std::string> RowTexts(const QTextDocument& doc) {
  std::vector<std::string> texts;
  // Painting starts in a new paragraph after the one the document already had, so the first block
  // is passed over.
  for (QTextBlock b = doc.begin().next(); b.isValid(); b = b.next())
    texts.push_back(b.text().toStdString());
  return texts;
}

TEST_F(RtfTablePainter, PaintsOneParagraphPerRowWithItsStops) {
  TRtfTablePainter p(&doc_);
  // The last list holds the shares of the page width, which add up to 1000000.
  p.Init({"Omschrijving", "Aantal", "Bedrag"}, {false, false, true}, {500000, 200000, 300000});
  p.AddRow({"Grondverf buitenwerk, twee lagen op het houtwerk van de kozijnen", "2", "1.234,50"});
  p.AddRow({"Totaal", "", "99,95"});
  // Applies to the amount in the row added last, so it has to come after both rows.
  p.UnderlineLastCell();
  p.Paint();

  // The total row has one tab where the others have two, as the stop of its empty middle cell was
  // dropped.
  EXPECT_THAT(
      RowTexts(doc_),
      ElementsAreArray({"Omschrijving\tAantal\tBedrag",
                        "Grondverf buitenwerk, twee lagen op h...\t2\t1.234,50", "Totaal\t99,95"}));
  const QChar decimal(FormatSettings().DecimalSeparator);
  // Each paragraph's stops are the enabled stops of its row.
  const QTextBlock header = doc_.begin().next();
  const QTextBlock total = header.next().next();
  const int bedragEnd = p.ColEnd(2);
  // Headings do not follow the cells below them: Aantal is centred in its column, and the heading
  // of the money column ends at a right stop and not at a decimal one.
  EXPECT_EQ(twips::TabStops(header.blockFormat()),
            (std::vector<TTabStop>{{(p.ColStart(1) + p.ColEnd(1)) / 2, TTabKind::Centre, {}},
                                   {bedragEnd - 25, TTabKind::Right, {}}}));
  // The decimal stop is worked out with the font of the underlined amount.
  EXPECT_EQ(twips::TabStops(total.blockFormat()),
            (std::vector<TTabStop>{
                {bedragEnd - Width(".00", MakeFont("arial", 11, false, false, true)) - 50,
                 TTabKind::Decimal, decimal}}));

  // The header's tabs are underlined with it; the underlined amount's tab is not.
  const std::vector<TDocRun> runs = DocumentRuns(doc_);
  // The text must match as a whole, tab included. A missing run is reported, and an empty format
  // is returned so the other checks still run.
  auto runWith = [&](const QString& text) {
    for (const TDocRun& run : runs)
      if (run.text == text) return run.format;
    ADD_FAILURE() << "no run " << text.toStdString();
    return QTextCharFormat();
  };
  // Each cell is a run of its own: its text carries its column.
  EXPECT_TRUE(runWith("Omschrijving").fontUnderline());
  EXPECT_GE(runWith("Omschrijving").fontWeight(), QFont::Bold);
  EXPECT_TRUE(runWith("\tAantal").fontUnderline());
  // The column number counts from one: index 1 is stored as 2. intProperty gives 0 for a property
  // that is not there, so a number from one cannot be mistaken for no cell.
  EXPECT_EQ(runWith("\tAantal").intProperty(tablecell::Column), 2);
  EXPECT_EQ(runWith("\tAantal").intProperty(tablecell::Start), p.ColStart(1));
  EXPECT_EQ(runWith("\tAantal").intProperty(tablecell::End), p.ColEnd(1));
  EXPECT_FALSE(runWith("Totaal").fontUnderline());
  // The tab before the amount is a run apart from it, unlike the headings, where tab and text form
  // one run.
  EXPECT_FALSE(runWith("\t").fontUnderline());
  EXPECT_TRUE(runWith("99,95").fontUnderline());
  EXPECT_EQ(runWith("99,95").fontPointSize(), 11);
}

TEST_F(RtfTablePainter, HeaderTextIsNeverShortened) {
  TRtfTablePainter p(&doc_);
  Columns(p, {600, 600});
  p.SetHeaders({"Een lange kolomkop", "x"});
  p.AddRow({"Een lange celtekst", "x"});
  p.GetCol(1)->SetAlignment(taRightJustify);
  p.Paint();
  // Both texts are wider than 600 twips. The heading runs on past its column, and the cell is cut
  // to fit.
  EXPECT_THAT(RowTexts(doc_), ElementsAreArray({"Een lange kolomkop\tx", "Een lan...\tx"}));
}

TEST_F(RtfTablePainter, PaintedTableSurvivesRtf) {
  TRtfTablePainter p(&doc_);
  p.Init({"Artikel", "Prijs"}, {false, true}, {700000, 300000});
  p.AddRow({QString::fromUtf8("Muurverf wit, 10 liter").toStdString(), "€ 89,95"});
  p.Paint();
  QTextDocument back;
  ReadRtf(back, WriteRtf(doc_));
  // Compares the painted stops, runs and cell marks as far as Describe shows them.
  EXPECT_EQ(docdescribe::Describe(back), docdescribe::Describe(doc_));
}

TEST_F(RtfTablePainter, Container) {
  EXPECT_THROW(TRtfTablePainterContainer(nullptr), EZylAssertion);
  TRtfTablePainterContainer container(&doc_);
  EXPECT_EQ(container.Current(), nullptr);
  // On an empty container this returns 0 and changes nothing. After a real removal the result is
  // the number of painters left minus one: 0 when one of two is gone, -1 when the last one is.
  EXPECT_EQ(container.RemoveLast(), 0);
  EXPECT_EQ(container.Current(), nullptr);
  TRtfTablePainter* first = container.AddPainter();
  TRtfTablePainter* second = container.AddPainter();
  EXPECT_EQ(container.Current(), second);
  EXPECT_EQ(second->Document(), &doc_);
  EXPECT_EQ(container.RemoveLast(), 0);
  EXPECT_EQ(container.Current(), first);
  EXPECT_EQ(container.RemoveLast(), -1);
  EXPECT_EQ(container.Current(), nullptr);
}

}  // namespace
