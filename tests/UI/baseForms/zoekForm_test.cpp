// The grid's search bar as the user drives it: the text is searched, the
// button walks the hits as "Volgende (i/n)", a changed text returns it to
// "Zoek", an empty text disables it and removes the colouring, and freeing
// the bar gives the grid its own handlers back.
#include "UI/baseForms/ZoekFormU.h"

#include <gtest/gtest.h>

#include "All/widgets/zylControls.h"
#include "classes/namedLiSearcher.h"
#include "compon/gridTestSupport.h"

namespace {

class ZoekFormTest : public GridTest {
 protected:
  ZoekFormTest() {
    FillThree();
    grid->SetCells(1, 2, "JANUARI");
    grid->SetCells(2, 3, "jan");
    panel = new QWidget(&form);
    panel->setGeometry(10, 250, 500, 60);
    bar = new TzoekForm(
        &form, panel, [this](QLineEdit*) { ++found; }, TNamedListSearcher::StaticClass());
    bar->move(10, 0);
    bar->show();
    bar->StartSearch(grid, "", 0x80FF80, clBlack, true);
  }
  void Press() {
    QTest::mouseClick(bar->ZoekBtn, Qt::LeftButton);
    QApplication::processEvents();
  }
  std::string Caption() const { return FromQString(bar->ZoekBtn->text()); }

  QWidget* panel;
  TzoekForm* bar;
  int found = 0;
};

TEST_F(ZoekFormTest, TheButtonSearchesThenWalksTheHits) {
  EXPECT_EQ(Caption(), "Zoek");
  EXPECT_NE(dynamic_cast<TNamedListSearcher*>(bar->Searcher()), nullptr);
  QTest::keyClicks(bar->edSearch, "jan");
  Press();
  EXPECT_EQ(Caption(), "Volgende (1/3)");
  EXPECT_EQ(grid->Row(), 1);  // Jansen
  EXPECT_EQ(found, 1);
  std::vector<std::string> captions;
  std::vector<int> rows;
  for (int i = 0; i < 4; ++i) {
    Press();
    captions.push_back(Caption());
    rows.push_back(grid->Row());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Volgende (2/3)", "Volgende (3/3)",
                                                "Volgende (1/3)", "Volgende (2/3)"}));
  EXPECT_EQ(rows, (std::vector<int>{2, 3, 1, 2}));
  EXPECT_EQ(grid->GetSelectedColor(1, 2), 0x80FF80u);

  QTest::keyClick(bar->edSearch, Qt::Key_X);
  EXPECT_EQ(Caption(), "Zoek");
  QTest::keyClick(bar->edSearch, Qt::Key_Return);  // Enter searches too
  EXPECT_EQ(Caption(), "Zoek (0)");
  EXPECT_EQ(ui.beeps, 1);
  bar->edSearch->clear();
  EXPECT_FALSE(bar->Zoek->isEnabled());
  TFormatOptions format;
  TEditorKind kind;
  grid->GetCellFormat(1, 2, format, kind);
  EXPECT_NE(format.Brush.Color, 0x80FF80u);
  EXPECT_TRUE(bar->edSearch->text().isEmpty());
}

// The release of an Enter whose press closed a dialog lands in the field
// once the dialog is gone: only an Enter pressed in the field searches.
TEST_F(ZoekFormTest, OnlyAnEnterPressedInTheFieldSearches) {
  QTest::keyClicks(bar->edSearch, "jan");
  QTest::keyRelease(bar->edSearch, Qt::Key_Return);
  EXPECT_EQ(Caption(), "Zoek");
  EXPECT_EQ(found, 0);
  QTest::keyClick(bar->edSearch, Qt::Key_Return);
  EXPECT_EQ(Caption(), "Volgende (1/3)");
  EXPECT_EQ(found, 1);
}

TEST_F(ZoekFormTest, FreeingTheBarGivesTheGridItsHandlersBack) {
  TGridSearcher* searcher = bar->GridSearcher();
  ASSERT_NE(searcher, nullptr);
  EXPECT_TRUE(grid->OnGetCellFormat);  // taken over while the bar searches
  bar->StartSearch(grid, "", 0x80FF80, clBlack, true);
  EXPECT_EQ(bar->GridSearcher(), searcher);  // the same text keeps the searcher
  delete bar;
  EXPECT_FALSE(grid->OnGetCellFormat);
  EXPECT_FALSE(grid->OnGetSelectedColors);
  EXPECT_FALSE(grid->OnCellValidate);
}

}  // namespace
