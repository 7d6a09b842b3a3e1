// Scaling a form's design to the font it is shown in.
#include "UI/baseForms/formScaleU.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace {

// Set on a widget whose design is scaled, so that a form shown inside
// another (and so scaled with it) is not scaled again.
const char* const kScaledProperty = "zylDesignScaled";

// QWIDGETSIZE_MAX is Qt's mark for "no maximum", so it passes unscaled, and a scaled size is
// capped there. Otherwise the product is rounded: 15 pixels at 1.25 give 19.
int Scale(int pixels, double factor) {
  if (pixels >= QWIDGETSIZE_MAX) return pixels;
  return std::min(QWIDGETSIZE_MAX, static_cast<int>(std::lround(pixels * factor)));
}

// Searches nested layouts too, since a widget in an inner layout is not an item of the outer one.
// A spacer has neither widget nor layout and is passed over.
bool InLayout(const QLayout& layout, const QWidget* widget) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->widget() == widget) return true;
    if (item->layout() != nullptr && InLayout(*item->layout(), widget)) return true;
  }
  return false;
}

// Qt's composite widgets lay out their own parts in the font they have.
bool HasOwnParts(const QWidget& w) {
  return qobject_cast<const QAbstractScrollArea*>(&w) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(&w) != nullptr ||
         qobject_cast<const QComboBox*>(&w) != nullptr ||
         qobject_cast<const QTabBar*>(&w) != nullptr ||
         qobject_cast<const QToolBar*>(&w) != nullptr ||
         qobject_cast<const QMenuBar*>(&w) != nullptr ||
         qobject_cast<const QCalendarWidget*>(&w) != nullptr;
}

// The least and most sizes the code fixed; a hand-placed widget's bounds,
// taken by its edges so that neighbours stay neighbours.
void ScaleWidget(QWidget& w, TFontScale scale, bool placedByHand) {
  // The mark makes a second call harmless; without it, a form scaled inside another would be
  // scaled twice.
  if (w.property(kScaledProperty).toBool()) return;
  w.setProperty(kScaledProperty, true);
  const QSize least = w.minimumSize(), most = w.maximumSize();
  const QSize newMost(Scale(most.width(), scale.x), Scale(most.height(), scale.y));
  const QSize newLeast(Scale(least.width(), scale.x), Scale(least.height(), scale.y));
  // Three steps keep the minimum from exceeding the maximum on the way. A widget fixed at 100 with
  // factor 1.5 gets maximum 150 and then minimum 150; setting the minimum first would put 150
  // above a maximum of 100. The expandedTo does the same for a factor below 1.
  w.setMaximumSize(newMost.expandedTo(least));
  w.setMinimumSize(newLeast);
  w.setMaximumSize(newMost);
  if (!placedByHand) return;
  const QRect r = w.geometry();
  // Both edges are scaled and the width is their difference. For a widget without size limits at
  // left 3, width 5 and factor 1.5, the edges 3 and 8 become 5 and 12, so the width is 7 and a
  // neighbour that began at 8 begins at 12. Scaling the width itself would give 8 and an overlap
  // of one pixel.
  const int left = scale.X(r.left()), top = scale.Y(r.top());
  w.setGeometry(left, top, scale.X(r.left() + r.width()) - left,
                scale.Y(r.top() + r.height()) - top);
}

void ScaleChildren(QWidget& parent, TFontScale scale) {
  const QLayout* layout = parent.layout();
  for (QObject* o : parent.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child == nullptr || child->isWindow()) continue;
    // Read before ScaleWidget sets the mark; read afterwards it would be true for every child, and
    // no scroll area's content would be scaled.
    const bool scaled = child->property(kScaledProperty).toBool();
    ScaleWidget(*child, scale, layout == nullptr || !InLayout(*layout, child));
    if (auto* scroll = qobject_cast<QScrollArea*>(child)) {
      // The content hangs under the scroll area's viewport, not directly under the area, so it is
      // fetched by hand. With widgetResizable the area sets the content's size, so then only its
      // limits are scaled.
      if (QWidget* content = scroll->widget(); content != nullptr && !scaled) {
        ScaleWidget(*content, scale, !scroll->widgetResizable());
        ScaleChildren(*content, scale);
      }
    } else if (!HasOwnParts(*child)) {
      // Goes down even where the child was scaled before: marked descendants are passed by, while
      // widgets added since then still get their turn.
      ScaleChildren(*child, scale);
    }
  }
}

// What a control needs to show its text (or its layout's content) whole;
// an invalid size for anything else.
QSize NeededSize(const QWidget& w) {
  if (auto* label = qobject_cast<const QLabel*>(&w)) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return {};
    // A wrapping label keeps its width and asks only for the height its text takes at that width,
    // so it grows down and not sideways.
    if (label->wordWrap()) return {label->width(), label->heightForWidth(label->width())};
    return label->minimumSizeHint();
  }
  // Tested before QAbstractButton, from which both classes derive; in the other order this case
  // would not be reached.
  if (qobject_cast<const QCheckBox*>(&w) != nullptr || qobject_cast<const QRadioButton*>(&w))
    return w.sizeHint();
  if (qobject_cast<const QAbstractButton*>(&w) != nullptr) return w.minimumSizeHint();
  if (w.layout() != nullptr && !HasOwnParts(w)) return w.minimumSizeHint();
  return {};
}

// Grows the control to its full need or leaves it alone; there is no partial growth. Controls are
// handled in child order, so where two want the same free room the earlier one gets it and the
// later one finds it taken.
void MakeRoom(QWidget& w, const QLayout* layout) {
  const bool placedByHand = layout == nullptr || !InLayout(*layout, &w);
  const QSize need = NeededSize(w);
  if (!placedByHand || !need.isValid()) return;
  const QRect was = w.geometry();
  if (need.width() <= was.width() && need.height() <= was.height()) return;
  QRect grown = was;
  grown.setHeight(std::max(was.height(), need.height()));
  grown.setWidth(std::max(was.width(), need.width()));
  auto* label = qobject_cast<const QLabel*>(&w);
  // Keeps the right edge in place: a label at left 100, width 50, that needs 70 moves to left 80.
  if (label != nullptr && (label->alignment() & Qt::AlignRight)) grown.moveRight(was.right());
  QWidget* parent = w.parentWidget();
  // A panel marked with kGrowsToContent skips the bounds test, because its window is to grow
  // afterwards.
  if (!parent->property(kGrowsToContent).toBool() && !parent->rect().contains(grown)) return;
  for (QObject* o : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(o);
    if (sibling == nullptr || sibling == &w || sibling->isWindow() || sibling->isHidden()) continue;
    // Only a new overlap forbids the growth; a sibling that was already touched, such as a box
    // behind the control, does not count.
    if (grown.intersects(sibling->geometry()) && !was.intersects(sibling->geometry())) return;
  }
  w.setGeometry(grown);
}

void MakeRoomUnder(QWidget& parent) {
  const QLayout* layout = parent.layout();
  for (QObject* o : parent.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child == nullptr || child->isWindow() || child->isHidden()) continue;
    // A box first, so that its controls find the room it got.
    MakeRoom(*child, layout);
    if (auto* scroll = qobject_cast<QScrollArea*>(child)) {
      if (scroll->widget() != nullptr) MakeRoomUnder(*scroll->widget());
    } else if (!HasOwnParts(*child)) {
      MakeRoomUnder(*child);
    }
  }
}

// The overflow of the controls under the parent beyond its right and bottom
// edges, each control at least as large as its text needs.
void OverflowUnder(QWidget& parent, QSize& over) {
  const QLayout* layout = parent.layout();
  for (QObject* o : parent.children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (child == nullptr || child->isWindow() || child->isHidden()) continue;
    if (layout == nullptr || !InLayout(*layout, child)) {
      QRect needs = child->geometry();
      const QSize need = NeededSize(*child);
      if (need.isValid()) needs.setSize(needs.size().expandedTo(need));
      // QRect::right() is left + width - 1, hence the + 1. In a parent 200 wide, a control at left
      // 150 needing 80 has its right at 229 and overflows by 30. Controls that fit give zero or
      // less and lose to the starting (0, 0). The largest overflow of any level wins; levels are
      // not added up.
      over = over.expandedTo(
          QSize(needs.right() - parent.width() + 1, needs.bottom() - parent.height() + 1));
    }
    if (!HasOwnParts(*child)) OverflowUnder(*child, over);
  }
}

}  // namespace

// Only measures; no widget is moved or resized, so it can be asked before the window is enlarged.
QSize ContentOverflow(QWidget& top) {
  QSize over(0, 0);
  OverflowUnder(top, over);
  return over;
}

void MakeRoomForTexts(QWidget& top) {
  MakeRoomUnder(top);
}

int TFontScale::X(int pixels) const {
  return static_cast<int>(std::lround(pixels * x));
}

int TFontScale::Y(int pixels) const {
  return static_cast<int>(std::lround(pixels * y));
}

TFontScale FontScaleOf(const QFont& font) {
  const QFontMetricsF metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The average over the 52 letters, comparable with kDesignLetterWidth. An average of 10.2 gives
  // about 1.25 across; a font 14 high would give 0.9 down and is held at 1.
  const double width = metrics.horizontalAdvance(letters) / letters.size();
  return {std::max(1.0, width / kDesignLetterWidth),
          std::max(1.0, metrics.height() / kDesignFontHeight)};
}

void ScaleDesign(QWidget& top, TFontScale scale) {
  if (scale.IsOne()) return;
  // The top widget counts as not placed by hand: its size limits are scaled, but its own bounds
  // are left to the caller.
  ScaleWidget(top, scale, false);
  ScaleChildren(top, scale);
}
