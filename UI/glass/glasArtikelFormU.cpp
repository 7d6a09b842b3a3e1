/*
 * Loads a glass pane into the article editor and then covers the whole form with one message
 * label. LoadArtikel fills the insulation classes once, lets the base class load, and afterwards
 * hides and disables the controls, an order that lets the cover have the last word. BewerkCodering
 * opens the build-up dialog for the same pane and loads again when it closes.
 */
#include "UI/glass/glasArtikelFormU.h"

#include <QLayout>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "DataAccess/programSessionU.h"
#include "UI/glass/ruitFormU.h"
#include "classes/Glas/ruitU.h"
#include "compon/guardedU.h"

TglasArtikelForm::TglasArtikelForm(QWidget* owner)
    : TBaseArtikelForm(owner),
      cbIsolatieKlasse_(new QComboBox(this)),
      lblMelding_(new QLabel(QStringLiteral("In deze versie nog geen glas"), this)),
      actBewerkCodering_(new QAction(QStringLiteral("Bewerk codering"), this)) {
  cbIsolatieKlasse_->setObjectName(QStringLiteral("cbIsolatieKlasse"));
  if (auto* grid = layout()) grid->addWidget(cbIsolatieKlasse_);
  lblMelding_->setObjectName(QStringLiteral("lblGeenGlas"));
  lblMelding_->setAlignment(Qt::AlignCenter);
  lblMelding_->setAutoFillBackground(true);
  QPalette palet = lblMelding_->palette();
  // The colour 14215660 of the class library (blue-green-red order).
  palet.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
  lblMelding_->setPalette(palet);
  lblMelding_->hide();
  addAction(actBewerkCodering_);
  Guarded::connect(actBewerkCodering_, &QAction::triggered, this, [this] { BewerkCodering(); });
}

void TglasArtikelForm::LoadArtikel() {
  auto* ruit = dynamic_cast<TRuit*>(GetArtikel());
  ZYL_ASSERT(ruit != nullptr, "het glasartikelformulier zonder ruit");
  if (!klassenGevuld_) {
    // Set before the session is looked up, so repeated loads never add the classes twice; without
    // a session the list stays empty for the life of the form.
    klassenGevuld_ = true;
    if (auto* sessie = gSessionRoles.records)
      for (TIsolatieKlasse* klasse : sessie->IsolatieKlassen())
        AddComboItem(cbIsolatieKlasse_, klasse->GetName(), klasse);
  }
  TBaseArtikelForm::LoadArtikel();
  const TArtikelGroep* groep = ruit->GetArtikelGroep();
  // A pane without a group leaves the combo disabled, the same as one outside the double glass
  // group.
  cbIsolatieKlasse_->setEnabled(groep != nullptr && groep->GetID() == DubbelGlasGroepId);
  // Only the message shows; the article's fields it covers take no input
  // either, so nothing typed into them (a price "abc") is kept or saved
  // unseen. The insulation class keeps its own rule.
  for (QWidget* kind : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    kind->setVisible(kind == lblMelding_);
    if (kind != cbIsolatieKlasse_) kind->setEnabled(kind == lblMelding_);
  }
  // The label is in no layout, so it is sized by hand here and in resizeEvent; raise puts it above
  // its siblings.
  lblMelding_->setGeometry(rect());
  lblMelding_->raise();
}

void TglasArtikelForm::resizeEvent(QResizeEvent* event) {
  TBaseArtikelForm::resizeEvent(event);
  lblMelding_->setGeometry(rect());
}

void TglasArtikelForm::BewerkCodering() {
  auto* ruit = dynamic_cast<TRuit*>(GetArtikel());
  if (ruit == nullptr) return;
  TruitForm form(this);
  form.Execute(Format("Bewerk de ruit %s", ruit->GetName()), *ruit);
  // The pane is marked whatever the dialog answered, as its result is not looked at.
  ruit->SetNeedsSaving(true);
  // Loading again takes over the edited pane and puts the message back on top.
  LoadArtikel();
}
