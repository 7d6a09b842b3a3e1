/*
 * Loads an article's gloss, wood weight, paint flags and packaging into controls and writes the
 * edits back. LoadArtikel and SaveArtikel both ask the article, property by property, whether it
 * has that property, so what is shown and what is written stay in step. A change in a combo box or
 * check box goes to SaveVoor at once, which is why loading blocks their signals. Packaging stays
 * out of SaveArtikel: its dialog changes the article directly, after which the form reloads.
 */
#include "UI/master/geenGlasFormU.h"

#include <QSignalBlocker>

#include "All/widgets/zylControls.h"
#include "DataAccess/programSessionU.h"
#include "UI/master/verpakkingInfoFormU.h"
#include "classes/artikelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"

TGeenGlasForm::TGeenGlasForm(QWidget* owner)
    : TBaseArtikelForm(owner),
      cbGlanzen(new QComboBox(this)),
      cbHoutZwaarte(new QComboBox(this)),
      cbWaterbasis(new QCheckBox(QStringLiteral("Waterbasis"), this)),
      cbOplosmiddelvrij(new QCheckBox(QStringLiteral("Oplosmiddelvrij"), this)),
      lblVerpakkingInfo(new QLabel(this)),
      btnVerpakking(new QPushButton(QStringLiteral("..."), this)),
      actEditVerpakking(new QAction(QStringLiteral("Verpakking"), this)) {
  cbGlanzen->setObjectName(QStringLiteral("cbGlanzen"));
  cbHoutZwaarte->setObjectName(QStringLiteral("cbHoutZwaarte"));
  btnVerpakking->setFixedWidth(28);
  lblGlans_ = AddRij("Glans", cbGlanzen);
  lblHoutZwaarte_ = AddRij("Houtzwaarte", cbHoutZwaarte);
  AddRij("", cbWaterbasis);
  AddRij("", cbOplosmiddelvrij);
  lblVerpakking_ = AddRij("Verpakking", lblVerpakkingInfo, btnVerpakking);
  invoer_ = {edNaam,        cbProducenten, cbGlanzen, edInkoop,
             edPercVerkoop, cbHoutZwaarte, edKleur,   memoOmschrijving};
  cbGlanzen->installEventFilter(this);
  cbHoutZwaarte->installEventFilter(this);
  for (QComboBox* combo : {cbGlanzen, cbHoutZwaarte})
    Guarded::connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
      // A disabled combo box belongs to a property the article lacks, so its index changes are not
      // saved; without a loaded article there is nothing to save to.
      if (GetArtikel() != nullptr && combo->isEnabled()) SaveVoor(combo);
    });
  for (QCheckBox* box : {cbWaterbasis, cbOplosmiddelvrij})
    Guarded::connect(box, &QCheckBox::toggled, this, [this, box] {
      if (GetArtikel() != nullptr) SaveVoor(box);
    });
  Guarded::connect(actEditVerpakking, &QAction::triggered, this,
                   [this] { actEditVerpakkingExecute(); });
  // The button goes through the action, so both share one handler, and a disabled action ignores
  // the click.
  Guarded::connect(btnVerpakking, &QPushButton::clicked, actEditVerpakking, &QAction::trigger);
}

void TGeenGlasForm::LoadArtikel() {
  TArtikel* artikel = GetArtikel();
  auto* sessie = gSessionRoles.records;
  if (artikel != nullptr && sessie != nullptr) {
    // Clearing, filling and selecting below would otherwise fire the handlers from the constructor
    // and save half-loaded values into the article. The blockers release at the end of this block,
    // before the base class loads its own part.
    const QSignalBlocker b1(cbGlanzen), b2(cbHoutZwaarte), b3(cbWaterbasis), b4(cbOplosmiddelvrij);
    const bool glans = artikel->HeeftKenmerk(kmGlans);
    cbGlanzen->clear();
    if (glans)
      for (int i = 0; i < sessie->GlansCount(); ++i) {
        TGlans* g = sessie->GetGlans(i);
        const int index = AddComboItem(cbGlanzen, g->GetName(), g);
        if (g == artikel->GetGlans()) cbGlanzen->setCurrentIndex(index);
      }
    // A combo box makes the first item it receives current. Without this reset an article without
    // gloss would show the first gloss in the list, and a later save would store it. The wood
    // weight below needs the same step.
    if (glans && artikel->GetGlans() == nullptr) cbGlanzen->setCurrentIndex(-1);
    cbGlanzen->setEnabled(glans);
    lblGlans_->setEnabled(glans);
    const bool hout = artikel->HeeftKenmerk(kmHoutzwaarte);
    cbHoutZwaarte->clear();
    if (hout)
      for (int i = 0; i < sessie->HoutzwaarteCount(); ++i) {
        Thoutzwaarte* h = sessie->GetHoutzwaarte(i);
        const int index = AddComboItem(cbHoutZwaarte, h->GetName(), h);
        if (h == artikel->GetHoutzwaarte()) cbHoutZwaarte->setCurrentIndex(index);
      }
    if (hout && artikel->GetHoutzwaarte() == nullptr) cbHoutZwaarte->setCurrentIndex(-1);
    cbHoutZwaarte->setEnabled(hout);
    lblHoutZwaarte_->setEnabled(hout);
    cbWaterbasis->setChecked(artikel->GetWatergedragen());
    cbWaterbasis->setEnabled(artikel->HeeftKenmerk(kmWatergedragen));
    cbOplosmiddelvrij->setChecked(artikel->GetOplosmiddelvrij());
    cbOplosmiddelvrij->setEnabled(artikel->HeeftKenmerk(kmOplosmiddelvrij));
    ToonVerpakking();
  }
  TBaseArtikelForm::LoadArtikel();
}

// The text follows the packaging the article holds, the enabled state follows the property, so
// packaging can be shown greyed out. No packaging reads "Onbekend".
void TGeenGlasForm::ToonVerpakking() {
  TArtikel* artikel = GetArtikel();
  const bool verpakking = artikel != nullptr && artikel->HeeftKenmerk(kmVerpakking);
  const TVerpakking* v = artikel != nullptr ? artikel->GetVerpakking() : nullptr;
  lblVerpakkingInfo->setText(v != nullptr ? ToQString(v->GetOmschrijving(true))
                                          : QStringLiteral("Onbekend"));
  lblVerpakkingInfo->setEnabled(verpakking);
  lblVerpakking_->setEnabled(verpakking);
  actEditVerpakking->setEnabled(verpakking);
  btnVerpakking->setEnabled(verpakking);
}

void TGeenGlasForm::SaveArtikel() {
  TBaseArtikelForm::SaveArtikel();
  TArtikel* artikel = GetArtikel();
  if (artikel == nullptr) return;
  // Each write is guarded by its property. LoadArtikel leaves the combo box empty when the
  // property is absent, so an unguarded write would replace the article's value with null.
  if (artikel->HeeftKenmerk(kmHoutzwaarte))
    artikel->SetHoutzwaarte(
        dynamic_cast<Thoutzwaarte*>(ComboItemObject(cbHoutZwaarte, cbHoutZwaarte->currentIndex())));
  if (artikel->HeeftKenmerk(kmWatergedragen)) artikel->SetWatergedragen(cbWaterbasis->isChecked());
  if (artikel->HeeftKenmerk(kmOplosmiddelvrij))
    artikel->SetOplosmiddelvrij(cbOplosmiddelvrij->isChecked());
  if (artikel->HeeftKenmerk(kmGlans))
    artikel->SetGlans(dynamic_cast<TGlans*>(ComboItemObject(cbGlanzen, cbGlanzen->currentIndex())));
}

void TGeenGlasForm::actEditVerpakkingExecute() {
  TArtikel* artikel = GetArtikel();
  if (artikel == nullptr || !artikel->HeeftKenmerk(kmVerpakking)) return;
  TVerpakkingInfoForm form(this);
  // The article's own unit goes along as the default, for when the dialog has no other unit to
  // offer. The reload below runs after a cancel too.
  form.Execute("Verpakkinginformatie", *artikel, artikel->GetEenheid());
  // The purchase text is per display unit, which the packaging may change.
  LoadArtikel();
}
