// Shared icons and their faded copies.
#include "UI/baseForms/iconsU.h"

// Creates the shared image lists as children of one object and derives the faded list from the
// normal one. MakeDisabledIcons passes each picture through MakeDisabledPng, and has to run again
// when icons changes, since the copies do not follow by themselves. dmIcons hands out the single
// instance.
TdmIcons::TdmIcons()
    : icons(new TImageList(32, 32, this)),
      iconsDisabled(new TImageList(32, 32, this)),
      icons16x16(new TImageList(16, 16, this)),
      icons48x48(new TImageList(48, 48, this)),
      pngVerstuurd(new TImageList(16, 16, this)),
      wpToolsIcons(new TImageList(16, 16, this)) {
  MakeDisabledIcons();
}

void TdmIcons::MakeDisabledIcons() {
  // Emptied first, so that a refill keeps each faded copy at the index of its original.
  iconsDisabled->Clear();
  for (int i = 0; i < icons->Count(); ++i)
    iconsDisabled->Add(MakeDisabledPng(icons->Image(i)));
}

TdmIcons& dmIcons() {
  static TdmIcons* instance = new TdmIcons();  // lives as long as the program
  return *instance;
}

QImage MakeDisabledPng(const QImage& source) {
  // These formats store palette indexes or bits, not colours with their own alpha.
  if (source.format() == QImage::Format_Indexed8 || source.format() == QImage::Format_Mono ||
      source.format() == QImage::Format_MonoLSB)
    return source;
  // ARGB32 has one QRgb per pixel, which the cast below needs, and colours not premultiplied by
  // alpha, so only the alpha has to change: 255 becomes 85.
  QImage faded = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < faded.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
    for (int x = 0; x < faded.width(); ++x)
      line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) / 3);
  }
  return faded;
}
