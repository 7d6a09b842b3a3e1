// A form with a sort grid of row objects for the grid tests, and the user's
// clicks and keys on its cells and header.
#pragma once

#include <QApplication>
#include <QHeaderView>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "All/widgets/qtTestApp.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"
#include "recordingUI.h"

// A row object of the grid: a person with a name, an amount and a date.
class TPerson : public TObject {
 public:
  TPerson(std::string name, std::string amount, std::string date)
      : Name(std::move(name)), Amount(std::move(amount)), Date(std::move(date)) {}
  std::string Name, Amount, Date;
};

class GridTest : public WidgetTest {
 protected:
  GridTest() {
    form.resize(520, 320);
    grid = new TSortGrid(&form);
    grid->setGeometry(10, 10, 500, 300);
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
  }

  // Columns Naam, Aantal, Datum; one row per person, the person as row object.
  void Fill(const std::vector<TPerson*>& people) {
    SetGridHeaders(grid, {"Naam", "Aantal", "Datum"});
    grid->SetRowCount(static_cast<int>(people.size()) + 1);
    for (size_t i = 0; i < people.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      grid->SetCells(0, r, people[i]->Name);
      grid->SetCells(1, r, people[i]->Amount);
      grid->SetCells(2, r, people[i]->Date);
      grid->SetRowObject(r, people[i]);
    }
    for (int c = 0; c < 3; ++c)
      grid->SetColWidths(c, 140);
  }
  TPerson* Person(const char* name, const char* amount, const char* date) {
    people.push_back(std::make_unique<TPerson>(name, amount, date));
    return people.back().get();
  }
  void FillThree() {
    Fill({Person("Jansen", "12", "3-4-2021"), Person("Bakker", "7", "1-1-2020"),
          Person("de Vries", "30", "15-6-2019")});
  }

  QPoint Center(int col, int row) const { return grid->CellRect(col, row).center(); }
  QPoint RightEdge(int col, int row) const {
    const QRect r = grid->CellRect(col, row);
    return QPoint(r.right() - 4, r.center().y());
  }
  // The click lands where a pointer would: on the editor when it lies over
  // the cell, else on the grid's viewport.
  void Click(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    ClickAt(Center(col, row), mods, button);
  }
  void ClickAt(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
    QWidget* target = grid->viewport()->childAt(at);
    if (target == nullptr || !target->isVisible()) target = grid->viewport();
    QTest::mouseClick(target, button, mods, target->mapFrom(grid->viewport(), at));
    QApplication::processEvents();
  }
  void ClickHeader(int col, Qt::MouseButton button = Qt::LeftButton) {
    QHeaderView* h = grid->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), button, Qt::NoModifier, at);
    QApplication::processEvents();
  }
  // The key goes where the focus is (the grid or its editor).
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : grid, key, mods);
    QApplication::processEvents();
  }
  void Type(const char* text) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClicks(target ? target : grid, text);
    QApplication::processEvents();
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> texts;
    for (int r = 1; r < grid->RowCount(); ++r)
      texts.push_back(grid->Cells(col, r));
    return texts;
  }

  TRecordingUI ui;
  QWidget form;
  TSortGrid* grid;
  std::vector<std::unique_ptr<TPerson>> people;
};
