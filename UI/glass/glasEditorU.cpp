/*
 * Lays out a glass editor with the code field on top, a column of buttons at the left and the
 * closing buttons below. The widget decides nothing about closing: Ok and Afbreken are passed to
 * the owner through callbacks, and the code goes in and out as text through SetCode and Code.
 */
#include "UI/glass/glasEditorU.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "compon/guardedU.h"

TGlasEditor::TGlasEditor(QWidget* owner)
    : QWidget(owner),
      edCodering(new QLineEdit(this)),
      btnGlasplaat(new QPushButton(QStringLiteral("Glasplaat"), this)),
      btnGlasblad(new QPushButton(QStringLiteral("Glasblad"), this)),
      btnVerwijderen(new QPushButton(QStringLiteral("Verwijderen"), this)),
      btnOk(new QPushButton(QStringLiteral("Ok"), this)),
      btnAfbreken(new QPushButton(QStringLiteral("Afbreken"), this)),
      links_(new QWidget(this)) {
  edCodering->setObjectName(QStringLiteral("edCodering"));
  auto* boven = new QHBoxLayout;
  boven->addWidget(new QLabel(QStringLiteral("Codering"), this));
  boven->addWidget(edCodering, 1);

  auto* toevoegen = new QGroupBox(QStringLiteral("Toevoegen"), links_);
  auto* toevoegenLayout = new QVBoxLayout(toevoegen);
  toevoegenLayout->addWidget(btnGlasplaat);
  toevoegenLayout->addWidget(btnGlasblad);
  auto* linksLayout = new QVBoxLayout(links_);
  linksLayout->setContentsMargins(0, 0, 0, 0);
  linksLayout->addWidget(toevoegen);
  linksLayout->addWidget(btnVerwijderen);
  linksLayout->addStretch(1);

  auto* midden = new QHBoxLayout;
  midden->addWidget(links_);
  // Takes the remaining width, which keeps the button column against the left edge.
  midden->addStretch(1);

  auto* onder = new QHBoxLayout;
  onder->addStretch(1);
  onder->addWidget(btnAfbreken);
  onder->addWidget(btnOk);

  auto* alles = new QVBoxLayout(this);
  alles->addLayout(boven);
  alles->addLayout(midden, 1);
  alles->addLayout(onder);

  Guarded::connect(btnOk, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, so a callback the owner has not set is skipped.
    if (OnOk) OnOk();
  });
  Guarded::connect(btnAfbreken, &QPushButton::clicked, this, [this] {
    if (OnAfbreken) OnAfbreken();
  });
}

void TGlasEditor::SetCode(const std::string& code) {
  edCodering->setText(ToQString(code));
}

std::string TGlasEditor::Code() const {
  // toStdString gives UTF-8, and the text is returned as typed, without trimming or checking.
  return edCodering->text().toStdString();
}

void TGlasEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The left column takes a fifth of the width.
  links_->setFixedWidth(width() / 5);
}
