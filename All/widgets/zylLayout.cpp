// Run-time layout of controls.
#include "All/widgets/zylLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/zylBase.h"
#include "All/zylFormat.h"

namespace {

// Every routine here that measures against a parent goes through this check, so a null or
// parentless (top-level) widget trips the assertion instead of being dereferenced.
QWidget* ParentOf(const QWidget* c) {
  ZYL_ASSERT(c && c->parentWidget(), "het control heeft geen parent");
  return c->parentWidget();
}

void SetLeft(QWidget* c, int x) {
  c->move(x, c->y());
}
void SetTop(QWidget* c, int y) {
  c->move(c->x(), y);
}
// isVisible() would be false for every control while the window itself is not shown, and a layout
// computed before showing would then find no controls.
bool IsShownFlag(const QWidget* c) {
  return !c->isHidden();
}

// The controls' heights or widths added up.
int SumOf(const TControlArray& controls, int (QWidget::*extent)() const) {
  int sum = 0;
  for (QWidget* c : controls)
    sum += (c->*extent)();
  return sum;
}

}  // namespace

// The result is relative to the parent's own origin. A control wider than its parent gets a
// negative x and sticks out on both sides.
void CenterHorizontally(QWidget* c) {
  SetLeft(c, (ParentOf(c)->width() - c->width()) / 2);
}
void CenterVertically(QWidget* c) {
  SetTop(c, (ParentOf(c)->height() - c->height()) / 2);
}
void CenterInParent(QWidget* c) {
  CenterHorizontally(c);
  CenterVertically(c);
}

// Both y values are used as they are, so c and panel must have the same parent; a child of panel
// would end up shifted by panel's own top.
void CenterVerticallyOn(QWidget* c, const QWidget* panel) {
  SetVerticalCenter(c, VerticalCenter(panel));
}

void CenterOnFirstLabel(const TControlArray& controls) {
  for (size_t i = 1; i < controls.size(); ++i)
    CenterVerticallyOn(controls[i], controls[0]);
}

// Only the labels move, so the edits must already be in their final place.
void AlignLabelsToEdits(const TControlArray& labels, const TControlArray& edits) {
  ZYL_ASSERT(labels.size() == edits.size(),
             Format("Er zitten %d labels en %d edits", labels.size(), edits.size()));
  for (size_t i = 0; i < labels.size(); ++i)
    CenterVerticallyOn(labels[i], edits[i]);
}

// Halves the height just as VerticalCenter does, so the two are exact inverses: y 50 and height 25
// give top 38, and 38 + 12 is 50 again.
void SetVerticalCenter(QWidget* c, int y) {
  SetTop(c, y - c->height() / 2);
}
void SetVerticalCenters(const TControlArray& controls, int y) {
  for (QWidget* c : controls)
    SetVerticalCenter(c, y);
}
int VerticalCenter(const QWidget* c) {
  return c->y() + c->height() / 2;
}
int ControlRight(const QWidget* c) {
  return c->x() + c->width();
}
int ControlBottom(const QWidget* c) {
  return c->y() + c->height();
}

void PlaceRightOf(const QWidget* a, QWidget* b, int gap) {
  SetLeft(b, a->x() + a->width() + gap);
  CenterVerticallyOn(b, a);
}

// The first control stays put and anchors the row. Each next one is placed against its
// predecessor's new position, so the order left to right matters. An empty array fails the
// assertion, as 0 + 1 is not 0.
void PlaceInRow(const TControlArray& controls, const std::vector<int>& gaps) {
  ZYL_ASSERT(gaps.size() + 1 == controls.size(), "PlaceInRow: een gat minder dan controls");
  for (size_t i = 0; i + 1 < controls.size(); ++i)
    PlaceRightOf(controls[i], controls[i + 1], gaps[i]);
}

void PlaceLeftOfX(QWidget* button, int x) {
  SetLeft(button, x - button->width());
}

void PlaceButtonAtEdit(QWidget* button, int gap, const QWidget* edit) {
  CenterVerticallyOn(button, edit);
  PlaceLeftOfX(button, edit->x() - gap);
}

// Both controls are placed from the width of a's parent, so b should share it. With a parent 400
// wide, 50 percent and gap 10, a ends at 195 and b starts at 205.
void PlaceAtPercentage(QWidget* a, QWidget* b, int percent, int gap) {
  int right = ParentOf(a)->width() * percent / 100 - gap / 2;
  SetLeft(a, right - a->width());
  SetLeft(b, right + gap);
}

// The step runs from centre to centre, not from edge to edge, so controls of different heights
// stay evenly pitched. Start 10, a first height of 20 and step 30 give centres 20, 50 and 80.
// Hidden controls take up a step too.
void StackVertically(const TControlArray& controls, int start, int step) {
  if (controls.empty()) return;
  int y = start + controls[0]->height() / 2;
  for (QWidget* c : controls) {
    SetVerticalCenter(c, y);
    y += step;
  }
}

// Hidden controls count as well. The free height is divided into one gap more than there are
// controls: parent 300, top 20, bottom 10 and three controls of 30 give (300 - 90 - 30) / 4 = 45,
// so the tops are 65, 140 and 215.
void SpreadVertically(const TControlArray& controls, int top, int bottom) {
  if (controls.empty()) return;
  const int sum = SumOf(controls, &QWidget::height);
  // The cast to int keeps the division signed. When the controls do not fit, the gap turns
  // negative and they overlap, where an unsigned divisor would give a huge number.
  int gap = (ParentOf(controls[0])->height() - sum - top - bottom) / int(controls.size() + 1);
  int y = top + gap;
  for (QWidget* c : controls) {
    SetTop(c, y);
    y += c->height() + gap;
  }
}

// An array of one control is left alone, but one visible control out of several is placed. The
// offset moves the whole stack and does not enter the step: parent 200, top 20 and two heights of
// 30 give step 40, so the first top is offset + 60.
void SpreadVisibleVertically(const TControlArray& controls, int top, int offset) {
  if (controls.size() <= 1) return;
  TControlArray visible = VisibleControls(controls);
  if (visible.empty()) return;
  const int sum = SumOf(visible, &QWidget::height);
  int step = (ParentOf(visible[0])->height() - top - sum) / int(visible.size() + 1);
  int y = offset + top + step;
  for (QWidget* c : visible) {
    SetTop(c, y);
    y += c->height() + step;
  }
}

void SpreadVisibleHorizontally(const TControlArray& controls, int margin) {
  if (controls.size() <= 1) return;
  TControlArray visible = VisibleControls(controls);
  if (visible.empty()) return;
  const int sum = SumOf(visible, &QWidget::width);
  int step = (ParentOf(visible[0])->width() - 2 * margin - sum) / int(visible.size() + 1);
  int x = margin + step;
  for (QWidget* c : visible) {
    SetLeft(c, x);
    x += c->width() + step;
  }
}

// Hidden controls are left out of the measurement, and at least one must be visible. If just one
// of several is, the margin takes up all free width and the step becomes 0, which centres it.
void CenterRowHorizontally(const TControlArray& controls, int gap) {
  TControlArray visible = VisibleControls(controls);
  ZYL_ASSERT(!visible.empty(), "CenterRowHorizontally: geen zichtbaar control");
  if (controls.size() == 1) {
    CenterHorizontally(controls[0]);
    return;
  }
  const int sum = SumOf(visible, &QWidget::width);
  int n = int(visible.size());
  int margin = (ParentOf(visible[0])->width() - sum - gap * (n - 1)) / 2;
  SpreadVisibleHorizontally(controls, margin);
}

// The row call comes first and also asserts that something is visible; hidden controls keep their
// position in both directions.
void CenterControlsInParent(const TControlArray& controls, int gap) {
  CenterRowHorizontally(controls, gap);
  for (QWidget* c : VisibleControls(controls))
    CenterVertically(c);
}

// Relative to the current position, so repeated calls add up and a negative dy moves the controls
// up.
void ShiftControlsDown(const TControlArray& controls, int dy) {
  for (QWidget* c : controls)
    SetTop(c, c->y() + dy);
}
void SetControlsLeft(const TControlArray& controls, int x) {
  for (QWidget* c : controls)
    SetLeft(c, x);
}
void SetControlsTop(const TControlArray& controls, int y) {
  for (QWidget* c : controls)
    SetTop(c, y);
}
void SetControlsWidth(const TControlArray& controls, int width) {
  for (QWidget* c : controls)
    c->resize(width, c->height());
}
void SetControlsHeight(const TControlArray& controls, int height) {
  for (QWidget* c : controls)
    c->resize(c->width(), height);
}
void AlignLeft(const TControlArray& controls, int x) {
  SetControlsLeft(controls, x);
}
// The first control's parent supplies the width for all of them, hence the check for an empty
// array before controls[0] is read.
void AlignLeftAtPercent(const TControlArray& controls, int percent) {
  if (!controls.empty()) SetControlsLeft(controls, ParentOf(controls[0])->width() * percent / 100);
}
void AlignRightAt(const TControlArray& controls, int x) {
  for (QWidget* c : controls)
    PlaceLeftOfX(c, x);
}
void AlignRightAtPercent(const TControlArray& controls, int percent) {
  if (!controls.empty()) AlignRightAt(controls, ParentOf(controls[0])->width() * percent / 100);
}
void SetControlsVisible(const TControlArray& controls, bool visible) {
  for (QWidget* c : controls)
    c->setVisible(visible);
}
void SetControlsText(const TControlArray& controls, const std::string& text) {
  const QString t = ToQString(text);
  for (QWidget* c : controls) {
    // The first matching class wins, and subclasses match too, so check boxes and radio buttons
    // are handled as QAbstractButton. A control of any other class is skipped silently.
    if (auto* l = qobject_cast<QLabel*>(c))
      l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
      b->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(c))
      e->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(c))
      g->setTitle(t);
  }
}
void SetControlsEnabled(const TControlArray& controls, bool enabled) {
  for (QWidget* c : controls)
    c->setEnabled(enabled);
}

// For a window, move() positions the frame, so the frame's size is centred and not the client
// area's. Adding the area's origin keeps the form on its own screen: area x 1920, width 1920 and
// frame 800 give x 2480. Without any screen the form stays where it is.
void CenterFormInWorkArea(QWidget* form) {
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  QRect frame = form->frameGeometry();
  form->move(area.x() + (area.width() - frame.width()) / 2,
             area.y() + (area.height() - frame.height()) / 2);
}

// Title bar and borders together; 0 as long as the window has no frame.
int FrameHeight(const QWidget* form) {
  return form->frameGeometry().height() - form->height();
}
int HalfFrameWidth(const QWidget* form) {
  return (form->frameGeometry().width() - form->width()) / 2;
}

// Grows the form by what the gap lacks and never shrinks it: room 5 with margin 12 adds 7, and an
// overlap counts as negative room. Global coordinates let control and panel have different
// parents. The panel is not moved here; that is left to the form's own layout.
void FitFormToPanel(QWidget* form, const QWidget* control, const QWidget* panel, int margin) {
  if (control->isHidden() || panel->isHidden()) return;
  int controlBottom = control->mapToGlobal(QPoint(0, control->height())).y();
  int panelTop = panel->mapToGlobal(QPoint(0, 0)).y();
  int room = panelTop - controlBottom;
  if (room < margin) form->resize(form->width(), form->height() + (margin - room));
}

// The form must be an ancestor of the panel, as mapTo() requires. Unlike FitFormToPanel, this can
// also make the form smaller.
void FitFormToPanelBottom(QWidget* form, const QWidget* panel) {
  if (panel->isHidden()) return;
  int bottom = panel->mapTo(form, QPoint(0, panel->height())).y();
  form->resize(form->width(), bottom);
}

// The form height at which the client area ends at the control's bottom, frame included: frame 30,
// control top 100 and height 40 give 170.
int CombinedHeight(const QWidget* form, const QWidget* control) {
  int offset = control->mapToGlobal(QPoint(0, 0)).y() - form->mapToGlobal(QPoint(0, 0)).y();
  return FrameHeight(form) + offset + control->height();
}

// Only inner's size counts, its position is ignored. An inner rectangle larger than outer sticks
// out on both sides.
QRect CenterRect(const QRect& outer, const QRect& inner) {
  return QRect(outer.x() + (outer.width() - inner.width()) / 2,
               outer.y() + (outer.height() - inner.height()) / 2, inner.width(), inner.height());
}
int RectWidth(const QRect& r) {
  return r.width();
}
int RectHeight(const QRect& r) {
  return r.height();
}

// A picture smaller than the box is not enlarged. Otherwise the tighter side decides: 800 x 400 in
// 200 x 200 compares 80000 with 160000, so width rules and 200/800 gives 200 x 100.
// Cross-multiplying in 64 bits avoids rounding and overflow.
std::pair<int, int> ScaleToFitFactor(int pictureWidth, int pictureHeight, int boxWidth,
                                     int boxHeight) {
  if (pictureWidth < boxWidth && pictureHeight <= boxHeight) return {1, 1};
  if (int64_t(pictureHeight) * boxWidth < int64_t(pictureWidth) * boxHeight)
    return {boxWidth, pictureWidth};
  return {boxHeight, pictureHeight};
}

// The parent owns the label. Its position is computed once and does not follow c, so call this
// after the layout is done; each call adds another label.
QWidget* AddRequiredMarker(QWidget* c) {
  auto* label = new QLabel("*", ParentOf(c));
  label->setStyleSheet("color: red");
  label->adjustSize();
  label->move(c->x() + c->width() + 5, c->y());
  // A child added to a parent that is already on screen stays hidden until it is shown explicitly.
  label->show();
  return label;
}

void AddRequiredMarkers(const TControlArray& controls) {
  for (QWidget* c : controls)
    AddRequiredMarker(c);
}

TControlArray ToControlArray(std::initializer_list<QWidget*> controls) {
  return controls;
}
TControlArray OpenArrayToControlArray(std::initializer_list<QWidget*> controls) {
  return controls;
}

// Keeps the order of the input, on which the spreading routines rely for the order on screen.
TControlArray VisibleControls(const TControlArray& controls) {
  TControlArray out;
  std::copy_if(controls.begin(), controls.end(), std::back_inserter(out), IsShownFlag);
  return out;
}

TControlArray RemoveFromControlArray(const TControlArray& controls, const QWidget* control) {
  TControlArray out;
  for (QWidget* c : controls)
    if (c != control) out.push_back(c);
  return out;
}

// inherits() is also true for the class itself, so cls and all its subclasses drop out.
TControlArray ExcludeClass(const TControlArray& controls, const QMetaObject* cls) {
  TControlArray out;
  for (QWidget* c : controls)
    if (!c->metaObject()->inherits(cls)) out.push_back(c);
  return out;
}
