// The gradient's bands and the rounded multiply-divide.
#include "compon/zylGraphics.h"

#include <gtest/gtest.h>

#include <QImage>

#include "All/widgets/qtTestApp.h"

namespace {

// The colours of the first column of a gradient drawn top to bottom.
std::vector<QRgb> Column(int height, int bands, int direction = gdDownwards) {
  QImage img(4, height, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  GradientFillRect(p, QRect(0, 0, 4, height), ZylRGB(0, 0, 0), ZylRGB(200, 100, 50), direction,
                   bands);
  p.end();
  std::vector<QRgb> column;
  for (int y = 0; y < height; ++y)
    column.push_back(img.pixel(0, y) & 0xFFFFFF);
  return column;
}

TEST(Gradient, BandsAreLimitedToThePixelsAndTheRestTakesTheEndColour) {
  TestApp();
  // 10 bands on 5 pixels: 5 bands of one pixel, from start to end colour.
  auto five = Column(5, 10);
  EXPECT_EQ(five[0], qRgb(0, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(five[1], qRgb(50, 25, 13) & 0xFFFFFF);  // 1 × 200 / 4 = 50, 50 / 4 = 12.5 → 13
  EXPECT_EQ(five[4], qRgb(200, 100, 50) & 0xFFFFFF);
  // 3 bands on 10 pixels: 3 bands of 3 pixels, then 1 pixel of the end colour.
  auto ten = Column(10, 3);
  for (int y : {0, 1, 2})
    EXPECT_EQ(ten[y], qRgb(0, 0, 0) & 0xFFFFFF) << y;
  for (int y : {3, 4, 5})
    EXPECT_EQ(ten[y], qRgb(100, 50, 25) & 0xFFFFFF) << y;
  for (int y : {6, 7, 8, 9})
    EXPECT_EQ(ten[y], qRgb(200, 100, 50) & 0xFFFFFF) << y;
  // Fewer than 2 bands fill with the first colour; direction 1 runs backwards.
  EXPECT_EQ(Column(6, 1)[5], qRgb(0, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(Column(6, 6, gdUpwards)[0], qRgb(200, 100, 50) & 0xFFFFFF);
}

TEST(Gradient, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int n, num, den, want;
  };
  for (const Case& c : {Case{5, 1000, 155, 32}, Case{1, 1, 2, 1}, Case{-1, 1, 2, -1},
                        Case{7, 90, 100, 6}, Case{3, 1, 0, -1}})
    EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.want) << c.n << "*" << c.num << "/" << c.den;
}

TEST(Gradient, ColourNumbersAreTheClassLibrarys) {
  TestApp();
  EXPECT_EQ(ToQColor(clZylForm), QColor(236, 233, 216));
  EXPECT_EQ(ToQColor(8454143), QColor(255, 255, 128));
  EXPECT_EQ(FromQColor(QColor(127, 157, 185)), clZylBorder);
}

}  // namespace
