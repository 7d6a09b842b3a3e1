#include "UI/master/baseArtikelFormU.h"

#include <QGridLayout>
#include <QSignalBlocker>

#include "All/widgets/zylControls.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "DataAccess/baseSessionUIu.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/artikelU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"

TBaseArtikelForm::TBaseArtikelForm(QWidget* owner)
    : QWidget(owner),
      edNaam_(new QLineEdit(this)),
      cbProducenten_(new QComboBox(this)),
      edInkoop_(new QLineEdit(this)),
      edPercVerkoop_(new QLineEdit(this)),
      lblVerkoop_(new QLabel(this)),
      edKleur_(new QLineEdit(this)),
      memoOmschrijving_(new QTextEdit(this)) {
  edNaam_->setObjectName(QStringLiteral("edNaam"));
  cbProducenten_->setObjectName(QStringLiteral("cbProducenten"));
  auto* grid = new QGridLayout(this);
  int r = 0;
  auto rij = [&](const char* tekst, QWidget* control) {
    grid->addWidget(new QLabel(QString::fromUtf8(tekst), this), r, 0);
    grid->addWidget(control, r++, 1);
  };
  rij("Naam", edNaam_);
  rij("Fabrikant", cbProducenten_);
  rij("Brutoprijs leverancier", edInkoop_);
  rij("%", edPercVerkoop_);
  rij("Verkoop", lblVerkoop_);
  rij("Kleur", edKleur_);
  rij("Omschrijving", memoOmschrijving_);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(r - 1, 1);
  invoer_ = {edNaam_, cbProducenten_, edInkoop_, edPercVerkoop_, edKleur_, memoOmschrijving_};
}

TBaseArtikelForm::~TBaseArtikelForm() = default;

void TBaseArtikelForm::ShowArtikel(TArtikel* artikel, TLeveranciersLijst leveranciers,
                                   TWijziging gewijzigd) {
  ZYL_ASSERT(artikel != nullptr, "ShowArtikel zonder artikel");
  leveranciers_ = std::move(leveranciers);
  gewijzigd_ = std::move(gewijzigd);
  if (artikel == artikel_) return;
  artikel_ = artikel;
  LoadArtikel();
  show();
}

void TBaseArtikelForm::LoadArtikel() {
  if (artikel_ == nullptr) {
    SessionBeep();
    return;
  }
  {
    const QSignalBlocker blok(cbProducenten_);
    cbProducenten_->clear();
    if (auto* sessie = dynamic_cast<TZylSessionCatalogus*>(gSessionData)) {
      TProducentList producenten;
      sessie->GetProducenten(producenten, leveranciers_ && leveranciers_());
      producenten.SortByName();
      for (Tproducent* p : producenten)
        AddComboItem(cbProducenten_, p->GetName(), p);
    }
    cbProducenten_->setCurrentIndex(-1);
    for (int i = 0; i < cbProducenten_->count(); ++i)
      if (ComboItemObject(cbProducenten_, i) == artikel_->GetProducent())
        cbProducenten_->setCurrentIndex(i);
  }
  edNaam_->setText(ToQString(artikel_->GetName()));
  edKleur_->setText(ToQString(artikel_->GetKleur()));
  const bool kleur = artikel_->HeeftKenmerk(0);
  edKleur_->setEnabled(kleur);
  const TArtikelPrijs* prijs = artikel_->GetPrijs();
  edInkoop_->setText(prijs ? ToQString(MoneyToStr2(prijs->GetPrijs(PrijsInkoop))) : QString());
  lblVerkoop_->setText(prijs ? ToQString(MoneyToStr2(prijs->GetPrijs(PrijsVerkoop))) : QString());
  memoOmschrijving_->setPlainText(ToQString(artikel_->GetOmschrijving()));
  AfterLoadArtikel();
}
