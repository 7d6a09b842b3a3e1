// Dragging with grids: a grid as drop target (its drag events, scrolling on
// under a drag, drags over its header, editor and date picker count as drags
// over the grid), a grid as drag source (from a selected row, from its
// in-place editor, automatically), and cancelling a drag by a double click.
// Drags run through a scripted drag loop that sends the events the user's
// mouse would cause.
#include <gtest/gtest.h>

#include <QDrag>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <set>

#include "gridTestSupport.h"

namespace {

// One drag event as Qt delivers it; answers whether the target accepted it.
bool SendDragEvent(QWidget* to, QEvent::Type type, QPoint at, const QMimeData* data) {
  const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
  if (type == QEvent::DragLeave) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(to, &leave);
    return false;
  }
  if (type == QEvent::Drop) {
    QDropEvent drop(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &drop);
    return drop.isAccepted();
  }
  if (type == QEvent::DragEnter) {
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &enter);
    return enter.isAccepted();
  }
  QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(to, &move);
  return move.isAccepted();
}

void SendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               unsigned long time) {
  const Qt::MouseButton button =
      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButton(Qt::LeftButton);
  QMouseEvent e(type, at, to->mapToGlobal(at), button, buttons, Qt::NoModifier);
  e.setTimestamp(time);
  QApplication::sendEvent(to, &e);
}

struct TDragOverCall {
  QObject* source;
  TGridCoord cell;
  TDragState state;
  bool operator==(const TDragOverCall&) const = default;
};

class DragTest : public GridTest {
 protected:
  DragTest() {
    std::vector<TPerson*> many;
    for (int i = 0; i < 30; ++i)
      many.push_back(Person(("p" + std::to_string(i)).c_str(), std::to_string(i).c_str(), ""));
    Fill(many);
    grid->SetDefaultRowHeight(24);
    grid->resize(500, 250);  // a partly shown row below the last whole one
    QApplication::processEvents();
    grid->OnDragOver = [this](QObject*, QObject* source, int x, int y, TDragState state,
                              bool& accept) {
      overCalls.push_back({source, grid->MouseCoord(x, y), state});
      accept = acceptRows.empty() || acceptRows.count(grid->MouseCoord(x, y).Y) > 0;
    };
    grid->OnDragDrop = [this](QObject*, QObject* source, int x, int y) {
      drops.push_back({source, grid->MouseCoord(x, y), dsDragMove});
    };
  }
  ~DragTest() override { SetControlDragRunner(previousRunner); }

  QWidget* View() const { return grid->viewport(); }
  QPoint At(int col, int row) const {
    const QRect r = grid->CellRect(col, row);
    return {r.center().x(), r.top() + 2};
  }
  QPoint HeaderAt(int col) const {
    const QHeaderView* h = grid->horizontalHeader();
    return {h->sectionViewportPosition(col) + 10, h->height() / 2};
  }
  // Plays a drag: runs `script` as the user's mouse during the drag and
  // answers `target` as the control that took it.
  void ScriptDrag(std::function<void(QDrag&)> script, QObject* target) {
    SetControlDragRunner([this, script, target](QDrag& drag) -> QObject* {
      ++dragRuns;
      const auto* data = dynamic_cast<const TControlDragData*>(drag.mimeData());
      dragSource = data ? data->Source() : nullptr;
      script(drag);
      return target;
    });
  }

  QWidget other;  // the source of drags from outside the grid
  TControlDragData fromOther{&other};
  std::vector<TDragOverCall> overCalls;
  std::vector<TDragOverCall> drops;
  std::set<int> acceptRows;  // empty: every row
  int dragRuns = 0;
  QObject* dragSource = nullptr;
  TControlDragRunner previousRunner = SetControlDragRunner({});
};

TEST_F(DragTest, TheGridTellsItsFormAboutADragAndTakesOnlyAcceptedDrops) {
  acceptRows = {3};
  EXPECT_TRUE(SendDragEvent(View(), QEvent::DragEnter, At(1, 2), &fromOther));  // stays the target
  EXPECT_FALSE(SendDragEvent(View(), QEvent::DragMove, At(1, 2), &fromOther));
  EXPECT_TRUE(SendDragEvent(View(), QEvent::DragMove, At(1, 3), &fromOther));
  EXPECT_TRUE(SendDragEvent(View(), QEvent::Drop, At(1, 3), &fromOther));
  EXPECT_EQ(overCalls, (std::vector<TDragOverCall>{{&other, {1, 2}, dsDragEnter},
                                                   {&other, {1, 2}, dsDragMove},
                                                   {&other, {1, 3}, dsDragMove}}));
  EXPECT_EQ(drops, (std::vector<TDragOverCall>{{&other, {1, 3}, dsDragMove}}));

  // A leave carries no point: the form hears it at the last one.
  SendDragEvent(View(), QEvent::DragEnter, At(1, 2), &fromOther);
  SendDragEvent(View(), QEvent::DragMove, At(0, 4), &fromOther);
  SendDragEvent(View(), QEvent::DragLeave, {}, nullptr);
  EXPECT_EQ(overCalls.back(), (TDragOverCall{&other, {0, 4}, dsDragLeave}));

  // Text or files dragged from elsewhere are no control drags.
  overCalls.clear();
  QMimeData text;
  text.setText("Jansen");
  EXPECT_FALSE(SendDragEvent(View(), QEvent::DragEnter, At(1, 2), &text));
  // Nor does a grid in an update take part, as a disabled control.
  grid->BeginUpdate();
  EXPECT_FALSE(SendDragEvent(View(), QEvent::DragEnter, At(1, 2), &fromOther));
  grid->EndUpdate();
  EXPECT_TRUE(overCalls.empty());
  EXPECT_EQ(drops.size(), 1u);

  // Without a handler the grid refuses every drop.
  grid->OnDragOver = nullptr;
  SendDragEvent(View(), QEvent::DragEnter, At(1, 2), &fromOther);
  EXPECT_FALSE(SendDragEvent(View(), QEvent::DragMove, At(1, 3), &fromOther));
}

TEST_F(DragTest, ADragScrollsOnAtTheBottomAndBackOverTheHeader) {
  acceptRows = {-2};  // the grid refuses the drag and still scrolls under it
  const int visible = grid->VisibleRowCount();
  ASSERT_GT(visible, 3);
  ASSERT_LT(grid->CellRect(0, 1 + visible).top(), View()->height());  // partly shown
  SendDragEvent(View(), QEvent::DragEnter, At(1, 2), &fromOther);
  SendDragEvent(View(), QEvent::DragMove, At(1, visible), &fromOther);  // the last whole row
  EXPECT_EQ(grid->TopRow(), 1);
  for (int i = 1; i <= 3; ++i) {
    SendDragEvent(View(), QEvent::DragMove, At(1, grid->TopRow() + visible), &fromOther);
    EXPECT_EQ(grid->TopRow(), 1 + i);
  }
  QWidget* header = grid->horizontalHeader()->viewport();
  SendDragEvent(header, QEvent::DragEnter, HeaderAt(1), &fromOther);
  EXPECT_EQ(grid->TopRow(), 3);
  SendDragEvent(header, QEvent::DragMove, HeaderAt(1), &fromOther);
  SendDragEvent(header, QEvent::DragMove, HeaderAt(1), &fromOther);
  EXPECT_EQ(grid->TopRow(), 1);  // not above the first data row
  EXPECT_EQ(overCalls.back(), (TDragOverCall{&other, {1, 0}, dsDragMove}));
  SendDragEvent(header, QEvent::DragLeave, {}, nullptr);
  EXPECT_TRUE(drops.empty());
}

TEST_F(DragTest, DragsOverTheEditorAndTheDatePickerAreDragsOverTheGrid) {
  grid->SetOptions(grid->Options() | goEditing);
  grid->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = true; };
  grid->OnGetCellFormat = [](QObject*, int col, int, TGridDrawState, TFormatOptions&,
                             TEditorKind& kind) { kind = col == 2 ? ekDate : ekEdit; };
  grid->OnGetDate = [](QObject*, int, int, int&, int&, TDateTime&) {};
  Click(1, 2);
  TInplaceEdit* editor = grid->InplaceEditor();
  ASSERT_TRUE(editor && editor->isVisible());
  const QPoint inEditor(5, 3);
  SendDragEvent(editor, QEvent::DragEnter, inEditor, &fromOther);
  EXPECT_TRUE(SendDragEvent(editor, QEvent::Drop, inEditor, &fromOther));
  const QPoint asGrid = editor->mapTo(View(), inEditor);
  EXPECT_EQ(overCalls.back(),
            (TDragOverCall{&other, grid->MouseCoord(asGrid.x(), asGrid.y()), dsDragEnter}));
  EXPECT_EQ(drops.back(), (TDragOverCall{&other, {1, 2}, dsDragMove}));

  Click(2, 3);
  TXDateTimePicker* picker = grid->DatePicker();
  ASSERT_TRUE(picker && picker->isVisible());
  EXPECT_TRUE(SendDragEvent(picker, QEvent::DragEnter, QPoint(4, 4), &fromOther));
  EXPECT_TRUE(SendDragEvent(picker, QEvent::DragMove, QPoint(4, 4), &fromOther));
  EXPECT_TRUE(SendDragEvent(picker, QEvent::Drop, QPoint(4, 4), &fromOther));
  EXPECT_EQ(drops.back(), (TDragOverCall{&other, {2, 3}, dsDragMove}));
}

TEST_F(DragTest, DraggingSelectedRowsDragsTheGridToAnotherControl) {
  TSortGrid target(&form);
  target.setGeometry(10, 10, 200, 100);
  QObject* dropSource = nullptr;
  target.OnDragOver = [](QObject*, QObject*, int, int, TDragState, bool&) {};
  target.OnDragDrop = [&](QObject*, QObject* source, int, int) { dropSource = source; };
  std::vector<std::string> events;
  grid->OnStartDrag = [&](QObject* sender) {
    events.push_back(sender == grid ? "start" : "start?");
  };
  grid->OnEndDrag = [&](QObject* sender, QObject* to, int, int) {
    events.push_back(sender == grid && to == &target ? "end on target" : "end?");
  };
  ScriptDrag(
      [&](QDrag& drag) {
        events.push_back(grid->Dragging() ? "dragging" : "not dragging");
        SendDragEvent(target.viewport(), QEvent::DragEnter, QPoint(5, 5), drag.mimeData());
        SendDragEvent(target.viewport(), QEvent::Drop, QPoint(5, 5), drag.mimeData());
      },
      &target);
  grid->SetMultiSelect(true);
  Click(0, 2);
  const QPoint from = At(0, 2);
  SendMouse(View(), QEvent::MouseButtonPress, from, Qt::LeftButton, 1000);
  SendMouse(View(), QEvent::MouseMove, from + QPoint(0, 8), Qt::LeftButton, 1010);
  EXPECT_EQ(dragRuns, 0);  // not beyond 10 pixels yet
  SendMouse(View(), QEvent::MouseMove, from + QPoint(11, 0), Qt::LeftButton, 1020);
  EXPECT_EQ(dragRuns, 1);
  EXPECT_EQ(dragSource, grid);
  EXPECT_EQ(dropSource, grid);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "dragging", "end on target"}));
  EXPECT_FALSE(grid->Dragging());

  // A press on a row that is not selected starts no drag.
  const QPoint row4 = At(0, 4);
  SendMouse(View(), QEvent::MouseButtonPress, row4, Qt::LeftButton, 5000);
  SendMouse(View(), QEvent::MouseMove, row4 + QPoint(20, 0), Qt::LeftButton, 5010);
  SendMouse(View(), QEvent::MouseButtonRelease, row4 + QPoint(20, 0), Qt::NoButton, 5020);
  EXPECT_EQ(dragRuns, 1);
}

TEST_F(DragTest, ADoubleClickCancelsTheDrag) {
  QObject* endedOn = &other;
  int doubleClicks = 0;
  grid->OnDblClick = [&](QObject*) { ++doubleClicks; };
  grid->OnEndDrag = [&](QObject*, QObject* to, int, int) { endedOn = to; };
  ScriptDrag(
      [&](QDrag& drag) {
        SendMouse(View(), QEvent::MouseButtonDblClick, At(1, 3), Qt::LeftButton, 3000);
        EXPECT_TRUE(ControlDragCancelled());
        SendDragEvent(View(), QEvent::DragEnter, At(1, 3), drag.mimeData());
        SendDragEvent(View(), QEvent::Drop, At(1, 3), drag.mimeData());
      },
      grid);
  grid->BeginDrag();
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(endedOn, nullptr);  // the drop after the cancel took nothing
  EXPECT_FALSE(ControlDragRunning());
}

class EditorDragTest : public DragTest {
 protected:
  EditorDragTest() {
    grid->SetOptions(grid->Options() | goEditing);
    grid->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = true; };
    grid->OnDblClick = [this](QObject*) { ++doubleClicks; };
    ScriptDrag([](QDrag&) {}, nullptr);
  }
  // A press on a cell at `time` shows the editor there.
  TInplaceEdit* EditCell(int col, int row, unsigned long time) {
    Click(col, row);
    SendMouse(View(), QEvent::MouseButtonPress, At(col, row), Qt::LeftButton, time);
    SendMouse(View(), QEvent::MouseButtonRelease, At(col, row), Qt::NoButton, time + 10);
    TInplaceEdit* editor = grid->InplaceEditor();
    EXPECT_TRUE(editor && editor->isVisible() && editor->hasFocus());
    return editor;
  }
  int doubleClicks = 0;
};

TEST_F(EditorDragTest, PullingOutOfTheEditorDragsTheGrid) {
  TInplaceEdit* editor = EditCell(1, 2, 10000);
  const int interval = QApplication::doubleClickInterval();
  const unsigned long press = 10000 + 3 * interval;
  SendMouse(editor, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton, press);
  SendMouse(editor, QEvent::MouseMove, QPoint(8, 4), Qt::LeftButton, press + 10);
  EXPECT_EQ(dragRuns, 0);  // still inside
  SendMouse(editor, QEvent::MouseMove, QPoint(-3, 4), Qt::LeftButton, press + 20);
  EXPECT_EQ(dragRuns, 1);
  EXPECT_EQ(dragSource, grid);  // the grid is dragged, not the editor
  EXPECT_EQ(doubleClicks, 0);
  SendMouse(editor, QEvent::MouseMove, QPoint(-9, 4), Qt::LeftButton, press + 30);
  EXPECT_EQ(dragRuns, 1);  // once per press
}

TEST_F(EditorDragTest, ADragSoonAfterAPressIsADoubleClick) {
  TInplaceEdit* editor = EditCell(1, 2, 20000);
  const int interval = QApplication::doubleClickInterval();
  // Later than a double click, sooner than twice that.
  const unsigned long press = 20000 + interval + interval / 2;
  SendMouse(editor, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton, press);
  SendMouse(editor, QEvent::MouseMove, QPoint(-3, 4), Qt::LeftButton, press + 10);
  QApplication::processEvents();  // the double click is posted
  EXPECT_EQ(dragRuns, 0);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(grid->Row(), 2);  // on the editor's cell
  EXPECT_EQ(grid->Col(), 1);
}

TEST_F(EditorDragTest, AnAutomaticDragModeReachesTheEditorAndThePicker) {
  grid->OnGetCellFormat = [](QObject*, int col, int, TGridDrawState, TFormatOptions&,
                             TEditorKind& kind) { kind = col == 2 ? ekDate : ekEdit; };
  grid->OnGetDate = [](QObject*, int, int, int&, int&, TDateTime&) {};
  TInplaceEdit* editor = EditCell(1, 2, 30000);
  EXPECT_EQ(editor->DragMode(), dmManual);
  grid->SetDragMode(dmAutomatic);
  EXPECT_EQ(editor->DragMode(), dmAutomatic);
  EXPECT_EQ(grid->DatePicker()->DragMode(), dmAutomatic);

  const unsigned long press = 30000 + 3 * QApplication::doubleClickInterval();
  const int distance = QApplication::startDragDistance();
  SendMouse(editor, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton, press);
  SendMouse(editor, QEvent::MouseMove, QPoint(4 + distance, 4), Qt::LeftButton, press + 10);
  EXPECT_EQ(dragRuns, 1);  // inside the editor, beyond the drag distance
  EXPECT_EQ(dragSource, grid);
  SendMouse(editor, QEvent::MouseButtonRelease, QPoint(4 + distance, 4), Qt::NoButton, press + 20);

  // The grid itself drags from any data cell.
  SendMouse(View(), QEvent::MouseButtonPress, At(0, 5), Qt::LeftButton, press + 5000);
  SendMouse(View(), QEvent::MouseMove, At(0, 5) + QPoint(distance, 0), Qt::LeftButton,
            press + 5010);
  EXPECT_EQ(dragRuns, 2);

  // And so does the date picker, from its text.
  Click(2, 4);
  ASSERT_TRUE(grid->DatePicker()->isVisible());
  auto* text = grid->DatePicker()->findChild<QLineEdit*>();
  SendMouse(text, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton, press + 9000);
  SendMouse(text, QEvent::MouseMove, QPoint(4 + distance, 4), Qt::LeftButton, press + 9010);
  EXPECT_EQ(dragRuns, 3);
  EXPECT_EQ(dragSource, grid);
}

}  // namespace
