// The main window on the main-window tests' demo session, made as the start-up
// and its first activation make it, with rows selected as a click selects
// them. Shift counts as held while `shift` is set.
#pragma once

#include <memory>

#include "All/widgets/qtTestApp.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/main/mainFormU.h"
#include "UI/projectGrids/mainGridsU.h"

class TMainFormTest : public TMainSessionTest {
 protected:
  TMainFormTest() { TestApp(); }

  TMainForm& Form() {
    if (!form_) {
      form_ = std::make_unique<TMainForm>(ZylSession());
      form_->ShiftHeld = [this] { return shift; };
      form_->Prepare();
      form_->Initialise();
    }
    return *form_;
  }
  // The row of the current tab's grid that shows the object becomes current.
  void Selecteer(TObject* rij) {
    TSortGrid* g = Form().Grid(Form().CurrentTab());
    for (int row = 1; row < MainGridView::RowCount(g); ++row)
      if (MainGridView::RowObject(g, row) == rij) MainGridView::SetRow(g, row);
    Form().UpdateActies();
  }

  bool shift = false;
  std::unique_ptr<TMainForm> form_;
};
