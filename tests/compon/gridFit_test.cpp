// Grid columns that show their content whole: widths set before the grid is
// shown are laid out on the width it is shown with, and a shown column is at
// least as wide as its widest value and header word (unless the user sized
// it), the header as high as its wrapped captions. Qt's tables follow.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTableWidget>

#include "compon/wholeColumnsU.h"
#include "gridTestSupport.h"

namespace {

void Events() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

int TextWidth(const TSortGrid& grid, const char* text) {
  return QFontMetrics(grid.font()).horizontalAdvance(QString::fromUtf8(text));
}

TEST(GridFit, SharesSetBeforeTheGridIsShownFollowTheWidthItIsShownWith) {
  TestApp();
  // A grid in a layout has no width of its own until the window is shown.
  QWidget window;
  auto* grid = new TSortGrid(&window);
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid);
  SetGridHeaders(grid, {"a", "b", "c"});
  grid->SetColShare(0, 0.5);
  grid->SetColShare(1, 0.25);
  window.resize(800, 300);
  window.show();
  Events();
  // Within the pixel the layout's own rounding takes.
  EXPECT_NEAR(grid->ColWidths(0), 400, 1);
  EXPECT_NEAR(grid->ColWidths(1), 200, 1);
}

TEST_F(GridTest, ColumnsAreAtLeastAsWideAsTheirValuesAndHeaderWords) {
  FillThree();
  grid->SetCells(0, 0, "arbeid\ntijd");
  grid->SetCells(1, 2, "10,40 m2");
  grid->SetCells(2, 0, "breedte (cm)");
  for (int c = 0; c < 3; ++c)
    grid->SetColWidths(c, 12);
  grid->SetColWidths(2, 40);
  Events();
  EXPECT_GE(grid->ColWidths(0), TextWidth(*grid, "arbeid") + 4);
  EXPECT_GE(grid->ColWidths(1), TextWidth(*grid, "10,40 m2") + 4);
  // A caption that wraps at its space needs both its lines in the header.
  EXPECT_GE(grid->RowHeights(0), 2 * QFontMetrics(grid->font()).height());
  // Wide enough columns keep their width; a column the user narrows stays.
  grid->SetColWidths(1, 300);
  grid->horizontalHeader()->resizeSection(0, 15);
  grid->SetCells(0, 3, "een veel langere naam dan eerst");
  Events();
  EXPECT_EQ(grid->ColWidths(1), 300);
  EXPECT_EQ(grid->ColWidths(0), 15);
}

TEST(TableFit, QtsTablesWidenToTheirHeadersAndValues) {
  TestApp();
  QTableWidget table(2, 2);
  table.setHorizontalHeaderLabels({QStringLiteral("aanmaakdatum"), QStringLiteral("x")});
  table.setItem(0, 1, new QTableWidgetItem(QStringLiteral("Schilderwerk woning DEMO")));
  table.setColumnWidth(0, 20);
  table.setColumnWidth(1, 20);
  KeepColumnsWhole(table);
  table.show();
  Events();
  const QFontMetrics fm(table.font());
  EXPECT_GT(table.columnWidth(0), fm.horizontalAdvance(QStringLiteral("aanmaakdatum")));
  EXPECT_GT(table.columnWidth(1), fm.horizontalAdvance(QStringLiteral("Schilderwerk woning DEMO")));
  // Later values widen it too.
  table.setItem(1, 1, new QTableWidgetItem(QStringLiteral("Schilderwerk woning DEMO en meer")));
  Events();
  EXPECT_GT(table.columnWidth(1),
            fm.horizontalAdvance(QStringLiteral("Schilderwerk woning DEMO en meer")));
}

}  // namespace
