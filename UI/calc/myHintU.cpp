/*
 * Measures word-wrapped text, sizes and places the widget around it, and paints from the values
 * the last Toon call stored.
 */
#include "UI/calc/myHintU.h"

#include <QPainter>

namespace {
constexpr int kMyHintMaxBreedte = 300;
}

TMyHint::TMyHint(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TMyHint::Toon(const QString& tekst, TZylColor achtergrond, TZylColor tekstKleur, int x,
                   int y) {
  tekst_ = tekst;
  achtergrond_ = achtergrond;
  tekstKleur_ = tekstKleur;
  const QRect vak =
      fontMetrics().boundingRect(QRect(0, 0, kMyHintMaxBreedte, 1000), Qt::TextWordWrap, tekst_);
  // A text of 100 by 15 gives a widget of 106 by 19, of which paintEvent's insets leave 102 by 17
  // for the text.
  resize(vak.width() + 6, vak.height() + 4);
  move(x - width() / 2, y);
  raise();
  show();
  update();
}

void TMyHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(achtergrond_));
  p.setPen(ToQColor(tekstKleur_));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // The text inset 2 pixels from the left and 1 from the top; '&' is no
  // mnemonic here.
  p.drawText(rect().adjusted(2, 1, -2, -1), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
             tekst_);
}
