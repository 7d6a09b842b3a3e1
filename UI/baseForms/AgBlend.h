// Makes its owner window see-through: an opacity of 0..255 while active,
// fully opaque while not.
// Thread-safety: GUI thread only.
#pragma once

#include <QObject>
#include <QWidget>

#include "compon/zylGraphics.h"

enum TBlendType { ColorKey, Alpha, Opaque };

class TAgBlend : public QObject {
 public:
  explicit TAgBlend(QWidget* owner);

  TZylColor TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(TZylColor colour);
  int Opacity() const { return opacity_; }
  // Limited to 0..255.
  void SetOpacity(int value);
  TBlendType BlendType() const { return blendType_; }
  void SetBlendType(TBlendType type);
  bool Active() const { return active_; }
  void SetActive(bool value);

 private:
  void Apply();
  QWidget* owner_;
  TZylColor transparentColor_ = clBlack;
  int opacity_ = 255;
  TBlendType blendType_ = Alpha;
  bool active_ = false;
};
