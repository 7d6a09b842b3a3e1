// Windows shown in the desktop's font. The forms are laid out in pixels for
// the design font of the base form (Arial, 14 pixels high); shown in another
// font, a form keeps its layout scaled by the ratio of the font's metrics to
// the design font's: its average letter width across, its height down, as the
// class library's font scaling of forms did. A smaller font is not scaled
// down: the design's pixels are the least a window gets, since the toolkit's
// controls need more room than the design assumed at the same font. On top of
// that, a window is never smaller than its layout needs.
// Thread-safety: GUI thread only.
#pragma once

#include <QFont>
#include <QWidget>

struct TFontScale {
  double x = 1;
  double y = 1;
  bool IsOne() const { return x == 1 && y == 1; }
  int X(int pixels) const;
  int Y(int pixels) const;
};

// The design font's average letter width (the 52 letters A-Z, a-z) and
// height in pixels: Arial at 14 pixels, measured with its metric-compatible
// free twin.
inline constexpr double kDesignLetterWidth = 8.163;
inline constexpr double kDesignFontHeight = 15.641;

// The font's scale against the design font; at least 1 either way.
TFontScale FontScaleOf(const QFont& font);

// Scales what the design fixed in pixels under the widget: the bounds of
// every descendant placed by hand (not by a layout) and every explicit
// least, most or fixed size. A widget is scaled once (later calls pass it
// by); the parts of the toolkit's composite widgets are theirs.
void ScaleDesign(QWidget& top, TFontScale scale);

// Every control placed by hand under the widget whose text (or, for a box
// with a layout, whose content) needs more room than it has grows to what it
// needs, to the right and down (a right-aligned label to the left), where
// that room is free: inside its parent and over no sibling it did not
// already touch. Where the room is taken it keeps its bounds.
void MakeRoomForTexts(QWidget& top);

// How much wider and higher the widget must be for every control placed by
// hand under it to lie inside its parent with the room its text needs (as
// MakeRoomForTexts measures it); an empty size when all fit. What scrolls
// and the parts of the toolkit's composite widgets are not counted.
QSize ContentOverflow(QWidget& top);

// Set (true) on a panel whose window grows to what is placed on it by hand:
// its controls may take room beyond its bounds.
inline constexpr const char* kGrowsToContent = "zylGrowsToContent";
