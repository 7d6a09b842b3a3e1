// Colours, MulDiv and the gradient fill.
#include "compon/zylGraphics.h"

#include <QApplication>
#include <QPalette>
#include <cstdlib>

// Turns the class library's colour numbers into Qt colours and back, and draws the banded gradient
// and pixel-exact outlines on a painter. GradientFillRect sends its colours through ToQColor,
// where a top byte of 0xFF means a system colour, looked up in the application palette at the time
// of the call. It then blends red, green and blue band by band with MulDiv. Nothing is kept
// between calls, so a changed palette shows at the next paint.
QColor ToQColor(TZylColor color) {
  if ((color & 0xFF000000u) == 0xFF000000u) {
    const QPalette pal = QApplication::palette();
    switch (color & 0xFF) {
      case 0x05:
        return pal.color(QPalette::Base);
      case 0x08:
        return pal.color(QPalette::WindowText);
      case 0x0D:
        return pal.color(QPalette::Highlight);
      case 0x0E:
        return pal.color(QPalette::HighlightedText);
      case 0x0F:
        return pal.color(QPalette::Button);
      case 0x10:
        return pal.color(QPalette::Dark);
      case 0x12:
        return pal.color(QPalette::ButtonText);
      case 0x14:
        return pal.color(QPalette::Light);
      case 0x17:
        return pal.color(QPalette::ToolTipText);
      case 0x18:
        return pal.color(QPalette::ToolTipBase);
      default:
        return pal.color(QPalette::Window);
    }
  }
  // The lowest byte is red: 14215660 is 0xD8E9EC and gives red 236, green 233, blue 216.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// The way back yields a plain colour number: a system colour that went through ToQColor returns as
// its RGB value, and alpha is dropped.
TZylColor FromQColor(const QColor& color) {
  return ZylRGB(color.red(), color.green(), color.blue());
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is formed in 64 bits because two ints can overflow 32.
  const long long product = static_cast<long long>(number) * numerator;
  long long q = product / denominator;
  const long long r = product % denominator;
  // Division truncates towards zero, so a remainder of half the divisor or more moves q one step
  // away from zero: 7 × 1 / 2 has q 3 and r 1 and gives 4, -7 × 1 / 2 gives -4.
  if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(denominator)))
    q += ((product < 0) != (denominator < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

int GradientRectHeight(const QRect& r) {
  return r.height();
}
int GradientRectWidth(const QRect& r) {
  return r.width();
}
int GradientMax(int a, int b) {
  return a > b ? a : b;
}
int GradientMin(int a, int b) {
  return a < b ? a : b;
}

void GradientFillRect(QPainter& painter, const QRect& rect, TZylColor colour1, TZylColor colour2,
                      int direction, int bands) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  if (bands < 2) {
    painter.fillRect(rect, ToQColor(colour1));
    return;
  }
  const bool vertical = direction == gdDownwards || direction == gdUpwards;
  const bool reversed = direction == gdUpwards || direction == gdLeftwards;
  // Swapping the end colours lets one loop, running in coordinate order, serve all four
  // directions.
  const QColor from = ToQColor(reversed ? colour2 : colour1);
  const QColor to = ToQColor(reversed ? colour1 : colour2);
  const int extent = vertical ? rect.height() : rect.width();
  // At least 2, because channel divides by b - 1. For an extent of 1 the band size becomes 0 and
  // the single pixel is left to the rest below.
  const int b = GradientMax(GradientMin(bands, extent), 2);
  const int band = extent / b;
  // Band 0 gets exactly the start and band b - 1 exactly the end: from 100 to 200 in 5 bands, band
  // 1 gets 100 + MulDiv(1, 100, 4) = 125.
  auto channel = [b](int start, int end, int i) { return start + MulDiv(i, end - start, b - 1); };
  for (int i = 0; i < b; ++i) {
    const QColor c(channel(from.red(), to.red(), i), channel(from.green(), to.green(), i),
                   channel(from.blue(), to.blue(), i));
    const QRect part = vertical ? QRect(rect.left(), rect.top() + i * band, rect.width(), band)
                                : QRect(rect.left() + i * band, rect.top(), band, rect.height());
    painter.fillRect(part, c);
  }
  // 32 pixels in 10 bands make bands of 3 and leave 2 pixels here.
  const int rest = extent - b * band;
  if (rest > 0) {
    const QRect part = vertical ? QRect(rect.left(), rect.top() + b * band, rect.width(), rest)
                                : QRect(rect.left() + b * band, rect.top(), rest, rect.height());
    painter.fillRect(part, to);
  }
}

void DrawRoundRect(QPainter& painter, const QRect& r, int corner) {
  // A 1-pixel pen is centred on its path, so the half-pixel shift and the size less 1 put the line
  // on the outermost pixels inside r.
  const QRectF outline(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
  // corner is the full width of the corner ellipse, while Qt takes radii.
  painter.drawRoundedRect(outline, corner / 2.0, corner / 2.0);
}

void DrawFrameRect(QPainter& painter, const QRect& r) {
  const QRectF outline(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
  painter.drawRect(outline);
}
