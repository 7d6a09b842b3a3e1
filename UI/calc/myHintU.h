// The calculation editor's own hint window: a bordered box with word-wrapped
// text in a given colour on a given background, shown without taking the
// focus and hidden when the mouse leaves the grid.
// Thread-safety: GUI thread only.
#pragma once

#include <QString>
#include <QWidget>

#include "compon/zylGraphics.h"

class TMyHint : public QWidget {
 public:
  explicit TMyHint(QWidget* parent);
  // The text in `tekst` colour on `achtergrond`, centred horizontally on x
  // and its top at y (parent coordinates).
  void Toon(const QString& tekst, TZylColor achtergrond, TZylColor tekstKleur, int x, int y);
  void Verberg() { hide(); }
  const QString& Tekst() const { return tekst_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString tekst_;
  TZylColor achtergrond_ = 0xFFFFFF;
  TZylColor tekstKleur_ = 0;
};
