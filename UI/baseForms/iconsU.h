// The program's shared image lists, made once at start-up: the icons of all
// actions and menus, their faded copies for disabled tool-bar buttons, and
// the smaller and larger sets.
// Thread-safety: GUI thread only.
#pragma once

#include <QImage>
#include <QObject>

#include "compon/imageListU.h"

class TdmIcons : public QObject {
 public:
  TdmIcons();
  TImageList* icons;
  TImageList* iconsDisabled;
  TImageList* icons16x16;
  TImageList* icons48x48;
  TImageList* pngVerstuurd;
  TImageList* wpToolsIcons;
  // Fills iconsDisabled again from icons.
  void MakeDisabledIcons();
};

// The one instance, made on first use.
TdmIcons& dmIcons();

// A copy of the picture with an alpha channel whose alpha values are divided
// by 3, so the icon shows faded; palette pictures are copied unchanged.
QImage MakeDisabledPng(const QImage& source);
