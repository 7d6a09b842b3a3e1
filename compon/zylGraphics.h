// Drawing helpers shared by the program's own controls: the class library's
// colour numbers (0x00BBGGRR, system colours 0xFF0000nn), rounded
// multiply-divide, and the banded colour gradient of the painted buttons.
// Thread-safety: GUI thread only (uses the application palette).
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <cstdint>

// A colour as the class library writes it: RGB(r, g, b) = r | g << 8 | b << 16.
using TZylColor = uint32_t;
constexpr TZylColor ZylRGB(int r, int g, int b) {
  return static_cast<TZylColor>(r) | static_cast<TZylColor>(g) << 8 |
         static_cast<TZylColor>(b) << 16;
}
inline constexpr TZylColor clBlack = 0x000000;
inline constexpr TZylColor clRed = 0x0000FF;
inline constexpr TZylColor clWhiteColor = 0xFFFFFF;
inline constexpr TZylColor clNavy = 0x800000;
inline constexpr TZylColor clBtnFace = 0xFF00000F;
inline constexpr TZylColor clBtnShadow = 0xFF000010;
inline constexpr TZylColor clInfoBk = 0xFF000018;
inline constexpr TZylColor clWindowText = 0xFF000008;
inline constexpr TZylColor clHighlightText = 0xFF00000E;
inline constexpr TZylColor clBtnHighlight = 0xFF000014;
inline constexpr TZylColor clHighlight = 0xFF00000D;
inline constexpr TZylColor clWindowColor = 0xFF000005;
// The program's form colour (RGB 236, 233, 216) and frame colour.
inline constexpr TZylColor clZylForm = 14215660;
inline constexpr TZylColor clZylBorder = 12164479;

// System colours are taken from the application palette.
QColor ToQColor(TZylColor color);
TZylColor FromQColor(const QColor& color);

// number × numerator / denominator, rounded to the nearest integer with halves
// away from zero (the system's MulDiv); -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);

// A rectangle as the class library gives it: left, top, right, bottom, the
// right and bottom edges outside.
inline QRect LTRB(int left, int top, int right, int bottom) {
  return QRect(left, top, right - left, bottom - top);
}
int GradientRectHeight(const QRect& r);  // bottom − top
int GradientRectWidth(const QRect& r);   // right − left
int GradientMax(int a, int b);
int GradientMin(int a, int b);

// Gradient directions: 0 and 1 top to bottom, 2 and 3 left to right; 0 and 2
// run from colour1 to colour2, 1 and 3 the other way.
enum TGradientDirection { gdDownwards = 0, gdUpwards = 1, gdRightwards = 2, gdLeftwards = 3 };

// Fills the rectangle with at most `bands` solid bands (one per pixel at
// most; at least 2); the pixels left after the equal bands take the end
// colour. Fewer than 2 bands fill with colour1; an empty rectangle draws
// nothing.
void GradientFillRect(QPainter& painter, const QRect& rect, TZylColor colour1, TZylColor colour2,
                      int direction, int bands);

// The class library's rounded rectangle (corner ellipse of the given size)
// and rectangle outlines on the pixel grid, right and bottom edges outside.
void DrawRoundRect(QPainter& painter, const QRect& r, int corner);
void DrawFrameRect(QPainter& painter, const QRect& r);
