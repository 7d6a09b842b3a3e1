// The pointer on a grid edited in place as a hand moves it: a press lands on
// the editor where it lies over the cell, else on the grid's viewport; a
// double click is two presses within the double-click time, the second on
// what the first one put over the cell.
#pragma once

#include <QApplication>
#include <QtTest/QTest>

#include "compon/MyGrids.h"

inline QWidget* WidgetUnderPointer(TMyCustomGrid* grid, QPoint at) {
  QWidget* target = grid->viewport()->childAt(at);
  return target != nullptr && target->isVisible() ? target : grid->viewport();
}

inline void DoubleClickCell(TMyCustomGrid* grid, int col, int row) {
  const QPoint at = grid->CellRect(col, row).center();
  QWidget* first = WidgetUnderPointer(grid, at);
  QTest::mouseClick(first, Qt::LeftButton, {}, first->mapFrom(grid->viewport(), at));
  QApplication::processEvents();
  // QTest puts the double-click time between clicks so that they stay
  // single; a hand's second press comes well within it.
  QTest::lastMouseTimestamp -= QApplication::doubleClickInterval() - 50;
  QWidget* second = WidgetUnderPointer(grid, at);
  const QPoint p = second->mapFrom(grid->viewport(), at);
  QTest::mousePress(second, Qt::LeftButton, {}, p);
  QTest::mouseDClick(second, Qt::LeftButton, {}, p);
  QTest::mouseRelease(second, Qt::LeftButton, {}, p);
  QApplication::processEvents();
}
