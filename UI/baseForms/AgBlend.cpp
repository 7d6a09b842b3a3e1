// Window opacity.
#include "UI/baseForms/AgBlend.h"

#include <algorithm>

TAgBlend::TAgBlend(QWidget* owner) : QObject(owner), owner_(owner) {}

void TAgBlend::SetTransparentColor(TZylColor colour) {
  transparentColor_ = colour;
  if (active_) Apply();
}

void TAgBlend::SetOpacity(int value) {
  opacity_ = std::clamp(value, 0, 255);
  if (active_) Apply();
}

void TAgBlend::SetBlendType(TBlendType type) {
  blendType_ = type;
  if (active_) Apply();
}

void TAgBlend::SetActive(bool value) {
  active_ = value;
  if (active_)
    Apply();
  else
    owner_->setWindowOpacity(1.0);
}

void TAgBlend::Apply() {
  // A colour key has no counterpart in the window system's opacity; only the
  // alpha blend changes what is seen.
  owner_->setWindowOpacity(blendType_ == Alpha ? opacity_ / 255.0 : 1.0);
}
