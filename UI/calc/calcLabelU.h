// The plain one-line label of the calculation editor's windows.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>

inline QLabel* CalcLabel(const QString& tekst, QWidget* parent,
                         Qt::Alignment align = Qt::AlignLeft) {
  auto* label = new QLabel(tekst, parent);
  label->setAlignment(align | Qt::AlignVCenter);
  label->setWordWrap(false);
  return label;
}
inline QLabel* CalcLabel(const char* tekst, QWidget* parent, Qt::Alignment align = Qt::AlignLeft) {
  return CalcLabel(QString::fromUtf8(tekst), parent, align);
}
