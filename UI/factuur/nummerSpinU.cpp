// The numbering dialogs' up-down buttons.
#include "UI/factuur/nummerSpinU.h"

#include <QVBoxLayout>

#include "compon/guardedU.h"

TNummerSpin::TNummerSpin(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName(QStringLiteral("omhoog"));
  down_->setObjectName(QStringLiteral("omlaag"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(17, 11);
    // A click on an arrow leaves the keyboard focus in the edit beside it.
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  Guarded::connect(up_, &QToolButton::clicked, this, [this] {
    // The callback is looked up at the click, so a dialog may set it after construction; calling
    // an empty std::function would throw.
    if (OnOmhoog) OnOmhoog();
  });
  Guarded::connect(down_, &QToolButton::clicked, this, [this] {
    if (OnOmlaag) OnOmlaag();
  });
}
